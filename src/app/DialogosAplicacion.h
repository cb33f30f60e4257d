#pragma once
// The program's dialogs: the Qt ones, plus the access dialog of the start-up.

#include "DialogosQt.h"

class DialogosAplicacion : public DialogosQt {
public:
    bool PedirDatosAcceso(DatosAcceso& datos) override;
};
