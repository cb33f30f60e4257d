#pragma once
// "Visa.txt": every line is a settled coupon.

#include "LectorTexto.h"

class LectorVisa : public LectorTexto {
protected:
    ResultadoLectura Interpretar(const QString& linea, RegistroRecibido& registro) override;
};
