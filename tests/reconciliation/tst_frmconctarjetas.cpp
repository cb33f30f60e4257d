// The workbench window offscreen: its controls, the keys that drive it (Enter
// in the header, F9, Insert in a list, Esc), check marks and totals on
// screen, "Aplicar", the help panel, sorting, the window state and the exit
// time written on closing.

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "FrmConcTarjetas.h"
#include "SesionConciliacion.h"
#include "UtilKiv.h"
#include "Vb.h"

namespace {

// Today as dd/MM/yyyy. The fixtures' FECHAHORA strings and the window's Fecha field use this form,
// so expected dates follow the day the test runs.
QString Hoy() {
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// Seeds one account and three movements dated today: sales 1 and 2 for 60 and 40, and collection
// 11 for 100. Ticking both sales against the collection therefore balances at 100 on each side.
void CargarDatos(SesionConciliacion& s) {
    // Titulo is 0, so TJ01 is accepted. The workbench tests show an account with Titulo 1 being
    // refused as a title account.
    QVERIFY(s.base.Cargar(QStringLiteral("MA_CUENTAS"),
                          QStringLiteral("Codigo | Descripcion | Titulo | MedioDePago\n"
                                         "TJ01 | Visa Cobranzas | 0 | TJ")));
    // The arg call fills each %1 with today's date. That keeps all three movements inside the
    // current month's default Desde-Hasta range, which is set when the account is accepted.
    QVERIFY(s.Movimientos(QStringLiteral(R"(
        ID | CUENTA | FECHAHORA | NROSOCIO | IMPORTE | TIPO
        1  | TJ01   | %1 10:00  | 4540     | 60      | RTA
        2  | TJ01   | %1 11:00  | 4541     | 40      | RTA
        11 | TJ01   | %1 09:00  | 4540     | 100     | COBR
    )")
                              .arg(Hoy())));
}

// Reduces a list to comparable strings: column 8 text, a colon, column 0 text, then "+" when the
// row is checked. In the expectations, column 8 holds the movement ID and column 0 its group. So
// "1:64+" is movement 1, group 64 (the group shown outside any pairing), ticked.
QStringList Marcas(const QTreeWidget* lista) {
    QStringList marcas;
    // Rows are read in display order, so a sort changes the result.
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lista->topLevelItem(i);
        marcas << item->text(8) + QLatin1Char(':') + item->text(0) +
                      (item->checkState(0) == Qt::Checked ? QStringLiteral("+") : QString());
    }
    return marcas;
}

// Types the account and presses Enter, then F9, as the operator does.
void AbrirCuenta(FrmConcTarjetas& v) {
    // Focus comes first so the typed keys and Enter reach this field as they would from the
    // operator.
    QLineEdit* cuenta = v.txtFields[MesaConciliacion::Cuenta];
    cuenta->setFocus();
    // Lowercase on purpose: the window stores the code uppercased, as cuentaConEnterYConsultaConF9
    // checks.
    QTest::keyClicks(cuenta, QStringLiteral("tj01"));
    QTest::keyClick(cuenta, Qt::Key_Return);
    // F9 is sent to the Obs field, not the account field. The query shortcut must therefore work
    // from a field other than the one just validated.
    QTest::keyClick(v.txtFields[MesaConciliacion::Obs], Qt::Key_F9);
}

// The window of one test, released even when the test stops early, so that
// it never outlives the session it talks to.
struct Ventana {
    // QPointer turns null when the window deletes itself, as it does on Esc. The destructor's
    // delete then acts on null and does nothing.
    QPointer<FrmConcTarjetas> v;
    explicit Ventana(Sesion& sesion) : v(new FrmConcTarjetas(sesion)) {}
    ~Ventana() { delete v; }
    // Copying is removed so two wrappers can never delete the same window.
    Ventana(const Ventana&) = delete;
    Ventana& operator=(const Ventana&) = delete;
    // Returns null once the window has gone. Tests that close the window must stop going through
    // this.
    FrmConcTarjetas* operator->() const { return v; }
    FrmConcTarjetas& operator*() const { return *v; }
};

} // namespace

