/*
 * Runs a reception of the card issuers' settlement files and shows its progress. The constructor
 * builds two tabs, a log and a GrillaRutas in settlement mode, and loads the grid under the
 * "RECEP_CUPON_UN_LIQ_" keys. "Grabar" on the button bar calls RecibirLiquidacion, which passes
 * the converter path and the grid's account and file rows to a RecepcionLiquidacion. That object's
 * messages come back through Info, which echoes each one as LineaInfo and adds it to RegistroInfo.
 * DetalleOn(false) is called before the run and DetalleOn(true) after it, whether or not the run
 * succeeds.
 */
#include "FrmRecepcionCuponLiq.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "GrillaRutas.h"
#include "RecepcionLiquidacion.h"
#include "Sesion.h"
#include "UtilKiv.h"
#include "Vb.h"
#include "VentanaRecepcion.h"

namespace {
constexpr int MaximoLineasInfo = 500;
}

FrmRecepcionCuponLiq::FrmRecepcionCuponLiq(Sesion& sesion, QWidget* parent)
    : QDialog(parent), sesion_(sesion) {
    setObjectName(QStringLiteral("FrmRecepcionCuponLiq"));
    setWindowTitle(QStringLiteral("Recepcion de Liquidación de cupones"));
    setModal(true);
    CrearControles();
    // Form_Load comes after CrearControles because it uses SSTab1, TxtInfo and FrmConfig.
    Form_Load();
}

void FrmRecepcionCuponLiq::CrearControles() {
    UtilKiv1 = new UtilKiv(this);
    SSTab1 = new QTabWidget(this);
    auto* recepcion = new QWidget(SSTab1);
    Label2 = new QLabel(QStringLiteral("Pulse Grabar para comenzar el proceso..."), recepcion);
    TxtInfo = VentanaRecepcion::CrearRegistro(recepcion);
    RegistroInfo = std::make_unique<RegistroRecepcion>(TxtInfo, Label2);
    auto* primera = new QVBoxLayout(recepcion);
    primera->addWidget(Label2);
    primera->addWidget(TxtInfo, 1);
    SSTab1->addTab(recepcion, QStringLiteral("&Recepcion de cupones"));
    FrmConfig = new GrillaRutas(sesion_, true, SSTab1);
    SSTab1->addTab(FrmConfig, QStringLiteral("Configuración"));
    auto* disposicion = new QVBoxLayout(this);
    disposicion->addWidget(UtilKiv1);
    disposicion->addWidget(SSTab1, 1);
    resize(640, 480);
    connect(UtilKiv1, &UtilKiv::Click, this, &FrmRecepcionCuponLiq::UtilKiv1_Click);
}

void FrmRecepcionCuponLiq::Form_Load() {
    SSTab1->setCurrentIndex(0);
    TxtInfo->clear();
    FrmConfig->Cargar(PrefijoClave);
    DetalleOn(true);
}

void FrmRecepcionCuponLiq::RecibirLiquidacion() {
    SSTab1->setCurrentIndex(0);
    RegistroInfo->Vaciar();
    // Resets the count together with the log, so a new run starts its 500-line cycle from zero.
    LineasInfo = 0;
    // A second "Grabar" during the run would receive the files twice.
    DetalleOn(false);
    RecepcionLiquidacion recepcion(sesion_, [this](const QString& m) { Info(m); });
    const bool recibido =
        recepcion.Recibir(FrmConfig->RutaConversor(), FrmConfig->FilasLiquidacion());
    Rechazos = recepcion.Rechazos();
    RegistroInfo->Volcar();
    DetalleOn(true);
    // A failed run shows no final message and emits no signal, but the log has already been passed
    // to Volcar and the button bar restored.
    if (!recibido)
        return;
    sesion_.dialogos.Mensaje(QStringLiteral("PROCESO FINALIZADO"), Vb::OkSolo, QString());
    emit LiquidacionRecibida();
}

void FrmRecepcionCuponLiq::Info(const QString& Mensaje) {
    // The echo is emitted before the count check, so it receives every line, including lines the
    // log later empties.
    emit LineaInfo(Mensaje);
    if (++LineasInfo > MaximoLineasInfo) {
        RegistroInfo->Vaciar();
        LineasInfo = 0;
    }
    RegistroInfo->Agregar(Mensaje);
}

void FrmRecepcionCuponLiq::DetalleOn(bool OnOff) {
    VentanaRecepcion::DetalleOn(UtilKiv1, OnOff);
}

void FrmRecepcionCuponLiq::UtilKiv1_Click(const QString& clave) {
    const QString tecla = clave.toUpper();
    if (tecla == QLatin1String("GRABAR"))
        RecibirLiquidacion();
    else if (tecla == QLatin1String("CERRAR"))
        hide();
    else if (tecla == QLatin1String("CANCELAR"))
        DetalleOn(false);
}

void FrmRecepcionCuponLiq::keyPressEvent(QKeyEvent* evento) {
    // Keys TeclaDeVentana does not take fall through to QDialog's own handling.
    if (VentanaRecepcion::TeclaDeVentana(UtilKiv1, UltimaTecla, evento->key()))
        return;
    QDialog::keyPressEvent(evento);
}
