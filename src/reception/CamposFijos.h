#pragma once
// Cutting fixed columns out of a line, and the date and number readings the
// file layouts share. Positions are 1-based and inclusive.

#include <QString>
#include <QStringView>
#include <optional>

#include "Moneda.h"

namespace CamposFijos {

// Characters `desde`..`hasta` of the line; what lies past its end is missing.
QString Cortar(QStringView linea, int desde, int hasta);
QString CortarRecortado(QStringView linea, int desde, int hasta);

// "yyyymmdd" as "dd/mm/yyyy"; empty optional when it is not a date.
std::optional<QString> FechaAAAAMMDD(const QString& texto);
// "yymmdd" as "dd/mm/yy"; empty optional when it is not a date.
std::optional<QString> FechaAAMMDD(const QString& texto);
// "hh:mm:ss" or "hh:mm"; false when it is not a time of day.
bool EsHora(const QString& texto);
// Only digits, at least one.
bool SonDigitos(const QString& texto);
// Instalments as the column keeps them: digits only, at most the 32-bit
// integer the server's INT column holds.
bool EsCuotas(const QString& texto);
// Whole part and hundredths written as digits (blanks around the whole part
// allowed): the amount, or empty when either is not a number.
std::optional<Moneda> ImporteEnteroCentavos(const QString& entero, const QString& centavos);

} // namespace CamposFijos
