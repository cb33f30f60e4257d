// The lookup service: the statement it builds from the definition file or
// from the table's columns, and what it leaves for its caller.

#include <QtTest>

#include "Lib_ClsCons3.h"
#include "ModBuilders.h"
#include "SesionDePrueba.h"

namespace {

// Each test gets its own fresh database and session. The lookup service is built on `p.sesion`, so
// `p` must be declared before `consultas`. The window is replaced by a presenter lambda that
// records every request in `pedidos` and answers with `respuesta`. Tests can then read the SQL the
// service would show without any window opening.
struct Servicio {
    SesionDePrueba p;
    Lib_ClsCons3 consultas{p.sesion};
    QList<PedidoConsulta> pedidos;
    EleccionConsulta respuesta;

    Servicio() {
        consultas.UsarPresentador([this](const PedidoConsulta& pedido) {
            pedidos << pedido;
            return respuesta;
        });
    }
    // The caller's own records are written first. `CrearMascarasConsultas` then runs on the same
    // path, so the file also holds the definitions that rows such as articles and clients depend
    // on. Only after that is the service pointed at the file.
    void ConMascaras(const QByteArray& propias = {}) {
        const QString ruta = p.base.Carpeta() + QStringLiteral("/consultas.tsl");
        QFile archivo(ruta);
        archivo.open(QIODevice::WriteOnly);
        archivo.write(propias);
        archivo.close();
        ModBuilders::CrearMascarasConsultas(ruta);
        consultas.gUsarMascarasConsultas = true;
        consultas.gRutaMascaraConsultas = ruta;
    }
    // `ConsultaSearch` writes back into its arguments (the search field is filled in and `cmps` is
    // emptied), so the test's values are copied into locals. It returns the SQL of the last
    // request. An empty string means no request reached the presenter.
    QString Buscar(const QString& tabla, const QString& where = {},
                   const QString& campoBusqueda = {}) {
        QString sql = tabla, clave, campo = campoBusqueda, condicion = where, opcional;
        QStringList cmps;
        consultas.ConsultaSearch(sql, cmps, clave, campo, condicion, opcional);
        return pedidos.isEmpty() ? QString() : pedidos.last().Sql;
    }
};

} // namespace

class PruebaLibClsCons3 : public QObject {
    Q_OBJECT
private slots:
    void sentencia_data();
    void sentencia();
    void limiteDelParametro_data();
    void limiteDelParametro();
    void definicionSinCampoDeBusqueda();
    void aceptarYCancelar();
    void pedidoAlaVentana();
    void prepararEscribeLasDefinicionesFaltantes();
};

// In each row, `mascaras` selects the definition file, `tabla` is a table or a full statement, and
// `where` is the caller's condition. In the generic form the caller's condition becomes `WHERE
// (cond)  ` with double spaces.
void PruebaLibClsCons3::sentencia_data() {
    QTest::addColumn<bool>("mascaras");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("esperada");

    QTest::newRow("genérica: columnas menos ID y marcas, por la descriptiva")
        << false << "MA_CUENTAS"
        << "MEDIODEPAGO='TJ'"
        << "SELECT TOP 1000 Codigo,CodigoOpcional,Descripcion,Titulo,MedioDePago,"
           "CodTarjeta_ConcAuto,TipoVista FROM MA_CUENTAS WHERE  (MEDIODEPAGO='TJ')  ORDER BY "
           "Descripcion";
    QTest::newRow("genérica sin condición")
        << false << "V_TA_UNIDADNEGOCIO"
        << ""
        << "SELECT TOP 1000 Codigo,Descripcion FROM V_TA_UNIDADNEGOCIO ORDER BY Descripcion";
    // A condition that already starts with a parenthesis is not wrapped again and is followed by a
    // single space.
    QTest::newRow("genérica: condición ya entre paréntesis")
        << false << "V_TA_UNIDADNEGOCIO"
        << "(Codigo='  1')"
        << "SELECT TOP 1000 Codigo,Descripcion FROM V_TA_UNIDADNEGOCIO WHERE (Codigo='  1') "
           "ORDER BY Descripcion";
    // The expected order is by IDDEPOSITO, not by the Descripcion column that other generic rows
    // use.
    QTest::newRow("depósitos")
        << false << "V_TA_DEPOSITO"
        << ""
        << "SELECT TOP 1000 Descripcion,IdDeposito,UnidadNegocio FROM V_TA_DEPOSITO ORDER BY "
           "IDDEPOSITO";
    // The test writes only a record for MA_CUENTAS, so this definition (view VT_MA_ARTICULOS,
    // SUSPENDIDO = 0) must come from the builder.
    QTest::newRow("artículos por la definición")
        << true << "V_MA_ARTICULOS"
        << ""
        << "SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS WHERE SUSPENDIDO = 0 "
           "ORDER BY DESCRIPCION";
    QTest::newRow("clientes dados de baja fuera")
        << true << "vt_clientes"
        << ""
        << "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES WHERE Dada_De_Baja = 0 "
           "ORDER BY RAZON_SOCIAL";
    // The definition has no condition of its own, so the caller's condition is wrapped exactly as
    // in the generic case.
    QTest::newRow("definición sin condición usa la del llamador")
        << true << "V_TA_VENDEDORES"
        << "NOMBRE LIKE 'A%'"
        << "SELECT TOP 1000 NOMBRE,IDVENDEDOR FROM V_TA_VENDEDORES WHERE  (NOMBRE LIKE 'A%')  "
           "ORDER BY NOMBRE";
    // The definition's own condition wins and the caller's `Titulo = 1` is dropped. The columns
    // follow the record's `|Descripcion|Codigo|` order.
    QTest::newRow("definición con su condición")
        << true << "MA_CUENTAS"
        << "Titulo = 1"
        << "SELECT TOP 1000 Descripcion,Codigo FROM MA_CUENTAS WHERE MedioDePago='TJ' ORDER BY "
           "Descripcion";
    // A full statement keeps its text; only the view name becomes VT_MA_ARTICULOS.
    QTest::newRow("sentencia completa")
        << true << "select Codigo from V_MA_ARTICULOS order by Codigo"
        << ""
        << "select Codigo from VT_MA_ARTICULOS order by Codigo";
}

