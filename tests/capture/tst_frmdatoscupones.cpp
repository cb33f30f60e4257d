// The coupon entry window, offscreen on a real database: typing with Enter,
// the slash aid of the date, look-ups, every field rule, the save batch, its
// rollback and the retry on duplicate numbering.

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolBar>
#include <QtTest>

#include "../numbering/SesionPrueba.h"
#include "FrmDatosCupones.h"
#include "Lib_ClsCons3.h"
#include "ReglasCupon.h"
#include "Vb.h"

namespace {

// Drives FrmDatosCupones through a SesionPrueba fixture. CargarBase seeds accounts, units, a
// voucher series and parameters. Each test then builds the window for a new coupon (empty
// identifier) or for an existing row, types or pastes field text, and presses Enter, F2, F5 or
// Esc. Assertions read back the dialogs the session recorded, the statements sent and the rows
// left in the tables. p.Sentencias is cleared just before the action under test, so Enviadas sees
// only that action's batches. Titulo is the caption expected on every field-rule and
// database-error message.
const QString Titulo = QStringLiteral("TS - Aviso al Usuario");

// Accounts, units, the default voucher type with its series, the operating
// period and a user whose own unit is A002.
void CargarBase(SesionPrueba& p, bool tcDefault = true, bool cuentaDefault = true) {
    // Filas takes a header of column names split by '|' and then one line per row. TJ01 is the
    // only account whose MedioDePago is TJ, which both the coupon-account rule and the F5 look-up
    // depend on. V1, C1 and B1 are optional codes that typing may use instead.
    QVERIFY(p.Filas(QStringLiteral("MA_CUENTAS"),
                    QStringLiteral("Codigo|CodigoOpcional|Descripcion|MedioDePago\n"
                                   "TJ01|V1|Visa|TJ\n"
                                   "CAJA|C1|Caja|EF\n"
                                   "BANCO|B1|Banco|BA")));
    // Only A001 and A002 start with A; B001 shows the unit list leaving out a non-A unit unless it
    // is the user's own.
    QVERIFY(p.Filas(QStringLiteral("V_TA_UNIDADNEGOCIO"), QStringLiteral("Codigo|Descripcion\n"
                                                                         "A001|Local Centro\n"
                                                                         "A002|Local Norte\n"
                                                                         "B001|Deposito")));
    // The logged-in user set below is PRUEBA, so A002 is the unit put first and selected in
    // cboUNegocio.
    QVERIFY(p.Filas(QStringLiteral("TA_USUARIOS"), QStringLiteral("Nombre|Unegocio\n"
                                                                  "PRUEBA|A002")));
    QVERIFY(p.Filas(QStringLiteral("TA_COMPROBANTES"), QStringLiteral("CODIGO|DESCRIPCION\n"
                                                                      "CUPT|Cupon de tarjeta")));
    // The only CUPT series belongs to A002, with branch default 1 and last number 15; the window
    // shows these padded as 0001 and 00000015.
    QVERIFY(p.Filas(QStringLiteral("V_TA_CPTE"),
                    QStringLiteral("CODIGO|UNEGOCIO|TALONARIO|Letras|A_SUC_DEFAULT|"
                                   "A_ULTIMO_NRO|A_NRO_HASTA\n"
                                   "CUPT|A002|1|A|1|15|999")));
    // Leaving either default out makes TC or CuentaContra start empty, which
    // faltanValoresPorDefecto relies on to block the save.
    if (tcDefault)
        p.Parametro(QStringLiteral("CuponesTCDefault"), QStringLiteral("CUPT"));
    if (cuentaDefault)
        p.Parametro(QStringLiteral("CuponesCuentaDefault"), QStringLiteral("CAJA"));
    // Dates outside this range fail the date rule; the row 01/01/2031 is the one that crosses the
    // upper bound.
    p.Parametro(QStringLiteral("FECHAOPERDESDE"), QStringLiteral("01/01/2007"));
    p.Parametro(QStringLiteral("FECHAOPERHASTA"), QStringLiteral("31/12/2030"));
    p.sesion.gUsuarioLogeado = QStringLiteral("PRUEBA");
    // Two decimals make Importe show 150.5 as 150.50 and round 1234,567 to 1234.57.
    p.sesion.gCantidadDecimales = QStringLiteral("2");
}

// qobject_cast gives null when the field is not a QLineEdit, so this is used only on single-line
// fields and never on Observaciones, which is a QPlainTextEdit.
QLineEdit* Linea(FrmDatosCupones& v, const char* campo) {
    return qobject_cast<QLineEdit*>(v.Campo(QLatin1String(campo)));
}

// Goes through FrmDatosCupones::TextoCampo, so Observaciones can be read the same way as the line
// fields.
QString Texto(FrmDatosCupones& v, const char* campo) {
    return FrmDatosCupones::TextoCampo(v.Campo(QLatin1String(campo)));
}

// Fills the fields an operator types, valid for the fixture.
void Completar(FrmDatosCupones& v) {
    // PonerTexto sets text directly, so no key reaches the field and no per-field rule runs before
    // the save. Lote and Observaciones stay empty, and Cupon 123 is the number that CuponYaUsado
    // makes collide.
    const std::pair<const char*, const char*> valores[] = {
        {"Cuenta", "TJ01"}, {"Fecha", "15/03/2007"}, {"Hora", "10:30:00"},   {"Tarjeta", "4111"},
        {"Cupon", "123"},   {"Cuotas", "3"},         {"Autorizacion", "A9"}, {"Importe", "150.5"},
    };
    for (const auto& [campo, valor] : valores)
        FrmDatosCupones::PonerTexto(v.Campo(QLatin1String(campo)), QLatin1String(valor));
}

// Key clicks and focusWidget checks need the window active. Returns false if activation does not
// happen within the wait.
bool Mostrar(FrmDatosCupones& v) {
    v.show();
    return QTest::qWaitForWindowActive(&v);
}

// Expected text of the single notice shown once every numbering retry has failed.
const QString Duplicada = QStringLiteral(
    "Se ha detectado la numeracion duplicada!\r\nCambie la misma y vuelva a intentarlo!");

} // namespace

// Each slot builds its own SesionPrueba, so no test sees rows, parameters or statements left by
// another.
class PruebaFrmDatosCupones : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test. comaDecimalNoParteLaSentencia switches the default locale to Spanish
    // (Argentina), and this puts C back so later tests parse and print numbers with a dot.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void ventanaNueva();
    void cuponNuevoTecleadoYGrabado();
    void edicionGrabadaConAsiento();
    void edicionSinAsientoNoBorraAsientos();
    void errorDeLaBaseDeshaceTodo();
    void reglasDeCampos_data();
    void reglasDeCampos();
    void faltanValoresPorDefecto_data();
    void faltanValoresPorDefecto();
    void numeracionDuplicadaSeAbandonaTrasCinco();
    void numeracionDuplicadaReintentadaConExito();
    void barraDeLaFecha();
    void comillaTecleadaYColoresDeFoco();
    void consultaDeCuenta();
    void escOcultaYCuponInexistente();
    void comaDecimalNoParteLaSentencia();
    void fechaYHoraComoSeValidaron();
    void enterConErrorNoAvanza();
    void unidadPropiaPrimeroAunqueNoEmpieceConA();
};

