#pragma once
// What the two reception windows do alike: their progress log, the command
// bar's state, the window's key rule and the typed-key filter.

#include <QString>

class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class UtilKiv;

namespace VentanaRecepcion {

// The multi-line progress log, read-only, with the caret kept at its end.
QPlainTextEdit* CrearRegistro(QWidget* padre);
// "Grabar" follows `OnOff` and "Cerrar" stays available; the bar's other
// buttons have nothing to do in a reception window.
void DetalleOn(UtilKiv* barra, bool OnOff);
// The window's key rule: right after F2 a key is only recorded; any other
// key is offered to the command bar first. True when the key was used up.
bool TeclaDeVentana(UtilKiv* barra, int& ultimaTecla, int tecla);
// A typed character through FiltrarTecla; true when the event was used up.
bool FiltrarTexto(QLineEdit* campo, const QKeyEvent* evento);

} // namespace VentanaRecepcion