class PruebaFrmConcTarjetas : public QObject {
    Q_OBJECT
private slots:
    void controles();
    void siempreMaximizada();
    void cuentaConEnterYConsultaConF9();
    void insertMarcaYAvanzaYAplicarGraba();
    void desmarcarEnPantallaArrastraElGrupo();
    void ordenPorColumnaYAyuda();
    void escCierraYRegistraLaSalida();
    void cancelarLiberaYVuelveAlInicio();
    void botonDerechoEligeLaFecha();
    void finalizadaSeMuestraYNoOfreceCambios();
    void rechazoPorFinalizadaMuestraLoGrabado();
    void listasRedibujadasAntesDelMensajeFinal();
    void clicEnElNumeroSeleccionaSuTexto();
    void fechasEImportesEnteros();
    void f6SugiereYAplicarGraba();
};

// Checks the window as built, before any account is open.
void PruebaFrmConcTarjetas::controles() {
    SesionConciliacion s;
    Ventana v(s.sesion);
    QCOMPARE(v->windowTitle(), QStringLiteral("Conciliacione de cupones de Tarjetas de Credito"));
    // Indexed by field number. Both lists need MesaConciliacion::CantidadCampos entries in field
    // order; the loop reads them by that count.
    const QStringList campos = {"IdConciliacion", "Fecha",  "CUENTA",  "OBS",
                                "FechaD",         "FechaH", "UNegocio"};
    const QList<int> largos = {15, 10, 15, 255, 10, 10, 4};
    for (int i = 0; i < MesaConciliacion::CantidadCampos; ++i) {
        QCOMPARE(v->txtFields[i]->property("DataField").toString(), campos[i]);
        QCOMPARE(v->txtFields[i]->maxLength(), largos[i]);
        // IndiceCampo must find each field from its lowercase DataField name, so its matching
        // ignores case.
        QCOMPARE(Corvane2::IndiceCampo(campos[i].toLower(), v->txtFields), i);
    }
    // With no header stored, the proposed number is 1 and the date is today.
    QCOMPARE(v->txtFields[0]->text(), QStringLiteral("1"));
    QCOMPARE(v->txtFields[1]->text(), Hoy());
    QCOMPARE(v->LblCpte->text(), QStringLiteral("Conciliación Número....:"));
    QCOMPARE(v->LblDescCuenta->text(), QStringLiteral("..."));
    QCOMPARE(v->CmdEjecutar->text(), QStringLiteral("&Ejecutar Consulta >>>"));
    QCOMPARE(v->CmdEjecutar->toolTip(), QStringLiteral("[F9] Ejecutar Consulta"));
    QCOMPARE(v->cmdFinalizar->text(), QStringLiteral("Finalizar Conciliación"));
    QCOMPARE(v->ChkConciliados->text(), QStringLiteral("&Ver Movimientos Conciliados"));
    QCOMPARE(v->CmdConciliar->text(), QStringLiteral("Aplicar"));
    QCOMPARE(v->SSTab1->tabText(0), QStringLiteral("Movimientos a Conciliar"));
    QCOMPARE(v->SSTab1->tabText(1), QStringLiteral("Configuracion"));
    QCOMPARE(v->chkCamposComp[0]->text(), QStringLiteral("Nro Socio (Tarjeta)"));
    QCOMPARE(v->chkCamposComp[5]->text(), QStringLiteral("Fecha Cupon"));
    QCOMPARE(v->cmdGrabaCfg->text(), QStringLiteral("<<< &Guardar Configuración >>>"));
    QCOMPARE(v->Lvw->headerItem()->text(5), QStringLiteral("Importe"));
    // Column 8 of Lvw is hidden, yet Marcas reads it, so hidden columns still carry the row data
    // the tests rely on.
    QVERIFY(v->Lvw->isColumnHidden(8));
    QVERIFY(v->Lvw2->isColumnHidden(9));
    // Nothing open yet: no comparing, finalising nor configuration.
    QVERIFY(!v->cmdComparar->isEnabled());
    QVERIFY(!v->cmdFinalizar->isEnabled());
    QVERIFY(!v->SSTab1->isTabEnabled(1));
    QVERIFY(!v->UtilKiv1->BotonHabilitado(QStringLiteral("GRABAR")));
    for (QCheckBox* c : v->chkCamposComp)
        QVERIFY(c->isChecked());
}

void PruebaFrmConcTarjetas::siempreMaximizada() {
    SesionConciliacion s;
    Ventana v(s.sesion);
    v->show();
    // The window is checked only once exposed, since its state is settled when shown.
    QVERIFY(QTest::qWaitForWindowExposed(v.v));
    QVERIFY(v->windowState() & Qt::WindowMaximized);
    v->showNormal();
    // QTRY_ polls until its timeout. This lets the window return to maximised after showNormal has
    // returned, rather than inside the call.
    QTRY_VERIFY(v->windowState() & Qt::WindowMaximized);
}