// Builds the window for a new coupon without showing it, then checks its fixed texts, the toolbar,
// the defaults and the unit list. Loading must raise no message.
void PruebaFrmDatosCupones::ventanaNueva() {
    SesionPrueba p;
    CargarBase(p);
    FrmDatosCupones v(p.sesion, QString());
    QCOMPARE(v.windowTitle(), QStringLiteral("Datos Tarjeta de Crédito"));
    QCOMPARE(v.FrameAsiento->title(), QStringLiteral("NO HABILITADO - Datos del Asiento "));
    QVERIFY(!v.FrameAsiento->isEnabled());
    QCOMPARE(v.OptVentas->text(), QStringLiteral("Ventas"));
    QCOMPARE(v.OptCobranzas->text(), QStringLiteral("Acreditación de la Marca"));
    QStringList ayudas;
    // Each toolbar action carries its name in data() and its key in the tooltip, giving the three
    // entries in this order.
    for (QAction* a : v.Toolbar1->actions())
        ayudas << a->data().toString() + QLatin1Char('=') + a->toolTip();
    QCOMPARE(ayudas,
             (QStringList{"Consultar=[F5] Consultar", "Grabar=[F2] Grabar", "Salir=[ESC] Salir"}));
    // Defaults and the proposal of the series of the user's unit.
    QCOMPARE(Texto(v, "TC") + QLatin1Char('|') + Texto(v, "SUCURSAL") + QLatin1Char('|') +
                 Texto(v, "NUMERO") + QLatin1Char('|') + Texto(v, "LETRA") + QLatin1Char('|') +
                 Texto(v, "CuentaContra"),
             QStringLiteral("CUPT|0001|00000015|A|CAJA"));
    // Descriptions are looked up for the defaults: CUPT in TA_COMPROBANTES and CAJA in MA_CUENTAS.
    // The coupon account label keeps the placeholder because no account has been accepted yet.
    QCOMPARE(v.lblTC->text(), QStringLiteral("Cupon de tarjeta"));
    QCOMPARE(v.lblCuentaContra->text(), QStringLiteral("Caja"));
    QCOMPARE(v.lblcuenta->text(), QStringLiteral("..."));
    // Only the format of Hora is checked, using the same rule the window applies.
    QVERIFY(ReglasCupon::EsHora(Texto(v, "Hora")));
    // The user's unit first and once; then only the units starting with A.
    QStringList unidades;
    for (int i = 0; i < v.cboUNegocio->count(); ++i)
        unidades << v.cboUNegocio->itemText(i);
    QCOMPARE(unidades, (QStringList{"A002 Local Norte", "A001 Local Centro"}));
    // The user's unit is also the one selected, and the combo stays enabled for a new coupon.
    QCOMPARE(v.cboUNegocio->currentIndex(), 0);
    QVERIFY(v.cboUNegocio->isEnabled());
    QVERIFY(p.base.dialogos.Mensajes().isEmpty());

    // Another unit proposes the number of its own series.
    QVERIFY(p.Filas(QStringLiteral("V_TA_CPTE"),
                    QStringLiteral("CODIGO|UNEGOCIO|TALONARIO|Letras|A_SUC_DEFAULT|A_ULTIMO_NRO|"
                                   "A_NRO_HASTA\n"
                                   "CUPT|A001|1|A|2|30|999")));
    // Selecting A001 proposes its series: branch 2 becomes 0002 and last number 30 becomes
    // 00000030, which concatenate to 000200000030.
    v.cboUNegocio->setCurrentIndex(1);
    QCOMPARE(Texto(v, "SUCURSAL") + Texto(v, "NUMERO"), QStringLiteral("000200000030"));
}

// Types a whole coupon the way an operator would, saves it with F2, and checks the exact batch,
// the stored row and the window's state afterwards.
void PruebaFrmDatosCupones::cuponNuevoTecleadoYGrabado() {
    SesionPrueba p;
    CargarBase(p);
    FrmDatosCupones v(p.sesion, QString());
    // ListaModificada is expected only after an existing coupon is edited; saving a new one must
    // not emit it.
    QSignalSpy recargas(&v, &FrmDatosCupones::ListaModificada);
    QVERIFY(Mostrar(v));
    // Showing the window for a new coupon puts focus on Cuenta first.
    QCOMPARE(QApplication::focusWidget(), v.Campo(QStringLiteral("Cuenta")));

    // Each field is typed and left with Enter, which validates it and moves on.
    const std::pair<const char*, const char*> tecleo[] = {
        {"Cuenta", "v1"},       {"Fecha", "15032007"},
        {"Hora", "10:30:00"},   {"Tarjeta", "4111 1111 1111 1111"},
        {"Cupon", "123"},       {"Cuotas", "3"},
        {"Autorizacion", "A9"}, {"Importe", "150.5"},
        {"Lote", "L1"},
    };
    // The loop also checks the Enter order: the named field must hold focus when its turn comes. A
    // broken focus chain, or a rule failing on valid input, therefore stops at the field named in
    // the failure.
    for (const auto& [campo, texto] : tecleo) {
        QWidget* actual = QApplication::focusWidget();
        QVERIFY2(actual == v.Campo(QLatin1String(campo)), campo);
        // selectAll makes the typing replace any text already present, such as the time that Hora
        // starts with.
        Linea(v, campo)->selectAll();
        QTest::keyClicks(actual, QLatin1String(texto));
        QTest::keyClick(actual, Qt::Key_Return);
        QVERIFY2(!v.HayError, campo);
    }
    // After Lote, Enter moves on to Observaciones.
    QCOMPARE(QApplication::focusWidget(), v.Campo(QStringLiteral("Observaciones")));
    // "v1" matched TJ01 through its optional code V1, with case ignored. The date gained its
    // slashes while being typed, and the amount gained two decimals.
    QCOMPARE(Texto(v, "Cuenta"), QStringLiteral("TJ01"));
    QCOMPARE(v.lblcuenta->text(), QStringLiteral("Visa"));
    QCOMPARE(Texto(v, "Fecha"), QStringLiteral("15/03/2007"));
    QCOMPARE(Texto(v, "Importe"), QStringLiteral("150.50"));
    // A remark with a quote, pasted: stored as it stands.
    FrmDatosCupones::PonerTexto(v.Campo(QStringLiteral("Observaciones")),
                                QStringLiteral("pago d'Angelo"));
    // Cleared here so that Enviadas sees only the statements of the save.
    p.Sentencias.clear();
    // F2 saves from whichever field holds focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);

    QVERIFY(p.base.dialogos.Mensajes().isEmpty());
    // One batch holds BEGIN and the INSERT, joined by CR LF. Text values are quoted, with inner
    // quotes doubled (d''Angelo). CUOTAS and IMPORTE go unquoted, and IMPORTE is sent as 150.5
    // although the field shows 150.50. TIPO is RTA for this new coupon, and both voucher
    // references are empty.
    QCOMPARE(p.Enviadas(QStringLiteral("BEGIN")),
             QStringList{QStringLiteral(
                 "BEGIN TRANSACTION\r\nINSERT INTO V_MV_TARJETAS (CUENTA,FECHAHORA,NROSOCIO,"
                 "NROCUPON,AUTORIZO,CUOTAS,OBSERVACIONES,UNEGOCIO,NROLOTE,TIPO,IMPORTE,AST_TC,"
                 "AST_IDCOMPROBANTE) VALUES('TJ01','15/03/2007 10:30:00','4111 1111 1111 1111',"
                 "'123','A9',3,'pago d''Angelo','A002','L1','RTA',150.5,'','')\r\n")});
    // COMMIT is sent as a separate statement after the batch.
    QCOMPARE(p.Enviadas(QStringLiteral("COMMIT")), QStringList{"COMMIT TRANSACTION"});
    // Leer joins the columns with '|', and the empty voucher references read back as empty text.
    QCOMPARE(p.Leer(QStringLiteral(
                 "SELECT CUENTA, FECHAHORA, NROSOCIO, NROCUPON, AUTORIZO, CUOTAS, OBSERVACIONES, "
                 "UNEGOCIO, NROLOTE, TIPO, IMPORTE, AST_TC, AST_IDCOMPROBANTE FROM V_MV_TARJETAS")),
             QStringLiteral("TJ01|15/03/2007 10:30:00|4111 1111 1111 1111|123|A9|3|pago d'Angelo|"
                            "A002|L1|RTA|150.5||"));

    // Ready for the next coupon: account and date stay, the rest starts anew.
    QVERIFY(v.isVisible());
    // After an insert, ID stays empty and the window stays visible; no reload is signalled.
    QVERIFY(v.ID.isEmpty());
    QCOMPARE(recargas.count(), 0);
    QCOMPARE(Texto(v, "Cuenta"), QStringLiteral("TJ01"));
    QCOMPARE(Texto(v, "Fecha"), QStringLiteral("15/03/2007"));
    for (const char* campo : {"Tarjeta", "Cupon", "Cuotas", "Importe", "Lote", "Observaciones"})
        QVERIFY2(Texto(v, campo).isEmpty(), campo);
    QVERIFY(ReglasCupon::EsHora(Texto(v, "Hora")));
    // The voucher type and counter account return to their defaults, and focus goes back to
    // Cuenta.
    QCOMPARE(Texto(v, "TC") + Texto(v, "CuentaContra"), QStringLiteral("CUPTCAJA"));
    QCOMPARE(QApplication::focusWidget(), v.Campo(QStringLiteral("Cuenta")));
}

