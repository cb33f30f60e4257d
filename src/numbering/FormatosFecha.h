#pragma once
// The date and time formats the receptions and reports share, as the suite
// writes them (Visual Basic format texts: "mm" after an hour is minutes).

#include <QDateTime>
#include <QString>

QString FormatoFechaHora(); // "dd/mm/yy hh:mm"
QString FormatoFecha();     // "dd/mm/yy"
QString FormatoHora();      // "hh:mm"

// The moment written with one of the format texts above (or any format made
// of dd, mm, yy, yyyy, hh, nn, ss and separators).
QString AplicarFormato(const QDateTime& momento, const QString& formato);
