/*
 * Implements the operator dialogs with Qt widgets. Message boxes turn a Vb:: flag word into
 * buttons, icon and default button through the static helpers, and turn the clicked button back
 * into a Vb answer. The progress window lives in progreso_ from MostrarProgreso until
 * CerrarProgreso; AvanzarProgreso and ActivarProgreso do nothing without it. Two timers thin out
 * long loops: progress texts are shown at most every 30 ms, and ProcesarEventos processes events
 * only once 15 ms have passed since the last processing.
 */
#include "DialogosQt.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QUrl>

#include "DialogoFecha.h"
#include "IconosSinLectura.h"
#include "Vb.h"
#include "VentanaProgreso.h"

namespace {

// Patterns of one filter entry, as Qt writes them.
QString PatronesQt(const QString& patrones) {
    QStringList lista;
    // Entries are split on ';' with empty ones dropped; "*.MDB; *.*" becomes "*.MDB *".
    for (const QString& patron : patrones.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString limpio = patron.trimmed();
        if (limpio == QLatin1String("*.*"))
            lista << QStringLiteral("*");
        else if (!limpio.isEmpty())
            lista << limpio;
    }
    return lista.join(QLatin1Char(' '));
}

} // namespace

DialogosQt::DialogosQt(QWidget* padre) : padre_(padre) {}

DialogosQt::~DialogosQt() = default;

QList<QMessageBox::StandardButton> DialogosQt::BotonesMensaje(int botones) {
    // Any set outside the five known ones shows OK alone.
    switch (botones & Vb::MascaraBotones) {
    case Vb::OkCancelar:
        return {QMessageBox::Ok, QMessageBox::Cancel};
    case Vb::AbortarReintentarIgnorar:
        return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
    case Vb::SiNoCancelar:
        return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case Vb::SiNo:
        return {QMessageBox::Yes, QMessageBox::No};
    case Vb::ReintentarCancelar:
        return {QMessageBox::Retry, QMessageBox::Cancel};
    default:
        return {QMessageBox::Ok};
    }
}

