#pragma once
// "Naranja.txt": detail lines start with "D" (any case); the others are
// headers and totals.

#include "LectorTexto.h"

class LectorNaranja : public LectorTexto {
protected:
    ResultadoLectura Interpretar(const QString& linea, RegistroRecibido& registro) override;
};
