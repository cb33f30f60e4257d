// The program's connection texts as the ODBC driver manager gets them, for
// each server and its driver; and the PostgreSQL server name.

#include <QtTest>

#include "CadenaOdbc.h"

class TstCadenaOdbc : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a provider-style connection text, the ODBC driver name to use, and the exact
    // text expected back.
    void convertir_data() {
        QTest::addColumn<QString>("cadena");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("odbc");
        // FreeTDS output gains TDS_Version and ClientCharset; keys are renamed to upper case, and
        // "Database =" loses its blank.
        QTest::newRow("SQL Server con FreeTDS")
            << "PROVIDER=SQLOLEDB;Server=SRVDATOS;Database =CONTA;UId=juan;Pwd=secreto;"
            << "FreeTDS"
            << "DRIVER=FreeTDS;SERVER=SRVDATOS;DATABASE=CONTA;UID=juan;PWD=secreto;"
               "TDS_Version=7.4;ClientCharset=UTF-8;";
        // "Server=host,port" splits into SERVER and PORT. Other drivers get no FreeTDS extras, and
        // the blank in "a b" is kept unbraced.
        QTest::newRow("SQL Server con puerto y otro driver")
            << "PROVIDER=SQLOLEDB;Server=10.0.0.5,1500;Database =CONTA;UId=juan;Pwd=a b;"
            << "ODBC Driver 18 for SQL Server"
            << "DRIVER=ODBC Driver 18 for SQL Server;SERVER=10.0.0.5;PORT=1500;DATABASE=CONTA;"
               "UID=juan;PWD=a b;";
        // With an empty UId and Pwd plus Integrated Security=SSPI, UID and PWD are dropped and
        // Trusted_Connection=Yes is added.
        QTest::newRow("seguridad integrada")
            << "PROVIDER=SQLOLEDB;Server=SRV;Database =CONTA;UId=;Pwd=;Integrated Security=SSPI;"
            << "FreeTDS"
            << "DRIVER=FreeTDS;SERVER=SRV;DATABASE=CONTA;Trusted_Connection=Yes;"
               "TDS_Version=7.4;ClientCharset=UTF-8;";
        // The password " {x} " is trimmed to "{x}", then wrapped in braces with each '}' doubled:
        // "{" + "{x}}" + "}" gives "{{x}}}".
        QTest::newRow("clave con llaves y blancos")
            << "PROVIDER=SQLOLEDB;Server=SRV;Database =C;UId=u;Pwd= {x} ;"
            << "FreeTDS"
            << "DRIVER=FreeTDS;SERVER=SRV;DATABASE=C;UID=u;PWD={{x}}};TDS_Version=7.4;"
               "ClientCharset=UTF-8;";
        // Data Source becomes DBQ, and User Id and Password become UID and PWD.
        QTest::newRow("Oracle")
            << "Provider=OraOLEDB.Oracle.1;Data Source=PROD;User Id=juan;Password=secreto;"
            << "Oracle 19 ODBC driver"
            << "DRIVER=Oracle 19 ODBC driver;DBQ=PROD;UID=juan;PWD=secreto;";
        // PostgreSQL keeps its port and gets Protocol and BoolsAsChar appended.
        QTest::newRow("PostgreSQL")
            << "PROVIDER=PostgreSQL;Server=127.0.0.1;Port=6543;Database =conta;UId=juan;Pwd=x;"
            << "PostgreSQL Unicode"
            << "DRIVER=PostgreSQL Unicode;SERVER=127.0.0.1;PORT=6543;DATABASE=conta;UID=juan;"
               "PWD=x;Protocol=7.4-2;BoolsAsChar=0;";
    }

    void convertir() {
        QFETCH(QString, cadena);
        QFETCH(QString, driver);
        QFETCH(QString, odbc);
        QCOMPARE(CadenaOdbc::Convertir(cadena, driver), odbc);
    }

    void servidorDe() {
        QCOMPARE(CadenaOdbc::ServidorDe(QStringLiteral("PROVIDER=SQLOLEDB;Server=S;")),
                 ServidorOdbc::SqlServer);
        QCOMPARE(
            CadenaOdbc::ServidorDe(QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=P;")),
            ServidorOdbc::Oracle);
        // The provider matches without regard to case or to blanks around '='.
        QCOMPARE(CadenaOdbc::ServidorDe(QStringLiteral("provider = postgresql;Server=S;")),
                 ServidorOdbc::PostgreSql);
    }

    void direccion_data() {
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("puerto");
        // A port comes after the second colon. The prefix ignores case and outer blanks; a missing
        // port becomes 5432 and a missing host becomes localhost.
        QTest::newRow("con puerto") << "PG:10.1.2.3:6543"
                                    << "10.1.2.3"
                                    << "6543";
        QTest::newRow("sin puerto") << " pg:servidor "
                                    << "servidor"
                                    << "5432";
        QTest::newRow("sin host") << "PG:"
                                  << "localhost"
                                  << "5432";
    }

    void direccion() {
        QFETCH(QString, servidor);
        QFETCH(QString, host);
        QFETCH(QString, puerto);
        const auto d = CadenaOdbc::DireccionDe(servidor);
        QVERIFY(d);
        QCOMPARE(d->Host, host);
        QCOMPARE(d->Puerto, puerto);
        // Text without a leading "PG:" is no address, even when "PG:" appears later on, as in
        // "TCP/PG:1433".
        QVERIFY(!CadenaOdbc::DireccionDe(QStringLiteral("SRVDATOS")));
        QVERIFY(!CadenaOdbc::DireccionDe(QStringLiteral("TCP/PG:1433")));
    }
};

QTEST_APPLESS_MAIN(TstCadenaOdbc)
#include "tst_cadenaodbc.moc"
