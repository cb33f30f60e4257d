#pragma once
// The benchmark operator with the program's real progress window (drawn
// offscreen under scripts/bench): what the window's updates add to a loop.

#include "DialogosBanco.h"
#include "DialogosQt.h"

class DialogosBancoConProgreso : public DialogosBanco {
public:
    void MostrarProgreso(const QString& titulo, bool permiteCancelar) override;
    void AvanzarProgreso(bool& cancelar, const QString& texto1, const QString& texto2,
                         const QString& texto3) override;
    void ActivarProgreso(bool activo) override;
    void CerrarProgreso() override;
    void ProcesarEventos() override;

private:
    DialogosQt ventana_;
};
