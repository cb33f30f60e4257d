/*
 * Runs the dialog for entering or editing one credit-card coupon. Fields are built from the Campos
 * table: a field's position there is its index in txtFields, and its DataField is how other
 * methods find it. A blank ID starts a new coupon; otherwise the stored one is loaded, and a
 * vanished one makes exec return at once. Keys and focus changes pass through eventFilter to
 * EjecutarAccion or CampoValida. Saving validates all fields, writes through RegistroCupon and
 * renumbers on a duplicate, with HayError, Duplicado, ValidandoTodo and NumeroAsiento carrying
 * state between steps.
 */
#include "FrmDatosCupones.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTime>
#include <QToolBar>
#include <QVBoxLayout>

#include "Corvane2.h"
#include "InicioSistema.h"
#include "Lib_ClsCons3.h"
#include "ModGlobal.h"
#include "Numeracion.h"
#include "RegistroCupon.h"
#include "ReglasCupon.h"
#include "Sesion.h"
#include "Vb.h"

namespace {

// DataField is stored as a property that Campo and EtiquetaDe use to find the widget. Tag names
// the lookup behind Consultar ("FECHA" opens the date picker), and an empty Tag disables that
// button.
struct DefinicionCampo {
    const char* DataField;
    const char* Tag;
    int Largo; // 0: no limit
};

// In index order; the tab order is given apart.
constexpr DefinicionCampo Campos[] = {
    {"Cuenta", "MA_CUENTAS", 20},
    {"Fecha", "FECHA", 10},
    {"Hora", "", 10},
    {"Tarjeta", "", 20},
    {"Cupon", "", 20},
    {"Cuotas", "", 0},
    {"Autorizacion", "", 20},
    {"Observaciones", "", 254},
    {"Lote", "", 20},
    {"Importe", "", 0},
    {"TC", "VT_TA_CPTE", 4},
    {"SUCURSAL", "", 4},
    {"NUMERO", "", 8},
    {"LETRA", "", 1},
    {"CuentaContra", "MA_CUENTAS", 20},
};
// Indexes into Campos in the order Enter and Tab visit them. Importe (9) comes right after
// Autorizacion, then Lote (8) and Observaciones (7), matching the grid where Importe sits beside
// Autorizacion.
constexpr int OrdenTabulacion[] = {0, 1, 2, 3, 4, 5, 6, 9, 8, 7, 10, 11, 12, 13, 14};
// Both must match Campos: Observaciones is the eighth entry and its limit is 254.
constexpr int IndiceObservaciones = 7;
constexpr int LargoObservaciones = 254;

// Read as 0x00BBGGRR, 0xFFFF00 is red 0, green 255, blue 255.
constexpr quint32 ColorFoco = 0xFFFF00;
constexpr quint32 ColorBlanco = 0xFFFFFF;

const QString SinDescripcion = QStringLiteral("...");
const QString TituloAviso = QStringLiteral("TS - Aviso al Usuario");

void PintarFondo(QWidget* campo, quint32 colorVb) {
    QPalette paleta = campo->palette();
    paleta.setColor(QPalette::Base, ColorVb(colorVb));
    campo->setPalette(paleta);
}

QString Descripcion(const QString& texto) {
    return texto.isEmpty() ? SinDescripcion : texto;
}

bool Es(const QString& texto, const char* valor) {
    return texto.trimmed().compare(QLatin1String(valor), Qt::CaseInsensitive) == 0;
}

} // namespace

FrmDatosCupones::FrmDatosCupones(Sesion& sesion, const QString& id, QWidget* parent)
    : QDialog(parent), ID(id), sesion_(sesion) {
    setObjectName(QStringLiteral("FrmDatosCupones"));
    setWindowTitle(QStringLiteral("Datos Tarjeta de Crédito"));
    setModal(true);
    CrearCampos();
    CrearDisposicion();
    // Children are filtered only after the layout and the window settings exist, so the filter
    // covers every widget present by then. Form_Load runs last, after the fields, layout and
    // filters it relies on exist.
    InicioSistema::ConfigurarVentana(sesion_, this);
    for (QWidget* hijo : findChildren<QWidget*>())
        hijo->installEventFilter(this);
    Form_Load();
}

