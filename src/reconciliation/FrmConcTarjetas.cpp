/*
 * Builds the card-coupon reconciliation window and keeps it in step with mesa_, which holds the
 * header fields, the two coupon lists, their totals and the enabled states. Each action first
 * copies the screen into mesa_ (LeerCampos, toggles, edits), then calls one of its commands, then
 * redraws everything from it with Mostrar. mesa_ can also ask for a redraw or a command-bar change
 * through its two callbacks. Focus colouring, field validation, right-button lookups and key
 * filtering all run through eventFilter. F9, F6 and the command bar reach the same commands. The
 * mostrando_ and validando_ flags keep redraws and validations from re-entering each other.
 */
#include "FrmConcTarjetas.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Corvane2.h"
#include "InicioSistema.h"
#include "Sesion.h"
#include "UtilKiv.h"

namespace {

// Property under which each header field carries its label text from MesaConciliacion.
const char* const PropiedadEtiqueta = "Tag";
const QColor ColorFoco(0, 255, 255); // &HFFFF00 in the suite's blue-green-red order
const QColor ColorSinFoco(255, 255, 255);

// Sample texts whose width gives each column's width (0: hidden).
const std::array<QString, 10> MuestrasColumnas = {QStringLiteral("XXX"),
                                                  QStringLiteral("XXXXXXXXX"),
                                                  QStringLiteral("XXXXXXXXXXXXX"),
                                                  QStringLiteral("XXXXXXXX"),
                                                  QStringLiteral("XXXXXXXX"),
                                                  QStringLiteral("XXXXXXXXXX"),
                                                  QStringLiteral("XXXXXXXXXXXXXX"),
                                                  QStringLiteral("XXXXX"),
                                                  QString(),
                                                  QString()};

QLabel* Etiqueta(const QString& texto, QWidget* padre) {
    return new QLabel(texto, padre);
}

} // namespace

// Draws the 64 group icons once, on first use, and keeps them in a static vector whose slot 0
// stays empty. GrupoLibre gets a grey cross and every other number a disc whose hue steps by 47
// degrees: 2 gives hue 94, and 8 gives 16 (376 mod 360). Numbers outside 1 to 64 fall back to icon
// 1.
QIcon FrmConcTarjetas::IconoGrupo(int imagen) {
    static std::vector<QIcon> iconos;
    if (iconos.empty()) {
        iconos.resize(65);
        for (int n = 1; n <= 64; ++n) {
            QPixmap dibujo(16, 16);
            dibujo.fill(Qt::transparent);
            QPainter pintor(&dibujo);
            pintor.setRenderHint(QPainter::Antialiasing);
            if (n == GrupoLibre) {
                pintor.setPen(QPen(Qt::darkGray, 2));
                pintor.drawLine(4, 4, 12, 12);
                pintor.drawLine(12, 4, 4, 12);
            } else {
                pintor.setPen(Qt::NoPen);
                pintor.setBrush(QColor::fromHsv((n * 47) % 360, 200, 220));
                pintor.drawEllipse(2, 2, 12, 12);
            }
            iconos[n] = QIcon(dibujo);
        }
    }
    return iconos.at(imagen < 1 || imagen > 64 ? 1 : imagen);
}

FrmConcTarjetas::FrmConcTarjetas(Sesion& sesion, QWidget* parent)
    : QWidget(parent, Qt::Window), sesion_(sesion), mesa_(sesion) {
    setObjectName(QStringLiteral("FrmConcTarjetas"));
    setWindowTitle(QStringLiteral("Conciliacione de cupones de Tarjetas de Credito"));
    // Closing destroys the window, after closeEvent has recorded the exit.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* disposicion = new QVBoxLayout(this);
    UtilKiv1 = new UtilKiv(this);
    UtilKiv1->setObjectName(QStringLiteral("UtilKiv1"));
    disposicion->addWidget(UtilKiv1);
    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("mnuConciliacion"));
    QMenu* conciliacion = menu->addMenu(QStringLiteral("&Conciliación"));
    // The key is the window's own (keyPressEvent), shown beside the command.
    mnuSugerir = conciliacion->addAction(QStringLiteral("&Sugerir\tF6"));
    mnuSugerir->setObjectName(QStringLiteral("mnuSugerir"));
    mnuSugerir->setStatusTip(QStringLiteral(
        "Marca los movimientos de la otra lista cuyos importes suman el movimiento marcado"));
    connect(mnuSugerir, &QAction::triggered, this, &FrmConcTarjetas::Sugerir);
    disposicion->setMenuBar(menu);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(CrearPestanaMovimientos(), QStringLiteral("Movimientos a Conciliar"));
    SSTab1->addTab(CrearPestanaConfiguracion(), QStringLiteral("Configuracion"));
    disposicion->addWidget(SSTab1, 1);

    // Bar buttons come back as key strings, which ComandoBarra dispatches.
    connect(UtilKiv1, &UtilKiv::Click, this, &FrmConcTarjetas::ComandoBarra);
    // mesa_ reports changes in its own state through these callbacks, and the window answers by
    // setting the bar buttons or redrawing.
    mesa_.AlCambiarDetalle = [this](bool on) { HabilitarBarra(on); };
    mesa_.AlMostrarEstado = [this]() { Mostrar(); };
    // Runs last because Cargar uses widgets built above, such as frmHelp and UtilKiv1.
    Cargar();
}