void PruebaFrmConcTarjetas::cuentaConEnterYConsultaConF9() {
    SesionConciliacion s;
    CargarDatos(s);
    Ventana v(s.sesion);
    v->show();
    AbrirCuenta(*v);
    // Enter accepted the lowercase entry and stored it uppercased, with the description filled
    // beside it.
    QCOMPARE(v->txtFields[MesaConciliacion::Cuenta]->text(), QStringLiteral("TJ01"));
    QCOMPARE(v->LblDescCuenta->text(), QStringLiteral("Visa Cobranzas"));
    // Once an account is accepted, the number can no longer be edited, and comparing and GRABAR
    // open up.
    QVERIFY(!v->txtFields[MesaConciliacion::IdConciliacion]->isEnabled());
    QVERIFY(v->cmdComparar->isEnabled());
    QVERIFY(v->UtilKiv1->BotonHabilitado(QStringLiteral("GRABAR")));
    // Both sales and the collection load unticked in group 64.
    QCOMPARE(Marcas(v->Lvw), (QStringList{"1:64", "2:64"}));
    QCOMPARE(Marcas(v->Lvw2), (QStringList{"11:64"}));
    // The not-reconciled total on the left is 60 + 40 = 100.00. Nothing on the right is reconciled
    // yet, so its total is 0.00.
    QCOMPARE(v->lblTotNConc->text(), QStringLiteral("100.00"));
    QCOMPARE(v->lblTotConc2->text(), QStringLiteral("0.00"));
    // Opening the reconciliation holds it under the session's user, ANA in these fixtures.
    QCOMPARE(s.Valor("SELECT USUARIO FROM V_MV_TARJETAS_CONC WHERE ID = 1"), QStringLiteral("ANA"));
    // The whole open path shows no message.
    QVERIFY(s.base.dialogos.Mensajes().isEmpty());
    // A wrong field keeps the focus and says why.
    QLineEdit* desde = v->txtFields[MesaConciliacion::FechaD];
    // 99/99/2026 has no valid day or month. Enter validates the field and must raise exactly one
    // message.
    desde->setText(QStringLiteral("99/99/2026"));
    QTest::keyClick(desde, Qt::Key_Return);
    QCOMPARE(s.base.dialogos.UnicoMensaje(), QStringLiteral("Fecha incorrecta..."));
}

void PruebaFrmConcTarjetas::insertMarcaYAvanzaYAplicarGraba() {
    SesionConciliacion s;
    CargarDatos(s);
    Ventana v(s.sesion);
    v->show();
    AbrirCuenta(*v);
    // Insert toggles the current row and moves the cursor down one.
    v->Lvw->setCurrentItem(v->Lvw->topLevelItem(0));
    QTest::keyClick(v->Lvw, Qt::Key_Insert);
    QCOMPARE(v->Lvw->currentItem(), v->Lvw->topLevelItem(1));
    // Row 1 is the last of the two, so Insert ticks it without a row to move to.
    QTest::keyClick(v->Lvw, Qt::Key_Insert);
    QCOMPARE(Marcas(v->Lvw), (QStringList{"1:64+", "2:64+"}));
    // Ticked sales move to the reconciled total, 60 + 40 = 100.00, leaving 0.00 not reconciled.
    QCOMPARE(v->lblTotConc->text(), QStringLiteral("100.00"));
    QCOMPARE(v->lblTotNConc->text(), QStringLiteral("0.00"));
    // Shift+Insert toggles too, then goes back up.
    QTest::keyClick(v->Lvw, Qt::Key_Insert, Qt::ShiftModifier);
    // The cursor went from row 1 up to row 0, and row 1's tick was removed.
    QCOMPARE(v->Lvw->currentItem(), v->Lvw->topLevelItem(0));
    QCOMPARE(Marcas(v->Lvw), (QStringList{"1:64+", "2:64"}));
    v->Lvw->setCurrentItem(v->Lvw->topLevelItem(1));
    QTest::keyClick(v->Lvw, Qt::Key_Insert);
    QCOMPARE(Marcas(v->Lvw), (QStringList{"1:64+", "2:64+"}));
    // The window must be exposed before visualRect and the mouse clicks. Rows have no on-screen
    // geometry until the window is laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(v.v));
    // Targets column 2 of the first row, away from the check box in column 0. The tick must come
    // from clicks on the row, not on the box.
    const QRect fila = v->Lvw2->visualRect(v->Lvw2->model()->index(0, 2));
    QTest::mouseClick(v->Lvw2->viewport(), Qt::LeftButton, {}, fila.center());
    QTest::mouseDClick(v->Lvw2->viewport(), Qt::LeftButton, {}, fila.center());
    // A single click followed by a double click leaves collection 11 ticked once.
    QCOMPARE(Marcas(v->Lvw2), (QStringList{"11:64+"}));
    // Aplicar stores the ticked rows as one detail row: IZQUIERDA '1|2' and DERECHA '11'. Filas
    // joins these into "1|2|11".
    QTest::mouseClick(v->CmdConciliar, Qt::LeftButton);
    QCOMPARE(s.Filas("SELECT IZQUIERDA, DERECHA FROM V_MV_TARJETASCON_DET"),
             QStringLiteral("1|2|11"));
    // After applying, the rows show group 1 instead of 64 and stay ticked.
    QCOMPARE(Marcas(v->Lvw), (QStringList{"1:1+", "2:1+"}));
    // For the cache keys to match, the row's icon must share its data with the icon IconoGrupo(1)
    // returns on this later call.
    QCOMPARE(v->Lvw->topLevelItem(0)->icon(1).cacheKey(),
             FrmConcTarjetas::IconoGrupo(1).cacheKey());
}

