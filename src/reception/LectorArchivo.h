#pragma once
// One reader per file layout: it opens its file and hands back one movement at
// a time, saying which line or record failed and why. Readers never write SQL.

#include <QString>

#include "RegistroRecibido.h"

enum class ResultadoLectura {
    Registro,   // a movement was read
    Omitido,    // a line the layout does not take (a header, a deleted record)
    Malformado, // a line of the layout that cannot be read: see Motivo()
    Fin,
};

class LectorArchivo {
public:
    virtual ~LectorArchivo() = default;

    // False when the file cannot be opened; Motivo() says why.
    virtual bool Abrir(const QString& ruta) = 0;
    virtual ResultadoLectura Siguiente(RegistroRecibido& registro) = 0;
    virtual void Cerrar() = 0;
    // Why the last open or read failed.
    QString Motivo() const { return motivo_; }
    // The last Abrir found the file but not a whole file of its layout.
    bool Danado() const { return danado_; }
    // 1-based number of the line or record last read.
    long Posicion() const { return posicion_; }
    // "Línea" or "Registro", for the progress log.
    virtual QString NombrePosicion() const = 0;

protected:
    // What every layout's movement must be before it reaches the table: no
    // control characters, no text longer than its column, instalments that
    // are a whole number of the column's size. Malformado with the reason
    // in motivo_ otherwise.
    ResultadoLectura Revisar(const RegistroRecibido& registro);

    QString motivo_;
    bool danado_ = false;
    long posicion_ = 0;
};
