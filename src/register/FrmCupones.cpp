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

#include "InicioSistema.h"
#include "Sesion.h"

namespace {

struct DefinicionCampo {
    const char* DataField;
    const char* Tag;
    int Largo;
};

constexpr DefinicionCampo Campos[] = {
    {"FechaDesde", "Fecha", 10},           {"FechaHasta", "Fecha", 10},
    {"CuentaDesde", "MA_CUENTAS", 15},     {"CuentaHasta", "MA_CUENTAS", 15},
    {"UNegocio", "V_TA_UNIDADNEGOCIO", 4},
};

constexpr quint32 ColorFocoFiltro = 0xFFFF00;
constexpr quint32 ColorBlanco = 0xFFFFFF;

const QString TextoAyuda = QStringLiteral(
    "Los registros resaltados con color en el campo 'Cuenta' son editables.          Los "
    "registros resaltados con color en el campo 'FechaHora' están sin conciliar.  Para editar un "
    "registro debe seleccionarlo y presionar la tecla Entrer.          Para eliminar un registro "
    "debe seleccionarlo y presionar la tecla Delete o Supr.");

void PintarFondo(QLineEdit* campo, quint32 colorVb) {
    QPalette paleta = campo->palette();
    paleta.setColor(QPalette::Base, ColorVb(colorVb));
    campo->setPalette(paleta);
}

} // namespace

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

    TsDbGrid1 = new QFrame(central);
    TsDbGrid1->setObjectName(QStringLiteral("TsDbGrid1"));
    static_cast<QFrame*>(TsDbGrid1)->setFrameShape(QFrame::StyledPanel);
    TsDbGrid1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    columna->addWidget(TsDbGrid1, 1);
    resize(1000, 650);
    qApp->installEventFilter(this);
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
        campo->setObjectName(QStringLiteral("txtFields_%1").arg(txtFields.size()));
        campo->setProperty("DataField", QLatin1String(definicion.DataField));
        campo->setProperty("Tag", QLatin1String(definicion.Tag));
        campo->setMaxLength(definicion.Largo);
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
    frmHelp->hide();
}

QPushButton* FrmCupones::Boton(const char* nombre, const QString& texto, const QString& ayuda) {
    auto* boton = new QPushButton(texto, centralWidget());
    boton->setObjectName(QLatin1String(nombre));
    boton->setToolTip(ayuda);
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
    for (QPushButton* b : {cmdCargar, cmdManual, cmdInterface, cmdInterLiq, cmdConsultar,
                           CmdConciliar, cmdConcManual, cmdConcManualMult, cmdReporte, cmdSalir})
        fila->addWidget(b);
    static_cast<QVBoxLayout*>(central->layout())->addLayout(fila);

    connect(cmdCargar, &QPushButton::clicked, this, &FrmCupones::cmdCargar_Click);
    connect(cmdSalir, &QPushButton::clicked, this, &FrmCupones::cmdSalir_Click);
}

bool FrmCupones::Form_Load(const QString& lineaComandos) {
    return InicioSistema::IniciarSistema(sesion_, lineaComandos);
}

void FrmCupones::cmdCargar_Click() {
    // The paged grid of movements is hosted here; until it lands the list stays empty.
}

void FrmCupones::cmdSalir_Click() {
    close();
}

void FrmCupones::closeEvent(QCloseEvent* evento) {
    evento->accept();
    QApplication::quit();
}

bool FrmCupones::TeclaDeVentana(int tecla) {
    QPushButton* const porTecla[] = {cmdCargar,     cmdManual,         cmdInterface,
                                     cmdInterLiq,   cmdConsultar,      CmdConciliar,
                                     cmdConcManual, cmdConcManualMult, cmdReporte};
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
    cmdConsultar->setEnabled(!campo->property("Tag").toString().isEmpty());
}

void FrmCupones::CampoSinFoco(QLineEdit* campo) {
    PintarFondo(campo, ColorBlanco);
}

bool FrmCupones::eventFilter(QObject* objeto, QEvent* evento) {
    auto* widget = qobject_cast<QWidget*>(objeto);
    if (evento->type() == QEvent::KeyPress && widget && widget->window() == this) {
        if (TeclaDeVentana(static_cast<QKeyEvent*>(evento)->key()))
            return true;
    }
    auto* campo = qobject_cast<QLineEdit*>(objeto);
    if (campo && txtFields.contains(campo)) {
        if (evento->type() == QEvent::FocusIn)
            CampoConFoco(campo);
        else if (evento->type() == QEvent::FocusOut)
            CampoSinFoco(campo);
    }
    if (objeto == ImgHelp && evento->type() == QEvent::MouseButtonPress) {
        frmHelp->setVisible(!frmHelp->isVisible());
        return true;
    }
    return QMainWindow::eventFilter(objeto, evento);
}
