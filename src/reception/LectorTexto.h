#pragma once
// The common part of the fixed-column text layouts: the file is read line by
// line in Windows-1252, and each line is handed to the layout.

#include <QFile>

#include "LectorArchivo.h"

class LectorTexto : public LectorArchivo {
public:
    bool Abrir(const QString& ruta) override;
    ResultadoLectura Siguiente(RegistroRecibido& registro) override;
    void Cerrar() override { archivo_.close(); }
    QString NombrePosicion() const override { return QStringLiteral("Línea"); }

protected:
    // Reads one line (without its line break) into `registro`; a Malformado
    // answer leaves the reason in motivo_.
    virtual ResultadoLectura Interpretar(const QString& linea, RegistroRecibido& registro) = 0;
    // The line must reach this column, where its last field starts.
    ResultadoLectura Corta(int columna);

private:
    QFile archivo_;
};
