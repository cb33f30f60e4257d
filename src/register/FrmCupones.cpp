/*
 * Builds a main window with five filter fields, a row of buttons for F1–F9 and Esc, and a paged
 * grid. The window is loaded from SQL that ListaCupones builds from the filters. One
 * application-wide event filter routes everything: window keys, focus and keys for each filter
 * field, and showing or hiding the help frame. The filter fields are found by their DataField
 * property, and their Tag property decides what F5 opens. Dialogs that change data call back to
 * reload the grid, and RecargarSiCargada reloads only when the list has already been loaded. The
 * constructor also fills in the session's report runner and query setup when they are not set.
 */
#include "FrmCupones.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "ConciliacionAutomatica.h"
#include "ConciliacionManual.h"
#include "Corvane2.h"
#include "EjecutorReportesPdf.h"
#include "FrmConcTarjetas.h"
#include "FrmCuponesReportes.h"
#include "FrmDatosCupones.h"
#include "FrmRecepcionCupon.h"
#include "FrmRecepcionCuponLiq.h"
#include "GrillaFlex.h"
#include "InicioSistema.h"
#include "Lib_ClsCons3.h"
#include "ListaCupones.h"
#include "ModGlobal.h"
#include "Recordset.h"
#include "Sesion.h"
#include "TsDbGrid.h"
#include "Vb.h"

namespace {

// One filter field: the value of its DataField property, the value of its Tag property (which
// decides what F5 offers), and its maximum length.
struct DefinicionCampo {
    const char* DataField;
    const char* Tag;
    int Largo;
};

// Array order is the field's index in txtFields. CrearFiltros places txtFields[0] to [4] under
// fixed labels, so reordering moves fields under other labels, while Campo() still finds them by
// DataField.
constexpr DefinicionCampo Campos[] = {
    {"FechaDesde", "Fecha", 10},           {"FechaHasta", "Fecha", 10},
    {"CuentaDesde", "MA_CUENTAS", 15},     {"CuentaHasta", "MA_CUENTAS", 15},
    {"UNegocio", "V_TA_UNIDADNEGOCIO", 4},
};

constexpr quint32 ColorFocoFiltro = 0xFFFF00;
constexpr quint32 ColorBlanco = 0xFFFFFF;

// Shown in frmHelp, which a click on ImgHelp toggles.
const QString TextoAyuda = QStringLiteral(
    "Los registros resaltados con color en el campo 'Cuenta' son editables.          Los "
    "registros resaltados con color en el campo 'FechaHora' están sin conciliar.  Para editar un "
    "registro debe seleccionarlo y presionar la tecla Entrer.          Para eliminar un registro "
    "debe seleccionarlo y presionar la tecla Delete o Supr.");

// Colors the edit area of the field through the Base palette role, from a color given as an
// integer.
void PintarFondo(QLineEdit* campo, quint32 colorVb) {
    QPalette paleta = campo->palette();
    paleta.setColor(QPalette::Base, ColorVb(colorVb));
    campo->setPalette(paleta);
}

} // namespace

// The order matters: CrearBotones casts central->layout() to the QVBoxLayout made here, and adds
// its row after the filters and help frame but before the grid.
FrmCupones::FrmCupones(Sesion& sesion, QWidget* parent) : QMainWindow(parent), sesion_(sesion) {
    setObjectName(QStringLiteral("FrmCupones"));
    setWindowTitle(QStringLiteral("Fendral de Tarjetas"));
    auto* central = new QWidget(this);
    auto* columna = new QVBoxLayout(central);
    setCentralWidget(central);
    CrearFiltros(central);
    columna->addWidget(Frame1);
    columna->addWidget(frmHelp);
    CrearBotones(central);

    CrearGrilla(central);
    columna->addWidget(TsDbGrid1, 1);
    // A replaceable callback used by F2 (with an empty id) and by Enter on an editable row (with
    // the row's id). By default it opens the modal data window.
    AbrirDatosCupones = [this](const QString& id) { MostrarDatosCupones(id); };
    // Moving the mouse over the window hides the help frame.
    setMouseTracking(true);
    // Without mouse tracking, MouseMove events arrive only while a button is held, and the help
    // frame would stay open.
    central->setMouseTracking(true);
    resize(1000, 650);
    // Installed on the whole application so that keys pressed in any child, including the grid,
    // reach TeclaDeVentana. The destructor removes it.
    qApp->installEventFilter(this);

    // Only fills in what is missing, so a runner or query setup placed in the session earlier is
    // kept.
    if (!sesion_.Reportes)
        sesion_.Reportes = std::make_shared<EjecutorReportesPdf>(sesion_);
    if (!sesion_.PrepararConsultas)
        sesion_.PrepararConsultas = PrepararConsultas;
}

