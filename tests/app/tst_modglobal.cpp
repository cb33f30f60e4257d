// Company settings on a real database: the parameter table, the account
// look-up, amount formatting and the fiscal period.

#include <QtTest>

#include "BaseDePrueba.h"
#include "Corvane2.h"
#include "ModGlobal.h"
#include "Recordset.h"
#include "SesionDePrueba.h"

namespace {

// The common test session, with one value read back as text.
struct SesionModGlobal : SesionDePrueba {
    // Returns the first column of the first row as text, or the marker '<sin fila>' when the query
    // fails or returns nothing. A missing row is therefore told apart from an empty value.
    QString Valor(const QString& consulta) {
        Recordset rs;
        if (!rs.Open(consulta, sesion.db.gCnn()) || rs.Eof())
            return QStringLiteral("<sin fila>");
        return Corvane2::ValorCampo(rs.Valor(0));
    }
};

} // namespace

class PruebaModGlobal : public QObject {
    Q_OBJECT
private slots:
    // Some rows change the default locale. Resetting it to C after each test keeps later tests
    // independent of it.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void leerParametro();
    void grabarParametroNuevo();
    void grabarParametroExistenteConservaAuxiliar();
    void grabarParametroConComilla();
    void cargarConfiguracion_data();
    void cargarConfiguracion();
    void buscarCuenta_data();
    void buscarCuenta();
    void formatearNumero_data();
    void formatearNumero();
    void periodoDeFecha();
};

void PruebaModGlobal::leerParametro() {
    SesionModGlobal p;
    QVERIFY(
        p.base.Cargar(QStringLiteral("ta_configuracion"), QStringLiteral("CLAVE|VALOR|ValorAux\n"
                                                                         "NOMBRE|Fendral S.A.|aux\n"
                                                                         "VACIA|NULL|NULL")));
    QString aux = QStringLiteral("previo");
    // The key is trimmed and matched whatever its case. The auxiliary value comes back through the
    // pointer.
    QCOMPARE(ModGlobal::LeerParametro(p.sesion, QStringLiteral(" nombre "), &aux),
             QStringLiteral("Fendral S.A."));
    QCOMPARE(aux, QStringLiteral("aux"));
    // A NULL value reads as an empty string and also clears aux.
    QCOMPARE(ModGlobal::LeerParametro(p.sesion, QStringLiteral("VACIA"), &aux), QString());
    QCOMPARE(aux, QString());
    // A missing key returns a single blank, unlike the empty string returned for NULL; aux is
    // cleared here too.
    QCOMPARE(ModGlobal::LeerParametro(p.sesion, QStringLiteral("NO_EXISTE"), &aux),
             QStringLiteral(" "));
    QCOMPARE(aux, QString());
    QCOMPARE(p.sesion.gTablaParametros, QStringLiteral("ta_configuracion"));
}

void PruebaModGlobal::grabarParametroNuevo() {
    SesionModGlobal p;
    // On insert the key and the auxiliary value are trimmed and the key is upper-cased; true is
    // stored as 1.
    ModGlobal::GrabarParametro(p.sesion, QStringLiteral(" rutas "), QStringLiteral("/datos"),
                               QStringLiteral(" aux "), true, QStringLiteral("RECEP"));
    QCOMPARE(p.Valor(QStringLiteral("SELECT CLAVE || '|' || VALOR || '|' || ValorAux || '|' || "
                                    "Grupo || '|' || PoliticaNegocio FROM ta_configuracion")),
             QStringLiteral("RUTAS|/datos|aux|RECEP|1"));
    QCOMPARE(p.base.dialogos.Llamadas.size(), 0);
}

void PruebaModGlobal::grabarParametroExistenteConservaAuxiliar() {
    SesionModGlobal p;
    QVERIFY(p.base.Cargar(QStringLiteral("ta_configuracion"),
                          QStringLiteral("CLAVE|VALOR|ValorAux|Grupo|PoliticaNegocio\n"
                                         "RUTAS|viejo|guardado|G1|1")));
    // Passing an empty auxiliary value for an existing key keeps the stored one. Grupo and the
    // flag are overwritten (false is stored as 0), and no second row is added.
    ModGlobal::GrabarParametro(p.sesion, QStringLiteral("RUTAS"), QStringLiteral("nuevo"), {},
                               false, QStringLiteral("G2"));
    QCOMPARE(p.Valor(QStringLiteral("SELECT VALOR || '|' || ValorAux || '|' || Grupo || '|' || "
                                    "PoliticaNegocio FROM ta_configuracion")),
             QStringLiteral("nuevo|guardado|G2|0"));
    QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM ta_configuracion")), QStringLiteral("1"));
}