FrmConcTarjetas::~FrmConcTarjetas() = default;

QWidget* FrmConcTarjetas::CrearPestanaMovimientos() {
    auto* pestana = new QWidget(this);
    auto* disposicion = new QVBoxLayout(pestana);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(CrearCabecera(), 1);
    arriba->addWidget(CrearFiltros());
    disposicion->addLayout(arriba);
    disposicion->addWidget(CrearListas(), 1);
    disposicion->addWidget(CrearTotales());
    return pestana;
}

QWidget* FrmConcTarjetas::CrearCabecera() {
    auto* marco = new QFrame(this);
    marco->setObjectName(QStringLiteral("FrmCabecera"));
    auto* grilla = new QGridLayout(marco);
    const std::array<QString, 4> etiquetas = {QStringLiteral("Conciliación Número....:"),
                                              QStringLiteral("Fecha de conciliación..:"),
                                              QStringLiteral("Cuenta a Conciliar........:"),
                                              QStringLiteral("Observaciones.............:")};
    // Maximum text lengths, one per field, in MesaConciliacion's field order.
    const std::array<int, MesaConciliacion::CantidadCampos> largos = {15, 10, 15, 255, 10, 10, 4};
    for (int i = 0; i < MesaConciliacion::CantidadCampos; ++i) {
        auto* campo = new QLineEdit(this);
        campo->setObjectName(QStringLiteral("txtFields_%1").arg(i));
        campo->setProperty(Corvane2::PropiedadCampo, MesaConciliacion::NombresCampos()[i]);
        campo->setProperty(PropiedadEtiqueta, MesaConciliacion::Etiquetas()[i]);
        campo->setMaxLength(largos[i]);
        // The right button opens the field's lookup, not the edit menu.
        campo->setContextMenuPolicy(Qt::NoContextMenu);
        // This window filters every field: eventFilter does its focus colouring, validation, key
        // filtering and right-button lookup.
        campo->installEventFilter(this);
        txtFields[i] = campo;
    }
    txtFields[MesaConciliacion::Cuenta]->setToolTip(
        QStringLiteral("Ingrese el codigo de la cuenta que quiere conciliar"));
    // Only the first four fields go in the header grid. The date and business-unit fields are
    // placed by CrearFiltros, which therefore has to run after this method.
    for (int i = 0; i < 4; ++i) {
        QLabel* etiqueta = Etiqueta(etiquetas[i], marco);
        if (i == 0) {
            LblCpte = etiqueta;
            LblCpte->setObjectName(QStringLiteral("LblCpte"));
        }
        grilla->addWidget(etiqueta, i, 0);
        // The observations row (3) spans three columns.
        grilla->addWidget(txtFields[i], i, 1, 1, i == 3 ? 3 : 1);
    }
    LblDescCuenta = Etiqueta(QStringLiteral("..."), marco);
    LblDescCuenta->setObjectName(QStringLiteral("LblDescCuenta"));
    grilla->addWidget(LblDescCuenta, 2, 2, 1, 2);
    lblFinalizada = Etiqueta(QString(), marco);
    lblFinalizada->setObjectName(QStringLiteral("lblFinalizada"));
    lblFinalizada->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    lblFinalizada->hide();
    grilla->addWidget(lblFinalizada, 1, 2, 1, 2);
    CmdEjecutar = new QPushButton(QStringLiteral("&Ejecutar Consulta >>>"), marco);
    CmdEjecutar->setObjectName(QStringLiteral("CmdEjecutar"));
    CmdEjecutar->setToolTip(QStringLiteral("[F9] Ejecutar Consulta"));
    cmdFinalizar = new QPushButton(QStringLiteral("Finalizar Conciliación"), marco);
    cmdFinalizar->setObjectName(QStringLiteral("cmdFinalizar"));
    grilla->addWidget(CmdEjecutar, 0, 2);
    grilla->addWidget(cmdFinalizar, 0, 3);
    grilla->setColumnStretch(2, 1);
    connect(CmdEjecutar, &QPushButton::clicked, this, &FrmConcTarjetas::Ejecutar);
    // Fields are read into mesa_ before the command so that it acts on what is on screen; the
    // window then redraws from mesa_.
    connect(cmdFinalizar, &QPushButton::clicked, this, [this]() {
        LeerCampos();
        mesa_.Finalizar();
        Mostrar();
    });
    return marco;
}