FrmCupones::~FrmCupones() {
    qApp->removeEventFilter(this);
}

void FrmCupones::CrearFiltros(QWidget* central) {
    Frame1 = new QGroupBox(central);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* fila = new QHBoxLayout(Frame1);
    for (const DefinicionCampo& definicion : Campos) {
        auto* campo = new QLineEdit(Frame1);
        // The names number the fields from 0, in the order of Campos.
        campo->setObjectName(QStringLiteral("txtFields_%1").arg(txtFields.size()));
        campo->setProperty("DataField", QLatin1String(definicion.DataField));
        campo->setProperty("Tag", QLatin1String(definicion.Tag));
        campo->setMaxLength(definicion.Largo);
        // As wide as the longest value the field takes, not wider.
        campo->setMaximumWidth(
            campo->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (definicion.Largo + 2) + 12);
        // Width example: Largo 10 gives 12 zero-widths plus 12 pixels. Focus and key events of
        // each field are handled in eventFilter.
        campo->installEventFilter(this);
        txtFields << campo;
    }
    const auto etiqueta = [this](const QString& texto) { return new QLabel(texto, Frame1); };
    fila->addWidget(etiqueta(QStringLiteral("Fecha......:")));
    fila->addWidget(txtFields[0]);
    fila->addWidget(etiqueta(QStringLiteral("hasta")));
    fila->addWidget(txtFields[1]);
    fila->addWidget(etiqueta(QStringLiteral("Cuenta:")));
    fila->addWidget(txtFields[2]);
    fila->addWidget(etiqueta(QStringLiteral("hasta")));
    fila->addWidget(txtFields[3]);
    fila->addWidget(etiqueta(QStringLiteral("UNegocio.:")));
    fila->addWidget(txtFields[4]);
    ChkConciliados = new QCheckBox(QStringLiteral("Inc. Conciliados"), Frame1);
    ChkConciliados->setObjectName(QStringLiteral("ChkConciliados"));
    fila->addWidget(ChkConciliados);
    fila->addStretch();
    ImgHelp = new QLabel(Frame1);
    ImgHelp->setObjectName(QStringLiteral("ImgHelp"));
    // The icon acts as a button: eventFilter toggles the help frame on a press.
    ImgHelp->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(20, 20));
    ImgHelp->setCursor(Qt::PointingHandCursor);
    ImgHelp->installEventFilter(this);
    fila->addWidget(ImgHelp);

    frmHelp = new QFrame(central);
    frmHelp->setObjectName(QStringLiteral("frmHelp"));
    frmHelp->setFrameShape(QFrame::Box);
    auto* ayuda = new QLabel(TextoAyuda, frmHelp);
    ayuda->setWordWrap(true);
    auto* capaAyuda = new QVBoxLayout(frmHelp);
    capaAyuda->addWidget(ayuda);
    // Hidden at start. Only a click on the icon shows it, and a mouse move elsewhere in the window
    // hides it.
    frmHelp->hide();
}

QPushButton* FrmCupones::Boton(const char* nombre, const QString& texto, const QString& ayuda) {
    auto* boton = new QPushButton(texto, centralWidget());
    boton->setObjectName(QLatin1String(nombre));
    boton->setToolTip(ayuda);
    // Tab focus only, so clicking a button leaves the focus and CampoActual on the filter field.
    // F5 relies on that to act on that field.
    boton->setFocusPolicy(Qt::TabFocus);
    return boton;
}