namespace {

// A coupon typed earlier (no voucher reference) with the entry whose empty
// reference, account, unit and amount match it, and an entry of another
// coupon with an empty reference too.
void CargarCuponConAsiento(SesionPrueba& p, bool conAsiento) {
    // Row 7 is a COBR coupon of TJ01 for unit A001 and amount 200, with empty AST_TC and
    // AST_IDCOMPROBANTE.
    QVERIFY(p.Filas(QStringLiteral("V_MV_TARJETAS"),
                    QStringLiteral("ID|CUENTA|FECHAHORA|NROSOCIO|NROCUPON|AUTORIZO|CUOTAS|"
                                   "IMPORTE|UNEGOCIO|NROLOTE|TIPO|OBSERVACIONES|AST_TC|"
                                   "AST_IDCOMPROBANTE\n"
                                   "7|TJ01|10/02/2007 09:15:00|4111|55|X1|2|200|A001|L7|"
                                   "COBR|nota||")));
    // The first entry (month 5, number 300) also has empty references. Its account CAJA, unit A009
    // and amount 10 match no coupon, so every save must leave it in place.
    QString asientos = QStringLiteral("TC|SUCURSAL|NUMERO|LETRA|MES_OPERATIVO|[NUMERO ASIENTO]|"
                                      "SECUENCIA|CUENTA|UNEGOCIO|IMPORTE\n"
                                      "||||5|300|1|CAJA|A009|10\n");
    // With conAsiento set, entry 120 of month 3 has one line that matches the coupon (TJ01, A001,
    // 200). Its second line has account BANCO, which the window then shows as the counter account.
    if (conAsiento)
        asientos += QStringLiteral("||||3|120|1|TJ01|A001|200\n"
                                   "||||3|120|2|BANCO|A001|200\n");
    QVERIFY(p.Filas(QStringLiteral("MV_ASIENTOS"), asientos));
}

// Rows come back joined by commas and columns by '|', and the pipes are turned into '-'. For
// example, 3-120-1 is month 3, entry 120, sequence 1. Ordering by month and sequence keeps the
// string stable.
QString Asientos(SesionPrueba& p) {
    return p
        .Leer(QStringLiteral("SELECT MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA FROM "
                             "MV_ASIENTOS ORDER BY MES_OPERATIVO, SECUENCIA"))
        .replace(QLatin1Char('|'), QLatin1Char('-'));
}

} // namespace

// Opens row 7 with its entry present and checks what is loaded and what is locked. It then saves a
// changed instalment count and checks the single batch.
void PruebaFrmDatosCupones::edicionGrabadaConAsiento() {
    SesionPrueba p;
    CargarBase(p);
    CargarCuponConAsiento(p, true);
    FrmDatosCupones v(p.sesion, QStringLiteral("7"));
    QSignalSpy recargas(&v, &FrmDatosCupones::ListaModificada);
    QCOMPARE(Texto(v, "Fecha") + QLatin1Char('|') + Texto(v, "Hora"),
             QStringLiteral("10/02/2007|09:15:00"));
    // TIPO COBR selects OptCobranzas.
    QVERIFY(v.OptCobranzas->isChecked());
    QCOMPARE(v.cboUNegocio->currentText(), QStringLiteral("A001 Local Centro"));
    // The matched entry's month and number are held in MesOperativo and NumeroAsiento; the DELETE
    // sent on save uses them.
    QCOMPARE(v.MesOperativo, qint16(3));
    QCOMPARE(v.NumeroAsiento, 120.0);
    QCOMPARE(Texto(v, "CuentaContra"), QStringLiteral("BANCO"));
    QCOMPARE(v.lblCuentaContra->text(), QStringLiteral("Banco"));
    // Once an entry is found, the voucher fields and the counter account are disabled, while the
    // unit combo stays enabled.
    for (const char* campo : {"TC", "SUCURSAL", "NUMERO", "LETRA", "CuentaContra"})
        QVERIFY2(!v.Campo(QLatin1String(campo))->isEnabled(), campo);
    QVERIFY(v.cboUNegocio->isEnabled());

    QVERIFY(Mostrar(v));
    FrmDatosCupones::PonerTexto(v.Campo(QStringLiteral("Cuotas")), QStringLiteral("6"));
    p.Sentencias.clear();
    // The DELETE matches empty references plus month 3 and number 120, so it removes both lines of
    // that entry but not 5-300-1. The UPDATE then rewrites every column with CUOTAS now 6. Both
    // statements go in one batch.
    QTest::keyClick(v.Campo(QStringLiteral("Cuotas")), Qt::Key_F2);

    QVERIFY(p.base.dialogos.Mensajes().isEmpty());
    QCOMPARE(p.Enviadas(QStringLiteral("BEGIN")),
             QStringList{QStringLiteral(
                 "BEGIN TRANSACTION\r\nDELETE MV_ASIENTOS WHERE TC='' AND SUCURSAL='' AND "
                 "NUMERO='' AND LETRA ='' AND MES_OPERATIVO = 3 AND [NUMERO ASIENTO] = 120\r\n"
                 "UPDATE V_MV_TARJETAS SET CUENTA='TJ01',FECHAHORA='10/02/2007 09:15:00', "
                 "NROSOCIO='4111', NROCUPON='55', AUTORIZO='X1', CUOTAS=6, OBSERVACIONES ='nota', "
                 "UNEGOCIO ='A001', NROLOTE ='L7', TIPO ='COBR', IMPORTE = 200, AST_TC='', "
                 "AST_IDCOMPROBANTE='' WHERE ID = 7\r\n")});
    QCOMPARE(p.Leer(QStringLiteral("SELECT CUOTAS, TIPO FROM V_MV_TARJETAS WHERE ID = 7")),
             QStringLiteral("6|COBR"));
    // Only the unrelated entry is left.
    QCOMPARE(Asientos(p), QStringLiteral("5-300-1"));
    // Saving an edit emits ListaModificada once, hides the window and clears ID.
    QCOMPARE(recargas.count(), 1);
    QVERIFY(!v.isVisible());
    QVERIFY(v.ID.isEmpty());
}

