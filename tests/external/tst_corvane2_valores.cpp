// Field values as text and numbers read back from text.

#include <QLocale>
#include <QtTest>

#include "Corvane2.h"

class PruebaValores : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs cleanup after each test function and after each data row. Resetting to the C
    // locale keeps a row that switched to Spanish from changing the rows after it.
    // SeparadorDecimal_sigue_al_locale relies on this reset to start from '.'.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // When separadorComa is set, the default locale becomes Spanish (Argentina), whose decimal
    // separator is a comma.
    void ValorCampo_data() {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<bool>("separadorComa");
        QTest::addColumn<QString>("esperado");

        const QDate dia(2024, 3, 5);
        QTest::newRow("nulo") << QVariant() << false << "";
        // A QString-typed but null variant must behave like an empty variant and give "".
        QTest::newRow("texto nulo") << QVariant(QMetaType::fromType<QString>()) << false << "";
        // A midnight time is dropped and only dd/MM/yyyy is written. One second past midnight is
        // enough to keep the time.
        QTest::newRow("fecha a medianoche")
            << QVariant(QDateTime(dia, QTime(0, 0))) << false << "05/03/2024";
        QTest::newRow("fecha con hora")
            << QVariant(QDateTime(dia, QTime(14, 7, 9))) << false << "05/03/2024 14:07:09";
        QTest::newRow("un segundo pasada la medianoche")
            << QVariant(QDateTime(dia, QTime(0, 0, 1))) << false << "05/03/2024 00:00:01";
        QTest::newRow("solo fecha") << QVariant(QDate(2007, 12, 31)) << false << "31/12/2007";
        // Integers are written without digit grouping, even in the comma locale.
        QTest::newRow("entero largo")
            << QVariant(qlonglong(1234567890123)) << true << "1234567890123";
        QTest::newRow("entero negativo") << QVariant(-42) << true << "-42";
        QTest::newRow("double con punto") << QVariant(1234.5) << false << "1234.5";
        QTest::newRow("double con coma sin agrupar")
            << QVariant(1234567.25) << true << "1234567,25";
        // In binary doubles 0.1 + 0.2 is slightly above 0.3, and the expected text hides that
        // noise.
        QTest::newRow("double sin ruido binario") << QVariant(0.1 + 0.2) << false << "0.3";
        QTest::newRow("double grande sin exponente")
            << QVariant(1e20) << false << "100000000000000000000";
        QTest::newRow("double chico sin exponente") << QVariant(0.00001) << true << "0,00001";
        QTest::newRow("double entero") << QVariant(3.0) << true << "3";
        // Moneda counts ten-thousandths: 12345000 / 10000 = 1234.5, written with trailing zeros
        // dropped. The value -1 is the smallest negative amount, -0.0001.
        QTest::newRow("moneda con coma")
            << QVariant::fromValue(Moneda::DesdeDiezmilesimos(12345000)) << true << "1234,5";
        QTest::newRow("moneda negativa minima")
            << QVariant::fromValue(Moneda::DesdeDiezmilesimos(-1)) << false << "-0.0001";
        QTest::newRow("moneda entera")
            << QVariant::fromValue(Moneda::DesdeEntero(12)) << true << "12";
        QTest::newRow("booleano") << QVariant(true) << false << "1";
        // Strings are written as they are, keeping their blanks and leading zeros, in either
        // locale.
        QTest::newRow("texto tal cual") << QVariant(QStringLiteral(" 0001 ")) << true << " 0001 ";
    }

    void ValorCampo() {
        QFETCH(QVariant, valor);
        QFETCH(bool, separadorComa);
        QFETCH(QString, esperado);
        if (separadorComa)
            QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        QCOMPARE(Corvane2::ValorCampo(valor), esperado);
    }

    void SeparadorDecimal_sigue_al_locale() {
        QCOMPARE(Corvane2::SeparadorDecimal(), QLatin1Char('.'));
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        QCOMPARE(Corvane2::SeparadorDecimal(), QLatin1Char(','));
    }

    // Results are in ten-thousandths: "1234,5" gives 12345000. Either mark is accepted as the
    // decimal one. In these rows, when both appear, the later mark is the decimal one: "1.234,56"
    // and "1,234.56" both give 12345600.
    void ValorNumerico_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qlonglong>("diezmilesimos");

        QTest::newRow("coma decimal") << "1234,5" << 12345000LL;
        QTest::newRow("punto decimal") << "1234.5" << 12345000LL;
        QTest::newRow("miles con punto") << "1.234,56" << 12345600LL;
        QTest::newRow("miles con coma") << "1,234.56" << 12345600LL;
        // Leading blanks are skipped, the sign is kept, and reading stops at the first character
        // that is not part of the number: "  -12.5abc" gives -125000.
        QTest::newRow("blancos, signo y cola") << "  -12.5abc" << -125000LL;
        QTest::newRow("relleno de ancho fijo") << "      1,234.50" << 12345000LL;
        QTest::newRow("sin numero") << "abc" << 0LL;
        QTest::newRow("vacio") << "" << 0LL;
        // Rounding to four decimals goes half to even. 0,00005 is half a unit, so it rounds to 0.
        // 0,00015 is 1.5 units, so it rounds to 2.
        QTest::newRow("empate va al par hacia abajo") << "0,00005" << 0LL;
        QTest::newRow("empate va al par hacia arriba") << "0,00015" << 2LL;
        QTest::newRow("separador final") << "12." << 120000LL;
    }

    void ValorNumerico() {
        QFETCH(QString, texto);
        QFETCH(qlonglong, diezmilesimos);
        QCOMPARE(Corvane2::ValorNumerico(texto).Diezmilesimos(), diezmilesimos);
    }

    // Unlike ValorNumerico, ValorDoble keeps every decimal: 1234,5678912 is not rounded to
    // ten-thousandths.
    void ValorDoble_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("esperado");

        QTest::newRow("mas de cuatro decimales") << "1234,5678912" << 1234.5678912;
        QTest::newRow("negativo") << "-0,5" << -0.5;
        QTest::newRow("miles con punto") << "1.234,5" << 1234.5;
        QTest::newRow("blancos delante") << "  7 unidades" << 7.0;
        QTest::newRow("solo decimales") << ",25" << 0.25;
        // Text that does not start with a number, or a sign alone, gives 0.
        QTest::newRow("sin numero") << "x1" << 0.0;
        QTest::newRow("solo signo") << "-" << 0.0;
    }

    void ValorDoble() {
        QFETCH(QString, texto);
        QFETCH(double, esperado);
        QCOMPARE(Corvane2::ValorDoble(texto), esperado);
    }

    void ValorCampo_se_lee_de_vuelta_con_ValorNumerico() {
        // A field's text, in either locale, reads back as the same amount.
        const Moneda monto = Moneda::DesdeDiezmilesimos(-98765432);
        // The C locale writes a point for decimals. Spanish (Spain) writes a comma and groups
        // thousands with a point. The amount -9876.5432 must come back unchanged from the text
        // written in each locale.
        for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::Spanish, QLocale::Spain)}) {
            QLocale::setDefault(locale);
            const QString texto = Corvane2::ValorCampo(QVariant::fromValue(monto));
            QCOMPARE(Corvane2::ValorNumerico(texto), monto);
        }
    }
};

QTEST_GUILESS_MAIN(PruebaValores)
#include "tst_corvane2_valores.moc"