void FrmCupones::CrearBotones(QWidget* central) {
    cmdCargar = Boton("cmdCargar", QStringLiteral("[F1] Cargar"), QStringLiteral("Cargar Grilla"));
    cmdManual =
        Boton("cmdManual", QStringLiteral("[F2] Manual"), QStringLiteral("[F2] Carga Manual"));
    cmdInterface = Boton("cmdInterface", QStringLiteral("[F3] Recepción de Locales"),
                         QStringLiteral("[F3] Recepción de Locales"));
    cmdInterLiq = Boton("cmdInterLiq", QStringLiteral("[F4] Recpción de Liquidación"),
                        QStringLiteral("[F4] Recepción de Liquidaciones"));
    cmdConsultar =
        Boton("cmdConsultar", QStringLiteral("[F5]  Consultar"), QStringLiteral("[F5] Consultar"));
    CmdConciliar = Boton("CmdConciliar", QStringLiteral("[F6] Conciliación Automática"),
                         QStringLiteral("[F6] Conciliación Automática"));
    cmdConcManual = Boton("cmdConcManual", QStringLiteral("[F7] Conciliación Manual"),
                          QStringLiteral("[F7] Conciliación Manual"));
    cmdConcManualMult = Boton("cmdConcManualMult", QStringLiteral("[F8] Conciliación Múltiple"),
                              QStringLiteral("[F8] Conciliación Múltiple"));
    cmdReporte =
        Boton("cmdReporte", QStringLiteral("[F9] Reportes"), QStringLiteral("[F9] Reportes"));
    cmdSalir = Boton("cmdSalir", QStringLiteral("[ESC] Salir"), QStringLiteral("[Esc] Salir"));

    auto* fila = new QHBoxLayout;
    // The first nine buttons are in the same order as porTecla in TeclaDeVentana, which maps F1–F9
    // by position.
    for (QPushButton* b : {cmdCargar, cmdManual, cmdInterface, cmdInterLiq, cmdConsultar,
                           CmdConciliar, cmdConcManual, cmdConcManualMult, cmdReporte, cmdSalir})
        fila->addWidget(b);
    // Relies on the central widget's layout being the QVBoxLayout created in the constructor.
    static_cast<QVBoxLayout*>(central->layout())->addLayout(fila);

    connect(cmdCargar, &QPushButton::clicked, this, &FrmCupones::cmdCargar_Click);
    connect(cmdManual, &QPushButton::clicked, this, &FrmCupones::cmdManual_Click);
    connect(cmdInterface, &QPushButton::clicked, this, &FrmCupones::cmdInterface_Click);
    connect(cmdInterLiq, &QPushButton::clicked, this, &FrmCupones::cmdInterLiq_Click);
    connect(cmdConsultar, &QPushButton::clicked, this, &FrmCupones::cmdConsultar_Click);
    connect(CmdConciliar, &QPushButton::clicked, this, &FrmCupones::CmdConciliar_Click);
    connect(cmdConcManual, &QPushButton::clicked, this, &FrmCupones::cmdConcManual_Click);
    connect(cmdConcManualMult, &QPushButton::clicked, this, &FrmCupones::cmdConcManualMult_Click);
    connect(cmdReporte, &QPushButton::clicked, this, &FrmCupones::cmdReporte_Click);
    connect(cmdSalir, &QPushButton::clicked, this, &FrmCupones::cmdSalir_Click);
}

void FrmCupones::CrearGrilla(QWidget* central) {
    TsDbGrid1 = new TsDbGrid(sesion_, central);
    TsDbGrid1->setObjectName(QStringLiteral("TsDbGrid1"));
    TsDbGrid1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(TsDbGrid1, &TsDbGrid::CargarPagina, this,
            [this](int&) { ListaCupones::PintarGrilla(sesion_, *MsFlexGrid()); });
    // A direct connection makes the slot run inside the emit, so a change to the int references
    // reaches the grid before the signal returns.
    connect(TsDbGrid1, &TsDbGrid::MSFlexGridKeyDown, this, &FrmCupones::TeclaGrilla,
            Qt::DirectConnection);
}

bool FrmCupones::Form_Load(const QString& lineaComandos) {
    return InicioSistema::IniciarSistema(sesion_, lineaComandos);
}

FiltrosCupones FrmCupones::Filtros() const {
    FiltrosCupones f;
    // Each value is read by DataField, not by position, so the order of Campos does not matter
    // here.
    f.FechaDesde = Campo("FechaDesde")->text();
    f.FechaHasta = Campo("FechaHasta")->text();
    f.CuentaDesde = Campo("CuentaDesde")->text();
    f.CuentaHasta = Campo("CuentaHasta")->text();
    f.UNegocio = Campo("UNegocio")->text();
    return f;
}

