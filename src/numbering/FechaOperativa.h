#pragma once
// The operating period of the company: parameters FECHAOPERDESDE and
// FECHAOPERHASTA, both limits inclusive.

#include <QDateTime>

class Sesion;

// True when the moment lies in the operating period (the time of day counts:
// a moment after midnight of the last day is outside). A limit that is not a
// date is reported to the operator and taken as 30/12/1899.
bool FechaOperativaValida(Sesion& sesion, const QDateTime& fecha);
