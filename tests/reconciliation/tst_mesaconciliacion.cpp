// The workbench's logic on a real database: header fields and their
// messages, proposing, opening, holding and releasing a reconciliation, the
// lists with their group numbers and totals, applying, undoing, the
// tolerance, finalising and what a finalised reconciliation refuses, the
// comparison, deleting, and the comparison settings.

#include <QtTest>
#include <chrono>
#include <thread>

#include "Conexion.h"
#include "MesaConciliacion.h"
#include "SesionConciliacion.h"
#include "Vb.h"

namespace {

// The title that field-validation messages carry.
const QString TituloOperador = QStringLiteral("Aviso al operador...");

QString Hoy() {
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}
// Month and year as MM/yyyy, the tail of the default Desde and Hasta dates.
QString MesActual() {
    return QDate::currentDate().toString(QStringLiteral("MM/yyyy"));
}

// TJ01 and TJ02 are ordinary accounts. TIT has Titulo 1 and is refused as a title account.
void CargarCuentas(SesionConciliacion& s) {
    QVERIFY(s.base.Cargar(QStringLiteral("MA_CUENTAS"), QStringLiteral(R"(
        Codigo | Descripcion      | Titulo | MedioDePago
        TJ01   | Visa Cobranzas   | 0      | TJ
        TJ02   | Naranja          | 0      | TJ
        TIT    | Tarjetas         | 1      | TJ
    )")));
}

// Reconciliation 3 of TJ01 has pairing 2 (sale 2 with collection 11);
// reconciliation 9 holds sale 3; sale 4 points at a detail row that is gone.
void CargarListas(SesionConciliacion& s) {
    // Headers 3 and 9 both belong to TJ01, and neither is held.
    CargarCuentas(s);
    QVERIFY(s.base.Cargar(QStringLiteral("V_MV_TARJETAS_CONC"), QStringLiteral(R"(
        ID | CUENTA | FECHA      | USUARIO
        3  | TJ01   | 01/12/2026 | NULL
        9  | TJ01   | 01/12/2026 | NULL
    )")));
    // Detail 101 is sequence 2 of reconciliation 3 and pairs sale 2 with collection 11. Detail 102
    // is sequence 1 of reconciliation 9 and pairs sale 3 with collection 13.
    QVERIFY(s.base.Cargar(QStringLiteral("V_MV_TARJETASCON_DET"), QStringLiteral(R"(
        ID  | IDCONC | SECUENCIA | IZQUIERDA | DERECHA
        101 | 3      | 2         | 2         | 11
        102 | 9      | 1         | 3         | 13
    )")));
    // Movement 5 is of TJ02 and movement 6 is dated 2001, so the TJ01 current-month lists never
    // show them. Movements 1 and 12 are open. Movement 4 has CONCILIACION 0 but CONCILIADOCON 555,
    // a detail row that does not exist.
    QVERIFY(s.Movimientos(QStringLiteral(R"(
        ID | CUENTA | FECHAHORA        | NROSOCIO | NROCUPON | IMPORTE | TIPO | CONCILIACION | CONCILIADOCON
        1  | TJ01   | %1 10:22         | 111      | 1        | 60      | RTA  | NULL         | NULL
        2  | TJ01   | %1 10:23         | 222      | 2        | 25.5    | RTA  | 1            | 101
        3  | TJ01   | %1 10:24         | 333      | 3        | 7       | RTA  | 1            | 102
        4  | TJ01   | %1 10:25         | 444      | 4        | 1000    | RTA  | 0            | 555
        5  | TJ02   | %1 10:26         | 111      | 5        | 60      | RTA  | NULL         | NULL
        6  | TJ01   | 01/01/2001 10:00 | 666      | 6        | 60      | RTA  | NULL         | NULL
        11 | TJ01   | %1 08:00         | 222      | 2        | 25.5    | COBR | 1            | 101
        12 | TJ01   | %1 09:00         | 111      | 1        | 60      | COBR | NULL         | NULL
        13 | TJ01   | %1 09:30         | 333      | 3        | 7       | COBR | 1            | 102
    )")
                              .arg(Hoy())));
}

// Works like Marcas in the window tests: each row as ID, a colon, its first cell (the group), and
// "+" when marked, in list order.
QStringList Ids(const ListaConciliacion& lista) {
    QStringList ids;
    for (const auto& f : lista.Filas)
        ids << f.Id() + QLatin1Char(':') + f.Celdas[0] +
                   (f.Marcada ? QStringLiteral("+") : QString());
    return ids;
}

// Returns the index of the row with this ID, or -1 when there is none.
int Fila(const ListaConciliacion& lista, const QString& id) {
    for (int i = 0; i < static_cast<int>(lista.Filas.size()); ++i)
        if (lista.Filas[i].Id() == id)
            return i;
    return -1;
}

// Opens reconciliation `numero` of TJ01 as the operator would: the number,
// Enter, then the query.
void Abrir(MesaConciliacion& m, const QString& numero, bool verConciliados = false) {
    // Abrir resets the workbench before the fields are filled.
    m.Abrir();
    m.Campos[MesaConciliacion::IdConciliacion] = numero;
    // The number is validated before the account, as the operator types them in the window.
    m.CampoValida(MesaConciliacion::IdConciliacion);
    m.Campos[MesaConciliacion::Cuenta] = QStringLiteral("TJ01");
    m.CampoValida(MesaConciliacion::Cuenta);
    m.VerConciliados = verConciliados;
    // Loads both lists with the current field values and VerConciliados.
    m.EjecutarConsulta();
}

// Sales and collections of one amount each, all open, for applying.
void CargarParaAplicar(SesionConciliacion& s, const QStringList& ventas,
                       const QStringList& cobros) {
    // Sales get IDs 1, 2, … and collections 11, 12, …. For example, {"60","40","5"} and {"100"}
    // give sales 1, 2 and 3 and collection 11. All share NROSOCIO 1 and today's date, with no
    // time.
    CargarCuentas(s);
    QString filas = QStringLiteral("ID | CUENTA | FECHAHORA | NROSOCIO | IMPORTE | TIPO\n");
    int id = 1;
    for (const QString& v : ventas)
        filas += QStringLiteral("%1 | TJ01 | %2 | 1 | %3 | RTA\n").arg(id++).arg(Hoy(), v);
    // Collection IDs start at 11 whatever the number of sales.
    id = 11;
    for (const QString& c : cobros)
        filas += QStringLiteral("%1 | TJ01 | %2 | 1 | %3 | COBR\n").arg(id++).arg(Hoy(), c);
    QVERIFY(s.Movimientos(filas));
}

void MarcarTodo(MesaConciliacion& m) {
    // MarcarFila takes the side (true for the left list), the row index and the new mark, and
    // updates groups and totals in memory.
    for (int i = 0; i < static_cast<int>(m.Izquierda.Filas.size()); ++i)
        m.MarcarFila(true, i, true);
    for (int j = 0; j < static_cast<int>(m.Derecha.Filas.size()); ++j)
        m.MarcarFila(false, j, true);
}

} // namespace

class PruebaMesaConciliacion : public QObject {
    Q_OBJECT
private slots:
    void validacionDeCampos_data();
    void validacionDeCampos();
    void cuentaValidaTomaCodigoYFechasDelMes();
    void proponeNumero();
    void abreUnaConciliacionExistente();
    void retencionDeLaConciliacion();
    void condicionDeLista_data();
    void condicionDeLista();
    void listasConGruposYTotales_data();
    void listasConGruposYTotales();
    void desmarcarArrastraElGrupo();
    void aplicarSesentaYCuarentaContraCien();
    void tolerancia_data();
    void tolerancia();
    void unSoloLadoNoEscribeNiNumera();
    void deshacerLiberaLaParejaEntera();
    void finalizadaNoAdmiteCambios();
    void compararConCoincidenciasTotalesYParciales();
    void compararSinCamposSeRehusa();
    void compararCanceladoConservaLoEscrito();
    void compararQueNoSePudoGrabarRecargaLasListas();
    void cargaInterrumpida_data();
    void cargaInterrumpida();
    void borrarDeshaceYEliminaLaCabecera();
    void configuracionDeComparacion();
    void grupoConMovimientoTomadoDesdeOtraEstacion();
    void detalleDeOtraEstacionNoSeConfunde();
    void deshacerRespetaLoQueOtraEstacionConcilioDeNuevo();
    void movimientoQueOtraEstacionConfirmaMientrasSeEspera();
    void comparacionSeDetieneAnteMovimientoTomado();
};

void PruebaMesaConciliacion::validacionDeCampos_data() {
    QTest::addColumn<int>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("queda");
    const int id = MesaConciliacion::IdConciliacion;
    const int cuenta = MesaConciliacion::Cuenta;
    // Each row gives the field, the text typed, the one message expected (empty for none), and
    // what the field holds afterwards.
    QTest::newRow("número vacío") << id << ""
                                  << "Debe Ingresar un número de Conciliación!!!"
                                  << "";
    QTest::newRow("número con letras") << id << "1a"
                                       << "Debe Ingresar un número!!!"
                                       << "1a";
    QTest::newRow("número negativo") << id << "-3"
                                     << "Debe Ingresar un número positivo!!!"
                                     << "-3";
    QTest::newRow("número nuevo") << id << "77"
                                  << ""
                                  << "77";
    // An empty date is refused, yet the field is filled with today.
    QTest::newRow("fecha vacía") << int(MesaConciliacion::Fecha) << ""
                                 << "Debe informar la fecha del Asiento Contable!!!" << Hoy();
    QTest::newRow("fecha imposible") << int(MesaConciliacion::Fecha) << "31/02/2026"
                                     << "La Fecha Ingresada no es válida!!!"
                                     << "31/02/2026";
    QTest::newRow("cuenta vacía") << cuenta << ""
                                  << "Debe informar una Cuenta"
                                  << "";
    QTest::newRow("cuenta inexistente") << cuenta << "ZZ"
                                        << "Cuenta Inexistente..."
                                        << "ZZ";
    // The code is uppercased before the account is refused.
    QTest::newRow("cuenta título") << cuenta << "tit"
                                   << "Es Cuenta Titulo\r\nLa Cuenta no es correcta!!"
                                   << "TIT";
    QTest::newRow("desde vacía") << int(MesaConciliacion::FechaD) << ""
                                 << "Debe informar las Fecha Desde-Hasta"
                                 << "";
    QTest::newRow("hasta incorrecta") << int(MesaConciliacion::FechaH) << "32/01/2026"
                                      << "Fecha incorrecta..."
                                      << "32/01/2026";
    // Obs accepts anything, even empty, without a message.
    QTest::newRow("observaciones libres") << int(MesaConciliacion::Obs) << ""
                                          << ""
                                          << "";
}

void PruebaMesaConciliacion::validacionDeCampos() {
    QFETCH(int, campo);
    QFETCH(QString, texto);
    QFETCH(QString, mensaje);
    QFETCH(QString, queda);
    SesionConciliacion s;
    CargarCuentas(s);
    MesaConciliacion m(s.sesion);
    m.Abrir();
    m.Campos[campo] = texto;
    // A valid field returns true, leaves HayError clear and shows nothing. A refused field does
    // the opposite with exactly one message.
    const bool valido = m.CampoValida(campo);
    QCOMPARE(valido, mensaje.isEmpty());
    QCOMPARE(m.HayError, !mensaje.isEmpty());
    QCOMPARE(m.Campos[campo], queda);
    const auto mensajes = s.base.dialogos.Mensajes();
    if (mensaje.isEmpty()) {
        QVERIFY(mensajes.isEmpty());
        return;
    }
    QCOMPARE(mensajes.size(), 1);
    QCOMPARE(mensajes[0].Titulo, TituloOperador);
    QCOMPARE(mensajes[0].Texto, mensaje);
    // Every field message offers only OK, in the critical style.
    QCOMPARE(mensajes[0].Botones, Vb::OkSolo | Vb::Critico);
}

void PruebaMesaConciliacion::cuentaValidaTomaCodigoYFechasDelMes() {
    SesionConciliacion s;
    CargarCuentas(s);
    MesaConciliacion m(s.sesion);
    m.Abrir();
    // Desde stays empty until an account is accepted.
    QVERIFY(m.Campos[MesaConciliacion::FechaD].isEmpty());
    m.Campos[MesaConciliacion::Cuenta] = QStringLiteral("tj01");
    QVERIFY(m.CampoValida(MesaConciliacion::Cuenta));
    QCOMPARE(m.Campos[MesaConciliacion::Cuenta], QStringLiteral("TJ01"));
    QCOMPARE(m.DescripcionCuenta, QStringLiteral("Visa Cobranzas"));
    // Accepting the account opens the detail and locks the number.
    QVERIFY(m.DetalleActivo);
    QVERIFY(!m.NumeroHabilitado);
    const QDate hoy = QDate::currentDate();
    // Desde becomes the first of the current month and Hasta its last day, zero-padded. In
    // February 2028, for example, they would be 01/02/2028 and 29/02/2028.
    QCOMPARE(m.Campos[MesaConciliacion::FechaD], QStringLiteral("01/") + MesActual());
    QCOMPARE(m.Campos[MesaConciliacion::FechaH],
             QStringLiteral("%1/").arg(hoy.daysInMonth(), 2, 10, QLatin1Char('0')) + MesActual());
}

void PruebaMesaConciliacion::proponeNumero() {
    SesionConciliacion s;
    MesaConciliacion m(s.sesion);
    m.Abrir();
    // With no headers stored, the proposal is 1, and today fills the date.
    QCOMPARE(m.Campos[MesaConciliacion::IdConciliacion], QStringLiteral("1"));
    QCOMPARE(m.Campos[MesaConciliacion::Fecha], Hoy());
    QVERIFY(s.base.Cargar(QStringLiteral("V_MV_TARJETAS_CONC"),
                          QStringLiteral("ID | CUENTA\n4 | TJ01")));
    // Inicializa reads the headers again. The highest ID is 4, so 5 is proposed and the number is
    // open for editing.
    m.Inicializa();
    QCOMPARE(m.Campos[MesaConciliacion::IdConciliacion], QStringLiteral("5"));
    QVERIFY(m.NumeroHabilitado);
    QVERIFY(!m.DetalleActivo);
}

void PruebaMesaConciliacion::abreUnaConciliacionExistente() {
    SesionConciliacion s;
    CargarCuentas(s);
    QVERIFY(s.base.Cargar(QStringLiteral("V_MV_TARJETAS_CONC"),
                          QStringLiteral("ID | CUENTA | FECHA | OBSERVACIONES\n"
                                         "3 | TJ02 | 01/12/2026 | mes de diciembre")));
    MesaConciliacion m(s.sesion);
    m.Abrir();
    m.Campos[MesaConciliacion::IdConciliacion] = QStringLiteral("3");
    // An existing number brings its account, description and observations from the header, and
    // locks both account and number.
    QVERIFY(m.CampoValida(MesaConciliacion::IdConciliacion));
    QCOMPARE(m.Campos[MesaConciliacion::Cuenta], QStringLiteral("TJ02"));
    QCOMPARE(m.DescripcionCuenta, QStringLiteral("Naranja"));
    QCOMPARE(m.Campos[MesaConciliacion::Obs], QStringLiteral("mes de diciembre"));
    QVERIFY(!m.CuentaHabilitada);
    QVERIFY(!m.NumeroHabilitado);
    QVERIFY(m.DetalleActivo);
    // Focus is requested on Fecha, the field to edit next.
    QCOMPARE(m.FocoPedido, int(MesaConciliacion::Fecha));
    // The exact statement text is compared, including the double space before DESC.
    QVERIFY(s.Sentencias.contains(
        QStringLiteral("SELECT * FROM V_MV_TARJETAS_CONC WHERE ID= '3' ORDER BY FECHA  DESC")));
}

void PruebaMesaConciliacion::retencionDeLaConciliacion() {
    SesionConciliacion s;
    CargarListas(s);
    // Reconciliation 9 is held by another user.
    QVERIFY(s.base.db->gCnn().Execute(
        QStringLiteral("UPDATE V_MV_TARJETAS_CONC SET USUARIO = 'BETO' WHERE ID = 9")));
    // A new number is created held by this user.
    {
        // Each block has its own workbench, destroyed at its closing brace before the next block
        // starts.
        MesaConciliacion m(s.sesion);
        // Number 20 does not exist, so opening it inserts a header for TJ01 held by ANA.
        Abrir(m, QStringLiteral("20"));
        QCOMPARE(s.Filas("SELECT CUENTA, USUARIO FROM V_MV_TARJETAS_CONC WHERE ID = 20"),
                 QStringLiteral("TJ01|ANA"));
        // Cancelar releases the hold by clearing USUARIO.
        m.Cancelar();
        QCOMPARE(s.Valor("SELECT USUARIO FROM V_MV_TARJETAS_CONC WHERE ID = 20"), QString());
    }
    // A free header is taken; saving it again while held writes nothing.
    {
        MesaConciliacion m(s.sesion);
        // Header 3 had no USUARIO, so opening takes it for ANA.
        Abrir(m, QStringLiteral("3"));
        QCOMPARE(s.Valor("SELECT USUARIO FROM V_MV_TARJETAS_CONC WHERE ID = 3"),
                 QStringLiteral("ANA"));
        s.Sentencias.clear();
        // This user already holds the header, so saving it again issues no UPDATE.
        m.GrabarCabecera();
        QVERIFY(s.Sentencias.filter(QStringLiteral("UPDATE")).isEmpty());
    }
    // Held by another user: the warning, nothing written, the lists load anyway.
    s.base.dialogos.Llamadas.clear();
    MesaConciliacion m(s.sesion);
    // Opens 9, with reconciled movements shown, while BETO holds it.
    Abrir(m, QStringLiteral("9"), true);
    QCOMPARE(s.Mensajes(), (QStringList{QStringLiteral(
                               "Aviso al Usuario: La conciliación número 9 está siendo utilizada "
                               "por el usuario BETO\r\nSi realiza alguna modificación puede "
                               "ocacionar inconsistencia en los datos ingresados.")}));
    // The warning does not take the hold: USUARIO stays BETO.
    QCOMPARE(s.Valor("SELECT USUARIO FROM V_MV_TARJETAS_CONC WHERE ID = 9"),
             QStringLiteral("BETO"));
    // Sale 3 shows in group 1, its sequence in reconciliation 9. Sale 2 is not listed, because its
    // detail row belongs to reconciliation 3.
    QCOMPARE(Ids(m.Izquierda), (QStringList{"3:1+", "1:64", "4:64+"}));
}

void PruebaMesaConciliacion::condicionDeLista_data() {
    QTest::addColumn<QString>("desde");
    QTest::addColumn<QString>("hasta");
    QTest::addColumn<QString>("unidad");
    QTest::addColumn<bool>("izquierda");
    QTest::addColumn<bool>("conciliados");
    QTest::addColumn<QString>("condicion");
    // The open-movement clause accepts CONCILIACION 0, NULL or 2.
    const QString abiertos =
        QStringLiteral(" (CONCILIACION=0 OR CONCILIACION IS NULL OR CONCILIACION =2) ");
    // The dates give 00:00:00 and 23:59:59 bounds. UNegocio 7 is right-aligned to four characters.
    // The left list takes TIPO RTA.
    QTest::newRow("todo, izquierda")
        << "01/12/2026"
        << "31/12/2026"
        << "7" << true << false
        << QStringLiteral(" Where FechaHORA >= '01/12/2026 00:00:00' AND FechaHORA <= '31/12/2026 "
                          "23:59:59' and (V_MV_TARJETAS.CUENTA = 'TJ01')  and "
                          "(V_MV_TARJETAS.UNEGOCIO = '   7')  and (V_MV_TARJETAS.TIPO = 'RTA' )  "
                          "AND ") +
               abiertos;
    // Without dates, the clause starts with lowercase "where". Showing reconciled movements drops
    // the open clause. The right list takes COBR, written with two spaces before the equals sign.
    QTest::newRow("solo cuenta, derecha, conciliados")
        << ""
        << ""
        << "" << false << true
        << QStringLiteral(" where (V_MV_TARJETAS.CUENTA = 'TJ01')  and (V_MV_TARJETAS.TIPO  = "
                          "'COBR' ) ");
    // With Desde empty, only the upper bound is written.
    QTest::newRow("solo hasta")
        << ""
        << "31/12/2026"
        << "" << false << false
        << QStringLiteral(" Where FechaHORA <= '31/12/2026 23:59:59' and (V_MV_TARJETAS.CUENTA = "
                          "'TJ01')  and (V_MV_TARJETAS.TIPO  = 'COBR' )  AND ") +
               abiertos;
}

void PruebaMesaConciliacion::condicionDeLista() {
    QFETCH(QString, desde);
    QFETCH(QString, hasta);
    QFETCH(QString, unidad);
    QFETCH(bool, izquierda);
    QFETCH(bool, conciliados);
    SesionConciliacion s;
    MesaConciliacion m(s.sesion);
    m.Campos[MesaConciliacion::FechaD] = desde;
    m.Campos[MesaConciliacion::FechaH] = hasta;
    // The spaces around the code are trimmed in the clause.
    m.Campos[MesaConciliacion::Cuenta] = QStringLiteral(" TJ01 ");
    m.Campos[MesaConciliacion::UNegocio] = unidad;
    m.VerConciliados = conciliados;
    // WhereAdic takes a flag for each side, here always opposite, so each row tests exactly one
    // list.
    QTEST(m.WhereAdic(izquierda, !izquierda), "condicion");
}

void PruebaMesaConciliacion::listasConGruposYTotales_data() {
    QTest::addColumn<bool>("verConciliados");
    QTest::addColumn<QStringList>("izquierda");
    QTest::addColumn<QStringList>("derecha");
    QTest::addColumn<QString>("totales");
    // Sale 3 is paired in reconciliation 9 and never listed; sale 4's
    // detail row is gone: group 64, but checked. The left list ends in
    // group order as text.
    QTest::newRow("abiertos") << false << QStringList{"1:64", "4:64+"} << QStringList{"12:64"}
                              << "1000.00|60.00|0.00|60.00";
    // Showing reconciled movements adds reconciliation 3's pair as group 2, its sequence. That
    // gives 1000 + 25.50 = 1025.50 on the left and 25.50 on the right.
    QTest::newRow("con conciliados")
        << true << QStringList{"2:2+", "1:64", "4:64+"} << QStringList{"11:2+", "12:64"}
        << "1025.50|60.00|25.50|60.00";
}

void PruebaMesaConciliacion::listasConGruposYTotales() {
    QFETCH(bool, verConciliados);
    SesionConciliacion s;
    CargarListas(s);
    MesaConciliacion m(s.sesion);
    Abrir(m, QStringLiteral("3"), verConciliados);
    QTEST(Ids(m.Izquierda), "izquierda");
    QTEST(Ids(m.Derecha), "derecha");
    QTEST(QStringList({m.Izquierda.TotalConciliado, m.Izquierda.TotalNoConciliado,
                       m.Derecha.TotalConciliado, m.Derecha.TotalNoConciliado})
              .join(QLatin1Char('|')),
          "totales");
    const FilaConciliacion& venta = m.Izquierda.Filas[Fila(m.Izquierda, "1")];
    // Amounts are right-aligned to 14 characters, with two decimals.
    QCOMPARE(venta.Celdas[ListaConciliacion::ColImporte], QStringLiteral("         60.00"));
    QCOMPARE(venta.Celdas[ListaConciliacion::ColSocio], QStringLiteral("111"));
    // The time is shown with seconds.
    QCOMPARE(venta.Celdas[ListaConciliacion::ColFecha], Hoy() + QStringLiteral(" 10:22:00"));
    QCOMPARE(venta.Icono(), 64);
    QVERIFY(m.ConfiguracionHabilitada);
    // Loading enables both the configuration tab and Ejecutar.
    QVERIFY(m.EjecutarHabilitado);
}

void PruebaMesaConciliacion::desmarcarArrastraElGrupo() {
    SesionConciliacion s;
    CargarListas(s);
    MesaConciliacion m(s.sesion);
    Abrir(m, QStringLiteral("3"), true);
    // Ticking sale 1 adds 60: 1000 + 25.50 + 60 = 1085.50.
    m.MarcarFila(true, Fila(m.Izquierda, "1"), true);
    QCOMPARE(m.Izquierda.TotalConciliado, QStringLiteral("1085.50"));
    // Unticking sale 2 also unticks collection 11, its partner in group 2.
    m.MarcarFila(true, Fila(m.Izquierda, "2"), false);
    QCOMPARE(Ids(m.Derecha), (QStringList{"11:2", "12:64"}));
    // The left total drops to 1085.50 - 25.50 = 1060.00. The right's not-reconciled total rises to
    // 25.50 + 60 = 85.50.
    QCOMPARE(m.Izquierda.TotalConciliado, QStringLiteral("1060.00"));
    QCOMPARE(m.Derecha.TotalNoConciliado, QStringLiteral("85.50"));
    // Marks change only in memory. The trailing space keeps UPDATEs of V_MV_TARJETAS_CONC out of
    // the filter.
    QVERIFY(s.Sentencias.filter(QStringLiteral("UPDATE V_MV_TARJETAS ")).isEmpty());
}

void PruebaMesaConciliacion::aplicarSesentaYCuarentaContraCien() {
    SesionConciliacion s;
    // 60 + 40 is ticked against 100; the 5 stays unticked.
    CargarParaAplicar(s, {"60", "40", "5"}, {"100"});
    MesaConciliacion m(s.sesion);
    Abrir(m, QStringLiteral("1"));
    m.MarcarFila(true, Fila(m.Izquierda, "1"), true);
    m.MarcarFila(true, Fila(m.Izquierda, "2"), true);
    m.MarcarFila(false, 0, true);
    m.Aplicar();
    // Applying writes one detail row: reconciliation 1, sequence 1, left '1|2', right '11'.
    QCOMPARE(s.Filas("SELECT IDCONC, SECUENCIA, IZQUIERDA, DERECHA FROM V_MV_TARJETASCON_DET"),
             QStringLiteral("1|1|1|2|11"));
    const QString detalle = s.Valor("SELECT ID FROM V_MV_TARJETASCON_DET");
    // Each paired movement holds CONCILIACION 1 and the new detail row's ID.
    for (const int id : {1, 2, 11})
        QCOMPARE(s.Estado(id), QStringLiteral("1|") + detalle);
    // Sale 3 keeps its NULLs, which show as empty fields.
    QCOMPARE(s.Estado(3), QStringLiteral("|"));
    QCOMPARE(Ids(m.Izquierda), (QStringList{"1:1+", "2:1+", "3:64"}));
    QCOMPARE(Ids(m.Derecha), (QStringList{"11:1+"}));
    // The sequence comes from the highest one already stored for this reconciliation.
    QVERIFY(s.Sentencias.contains(QStringLiteral(
        "SELECT MAX(Secuencia) as secuencia FROM V_MV_TARJETASCON_DET WHERE IDCONC=1")));
    QVERIFY(s.Sentencias.contains(
        QStringLiteral("INSERT INTO V_MV_TARJETASCON_DET (IDCONC,SECUENCIA,IZQUIERDA,DERECHA) "
                       "VALUES(1,1,'1|2','11')")));
    // Each of the three movements is updated once, and only while open or pointing at no existing
    // detail row. A movement paired elsewhere in the meantime is therefore not overwritten.
    QCOMPARE(
        s.Sentencias
            .filter(QRegularExpression(QStringLiteral("^UPDATE V_MV_TARJETAS SET CONCILIADOCON=%1 "
                                                      ",CONCILIACION=1,FhConciliacion = '[^']+' "
                                                      "WHERE ID =(1|2|11) AND \\(CONCILIACION=0 "
                                                      "OR CONCILIACION IS NULL OR "
                                                      "CONCILIACION=2 OR NOT EXISTS \\(SELECT "
                                                      "ID FROM V_MV_TARJETASCON_DET WHERE "
                                                      "V_MV_TARJETASCON_DET.ID = "
                                                      "V_MV_TARJETAS.CONCILIADOCON\\)\\)$")
                                           .arg(detalle)))
            .size(),
        3);
    // A balanced apply shows no message.
    QVERIFY(s.base.dialogos.Mensajes().isEmpty());
}

void PruebaMesaConciliacion::tolerancia_data() {
    QTest::addColumn<QString>("tolerancia");
    QTest::addColumn<bool>("aplicada");
    QTest::newRow("0.05 pasa") << "0.05" << true;
    QTest::newRow("0.04 no") << "0.04" << false;
}

void PruebaMesaConciliacion::tolerancia() {
    QFETCH(QString, tolerancia);
    QFETCH(bool, aplicada);
    SesionConciliacion s;
    // The two sides differ by 0.05: 100.05 - 100.00.
    CargarParaAplicar(s, {"100.00"}, {"100.05"});
    MesaConciliacion m(s.sesion);
    Abrir(m, QStringLiteral("1"));
    // The tolerance goes through the saved configuration. Ok answers the message that saving
    // shows.
    m.TextoTolerancia = tolerancia;
    s.base.dialogos.Respuestas << Vb::Ok;
    m.GrabarConfiguracion();
    // Drops the saving's calls, so only Aplicar's messages are counted below.
    s.base.dialogos.Llamadas.clear();
    MarcarTodo(m);
    m.Aplicar();
    QCOMPARE(s.Valor("SELECT COUNT(*) FROM V_MV_TARJETASCON_DET"), aplicada ? "1" : "0");
    // Whether applied or refused, the row stays marked and Aplicar stays enabled.
    QCOMPARE(m.Izquierda.Filas[0].Marcada, true);
    QCOMPARE(m.AplicarHabilitado, true);
    if (aplicada) {
        QVERIFY(s.base.dialogos.Mensajes().isEmpty());
        return;
    }
    QCOMPARE(
        s.base.dialogos.UnicoMensaje(),
        QStringLiteral("El total a conciliar del lado izquierdo, no coincide, con el total del "
                       "lado derecho!"));
    // When refused, the sale stays ticked in group 64.
    QCOMPARE(Ids(m.Izquierda), (QStringList{"1:64+"}));
}

void PruebaMesaConciliacion::unSoloLadoNoEscribeNiNumera() {
    // A sale and its refund balance on their own: nothing is written, and
    // the rows keep showing that they belong to no pairing.
    SesionConciliacion s;
    // 30 and -30 sum to 0 on the left, with nothing ticked on the right.
    CargarParaAplicar(s, {"30", "-30"}, {"10"});
    MesaConciliacion m(s.sesion);
    Abrir(m, QStringLiteral("1"));
    m.MarcarFila(true, 0, true);
    m.MarcarFila(true, 1, true);
    m.Aplicar();
    QCOMPARE(s.Valor("SELECT COUNT(*) FROM V_MV_TARJETASCON_DET"), QStringLiteral("0"));
    QCOMPARE(Ids(m.Izquierda), (QStringList{"1:64+", "2:64+"}));
}

void PruebaMesaConciliacion::deshacerLiberaLaParejaEntera() {
    SesionConciliacion s;
    CargarParaAplicar(s, {"60", "40"}, {"100"});
    MesaConciliacion m(s.sesion);
    Abrir(m, QStringLiteral("1"));
    MarcarTodo(m);
    m.Aplicar();
    // Applying pairs three movements: 1, 2 and 11.
    QCOMPARE(s.Valor("SELECT COUNT(*) FROM V_MV_TARJETAS WHERE CONCILIACION = 1"),
             QStringLiteral("3"));
    // Unchecking one sale takes its partners out too; applying undoes the
    // pairing whole.
    m.MarcarFila(true, Fila(m.Izquierda, "2"), false);
    QCOMPARE(Ids(m.Izquierda), (QStringList{"1:1", "2:1"}));
    // Applying a partly unticked group undoes all of it.
    m.Aplicar();
    QCOMPARE(s.Filas("SELECT ID, CONCILIACION, CONCILIADOCON FROM V_MV_TARJETAS ORDER BY ID"),
             QStringLiteral("1|0|0; 2|0|0; 11|0|0"));
    QCOMPARE(s.Valor("SELECT COUNT(*) FROM V_MV_TARJETASCON_DET"), QStringLiteral("0"));
    QCOMPARE(Ids(m.Izquierda), (QStringList{"1:64", "2:64"}));
    QCOMPARE(m.Derecha.Filas[0].Celdas[ListaConciliacion::ColConciliadoCon], QStringLiteral("0"));
    // The detail row is deleted by its sequence and reconciliation.
    QVERIFY(s.Sentencias.contains(
        QStringLiteral("DELETE V_MV_TARJETASCON_DET WHERE SECUENCIA = 1 AND IDCONC = 1")));
}

void PruebaMesaConciliacion::finalizadaNoAdmiteCambios() {
    SesionConciliacion s;
    CargarParaAplicar(s, {"60"}, {"60"});
    MesaConciliacion m(s.sesion);
    Abrir(m, QStringLiteral("1"));
    MarcarTodo(m);
    m.Aplicar();
    // Si answers the finalise confirmation.
    s.base.dialogos.Respuestas << Vb::Si;
    m.Finalizar();
    QCOMPARE(s.Valor("SELECT FHFINALIZADA FROM V_MV_TARJETAS_CONC WHERE ID = 1"), Hoy());
    QCOMPARE(
        s.Mensajes().first(),
        QStringLiteral("ATENCIÓN: ¿Está seguro de Finalizar la Conciliación Número: 1?\r\nSi "
                       "finaliza la conciliación no prodrá volver a modificarla.\r\n¿Confirma?"));
    QCOMPARE(
        s.Mensajes().last(),
        QStringLiteral("Aviso al Usuario: La Conciliación número: 1 se finalizó correctamente."));
    // The confirmation offers yes and no in the question style, with the second button as the
    // default.
    QCOMPARE(s.base.dialogos.Mensajes().first().Botones,
             Vb::SiNo | Vb::Pregunta | Vb::BotonDefecto2);
    // After finalising, the workbench proposes the next number, 2.
    QCOMPARE(m.Campos[MesaConciliacion::IdConciliacion], QStringLiteral("2"));

    // Opened again it lists, but refuses every change.
    MesaConciliacion otra(s.sesion);
    // A second workbench opens the finalised reconciliation with reconciled movements shown.
    Abrir(otra, QStringLiteral("1"), true);
    QCOMPARE(Ids(otra.Izquierda), (QStringList{"1:1+"}));
    const QString negado = QStringLiteral(
        "Aviso al Usuario: La conciliación número 1 está finalizada y no puede modificarse.");
    // Clears earlier calls and statements, so only the attempts below are counted.
    s.base.dialogos.Llamadas.clear();
    s.Sentencias.clear();
    otra.MarcarFila(true, 0, false);
    otra.Aplicar();
    otra.Comparar();
    otra.Grabar();
    s.base.dialogos.Respuestas << Vb::Si;
    otra.Borrar();
    // The five attempts must produce exactly four of these refusals, and no UPDATE, DELETE or
    // INSERT at all.
    QCOMPARE(s.Mensajes().filter(negado).size(), 4);
    QVERIFY(s.Sentencias.filter(QRegularExpression(QStringLiteral("^(UPDATE|DELETE|INSERT)")))
                .isEmpty());
    // Movement 1 keeps its pairing.
    QCOMPARE(s.Estado(1), QStringLiteral("1|") + s.Valor("SELECT ID FROM V_MV_TARJETASCON_DET"));
}

void PruebaMesaConciliacion::compararConCoincidenciasTotalesYParciales() {
    SesionConciliacion s;
    CargarCuentas(s);
    // Sale 1 and collections 11 and 12 share socio 4540. Collection 12 also has sale 1's amount of
    // 60, while 11 has 61. Sale 2 shares nothing with any collection.
    QVERIFY(s.Movimientos(QStringLiteral(R"(
        ID | CUENTA | FECHAHORA | NROSOCIO | NROCUPON | IMPORTE | TIPO
        1  | TJ01   | %1 10:00  | 4540     | 7        | 60      | RTA
        2  | TJ01   | %1 11:00  | 9999     | 8        | 15      | RTA
        11 | TJ01   | %1 09:00  | 4540     | 9        | 61      | COBR
        12 | TJ01   | %1 09:30  | 4540     | 9        | 60      | COBR
    )")
                              .arg(Hoy())));
    MesaConciliacion m(s.sesion);
    Abrir(m, QStringLiteral("1"));
    // Holds one flag per field, in the configuration's order; here fields 0 and 3 are on.
    m.CamposComparar = {true, false, false, true, false, false};
    m.Comparar();
    // Only sale 1 with collection 12 is paired and stored, as sequence 1.
    QCOMPARE(s.Filas("SELECT SECUENCIA, IZQUIERDA, DERECHA FROM V_MV_TARJETASCON_DET"),
             QStringLiteral("1|1|12"));
    QCOMPARE(Ids(m.Izquierda), (QStringList{"1:1+", "2:64"}));
    QCOMPARE(Ids(m.Derecha), (QStringList{"11:64", "12:1+"}));
    // Sale 1 and collection 11 are marked Roja; sale 2 is not.
    QVERIFY(m.Izquierda.Filas[Fila(m.Izquierda, "1")].Roja);
    QVERIFY(m.Derecha.Filas[0].Roja);
    QVERIFY(!m.Izquierda.Filas[Fila(m.Izquierda, "2")].Roja);
    // The left's reconciled total is sale 1's 60. The right's not-reconciled total is collection
    // 11's 61.
    QCOMPARE(m.Izquierda.TotalConciliado, QStringLiteral("60.00"));
    QCOMPARE(m.Derecha.TotalNoConciliado, QStringLiteral("61.00"));
    QCOMPARE(s.Mensajes().last(), QStringLiteral("Aviso al Usuario: Comparación Terminada!!!"));
    const auto& llamadas = s.base.dialogos.Llamadas;
    // A progress dialog titled Comparando is shown during the run.
    QVERIFY(std::any_of(llamadas.begin(), llamadas.end(), [](const LlamadaDialogo& l) {
        return l.Tipo == QLatin1String("Progreso") && l.Titulo == QLatin1String("Comparando");
    }));
}

void PruebaMesaConciliacion::compararSinCamposSeRehusa() {
    SesionConciliacion s;
    CargarParaAplicar(s, {"60"}, {"70"});
    MesaConciliacion m(s.sesion);
    Abrir(m, QStringLiteral("1"));
    // With no field selected, the comparison is refused with one message and nothing written.
    m.CamposComparar.fill(false);
    m.Comparar();
    QCOMPARE(s.Valor("SELECT COUNT(*) FROM V_MV_TARJETASCON_DET"), QStringLiteral("0"));
    QCOMPARE(s.base.dialogos.Mensajes().size(), 1);
    MesaConciliacion vacia(s.sesion);
    vacia.Abrir();
    // A workbench with nothing loaded refuses because the left list is empty.
    vacia.Comparar();
    QCOMPARE(s.Mensajes().last(),
             QStringLiteral("Aviso al Operador: Imposible realizar la comparación porque la Lista "
                            "Izquierda está vacía!!!"));
}

void PruebaMesaConciliacion::compararCanceladoConservaLoEscrito() {
    SesionConciliacion s;
    CargarParaAplicar(s, {"10", "20"}, {"10", "20"});
    MesaConciliacion m(s.sesion);
    Abrir(m, QStringLiteral("1"));
    s.base.dialogos.Llamadas.clear();
    // The test dialogs cancel the progress after one advance.
    s.base.dialogos.CancelarTrasAvances = 1;
    m.Comparar();
    // The pair found before cancelling, 1 with 11, is stored and kept; sale 2 remains open.
    QCOMPARE(s.Filas("SELECT IZQUIERDA, DERECHA FROM V_MV_TARJETASCON_DET WHERE IDCONC = 1"),
             QStringLiteral("1|11"));
    QCOMPARE(Ids(m.Izquierda), (QStringList{"1:1+", "2:64"}));
    // A cancelled comparison shows no closing message.
    QVERIFY(s.Mensajes().isEmpty());
}

void PruebaMesaConciliacion::compararQueNoSePudoGrabarRecargaLasListas() {
    SesionConciliacion s;
    CargarParaAplicar(s, {"10"}, {"10"});
    // Makes the confirmation of the comparison's writes fail.
    QVERIFY(s.ConfirmacionQueFalla());
    MesaConciliacion m(s.sesion);
    Abrir(m, QStringLiteral("1"));
    s.base.dialogos.Llamadas.clear();
    m.Comparar();
    // The only message explains the failure. The lists are reloaded from what is stored, which is
    // nothing.
    QCOMPARE(s.Mensajes(), (QStringList{QStringLiteral(
                               "Aviso al Operador: No se pudo grabar la comparación.\r\nLas "
                               "listas se cargan nuevamente.")}));
    QCOMPARE(s.Valor("SELECT COUNT(*) FROM V_MV_TARJETASCON_DET"), QStringLiteral("0"));
    QCOMPARE(s.Estado(1), QStringLiteral("|"));
    QCOMPARE(Ids(m.Izquierda), (QStringList{"1:64"}));
    QCOMPARE(Ids(m.Derecha), (QStringList{"11:64"}));
}

void PruebaMesaConciliacion::cargaInterrumpida_data() {
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<QStringList>("izquierda");
    QTest::addColumn<QStringList>("mensajes");
    const QString pregunta =
        QStringLiteral("Aviso al operador: Realmente desea Abortar el Proceso");
    // Answering Si abandons after the first row, and a notice follows.
    QTest::newRow("abandona") << int(Vb::Si) << QStringList{"1:64"}
                              << QStringList{pregunta,
                                             "Aviso al Operador!!!: Los datos que se mostrarán "
                                             "serán los generados hasta el momento"};
    // Answering No lets the load go on. It is interrupted and asked again, and ends with all three
    // sales.
    QTest::newRow("sigue") << int(Vb::No) << QStringList{"1:64", "2:64", "3:64"}
                           << QStringList{pregunta, pregunta};
}

void PruebaMesaConciliacion::cargaInterrumpida() {
    QFETCH(int, respuesta);
    SesionConciliacion s;
    CargarParaAplicar(s, {"10", "20", "30"}, {"60"});
    MesaConciliacion m(s.sesion);
    // The cancel is set before Abrir, so it interrupts the list load.
    s.base.dialogos.CancelarTrasAvances = 1;
    // The dialogs shown consume these answers in order.
    s.base.dialogos.Respuestas << respuesta << Vb::Ok << respuesta;
    Abrir(m, QStringLiteral("1"));
    QTEST(Ids(m.Izquierda), "izquierda");
    QCOMPARE(Ids(m.Derecha), (QStringList{"11:64"}));
    QTEST(s.Mensajes(), "mensajes");
    // Ejecutar stays enabled either way.
    QVERIFY(m.EjecutarHabilitado);
}

void PruebaMesaConciliacion::borrarDeshaceYEliminaLaCabecera() {
    SesionConciliacion s;
    CargarParaAplicar(s, {"60"}, {"60"});
    // A row in another module's table that shares the number 1.
    QVERIFY(s.base.Cargar(QStringLiteral("MV_CONCILIACION"),
                          QStringLiteral("IDCONCILIACION | IDcpte\n              1 | 1")));
    MesaConciliacion m(s.sesion);
    Abrir(m, QStringLiteral("1"));
    MarcarTodo(m);
    m.Aplicar();
    // Si confirms the deletion.
    s.base.dialogos.Respuestas << Vb::Si;
    m.Borrar();
    QCOMPARE(s.Mensajes().first(),
             QStringLiteral("ATENCIÓN: ¿Confirma la eliminación de la conciliación Nro: 1 ?"));
    // Movements return to 0, and the detail and header rows are deleted.
    QCOMPARE(s.Filas("SELECT ID, CONCILIACION, CONCILIADOCON FROM V_MV_TARJETAS ORDER BY ID"),
             QStringLiteral("1|0|0; 11|0|0"));
    QCOMPARE(s.Valor("SELECT COUNT(*) FROM V_MV_TARJETASCON_DET"), QStringLiteral("0"));
    QCOMPARE(s.Valor("SELECT COUNT(*) FROM V_MV_TARJETAS_CONC"), QStringLiteral("0"));
    // Another module's tables are not this window's to touch.
    QCOMPARE(s.Valor("SELECT COUNT(*) FROM MV_CONCILIACION"), QStringLiteral("1"));
    // The header table is empty again, so 1 is proposed.
    QCOMPARE(m.Campos[MesaConciliacion::IdConciliacion], QStringLiteral("1"));
}

void PruebaMesaConciliacion::configuracionDeComparacion() {
    SesionConciliacion s;
    CargarCuentas(s);
    MesaConciliacion m(s.sesion);
    m.Abrir();
    m.Campos[MesaConciliacion::Cuenta] = QStringLiteral("TJ01");
    // The configuration key is built from the account code, which is why an account is validated
    // first.
    QVERIFY(m.CampoValida(MesaConciliacion::Cuenta));
    m.CamposComparar = {true, false, true, true, false, false};
    m.TextoTolerancia = QStringLiteral("abc");
    m.GrabarConfiguracion();
    // One character per flag: true, false, true, true, false, false gives 101100.
    QCOMPARE(s.Valor("SELECT VALOR FROM ta_configuracion WHERE CLAVE = 'TJ01CONC_CUPON_CFG'"),
             QStringLiteral("101100"));
    // A non-numeric tolerance is stored as 0, in group DATOS.
    QCOMPARE(s.Valor("SELECT VALOR FROM ta_configuracion WHERE CLAVE = 'ToleranciaRedondeoConc'"),
             QStringLiteral("0"));
    QCOMPARE(s.Valor("SELECT Grupo FROM ta_configuracion WHERE CLAVE = 'ToleranciaRedondeoConc'"),
             QStringLiteral("DATOS"));
    QCOMPARE(s.Mensajes(), (QStringList{QStringLiteral(
                               "Aviso al Usuario: La configuración se guardó correctamente.")}));
    // A shorter text leaves the missing fields unchecked.
    QVERIFY(s.base.db->gCnn().Execute(QStringLiteral(
        "UPDATE ta_configuracion SET VALOR = '01' WHERE CLAVE = 'TJ01CONC_CUPON_CFG'")));
    // "01" sets only flag 1; positions past the end of the text read as false.
    m.LeerCamposComparar();
    QCOMPARE(m.CamposComparar, (ComparadorListas::Campos{false, true, false, false, false, false}));
}

namespace {
// Another station pairs movement `id` on its own connection.
bool ConciliarDesdeOtraEstacion(SesionConciliacion& s, int id) {
    // One committed transaction on another connection creates header 50 and detail 77, with the ID
    // on both sides. It sets the movement to CONCILIACION 1 and CONCILIADOCON 77.
    return s.base.DesdeOtraEstacion(
        QStringLiteral("BEGIN TRANSACTION\r\n"
                       "INSERT INTO V_MV_TARJETAS_CONC (ID, CUENTA) VALUES (50, 'TJ01')\r\n"
                       "INSERT INTO V_MV_TARJETASCON_DET (ID, IDCONC, SECUENCIA, IZQUIERDA, "
                       "DERECHA) VALUES (77, 50, 1, '%1', '%1')\r\n"
                       "UPDATE V_MV_TARJETAS SET CONCILIACION = 1, CONCILIADOCON = 77 "
                       "WHERE ID = %1\r\n"
                       "COMMIT TRANSACTION")
            .arg(id));
}
} // namespace

// The lists were loaded before another station paired a movement of the
// group: the whole group is refused, named, and the lists show what is
// stored.
void PruebaMesaConciliacion::grupoConMovimientoTomadoDesdeOtraEstacion() {
    SesionConciliacion s;
    CargarParaAplicar(s, {"60", "40"}, {"100"});
    MesaConciliacion m(s.sesion);
    Abrir(m, QStringLiteral("1"));
    MarcarTodo(m);
    // Sale 2 is paired elsewhere after the lists were loaded.
    QVERIFY(ConciliarDesdeOtraEstacion(s, 2));
    m.Aplicar();

    // The only detail row is the other station's 77. Sale 1 and collection 11 stay NULL.
    QCOMPARE(s.Valor("SELECT COUNT(*) FROM V_MV_TARJETASCON_DET"), QStringLiteral("1"));
    QCOMPARE(s.Estado(1), QStringLiteral("|"));
    QCOMPARE(s.Estado(11), QStringLiteral("|"));
    QCOMPARE(s.Estado(2), QStringLiteral("1|77"));
    const auto mensajes = s.base.dialogos.Mensajes();
    QCOMPARE(mensajes.size(), 1);
    // One message names movement 2 and says the lists are reloaded.
    QCOMPARE(mensajes[0].Titulo, QStringLiteral("Aviso al Operador"));
    QCOMPARE(mensajes[0].Texto,
             QStringLiteral("Los movimientos 2 ya fueron conciliados desde otra estación.\r\nNo se "
                            "aplicó el grupo que los contiene. Las listas se cargan nuevamente."));
    // Sale 2, now reconciled elsewhere, drops out of the open list.
    QCOMPARE(Ids(m.Izquierda), (QStringList{"1:64"}));
    QCOMPARE(Ids(m.Derecha), (QStringList{"11:64"}));
}

// The pairing on screen was undone at another station, and one of its
// movements paired anew there, before this one unchecks it and applies: that
// movement keeps the other station's pairing; the rest is released and the
// lists show what is stored.
void PruebaMesaConciliacion::deshacerRespetaLoQueOtraEstacionConcilioDeNuevo() {
    SesionConciliacion s;
    CargarParaAplicar(s, {"60"}, {"60"});
    MesaConciliacion m(s.sesion);
    Abrir(m, QStringLiteral("1"));
    MarcarTodo(m);
    m.Aplicar();
    // The other station removes reconciliation 1's details and resets every movement.
    QVERIFY(s.base.DesdeOtraEstacion(
        QStringLiteral("BEGIN TRANSACTION\r\n"
                       "DELETE FROM V_MV_TARJETASCON_DET WHERE IDCONC = 1\r\n"
                       "UPDATE V_MV_TARJETAS SET CONCILIACION = 0, CONCILIADOCON = 0\r\n"
                       "COMMIT TRANSACTION")));
    // Then it pairs sale 1 under its own detail 77.
    QVERIFY(ConciliarDesdeOtraEstacion(s, 1));
    m.MarcarFila(true, Fila(m.Izquierda, "1"), false);
    m.Aplicar();

    // Sale 1 keeps 77, and collection 11 is released to 0.
    QCOMPARE(s.Estado(1), QStringLiteral("1|77"));
    QCOMPARE(s.Estado(11), QStringLiteral("0|0"));
    const auto mensajes = s.base.dialogos.Mensajes();
    QCOMPARE(mensajes.size(), 1);
    QVERIFY2(mensajes[0].Texto.startsWith(QStringLiteral("Los movimientos 1 ya fueron")),
             qPrintable(mensajes[0].Texto));
    // Sale 1 is reconciled elsewhere, so it leaves the list.
    QCOMPARE(Ids(m.Izquierda), QStringList{});
    QCOMPARE(Ids(m.Derecha), (QStringList{"11:64"}));
}

// Another station commits a detail row of its own between this one's insert
// and the read-back of its key (as a server lets it): the movements point at
// this station's row, not at the newest.
void PruebaMesaConciliacion::detalleDeOtraEstacionNoSeConfunde() {
    SesionConciliacion s;
    CargarParaAplicar(s, {"60"}, {"60"});
    // The same trigger is given twice: in SQLite syntax and in PostgreSQL's PL/pgSQL. Each insert
    // for another reconciliation adds a row for 77, so the newest ID belongs to the other station.
    // The WHEN test keeps the trigger from firing on its own row.
    QVERIFY(s.base.Nativo(
        QStringLiteral("CREATE TRIGGER otra_estacion AFTER INSERT ON V_MV_TARJETASCON_DET "
                       "WHEN NEW.IDCONC <> 77 BEGIN INSERT INTO V_MV_TARJETASCON_DET (IDCONC, "
                       "SECUENCIA, IZQUIERDA, DERECHA) VALUES (77, 1, '500', '501'); END"),
        QStringLiteral("CREATE FUNCTION otra_estacion() RETURNS trigger LANGUAGE plpgsql AS "
                       "$$ BEGIN INSERT INTO v_mv_tarjetascon_det (idconc, secuencia, izquierda, "
                       "derecha) VALUES (77, 1, '500', '501'); RETURN NULL; END $$;"
                       "CREATE TRIGGER otra_estacion AFTER INSERT ON v_mv_tarjetascon_det FOR EACH "
                       "ROW WHEN (NEW.idconc <> 77) EXECUTE FUNCTION otra_estacion();")));
    MesaConciliacion m(s.sesion);
    Abrir(m, QStringLiteral("1"));
    MarcarTodo(m);
    m.Aplicar();

    const QString propio = s.Valor("SELECT ID FROM V_MV_TARJETASCON_DET WHERE IDCONC = 1");
    // This station's row is not the newest, so reading its key back by MAX(ID) would pick the
    // wrong row.
    QVERIFY(propio != s.Valor("SELECT MAX(ID) FROM V_MV_TARJETASCON_DET"));
    QCOMPARE(s.Estado(1), QStringLiteral("1|") + propio);
    QCOMPARE(s.Estado(11), QStringLiteral("1|") + propio);
    QVERIFY(s.base.dialogos.Mensajes().isEmpty());
}

// Another station holds movement 1, paired in its open transaction, when
// this one applies it; it commits while this one waits for the movement.
// The group is refused: the movement stays with the other station's pairing.
void PruebaMesaConciliacion::movimientoQueOtraEstacionConfirmaMientrasSeEspera() {
    SesionConciliacion s;
    // Collections 11 and 12 are both 60.
    CargarParaAplicar(s, {"60"}, {"60", "60"});
    MesaConciliacion m(s.sesion);
    Abrir(m, QStringLiteral("1"));
    MarcarTodo(m);
    // Unticking 12 leaves sale 1 against collection 11.
    m.MarcarFila(false, Fila(m.Derecha, "12"), false);
    Conexion otra;
    QVERIFY(otra.Open(s.base.db->gConnString));
    // An open transaction on a second connection pairs 1 with 12 and keeps those rows uncommitted.
    QVERIFY(otra.Execute(
        QStringLiteral("BEGIN TRANSACTION\r\n"
                       "INSERT INTO V_MV_TARJETASCON_DET (ID, IDCONC, SECUENCIA, IZQUIERDA, "
                       "DERECHA) VALUES (77, 50, 1, '1', '12')\r\n"
                       "UPDATE V_MV_TARJETAS SET CONCILIACION = 1, CONCILIADOCON = 77 "
                       "WHERE ID IN (1, 12)")));
    bool confirmada = false;
    // Commits after 500 ms, while Aplicar waits for movement 1.
    std::thread confirmar([&otra, &confirmada] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        confirmada = otra.Execute(QStringLiteral("COMMIT TRANSACTION"));
    });
    m.Aplicar();
    // join ends the thread before confirmada is read.
    confirmar.join();

    QVERIFY(confirmada);
    // Sale 1 keeps the other station's pairing, collection 11 stays NULL, and only the other
    // station's detail row exists.
    QCOMPARE(s.Estado(1), QStringLiteral("1|77"));
    QCOMPARE(s.Estado(11), QStringLiteral("|"));
    QCOMPARE(s.Valor("SELECT COUNT(*) FROM V_MV_TARJETASCON_DET"), QStringLiteral("1"));
    const auto mensajes = s.base.dialogos.Mensajes();
    QCOMPARE(mensajes.size(), 1);
    QVERIFY2(mensajes[0].Texto.startsWith(QStringLiteral("Los movimientos 1 ya fueron")),
             qPrintable(mensajes[0].Texto));
}

// Pairs found before the taken movement stay; the comparison stops there.
void PruebaMesaConciliacion::comparacionSeDetieneAnteMovimientoTomado() {
    SesionConciliacion s;
    // Three amounts on each side, each with one match.
    CargarParaAplicar(s, {"60", "40", "5"}, {"60", "40", "5"});
    MesaConciliacion m(s.sesion);
    Abrir(m, QStringLiteral("1"));
    // Only field 3 is compared.
    m.CamposComparar = {false, false, false, true, false, false};
    // Collection 12 is taken before the comparison starts.
    QVERIFY(ConciliarDesdeOtraEstacion(s, 12));
    m.Comparar();

    // The pair found first, 1 with 11, stays stored.
    QCOMPARE(s.Filas("SELECT IZQUIERDA, DERECHA FROM V_MV_TARJETASCON_DET WHERE IDCONC = 1"),
             QStringLiteral("1|11"));
    // Sales 2 and 3 stay open: the run stops at collection 12, before reaching 3 with 13.
    QCOMPARE(s.Estado(2), QStringLiteral("|"));
    QCOMPARE(s.Estado(3), QStringLiteral("|"));
    QStringList textos;
    for (const auto& llamada : s.base.dialogos.Mensajes())
        textos << llamada.Texto;
    QCOMPARE(textos.size(), 1);
    QVERIFY2(textos[0].startsWith(QStringLiteral("Los movimientos 12 ya fueron conciliados")),
             qPrintable(textos.join(QLatin1Char('\n'))));
    // After the reload, the open sales 2 and 3 remain listed.
    QCOMPARE(Ids(m.Izquierda), (QStringList{"2:64", "3:64"}));
}

QTEST_MAIN(PruebaMesaConciliacion)
#include "tst_mesaconciliacion.moc"