QLineEdit* FrmCupones::Campo(const char* dataField) const {
    // QList::value gives nullptr when the index is outside the list.
    return txtFields.value(Corvane2::IndiceCampo(QLatin1String(dataField), txtFields));
}

GrillaFlex* FrmCupones::MsFlexGrid() const {
    return TsDbGrid1->MsFlexGrid();
}

QList<qlonglong> FrmCupones::IdsSeleccionados() const {
    return ListaCupones::IdsElegidos(*MsFlexGrid());
}

void FrmCupones::cmdCargar_Click() {
    // The grid reports its own failures through the data-access class.
    ultimaSentencia_ = ListaCupones::Sentencia(Filtros(), ChkConciliados->isChecked());
    // The key, the SQL and the page size are set before LoadTsDBGrid, which loads with them.
    TsDbGrid1->SetPrimaryKey(QStringLiteral("ID"));
    TsDbGrid1->SetSql(ultimaSentencia_);
    TsDbGrid1->SetPageSize(ListaCupones::TamanoPagina);
    TsDbGrid1->LoadTsDBGrid();
}

void FrmCupones::TeclaGrilla(int& codigo, int& shift) {
    Q_UNUSED(shift);
    // Enter opens only rows that ListaCupones reports as editable. Delete asks first, then removes
    // every selected row and reloads.
    GrillaFlex& grilla = *MsFlexGrid();
    if (Corvane2::EsTeclaEnter(codigo)) {
        const int fila = grilla.Row();
        if (ListaCupones::EsEditable(grilla, fila))
            EditarCupon(ListaCupones::IdDeFila(grilla, fila));
        return;
    }
    if (codigo != Qt::Key_Delete)
        return;
    const int respuesta = sesion_.dialogos.Mensaje(
        QStringLiteral("¿Está seguro de eliminar el/los registro/s seleccinado/s?"),
        Vb::Pregunta | Vb::SiNo, QStringLiteral("TS - ATENCION"));
    // Any answer other than Yes leaves the records untouched.
    if (respuesta != Vb::Si)
        return;
    ListaCupones::EliminarCupones(sesion_, grilla);
    cmdCargar_Click();
    // The key code is a reference; after a deletion it is set to 0 for the caller.
    codigo = 0;
}

void FrmCupones::cmdConsultar_Click() {
    // Acts on the last filter field that took focus. Nothing happens until one has.
    QLineEdit* campo = CampoActual;
    if (!campo)
        return;
    const QString tag = campo->property("Tag").toString();
    if (tag == QLatin1String("Fecha")) {
        // The date picker starts at the field's date, or at today when the text is not a readable
        // date.
        const QDate inicial = Corvane2::LeerFecha(campo->text());
        if (const std::optional<QDate> fecha =
                sesion_.dialogos.ElegirFecha(inicial.isValid() ? inicial : QDate::currentDate()))
            campo->setText(fecha->toString(QStringLiteral("dd/MM/yyyy")));
    } else if (tag == QLatin1String("MA_CUENTAS") || tag == QLatin1String("V_TA_UNIDADNEGOCIO")) {
        Lib_ClsCons3& consultas = Consultas(sesion_);
        consultas.CampoDevuelto = QStringLiteral("CODIGO");
        // The lookup is named by the Tag, and returns the CODIGO column. For accounts, the list is
        // limited by the MEDIODEPAGO condition.
        consultas.ConsultaSearch(tag, tag == QLatin1String("MA_CUENTAS")
                                          ? QStringLiteral("MEDIODEPAGO='TJ'")
                                          : QString());
        campo->setText(consultas.ValorDevuelto.toString());
    } else {
        return;
    }
    // After a choice, focus comes back and the field is handled as if Enter were pressed: it is
    // validated, then focus moves on.
    RecuperarFoco(campo);
    EnterEnCampo(campo);
}

void FrmCupones::cmdReporte_Click() {
    FrmCuponesReportes opciones(sesion_, *this, this);
    opciones.exec();
}

