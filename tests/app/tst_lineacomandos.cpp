// The launcher's command line, the server-name normalisation and the
// workstation section of the configuration file.

#include <QtTest>

#include "InicioSistema.h"
#include "LineaComandos.h"

class PruebaLineaComandos : public QObject {
    Q_OBJECT
private slots:
    void extraer_data();
    void extraer();
    void cajaPorDefecto();
    void nombreServidor_data();
    void nombreServidor();
    void seccionEstacion_data();
    void seccionEstacion();
};

void PruebaLineaComandos::extraer_data() {
    QTest::addColumn<QString>("linea");
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("clave");

    QTest::newRow("completa") << "@Server=SRV;@DbName=EMPRESA;@Usuario=juan;@Password=x1;"
                              << "SRV"
                              << "EMPRESA"
                              << "juan"
                              << "x1";
    QTest::newRow("vacía") << ""
                           << ""
                           << ""
                           << ""
                           << "";
    // Keys match whatever their case, and values are trimmed.
    QTest::newRow("mayúsculas y blancos") << "@server= SRV ;"
                                          << "SRV"
                                          << ""
                                          << ""
                                          << "";
    // The expected value is everything after the key up to ';', with every '=' removed. So
    // '=a=b=c' gives 'abc'.
    QTest::newRow("igual dentro del valor") << "@Password=a=b=c;@Usuario=u;"
                                            << ""
                                            << ""
                                            << "u"
                                            << "abc";
    // '@Usuario' is first found inside '@UsuarioLogeado=X;'. Applying the same rule as the row
    // above, 'Logeado=X' gives 'LogeadoX'.
    QTest::newRow("logeado antes que usuario") << "@UsuarioLogeado=X;@Usuario=juan;"
                                               << ""
                                               << ""
                                               << "LogeadoX"
                                               << "";
    // With no trailing ';' the value runs to the end of the line and is then trimmed.
    QTest::newRow("sin punto y coma final") << "@DbName=BASE;@Password=  secreto  "
                                            << ""
                                            << "BASE"
                                            << ""
                                            << "secreto";
    // When a key repeats, only its first occurrence is used.
    QTest::newRow("primera ocurrencia") << "@DbName=UNO;@DbName=DOS;"
                                        << ""
                                        << "UNO"
                                        << ""
                                        << "";
    // Extraer keeps the '#' prefix; the start sequence strips it later (see tst_iniciarsistema).
    QTest::newRow("oracle") << "@Server=#ORCL;@DbName=PROD;"
                            << "#ORCL"
                            << "PROD"
                            << ""
                            << "";
    QTest::newRow("sqlite") << "@Server=sqlite;@DbName=/datos/empresa.sqlite;"
                            << "sqlite"
                            << "/datos/empresa.sqlite"
                            << ""
                            << "";
}

void PruebaLineaComandos::extraer() {
    QFETCH(QString, linea);
    const ParametrosLinea p = LineaComandos::Extraer(linea);
    QTEST(p.Server, "servidor");
    QTEST(p.DbName, "base");
    QTEST(p.Usuario, "usuario");
    QTEST(p.Password, "clave");
}

void PruebaLineaComandos::cajaPorDefecto() {
    // With no @Caja key, Caja defaults to "1".
    QCOMPARE(LineaComandos::Extraer(QStringLiteral("@Server=S;")).Caja, QStringLiteral("1"));
    QCOMPARE(LineaComandos::Extraer(QStringLiteral("@Caja=7;")).Caja, QStringLiteral("7"));
}

void PruebaLineaComandos::nombreServidor_data() {
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<QString>("esperado");
    // Text up to the first '/' and from the ':' on is removed. With two slashes only the first
    // part goes, so 'a/b/c' gives 'b/c'. An empty name gives an empty result.
    QTest::newRow("protocolo y puerto") << "TCP/SRVDATOS:1433"
                                        << "SRVDATOS";
    QTest::newRow("simple") << "SRVDATOS"
                            << "SRVDATOS";
    QTest::newRow("solo puerto") << "SRV:1433"
                                 << "SRV";
    QTest::newRow("dos barras") << "a/b/c"
                                << "b/c";
    QTest::newRow("vacío") << ""
                           << "";
}

void PruebaLineaComandos::nombreServidor() {
    QFETCH(QString, servidor);
    QTEST(LineaComandos::NombreServidor(servidor), "esperado");
}

void PruebaLineaComandos::seccionEstacion_data() {
    QTest::addColumn<QString>("equipo");
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("esperado");
    // The machine name and the user are upper-cased and joined with '|'.
    QTest::newRow("mayúsculas") << "PC01"
                                << "operador"
                                << "PC01|OPERADOR";
    // 40 e's + '|' + 19 u's make 60 characters. Only the first 50 are kept: 40 E's, the bar and 9
    // U's.
    const QString largo = QString(40, QLatin1Char('e'));
    QTest::newRow("60 caracteres cortados a 50")
        << largo << QString(19, QLatin1Char('u'))
        << (largo.toUpper() + QLatin1Char('|') + QString(9, QLatin1Char('U')));
}

void PruebaLineaComandos::seccionEstacion() {
    QFETCH(QString, equipo);
    QFETCH(QString, usuario);
    QTEST(InicioSistema::SeccionEstacion(equipo, usuario), "esperado");
}

QTEST_GUILESS_MAIN(PruebaLineaComandos)
#include "tst_lineacomandos.moc"
