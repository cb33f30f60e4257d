// The record of each automatic pass and its undoing: what a run records,
// undoing it whole (leaving what others paired since), the refusal when one
// of its reconciliations is finalised, the listing of fendral-lote and the
// workbench's command.

#include <QAction>
#include <QPointer>
#include <QtTest>

#include "ArgumentosLote.h"
#include "ConciliacionAutomatica.h"
#include "DialogosConsola.h"
#include "FrmConcTarjetas.h"
#include "ModGlobal.h"
#include "ProgramaLote.h"
#include "RegistroPases.h"
#include "SesionConciliacion.h"
#include "Vb.h"

namespace {

// Tests the record that each automatic reconciliation pass leaves in MV_PASES_CONCILIACION and how
// RegistroPases::Deshacer undoes it. Each test builds its own SesionConciliacion, loads fixtures
// with Cargar and runs a pass with Pase, which first queues the Yes the pass asks for. It then
// reads the tables back, or calls Deshacer directly, through the batch program (Lote), or through
// the workbench action (Ventana). Deshacer's messages and its Resultado values are compared word
// for word. Lote and the workbench share the session's database, so changes made from "another
// station" are visible to every path.
QString Hoy() {
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// Two accounts with pairs; 3 was marked by hand before; 5 finds nothing.
void Cargar(SesionConciliacion& s) {
    // Both accounts are card accounts (MedioDePago TJ), so the pass considers movements on either.
    QVERIFY(s.base.Cargar(QStringLiteral("MA_CUENTAS"), QStringLiteral(R"(
        Codigo | Descripcion | Titulo | MedioDePago
        TJ01   | Visa        | 0      | TJ
        TJ02   | Master      | 0      | TJ
    )")));
    // Each %1 is today's date. Sales 1, 2 and 4 match collections 11, 12 and 14 on TJ01, and sale
    // 3 matches 13 on TJ02, giving four pairs. Movements 5 (socio 555) and 15 (socio 999) stay
    // apart.
    QVERIFY(s.Movimientos(QStringLiteral(R"(
        ID | CUENTA | FECHAHORA | NROSOCIO | IMPORTE | TIPO | CONCILIACION
        1  | TJ01   | %1 10:00  | 111      | 10      | RTA  | NULL
        2  | TJ01   | %1 10:00  | 222      | 20      | RTA  | NULL
        3  | TJ02   | %1 10:00  | 333      | 30      | RTA  | 2
        4  | TJ01   | %1 10:00  | 444      | 40      | RTA  | NULL
        5  | TJ01   | %1 10:00  | 555      | 50      | RTA  | NULL
        11 | TJ01   | %1 10:00  | 111      | 10      | COBR | NULL
        12 | TJ01   | %1 10:00  | 222      | 20      | COBR | NULL
        13 | TJ02   | %1 10:00  | 333      | 30      | COBR | NULL
        14 | TJ01   | %1 10:00  | 444      | 40      | COBR | NULL
        15 | TJ01   | %1 10:00  | 999      | 50      | COBR | NULL
    )")
                              .arg(Hoy())));
}

// The single queued Vb::Si answers the pass's confirmation. With paresPorTramo at 0 the pass keeps
// its own batch size; with 1 it commits after every pair.
void Pase(SesionConciliacion& s, int paresPorTramo = 0) {
    s.base.dialogos.Respuestas << Vb::Si;
    ConciliacionAutomatica pase(s.sesion, {});
    if (paresPorTramo > 0)
        pase.ParesPorTramo(paresPorTramo);
    pase.Ejecutar();
}

// Output of one batch run: text sent to the error sink, text sent to standard output, and the exit
// code, which stays -1 until Ejecutar returns.
struct Corrida {
    QString errores;
    QString salida;
    int codigo = -1;
};

// The session's connection line goes first, so the batch program works on the same database the
// test reads. Appending --no makes ArgumentosLote set ResponderNo.
Corrida Lote(SesionConciliacion& s, const QStringList& orden, bool responderNo = false) {
    Corrida c;
    QStringList palabras{QStringLiteral("--conexion"), s.base.LineaConexion()};
    palabras += orden;
    if (responderNo)
        palabras << QStringLiteral("--no");
    const ArgumentosLote a = ArgumentosLote::Analizar(palabras);
    // The third argument is the answer given to confirmations, so a run with --no declines every
    // question. The lambdas write into c, which outlives both objects.
    DialogosConsola dialogos([&c](const QString& t) { c.errores += t; }, false, !a.ResponderNo);
    ProgramaLote programa(dialogos, [&c](const QString& t) { c.salida += t; });
    c.codigo = programa.Ejecutar(a);
    return c;
}

// Owns a workbench window for one test. QPointer becomes null if the form destroys itself, so the
// destructor's delete is then a no-op. Copying is deleted, so two owners can never delete the same
// window.
struct Ventana {
    QPointer<FrmConcTarjetas> v;
    explicit Ventana(Sesion& sesion) : v(new FrmConcTarjetas(sesion)) {}
    ~Ventana() { delete v; }
    Ventana(const Ventana&) = delete;
    Ventana& operator=(const Ventana&) = delete;
    FrmConcTarjetas* operator->() const { return v; }
};

} // namespace

class PruebaRegistroPases : public QObject {
    Q_OBJECT
private slots:
    // Moves the working directory into a temporary folder, so anything written relative to it is
    // thrown away with carpeta_.
    void initTestCase() {
        QVERIFY(carpeta_.isValid());
        QDir::setCurrent(carpeta_.path());
    }
    void registraElPase_data();
    void registraElPase();
    void sinParesNoRegistraNada();
    void deshaceSoloLosParesDelPase();
    void rechazaSiUnaConciliacionEstaFinalizada();
    void loteListaYDeshace();
    void mesaDeshaceElPase();

private:
    QTemporaryDir carpeta_;
};

// 0 leaves the pass's default batch size; 1 commits after every pair. Both rows must record the
// same four pairs.
void PruebaRegistroPases::registraElPase_data() {
    QTest::addColumn<int>("paresPorTramo");
    QTest::newRow("un tramo") << 0;
    QTest::newRow("un par por tramo") << 1;
}

// The record is written with the pairs it counts, in the same transaction:
// with a commit after every pair it still counts them all.
void PruebaRegistroPases::registraElPase() {
    QFETCH(int, paresPorTramo);
    SesionConciliacion s;
    Cargar(s);
    Pase(s, paresPorTramo);
    // Pass 1 belongs to user ANA, has no parameters and four pairs, and DESHECHO stays empty until
    // it is undone.
    QCOMPARE(s.Valor("SELECT COUNT(*) FROM V_MV_TARJETASCON_DET"), QStringLiteral("4"));
    QCOMPARE(s.Filas("SELECT ID, USUARIO, PARAMETROS, PARES, DESHECHO FROM "
                     "MV_PASES_CONCILIACION"),
             QStringLiteral("1|ANA||4|"));
    const QString conciliaciones = s.Valor("SELECT CONCILIACIONES FROM MV_PASES_CONCILIACION");
    // Numeros drops the detail-row ranges and keeps only the reconciliation numbers,
    // comma-separated.
    QCOMPARE(RegistroPases::Numeros(conciliaciones), QStringLiteral("1, 2"));
    // Each number with the first and last detail row written under it.
    QCOMPARE(conciliaciones,
             QStringLiteral("1:%1-%2 2:%3-%3")
                 .arg(s.Valor("SELECT MIN(ID) FROM V_MV_TARJETASCON_DET WHERE IDCONC = 1"),
                      s.Valor("SELECT MAX(ID) FROM V_MV_TARJETASCON_DET WHERE IDCONC = 1"),
                      s.Valor("SELECT ID FROM V_MV_TARJETASCON_DET WHERE IDCONC = 2")));
    // INICIO and FIN must parse, must be in order, and must be within an hour of now, so a value
    // left over from elsewhere would fail the check.
    const QDateTime inicio =
        Corvane2::LeerFechaHora(s.Valor("SELECT INICIO FROM MV_PASES_CONCILIACION"));
    const QDateTime fin = Corvane2::LeerFechaHora(s.Valor("SELECT FIN FROM MV_PASES_CONCILIACION"));
    QVERIFY(inicio.isValid() && fin.isValid());
    QVERIFY(inicio <= fin);
    QVERIFY(qAbs(inicio.secsTo(QDateTime::currentDateTime())) < 3600);

    // A second run, with a parameter on, is the next number.
    ModGlobal::GrabarParametro(s.sesion, QStringLiteral("ConcAutoSoloUnicos"), QStringLiteral("SI"),
                               QString(), false, QStringLiteral("DATOS"));
    // Movement 16 (TJ01, socio 555, 50) gives sale 5 a partner. The second pass pairs only that
    // one and is recorded as pass 2, with the parameter written as name=value.
    QVERIFY(s.base.DesdeOtraEstacion(QStringLiteral(
        "INSERT INTO V_MV_TARJETAS (ID,CUENTA,NROSOCIO,IMPORTE,TIPO) VALUES (16,'TJ01','555',"
        "50,'COBR')")));
    Pase(s);
    QCOMPARE(s.Filas("SELECT ID, PARAMETROS, PARES FROM MV_PASES_CONCILIACION ORDER BY ID"),
             QStringLiteral("1||4; 2|ConcAutoSoloUnicos=SI|1"));
}

// Nothing paired, nothing written (not even the record).
void PruebaRegistroPases::sinParesNoRegistraNada() {
    SesionConciliacion s;
    QVERIFY(s.Movimientos(QStringLiteral(R"(
        ID | CUENTA | NROSOCIO | IMPORTE | TIPO
        1  | TJ01   | 111      | 10      | RTA
        11 | TJ01   | 111      | 11      | COBR
    )")));
    Pase(s);
    // Sentencias holds every statement the session ran, so a single INSERT of either a pair or the
    // record fails the check.
    QVERIFY(s.Sentencias.filter(QStringLiteral("INSERT")).isEmpty());
    QCOMPARE(s.Valor("SELECT COUNT(*) FROM MV_PASES_CONCILIACION"), QStringLiteral("0"));
}

// A pair the workbench wrote later under the run's number, and another run,
// stay; the run's own pairs and the header left empty go.
void PruebaRegistroPases::deshaceSoloLosParesDelPase() {
    SesionConciliacion s;
    Cargar(s);
    Pase(s);
    QVERIFY(s.base.DesdeOtraEstacion(QStringLiteral(
        "INSERT INTO V_MV_TARJETAS (ID,CUENTA,NROSOCIO,IMPORTE,TIPO) VALUES (16,'TJ01','555',"
        "50,'COBR')")));
    // Later, by hand on the workbench: 5 with 15 under reconciliation 1.
    QVERIFY(s.base.DesdeOtraEstacion(QStringLiteral(
        "INSERT INTO V_MV_TARJETASCON_DET (IDCONC,SECUENCIA,IZQUIERDA,DERECHA) VALUES "
        "(1,4,'5','15')")));
    // ID of the detail row added by hand. Undoing must leave it, because it is not one of pass 1's
    // rows.
    const QString aMano = s.Valor("SELECT MAX(ID) FROM V_MV_TARJETASCON_DET");
    // Points 5 and 15 at the hand-made row under reconciliation 1, the way the workbench would.
    QVERIFY(s.base.DesdeOtraEstacion(
        QStringLiteral("UPDATE V_MV_TARJETAS SET CONCILIACION = 1, CONCILIADOCON = %1 WHERE ID "
                       "IN (5, 15)")
            .arg(aMano)));
    // The pass's four rows plus the one added by hand.
    QCOMPARE(s.Valor("SELECT COUNT(*) FROM V_MV_TARJETASCON_DET"), QStringLiteral("5"));

    RegistroPases registro(s.sesion);
    QString mensaje;
    QCOMPARE(registro.Deshacer(1, mensaje), RegistroPases::Resultado::Deshecho);
    QCOMPARE(mensaje, QStringLiteral("Se deshizo el pase automático número 1: 4 pares de las "
                                     "conciliaciones 1, 2."));
    // Estado is compared as conciliation|paired-with, so 0|0 means the movement is free again.
    for (const int id : {1, 2, 3, 4, 11, 12, 13, 14})
        QVERIFY2(s.Estado(id) == QStringLiteral("0|0"), qPrintable(QString::number(id)));
    // The hand-paired movements keep their conciliation and their link after the undo.
    QCOMPARE(s.Estado(5), QStringLiteral("1|") + aMano);
    QCOMPARE(s.Estado(15), QStringLiteral("1|") + aMano);
    QCOMPARE(s.Filas("SELECT ID, IDCONC FROM V_MV_TARJETASCON_DET"), aMano + QStringLiteral("|1"));
    // Reconciliation 1 keeps the hand-made pair; 2 was left empty.
    QCOMPARE(s.Filas("SELECT ID FROM V_MV_TARJETAS_CONC ORDER BY ID"), QStringLiteral("1"));
    // Undoing stamps DESHECHO, which is what makes a second attempt fail.
    QVERIFY(!s.Valor("SELECT DESHECHO FROM MV_PASES_CONCILIACION WHERE ID = 1").isEmpty());

    // A second undo is refused, and the message names when the first undo happened.
    QCOMPARE(registro.Deshacer(1, mensaje), RegistroPases::Resultado::Rechazado);
    QVERIFY2(mensaje.startsWith(QStringLiteral("El pase automático número 1 ya se deshizo el ")),
             qPrintable(mensaje));
    QCOMPARE(registro.Deshacer(9, mensaje), RegistroPases::Resultado::Rechazado);
    QCOMPARE(mensaje, QStringLiteral("No existe el pase automático número 9."));
    // Undone, the movements are open for the next pass.
    Pase(s);
    QCOMPARE(s.Valor("SELECT PARES FROM MV_PASES_CONCILIACION WHERE ID = 2"), QStringLiteral("4"));
}

// One finalised reconciliation blocks the whole undo: movements, detail rows, headers and DESHECHO
// all stay as they were. The message is singular for one reconciliation and plural when several
// are finalised.
void PruebaRegistroPases::rechazaSiUnaConciliacionEstaFinalizada() {
    SesionConciliacion s;
    Cargar(s);
    Pase(s);
    QVERIFY(s.base.DesdeOtraEstacion(
        QStringLiteral("UPDATE V_MV_TARJETAS_CONC SET FHFINALIZADA = '%1' WHERE ID = 2")
            .arg(Hoy())));
    // Snapshot of every movement's pairing, compared after the refusal.
    const QString antes = s.Filas("SELECT ID, CONCILIACION, CONCILIADOCON FROM V_MV_TARJETAS "
                                  "ORDER BY ID");
    QString mensaje;
    QCOMPARE(RegistroPases(s.sesion).Deshacer(1, mensaje), RegistroPases::Resultado::Rechazado);
    QCOMPARE(mensaje, QStringLiteral("No se puede deshacer el pase automático número 1: la "
                                     "conciliación número 2 está finalizada."));
    QCOMPARE(s.Filas("SELECT ID, CONCILIACION, CONCILIADOCON FROM V_MV_TARJETAS ORDER BY ID"),
             antes);
    QCOMPARE(s.Valor("SELECT COUNT(*) FROM V_MV_TARJETASCON_DET"), QStringLiteral("4"));
    QCOMPARE(s.Valor("SELECT COUNT(*) FROM V_MV_TARJETAS_CONC"), QStringLiteral("2"));
    QCOMPARE(s.Valor("SELECT DESHECHO FROM MV_PASES_CONCILIACION"), QString());

    // With both reconciliations finalised, the message lists them in the plural form.
    QVERIFY(s.base.DesdeOtraEstacion(
        QStringLiteral("UPDATE V_MV_TARJETAS_CONC SET FHFINALIZADA = '%1'").arg(Hoy())));
    QCOMPARE(RegistroPases(s.sesion).Deshacer(1, mensaje), RegistroPases::Resultado::Rechazado);
    QCOMPARE(mensaje, QStringLiteral("No se puede deshacer el pase automático número 1: las "
                                     "conciliaciones números 1, 2 están finalizadas."));
}

// Drives the batch program's "pases" and "deshacer-pase" commands and checks the exit codes Bien,
// Fallo and LineaErronea.
void PruebaRegistroPases::loteListaYDeshace() {
    SesionConciliacion s;
    Cargar(s);
    Pase(s);
    Corrida lista = Lote(s, {QStringLiteral("pases")});
    QVERIFY2(lista.codigo == ProgramaLote::Bien, qPrintable(lista.errores));
    // Only the first output line, which is pass 1, split on tabs. Field 0 is the number, 1 the
    // user, 5 the pairs, 6 the reconciliation numbers and 7 the undo mark.
    QStringList campos = lista.salida.section(QLatin1Char('\n'), 0, 0).split(QLatin1Char('\t'));
    QCOMPARE(campos.size(), 8);
    QCOMPARE(campos[0], QStringLiteral("1"));
    QCOMPARE(campos[1], QStringLiteral("ANA"));
    QCOMPARE(campos[5], QStringLiteral("4"));
    QCOMPARE(campos[6], QStringLiteral("1, 2"));
    QCOMPARE(campos[7], QString());

    // Refused while a reconciliation of it is finalised: exit code 1.
    QVERIFY(s.base.DesdeOtraEstacion(
        QStringLiteral("UPDATE V_MV_TARJETAS_CONC SET FHFINALIZADA = '%1' WHERE ID = 1")
            .arg(Hoy())));
    Corrida rechazo = Lote(s, {QStringLiteral("deshacer-pase"), QStringLiteral("1")});
    // A refusal ends with Fallo, and the reason goes to the error text.
    QCOMPARE(rechazo.codigo, int(ProgramaLote::Fallo));
    QVERIFY2(rechazo.errores.contains(QStringLiteral("la conciliación número 1 está finalizada")),
             qPrintable(rechazo.errores));
    QCOMPARE(s.Valor("SELECT COUNT(*) FROM V_MV_TARJETASCON_DET"), QStringLiteral("4"));

    QVERIFY(s.base.DesdeOtraEstacion(
        QStringLiteral("UPDATE V_MV_TARJETAS_CONC SET FHFINALIZADA = NULL")));
    // Answered No: nothing changes.
    Corrida no = Lote(s, {QStringLiteral("deshacer-pase"), QStringLiteral("1")}, true);
    QCOMPARE(no.codigo, int(ProgramaLote::Bien));
    QCOMPARE(s.Valor("SELECT COUNT(*) FROM V_MV_TARJETASCON_DET"), QStringLiteral("4"));
    Corrida bien = Lote(s, {QStringLiteral("deshacer-pase"), QStringLiteral("1")});
    QVERIFY2(bien.codigo == ProgramaLote::Bien, qPrintable(bien.errores));
    QCOMPARE(s.Valor("SELECT COUNT(*) FROM V_MV_TARJETASCON_DET"), QStringLiteral("0"));
    lista = Lote(s, {QStringLiteral("pases")});
    campos = lista.salida.section(QLatin1Char('\n'), 0, 0).split(QLatin1Char('\t'));
    // After the undo, the listing shows the undo mark in field 7.
    QVERIFY2(campos.size() == 8 && !campos[7].isEmpty(), qPrintable(lista.salida));

    // A number that does not parse is a bad command line; a pass that does not exist is a failure.
    Corrida mala = Lote(s, {QStringLiteral("deshacer-pase"), QStringLiteral("uno")});
    QCOMPARE(mala.codigo, int(ProgramaLote::LineaErronea));
    Corrida otra = Lote(s, {QStringLiteral("deshacer-pase"), QStringLiteral("7")});
    QCOMPARE(otra.codigo, int(ProgramaLote::Fallo));
    QVERIFY2(otra.errores.contains(QStringLiteral("No existe el pase automático número 7.")),
             qPrintable(otra.errores));
}

// The workbench action first asks for the pass number (Entradas), then for confirmation
// (Respuestas), and reports the result as "Aviso al Usuario".
void PruebaRegistroPases::mesaDeshaceElPase() {
    SesionConciliacion s;
    Cargar(s);
    Pase(s);
    Ventana v(s.sesion);
    // The action is looked up by its object name.
    auto* accion = v->findChild<QAction*>(QStringLiteral("mnuDeshacerPase"));
    QVERIFY(accion);
    s.base.dialogos.Entradas << QStringLiteral("1");
    s.base.dialogos.Respuestas << Vb::Si;
    accion->trigger();
    QCOMPARE(s.Valor("SELECT COUNT(*) FROM V_MV_TARJETASCON_DET"), QStringLiteral("0"));
    QCOMPARE(s.Mensajes().last(),
             QStringLiteral("Aviso al Usuario: Se deshizo el pase automático número 1: 4 pares "
                            "de las conciliaciones 1, 2."));
    // A number that is not one.
    s.base.dialogos.Entradas << QStringLiteral("x");
    // Input "x" is rejected before any confirmation, so no Yes is queued for it.
    accion->trigger();
    QCOMPARE(s.Mensajes().last(),
             QStringLiteral("TS - ATENCION: El número de pase no es válido: x."));
}

QTEST_MAIN(PruebaRegistroPases)
#include "tst_registropases.moc"