QMessageBox::Icon DialogosQt::IconoMensaje(int botones) {
    switch (botones & Vb::MascaraIcono) {
    case Vb::Critico:
        return QMessageBox::Critical;
    case Vb::Pregunta:
        return QMessageBox::Question;
    case Vb::Exclamacion:
        return QMessageBox::Warning;
    case Vb::Informacion:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

int DialogosQt::Respuesta(QMessageBox::StandardButton boton) {
    switch (boton) {
    case QMessageBox::Ok:
        return Vb::Ok;
    case QMessageBox::Abort:
        return Vb::Abortar;
    case QMessageBox::Retry:
        return Vb::Reintentar;
    case QMessageBox::Ignore:
        return Vb::Ignorar;
    case QMessageBox::Yes:
        return Vb::Si;
    case QMessageBox::No:
        return Vb::No;
    // Every other button, NoButton included, answers Cancelar.
    default:
        return Vb::Cancelar;
    }
}

QString DialogosQt::FiltroQt(const QString& filtro) {
    const QStringList partes = filtro.split(QLatin1Char('|'));
    // A filter without '|' is only patterns: "*.dbf" stays "*.dbf" and gets no description.
    if (partes.size() == 1)
        return PatronesQt(partes.front());
    QStringList entradas;
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
        const QString patrones = PatronesQt(partes[i + 1]);
        if (patrones.isEmpty())
            continue;
        entradas << partes[i].trimmed() + QStringLiteral(" (") + patrones + QLatin1Char(')');
    }
    return entradas.join(QStringLiteral(";;"));
}

int DialogosQt::Mensaje(const QString& texto, int botones, const QString& titulo) {
    QMessageBox caja(IconoMensaje(botones), titulo, texto, QMessageBox::NoButton, padre_);
    caja.setObjectName(QStringLiteral("frmMensaje"));
    const QList<QMessageBox::StandardButton> lista = BotonesMensaje(botones);
    for (const QMessageBox::StandardButton boton : lista)
        caja.addButton(boton);
    // The default-button bits divided by Vb::BotonDefecto2 give a zero-based index; an index past
    // the buttons shown falls back to the first.
    const qsizetype defecto = (botones & Vb::MascaraDefecto) / Vb::BotonDefecto2;
    caja.setDefaultButton(lista[defecto < lista.size() ? defecto : 0]);
    caja.exec();
    return Respuesta(caja.standardButton(caja.clickedButton()));
}

std::optional<QString> DialogosQt::Entrada(const QString& indicacion, const QString& titulo,
                                           const QString& inicial) {
    bool aceptado = false;
    // Cancel gives no value, while accepting an empty field gives an empty text.
    const QString texto =
        QInputDialog::getText(padre_, titulo, indicacion, QLineEdit::Normal, inicial, &aceptado);
    if (!aceptado)
        return std::nullopt;
    return texto;
}

bool DialogosQt::PedirDatosAcceso(DatosAcceso&) {
    // No access dialog here: the answer is always false and the data are not touched.
    return false;
}

void DialogosQt::MostrarProgreso(const QString& titulo, bool permiteCancelar) {
    // A window already open is destroyed when the pointer is replaced.
    progreso_ = std::make_unique<VentanaProgreso>(titulo, permiteCancelar, padre_);
    // Invalidating the timer makes the first AvanzarProgreso show its texts at once.
    textosMostrados_.invalidate();
    progreso_->show();
    // Processing events here lets the window paint before the loop's first row.
    ProcesarEventosAhora();
}

void DialogosQt::AvanzarProgreso(bool& cancelar, const QString& texto1, const QString& texto2,
                                 const QString& texto3) {
    if (!progreso_)
        return;
    // Some thirty changes a second look as live as one per row.
    constexpr qint64 IntervaloTextos = 30;
    // Calls within 30 ms of the last shown texts skip both the update and the event processing,
    // and their texts are never shown: 1000 rows in 300 ms show about ten times.
    if (!textosMostrados_.isValid() || textosMostrados_.hasExpired(IntervaloTextos)) {
        progreso_->MostrarTextos(texto1, texto2, texto3);
        textosMostrados_.start();
        ProcesarEventosAhora();
    }
    // The loop may have been left and the window closed by an event handler.
    if (progreso_ && progreso_->TomarCancelacion())
        cancelar = true;
}

void DialogosQt::ActivarProgreso(bool activo) {
    if (progreso_)
        progreso_->Activar(activo);
}

void DialogosQt::CerrarProgreso() {
    progreso_.reset();
}

std::optional<QDate> DialogosQt::ElegirFecha(const QDate& inicial) {
    DialogoFecha dialogo(inicial, padre_);
    // Closing the dialog any way other than accepting it gives no date.
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogo.FechaElegida();
}

QString DialogosQt::ElegirArchivo(const QString& titulo, const QString& filtro) {
    // Qt's own dialog matches patterns without regard to case, as the
    // filters ("*.MDB", "*.dbf") expect; a desktop dialog might not.
    QFileDialog dialogo(padre_, titulo, QString(), FiltroQt(filtro));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    // Listing a folder must open none of its files: the database may be there.
    IconosSinLectura iconos;
    dialogo.setIconProvider(&iconos);
    // Cancelling, or ending with no file, gives empty text.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

bool DialogosQt::AbrirDocumento(const QString& ruta) {
    // False when the desktop could not hand the file or folder to any program.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));
}

// Loops call this once per row: the window is served at most every few
// milliseconds, which keeps it live (a click waits that long at most).
void DialogosQt::ProcesarEventos() {
    constexpr qint64 IntervaloEventos = 15;
    // The first call always processes, since the timer is not yet valid.
    if (eventosProcesados_.isValid() && !eventosProcesados_.hasExpired(IntervaloEventos))
        return;
    ProcesarEventosAhora();
}

void DialogosQt::ProcesarEventosAhora() {
    QCoreApplication::processEvents();
    // Restarted after every processing, including those from the progress window, so a text update
    // also postpones the next ProcesarEventos.
    eventosProcesados_.start();
}