void PruebaFrmConcTarjetas::desmarcarEnPantallaArrastraElGrupo() {
    SesionConciliacion s;
    CargarDatos(s);
    Ventana v(s.sesion);
    v->show();
    AbrirCuenta(*v);
    // Ticks are set through setCheckState, not keys, so the window must react to the item change
    // by itself.
    for (QTreeWidget* lista : {v->Lvw, v->Lvw2})
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            lista->topLevelItem(i)->setCheckState(0, Qt::Checked);
    // 100 against 100 applies as group 1, which Lvw2 shows for collection 11.
    QTest::mouseClick(v->CmdConciliar, Qt::LeftButton);
    QCOMPARE(Marcas(v->Lvw2), (QStringList{"11:1+"}));
    // Unticking sale 2 unticks its whole group: sale 1 on the same list and collection 11 on the
    // other.
    v->Lvw->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    QCOMPARE(Marcas(v->Lvw), (QStringList{"1:1", "2:1"}));
    QCOMPARE(Marcas(v->Lvw2), (QStringList{"11:1"}));
    // Collection 11's 100 moves back to the right's not-reconciled total.
    QCOMPARE(v->lblTotNConc2->text(), QStringLiteral("100.00"));
    // Applying with the group unticked undoes the pairing. Rows return to 64, and no movement
    // keeps CONCILIACION 1.
    QTest::mouseClick(v->CmdConciliar, Qt::LeftButton);
    QCOMPARE(Marcas(v->Lvw), (QStringList{"1:64", "2:64"}));
    QCOMPARE(s.Valor("SELECT COUNT(*) FROM V_MV_TARJETAS WHERE CONCILIACION = 1"),
             QStringLiteral("0"));
}

void PruebaFrmConcTarjetas::ordenPorColumnaYAyuda() {
    SesionConciliacion s;
    CargarDatos(s);
    Ventana v(s.sesion);
    v->show();
    AbrirCuenta(*v);
    // Emits the header signal directly, in place of a mouse click on the Importe header.
    emit v->Lvw->header()->sectionClicked(5);
    // The first click leaves 60 before 40, and the second reverses it. Repeated clicks on one
    // column therefore flip the sort direction.
    QCOMPARE(Marcas(v->Lvw), (QStringList{"1:64", "2:64"}));
    emit v->Lvw->header()->sectionClicked(5);
    QCOMPARE(Marcas(v->Lvw), (QStringList{"2:64", "1:64"}));
    QVERIFY(!v->frmHelp->isVisible());
    // A click on PicHelp shows the panel, and a click on the panel itself hides it.
    QTest::mouseClick(v->PicHelp, Qt::LeftButton);
    QVERIFY(v->frmHelp->isVisible());
    QTest::mouseClick(v->frmHelp, Qt::LeftButton);
    QVERIFY(!v->frmHelp->isVisible());
}

