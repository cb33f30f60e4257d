/*
 * Dialog that receives the stores' card vouchers for one date. A reception tab holds the date, the
 * messages and a log, and a configuration tab holds the GrillaRutas path grid. On load the date is
 * today's, replaced by RecepcionCupones::ProximaFecha when that returns one. "Grabar" runs
 * RecepcionCupones with the converter path and store rows from the grid. Each message is sent
 * through LineaInfo, added to RegistroInfo and shown in LblMensaje, and the log is written out
 * when the run ends.
 */
#include "FrmRecepcionCupon.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "Corvane2.h"
#include "GrillaRutas.h"
#include "RecepcionCupones.h"
#include "Sesion.h"
#include "UtilKiv.h"
#include "VentanaRecepcion.h"

FrmRecepcionCupon::FrmRecepcionCupon(Sesion& sesion, QWidget* parent)
    : QDialog(parent), sesion_(sesion) {
    setObjectName(QStringLiteral("FrmRecepcionCupon"));
    setWindowTitle(QStringLiteral("Recepcion de cupones de Locales"));
    setModal(true);
    CrearControles();
    Form_Load();
}

void FrmRecepcionCupon::CrearControles() {
    UtilKiv1 = new UtilKiv(this);
    SSTab1 = new QTabWidget(this);
    auto* recepcion = new QWidget(SSTab1);
    Label4 = new QLabel(QStringLiteral("Procesar la fecha"), recepcion);
    auto* fecha = new QLineEdit(recepcion);
    fecha->setObjectName(QStringLiteral("txtFields_0"));
    // The field carries the name "Fecha" that Corvane2::IndiceCampo looks up in ActualizarDatos.
    fecha->setProperty(Corvane2::PropiedadCampo, QStringLiteral("Fecha"));
    fecha->setProperty("Tag", QStringLiteral("Fecha"));
    // Key presses in the date field go through eventFilter to VentanaRecepcion::FiltrarTexto.
    fecha->installEventFilter(this);
    txtFields << fecha;
    Label2 = new QLabel(QStringLiteral("Pulse Grabar para comenzar el proceso..."), recepcion);
    LblMensaje = new QLabel(QStringLiteral("..."), recepcion);
    TxtInfo = VentanaRecepcion::CrearRegistro(recepcion);
    // RegistroInfo collects messages during a run and writes them to TxtInfo when Volcar is
    // called.
    RegistroInfo = std::make_unique<RegistroRecepcion>(TxtInfo);
    auto* primera = new QVBoxLayout(recepcion);
    auto* renglonFecha = new QHBoxLayout();
    renglonFecha->addWidget(Label4);
    renglonFecha->addWidget(fecha);
    renglonFecha->addStretch();
    primera->addLayout(renglonFecha);
    primera->addWidget(Label2);
    primera->addWidget(LblMensaje);
    primera->addWidget(TxtInfo, 1);
    SSTab1->addTab(recepcion, QStringLiteral("&Recepcion de cupones"));
    FrmConfig = new GrillaRutas(sesion_, false, SSTab1);
    SSTab1->addTab(FrmConfig, QStringLiteral("&Configuracion"));
    auto* disposicion = new QVBoxLayout(this);
    disposicion->addWidget(UtilKiv1);
    disposicion->addWidget(SSTab1, 1);
    resize(640, 480);
    connect(UtilKiv1, &UtilKiv::Click, this, &FrmRecepcionCupon::UtilKiv1_Click);
}

void FrmRecepcionCupon::Form_Load() {
    // The grid loads its rows under PrefijoClave before the date is filled in.
    FrmConfig->Cargar(PrefijoClave);
    SSTab1->setCurrentIndex(0);
    // Today's date is only a default. ProximaFecha overwrites it when the reception service
    // proposes a date.
    txtFields[0]->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    TxtInfo->clear();
    ProximaFecha();
    DetalleOn(true);
}

void FrmRecepcionCupon::ProximaFecha() {
    const QString proxima = RecepcionCupones::ProximaFecha(sesion_);
    if (!proxima.isEmpty())
        txtFields[0]->setText(proxima);
}

void FrmRecepcionCupon::ActualizarDatos() {
    SSTab1->setCurrentIndex(0);
    RegistroInfo->Vaciar();
    const int indice = Corvane2::IndiceCampo(QStringLiteral("FECHA"), txtFields);
    // When no field is named FECHA the reception receives an empty date.
    const QString fecha = indice >= 0 ? txtFields[indice]->text() : QString();
    // A second "Grabar" while the converter runs would receive the files twice.
    DetalleOn(false);
    // Messages from the reception come back through Info while it runs. The keys are re-enabled
    // only after Recibir returns.
    RecepcionCupones recepcion(sesion_, [this](const QString& m) { Info(m); });
    const bool recibido =
        recepcion.Recibir(fecha, FrmConfig->RutaConversor(), FrmConfig->FilasLocales());
    // The rejections are copied out before the RecepcionCupones object is destroyed at the end of
    // this method.
    Rechazos = recepcion.Rechazos();
    RegistroInfo->Volcar();
    DetalleOn(true);
    // CuponesRecibidos is emitted only when Recibir reports success.
    if (recibido)
        emit CuponesRecibidos();
}

void FrmRecepcionCupon::Info(const QString& Mensaje) {
    emit LineaInfo(Mensaje);
    RegistroInfo->Agregar(Mensaje);
    LblMensaje->setText(Mensaje);
}

void FrmRecepcionCupon::DetalleOn(bool OnOff) {
    VentanaRecepcion::DetalleOn(UtilKiv1, OnOff);
}

void FrmRecepcionCupon::UtilKiv1_Click(const QString& clave) {
    const QString tecla = clave.toUpper();
    // Keys are compared in upper case. "CANCELAR" only disables the keys and does not stop a run.
    if (tecla == QLatin1String("GRABAR"))
        ActualizarDatos();
    else if (tecla == QLatin1String("CERRAR"))
        hide();
    else if (tecla == QLatin1String("CANCELAR"))
        DetalleOn(false);
}

void FrmRecepcionCupon::keyPressEvent(QKeyEvent* evento) {
    // A key that VentanaRecepcion::TeclaDeVentana handles for the toolbar does not reach QDialog.
    if (VentanaRecepcion::TeclaDeVentana(UtilKiv1, UltimaTecla, evento->key()))
        return;
    QDialog::keyPressEvent(evento);
}

bool FrmRecepcionCupon::eventFilter(QObject* objeto, QEvent* evento) {
    // Only key presses in the first field are filtered. txtFields holds QLineEdit objects, which
    // the cast relies on.
    if (objeto == txtFields.value(0) && evento->type() == QEvent::KeyPress)
        return VentanaRecepcion::FiltrarTexto(static_cast<QLineEdit*>(objeto),
                                              static_cast<QKeyEvent*>(evento));
    return QDialog::eventFilter(objeto, evento);
}
