/*
 * Sends every progress call and each event pump to a real progress window this object owns,
 * leaving messages and choices to the base class's scripted answers.
 */
#include "DialogosBancoConProgreso.h"

void DialogosBancoConProgreso::MostrarProgreso(const QString& titulo, bool permiteCancelar) {
    ventana_.MostrarProgreso(titulo, permiteCancelar);
}

// cancelar passes through by reference, so whatever the window leaves in it is what the caller's
// loop sees.
void DialogosBancoConProgreso::AvanzarProgreso(bool& cancelar, const QString& texto1,
                                               const QString& texto2, const QString& texto3) {
    ventana_.AvanzarProgreso(cancelar, texto1, texto2, texto3);
}

void DialogosBancoConProgreso::ActivarProgreso(bool activo) {
    ventana_.ActivarProgreso(activo);
}

void DialogosBancoConProgreso::CerrarProgreso() {
    ventana_.CerrarProgreso();
}

void DialogosBancoConProgreso::ProcesarEventos() {
    ventana_.ProcesarEventos();
}