// Row 7 without a matching entry. No DELETE on MV_ASIENTOS may be sent, so the unrelated entry
// with empty references survives.
void PruebaFrmDatosCupones::edicionSinAsientoNoBorraAsientos() {
    SesionPrueba p;
    CargarBase(p);
    CargarCuponConAsiento(p, false);
    FrmDatosCupones v(p.sesion, QStringLiteral("7"));
    QSignalSpy recargas(&v, &FrmDatosCupones::ListaModificada);
    // No entry matches row 7 here, so NumeroAsiento stays 0.
    QCOMPARE(v.NumeroAsiento, 0.0);
    // The voucher fields take the defaults, so the coupon can be saved.
    QCOMPARE(Texto(v, "TC") + Texto(v, "CuentaContra"), QStringLiteral("CUPTCAJA"));
    QVERIFY(Mostrar(v));
    p.Sentencias.clear();
    QTest::keyClick(v.Campo(QStringLiteral("Cuenta")), Qt::Key_F2);
    QVERIFY(p.base.dialogos.Mensajes().isEmpty());
    QVERIFY(p.Enviadas(QStringLiteral("DELETE MV_ASIENTOS")).isEmpty());
    // The save is a single batch that goes straight to the UPDATE after BEGIN.
    const QStringList lotes = p.Enviadas(QStringLiteral("BEGIN"));
    QCOMPARE(lotes.size(), 1);
    QVERIFY(lotes[0].startsWith(QStringLiteral("BEGIN TRANSACTION\r\nUPDATE V_MV_TARJETAS SET ")));
    QCOMPARE(Asientos(p), QStringLiteral("5-300-1"));
    QCOMPARE(recargas.count(), 1);
    QVERIFY(!v.isVisible());
}

// A failure inside the save batch must undo the batch's earlier steps and leave the window as the
// operator typed it.
void PruebaFrmDatosCupones::errorDeLaBaseDeshaceTodo() {
    SesionPrueba p;
    CargarBase(p);
    CargarCuponConAsiento(p, true);
    // The same trigger written in two dialects, the second for PostgreSQL. Either way, any UPDATE
    // of V_MV_TARJETAS aborts with 'cupon bloqueado', after the batch's DELETE of entry 120 has
    // already run.
    QVERIFY(p.base.Nativo(
        QStringLiteral("CREATE TRIGGER sin_cambios BEFORE UPDATE ON V_MV_TARJETAS "
                       "BEGIN SELECT RAISE(ABORT, 'cupon bloqueado'); END"),
        QStringLiteral("CREATE FUNCTION sin_cambios() RETURNS trigger LANGUAGE plpgsql AS "
                       "$$ BEGIN RAISE EXCEPTION 'cupon bloqueado'; END $$;"
                       "CREATE TRIGGER sin_cambios BEFORE UPDATE ON v_mv_tarjetas FOR EACH ROW "
                       "EXECUTE FUNCTION sin_cambios();")));
    FrmDatosCupones v(p.sesion, QStringLiteral("7"));
    QSignalSpy recargas(&v, &FrmDatosCupones::ListaModificada);
    QVERIFY(Mostrar(v));
    FrmDatosCupones::PonerTexto(v.Campo(QStringLiteral("Cuotas")), QStringLiteral("6"));
    p.Sentencias.clear();
    QTest::keyClick(v.Campo(QStringLiteral("Cuotas")), Qt::Key_F2);

    // The database error text reaches the operator once, with Titulo and the critical icon.
    // Vb::MascaraIcono keeps only the icon bits of Botones.
    const auto mensajes = p.base.dialogos.Mensajes();
    QCOMPARE(mensajes.size(), 1);
    QVERIFY2(mensajes[0].Texto.contains(QStringLiteral("cupon bloqueado")),
             qPrintable(mensajes[0].Texto));
    QCOMPARE(mensajes[0].Titulo, Titulo);
    QCOMPARE(mensajes[0].Botones & Vb::MascaraIcono, int(Vb::Critico));
    // ROLLBACK is sent and COMMIT never is; this is what brings back both lines of entry 120, and
    // CUOTAS still reads 2.
    QCOMPARE(p.Enviadas(QStringLiteral("ROLLBACK")), QStringList{"ROLLBACK TRANSACTION"});
    QVERIFY(p.Enviadas(QStringLiteral("COMMIT")).isEmpty());
    // The entry removed by the batch is back, the coupon unchanged.
    QCOMPARE(Asientos(p), QStringLiteral("3-120-1,3-120-2,5-300-1"));
    QCOMPARE(p.Valor(QStringLiteral("SELECT CUOTAS FROM V_MV_TARJETAS WHERE ID = 7")),
             QStringLiteral("2"));
    // HayError is set, and the window stays open on row 7 showing the typed 6. No reload is
    // signalled.
    QVERIFY(v.HayError);
    QVERIFY(v.isVisible());
    QCOMPARE(v.ID, QStringLiteral("7"));
    QCOMPARE(Texto(v, "Cuotas"), QStringLiteral("6"));
    QCOMPARE(recargas.count(), 0);
}