void FrmCupones::ShowReport(int indice, bool cupones) {
    // Prints with the filters as they are now, not as they were at the last F1.
    ReporteCupones::Imprimir(sesion_, Filtros(), indice, cupones);
}

void FrmCupones::ValidarFiltro(QLineEdit* campo) {
    // Reset first, and set only by a bad date. An account that is not found leaves it false, so
    // Enter still moves on.
    HayError = false;
    const QString dataField = campo->property("DataField").toString();
    if (dataField == QLatin1String("CuentaDesde") || dataField == QLatin1String("CuentaHasta")) {
        QString codigo = campo->text().trimmed();
        if (codigo.isEmpty())
            return;
        bool porOpcional = false;
        // BuscarCuenta may rewrite the code, and the field takes the new text only when the search
        // succeeds. An empty code skips the search.
        if (ModGlobal::BuscarCuenta(sesion_, codigo, nullptr, true, porOpcional))
            campo->setText(codigo);
        return;
    }
    if (dataField == QLatin1String("FechaDesde") || dataField == QLatin1String("FechaHasta")) {
        if (Corvane2::EsFecha(campo->text().trimmed()))
            return;
        HayError = true;
        sesion_.dialogos.Mensaje(QStringLiteral("Debe ingresar un formato de fecha válido"),
                                 Vb::Critico, QStringLiteral("TS - Aviso al Usuairo"));
        RecuperarFoco(campo);
    }
}

void FrmCupones::EnterEnCampo(QLineEdit* campo) {
    ValidarFiltro(campo);
    // Moves to the next field only when validation passed. A bad date keeps the focus in the
    // field.
    if (!HayError)
        Corvane2::EnterComoTab(campo);
}