QWidget* FrmConcTarjetas::CrearFiltros() {
    FrmFiltros = new QGroupBox(this);
    FrmFiltros->setObjectName(QStringLiteral("FrmFiltros"));
    auto* grilla = new QGridLayout(FrmFiltros);
    grilla->addWidget(Etiqueta(QStringLiteral("Fecha desde:"), FrmFiltros), 0, 0);
    grilla->addWidget(txtFields[MesaConciliacion::FechaD], 0, 1);
    grilla->addWidget(Etiqueta(QStringLiteral("Hasta:"), FrmFiltros), 0, 2);
    grilla->addWidget(txtFields[MesaConciliacion::FechaH], 0, 3);
    grilla->addWidget(Etiqueta(QStringLiteral("U. Negocio:"), FrmFiltros), 1, 0);
    grilla->addWidget(txtFields[MesaConciliacion::UNegocio], 1, 1);
    ChkConciliados = new QCheckBox(QStringLiteral("&Ver Movimientos Conciliados"), FrmFiltros);
    ChkConciliados->setObjectName(QStringLiteral("ChkConciliados"));
    grilla->addWidget(ChkConciliados, 2, 0, 1, 3);
    cmdComparar = new QPushButton(QStringLiteral("Comparar"), FrmFiltros);
    cmdComparar->setObjectName(QStringLiteral("cmdComparar"));
    grilla->addWidget(cmdComparar, 2, 3);
    connect(ChkConciliados, &QCheckBox::toggled, this,
            [this](bool marcado) { mesa_.VerConciliados = marcado; });
    connect(cmdComparar, &QPushButton::clicked, this, [this]() {
        mesa_.Comparar();
        Mostrar();
    });
    return FrmFiltros;
}

QTreeWidget* FrmConcTarjetas::CrearLista(const QString& nombre) {
    auto* lista = new QTreeWidget(this);
    lista->setObjectName(nombre);
    lista->setRootIsDecorated(false);
    lista->setUniformRowHeights(true);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    lista->setColumnCount(10);
    QStringList encabezados;
    for (const QString& e : ListaConciliacion::Encabezados())
        encabezados << e;
    lista->setHeaderLabels(encabezados);
    // Column widths come from sample texts in the window's font plus 24 pixels; an empty sample
    // hides the column.
    const QFontMetrics medidas(font());
    for (int c = 0; c < 10; ++c) {
        if (MuestrasColumnas[c].isEmpty())
            lista->setColumnHidden(c, true);
        else
            lista->setColumnWidth(c, medidas.horizontalAdvance(MuestrasColumnas[c]) + 24);
    }
    lista->header()->setSectionsClickable(true);
    lista->installEventFilter(this);
    // Both lists share this builder, and the name tells each handler which side of mesa_ it acts
    // on.
    const bool izquierda = nombre == QLatin1String("Lvw");
    // Fires on the user's ticks and on check changes made outside a QSignalBlocker, such as
    // AlternarMarca's. Redraws block the list's signals, so they never arrive here.
    connect(lista, &QTreeWidget::itemChanged, this,
            [this, izquierda](QTreeWidgetItem* item, int) { ItemMarcado(izquierda, item); });
    connect(lista, &QTreeWidget::itemDoubleClicked, this,
            [this, izquierda](QTreeWidgetItem* item, int) {
                // UserRole holds the row's index in mesa_'s list, set by MostrarLista on every
                // rebuild.
                AlternarMarca(izquierda, item->data(0, Qt::UserRole).toInt());
            });
    connect(lista->header(), &QHeaderView::sectionClicked, this,
            [this, izquierda](int columna) { Ordenar(izquierda, columna); });
    return lista;
}

QWidget* FrmConcTarjetas::CrearListas() {
    PicNivel = new QSplitter(Qt::Horizontal, this);
    PicNivel->setObjectName(QStringLiteral("PicNivel"));
    PicNivel->setChildrenCollapsible(false);
    Lvw = CrearLista(QStringLiteral("Lvw"));
    Lvw2 = CrearLista(QStringLiteral("Lvw2"));
    PicNivel->addWidget(Lvw);
    PicNivel->addWidget(Lvw2);
    setTabOrder(Lvw, Lvw2);
    return PicNivel;
}