// Each row sets one field's text and expects the rule's message and the text left afterwards. For
// look-up fields it also expects the description label. An empty mensaje means the rule passes
// without any dialog.
void PruebaFrmDatosCupones::reglasDeCampos_data() {
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("validaTarjeta"); // parameter value; empty = absent
    QTest::addColumn<QString>("mensaje");       // empty = valid
    QTest::addColumn<QString>("resultado");     // the field's text afterwards
    QTest::addColumn<QString>("etiqueta");      // description label; empty = not checked

    const QString numerico = QStringLiteral("Debe ingresar un valor numerico");
    const QString mayorACero =
        QStringLiteral("El valor informado para las cuotas debe ser mayor a 0 (cero)");
    const QString elevado = QStringLiteral(
        "El sistema detectó un número de cuotas muy elevado. Debe cambiarlo.\r\nSi tiene dudas "
        "comuníquese con el administrador del sistema.");
    const QString tarjetaInvalida =
        QStringLiteral("El codigo de Tarjeta de Crédito informado no es válido!!!");
    const QString cuentaIncorrecta = QStringLiteral("La cuenta ingresada es incorrecta.");
    const QString comprobante = QStringLiteral("Debe ingresar un número de comprobante");

    // Instalments must be above 0 and at most 120: 0 and -3 fail as not positive, 121 fails as too
    // high, and 120 passes.
    QTest::newRow("cuotas 0") << "Cuotas"
                              << "0"
                              << "" << mayorACero << "0"
                              << "";
    QTest::newRow("cuotas -3") << "Cuotas"
                               << "-3"
                               << "" << mayorACero << "-3"
                               << "";
    QTest::newRow("cuotas 121") << "Cuotas"
                                << "121"
                                << "" << elevado << "121"
                                << "";
    QTest::newRow("cuotas 120") << "Cuotas"
                                << "120"
                                << ""
                                << ""
                                << "120"
                                << "";
    // 1,5 passes as a number with a decimal comma and is left as typed. Text and empty input fail
    // as not numeric.
    QTest::newRow("cuotas 1,5") << "Cuotas"
                                << "1,5"
                                << ""
                                << ""
                                << "1,5"
                                << "";
    QTest::newRow("cuotas texto") << "Cuotas"
                                  << "tres"
                                  << "" << numerico << "tres"
                                  << "";
    QTest::newRow("cuotas vacio") << "Cuotas"
                                  << ""
                                  << "" << numerico << ""
                                  << "";

    // mala and buena differ only in the last digit. With ValidaCodigoDeTJCredito set to SI or si,
    // mala is rejected and buena passes. With the parameter absent or set to NO, mala passes
    // unchecked.
    const QString mala = QStringLiteral("4111 1111 1111 1112");
    const QString buena = QStringLiteral("4111 1111 1111 1111");
    // A single space counts as empty, and the text is left as it was typed.
    QTest::newRow("tarjeta vacia") << "Tarjeta"
                                   << " "
                                   << "SI"
                                   << "Debe informar el nro de la tarjeta"
                                   << " "
                                   << "";
    QTest::newRow("tarjeta mala con SI")
        << "Tarjeta" << mala << "SI" << tarjetaInvalida << mala << "";
    QTest::newRow("tarjeta mala con si")
        << "Tarjeta" << mala << "si" << tarjetaInvalida << mala << "";
    QTest::newRow("tarjeta buena con SI") << "Tarjeta" << buena << "SI"
                                          << "" << buena << "";
    QTest::newRow("tarjeta mala sin parametro") << "Tarjeta" << mala << ""
                                                << "" << mala << "";
    QTest::newRow("tarjeta mala con NO") << "Tarjeta" << mala << "NO"
                                         << "" << mala << "";

    // The coupon account must exist and have MedioDePago TJ. It is found by code or optional code,
    // with case ignored, and rewritten as the code. A failure sets the label to '...' and leaves
    // the text as typed.
    QTest::newRow("cuenta de tarjeta") << "Cuenta"
                                       << "tj01"
                                       << ""
                                       << ""
                                       << "TJ01"
                                       << "Visa";
    QTest::newRow("cuenta por codigo opcional") << "Cuenta"
                                                << "V1"
                                                << ""
                                                << ""
                                                << "TJ01"
                                                << "Visa";
    QTest::newRow("cuenta que no es TJ") << "Cuenta"
                                         << "CAJA"
                                         << "" << cuentaIncorrecta << "CAJA"
                                         << "...";
    QTest::newRow("cuenta inexistente") << "Cuenta"
                                        << "NADA"
                                        << "" << cuentaIncorrecta << "NADA"
                                        << "...";
    QTest::newRow("cuenta vacia") << "Cuenta"
                                  << ""
                                  << ""
                                  << "Debe ingresar una cuenta"
                                  << ""
                                  << "...";
    // The counter account accepts any existing account, also by optional code: b1 becomes BANCO.
    QTest::newRow("contrapartida cualquiera") << "CuentaContra"
                                              << "b1"
                                              << ""
                                              << ""
                                              << "BANCO"
                                              << "Banco";
    QTest::newRow("contrapartida inexistente") << "CuentaContra"
                                               << "NADA"
                                               << ""
                                               << "La cuenta ingresada no es válida"
                                               << "NADA"
                                               << "...";
    QTest::newRow("contrapartida vacia") << "CuentaContra"
                                         << ""
                                         << ""
                                         << "Debe ingresar una cuenta de contra partida"
                                         << ""
                                         << "...";

    // Dates must be complete, real and inside FECHAOPERDESDE..FECHAOPERHASTA. A failing date keeps
    // its text.
    QTest::newRow("fecha valida") << "Fecha"
                                  << "15/03/2007"
                                  << ""
                                  << ""
                                  << "15/03/2007"
                                  << "";
    QTest::newRow("fecha imposible") << "Fecha"
                                     << "31/02/2007"
                                     << ""
                                     << "Debe ingresar un formato de fecha válido."
                                     << "31/02/2007"
                                     << "";
    QTest::newRow("fecha incompleta") << "Fecha"
                                      << "12/3"
                                      << ""
                                      << "Debe ingresar un formato de fecha válido."
                                      << "12/3"
                                      << "";
    QTest::newRow("fecha fuera del periodo")
        << "Fecha"
        << "01/01/2031"
        << ""
        << "La fecha ingresada no respeta los rangos informados en la configuración"
        << "01/01/2031"
        << "";
    // 9:05 passes and is left unchanged here. A one-digit minute, a date, empty text and 25:00 all
    // fail.
    QTest::newRow("hora valida") << "Hora"
                                 << "9:05"
                                 << ""
                                 << ""
                                 << "9:05"
                                 << "";
    // Row names are built from the hour text, so each of the three cases is reported on its own.
    for (const char* hora : {"9:5", "1/3/07", ""})
        QTest::newRow(qPrintable(QStringLiteral("hora '%1'").arg(QLatin1String(hora))))
            << "Hora" << hora << ""
            << "Debe ingresar un formato de hora válido." << hora << "";
    QTest::newRow("hora imposible") << "Hora"
                                    << "25:00"
                                    << ""
                                    << "Debe ingresar un formato de hora válido."
                                    << "25:00"
                                    << "";

    // Coupon number and authorization are both required, and a blank authorization counts as
    // empty.
    QTest::newRow("cupon vacio") << "Cupon"
                                 << ""
                                 << ""
                                 << "Debe informar un nro de cupón."
                                 << ""
                                 << "";
    QTest::newRow("autorizacion vacia") << "Autorizacion"
                                        << " "
                                        << ""
                                        << "Debe informar el campo autorización"
                                        << " "
                                        << "";
    // The amount accepts a decimal comma and is rewritten with a dot and two decimals: 12,5
    // becomes 12.50.
    QTest::newRow("importe") << "Importe"
                             << "12,5"
                             << ""
                             << ""
                             << "12.50"
                             << "";
    QTest::newRow("importe texto") << "Importe"
                                   << "doce"
                                   << "" << numerico << "doce"
                                   << "";

    // TC is checked against TA_COMPROBANTES and its description is shown, or '...' when it is not
    // found.
    QTest::newRow("tc valido") << "TC"
                               << "CUPT"
                               << ""
                               << ""
                               << "CUPT"
                               << "Cupon de tarjeta";
    QTest::newRow("tc inexistente") << "TC"
                                    << "ZZ"
                                    << ""
                                    << "El TC ingresado no es válido"
                                    << "ZZ"
                                    << "...";
    QTest::newRow("tc vacio") << "TC"
                              << ""
                              << ""
                              << "Debe ingresar un tipo de comprobante"
                              << ""
                              << "...";
    // Branch and number are zero-padded to 4 and 8 digits: 7 becomes 0007 and 42 becomes 00000042.
    // An empty branch or letter gives the voucher-number message.
    QTest::newRow("sucursal") << "SUCURSAL"
                              << "7"
                              << ""
                              << ""
                              << "0007"
                              << "";
    QTest::newRow("numero") << "NUMERO"
                            << "42"
                            << ""
                            << ""
                            << "00000042"
                            << "";
    QTest::newRow("sucursal vacia") << "SUCURSAL"
                                    << ""
                                    << "" << comprobante << ""
                                    << "";
    QTest::newRow("letra vacia") << "LETRA"
                                 << ""
                                 << "" << comprobante << ""
                                 << "";
    // Remarks accept empty text without any message.
    QTest::newRow("observaciones libres") << "Observaciones"
                                          << ""
                                          << ""
                                          << ""
                                          << ""
                                          << "";
}

