/*
 * Formats the two date texts the reconciliation writes, each with a fixed day-first pattern.
 */
#include "FechasConciliacion.h"

namespace FechasConciliacion {

QString MarcaDeTiempo(const QDateTime& momento) {
    return momento.toString(QStringLiteral("dd/MM/yy HH:mm"));
}

QString FechaCorta(const QDate& dia) {
    return dia.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace FechasConciliacion
