#pragma once
// "VISA.DBF": the issuer's settlement table.

#include "LectorDbf.h"

class LectorVisaDbf : public LectorDbf {
protected:
    ResultadoLectura Interpretar(int registro, RegistroRecibido& destino) override;
};
