// Amounts: reading with either separator, exact rounding and fixed texts.

#include <QtTest>

#include "Moneda.h"

// Qt data-driven tests of Moneda, which holds an amount as a 64-bit count of ten-thousandths. Each
// slot ending in _data supplies rows to the slot of the same name without the suffix, and each
// row's columns are fetched by name there.
class PruebaMoneda : public QObject {
    Q_OBJECT

private slots:
    // The expected amount is in ten-thousandths, so "15" gives 15 × 10000 = 150000. Rows with
    // hayNumero false still expect 0, because Leer() also checks that LeerOCero falls back to zero
    // on them.
    void Leer_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("hayNumero");
        QTest::addColumn<qlonglong>("diezmilesimos");

        QTest::newRow("entero") << "15" << true << 150000LL;
        QTest::newRow("coma") << "15,75" << true << 157500LL;
        QTest::newRow("punto") << "15.75" << true << 157500LL;
        // This row and the next hold the same digits with the roles of point and comma swapped.
        // Both must give 1234567.89 × 10000 = 12345678900.
        QTest::newRow("miles con punto y coma decimal") << "1.234.567,89" << true << 12345678900LL;
        QTest::newRow("miles con coma y punto decimal") << "1,234,567.89" << true << 12345678900LL;
        QTest::newRow("negativo") << "-0,0001" << true << -1LL;
        QTest::newRow("signo mas y blancos") << "  +3" << true << 30000LL;
        QTest::newRow("sin parte entera") << ".5" << true << 5000LL;
        // A fifth decimal rounds instead of being cut: 1,00006 is 10000.6 ten-thousandths, which
        // becomes 10001.
        QTest::newRow("quinto decimal hacia arriba") << "1,00006" << true << 10001LL;
        // Ties go to the even neighbour: 10002.5 stays at 10002, while 10003.5 in the next row
        // goes up to 10004.
        QTest::newRow("empate al par ya par") << "1,00025" << true << 10002LL;
        QTest::newRow("empate al par impar") << "1,00035" << true << 10004LL;
        // The negative tie mirrors the positive one, -10002.5 giving -10002, so rounding does not
        // lean towards either sign.
        QTest::newRow("empate negativo") << "-1,00025" << true << -10002LL;
        // 9999.5 rounds to the even 10000, and the carry reaches the integer part.
        QTest::newRow("redondeo que lleva a la unidad") << "0,99995" << true << 10000LL;
        QTest::newRow("vacio") << "" << false << 0LL;
        QTest::newRow("solo signo") << "-" << false << 0LL;
        QTest::newRow("letras") << "ABC1" << false << 0LL;
        // Past 64-bit ten-thousandths there is no amount, never a wrapped one.
        QTest::newRow("mayor que el maximo") << "922337203685478" << false << 0LL;
        // 922337203685477,5807 × 10000 is exactly 9223372036854775807, the largest 64-bit value.
        // One unit more in the integer part, as in the row above, no longer fits.
        QTest::newRow("maximo") << "922337203685477,5807" << true << 9223372036854775807LL;
        // The negative limit tested is minus the maximum, one above the 64-bit minimum.
        QTest::newRow("maximo negativo")
            << "-922337203685477,5807" << true << -9223372036854775807LL;
        // Three hundred nines overflow many times over and must fail instead of wrapping.
        QTest::newRow("trescientas cifras") << QString(300, u'9') << false << 0LL;
    }

    // Amounts of files: exactly one number in the layout's format.
    void LeerExacto_data() {
        // Rows for the strict reader used on file fields. The expected amount is compared only
        // when valido is true, so invalid rows carry 0 just to fill the column.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("formato");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<qlonglong>("diezmilesimos");

        // Formats: "." point only, "," comma only, "*" either separator,
        // "es" comma decimal with point thousands, "-" as "es" with a
        // trailing minus, "2" point with at most two decimals.
        QTest::newRow("entero") << "15"
                                << "*" << true << 150000LL;
        // Spaces around the number are accepted, while the "blanco en medio" row below is
        // rejected.
        QTest::newRow("blancos alrededor") << "   1500.75 "
                                           << "*" << true << 15007500LL;
        QTest::newRow("coma") << "1234,56"
                              << "*" << true << 12345600LL;
        QTest::newRow("negativo") << "-12.5"
                                  << "*" << true << -125000LL;
        // A trailing minus is only read under format "-". The same text fails under "*".
        QTest::newRow("menos al final sin permitirlo") << "5-"
                                                       << "*" << false << 0LL;
        QTest::newRow("menos al final permitido") << "5-"
                                                  << "-" << true << -50000LL;
        QTest::newRow("miles y menos al final") << "1.234,50-"
                                                << "-" << true << -12345000LL;
        // Even where a trailing minus is allowed, a number may carry only one sign.
        QTest::newRow("dos signos") << "-5-"
                                    << "-" << false << 0LL;
        QTest::newRow("signo doble") << "--5"
                                     << "*" << false << 0LL;
        QTest::newRow("separadores revueltos") << "1.2.3,4,5"
                                               << "es" << false << 0LL;
        QTest::newRow("separadores revueltos sin miles") << "1.2.3,4,5"
                                                         << "*" << false << 0LL;
        QTest::newRow("miles bien puestos") << "1.234.567,89"
                                            << "es" << true << 12345678900LL;
        // Thousands groups after the first must have exactly three digits, and the first may not
        // have more than three, as the next row shows.
        QTest::newRow("grupo corto") << "1.23,00"
                                     << "es" << false << 0LL;
        QTest::newRow("grupo largo primero") << "1234.567"
                                             << "es" << false << 0LL;
        // Under the comma-only format, a point is not accepted as the decimal separator.
        QTest::newRow("punto donde va coma") << "12.50"
                                             << "," << false << 0LL;
        // No exponent form is read, whether small, huge or with decimals.
        QTest::newRow("exponente") << "1e15"
                                   << "." << false << 0LL;
        QTest::newRow("exponente grande") << "1e300"
                                          << "." << false << 0LL;
        QTest::newRow("exponente con decimales") << "1.5E+3"
                                                 << "." << false << 0LL;
        QTest::newRow("no cabe") << "922337203685478"
                                 << "." << false << 0LL;
        // 922337203685477.5808 is one ten-thousandth past the 64-bit maximum, while the ".5807"
        // row fits exactly.
        QTest::newRow("no cabe por decimales") << "922337203685477.5808"
                                               << "." << false << 0LL;
        QTest::newRow("cabe justo") << "922337203685477.5807"
                                    << "." << true << 9223372036854775807LL;
        // With at most two decimals, a third significant digit fails. Trailing zeros beyond the
        // limit, as in "12.3400", are accepted.
        QTest::newRow("mas decimales que el formato") << "12.345"
                                                      << "2" << false << 0LL;
        QTest::newRow("ceros de mas") << "12.3400"
                                      << "2" << true << 123400LL;
        // Unlike Leer, the strict reader rejects a fifth decimal instead of rounding it.
        QTest::newRow("quinto decimal") << "1.00001"
                                        << "." << false << 0LL;
        QTest::newRow("separador al final") << "12."
                                            << "." << false << 0LL;
        // ".5" is rejected here though Leer accepts it, as is a separator with no digits after it.
        QTest::newRow("sin parte entera") << ".5"
                                          << "." << false << 0LL;
        QTest::newRow("blanco en medio") << "1 234"
                                         << "." << false << 0LL;
        QTest::newRow("letra al final") << "12A"
                                        << "." << false << 0LL;
        QTest::newRow("vacio") << "   "
                               << "." << false << 0LL;
        QTest::newRow("infinito") << "inf"
                                  << "." << false << 0LL;
        // Non-ASCII digits are not read as a number.
        QTest::newRow("cifras arabes") << QString::fromUtf8("\u0661\u0662") << "." << false << 0LL;
    }

    // Turns the row's format code into a FormatoImporte. "*" matches none of the branches, so it
    // keeps the default rules. "2" sets the point and then limits the decimals, and "-" is "es"
    // with MenosAlFinal set.
    void LeerExacto() {
        QFETCH(QString, texto);
        QFETCH(QString, formato);
        QFETCH(bool, valido);
        QFETCH(qlonglong, diezmilesimos);
        FormatoImporte reglas;
        if (formato == QLatin1String(".") || formato == QLatin1String("2"))
            reglas.Decimal = QStringLiteral(".");
        if (formato == QLatin1String(","))
            reglas.Decimal = QStringLiteral(",");
        if (formato == QLatin1String("es") || formato == QLatin1String("-")) {
            reglas.Decimal = QStringLiteral(",");
            reglas.Miles = QLatin1Char('.');
            reglas.MenosAlFinal = formato == QLatin1String("-");
        }
        if (formato == QLatin1String("2"))
            reglas.Decimales = 2;
        const std::optional<Moneda> leido = Moneda::LeerExacto(texto, reglas);
        QCOMPARE(leido.has_value(), valido);
        if (valido)
            QCOMPARE(leido->Diezmilesimos(), diezmilesimos);
    }

    void Leer() {
        QFETCH(QString, texto);
        QFETCH(bool, hayNumero);
        QFETCH(qlonglong, diezmilesimos);
        const std::optional<Moneda> leido = Moneda::Leer(texto);
        QCOMPARE(leido.has_value(), hayNumero);
        QCOMPARE(Moneda::LeerOCero(texto).Diezmilesimos(), diezmilesimos);
    }

    // Inputs and results are in ten-thousandths: 1250 is 0,125, and rounding it to two decimals
    // ties to the even 0,12, which is 1200.
    void Redondeada_data() {
        QTest::addColumn<qlonglong>("diezmilesimos");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<qlonglong>("esperado");

        QTest::newRow("0,125 a 2 queda par abajo") << 1250LL << 2 << 1200LL;
        QTest::newRow("0,135 a 2 sube al par") << 1350LL << 2 << 1400LL;
        QTest::newRow("-0,125 a 2") << -1250LL << 2 << -1200LL;
        QTest::newRow("-0,135 a 2") << -1350LL << 2 << -1400LL;
        QTest::newRow("2,5 a 0") << 25000LL << 0 << 20000LL;
        QTest::newRow("3,5 a 0") << 35000LL << 0 << 40000LL;
        // 0,1251 is past the half, so it rounds up to 0,13, which is 1300.
        QTest::newRow("no es empate") << 1251LL << 2 << 1300LL;
        // Four decimals is the full precision held, so the value is unchanged.
        QTest::newRow("cuatro decimales no cambia") << 1234LL << 4 << 1234LL;
        // A negative decimal count acts as zero: 1,5 ties to the even 2, which is 20000.
        QTest::newRow("decimales negativos son cero") << 15000LL << -1 << 20000LL;
    }

    void Redondeada() {
        QFETCH(qlonglong, diezmilesimos);
        QFETCH(int, decimales);
        QFETCH(qlonglong, esperado);
        QCOMPARE(Moneda::DesdeDiezmilesimos(diezmilesimos).Redondeada(decimales).Diezmilesimos(),
                 esperado);
    }

    // fijo is TextoFijo with the row's decimals. corto is Texto, which keeps all four decimals but
    // drops trailing fractional zeros.
    void Textos_data() {
        QTest::addColumn<qlonglong>("diezmilesimos");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<QString>("separador");
        QTest::addColumn<QString>("fijo");
        QTest::addColumn<QString>("corto");

        QTest::newRow("con coma") << 12345000LL << 2 << ","
                                  << "1234,50"
                                  << "1234,5";
        QTest::newRow("entero") << 120000LL << 2 << "."
                                << "12.00"
                                << "12";
        QTest::newRow("cero") << 0LL << 0 << "."
                              << "0"
                              << "0";
        // -0,0001 rounded to two decimals is zero and is written without a minus sign. The short
        // text still shows the sign and all four decimals.
        QTest::newRow("negativo que redondea a cero") << -1LL << 2 << "."
                                                      << "0.00"
                                                      << "-0.0001";
        // -123,4567 to three decimals is not a tie, so it moves away from zero to -123,457.
        QTest::newRow("negativo") << -1234567LL << 3 << ","
                                  << "-123,457"
                                  << "-123,4567";
        // The fixed text rounds ties to even just as Redondeada does: 0,125 to two decimals gives
        // "0.12".
        QTest::newRow("empate en el texto") << 1250LL << 2 << "."
                                            << "0.12"
                                            << "0.125";
        // Only fractional zeros are dropped from the short text, so the zeros of 100 stay.
        QTest::newRow("decenas enteras") << 1000000LL << 4 << "."
                                         << "100.0000"
                                         << "100";
        // The 64-bit minimum must be written without overflowing when its sign is taken.
        QTest::newRow("minimo de 64 bits") << std::numeric_limits<qlonglong>::min() << 4 << "."
                                           << "-922337203685477.5808"
                                           << "-922337203685477.5808";
    }

    void Textos() {
        QFETCH(qlonglong, diezmilesimos);
        QFETCH(int, decimales);
        QFETCH(QString, separador);
        QFETCH(QString, fijo);
        QFETCH(QString, corto);
        const Moneda monto = Moneda::DesdeDiezmilesimos(diezmilesimos);
        QCOMPARE(monto.TextoFijo(decimales, separador.front()), fijo);
        QCOMPARE(monto.Texto(separador.front()), corto);
    }

    // 0.1 + 0.2 is slightly above 0.3 in binary, yet the amount must be exactly 3000. -1234.56789
    // is -12345678.9 ten-thousandths, which rounds to -12345679.
    void DesdeDouble_evita_el_ruido_binario() {
        QCOMPARE(Moneda::DesdeDouble(0.1 + 0.2).Diezmilesimos(), 3000);
        QCOMPARE(Moneda::DesdeDouble(-1234.56789).Diezmilesimos(), -12345679);
    }

    // Ten additions of 1000 ten-thousandths must equal one unit exactly, with no drift. A default
    // Moneda compares as zero.
    void Sumas_exactas() {
        Moneda total;
        for (int i = 0; i < 10; ++i)
            total += Moneda::LeerOCero(u"0,1");
        QCOMPARE(total, Moneda::DesdeEntero(1));
        QVERIFY(Moneda::LeerOCero(u"-1") < Moneda());
    }
};

QTEST_GUILESS_MAIN(PruebaMoneda)
#include "tst_moneda.moc"