// Runs one rule through CampoValida on a window that is never shown, so only the rule is
// exercised, not focus or key handling.
void PruebaFrmDatosCupones::reglasDeCampos() {
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(QString, validaTarjeta);
    QFETCH(QString, mensaje);
    QFETCH(QString, etiqueta);
    SesionPrueba p;
    CargarBase(p);
    // The parameter is written only for rows that give a value, so for the others it stays absent.
    if (!validaTarjeta.isEmpty())
        p.Parametro(QStringLiteral("ValidaCodigoDeTJCredito"), validaTarjeta);
    FrmDatosCupones v(p.sesion, QString());
    QWidget* control = v.Campo(campo);
    QVERIFY(control);
    FrmDatosCupones::PonerTexto(control, texto);
    v.CampoValida(control);

    // HayError must match whether a message is expected. Every rule failure is a single OK-only
    // critical dialog titled Titulo.
    QCOMPARE(v.HayError, !mensaje.isEmpty());
    const auto mensajes = p.base.dialogos.Mensajes();
    if (mensaje.isEmpty()) {
        QCOMPARE(mensajes.size(), 0);
    } else {
        QCOMPARE(mensajes.size(), 1);
        QCOMPARE(mensajes[0].Texto, mensaje);
        QCOMPARE(mensajes[0].Titulo, Titulo);
        QCOMPARE(mensajes[0].Botones, Vb::OkSolo | Vb::Critico);
    }
    // QTEST compares against the resultado column of the current row.
    QTEST(FrmDatosCupones::TextoCampo(control), "resultado");
    if (etiqueta.isEmpty())
        return;
    // Only Cuenta, TC and CuentaContra rows give a label, so the last branch always stands for
    // CuentaContra.
    QLabel* descripcion = campo == QLatin1String("Cuenta") ? v.lblcuenta
                          : campo == QLatin1String("TC")   ? v.lblTC
                                                           : v.lblCuentaContra;
    QCOMPARE(descripcion->text(), etiqueta);
}

// Each row leaves out one of the two default parameters.
void PruebaFrmDatosCupones::faltanValoresPorDefecto_data() {
    QTest::addColumn<bool>("tcDefault");
    QTest::addColumn<bool>("cuentaDefault");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("sin tipo de comprobante")
        << false << true << QStringLiteral("Debe ingresar un tipo de comprobante");
    QTest::newRow("sin contrapartida")
        << true << false << QStringLiteral("Debe ingresar una cuenta de contra partida");
}

// With a default absent, the matching field stays empty. Saving through Grabar must show that
// field's rule message, send no batch and leave V_MV_TARJETAS empty.
void PruebaFrmDatosCupones::faltanValoresPorDefecto() {
    QFETCH(bool, tcDefault);
    QFETCH(bool, cuentaDefault);
    SesionPrueba p;
    CargarBase(p, tcDefault, cuentaDefault);
    FrmDatosCupones v(p.sesion, QString());
    QVERIFY(Mostrar(v));
    Completar(v);
    // Grabar is found by object name among the toolbar's children and triggered directly.
    v.Toolbar1->findChild<QAction*>(QStringLiteral("Grabar"))->trigger();
    QTEST(p.base.dialogos.UnicoMensaje(), "mensaje");
    QVERIFY(p.Enviadas(QStringLiteral("BEGIN")).isEmpty());
    QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS")), QStringLiteral("0"));
}

namespace {

// The coupon number is unique in this fixture, and coupon 123 is taken.
void CuponYaUsado(SesionPrueba& p) {
    // The unique index makes any insert of coupon 123 fail, and 123 is what Completar types.
    QVERIFY(p.Ejecutar(
        QStringLiteral("CREATE UNIQUE INDEX IX_PRUEBA_CUPON ON V_MV_TARJETAS (NROCUPON)")));
    QVERIFY(p.Filas(QStringLiteral("V_MV_TARJETAS"), QStringLiteral("ID|NROCUPON|CUENTA\n"
                                                                    "1|123|OTRA")));
}

} // namespace

