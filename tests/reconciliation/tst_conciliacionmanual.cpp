// The manual marking: coupons chosen in the lookup list with check boxes are
// marked reconciled by hand, all together or not at all.

#include <QtTest>

#include "ConciliacionManual.h"
#include "Lib_ClsCons3.h"
#include "SesionConciliacion.h"
#include "Vb.h"

namespace {

// Drives the manual reconciliation through a session over a test database. CargarCupones seeds
// four sale coupons: 1 and 3 open with NULL, 2 open with 0, and 4 already reconciled with 1.
// ElegirEnLista replaces the lookup list's presenter with one that returns fixed IDs. Each test
// then runs ConciliacionManual either through Ejecutar (list, confirmation, update) or straight
// through Marcar with given IDs. The session keeps the SQL texts sent, the messages shown and the
// queued dialog answers, so tests check rows, the statement batch, the messages and how often the
// reload callback ran.
void CargarCupones(SesionConciliacion& s) {
    QVERIFY(s.Movimientos(QStringLiteral(R"(
        ID | CUENTA | NROSOCIO | IMPORTE | TIPO | CONCILIACION
        1  | A1     | 111      | 10      | RTA  | NULL
        2  | A1     | 222      | 20      | RTA  | 0
        3  | A1     | 333      | 30      | RTA  | NULL
        4  | A1     | 444      | 40      | RTA  | 1
    )")));
}

// The lookup list answers with these IDs (none: the window was cancelled).
void ElegirEnLista(SesionConciliacion& s, const std::optional<QVariantList>& ids) {
    // The presenter answers in place of the list window: Aceptada false with no values is how a
    // cancelled window answers, and the chosen IDs go back in Valores.
    Consultas(s.sesion).UsarPresentador([ids](const PedidoConsulta&) {
        EleccionConsulta eleccion;
        eleccion.Aceptada = ids.has_value();
        if (ids)
            eleccion.Valores = *ids;
        return eleccion;
    });
}

} // namespace

class PruebaConciliacionManual : public QObject {
    Q_OBJECT
private slots:
    void marcaLosElegidos();
    void listaOfreceSoloVentasAbiertasConCasillas();
    void sinEleccionOSinConfirmarNoEscribe_data();
    void sinEleccionOSinConfirmarNoEscribe();
    void fallaDeUnaSentenciaNoDejaNadaMarcado();
    void marcaSoloLosQueSiguenAbiertos();
};

void PruebaConciliacionManual::marcaLosElegidos() {
    SesionConciliacion s;
    CargarCupones(s);
    // Coupons 1 and 3 are chosen. Coupon 2 is open too but left out, so its 0 must survive. Coupon
    // 4 shows that an already reconciled row is untouched.
    ElegirEnLista(s, QVariantList{1, 3});
    // Si answers the confirmation question that comes before any write.
    s.base.dialogos.Respuestas << Vb::Si;
    int recargas = 0;
    ConciliacionManual(s.sesion, [&recargas]() { ++recargas; }).Ejecutar();

    // The chosen rows get 2, the value the manual marking writes, while 2 keeps 0 and 4 keeps 1.
    QCOMPARE(s.Filas("SELECT ID, CONCILIACION FROM V_MV_TARJETAS ORDER BY ID"),
             QStringLiteral("1|2; 2|0; 3|2; 4|1"));
    QVERIFY(!s.Valor("SELECT FhConciliacion FROM V_MV_TARJETAS WHERE ID = 3").isEmpty());
    QCOMPARE(recargas, 1);
    QCOMPARE(s.Mensajes(),
             (QStringList{QStringLiteral("TS - ATENCION: ¿Desea conciliar los registros "
                                         "seleccionados?"),
                          QStringLiteral("TS - Aviso al Usuario: Conciliación finalizada con "
                                         "éxito")}));
    // Both updates travel in one SQL text, so the filter finds exactly one statement. Each update
    // starts with CRLF, carries a date such as 10/03/26 14:05, and is guarded so only rows still
    // at 0 or NULL change.
    const QStringList lote =
        s.Sentencias.filter(QStringLiteral("UPDATE V_MV_TARJETAS SET CONCILIACION=2"));
    QCOMPARE(lote.size(), 1);
    QVERIFY(QRegularExpression(
                QStringLiteral("^\r\nUPDATE V_MV_TARJETAS SET CONCILIACION=2, FhConciliacion = "
                               "'\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d' WHERE ID =1 AND "
                               "\\(CONCILIACION=0 OR CONCILIACION IS NULL\\)\r\nUPDATE "
                               "V_MV_TARJETAS SET CONCILIACION=2, FhConciliacion = "
                               "'\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d' WHERE ID =3 AND "
                               "\\(CONCILIACION=0 OR CONCILIACION IS NULL\\)$"))
                .match(lote.first())
                .hasMatch());
}

void PruebaConciliacionManual::listaOfreceSoloVentasAbiertasConCasillas() {
    SesionConciliacion s;
    CargarCupones(s);
    PedidoConsulta visto;
    Consultas(s.sesion).UsarPresentador([&visto](const PedidoConsulta& p) {
        visto = p;
        return EleccionConsulta{};
    });
    // The presenter returns a default EleccionConsulta; only the captured request is checked.
    ConciliacionManual(s.sesion, {}).Ejecutar();
    QVERIFY(visto.CheckBoxes);
    QCOMPARE(visto.CampoDevuelto, QStringLiteral("ID"));
    // The list offers only RTA rows still open, the same condition each UPDATE repeats as its
    // guard.
    QVERIFY(visto.Sql.contains(
        QStringLiteral("TIPO ='RTA' AND (CONCILIACION=0 OR CONCILIACION IS NULL)")));
    // The shared service is left as other windows expect it.
    QVERIFY(!Consultas(s.sesion).Checks);
}

void PruebaConciliacionManual::sinEleccionOSinConfirmarNoEscribe_data() {
    QTest::addColumn<bool>("eligio");
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<int>("mensajes");
    // A cancelled list asks nothing, so no message appears; answering No leaves the question as
    // the single message.
    QTest::newRow("lista cancelada") << false << int(Vb::Si) << 0;
    QTest::newRow("responde No") << true << int(Vb::No) << 1;
}

void PruebaConciliacionManual::sinEleccionOSinConfirmarNoEscribe() {
    QFETCH(bool, eligio);
    QFETCH(int, respuesta);
    SesionConciliacion s;
    CargarCupones(s);
    ElegirEnLista(s, eligio ? std::optional<QVariantList>(QVariantList{1}) : std::nullopt);
    s.base.dialogos.Respuestas << respuesta;
    int recargas = 0;
    ConciliacionManual(s.sesion, [&recargas]() { ++recargas; }).Ejecutar();
    // Neither path may send any UPDATE or call the reload.
    QVERIFY(s.Sentencias.filter(QStringLiteral("UPDATE")).isEmpty());
    QCOMPARE(recargas, 0);
    QTEST(int(s.base.dialogos.Mensajes().size()), "mensajes");
}

void PruebaConciliacionManual::fallaDeUnaSentenciaNoDejaNadaMarcado() {
    SesionConciliacion s;
    CargarCupones(s);
    // A trigger makes the update of coupon 3 fail after coupon 1 was marked.
    QVERIFY(s.base.Nativo(
        QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON V_MV_TARJETAS WHEN OLD.ID = 3 "
                       "BEGIN SELECT RAISE(ABORT, 'bloqueado'); END"),
        QStringLiteral("CREATE FUNCTION falla() RETURNS trigger LANGUAGE plpgsql AS "
                       "$$ BEGIN RAISE EXCEPTION 'bloqueado'; END $$;"
                       "CREATE TRIGGER falla BEFORE UPDATE ON v_mv_tarjetas FOR EACH ROW "
                       "WHEN (OLD.id = 3) EXECUTE FUNCTION falla();")));
    s.base.dialogos.Respuestas << Vb::Si;
    int recargas = 0;
    // Marcar is called directly with 1 and 3, skipping the list, so coupon 1 is written before the
    // trigger aborts on 3.
    ConciliacionManual(s.sesion, [&recargas]() { ++recargas; }).Marcar(QVariantList{1, 3});
    QCOMPARE(s.Mensajes().last(),
             QStringLiteral("TS - ATENCION: No se pudo realizar la conciliación"));
    // Both rows read back empty (NULL), so coupon 1's update was undone along with the failure:
    // the marking is all or nothing.
    QCOMPARE(s.Filas("SELECT ID, CONCILIACION FROM V_MV_TARJETAS WHERE ID IN (1, 3) ORDER BY ID"),
             QStringLiteral("1|; 3|"));
    // A failed marking must not reload the caller's view.
    QCOMPARE(recargas, 0);
}

// Coupon 3 was paired from another station after the list was shown: only
// the coupons still open are marked, and the skipped one is named.
void PruebaConciliacionManual::marcaSoloLosQueSiguenAbiertos() {
    SesionConciliacion s;
    CargarCupones(s);
    // Another connection marks coupon 3 with 1 and CONCILIADOCON 8 before Marcar runs.
    QVERIFY(s.base.DesdeOtraEstacion(QStringLiteral(
        "UPDATE V_MV_TARJETAS SET CONCILIACION = 1, CONCILIADOCON = 8 WHERE ID = 3")));
    s.base.dialogos.Respuestas << Vb::Si;
    int recargas = 0;
    // The IDs come out of order (1, 3, 2). Rows 1 and 2 become 2, while 3 keeps 1 and 8 because
    // its guard no longer matches.
    ConciliacionManual(s.sesion, [&recargas]() { ++recargas; }).Marcar(QVariantList{1, 3, 2});

    QCOMPARE(s.Filas("SELECT ID, CONCILIACION, CONCILIADOCON FROM V_MV_TARJETAS ORDER BY ID"),
             QStringLiteral("1|2|; 2|2|; 3|1|8; 4|1|"));
    QCOMPARE(recargas, 1);
    // The skipped coupon is named in a warning between the question and the success notice; the
    // marking still reports success and reloads once.
    QCOMPARE(s.Mensajes(),
             (QStringList{QStringLiteral("TS - ATENCION: ¿Desea conciliar los registros "
                                         "seleccionados?"),
                          QStringLiteral("TS - ATENCION: Los cupones 3 ya no están pendientes de "
                                         "conciliar (se conciliaron desde otra estación) y no se "
                                         "marcaron."),
                          QStringLiteral("TS - Aviso al Usuario: Conciliación finalizada con "
                                         "éxito")}));
}

QTEST_MAIN(PruebaConciliacionManual)
#include "tst_conciliacionmanual.moc"
