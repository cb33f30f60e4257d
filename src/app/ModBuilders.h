#pragma once
// Small builders of the global module: the default lookup definitions, the
// report range formulas, the exit time of the access log and a short wait
// that keeps the windows alive.

#include <QString>
#include <QVector>

class Sesion;

// One from/to range of a report filter.
struct RangoFormula {
    QString Desde;
    QString Hasta;
    // The report field as the report engine names it: "{V_MV_TARJETAS.CUENTA}".
    QString CampoReporte;
    // ADO type code: 7 date, 5 double, 4 single, 2 small integer, 6 currency,
    // 20 big integer; anything else is text.
    int TipoCampo = 0;
    // Text fields: compare as stored instead of trimmed.
    bool SinTrim = false;
    // "AND" or "OR" (any case, empty is "AND"): joins this range to the previous ones.
    QString Operador;
};

namespace ModBuilders {

// Length of one record of the lookup definitions file, CR LF included.
constexpr int LargoRegistroMascara = 1202;

// Appends the default lookup definitions to the file at `ruta` (created when
// missing). Failures go to the caller through the returned text (empty on success).
QString CrearMascarasConsultas(const QString& ruta);

// One record of the definitions file, as written: name, key, field list,
// empty condition, CR LF; Latin-1, blank-padded.
QByteArray RegistroMascara(const QString& nombre, const QString& clave, const QString& campos,
                           const QString& condicion = {});

// Builds the selection formula for the ranges. On success `formula` gets the
// text (empty when no range applies); on the first error `mensaje` (when
// given) gets its text and `formula` is left as it was. True on success.
bool ArmarFormulaRangos(const QVector<RangoFormula>& rangos, QString& formula,
                        QString* mensaje = nullptr);

// Writes the exit time into the sign-in row of the access log.
void RegistrarSalida(Sesion& sesion);

// Lets `milisegundos` pass while pending window events run.
void Esperar(int milisegundos);

} // namespace ModBuilders