QWidget* FrmConcTarjetas::CrearTotales() {
    auto* fila = new QWidget(this);
    auto* disposicion = new QHBoxLayout(fila);
    const auto total = [&](const QString& nombre) {
        auto* etiqueta = new QLabel(fila);
        etiqueta->setObjectName(nombre);
        etiqueta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        etiqueta->setMinimumWidth(90);
        return etiqueta;
    };
    lblTotConc = total(QStringLiteral("lblTotConc"));
    lblTotNConc = total(QStringLiteral("lblTotNConc"));
    lblTotConc2 = total(QStringLiteral("lblTotConc2"));
    lblTotNConc2 = total(QStringLiteral("lblTotNConc2"));
    CmdConciliar = new QPushButton(QStringLiteral("Aplicar"), fila);
    CmdConciliar->setObjectName(QStringLiteral("CmdConciliar"));
    PicHelp = new QToolButton(fila);
    PicHelp->setObjectName(QStringLiteral("PicHelp"));
    PicHelp->setText(QStringLiteral("?"));
    frmHelp = new QFrame(fila);
    frmHelp->setObjectName(QStringLiteral("frmHelp"));
    frmHelp->setFrameShape(QFrame::Box);
    auto* ayuda = new QHBoxLayout(frmHelp);
    auto* imagen = new QLabel(frmHelp);
    imagen->setPixmap(IconoGrupo(GrupoLibre).pixmap(16, 16));
    auto* libre = new QLabel(QStringLiteral("= No Conciliado"), frmHelp);
    auto* texto = new QLabel(
        QStringLiteral("Los Iconos que se muestran en las listas, son meramente Informativos y le "
                       "ayudan a identificar las Relaciones entre los comprobantes Conciliados "),
        frmHelp);
    texto->setWordWrap(true);
    // Presses on the help box or its labels are caught in eventFilter and hide it again.
    for (QWidget* w : std::initializer_list<QWidget*>{frmHelp, imagen, libre, texto})
        w->installEventFilter(this);
    ayuda->addWidget(imagen);
    ayuda->addWidget(libre);
    ayuda->addWidget(texto, 1);

    disposicion->addWidget(PicHelp);
    disposicion->addWidget(new QLabel(QStringLiteral("Conciliado:"), fila));
    disposicion->addWidget(lblTotConc);
    disposicion->addWidget(new QLabel(QStringLiteral("No Conciliado:"), fila));
    disposicion->addWidget(lblTotNConc);
    disposicion->addStretch(1);
    disposicion->addWidget(CmdConciliar);
    disposicion->addStretch(1);
    disposicion->addWidget(new QLabel(QStringLiteral("Conciliado:"), fila));
    disposicion->addWidget(lblTotConc2);
    disposicion->addWidget(new QLabel(QStringLiteral("No Conciliado:"), fila));
    disposicion->addWidget(lblTotNConc2);
    auto* conAyuda = new QWidget(this);
    auto* vertical = new QVBoxLayout(conAyuda);
    vertical->setContentsMargins(0, 0, 0, 0);
    vertical->addWidget(frmHelp);
    vertical->addWidget(fila);
    connect(PicHelp, &QToolButton::clicked, this,
            [this]() { frmHelp->setVisible(!frmHelp->isVisible()); });
    // Applying acts on the marks already held in mesa_, so no fields are read first.
    connect(CmdConciliar, &QPushButton::clicked, this, [this]() {
        mesa_.Aplicar();
        Mostrar();
    });
    return conAyuda;
}

QWidget* FrmConcTarjetas::CrearPestanaConfiguracion() {
    auto* pestana = new QWidget(this);
    auto* disposicion = new QVBoxLayout(pestana);
    auto* marcoTolerancia =
        new QGroupBox(QStringLiteral(" Tolerancia de Redondeo para la Conciliación "), pestana);
    auto* filaTolerancia = new QHBoxLayout(marcoTolerancia);
    txtToler = new QLineEdit(marcoTolerancia);
    txtToler->setObjectName(QStringLiteral("txtToler"));
    connect(txtToler, &QLineEdit::textEdited, this,
            [this](const QString& texto) { mesa_.TextoTolerancia = texto; });
    filaTolerancia->addWidget(txtToler);
    filaTolerancia->addStretch(1);
    auto* marcoCampos = new QGroupBox(QStringLiteral("Campos a Comparar "), pestana);
    auto* columnaCampos = new QVBoxLayout(marcoCampos);
    for (int i = 0; i < ComparadorListas::CantidadCampos; ++i) {
        chkCamposComp[i] = new QCheckBox(MesaConciliacion::TitulosComparar()[i], marcoCampos);
        chkCamposComp[i]->setObjectName(QStringLiteral("chkCamposComp_%1").arg(i));
        columnaCampos->addWidget(chkCamposComp[i]);
        // toggled also fires on setChecked, which is why Mostrar blocks these boxes' signals while
        // it redraws them.
        connect(chkCamposComp[i], &QCheckBox::toggled, this,
                [this, i](bool marcado) { mesa_.CamposComparar[i] = marcado; });
    }
    cmdGrabaCfg = new QPushButton(QStringLiteral("<<< &Guardar Configuración >>>"), pestana);
    cmdGrabaCfg->setObjectName(QStringLiteral("cmdGrabaCfg"));
    connect(cmdGrabaCfg, &QPushButton::clicked, this, [this]() {
        LeerCampos();
        // The tolerance text is copied again here, in case it was set without an edit signal.
        mesa_.TextoTolerancia = txtToler->text();
        mesa_.GrabarConfiguracion();
        Mostrar();
    });
    disposicion->addWidget(marcoTolerancia);
    disposicion->addWidget(marcoCampos);
    disposicion->addWidget(cmdGrabaCfg, 0, Qt::AlignLeft);
    disposicion->addStretch(1);
    return pestana;
}