void PruebaFrmConcTarjetas::escCierraYRegistraLaSalida() {
    SesionConciliacion s;
    CargarDatos(s);
    // Adds an open access record for ANA with no EGRESO. gIdAcceso ties the session to record 5.
    QVERIFY(s.base.Cargar(QStringLiteral("CONTROL_ACCESO"),
                          QStringLiteral("ID | USUARIO | EGRESO\n5 | ANA | NULL")));
    s.sesion.gIdAcceso = 5;
    Ventana v(s.sesion);
    v->show();
    AbrirCuenta(*v);
    // Esc from a list closes the window. QTRY waits until the window has deleted itself and the
    // QPointer is null.
    QTest::keyClick(v->Lvw, Qt::Key_Escape);
    QTRY_VERIFY(v.v.isNull());
    // Closing writes the exit time into the session's access record.
    QVERIFY(!s.Valor("SELECT EGRESO FROM CONTROL_ACCESO WHERE ID = 5").isEmpty());
    // Closing keeps the hold on the reconciliation.
    QCOMPARE(s.Valor("SELECT USUARIO FROM V_MV_TARJETAS_CONC WHERE ID = 1"), QStringLiteral("ANA"));
}

void PruebaFrmConcTarjetas::cancelarLiberaYVuelveAlInicio() {
    SesionConciliacion s;
    CargarDatos(s);
    Ventana v(s.sesion);
    v->show();
    AbrirCuenta(*v);
    // F8 releases the hold and resets the header.
    QTest::keyClick(v->txtFields[MesaConciliacion::Obs], Qt::Key_F8);
    QCOMPARE(s.Valor("SELECT USUARIO FROM V_MV_TARJETAS_CONC WHERE ID = 1"), QString());
    // Number 1 now exists as a header, so the next proposal is 2, and the number can be typed
    // again.
    QCOMPARE(v->txtFields[MesaConciliacion::IdConciliacion]->text(), QStringLiteral("2"));
    QVERIFY(v->txtFields[MesaConciliacion::IdConciliacion]->isEnabled());
    QCOMPARE(v->txtFields[MesaConciliacion::Cuenta]->text(), QString());
    QCOMPARE(v->Lvw->topLevelItemCount(), 0);
    // After the reset there is nothing left to cancel.
    QVERIFY(!v->UtilKiv1->BotonHabilitado(QStringLiteral("CANCELAR")));
}

void PruebaFrmConcTarjetas::botonDerechoEligeLaFecha() {
    SesionConciliacion s;
    CargarDatos(s);
    Ventana v(s.sesion);
    v->show();
    // Queues the date the picker hands back. The right click consumes it.
    s.base.dialogos.Fechas << QDate(2026, 11, 3);
    QLineEdit* fecha = v->txtFields[MesaConciliacion::Fecha];
    QTest::mouseClick(fecha, Qt::RightButton);
    // The chosen date lands as dd/MM/yyyy, with no message.
    QCOMPARE(fecha->text(), QStringLiteral("03/11/2026"));
    QVERIFY(s.base.dialogos.Mensajes().isEmpty());
}

// A reconciliation with its pair applied, released again: reconciliation 1,
// movements 1 and 2 against 11.
void ConciliacionConPareja(SesionConciliacion& s) {
    // The window lives only inside this helper. It is gone before the caller builds its own, so
    // the reconciliation is held by no window.
    Ventana v(s.sesion);
    v->show();
    AbrirCuenta(*v);
    for (QTreeWidget* lista : {v->Lvw, v->Lvw2})
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            lista->topLevelItem(i)->setCheckState(0, Qt::Checked);
    // Everything ticked balances 100 against 100, so Aplicar pairs sales 1 and 2 with collection
    // 11. F8 then releases the hold.
    QTest::mouseClick(v->CmdConciliar, Qt::LeftButton);
    QTest::keyClick(v->txtFields[MesaConciliacion::Obs], Qt::Key_F8);
    // Estado's first |-separated field is the movement's CONCILIACION, which is 1 once paired.
    QCOMPARE(s.Estado(11).section(QLatin1Char('|'), 0, 0), QStringLiteral("1"));
}

