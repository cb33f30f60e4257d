/*
 * Buffers log lines and writes them to the text box in batches. Agregar writes at once when the
 * last write is at least Intervalo milliseconds old; otherwise it arms a single-shot timer that
 * calls Volcar. Volcar restarts the clock, sets the label and appends every waiting line in one
 * insertion.
 */
#include "RegistroRecepcion.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

// Twenty-five times a second looks as live as every line; each time costs
// the text box some milliseconds (new blocks, the label, a repaint).
constexpr int Intervalo = 40;

} // namespace

RegistroRecepcion::RegistroRecepcion(QPlainTextEdit* caja, QLabel* ultima)
    : caja_(caja), ultima_(ultima) {
    pendiente_.setSingleShot(true);
    pendiente_.setInterval(Intervalo);
    QObject::connect(&pendiente_, &QTimer::timeout, [this] { Volcar(); });
}

void RegistroRecepcion::Agregar(const QString& mensaje) {
    pendientes_.append(mensaje);
    ultimaLinea_ = mensaje;
    ultimaPendiente_ = true;
    // An invalid clock means nothing was written yet, so the first line goes in at once; a timer
    // already running is not restarted, so a steady stream still gets written every Intervalo.
    if (!volcado_.isValid() || volcado_.hasExpired(Intervalo))
        Volcar();
    else if (!pendiente_.isActive())
        pendiente_.start();
}

void RegistroRecepcion::Vaciar() {
    pendientes_.clear();
    pendiente_.stop();
    caja_->clear();
}

void RegistroRecepcion::Volcar() {
    pendiente_.stop();
    volcado_.start();
    if (ultima_ && ultimaPendiente_)
        ultima_->setText(ultimaLinea_);
    ultimaPendiente_ = false;
    if (pendientes_.isEmpty())
        return;
    QTextCursor cursor = caja_->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QLatin1Char('\n') + pendientes_.join(QLatin1Char('\n')));
    caja_->setTextCursor(cursor);
    caja_->ensureCursorVisible();
    pendientes_.clear();
}