// Both tables are loaded in every row, whether or not definitions are used. The record written
// with masks is the MA_CUENTAS one that the definition rows expect.
void PruebaLibClsCons3::sentencia() {
    QFETCH(bool, mascaras);
    QFETCH(QString, tabla);
    QFETCH(QString, where);
    Servicio s;
    QVERIFY(s.p.base.Cargar(QStringLiteral("MA_CUENTAS"),
                            QStringLiteral("Codigo|Descripcion|MedioDePago\n1010|Visa|TJ")));
    QVERIFY(s.p.base.Cargar(QStringLiteral("V_TA_UNIDADNEGOCIO"),
                            QStringLiteral("Codigo|Descripcion\n   1|Central")));
    if (mascaras)
        s.ConMascaras(ModBuilders::RegistroMascara(
            QStringLiteral("CUENTAS"), QStringLiteral("MA_CUENTAS"),
            QStringLiteral("|Descripcion|Codigo|"), QStringLiteral("MedioDePago='TJ'")));
    QTEST(s.Buscar(tabla, where), "esperada");
}

// TopConsArt sets the TOP of the statement. Example: 25 gives `SELECT TOP 25 `, while 0 or no key
// falls back to `TOP 1000 `.
void PruebaLibClsCons3::limiteDelParametro_data() {
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("top");
    QTest::newRow("25") << "25"
                        << "TOP 25 ";
    QTest::newRow("cero") << "0"
                          << "TOP 1000 ";
    QTest::newRow("ausente") << ""
                             << "TOP 1000 ";
}

void PruebaLibClsCons3::limiteDelParametro() {
    QFETCH(QString, valor);
    Servicio s;
    // An empty value loads no configuration row at all, which covers the missing key.
    if (!valor.isEmpty())
        QVERIFY(s.p.base.Cargar(QStringLiteral("ta_configuracion"),
                                QStringLiteral("CLAVE|VALOR\nTopConsArt|") + valor));
    const QString sentencia = s.Buscar(QStringLiteral("V_TA_UNIDADNEGOCIO"));
    QFETCH(QString, top);
    QVERIFY2(sentencia.startsWith(QStringLiteral("SELECT ") + top), qPrintable(sentencia));
}

// A definition with only `|Nombre|` and no search field stops before any request is made. The
// operator is warned instead. `ValorDevuelto` keeps its earlier value "anterior", so this early
// exit resets nothing.
void PruebaLibClsCons3::definicionSinCampoDeBusqueda() {
    Servicio s;
    s.ConMascaras(ModBuilders::RegistroMascara(QStringLiteral("UNO"), QStringLiteral("TA_USUARIOS"),
                                               QStringLiteral("|Nombre|")));
    s.consultas.ValorDevuelto = QStringLiteral("anterior");
    QCOMPARE(s.Buscar(QStringLiteral("TA_USUARIOS")), QString());
    QVERIFY(s.pedidos.isEmpty());
    QCOMPARE(s.p.base.dialogos.UnicoMensaje(),
             QStringLiteral("Debe configurar la consulta para esta tabla"));
    QCOMPARE(s.p.base.dialogos.Mensajes().first().Titulo, QStringLiteral("Aviso al operador"));
    QCOMPARE(s.consultas.ValorDevuelto.toString(), QStringLiteral("anterior"));
}

