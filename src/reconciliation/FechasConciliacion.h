#pragma once
// The two date texts the reconciliation writes: the time stamp of a pairing
// and the workstation's short date of a header.

#include <QDateTime>
#include <QString>

namespace FechasConciliacion {

// "dd/mm/yy hh:mm", the form FhConciliacion and the exit time are written in.
QString MarcaDeTiempo(const QDateTime& momento = QDateTime::currentDateTime());
// Today as the workstation's short date (day first, four-digit year).
QString FechaCorta(const QDate& dia = QDate::currentDate());

} // namespace FechasConciliacion