void FrmDatosCupones::CrearCampos() {
    for (const DefinicionCampo& definicion : Campos) {
        QWidget* campo = nullptr;
        // The list's current size is the index of the entry being built; only the Observaciones
        // entry becomes a multi-line box.
        if (txtFields.size() == IndiceObservaciones) {
            auto* texto = new QPlainTextEdit(this);
            // Tab leaves the box instead of inserting a tab character, keeping it in the tab
            // chain.
            texto->setTabChangesFocus(true);
            texto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            texto->setFixedHeight(texto->fontMetrics().lineSpacing() * 3 + 12);
            connect(texto, &QPlainTextEdit::textChanged, texto, [texto] {
                // QPlainTextEdit has no length limit, so text over 254 characters is cut back. The
                // set call fires this handler again, which then finds nothing to cut.
                if (texto->toPlainText().size() > LargoObservaciones)
                    texto->setPlainText(texto->toPlainText().left(LargoObservaciones));
            });
            campo = texto;
        } else {
            auto* linea = new QLineEdit(this);
            if (definicion.Largo > 0)
                linea->setMaxLength(definicion.Largo);
            campo = linea;
        }
        campo->setObjectName(QStringLiteral("txtFields_%1").arg(txtFields.size()));
        campo->setProperty(Corvane2::PropiedadCampo, QLatin1String(definicion.DataField));
        campo->setProperty("Tag", QLatin1String(definicion.Tag));
        txtFields << campo;
    }
    const auto etiqueta = [this](const char* nombre) {
        auto* l = new QLabel(SinDescripcion, this);
        l->setObjectName(QLatin1String(nombre));
        return l;
    };
    lblcuenta = etiqueta("lblcuenta");
    lblTC = etiqueta("lblTC");
    lblCuentaContra = etiqueta("lblCuentaContra");

    OptVentas = new QRadioButton(QStringLiteral("Ventas"), this);
    OptVentas->setObjectName(QStringLiteral("OptVentas"));
    OptCobranzas = new QRadioButton(QStringLiteral("Acreditación de la Marca"), this);
    OptCobranzas->setObjectName(QStringLiteral("OptCobranzas"));
    OptVentas->setChecked(true);

    cboUNegocio = new QComboBox(this);
    cboUNegocio->setObjectName(QStringLiteral("cboUNegocio"));
    connect(cboUNegocio, &QComboBox::currentIndexChanged, this, [this](int indice) {
        // Clearing the list reports index -1, which is ignored here.
        if (indice >= 0)
            cboUNegocio_Click();
    });

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    const auto boton = [this](const QString& clave, const QString& ayuda,
                              QStyle::StandardPixmap icono) {
        QAction* accion = Toolbar1->addAction(style()->standardIcon(icono), clave);
        accion->setObjectName(clave);
        // The key is stored as the action's data, which EjecutarAccion receives when the toolbar
        // fires. CampoConFoco finds the Consultar action by its object name.
        accion->setData(clave);
        accion->setToolTip(ayuda);
    };
    boton(QStringLiteral("Consultar"), QStringLiteral("[F5] Consultar"),
          QStyle::SP_FileDialogContentsView);
    boton(QStringLiteral("Grabar"), QStringLiteral("[F2] Grabar"), QStyle::SP_DialogSaveButton);
    boton(QStringLiteral("Salir"), QStringLiteral("[ESC] Salir"), QStyle::SP_DialogCloseButton);
    connect(Toolbar1, &QToolBar::actionTriggered, this,
            [this](QAction* accion) { EjecutarAccion(accion->data().toString()); });
}

