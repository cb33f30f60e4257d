#pragma once
// The start routine: command line, configuration file, the one connection,
// the report connection text and the company settings.

#include <QString>

class QWidget;
class Sesion;

namespace InicioSistema {

// Runs the start sequence. False when no connection is open at the end: the
// process must then end at once, without a message of its own.
bool IniciarSistema(Sesion& sesion, const QString& lineaComandos);

// The workstation section of the configuration file: computer name, "|",
// user name, upper case, cut to 50 characters.
QString SeccionEstacion(const QString& equipo, const QString& usuario);

// Gives a secondary window its icon and its command bar's style; never fails.
void ConfigurarVentana(Sesion& sesion, QWidget* ventana);

} // namespace InicioSistema