// Every attempt collides. The window sends five batches, rolls each one back, then gives up with
// one informational notice titled 'Atención'.
void PruebaFrmDatosCupones::numeracionDuplicadaSeAbandonaTrasCinco() {
    SesionPrueba p;
    CargarBase(p);
    CuponYaUsado(p);
    FrmDatosCupones v(p.sesion, QString());
    QVERIFY(Mostrar(v));
    Completar(v);
    p.Sentencias.clear();
    QTest::keyClick(v.Campo(QStringLiteral("Cuenta")), Qt::Key_F2);

    const auto mensajes = p.base.dialogos.Mensajes();
    QCOMPARE(mensajes.size(), 1);
    QCOMPARE(mensajes[0].Texto, Duplicada);
    QCOMPARE(mensajes[0].Titulo, QStringLiteral("Atención"));
    QCOMPARE(mensajes[0].Botones, Vb::OkSolo | Vb::Informacion);
    QCOMPARE(p.Enviadas(QStringLiteral("BEGIN")).size(), 5);
    QCOMPARE(p.Enviadas(QStringLiteral("ROLLBACK")).size(), 5);
    QVERIFY(p.Enviadas(QStringLiteral("COMMIT")).isEmpty());
    // Only the row that was already there remains.
    QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS")), QStringLiteral("1"));
    // The typed coupon is still there to be corrected.
    QCOMPARE(Texto(v, "Cupon"), QStringLiteral("123"));
    // NumeroAsignado stays empty when every attempt has failed.
    QVERIFY(v.NumeroAsignado.isEmpty());
}

void PruebaFrmDatosCupones::numeracionDuplicadaReintentadaConExito() {
    SesionPrueba p;
    CargarBase(p);
    CuponYaUsado(p);
    // Another station holds number 15 and frees it, with the coupon that
    // clashed, when the number is released.
    QVERIFY(p.base.Nativo(
        QStringLiteral("CREATE TRIGGER liberar AFTER DELETE ON V_MV_CTROL_CPTE "
                       "BEGIN DELETE FROM V_MV_TARJETAS WHERE ID = 1; END"),
        QStringLiteral("CREATE FUNCTION liberar() RETURNS trigger LANGUAGE plpgsql AS "
                       "$$ BEGIN DELETE FROM v_mv_tarjetas WHERE id = 1; RETURN NULL; END $$;"
                       "CREATE TRIGGER liberar AFTER DELETE ON v_mv_ctrol_cpte FOR EACH ROW "
                       "EXECUTE FUNCTION liberar();")));
    FrmDatosCupones v(p.sesion, QString());
    // The control row for the proposed number, CUPT 0001 00000015 A, is added only after the
    // window is built.
    QVERIFY(p.Filas(QStringLiteral("V_MV_CTROL_CPTE"), QStringLiteral("TC|SUCURSAL|NUMERO|LETRA\n"
                                                                      "CUPT|0001|00000015|A")));
    QVERIFY(Mostrar(v));
    Completar(v);
    p.Sentencias.clear();
    QTest::keyClick(v.Campo(QStringLiteral("Cuenta")), Qt::Key_F2);

    const auto mensajes = p.base.dialogos.Mensajes();
    QCOMPARE(mensajes.size(), 1);
    // Success reports the number as branch, a space, number and letter (0001 00000015A) under
    // 'Aviso al Operador'.
    QCOMPARE(mensajes[0].Texto, QStringLiteral("El numero asignado es: 0001 00000015A"));
    QCOMPARE(mensajes[0].Titulo, QStringLiteral("Aviso al Operador"));
    QCOMPARE(mensajes[0].Botones, Vb::OkSolo | Vb::Informacion);
    // Two batches and one commit: the first collided and the second went through.
    QCOMPARE(p.Enviadas(QStringLiteral("BEGIN")).size(), 2);
    QCOMPARE(p.Enviadas(QStringLiteral("COMMIT")).size(), 1);
    // Only the new coupon is left, because the trigger removed the old 123.
    QCOMPARE(p.Leer(QStringLiteral("SELECT CUENTA, NROCUPON FROM V_MV_TARJETAS")),
             QStringLiteral("TJ01|123"));
}

// A slash is inserted once two digits are typed, so typing 1, 2, 3 gives 12/3.
void PruebaFrmDatosCupones::barraDeLaFecha() {
    SesionPrueba p;
    CargarBase(p);
    FrmDatosCupones v(p.sesion, QString());
    QVERIFY(Mostrar(v));
    QLineEdit* fecha = Linea(v, "Fecha");
    fecha->setFocus();
    fecha->clear();
    QTest::keyClicks(fecha, QStringLiteral("123"));
    QCOMPARE(fecha->text(), QStringLiteral("12/3"));
    // Backspace never adds a slash.
    fecha->setText(QStringLiteral("12"));
    QTest::keyClick(fecha, Qt::Key_Backspace);
    QCOMPARE(fecha->text(), QStringLiteral("1"));
    fecha->setText(QStringLiteral("15/03"));
    QTest::keyClick(fecha, Qt::Key_Backspace);
    QCOMPARE(fecha->text(), QStringLiteral("15/0"));
}

// Focusing a field records it in CampoActual, colours its base and selects its text; leaving the
// field puts the white base back.
void PruebaFrmDatosCupones::comillaTecleadaYColoresDeFoco() {
    SesionPrueba p;
    CargarBase(p);
    FrmDatosCupones v(p.sesion, QString());
    QVERIFY(Mostrar(v));
    QLineEdit* cupon = Linea(v, "Cupon");
    cupon->setFocus();
    QCOMPARE(v.CampoActual, cupon);
    QCOMPARE(cupon->palette().color(QPalette::Base), QColor(0, 255, 255));
    QCOMPARE(cupon->selectedText(), cupon->text());
    // A typed quote cannot close a quoted value.
    QTest::keyClicks(cupon, QStringLiteral("d'A"));
    QCOMPARE(cupon->text(), QStringLiteral("d´A"));
    QAction* consultar = v.Toolbar1->findChild<QAction*>(QStringLiteral("Consultar"));
    // Consultar is disabled while Cupon has focus and enabled again on Cuenta.
    QVERIFY(!consultar->isEnabled());
    v.Campo(QStringLiteral("Cuenta"))->setFocus();
    QVERIFY(consultar->isEnabled());
    QCOMPARE(cupon->palette().color(QPalette::Base), QColor(255, 255, 255));
}

void PruebaFrmDatosCupones::consultaDeCuenta() {
    SesionPrueba p;
    CargarBase(p);
    QString pedida;
    // Replaces the look-up dialog with a presenter that records the SQL and accepts TJ01, so F5
    // completes without a user.
    Consultas(p.sesion).UsarPresentador([&pedida](const PedidoConsulta& pedido) {
        pedida = pedido.Sql;
        EleccionConsulta eleccion;
        eleccion.Aceptada = true;
        eleccion.ValorDevuelto = QStringLiteral("TJ01");
        return eleccion;
    });
    FrmDatosCupones v(p.sesion, QString());
    QVERIFY(Mostrar(v));
    QWidget* cuenta = v.Campo(QStringLiteral("Cuenta"));
    cuenta->setFocus();
    QTest::keyClick(cuenta, Qt::Key_F5);
    // The look-up lists only TJ accounts. The returned code is validated like typed text, fills
    // the label and moves focus to Fecha.
    QVERIFY2(pedida.contains(QStringLiteral("MEDIODEPAGO='TJ'")), qPrintable(pedida));
    QCOMPARE(Texto(v, "Cuenta"), QStringLiteral("TJ01"));
    QCOMPARE(v.lblcuenta->text(), QStringLiteral("Visa"));
    QCOMPARE(QApplication::focusWidget(), v.Campo(QStringLiteral("Fecha")));

    // The date picker on the date field; the chosen day is checked and left.
    p.base.dialogos.Fechas.enqueue(QDate(2007, 3, 20));
    // The picker returns the queued date, so 2007-03-20 is written as 20/03/2007 and passes the
    // date rule, and focus moves on to Hora.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    QCOMPARE(Texto(v, "Fecha"), QStringLiteral("20/03/2007"));
    QCOMPARE(QApplication::focusWidget(), v.Campo(QStringLiteral("Hora")));
    QVERIFY(p.base.dialogos.Mensajes().isEmpty());
}