void FrmDatosCupones::CrearDisposicion() {
    const auto texto = [this](const QString& t) { return new QLabel(t, this); };
    auto* datos = new QGridLayout;
    datos->addWidget(texto(QStringLiteral("Cuenta..............:")), 0, 0);
    datos->addWidget(txtFields[0], 0, 1);
    datos->addWidget(lblcuenta, 0, 2, 1, 2);
    datos->addWidget(texto(QStringLiteral("Fecha...............:")), 1, 0);
    datos->addWidget(txtFields[1], 1, 1);
    datos->addWidget(texto(QStringLiteral("Hora.......:")), 1, 2);
    datos->addWidget(txtFields[2], 1, 3);
    datos->addWidget(texto(QStringLiteral("Tarjeta Nº.........:")), 2, 0);
    datos->addWidget(txtFields[3], 2, 1);
    datos->addWidget(texto(QStringLiteral("Cupón Nº..........:")), 3, 0);
    datos->addWidget(txtFields[4], 3, 1);
    datos->addWidget(texto(QStringLiteral("Cuotas....:")), 3, 2);
    datos->addWidget(txtFields[5], 3, 3);
    datos->addWidget(texto(QStringLiteral("Autorización......:")), 4, 0);
    datos->addWidget(txtFields[6], 4, 1);
    datos->addWidget(texto(QStringLiteral("Importe....:")), 4, 2);
    datos->addWidget(txtFields[9], 4, 3);
    datos->addWidget(texto(QStringLiteral("Lote..................:")), 5, 0);
    datos->addWidget(txtFields[8], 5, 1);
    datos->addWidget(texto(QStringLiteral("UNegocio:")), 5, 2);
    datos->addWidget(cboUNegocio, 5, 3);
    datos->addWidget(texto(QStringLiteral("Tipo de Cupón:")), 6, 0);
    auto* tipo = new QGroupBox(this);
    tipo->setObjectName(QStringLiteral("FrameTipo"));
    auto* opciones = new QHBoxLayout(tipo);
    opciones->addWidget(OptVentas);
    opciones->addWidget(OptCobranzas);
    datos->addWidget(tipo, 6, 1, 1, 3);
    datos->addWidget(texto(QStringLiteral("Observaciones..:")), 7, 0);
    datos->addWidget(txtFields[7], 7, 1, 1, 3);
    datos->setColumnStretch(1, 1);
    datos->setColumnStretch(3, 1);

    FrameAsiento = new QGroupBox(QStringLiteral("NO HABILITADO - Datos del Asiento "), this);
    FrameAsiento->setObjectName(QStringLiteral("FrameAsiento"));
    auto* asiento = new QGridLayout(FrameAsiento);
    asiento->addWidget(new QLabel(QStringLiteral("TC"), FrameAsiento), 0, 0);
    asiento->addWidget(txtFields[10], 0, 1);
    asiento->addWidget(txtFields[11], 0, 2);
    asiento->addWidget(txtFields[12], 0, 3);
    asiento->addWidget(txtFields[13], 0, 4);
    asiento->addWidget(lblTC, 0, 5);
    asiento->addWidget(new QLabel(QStringLiteral("Cuenta:"), FrameAsiento), 1, 0);
    asiento->addWidget(txtFields[14], 1, 1, 1, 4);
    asiento->addWidget(lblCuentaContra, 1, 5);
    asiento->setColumnStretch(5, 1);
    FrameAsiento->setEnabled(false);

    auto* columna = new QVBoxLayout(this);
    columna->setMenuBar(Toolbar1);
    columna->addLayout(datos);
    columna->addWidget(FrameAsiento);

    // Each entry is chained to the previous one; the first step would pair a field with itself and
    // is skipped.
    QWidget* anterior = txtFields[OrdenTabulacion[0]];
    for (const int indice : OrdenTabulacion) {
        if (txtFields[indice] != anterior)
            setTabOrder(anterior, txtFields[indice]);
        anterior = txtFields[indice];
    }
    // The type and the unit come after the remarks; the disabled frame is
    // never reached by Enter.
    setTabOrder(txtFields[IndiceObservaciones], OptVentas);
    setTabOrder(OptVentas, OptCobranzas);
    setTabOrder(OptCobranzas, cboUNegocio);
    setTabOrder(cboUNegocio, txtFields[10]);
}

int FrmDatosCupones::exec() {
    // A coupon that vanished since the list was loaded is not shown at all.
    if (inexistente_)
        return QDialog::Rejected;
    Corvane2::AbrirVentana(this, 0);
    return QDialog::exec();
}