void PruebaModGlobal::grabarParametroConComilla() {
    SesionModGlobal p;
    // A key and a value that contain quotes are written and read back intact.
    ModGlobal::GrabarParametro(p.sesion, QStringLiteral("O'HARA"), QStringLiteral("x' OR '1'='1"));
    QCOMPARE(ModGlobal::LeerParametro(p.sesion, QStringLiteral("O'HARA")),
             QStringLiteral("x' OR '1'='1"));
}

void PruebaModGlobal::cargarConfiguracion_data() {
    QTest::addColumn<QString>("filas");
    QTest::addColumn<QString>("decimales");
    QTest::addColumn<quint32>("fondo");
    QTest::addColumn<quint32>("letra");
    // With no rows, the decimals setting is a single blank and both colours take their defaults.
    QTest::newRow("sin claves") << QString() << " " << quint32(0xFFFF00) << quint32(0);
    // A background colour of 0 is treated as unset and replaced by the default; the letter colour
    // 255 is kept.
    QTest::newRow("fondo cero") << "CFondo|0\nCLetra|255\nCantidadDecimales|2"
                                << "2" << quint32(0xFFFF00) << quint32(255);
    // A fractional colour value becomes the whole number 12632256.
    QTest::newRow("fondo propio") << "CFondo|12632256.4"
                                  << " " << quint32(12632256) << quint32(0);
}

void PruebaModGlobal::cargarConfiguracion() {
    QFETCH(QString, filas);
    SesionModGlobal p;
    if (!filas.isEmpty())
        QVERIFY(p.base.Cargar(QStringLiteral("ta_configuracion"),
                              QStringLiteral("CLAVE|VALOR\n") + filas));
    ModGlobal::CargarConfiguracion(p.sesion, {});
    QTEST(p.sesion.gCantidadDecimales, "decimales");
    QTEST(p.sesion.gColorFondoFoco, "fondo");
    QTEST(p.sesion.gColorLetraFoco, "letra");
}

void PruebaModGlobal::buscarCuenta_data() {
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<bool>("porOpcional");
    QTest::addColumn<bool>("existe");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<bool>("opcionalDespues");
    // Columns, in order: the typed text, whether to search the optional code first, the expected
    // result, the code left in the typed text, and the flag after the call.
    QTest::newRow("código principal") << "1.1.01.001" << false << true << "1.1.01.001" << false;
    // A match on CodigoOpcional replaces the typed text with the main Codigo and sets the flag to
    // true.
    QTest::newRow("código opcional") << "VISA" << false << true << "1.1.01.001" << true;
    QTest::newRow("opcional primero") << "VISA" << true << true << "1.1.01.001" << true;
    // Searching the optional code first still falls back to the main code when that is what
    // matches.
    QTest::newRow("opcional primero, halla principal")
        << "1.1.01.002" << true << true << "1.1.01.002" << true;
    QTest::newRow("inexistente") << "9999" << false << false << "9999" << false;
    // Text containing quotes finds nothing and comes back unchanged.
    QTest::newRow("comilla") << "x' OR '1'='1" << false << false << "x' OR '1'='1" << false;
}

void PruebaModGlobal::buscarCuenta() {
    QFETCH(QString, tecleado);
    QFETCH(bool, porOpcional);
    SesionModGlobal p;
    QVERIFY(p.base.Cargar(QStringLiteral("MA_CUENTAS"),
                          QStringLiteral("Codigo|CodigoOpcional|Descripcion|MedioDePago\n"
                                         "1.1.01.001|VISA|Tarjeta Visa|TJ\n"
                                         "1.1.01.002|MASTER|Mastercard|TJ")));
    Recordset rs;
    QTEST(ModGlobal::BuscarCuenta(p.sesion, tecleado, &rs, true, porOpcional), "existe");
    QTEST(tecleado, "codigo");
    QTEST(porOpcional, "opcionalDespues");
    // When rs is in state 1 and has a row, its Codigo must equal the code written back into
    // tecleado.
    if (rs.State() == 1 && !rs.Eof())
        QCOMPARE(Corvane2::ValorCampo(rs.Valor(QStringLiteral("Codigo"))), tecleado);
}

