// Literal formatting and the pure name and type helpers.

#include <QLocale>
#include <QtTest>

#include "DB_Dll.h"
#include "DialogosGuion.h"
#include "Moneda.h"
#include "NombresAdo.h"

// Tests DB_Dll::SQLValue literal formatting under different default locales, and the pure
// NombresAdo helpers for ADO type families and object names.
class PruebaLiterales : public QObject {
    Q_OBJECT

private slots:
    // sqlValue changes the default locale on every row. Resetting it to C after each test keeps a
    // decimal-comma locale from leaking into later tests.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // The marker selects the format: "@" for amounts, "'" for quoted text, "" for raw values, and
    // any other marker passes the value through as is. An amount always comes out with a decimal
    // point, whatever the locale, and without trailing zeros: "-12,30" under es_AR becomes
    // "-12.3". A null or non-numeric amount gives "0", while a null text or raw value gives NULL.
    void sqlValue_data() {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("esperado");
        const QString coma = QStringLiteral("es_AR");
        const QString punto = QStringLiteral("C");
        QTest::newRow("importe con coma")
            << QVariant(QStringLiteral("1234,5")) << "@" << coma << "1234.5";
        QTest::newRow("importe con punto")
            << QVariant(QStringLiteral("1234.5")) << "@" << punto << "1234.5";
        QTest::newRow("importe negativo")
            << QVariant(QStringLiteral("-12,30")) << "@" << coma << "-12.3";
        // 12345678 ten-thousandths is 1234.5678, and all four decimals are kept.
        QTest::newRow("importe Moneda") << QVariant::fromValue(Moneda::DesdeDiezmilesimos(12345678))
                                        << "@" << coma << "1234.5678";
        QTest::newRow("importe double") << QVariant(0.1) << "@" << coma << "0.1";
        QTest::newRow("importe texto sin numero")
            << QVariant(QStringLiteral("abc")) << "@" << punto << "0";
        QTest::newRow("importe nulo") << QVariant() << "@" << coma << "0";
        QTest::newRow("texto nulo") << QVariant() << "'" << punto << "NULL";
        QTest::newRow("crudo nulo") << QVariant() << "" << punto << "NULL";
        QTest::newRow("texto") << QVariant(QStringLiteral("ABC")) << "'" << punto << "'ABC'";
        // A single quote inside text is doubled, so O'Brien becomes 'O''Brien'.
        QTest::newRow("comilla doblada")
            << QVariant(QStringLiteral("O'Brien")) << "'" << punto << "'O''Brien'";
        QTest::newRow("crudo") << QVariant(12) << "" << punto << "12";
        QTest::newRow("otra marca") << QVariant(QStringLiteral("X = 1")) << "#" << punto << "X = 1";
    }

    // The locale is set before DB_Dll is built. No dialog may appear, so formatting a bad value
    // like "abc" falls back silently instead of reporting an error.
    void sqlValue() {
        QFETCH(QVariant, valor);
        QFETCH(QString, tipo);
        QFETCH(QString, local);
        QFETCH(QString, esperado);
        QLocale::setDefault(QLocale(local));
        DialogosGuion dialogos;
        DB_Dll db(dialogos);
        QCOMPARE(db.SQLValue(valor, tipo), esperado);
        QVERIFY(dialogos.Llamadas.isEmpty());
    }

    void tiposAdo_data() {
        QTest::addColumn<int>("tipo");
        // A type may belong to no family at all, as 72 and 204 show by their empty strings.
        QTest::addColumn<QString>("familias"); // F fecha, T texto, N número, C moneda, B lógico
        QTest::newRow("2 smallint") << 2 << "N";
        QTest::newRow("6 currency") << 6 << "C";
        QTest::newRow("7 date") << 7 << "F";
        QTest::newRow("8 bstr") << 8 << "T";
        QTest::newRow("11 boolean") << 11 << "B";
        QTest::newRow("14 decimal") << 14 << "N";
        QTest::newRow("21 ubigint") << 21 << "N";
        QTest::newRow("64 filetime") << 64 << "F";
        QTest::newRow("72 guid") << 72 << "";
        QTest::newRow("129 char") << 129 << "T";
        QTest::newRow("131 numeric") << 131 << "N";
        QTest::newRow("135 timestamp") << 135 << "F";
        QTest::newRow("137 filetime2") << 137 << "F";
        QTest::newRow("203 longvarwchar") << 203 << "T";
        QTest::newRow("204 varbinary") << 204 << "";
    }

