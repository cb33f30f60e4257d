// The pieces every fixed-column layout cuts its lines into: dates rewritten
// day first only when they are real dates, amounts of whole part and
// hundredths exactly, however long the whole part.

#include <QtTest>

#include "CamposFijos.h"

// Data-driven test of CamposFijos: QtTest runs fechas and importes once per row that the matching
// _data slot adds, and each row's columns are fetched by name.
class PruebaCamposFijos : public QObject {
    Q_OBJECT
private slots:
    void fechas_data();
    void fechas();
    void importes_data();
    void importes();
};

// Each row pairs a raw text with the day-first text expected. The rejected rows cover 29 February
// outside a leap year, month 13, day 00, year 0000, a blank inside the digits and a text one
// character short.
void PruebaCamposFijos::fechas_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperada"); // empty: not a date
    QTest::newRow("AAAAMMDD comun") << "20070622"
                                    << "22/06/2007";
    QTest::newRow("AAAAMMDD 29 de febrero bisiesto") << "20080229"
                                                     << "29/02/2008";
    QTest::newRow("AAAAMMDD 29 de febrero no bisiesto") << "20070229"
                                                        << "";
    QTest::newRow("AAAAMMDD mes 13") << "20071301"
                                     << "";
    QTest::newRow("AAAAMMDD dia 00") << "20070600"
                                     << "";
    QTest::newRow("AAAAMMDD anio 0000") << "00000101"
                                        << "";
    QTest::newRow("AAAAMMDD con blanco") << "2007062 "
                                         << "";
    QTest::newRow("AAAAMMDD corta") << "2007062"
                                    << "";
    QTest::newRow("AAMMDD comun") << "070622"
                                  << "22/06/07";
    // 000229 is accepted and 300229 rejected, so a two-digit year of 00 must fall on a leap year
    // and 30 must not; the row names give 2000 and 1930.
    QTest::newRow("AAMMDD 29 de febrero de 2000") << "000229"
                                                  << "29/02/00";
    QTest::newRow("AAMMDD 29 de febrero de 1930") << "300229"
                                                  << "";
    QTest::newRow("AAMMDD 31 de abril") << "070431"
                                        << "";
    QTest::newRow("AAMMDD con signo") << "-70622"
                                      << "";
}

void PruebaCamposFijos::fechas() {
    QFETCH(QString, texto);
    QFETCH(QString, esperada);
    // Length alone picks the parser. Only six characters go to FechaAAMMDD, so "2007062" and
    // "2007062 " reach the eight-digit parser and must fail there, while "-70622" reaches the
    // six-digit one.
    const auto fecha =
        texto.size() == 6 ? CamposFijos::FechaAAMMDD(texto) : CamposFijos::FechaAAAAMMDD(texto);
    // An absent result becomes an empty string, which matches the empty expected column of the
    // rejected rows.
    QCOMPARE(fecha.value_or(QString()), esperada);
}

// Fourteen whole digits still fit and fifteen do not. Blanks around the whole part are allowed ("
// 12 " gives 12.05), but a whole part of blanks only is not. An all-zero amount prints as "0"
// without decimals.
void PruebaCamposFijos::importes_data() {
    QTest::addColumn<QString>("entero");
    QTest::addColumn<QString>("centavos");
    QTest::addColumn<QString>("esperado"); // empty: not an amount
    QTest::newRow("comun") << "001234"
                           << "56"
                           << "1234.56";
    QTest::newRow("ceros") << "000000"
                           << "00"
                           << "0";
    QTest::newRow("blancos en la parte entera") << "   12 "
                                                << "05"
                                                << "12.05";
    QTest::newRow("catorce cifras") << "99999999999999"
                                    << "99"
                                    << "99999999999999.99";
    QTest::newRow("quince cifras, no cabe") << "999999999999999"
                                            << "99"
                                            << "";
    QTest::newRow("signo") << "-01234"
                           << "56"
                           << "";
    QTest::newRow("centavos de una cifra") << "001234"
                                           << "5"
                                           << "";
    QTest::newRow("centavos con letra") << "001234"
                                        << "5O"
                                        << "";
    QTest::newRow("parte entera vacia") << "      "
                                        << "50"
                                        << "";
}

void PruebaCamposFijos::importes() {
    QFETCH(QString, entero);
    QFETCH(QString, centavos);
    QFETCH(QString, esperado);
    const auto importe = CamposFijos::ImporteEnteroCentavos(entero, centavos);
    // Texto() gives the amount's text form, and a rejected pair compares as an empty string.
    QCOMPARE(importe ? importe->Texto() : QString(), esperado);
}

// A GUI-less main, since these checks create no widgets.
QTEST_GUILESS_MAIN(PruebaCamposFijos)
#include "tst_camposfijos.moc"