// Types an existing number, Enter, ticks "Ver Movimientos Conciliados", then F9.
void AbrirNumero(FrmConcTarjetas& v, const QString& numero) {
    QLineEdit* campo = v.txtFields[MesaConciliacion::IdConciliacion];
    campo->setFocus();
    // selectAll makes the typed number replace the proposed one instead of being added to it.
    campo->selectAll();
    QTest::keyClicks(campo, numero);
    QTest::keyClick(campo, Qt::Key_Return);
    // The checkbox is enabled only once an existing number is accepted. The assertion stops a test
    // that opened nothing.
    QVERIFY(v.ChkConciliados->isEnabled());
    // Ticked so the query lists reconciled movements. Without it, the pair of reconciliation 1
    // would not be listed.
    v.ChkConciliados->setChecked(true);
    QTest::keyClick(v.txtFields[MesaConciliacion::Obs], Qt::Key_F9);
}

// A finalised reconciliation opens as such: its date on screen, nothing that
// would change it offered, its marks not clickable.
void PruebaFrmConcTarjetas::finalizadaSeMuestraYNoOfreceCambios() {
    SesionConciliacion s;
    CargarDatos(s);
    ConciliacionConPareja(s);
    // Finalises reconciliation 1 by writing FHFINALIZADA directly, with no window involved.
    s.base.db->gCnn().Execute(
        QStringLiteral("UPDATE V_MV_TARJETAS_CONC SET FHFINALIZADA = '05/03/2026' WHERE ID = 1"));
    Ventana v(s.sesion);
    v->show();
    // Waits for exposure so that isVisible reflects the label itself. Before the window shows,
    // every child reports hidden regardless.
    QVERIFY(QTest::qWaitForWindowExposed(v.v));
    QVERIFY(!v->lblFinalizada->isVisible());
    AbrirNumero(*v, QStringLiteral("1"));
    QCOMPARE(Marcas(v->Lvw), (QStringList{"1:1+", "2:1+"}));
    QVERIFY(v->lblFinalizada->isVisible());
    QVERIFY(v->lblFinalizada->text().contains(QStringLiteral("05/03/2026")));
    QVERIFY(!v->CmdConciliar->isEnabled());
    QVERIFY(!v->cmdComparar->isEnabled());
    QVERIFY(!v->cmdFinalizar->isEnabled());
    QVERIFY(!v->UtilKiv1->BotonHabilitado(QStringLiteral("GRABAR")));
    QVERIFY(!v->UtilKiv1->BotonHabilitado(QStringLiteral("BORRAR")));
    // Neither Insert nor a click on the box unticks a row.
    v->Lvw->setCurrentItem(v->Lvw->topLevelItem(0));
    // Insert on row 0 and a left click 10 pixels into row 1, where its box is, must both leave the
    // ticks unchanged.
    QTest::keyClick(v->Lvw, Qt::Key_Insert);
    const QRect caja = v->Lvw->visualItemRect(v->Lvw->topLevelItem(1));
    QTest::mouseClick(v->Lvw->viewport(), Qt::LeftButton, {},
                      QPoint(caja.left() + 10, caja.center().y()));
    QCOMPARE(Marcas(v->Lvw), (QStringList{"1:1+", "2:1+"}));
    // These refusals on screen are silent: no message is shown.
    QVERIFY(s.base.dialogos.Mensajes().isEmpty());
    // Releasing it shows an open workbench again.
    QTest::keyClick(v->txtFields[MesaConciliacion::Obs], Qt::Key_F8);
    // Releasing clears the finalised label.
    QVERIFY(!v->lblFinalizada->isVisible());
}