void PruebaModGlobal::formatearNumero_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("importe");
    QTest::addColumn<int>("decimales");
    QTest::addColumn<QString>("esperado");
    // es_AR uses a decimal comma. Ties round to the even digit: 1234,565 gives 1234,56 and
    // 1234,575 gives 1234,58.
    QTest::newRow("coma, dos decimales al par") << "es_AR"
                                                << "1234,565" << 2 << "1234,56";
    QTest::newRow("coma, sube") << "es_AR"
                                << "1234,575" << 2 << "1234,58";
    // Negative counts choose a mode. -2 rounds to a whole number (12,5 gives 12 and 13,5 gives
    // 14), -3 returns the text unchanged, and -1 takes the count from gCantidadDecimales.
    QTest::newRow("sin decimales, 12,5") << "es_AR"
                                         << "12,5" << -2 << "12";
    QTest::newRow("sin decimales, 13,5") << "es_AR"
                                         << "13,5" << -2 << "14";
    QTest::newRow("sin cambios") << "es_AR"
                                 << "abc 1,2" << -3 << "abc 1,2";
    QTest::newRow("por defecto de la empresa") << "C"
                                               << "7.1" << -1 << "7.100";
    QTest::newRow("punto, relleno") << "C"
                                    << "5" << 2 << "5.00";
    QTest::newRow("negativo") << "C"
                              << "-0.125" << 2 << "-0.12";
    // Empty text counts as zero.
    QTest::newRow("texto sin número") << "C"
                                      << "" << 2 << "0.00";
}

void PruebaModGlobal::formatearNumero() {
    QFETCH(QString, locale);
    QFETCH(QString, importe);
    QFETCH(int, decimales);
    QLocale::setDefault(QLocale(locale));
    DialogosGuion dialogos;
    Sesion sesion(dialogos);
    // Only rows passing -1 use this value, so '7.1' becomes '7.100'.
    sesion.gCantidadDecimales = QStringLiteral("3");
    QTEST(ModGlobal::FormatearNumero(sesion, importe, decimales), "esperado");
}

void PruebaModGlobal::periodoDeFecha() {
    SesionModGlobal p;
    QVERIFY(p.base.Cargar(QStringLiteral("MV_EJERCICIOS"),
                          QStringLiteral("Periodo|[FECHA DESDE]|[FECHA HASTA]\n"
                                         "2025|01/01/2025|31/12/2025\n"
                                         "2026|01/01/2026|31/12/2026")));
    // A date inside a period's range returns its Periodo, and the end date itself counts
    // (31/12/2025 gives 2025). A date in no period gives 0.
    QCOMPARE(ModGlobal::PeriodoDeFecha(p.sesion, QStringLiteral("13/12/2026")), 2026);
    QCOMPARE(ModGlobal::PeriodoDeFecha(p.sesion, QStringLiteral("31/12/2025")), 2025);
    QCOMPARE(ModGlobal::PeriodoDeFecha(p.sesion, QStringLiteral("01/01/2027")), 0);
    // Locale digits apply when asked for 0 decimals.
    DialogosGuion dialogos;
    Sesion sesion(dialogos);
    // The expected prefix is 1 written with the system decimal count, capped at 4, and the current
    // decimal separator. Only the start is compared, so further trailing digits are allowed.
    const QString esperado = Moneda::LeerOCero(u"1").TextoFijo(
        std::min(ModGlobal::DecimalesDelSistema(), 4), Corvane2::SeparadorDecimal());
    QVERIFY(ModGlobal::FormatearNumero(sesion, QStringLiteral("1"), 0).startsWith(esperado));
}

QTEST_MAIN(PruebaModGlobal)
#include "tst_modglobal.moc"
