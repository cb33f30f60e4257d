#pragma once
// "Argencar.txt": every line is a settled coupon; the amount is written as
// the workstation writes numbers.

#include "LectorTexto.h"

class LectorArgencar : public LectorTexto {
protected:
    ResultadoLectura Interpretar(const QString& linea, RegistroRecibido& registro) override;
};