// The load event's steps.
void FrmConcTarjetas::Cargar() {
    Corvane2::AbrirVentana(this);
    InicioSistema::ConfigurarVentana(sesion_, this);
    // mesa_ opens before the first Mostrar, which draws entirely from its state.
    mesa_.Abrir();
    frmHelp->setVisible(false);
    // The bar starts with these buttons off; HabilitarBarra switches them as mesa_ reports a
    // detail opening or closing.
    for (const QString& clave :
         {QStringLiteral("NUEVO"), QStringLiteral("BORRAR"), QStringLiteral("PLANILLA"),
          QStringLiteral("GRABAR"), QStringLiteral("CANCELAR")})
        UtilKiv1->HabilitarBoton(clave, false);
    Mostrar();
    // The workbench always runs maximised, from its first show on; without a
    // window manager to do it, it takes the screen's available area itself.
    if (const QScreen* pantalla = screen())
        setGeometry(pantalla->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Which command-bar buttons a state offers: saving, releasing and deleting
// need a reconciliation open; "NUEVO" and "PLANILLA" have nothing to do then.
void FrmConcTarjetas::HabilitarBarra(bool detalle) {
    UtilKiv1->HabilitarBoton(QStringLiteral("GRABAR"), detalle);
    UtilKiv1->HabilitarBoton(QStringLiteral("CANCELAR"), detalle);
    UtilKiv1->HabilitarBoton(QStringLiteral("BORRAR"), detalle);
    UtilKiv1->HabilitarBoton(QStringLiteral("NUEVO"), !detalle);
    UtilKiv1->HabilitarBoton(QStringLiteral("PLANILLA"), !detalle);
    // REPORTE is switched on along with a detail and otherwise left as it was.
    if (detalle)
        UtilKiv1->HabilitarBoton(QStringLiteral("REPORTE"), true);
}

// Copies every field's text and the conciliated-filter box into mesa_; each command calls it
// first.
void FrmConcTarjetas::LeerCampos() {
    for (int i = 0; i < MesaConciliacion::CantidadCampos; ++i)
        mesa_.Campos[i] = txtFields[i]->text();
    mesa_.VerConciliados = ChkConciliados->isChecked();
}

void FrmConcTarjetas::Mostrar() {
    // While set, ValidarCampo ignores the focus and text changes this redraw causes.
    mostrando_ = true;
    for (int i = 0; i < MesaConciliacion::CantidadCampos; ++i)
        if (txtFields[i]->text() != mesa_.Campos[i])
            txtFields[i]->setText(mesa_.Campos[i]);
    LblDescCuenta->setText(mesa_.DescripcionCuenta);
    txtFields[MesaConciliacion::IdConciliacion]->setEnabled(mesa_.NumeroHabilitado);
    txtFields[MesaConciliacion::Cuenta]->setEnabled(mesa_.CuentaHabilitada);
    txtFields[MesaConciliacion::FechaD]->setEnabled(mesa_.FechasHabilitadas);
    txtFields[MesaConciliacion::FechaH]->setEnabled(mesa_.FechasHabilitadas);
    CmdEjecutar->setEnabled(mesa_.EjecutarHabilitado);
    // A finalised reconciliation is only looked at: what would be refused
    // is not offered.
    const bool finalizada = !mesa_.FinalizadaEl.isEmpty();
    lblFinalizada->setText(QStringLiteral("Conciliación finalizada el ") + mesa_.FinalizadaEl);
    lblFinalizada->setVisible(finalizada);
    cmdFinalizar->setEnabled(mesa_.DetalleActivo && !finalizada);
    cmdComparar->setEnabled(mesa_.DetalleActivo && !finalizada);
    mnuSugerir->setEnabled(mesa_.DetalleActivo && !finalizada);
    // A finalised reconciliation switches saving and deleting off over whatever HabilitarBarra
    // last set.
    if (finalizada) {
        UtilKiv1->HabilitarBoton(QStringLiteral("GRABAR"), false);
        UtilKiv1->HabilitarBoton(QStringLiteral("BORRAR"), false);
    }
    ChkConciliados->setEnabled(mesa_.DetalleActivo);
    SSTab1->setTabEnabled(1, mesa_.ConfiguracionHabilitada);
    CmdConciliar->setEnabled(mesa_.AplicarHabilitado && !finalizada);
    if (txtToler->text() != mesa_.TextoTolerancia)
        txtToler->setText(mesa_.TextoTolerancia);
    for (int i = 0; i < ComparadorListas::CantidadCampos; ++i) {
        const QSignalBlocker bloqueo(chkCamposComp[i]);
        chkCamposComp[i]->setChecked(mesa_.CamposComparar[i]);
    }
    MostrarLista(true);
    MostrarLista(false);
    // PestanaPedida, FocoPedido and FocoListaIzquierda are one-shot requests from mesa_: each is
    // carried out here and then reset.
    if (mesa_.PestanaPedida >= 0) {
        SSTab1->setCurrentIndex(mesa_.PestanaPedida);
        mesa_.PestanaPedida = -1;
    }
    // A focus moved by the program must not validate the field it leaves.
    if (mesa_.FocoPedido >= 0 || mesa_.FocoListaIzquierda)
        porValidar_.fill(false);
    if (mesa_.FocoPedido >= 0) {
        txtFields[mesa_.FocoPedido]->setFocus();
        mesa_.FocoPedido = -1;
    }
    if (mesa_.FocoListaIzquierda) {
        Lvw->setFocus();
        mesa_.FocoListaIzquierda = false;
    }
    mostrando_ = false;
}

void FrmConcTarjetas::MostrarLista(bool izquierda) {
    QTreeWidget* vista = ListaWidget(izquierda);
    const ListaConciliacion& lista = izquierda ? mesa_.Izquierda : mesa_.Derecha;
    // Blocked while items are rebuilt, so setCheckState on new items does not reach ItemMarcado.
    const QSignalBlocker bloqueo(vista);
    // The current row is remembered by position and restored if it still exists: row 5 stays
    // current when the rebuilt list has at least six rows.
    const int actual = vista->currentItem() ? vista->indexOfTopLevelItem(vista->currentItem()) : -1;
    vista->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(lista.Filas.size()));
    for (int i = 0; i < static_cast<int>(lista.Filas.size()); ++i) {
        const FilaConciliacion& fila = lista.Filas[i];
        auto* item = new QTreeWidgetItem;
        for (int c = 0; c < 10; ++c)
            item->setText(c, fila.Celdas[c]);
        item->setData(0, Qt::UserRole, i);
        // In a finalised reconciliation the boxes cannot be ticked, and AlternarMarca checks the
        // same flag.
        item->setFlags(mesa_.FinalizadaEl.isEmpty()
                           ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable
                           : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(0, fila.Marcada ? Qt::Checked : Qt::Unchecked);
        item->setIcon(ListaConciliacion::ColFecha, IconoGrupo(fila.Icono()));
        item->setTextAlignment(ListaConciliacion::ColImporte, Qt::AlignRight | Qt::AlignVCenter);
        if (fila.Roja)
            for (int c = 0; c < 10; ++c)
                item->setForeground(c, QColor(255, 0, 0));
        items << item;
    }
    vista->addTopLevelItems(items);
    AjustarColumnas(vista);
    if (actual >= 0 && actual < vista->topLevelItemCount())
        vista->setCurrentItem(vista->topLevelItem(actual));
    (izquierda ? lblTotConc : lblTotConc2)->setText(lista.TotalConciliado);
    (izquierda ? lblTotNConc : lblTotNConc2)->setText(lista.TotalNoConciliado);
}

// Dates with their time and group picture, amounts with their separators:
// each column at least as wide as its longest text, never below its design.
void FrmConcTarjetas::AjustarColumnas(QTreeWidget* vista) {
    const QFontMetrics medidas(font());
    for (int c = 0; c < 10; ++c) {
        if (vista->isColumnHidden(c))
            continue;
        const int muestra = medidas.horizontalAdvance(MuestrasColumnas[c]) + 24;
        vista->resizeColumnToContents(c);
        // Each visible column gets the larger of its sample width and its content width plus 8: a
        // sample of 80 and content of 95 give 103.
        vista->setColumnWidth(c, std::max(muestra, vista->columnWidth(c) + 8));
    }
}

// Refreshes only the ticks and totals after a mark, without rebuilding, so the scroll position and
// current item stay.
void FrmConcTarjetas::MostrarMarcas() {
    for (const bool izquierda : {true, false}) {
        QTreeWidget* vista = ListaWidget(izquierda);
        const ListaConciliacion& lista = izquierda ? mesa_.Izquierda : mesa_.Derecha;
        const QSignalBlocker bloqueo(vista);
        for (int i = 0; i < vista->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = vista->topLevelItem(i);
            // Every item of both lists is re-read from mesa_, so whatever MarcarFila set on either
            // side is shown.
            const int fila = item->data(0, Qt::UserRole).toInt();
            item->setCheckState(0, lista.Filas.at(fila).Marcada ? Qt::Checked : Qt::Unchecked);
        }
        (izquierda ? lblTotConc : lblTotConc2)->setText(lista.TotalConciliado);
        (izquierda ? lblTotNConc : lblTotNConc2)->setText(lista.TotalNoConciliado);
    }
}

void FrmConcTarjetas::ItemMarcado(bool izquierda, QTreeWidgetItem* item) {
    const int fila = item->data(0, Qt::UserRole).toInt();
    const bool marcada = item->checkState(0) == Qt::Checked;
    const ListaConciliacion& lista = izquierda ? mesa_.Izquierda : mesa_.Derecha;
    // An out-of-range row, or a state already equal to mesa_'s, is ignored so that a redraw's own
    // changes cannot mark twice.
    if (fila < 0 || fila >= static_cast<int>(lista.Filas.size()) ||
        lista.Filas[fila].Marcada == marcada)
        return;
    mesa_.MarcarFila(izquierda, fila, marcada);
    MostrarMarcas();
    // MostrarMarcas does not rebuild, so the ticked item can be made current again directly.
    ListaWidget(izquierda)->setCurrentItem(item);
}

void FrmConcTarjetas::AlternarMarca(bool izquierda, int fila) {
    QTreeWidget* vista = ListaWidget(izquierda);
    if (fila < 0 || fila >= vista->topLevelItemCount())
        return;
    QTreeWidgetItem* item = vista->topLevelItem(fila);
    if (!(item->flags() & Qt::ItemIsUserCheckable))
        return;
    // Changing the state raises itemChanged, which goes on to ItemMarcado just like a click.
    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void FrmConcTarjetas::Ordenar(bool izquierda, int columna) {
    bool& ascendente = ordenAscendente_[izquierda ? 0 : 1];
    // Each list keeps its own direction, and every header click flips it, whatever the column.
    ascendente = !ascendente;
    (izquierda ? mesa_.Izquierda : mesa_.Derecha).Ordenar(columna, ascendente);
    MostrarLista(izquierda);
}

// Insert toggles the current row and moves down, or up with Shift. Every Insert is consumed, even
// with no current row, and other keys pass on to the list.
bool FrmConcTarjetas::TeclaEnLista(bool izquierda, QKeyEvent* tecla) {
    if (tecla->key() != Qt::Key_Insert)
        return false;
    QTreeWidget* vista = ListaWidget(izquierda);
    const int actual = vista->currentItem() ? vista->indexOfTopLevelItem(vista->currentItem()) : -1;
    if (actual < 0)
        return true;
    AlternarMarca(izquierda, actual);
    const int siguiente = tecla->modifiers() & Qt::ShiftModifier ? actual - 1 : actual + 1;
    if (siguiente >= 0 && siguiente < vista->topLevelItemCount())
        vista->setCurrentItem(vista->topLevelItem(siguiente));
    return true;
}

void FrmConcTarjetas::ValidarCampo(int campo, bool comoEnter) {
    // Re-entry guard: validating redraws and may move focus, which would raise FocusOut and
    // validate again.
    if (validando_ || mostrando_)
        return;
    validando_ = true;
    porValidar_[campo] = false;
    LeerCampos();
    mesa_.CampoValida(campo);
    Mostrar();
    validando_ = false;
    // On an error focus returns to the field, and its FocusIn arms validation again for the next
    // time it is left.
    if (mesa_.HayError) {
        txtFields[campo]->setFocus();
        return;
    }
    if (comoEnter)
        Corvane2::EnterComoTab(txtFields[campo]);
}

void FrmConcTarjetas::Consultar() {
    if (campoActual_ < 0)
        return;
    LeerCampos();
    const auto texto = mesa_.Consultar(campoActual_);
    // No text back means the lookup gave nothing, and the field stays as it was.
    if (!texto)
        return;
    // The chosen text goes into both mesa_ and the box, then is validated as if Enter had been
    // pressed, which moves on to the next field on success.
    mesa_.Campos[campoActual_] = *texto;
    txtFields[campoActual_]->setText(*texto);
    txtFields[campoActual_]->setFocus();
    ValidarCampo(campoActual_, true);
}

void FrmConcTarjetas::Ejecutar() {
    LeerCampos();
    // The wait cursor covers only the query; it is restored before the redraw.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    mesa_.EjecutarConsulta();
    QApplication::restoreOverrideCursor();
    Mostrar();
}

void FrmConcTarjetas::Sugerir() {
    // F6 arrives here even when the menu entry is disabled, so the entry's enabled state is the
    // rule for both paths.
    if (!mnuSugerir->isEnabled())
        return;
    if (!mesa_.Sugerir()) {
        Mostrar();
        return;
    }
    Mostrar();
    // The operator looks at what was proposed before deciding with "Aplicar".
    QTreeWidget* vista = ListaWidget(mesa_.SugeridasEnIzquierda);
    // The first suggested row becomes current and is scrolled into view, so the operator sees the
    // proposal.
    const int primera = mesa_.Sugeridas.front();
    for (int i = 0; i < vista->topLevelItemCount(); ++i)
        if (vista->topLevelItem(i)->data(0, Qt::UserRole).toInt() == primera) {
            vista->setCurrentItem(vista->topLevelItem(i));
            vista->scrollToItem(vista->topLevelItem(i));
            break;
        }
}

void FrmConcTarjetas::ComandoBarra(const QString& clave) {
    // Keys compare upper-cased, and any other key only leads to a redraw.
    const QString comando = clave.toUpper();
    LeerCampos();
    if (comando == QLatin1String("GRABAR"))
        mesa_.Grabar();
    else if (comando == QLatin1String("CONSULTAR"))
        Consultar();
    else if (comando == QLatin1String("REPORTE"))
        mesa_.Reporte();
    else if (comando == QLatin1String("CANCELAR"))
        mesa_.Cancelar();
    else if (comando == QLatin1String("BORRAR"))
        mesa_.Borrar();
    else if (comando == QLatin1String("CERRAR")) {
        // With WA_DeleteOnClose the window may be destroyed after close, so nothing touches it
        // further.
        close();
        return;
    }
    Mostrar();
}

bool FrmConcTarjetas::eventFilter(QObject* objeto, QEvent* evento) {
    // For the lists only key presses are handled here; every other event goes on normally.
    if (objeto == Lvw || objeto == Lvw2) {
        if (evento->type() == QEvent::KeyPress)
            return TeclaEnLista(objeto == Lvw, static_cast<QKeyEvent*>(evento));
        return false;
    }
    // A press on the help box or any of its direct children hides it, and the press is consumed.
    if (evento->type() == QEvent::MouseButtonPress && frmHelp &&
        (objeto == frmHelp || static_cast<QWidget*>(objeto)->parentWidget() == frmHelp)) {
        frmHelp->setVisible(false);
        return true;
    }
    const auto* encontrado = std::find(txtFields.begin(), txtFields.end(), objeto);
    if (encontrado == txtFields.end())
        return QWidget::eventFilter(objeto, evento);
    const int campo = static_cast<int>(encontrado - txtFields.begin());
    QLineEdit* caja = txtFields[campo];
    const bool esObs = campo == MesaConciliacion::Obs;
    switch (evento->type()) {
    case QEvent::FocusIn: {
        // Entering a field arms validation for when it is left; Mostrar disarms every field when
        // it moves focus itself.
        porValidar_[campo] = true;
        campoActual_ = campo;
        QPalette paleta = caja->palette();
        paleta.setColor(QPalette::Base, ColorFoco);
        caja->setPalette(paleta);
        caja->selectAll();
        // A click places the cursor after the focus arrives, which would
        // undo the selection: select again once the click is through.
        if (static_cast<QFocusEvent*>(evento)->reason() == Qt::MouseFocusReason)
            QTimer::singleShot(0, caja, [caja]() {
                if (caja->hasFocus())
                    caja->selectAll();
            });
        break;
    }
    case QEvent::FocusOut: {
        QPalette paleta = caja->palette();
        paleta.setColor(QPalette::Base, ColorSinFoco);
        caja->setPalette(paleta);
        // The observations field is never validated.
        if (porValidar_[campo] && !esObs)
            ValidarCampo(campo, false);
        break;
    }
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(evento)->button() == Qt::RightButton) {
            // A right click opens the field's lookup and is consumed, so no edit menu or cursor
            // move follows.
            campoActual_ = campo;
            Consultar();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Enter validates and, when valid, moves on like Tab; it is consumed so the edit never
        // sees it.
        if (!esObs && Corvane2::EsTeclaEnter(tecla->key())) {
            ValidarCampo(campo, true);
            return true;
        }
        if (esObs || tecla->text().size() != 1)
            break;
        // Single-character keys pass through FiltrarTecla. The same code lets the key through,
        // another code is inserted in its place, and 0 drops the key.
        const int original = tecla->text().at(0).unicode();
        const int filtrado = Corvane2::FiltrarTecla(original);
        if (filtrado == original)
            break;
        if (filtrado != 0)
            caja->insert(QString(QChar(filtrado)));
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

void FrmConcTarjetas::keyPressEvent(QKeyEvent* evento) {
    // F9 runs the query from anywhere in the window, like the button.
    if (evento->key() == Qt::Key_F9) {
        Ejecutar();
        return;
    }
    // F6 is the command bar's "PLANILLA", which the workbench has no use for.
    if (evento->key() == Qt::Key_F6) {
        Sugerir();
        return;
    }
    int codigo = evento->key();
    // A code of 0 after TeclaPresionada stops the key here; otherwise it goes on to QWidget.
    UtilKiv1->TeclaPresionada(codigo);
    if (codigo == 0)
        return;
    QWidget::keyPressEvent(evento);
}

void FrmConcTarjetas::changeEvent(QEvent* evento) {
    QWidget::changeEvent(evento);
    if (evento->type() != QEvent::WindowStateChange)
        return;
    // A restore to the normal state is turned back into maximised, while minimised and full screen
    // are left alone.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void FrmConcTarjetas::closeEvent(QCloseEvent* evento) {
    // The exit is recorded while mesa_ is still open, before the window closes.
    mesa_.RegistrarSalida();
    QWidget::closeEvent(evento);
}