QWidget* FrmDatosCupones::Campo(const QString& dataField) const {
    const int indice = Corvane2::IndiceCampo(dataField, txtFields);
    // An unknown DataField yields null; the callers that dereference the result pass only names
    // present in Campos.
    return indice < 0 ? nullptr : txtFields[indice];
}

QString FrmDatosCupones::TextoCampo(const QWidget* campo) {
    if (const auto* linea = qobject_cast<const QLineEdit*>(campo))
        return linea->text();
    if (const auto* texto = qobject_cast<const QPlainTextEdit*>(campo))
        return texto->toPlainText();
    return {};
}

void FrmDatosCupones::PonerTexto(QWidget* campo, const QString& texto) {
    if (auto* linea = qobject_cast<QLineEdit*>(campo))
        linea->setText(texto);
    else if (auto* multilinea = qobject_cast<QPlainTextEdit*>(campo))
        multilinea->setPlainText(texto);
}

QLabel* FrmDatosCupones::EtiquetaDe(const QWidget* campo) const {
    if (Corvane2::EsCampo(campo, QStringLiteral("Cuenta")))
        return lblcuenta;
    if (Corvane2::EsCampo(campo, QStringLiteral("TC")))
        return lblTC;
    if (Corvane2::EsCampo(campo, QStringLiteral("CuentaContra")))
        return lblCuentaContra;
    return nullptr;
}

QString FrmDatosCupones::UNegocioElegido() const {
    // The unit code is the first four characters, trimmed: an item beginning "  12" gives "12".
    return cboUNegocio->currentText().left(4).trimmed();
}

// --- loading -------------------------------------------------------------------

void FrmDatosCupones::Form_Load() {
    MesOperativo = 0;
    NumeroAsiento = 0;
    // A blank ID means a new coupon; otherwise the stored one is loaded.
    if (ID.trimmed().isEmpty())
        Inicializa(false);
    else
        CargarCupon();
    cboUNegocio->setEnabled(true);
}

