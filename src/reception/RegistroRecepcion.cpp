#include "RegistroRecepcion.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

constexpr int Intervalo = 15;

} // namespace

RegistroRecepcion::RegistroRecepcion(QPlainTextEdit* caja) : caja_(caja) {
    pendiente_.setSingleShot(true);
    pendiente_.setInterval(Intervalo);
    QObject::connect(&pendiente_, &QTimer::timeout, [this] { Volcar(); });
}

void RegistroRecepcion::Agregar(const QString& mensaje) {
    pendientes_.append(mensaje);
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
    if (pendientes_.isEmpty())
        return;
    QTextCursor cursor = caja_->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QLatin1Char('\n') + pendientes_.join(QLatin1Char('\n')));
    caja_->setTextCursor(cursor);
    caja_->ensureCursorVisible();
    pendientes_.clear();
}
