/*
 * Builds the report options dialog: a choice between sale coupons and issuer credits, one radio
 * button per layout that ReporteCupones exposes, and a label that echoes the main window's
 * filters. Picking a layout refreshes that label through MostrarFiltros, and the layout at
 * IndicePendientes replaces the date line. "[F8] Reporte" stores the chosen layout's Tag as the
 * report name and asks the main window to build and run that layout. "[ESC] Salir" empties the
 * name and rejects the dialog, and the F8 and Esc keys are routed to those same two buttons.
 */
#include "FrmCuponesReportes.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "FrmCupones.h"
#include "InicioSistema.h"
#include "ReporteCupones.h"

namespace {

// The layout whose caption says that no date filter applies.
constexpr int IndicePendientes = 2;
// The layout checked when the dialog opens; it must be below ReporteCupones::CantidadDisenos,
// since OptTipoRep is indexed with it directly.
constexpr int IndiceInicial = 1;

} // namespace

FrmCuponesReportes::FrmCuponesReportes(Sesion& sesion, FrmCupones& principal, QWidget* parent)
    : QDialog(parent), sesion_(sesion), principal_(principal) {
    setObjectName(QStringLiteral("FrmCuponesReportes"));
    setWindowTitle(QStringLiteral("Reporte de Cupones/Acreditaciones"));
    auto* columna = new QVBoxLayout(this);

    Frame3 = new QGroupBox(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* clase = new QHBoxLayout(Frame3);
    optCup = new QRadioButton(QStringLiteral("Cupones"), Frame3);
    optCup->setObjectName(QStringLiteral("optCup"));
    OptAcr = new QRadioButton(QStringLiteral("Acreditaciones"), Frame3);
    OptAcr->setObjectName(QStringLiteral("OptAcr"));
    // Coupons are the default class; both buttons share Frame3 as parent, so Qt's auto-exclusivity
    // keeps exactly one of them checked.
    optCup->setChecked(true);
    clase->addWidget(optCup);
    clase->addWidget(OptAcr);
    columna->addWidget(Frame3);

    auto* disenos = new QGroupBox(this);
    auto* lista = new QVBoxLayout(disenos);
    // The group's button ids equal the layout indices, so idClicked hands OptTipoRep_Click the
    // same index used in OptTipoRep and passed to ShowReport.
    auto* grupo = new QButtonGroup(this);
    for (int i = 0; i < ReporteCupones::CantidadDisenos; ++i) {
        const DisenoReporte& diseno = ReporteCupones::Diseno(i);
        auto* opcion = new QRadioButton(QString::fromUtf8(diseno.Titulo), disenos);
        opcion->setObjectName(QStringLiteral("OptTipoRep_%1").arg(i));
        // The layout's name travels with its button as the dynamic property "Tag", which
        // cmdReporte_Click copies into nombreReporte_.
        opcion->setProperty("Tag", QLatin1String(diseno.Nombre));
        grupo->addButton(opcion, i);
        lista->addWidget(opcion);
        OptTipoRep << opcion;
    }
    OptTipoRep[IndiceInicial]->setChecked(true);
    // idClicked fires on clicks, not on the setChecked above, so the first text of the label comes
    // from the MostrarFiltros call at the end of the constructor.
    connect(grupo, &QButtonGroup::idClicked, this, &FrmCuponesReportes::OptTipoRep_Click);
    columna->addWidget(disenos);

    Frame2 = new QGroupBox(QStringLiteral(" Filtro Aplicados "), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* filtros = new QVBoxLayout(Frame2);
    lblFiltros = new QLabel(QStringLiteral("..."), Frame2);
    lblFiltros->setObjectName(QStringLiteral("lblFiltros"));
    filtros->addWidget(lblFiltros);
    columna->addWidget(Frame2);

    auto* botones = new QHBoxLayout;
    cmdReporte = new QPushButton(QStringLiteral("[F8] Reporte"), this);
    cmdReporte->setObjectName(QStringLiteral("cmdReporte"));
    cmdSalir = new QPushButton(QStringLiteral("[ESC] Salir"), this);
    cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
    cmdSalir->setToolTip(QStringLiteral("[Esc] Salir"));
    for (QPushButton* b : {cmdReporte, cmdSalir}) {
        // QDialog routes Enter to an auto-default button; with this off, Enter presses neither
        // button, and F8 and Esc reach them through keyPressEvent instead.
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    columna->addLayout(botones);
    connect(cmdReporte, &QPushButton::clicked, this, &FrmCuponesReportes::cmdReporte_Click);
    connect(cmdSalir, &QPushButton::clicked, this, &FrmCuponesReportes::cmdSalir_Click);

    InicioSistema::ConfigurarVentana(sesion_, this);
    // The dialog opens with IndiceInicial (1) checked, not IndicePendientes (2), so the label
    // starts with the date range.
    MostrarFiltros(false);
}

void FrmCuponesReportes::MostrarFiltros(bool sinFechas) {
    // The filters are read afresh from the main window on each call, so the label follows the
    // filter bar as it is when a layout is clicked. For example, CuentaDesde "100" and CuentaHasta
    // "199" give the second line "Cuenta..: 100 hasta 199".
    const FiltrosCupones f = principal_.Filtros();
    const QString fechas = sinFechas ? QStringLiteral("Fecha...: No se aplican filtros de fecha")
                                     : QStringLiteral("Fecha...: ") + f.FechaDesde +
                                           QStringLiteral(" hasta ") + f.FechaHasta;
    // The three lines (dates, account range, business unit) are joined with "\r\n".
    lblFiltros->setText(fechas + QStringLiteral("\r\n") + QStringLiteral("Cuenta..: ") +
                        f.CuentaDesde + QStringLiteral(" hasta ") + f.CuentaHasta +
                        QStringLiteral("\r\n") + QStringLiteral("UNegocio: ") + f.UNegocio);
}

void FrmCuponesReportes::OptTipoRep_Click(int indice) {
    // Only the layout at index 2 drops the date line; every other index, 0 included, shows the
    // date range.
    MostrarFiltros(indice == IndicePendientes);
}

void FrmCuponesReportes::cmdReporte_Click() {
    // The first checked layout is taken; if none is checked the click does nothing and
    // nombreReporte_ keeps its previous value.
    for (int i = 0; i < OptTipoRep.size(); ++i) {
        if (!OptTipoRep[i]->isChecked())
            continue;
        nombreReporte_ = OptTipoRep[i]->property("Tag").toString();
        // The index i is the layout number that matches ReporteCupones::Diseno(i); an unchecked
        // optCup means OptAcr, that is issuer credits. The dialog stays open afterwards, so
        // several reports can be run in turn.
        principal_.ShowReport(i, optCup->isChecked());
        return;
    }
}

void FrmCuponesReportes::cmdSalir_Click() {
    // Clearing before reject lets the caller tell a cancel from a run by an empty NombreReporte.
    nombreReporte_.clear();
    reject();
}

void FrmCuponesReportes::keyPressEvent(QKeyEvent* evento) {
    // click() rather than a direct call, so the key goes through the button's clicked connection
    // just as a mouse press would.
    if (evento->key() == Qt::Key_F8) {
        cmdReporte->click();
        return;
    }
    if (evento->key() == Qt::Key_Escape) {
        cmdSalir->click();
        return;
    }
    // Escape is caught above so that the name is cleared; left to QDialog it would only reject.
    QDialog::keyPressEvent(evento);
}
