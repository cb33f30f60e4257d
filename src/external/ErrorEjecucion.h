#pragma once
// The error object a trapped routine hands to the error dialogs: number,
// description and the source that raised it.

#include <QString>

struct ErrorEjecucion {
    long Numero = 0;
    QString Descripcion;
    QString Fuente;

    bool HayError() const { return Numero != 0; }
};
