/*
 * Turns each ARGENCAR.DBF record into a movement, its credit date taken from the start of Nombre.
 */
#pragma once
// "ARGENCAR.DBF": the issuer's settlement table.

#include "LectorDbf.h"

class LectorArgencarDbf : public LectorDbf {
protected:
    ResultadoLectura Interpretar(int registro, RegistroRecibido& destino) override;

private:
    bool FechaOperacion(int registro, QString& destino);
    bool FechaAcreditacion(int registro, QString& destino);
};
