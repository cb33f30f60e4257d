#pragma once
// Company settings: the parameter table and the small shared helpers the
// windows use (account look-up, amount formatting, fiscal period).

#include <QString>
#include <QVariant>

class Recordset;
class Sesion;

namespace ModGlobal {

// The value of a key (" " when the key is missing, "" when NULL) and, through
// `aux`, its auxiliary value.
QString LeerParametro(Sesion& sesion, const QString& clave, QString* aux = nullptr);
// Creates or replaces a key; an empty auxiliary value keeps the stored one.
void GrabarParametro(Sesion& sesion, const QString& clave, const QVariant& valor,
                     const QString& valorAux = {}, bool politicaNegocio = false,
                     const QString& grupo = {});
// Loads the settings kept in memory; called last by the start-up.
void CargarConfiguracion(Sesion& sesion, const QString& carpetaPrograma);

// Whether the account exists, by main code or by optional code; `codigo`
// becomes the main code when found. With `rs` the caller receives the open
// recordset positioned on the row.
bool BuscarCuenta(Sesion& sesion, QString& codigo, Recordset* rs, bool soloLectura,
                  bool& porCodigoOpcional);

// Amount text formatted with `decimales` places: -3 unchanged, -1 the
// company's default, 0 the workstation's default, -2 none.
QString FormatearNumero(const Sesion& sesion, const QString& importe, int decimales);
// The workstation's default number of decimals of amounts.
int DecimalesDelSistema();

// Fiscal period that covers the date, 0 when none does.
int PeriodoDeFecha(Sesion& sesion, const QString& fecha);

} // namespace ModGlobal