// Finalised by another station while open here: the change is refused and
// the lists show what the database holds, the pair still ticked.
void PruebaFrmConcTarjetas::rechazoPorFinalizadaMuestraLoGrabado() {
    SesionConciliacion s;
    CargarDatos(s);
    ConciliacionConPareja(s);
    Ventana v(s.sesion);
    v->show();
    AbrirNumero(*v, QStringLiteral("1"));
    // The reconciliation is not finalised yet, so Aplicar is open.
    QVERIFY(v->CmdConciliar->isEnabled());
    QCOMPARE(Marcas(v->Lvw), (QStringList{"1:1+", "2:1+"}));
    // Another station's finalisation is written while this window still shows the reconciliation
    // as open.
    s.base.db->gCnn().Execute(
        QStringLiteral("UPDATE V_MV_TARJETAS_CONC SET FHFINALIZADA = '06/03/2026' WHERE ID = 1"));
    // The on-screen untick drags sale 2 with it, as in desmarcarEnPantallaArrastraElGrupo.
    v->Lvw->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    QCOMPARE(Marcas(v->Lvw), (QStringList{"1:1", "2:1"}));
    QTest::mouseClick(v->CmdConciliar, Qt::LeftButton);
    // Aplicar finds the stored header finalised and refuses with this single message.
    QCOMPARE(s.base.dialogos.UnicoMensaje(),
             QStringLiteral("La conciliación número 1 está finalizada y no puede modificarse."));
    // Sale 1 keeps CONCILIACION 1 in the database.
    QCOMPARE(s.Estado(1).section(QLatin1Char('|'), 0, 0), QStringLiteral("1"));
    // The lists are reloaded from the database, so both ticks come back on both sides.
    QCOMPARE(Marcas(v->Lvw), (QStringList{"1:1+", "2:1+"}));
    QCOMPARE(Marcas(v->Lvw2), (QStringList{"11:1+"}));
    // The reload also shows the finalised label and disables Aplicar.
    QVERIFY(v->lblFinalizada->isVisible());
    QVERIFY(!v->CmdConciliar->isEnabled());
}

// The closing messages of the comparison and of the finalisation find the
// window already showing what they announce.
void PruebaFrmConcTarjetas::listasRedibujadasAntesDelMensajeFinal() {
    SesionConciliacion s;
    CargarDatos(s);
    // Adds collection 12 for 40, matching sale 2, so the comparison has a pair to find.
    QVERIFY(s.Movimientos(QStringLiteral(R"(
        ID | CUENTA | FECHAHORA | NROSOCIO | IMPORTE | TIPO
        12 | TJ01   | %1 11:00  | 4541     | 40      | COBR
    )")
                              .arg(Hoy())));
    Ventana v(s.sesion);
    v->show();
    AbrirCuenta(*v);
    QMap<QString, QString> vistas;
    // Runs each time a message is shown. It records both lists and the number field at that
    // moment, keyed by the first two words of the message text.
    s.base.dialogos.AlMostrarMensaje = [&](const LlamadaDialogo& llamada) {
        vistas[llamada.Texto.section(QLatin1Char(' '), 0, 1)] =
            (Marcas(v->Lvw) + Marcas(v->Lvw2) +
             QStringList{v->txtFields[MesaConciliacion::IdConciliacion]->text()})
                .join(QLatin1Char(' '));
    };
    // Expected snapshot: sale 2 paired with collection 12 as group 1, and sale 1 (60) and
    // collection 11 (100) still open. The number is still 1.
    QTest::mouseClick(v->cmdComparar, Qt::LeftButton);
    QCOMPARE(vistas.value(QStringLiteral("Comparación Terminada!!!")),
             QStringLiteral("1:64 2:1+ 11:64 12:1+ 1"));
    // Si answers the finalise confirmation that cmdFinalizar asks first.
    s.base.dialogos.Respuestas << Vb::Si;
    QTest::mouseClick(v->cmdFinalizar, Qt::LeftButton);
    // By the time the success message shows, the lists are already empty and the next number, 2,
    // is proposed. The snapshot therefore holds only "2".
    QCOMPARE(vistas.value(QStringLiteral("La Conciliación")), QStringLiteral("2"));
}

// A click into the number field selects its text, as the keyboard does: the
// digit typed then replaces it.
void PruebaFrmConcTarjetas::clicEnElNumeroSeleccionaSuTexto() {
    SesionConciliacion s;
    CargarDatos(s);
    Ventana v(s.sesion);
    v->show();
    // The window must be active before a click can move focus into a field.
    QApplication::setActiveWindow(v.v);
    QVERIFY(QTest::qWaitForWindowActive(v.v));
    QLineEdit* numero = v->txtFields[MesaConciliacion::IdConciliacion];
    QCOMPARE(numero->text(), QStringLiteral("1"));
    v->txtFields[MesaConciliacion::Obs]->setFocus();
    // Focus is moved away first, so the click below is what brings it back.
    QTRY_VERIFY(!numero->hasFocus());
    // Clicks near the right end of the field. A plain click there would place the cursor after the
    // digit without selecting it.
    QTest::mouseClick(numero, Qt::LeftButton, {},
                      QPoint(numero->width() - 4, numero->height() / 2));
    QTRY_VERIFY(numero->hasFocus());
    QTRY_COMPARE(numero->selectedText(), QStringLiteral("1"));
    // The typed digit replaces the selection, giving 8 rather than 18.
    QTest::keyClicks(numero, QStringLiteral("8"));
    QCOMPARE(numero->text(), QStringLiteral("8"));
}