bool FrmCupones::TeclaEnCampo(QLineEdit* campo, QKeyEvent* tecla) {
    if (Corvane2::EsTeclaEnter(tecla->key())) {
        EnterEnCampo(campo);
        return true;
    }
    const QString texto = tecla->text();
    // Only a single typed character without Ctrl or Alt is filtered. The result decides: the same
    // character passes through, 0 swallows the key, and any other value is inserted in its place.
    if (texto.size() != 1 || tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const int filtrado = Corvane2::FiltrarTecla(texto.at(0).unicode());
    if (filtrado == texto.at(0).unicode())
        return false;
    if (filtrado != 0)
        campo->insert(QString(QChar(filtrado)));
    return true;
}

void FrmCupones::cmdSalir_Click() {
    close();
}

// Closing this window ends the whole application, including any workbench window opened with F8.
void FrmCupones::closeEvent(QCloseEvent* evento) {
    evento->accept();
    QApplication::quit();
}

bool FrmCupones::TeclaDeVentana(int tecla) {
    QPushButton* const porTecla[] = {cmdCargar,     cmdManual,         cmdInterface,
                                     cmdInterLiq,   cmdConsultar,      CmdConciliar,
                                     cmdConcManual, cmdConcManualMult, cmdReporte};
    // The Qt key codes for F1 to F9 are consecutive, so F5 gives index 4, which is cmdConsultar. A
    // key for a disabled button is still consumed.
    if (tecla >= Qt::Key_F1 && tecla <= Qt::Key_F9) {
        QPushButton* boton = porTecla[tecla - Qt::Key_F1];
        if (boton->isEnabled())
            boton->click();
        return true;
    }
    if (tecla == Qt::Key_Escape) {
        cmdSalir->click();
        return true;
    }
    return false;
}

void FrmCupones::CampoConFoco(QLineEdit* campo) {
    CampoActual = campo;
    PintarFondo(campo, ColorFocoFiltro);
    campo->selectAll();
    // F5 is offered only for fields that have a Tag.
    cmdConsultar->setEnabled(!campo->property("Tag").toString().isEmpty());
}

// A dialog that closes does not always give the keyboard back to the window
// it was opened from (no window manager, or none that follows its owner):
// the window takes it back itself.
void FrmCupones::RecuperarFoco(QLineEdit* campo) {
    // Activating the window first makes setFocus take effect, since focus in an inactive window
    // does not reach the keyboard.
    if (!isActiveWindow())
        activateWindow();
    campo->setFocus(Qt::OtherFocusReason);
}

void FrmCupones::CampoSinFoco(QLineEdit* campo) {
    PintarFondo(campo, ColorBlanco);
}

bool FrmCupones::eventFilter(QObject* objeto, QEvent* evento) {
    auto* widget = qobject_cast<QWidget*>(objeto);
    // window() == this limits window keys to widgets of this window, so a dialog opened from it
    // keeps its own F-keys and Esc.
    if (evento->type() == QEvent::KeyPress && widget && widget->window() == this) {
        if (TeclaDeVentana(static_cast<QKeyEvent*>(evento)->key()))
            return true;
    }
    auto* campo = qobject_cast<QLineEdit*>(objeto);
    // Window keys were handled just above, so F1–F9 and Esc never reach TeclaEnCampo.
    if (campo && txtFields.contains(campo)) {
        if (evento->type() == QEvent::FocusIn)
            CampoConFoco(campo);
        else if (evento->type() == QEvent::FocusOut)
            CampoSinFoco(campo);
        else if (evento->type() == QEvent::KeyPress &&
                 TeclaEnCampo(campo, static_cast<QKeyEvent*>(evento)))
            return true;
    }
    // Moves over the icon or inside the help frame do not hide it, so the help can be read with
    // the pointer on it.
    if (evento->type() == QEvent::MouseMove && widget && widget->window() == this &&
        objeto != ImgHelp && !frmHelp->isAncestorOf(widget) && widget != frmHelp)
        frmHelp->hide();
    if (objeto == ImgHelp && evento->type() == QEvent::MouseButtonPress) {
        frmHelp->setVisible(!frmHelp->isVisible());
        return true;
    }
    return QMainWindow::eventFilter(objeto, evento);
}

void FrmCupones::MostrarDatosCupones(const QString& id) {
    FrmDatosCupones ventana(sesion_, id, this);
    // The list reloads whenever the data window reports a change, even while the window is still
    // open.
    connect(&ventana, &FrmDatosCupones::ListaModificada, this, &FrmCupones::cmdCargar_Click);
    // exec() returns at once when the coupon no longer exists.
    ventana.exec();
}

void FrmCupones::cmdManual_Click() {
    if (AbrirDatosCupones)
        AbrirDatosCupones(QString());
}

void FrmCupones::EditarCupon(qlonglong id) {
    // Emitted before the data window opens, so a connected slot runs first.
    emit EdicionPedida(id);
    if (AbrirDatosCupones)
        AbrirDatosCupones(QString::number(id));
}

void FrmCupones::cmdInterface_Click() {
    FrmRecepcionCupon ventana(sesion_, this);
    // Received coupons reload the list only if F1 had already loaded it.
    connect(&ventana, &FrmRecepcionCupon::CuponesRecibidos, this, &FrmCupones::RecargarSiCargada);
    ventana.exec();
}

void FrmCupones::cmdInterLiq_Click() {
    FrmRecepcionCuponLiq ventana(sesion_, this);
    // The collections just received are listed, also when the list was empty.
    connect(&ventana, &FrmRecepcionCuponLiq::LiquidacionRecibida, this,
            &FrmCupones::cmdCargar_Click);
    ventana.exec();
}

void FrmCupones::CmdConciliar_Click() {
    // A temporary object that runs once. Its callback reloads the list only if it was already
    // loaded.
    ConciliacionAutomatica(sesion_, [this] { RecargarSiCargada(); }).Ejecutar();
}

void FrmCupones::cmdConcManual_Click() {
    ConciliacionManual(sesion_, [this] { RecargarSiCargada(); }).Ejecutar();
}

void FrmCupones::cmdConcManualMult_Click() {
    // The workbench stays open beside the list; a second F8 brings it back.
    if (Mesa) {
        Mesa->showMaximized();
        Mesa->raise();
        Mesa->activateWindow();
        return;
    }
    // No parent, so it is a separate top-level window. WA_DeleteOnClose frees it when it is
    // closed.
    auto* mesa = new FrmConcTarjetas(sesion_);
    mesa->setAttribute(Qt::WA_DeleteOnClose);
    Mesa = mesa;
    mesa->show();
}

void FrmCupones::RecargarSiCargada() {
    // The list stays empty until F1; once loaded it follows the changes.
    if (!UltimaSentencia().isEmpty())
        cmdCargar_Click();
}