// An accepted answer copies `ValorDevuelto` and `Valores` into the service. After the call,
// `Checks` and `CampoDevuelto` are already cleared.
void PruebaLibClsCons3::aceptarYCancelar() {
    Servicio s;
    s.respuesta.Aceptada = true;
    s.respuesta.ValorDevuelto = QStringLiteral("1010");
    s.respuesta.Valores = {QStringLiteral("1010"), QStringLiteral("Visa")};
    s.consultas.CampoDevuelto = QStringLiteral("CODIGO");
    s.consultas.Checks = true;
    s.Buscar(QStringLiteral("MA_CUENTAS"));
    QCOMPARE(s.consultas.ValorDevuelto.toString(), QStringLiteral("1010"));
    QVERIFY(s.consultas.Valores.has_value());
    QCOMPARE(s.consultas.Valores->size(), 2);
    // Per-call properties are reset for the next caller.
    QVERIFY(!s.consultas.Checks);
    QCOMPARE(s.consultas.CampoDevuelto, QString());

    // A default answer is not accepted. The service's returned value ends empty, and both optional
    // lists end without a value.
    s.respuesta = {};
    s.Buscar(QStringLiteral("MA_CUENTAS"));
    QCOMPARE(s.consultas.ValorDevuelto.toString(), QString());
    QVERIFY(!s.consultas.Valores.has_value());
    QVERIFY(!s.consultas.Cantidades.has_value());
}

// `Servicio` supplies only the session and database here. A second service with its own recording
// presenter is used, so the full eight-argument call can be checked.
void PruebaLibClsCons3::pedidoAlaVentana() {
    Servicio s;
    QVERIFY(s.p.base.Cargar(QStringLiteral("ta_configuracion"),
                            QStringLiteral("CLAVE|VALOR\nUsaConsultaLike|si\nStk_Nivel2|255")));
    Lib_ClsCons3 consultas(s.p.sesion);
    QList<PedidoConsulta> pedidos;
    consultas.UsarPresentador([&pedidos](const PedidoConsulta& pedido) {
        pedidos << pedido;
        return EleccionConsulta{};
    });
    consultas.Checks = true;
    consultas.CampoDevuelto = QStringLiteral("ID");
    QString sql = QStringLiteral("V_TA_UNIDADNEGOCIO"), clave = QStringLiteral("Cen"), campo, where,
            opcional;
    QStringList cmps{QStringLiteral("Codigo")};
    // UsaConsultaLike=si becomes `CfgUsaConsultaLIKE`. Stk_Nivel2 is passed as 255, and the absent
    // Stk_Nivel1 reads as 0. `clave` becomes `FiltroInicial` and the last argument becomes
    // `ValoresDefault`.
    consultas.ConsultaSearch(sql, cmps, clave, campo, where, opcional, false,
                             QStringLiteral("3|5"));
    QCOMPARE(pedidos.size(), 1);
    const PedidoConsulta& pedido = pedidos.first();
    QVERIFY(pedido.CfgUsaConsultaLIKE);
    QVERIFY(pedido.CheckBoxes);
    QVERIFY(!pedido.OrdenarPorLwv);
    QCOMPARE(pedido.CampoDevuelto, QStringLiteral("ID"));
    QCOMPARE(pedido.FiltroInicial, QStringLiteral("Cen"));
    QCOMPARE(pedido.ValoresDefault, QStringLiteral("3|5"));
    QCOMPARE(pedido.CmpsDevueltos, QStringList{QStringLiteral("Codigo")});
    QCOMPARE(pedido.StkNivel1.toInt(), 0);
    QCOMPARE(pedido.StkNivel2.toInt(), 255);
    // The chosen search field is written back; the caller's list is emptied.
    QCOMPARE(campo, QStringLiteral("Descripcion"));
    QVERIFY(cmps.isEmpty());
}

void PruebaLibClsCons3::prepararEscribeLasDefinicionesFaltantes() {
    SesionDePrueba p;
    // The second start-up is the case under test: definitions that already exist must not be
    // written again.
    PrepararConsultas(p.sesion);
    PrepararConsultas(p.sesion);
    // `Consultas` returns the service kept on the session, which `PrepararConsultas` configured.
    const Lib_ClsCons3& consultas = Consultas(p.sesion);
    QVERIFY(consultas.gUsarMascarasConsultas);
    QCOMPARE(consultas.gConnString, p.sesion.db.gConnString);
    QCOMPARE(consultas.gRutaMascaraConsultas, p.base.Carpeta() + QStringLiteral("/consultas.tsl"));
    // Written once, when missing: the second start-up leaves it alone.
    QCOMPARE(QFileInfo(consultas.gRutaMascaraConsultas).size(), 7 * 1202);
}

// Supplies `main`, which runs every private slot in declaration order. Each `_data` slot feeds its
// rows to the test of the same name.
QTEST_MAIN(PruebaLibClsCons3)
#include "tst_lib_clscons3.moc"