// Dates with their time and large amounts are shown whole; the window takes
// the screen's available area.
void PruebaFrmConcTarjetas::fechasEImportesEnteros() {
    SesionConciliacion s;
    CargarDatos(s);
    // Gives sale 2 a nine-digit amount, to measure the column width against it.
    s.base.db->gCnn().Execute(
        QStringLiteral("UPDATE V_MV_TARJETAS SET IMPORTE = 123456789.25 WHERE ID = 2"));
    Ventana v(s.sesion);
    v->show();
    QVERIFY(QTest::qWaitForWindowExposed(v.v));
    AbrirCuenta(*v);
    const QFontMetrics medidas(v->Lvw->font());
    for (const int c : {int(ListaConciliacion::ColFecha), int(ListaConciliacion::ColImporte)}) {
        for (int i = 0; i < v->Lvw->topLevelItemCount(); ++i) {
            const QString texto = v->Lvw->topLevelItem(i)->text(c);
            // The date column also shows the group icon, so 16 pixels are added to its text width.
            const int icono = c == ListaConciliacion::ColFecha ? 16 : 0;
            // The column must be strictly wider than text plus icon, so nothing is cut off.
            QVERIFY2(v->Lvw->columnWidth(c) > medidas.horizontalAdvance(texto) + icono,
                     qPrintable(texto));
        }
    }
    const QRect area = v->screen()->availableGeometry();
    // Allows 2 pixels of slack between the frame and the screen's available area.
    QVERIFY(v->frameGeometry().width() >= area.width() - 2);
    QVERIFY(v->frameGeometry().height() >= area.height() - 2);
}

// QTEST_MAIN only needs the class declaration, so a slot defined below it still runs.
QTEST_MAIN(PruebaFrmConcTarjetas)
#include "tst_frmconctarjetas.moc"

// F6 on a list with one collection checked: the sales that make it up are
// checked, nothing is stored until "Aplicar".
void PruebaFrmConcTarjetas::f6SugiereYAplicarGraba() {
    SesionConciliacion s;
    CargarDatos(s);
    Ventana v(s.sesion);
    v->show();
    // The tab separates the menu text from its F6 shortcut text.
    QCOMPARE(v->mnuSugerir->text(), QStringLiteral("&Sugerir\tF6"));
    // Nothing can be suggested before an account is open.
    QVERIFY(!v->mnuSugerir->isEnabled());
    AbrirCuenta(*v);
    QVERIFY(v->mnuSugerir->isEnabled());
    // F6 with nothing ticked is refused with a message: exactly one movement on one list is
    // needed.
    QTest::keyClick(v->Lvw2, Qt::Key_F6);
    QCOMPARE(s.base.dialogos.UnicoMensaje(),
             QStringLiteral("Para sugerir un grupo marque un solo movimiento, en una sola de las "
                            "listas."));
    v->Lvw2->setCurrentItem(v->Lvw2->topLevelItem(0));
    // Ticks collection 11 (100) alone.
    QTest::keyClick(v->Lvw2, Qt::Key_Insert);
    // F6 ticks the sales that make up 100 (60 + 40) and moves the cursor to the first of them.
    QTest::keyClick(v->Lvw2, Qt::Key_F6);
    QCOMPARE(Marcas(v->Lvw), (QStringList{"1:64+", "2:64+"}));
    QCOMPARE(v->lblTotConc->text(), QStringLiteral("100.00"));
    QCOMPARE(v->lblTotNConc->text(), QStringLiteral("0.00"));
    QCOMPARE(v->Lvw->currentItem(), v->Lvw->topLevelItem(0));
    // Suggesting only ticks; the detail table stays empty until Aplicar.
    QCOMPARE(s.Valor("SELECT COUNT(*) FROM V_MV_TARJETASCON_DET"), QStringLiteral("0"));
    QTest::mouseClick(v->CmdConciliar, Qt::LeftButton);
    QCOMPARE(s.Filas("SELECT IZQUIERDA, DERECHA FROM V_MV_TARJETASCON_DET"),
             QStringLiteral("1|2|11"));
}