    // Each family predicate is checked against the row's letters, so a type true in an unlisted
    // family fails.
    void tiposAdo() {
        QFETCH(int, tipo);
        QFETCH(QString, familias);
        QCOMPARE(NombresAdo::adodate(tipo), familias.contains(QLatin1Char('F')));
        QCOMPARE(NombresAdo::ADOText(tipo), familias.contains(QLatin1Char('T')));
        QCOMPARE(NombresAdo::ADONumeric(tipo), familias.contains(QLatin1Char('N')));
        QCOMPARE(NombresAdo::ADOCurrency(tipo), familias.contains(QLatin1Char('C')));
        QCOMPARE(NombresAdo::ADOBoolean(tipo), familias.contains(QLatin1Char('B')));
        // Only the date and text families take a quote. Numbers, currency, booleans and
        // unclassified types get an empty string.
        const bool comilla = familias == QLatin1String("F") || familias == QLatin1String("T");
        QCOMPARE(NombresAdo::ADOComilla(tipo), comilla ? QStringLiteral("'") : QString());
    }

    // In these cases AddBrackets wraps a name containing a blank, and leaves an already bracketed
    // name or a single word alone. StripBrackets undoes it.
    void nombres() {
        QCOMPARE(NombresAdo::AddBrackets(QStringLiteral("Nro Socio")),
                 QStringLiteral("[Nro Socio]"));
        QCOMPARE(NombresAdo::AddBrackets(QStringLiteral("[Nro Socio]")),
                 QStringLiteral("[Nro Socio]"));
        QCOMPARE(NombresAdo::AddBrackets(QStringLiteral("CODIGO")), QStringLiteral("CODIGO"));
        QCOMPARE(NombresAdo::StripBrackets(QStringLiteral("[Nro Socio]")),
                 QStringLiteral("Nro Socio"));
        QCOMPARE(NombresAdo::StripBrackets(QStringLiteral("CODIGO")), QStringLiteral("CODIGO"));
        // StripOwner both returns the name without its owner and rewrites its argument in place,
        // as the second comparison shows.
        QString tabla = QStringLiteral("dbo.MA_CUENTAS");
        QCOMPARE(NombresAdo::StripOwner(tabla), QStringLiteral("MA_CUENTAS"));
        QCOMPARE(tabla, QStringLiteral("MA_CUENTAS"));
        // With true, stSTF gives "T" for "dbo.T". With false, it gives "dbo" for "dbo.T" but
        // "dbo.T" for "srv.dbo.T".
        QCOMPARE(NombresAdo::stSTF(QStringLiteral("dbo.T"), true), QStringLiteral("T"));
        QCOMPARE(NombresAdo::stSTF(QStringLiteral("dbo.T"), false), QStringLiteral("dbo"));
        QCOMPARE(NombresAdo::stSTF(QStringLiteral("srv.dbo.T"), false), QStringLiteral("dbo.T"));
        // StripConnect drops everything from " ->" on, and returns a name without that marker
        // unchanged.
        QCOMPARE(NombresAdo::StripConnect(QStringLiteral("CLIENTES ->ORIGEN")),
                 QStringLiteral("CLIENTES"));
        QCOMPARE(NombresAdo::StripConnect(QStringLiteral("CLIENTES")), QStringLiteral("CLIENTES"));
        // StripFileName keeps the folder part without its trailing backslash.
        QCOMPARE(NombresAdo::StripFileName(QStringLiteral("C:\\datos\\base.mdb")),
                 QStringLiteral("C:\\datos"));
    }
};

QTEST_GUILESS_MAIN(PruebaLiterales)
#include "tst_dbdll_literales.moc"