void FrmDatosCupones::Inicializa(bool MantenerPrimerosCampos) {
    // A save calls this with true and a new window with false; the flag selects Corvane2's
    // MantenerPrimeros option for the clearing.
    Corvane2::LimpiarControles(this, MantenerPrimerosCampos ? Corvane2::MantenerPrimeros : 0);
    // The defaults are read again each time, so a changed setting applies to the next coupon.
    LeerValoresPorDefecto();
    PonerTexto(Campo(QStringLiteral("TC")), TCDefault);
    PonerTexto(Campo(QStringLiteral("CuentaContra")), CuentaDefault);
    // A voucher number is drawn only when a default type exists.
    if (!TCDefault.isEmpty()) {
        Numerar();
        MostrarTipoComprobante(TCDefault);
    }
    if (!CuentaDefault.isEmpty())
        MostrarCuentaContra(CuentaDefault);
    PonerTexto(Campo(QStringLiteral("Hora")),
               QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    Campo(QStringLiteral("Cuenta"))->setFocus();
    // Reloading the units ends with cboUNegocio_Click, which draws the number again now that a
    // unit is selected, since NumeroAsiento is 0 here.
    CargarUNegocios(QString());
}

void FrmDatosCupones::LeerValoresPorDefecto() {
    // A missing key comes back as a single blank, which the trim turns into empty text, meaning no
    // default.
    TCDefault = ModGlobal::LeerParametro(sesion_, QStringLiteral("CuponesTCDefault")).trimmed();
    CuentaDefault =
        ModGlobal::LeerParametro(sesion_, QStringLiteral("CuponesCuentaDefault")).trimmed();
}

void FrmDatosCupones::MostrarTipoComprobante(const QString& tc) {
    // The description is looked up by CODIGO in VT_TA_CPTE; no match shows "...".
    lblTC->setText(Descripcion(sesion_.db.DatosTabla(QStringLiteral("VT_TA_CPTE"), tc,
                                                     QStringLiteral("DESCRIPCION"),
                                                     QStringLiteral("CODIGO"))));
}

void FrmDatosCupones::MostrarCuentaContra(const QString& cuenta) {
    PonerTexto(Campo(QStringLiteral("CuentaContra")), cuenta);
    lblCuentaContra->setText(Descripcion(sesion_.db.DatosTabla(QStringLiteral("MA_CUENTAS"), cuenta,
                                                               QStringLiteral("DESCRIPCION"),
                                                               QStringLiteral("CODIGO"))));
}

void FrmDatosCupones::CargarCupon() {
    RegistroCupon registro(sesion_);
    const std::optional<DatosCupon> cupon = registro.Cargar(ID);
    if (!cupon) {
        inexistente_ = true;
        // The flag makes exec return Rejected without showing the dialog.
        hide();
        return;
    }
    const DatosCupon& c = *cupon;
    const std::pair<const char*, QString> valores[] = {
        {"Cuenta", c.Cuenta},
        {"Fecha", c.Fecha},
        {"Hora", c.Hora},
        {"Tarjeta", c.Tarjeta},
        {"Cupon", c.Cupon},
        {"Cuotas", c.Cuotas},
        {"Autorizacion", c.Autorizacion},
        {"Observaciones", c.Observaciones},
        {"Lote", c.Lote},
        {"Importe", c.Importe},
    };
    for (const auto& [campo, valor] : valores)
        PonerTexto(Campo(QLatin1String(campo)), valor);
    (c.Tipo == QLatin1String("RTA") ? OptVentas : OptCobranzas)->setChecked(true);
    // The unit list is filled before the voucher fields are written, so the number drawn by its
    // click is overwritten below with the stored one.
    CargarUNegocios(c.UNegocio);

    // Coupons typed here keep no voucher reference; the voucher fields then
    // take the configured defaults, as for a new coupon, so that the coupon
    // can pass the checks of a save.
    const bool sinReferencia = c.AstTC.trimmed().isEmpty();
    if (sinReferencia)
        LeerValoresPorDefecto();
    const QString tc = sinReferencia ? TCDefault : c.AstTC;
    PonerTexto(Campo(QStringLiteral("TC")), tc);
    MostrarTipoComprobante(tc);
    PonerTexto(Campo(QStringLiteral("SUCURSAL")), c.Sucursal);
    PonerTexto(Campo(QStringLiteral("NUMERO")), c.Numero);
    PonerTexto(Campo(QStringLiteral("LETRA")), c.Letra);
    if (sinReferencia && !tc.isEmpty())
        Numerar();

    // When the coupon has an entry, its contra account wins. Without one, a coupon lacking a
    // voucher reference takes the default account.
    const AsientoCupon asiento = registro.BuscarAsiento(c);
    if (asiento.Encontrado && !asiento.CuentaContra.isEmpty())
        MostrarCuentaContra(asiento.CuentaContra);
    else if (sinReferencia && !CuentaDefault.isEmpty())
        MostrarCuentaContra(CuentaDefault);
    if (!asiento.Encontrado)
        return;
    // Keeping the entry's month and number makes Grabar pass them on. A non-zero NumeroAsiento
    // stops a unit change from renumbering. The voucher fields are locked.
    MesOperativo = static_cast<qint16>(asiento.MesOperativo);
    NumeroAsiento = asiento.NumeroAsiento;
    for (const char* campo : {"TC", "SUCURSAL", "NUMERO", "LETRA", "CuentaContra"})
        Campo(QLatin1String(campo))->setEnabled(false);
    cboUNegocio->setEnabled(false);
}

void FrmDatosCupones::CargarUNegocios(const QString& codigo) {
    const QStringList items = RegistroCupon(sesion_).UNegocios(codigo);
    {
        // The blocker keeps the add calls from firing cboUNegocio_Click for every item; the click
        // runs once after the first item is selected.
        const QSignalBlocker bloqueo(cboUNegocio);
        cboUNegocio->clear();
        cboUNegocio->addItems(items);
    }
    if (cboUNegocio->count() == 0)
        return;
    cboUNegocio->setCurrentIndex(0);
    cboUNegocio_Click();
}

void FrmDatosCupones::cboUNegocio_Click() {
    // A coupon tied to an accounting entry keeps its voucher number; only coupons without an entry
    // are renumbered when the unit changes.
    if (NumeroAsiento == 0)
        Numerar();
}

void FrmDatosCupones::Numerar() {
    QWidget* sucursal = Campo(QStringLiteral("SUCURSAL"));
    QWidget* numero = Campo(QStringLiteral("NUMERO"));
    QWidget* letra = Campo(QStringLiteral("LETRA"));
    QString s = TextoCampo(sucursal);
    QString n = TextoCampo(numero);
    QString l = TextoCampo(letra);
    bool modifica = false;
    // s, n and l are passed in and come back as the drawn sucursal, number and letter. `modifica`
    // comes back true when the operator may edit them, and the three fields are enabled only then.
    Numeracion(sesion_).Obtener_Nro_Comprobante(TextoCampo(Campo(QStringLiteral("TC"))), s, n, l,
                                                modifica, true, QString(), UNegocioElegido());
    PonerTexto(sucursal, s);
    PonerTexto(numero, n);
    PonerTexto(letra, l);
    for (QWidget* campo : {sucursal, numero, letra})
        campo->setEnabled(modifica);
}

// --- validation ----------------------------------------------------------------

void FrmDatosCupones::CampoValida(QWidget* Texto) {
    HayError = false;
    if (Texto == nullptr)
        return;
    // The rule is chosen by the field's DataField and is told whether a whole-form check is
    // running.
    const ResultadoCampo r = ReglasCupon(sesion_).Validar(
        Texto->property(Corvane2::PropiedadCampo).toString(), TextoCampo(Texto), ValidandoTodo);
    if (r.Texto)
        PonerTexto(Texto, *r.Texto);
    // Only fields with a description label can take the rule's description text.
    if (QLabel* etiqueta = EtiquetaDe(Texto); etiqueta && r.Etiqueta)
        etiqueta->setText(*r.Etiqueta);
    if (!r.Valido) {
        HayError = true;
        sesion_.dialogos.Mensaje(r.Mensaje, Vb::OkSolo | Vb::Critico, TituloAviso);
        Texto->setFocus();
        return;
    }
    // A valid field redraws the voucher number only when its rule asks for it.
    if (r.Numerar)
        Numerar();
}

bool FrmDatosCupones::ValidarCampos() {
    ValidandoTodo = true;
    // Fields are checked in index order, not tab order, including the disabled voucher frame. The
    // first failure stops the loop, with its message shown and the focus on that field.
    for (QWidget* campo : txtFields) {
        CampoValida(campo);
        if (HayError)
            break;
    }
    ValidandoTodo = false;
    return !HayError;
}

// --- actions -------------------------------------------------------------------

void FrmDatosCupones::EjecutarAccion(const QString& accion) {
    if (Es(accion, "CONSULTAR")) {
        Consultar();
        return;
    }
    if (Es(accion, "SALIR")) {
        hide();
        return;
    }
    if (!Es(accion, "GRABAR"))
        return;
    // Each pass saves once; a duplicate number draws a new one and retries. With intentos running
    // 0 to 4 that is five saves, and the sixth pass warns instead and drops the number.
    for (int intentos = 0;; ++intentos) {
        if (intentos > 4) {
            sesion_.dialogos.Mensaje(QStringLiteral("Se ha detectado la numeracion duplicada!") +
                                         QStringLiteral("\r\n") +
                                         QStringLiteral("Cambie la misma y vuelva a intentarlo!"),
                                     Vb::OkSolo | Vb::Informacion, QStringLiteral("Atención"));
            NumeroAsignado.clear();
            return;
        }
        Grabar();
        if (!Duplicado)
            break;
        HayError = false;
        Duplicado = false;
        Numerar();
        // The drawn number is remembered as sucursal, blank, number and letter: "0001", "00000045"
        // and "A" give "0001 00000045A".
        NumeroAsignado = TextoCampo(Campo(QStringLiteral("SUCURSAL"))) + QLatin1Char(' ') +
                         TextoCampo(Campo(QStringLiteral("NUMERO"))) +
                         TextoCampo(Campo(QStringLiteral("LETRA")));
    }
    // The number is announced only when a retry drew it; a save that succeeds at once, or one that
    // failed, shows nothing.
    if (!HayError && !NumeroAsignado.isEmpty())
        sesion_.dialogos.Mensaje(QStringLiteral("El numero asignado es: ") + NumeroAsignado,
                                 Vb::OkSolo | Vb::Informacion, QStringLiteral("Aviso al Operador"));
    NumeroAsignado.clear();
}

void FrmDatosCupones::Consultar() {
    // CampoActual is the field that last got the focus, set by CampoConFoco.
    QWidget* campo = CampoActual;
    if (campo == nullptr)
        return;
    const QString tag = campo->property("Tag").toString();
    if (Es(tag, "FECHA")) {
        const QDate actual = Corvane2::LeerFecha(TextoCampo(campo));
        if (const auto elegida =
                sesion_.dialogos.ElegirFecha(actual.isValid() ? actual : QDate::currentDate()))
            PonerTexto(campo, elegida->toString(QStringLiteral("dd/MM/yyyy")));
    } else if (Es(tag, "MA_CUENTAS") || Es(tag, "VT_TA_CPTE")) {
        Lib_ClsCons3& consultas = Consultas(sesion_);
        consultas.CampoDevuelto = QStringLiteral("CODIGO");
        // The account lookup is limited to accounts with MEDIODEPAGO 'TJ'. The voucher types are
        // unfiltered, and the chosen CODIGO is written into the field.
        consultas.ConsultaSearch(
            tag.trimmed(), Es(tag, "MA_CUENTAS") ? QStringLiteral("MEDIODEPAGO='TJ'") : QString());
        PonerTexto(campo, Corvane2::ValorCampo(consultas.ValorDevuelto));
    }
    campo->setFocus();
    // A synthetic Enter then validates the value and moves on, as if typed.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    TeclaDeCampo(campo, &enter);
}

void FrmDatosCupones::Grabar() {
    if (!ValidarCampos())
        return;
    const auto texto = [this](const char* campo) {
        return TextoCampo(Campo(QLatin1String(campo)));
    };
    DatosCupon c;
    c.Cuenta = texto("Cuenta");
    c.Fecha = texto("Fecha");
    c.Hora = texto("Hora");
    c.Tarjeta = texto("Tarjeta");
    c.Cupon = texto("Cupon");
    c.Autorizacion = texto("Autorizacion");
    c.Cuotas = texto("Cuotas");
    c.Observaciones = texto("Observaciones");
    // Unlike UNegocioElegido, the code is stored as its first four characters right-aligned to
    // width 4.
    c.UNegocio = Corvane2::AlinearDerecha(cboUNegocio->currentText().left(4), 4);
    // Ventas is stored as "RTA" and the other option as "COBR", matching the "RTA" test in
    // CargarCupon.
    c.Tipo = OptVentas->isChecked() ? QStringLiteral("RTA") : QStringLiteral("COBR");
    c.Lote = texto("Lote");
    c.Importe = texto("Importe");

    QString descripcion;
    const ResultadoGrabacion resultado =
        RegistroCupon(sesion_).Grabar(c, ID, MesOperativo, NumeroAsiento, descripcion);
    if (resultado == ResultadoGrabacion::Duplicado) {
        Duplicado = true;
        return;
    }
    if (resultado == ResultadoGrabacion::Fallido) {
        // Nothing was stored: the operator must not be told of a number.
        HayError = true;
        sesion_.dialogos.Mensaje(descripcion, Vb::OkSolo | Vb::Critico, TituloAviso);
        return;
    }
    // An edited coupon emits ListaModificada and hides the window; a new one stays open for the
    // next entry.
    if (!ID.trimmed().isEmpty()) {
        emit ListaModificada();
        ID.clear();
        hide();
    }
    ID.clear();
    MesOperativo = 0;
    NumeroAsiento = 0;
    // Either way the window returns to a new, blank coupon with freshly drawn numbers.
    Inicializa(true);
}

// --- keys and focus --------------------------------------------------------------

bool FrmDatosCupones::TeclaDeVentana(int tecla) {
    switch (tecla) {
    case Qt::Key_F2:
        EjecutarAccion(QStringLiteral("GRABAR"));
        return true;
    case Qt::Key_F5:
        EjecutarAccion(QStringLiteral("CONSULTAR"));
        return true;
    case Qt::Key_Escape:
        EjecutarAccion(QStringLiteral("SALIR"));
        return true;
    default:
        return false;
    }
}

bool FrmDatosCupones::TeclaDeCampo(QWidget* campo, QKeyEvent* evento) {
    // Enter validates the field and, unless that failed or the field is Observaciones, moves to
    // the next one; in Observaciones, Enter therefore neither moves nor breaks the line.
    if (Corvane2::EsTeclaEnter(evento->key())) {
        CampoValida(campo);
        if (!HayError && !Corvane2::EsCampo(campo, QStringLiteral("Observaciones")))
            Corvane2::EnterComoTab(campo);
        return true; // the carriage return never reaches the box
    }
    const QString tecleado = evento->text();
    if (tecleado.isEmpty())
        return false;
    if (Corvane2::EsCampo(campo, QStringLiteral("Fecha"))) {
        auto* fecha = qobject_cast<QLineEdit*>(campo);
        // A slash is added when the text has two or five characters, before the key lands: with
        // "12", typing 0 gives "12/0". Backspace is excluded so erasing does not add one.
        if (fecha && evento->key() != Qt::Key_Backspace &&
            (fecha->text().size() == 2 || fecha->text().size() == 5)) {
            fecha->setText(fecha->text() + QLatin1Char('/'));
            fecha->end(false);
        }
        return false;
    }
    const int original = tecleado.at(0).unicode();
    const int filtrado = Corvane2::FiltrarTecla(original);
    // FiltrarTecla either keeps the character (the key goes through), returns 0 (the key is
    // swallowed) or returns a replacement, which is inserted instead of the key.
    if (filtrado == original)
        return false;
    if (filtrado != 0) {
        if (auto* linea = qobject_cast<QLineEdit*>(campo))
            linea->insert(QString(QChar(filtrado)));
        else if (auto* texto = qobject_cast<QPlainTextEdit*>(campo))
            texto->insertPlainText(QString(QChar(filtrado)));
    }
    return true;
}

void FrmDatosCupones::CampoConFoco(QWidget* campo) {
    CampoActual = campo;
    PintarFondo(campo, ColorFoco);
    if (auto* linea = qobject_cast<QLineEdit*>(campo))
        linea->selectAll();
    else if (auto* texto = qobject_cast<QPlainTextEdit*>(campo))
        texto->selectAll();
    // Consultar is usable only in fields with a Tag, so in Hora or Importe it is disabled.
    Toolbar1->findChild<QAction*>(QStringLiteral("Consultar"))
        ->setEnabled(!campo->property("Tag").toString().isEmpty());
}

void FrmDatosCupones::CampoSinFoco(QWidget* campo) {
    PintarFondo(campo, ColorBlanco);
}

bool FrmDatosCupones::eventFilter(QObject* objeto, QEvent* evento) {
    auto* widget = qobject_cast<QWidget*>(objeto);
    const bool esCampo = widget != nullptr && txtFields.contains(widget);
    if (evento->type() == QEvent::KeyPress && widget != nullptr && widget->window() == this) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (TeclaDeVentana(tecla->key()))
            return true;
        if (esCampo)
            return TeclaDeCampo(widget, tecla);
    }
    if (esCampo && evento->type() == QEvent::FocusIn)
        CampoConFoco(widget);
    else if (esCampo && evento->type() == QEvent::FocusOut)
        CampoSinFoco(widget);
    return QDialog::eventFilter(objeto, evento);
}

void FrmDatosCupones::keyPressEvent(QKeyEvent* evento) {
    // F2, F5 and Esc that reach the dialog itself act as in the fields; Esc thus goes to the Salir
    // action instead of the dialog's own reject.
    if (TeclaDeVentana(evento->key()))
        return;
    // Enter belongs to the fields; it never presses a default button here.
    if (Corvane2::EsTeclaEnter(evento->key()))
        return;
    QDialog::keyPressEvent(evento);
}