void PruebaFrmDatosCupones::escOcultaYCuponInexistente() {
    SesionPrueba p;
    CargarBase(p);
    {
        // Esc hides the window; the inner scope destroys it before the loop below.
        FrmDatosCupones v(p.sesion, QString());
        QVERIFY(Mostrar(v));
        QTest::keyClick(v.Campo(QStringLiteral("Tarjeta")), Qt::Key_Escape);
        QVERIFY(!v.isVisible());
    }
    // A row deleted meanwhile, or an identifier that is not a row number,
    // gives a window that never shows.
    for (const QString& id : {QStringLiteral("99"), QStringLiteral("1 OR 1=1")}) {
        p.Sentencias.clear();
        // exec must return Rejected without waiting for input, and no statement sent may contain
        // 'OR 1=1'.
        FrmDatosCupones v(p.sesion, id);
        QCOMPARE(v.exec(), int(QDialog::Rejected));
        QVERIFY(!v.isVisible());
        for (const QString& s : p.Sentencias)
            QVERIFY2(!s.contains(QStringLiteral("OR 1=1")), qPrintable(s));
    }
    // Neither case raises a message.
    QVERIFY(p.base.dialogos.Mensajes().isEmpty());
}

void PruebaFrmDatosCupones::comaDecimalNoParteLaSentencia() {
    // Under a locale with a decimal comma, typed numbers must still reach SQL with a dot, so that
    // a comma never splits the VALUES list.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    SesionPrueba p;
    CargarBase(p);
    FrmDatosCupones v(p.sesion, QString());
    QVERIFY(Mostrar(v));
    Completar(v);
    FrmDatosCupones::PonerTexto(v.Campo(QStringLiteral("Cuotas")), QStringLiteral("1,5"));
    FrmDatosCupones::PonerTexto(v.Campo(QStringLiteral("Importe")), QStringLiteral("1234,567"));
    QTest::keyClick(v.Campo(QStringLiteral("Cuenta")), Qt::Key_F2);
    QVERIFY(p.base.dialogos.Mensajes().isEmpty());
    const QStringList lotes = p.Enviadas(QStringLiteral("BEGIN"));
    QCOMPARE(lotes.size(), 1);
    // 1,5 instalments are sent as 1.5, and 1234,567 is rounded to two decimals and sent as
    // 1234.57.
    QVERIFY2(lotes[0].contains(QStringLiteral("'A9',1.5,''")), qPrintable(lotes[0]));
    QVERIFY2(lotes[0].contains(QStringLiteral("'RTA',1234.57,")), qPrintable(lotes[0]));
    // One row, the amount whole (read back with the workstation's comma);
    // what an integer column makes of 1.5 is the engine's own (SQL Server
    // truncates it, PostgreSQL rounds it).
    QCOMPARE(p.Leer(QStringLiteral("SELECT IMPORTE FROM V_MV_TARJETAS")),
             QStringLiteral("1234,57"));
}

// Fecha 1/3/2007 and Hora 9:05 are sent padded, as 01/03/2007 09:05:00, and stored that way.
void PruebaFrmDatosCupones::fechaYHoraComoSeValidaron() {
    SesionPrueba p;
    CargarBase(p);
    FrmDatosCupones v(p.sesion, QString());
    QVERIFY(Mostrar(v));
    Completar(v);
    FrmDatosCupones::PonerTexto(v.Campo(QStringLiteral("Fecha")), QStringLiteral("1/3/2007"));
    FrmDatosCupones::PonerTexto(v.Campo(QStringLiteral("Hora")), QStringLiteral("9:05"));
    QTest::keyClick(v.Campo(QStringLiteral("Cuenta")), Qt::Key_F2);
    QVERIFY(p.base.dialogos.Mensajes().isEmpty());
    const QStringList lotes = p.Enviadas(QStringLiteral("BEGIN"));
    QCOMPARE(lotes.size(), 1);
    QVERIFY2(lotes[0].contains(QStringLiteral("'TJ01','01/03/2007 09:05:00','4111'")),
             qPrintable(lotes[0]));
    QCOMPARE(p.Leer(QStringLiteral("SELECT FECHAHORA FROM V_MV_TARJETAS")),
             QStringLiteral("01/03/2007 09:05:00"));
}

// A failing rule on Enter shows its message and keeps both focus and text on the field.
void PruebaFrmDatosCupones::enterConErrorNoAvanza() {
    SesionPrueba p;
    CargarBase(p);
    FrmDatosCupones v(p.sesion, QString());
    QVERIFY(Mostrar(v));
    QLineEdit* cuotas = Linea(v, "Cuotas");
    cuotas->setFocus();
    QTest::keyClicks(cuotas, QStringLiteral("0"));
    QTest::keyClick(cuotas, Qt::Key_Return);
    QCOMPARE(p.base.dialogos.UnicoMensaje(),
             QStringLiteral("El valor informado para las cuotas debe ser mayor a 0 (cero)"));
    QCOMPARE(QApplication::focusWidget(), cuotas);
    QCOMPARE(cuotas->text(), QStringLiteral("0"));
    // Enter in the remarks checks them but neither moves on nor breaks the line.
    auto* observaciones = qobject_cast<QPlainTextEdit*>(v.Campo(QStringLiteral("Observaciones")));
    observaciones->setFocus();
    QTest::keyClicks(observaciones, QStringLiteral("sin novedad"));
    QTest::keyClick(observaciones, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), observaciones);
    QCOMPARE(observaciones->toPlainText(), QStringLiteral("sin novedad"));
}

// With the user's unit changed to B001, it is listed first even though it does not start with A,
// followed by A001 and A002.
void PruebaFrmDatosCupones::unidadPropiaPrimeroAunqueNoEmpieceConA() {
    SesionPrueba p;
    CargarBase(p);
    QVERIFY(p.Ejecutar(QStringLiteral("UPDATE TA_USUARIOS SET Unegocio = 'B001'")));
    FrmDatosCupones v(p.sesion, QString());
    QStringList unidades;
    for (int i = 0; i < v.cboUNegocio->count(); ++i)
        unidades << v.cboUNegocio->itemText(i);
    QCOMPARE(unidades, (QStringList{"B001 Deposito", "A001 Local Centro", "A002 Local Norte"}));
}

QTEST_MAIN(PruebaFrmDatosCupones)
#include "tst_frmdatoscupones.moc"
