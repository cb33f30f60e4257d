#pragma once
// The common part of the fixed-column text layouts: the file is read line by
// line in Windows-1252, and each line is handed to the layout. CR, LF and
// CR LF all end a line: issuers' files come with any of them.

#include <QByteArrayList>
#include <QFile>

#include "LectorArchivo.h"

class LectorTexto : public LectorArchivo {
public:
    bool Abrir(const QString& ruta) override;
    ResultadoLectura Siguiente(RegistroRecibido& registro) override;
    void Cerrar() override {
        archivo_.close();
        pendientes_.clear();
    }
    QString NombrePosicion() const override { return QStringLiteral("Línea"); }

protected:
    // Reads one line (without its line break) into `registro`; a Malformado
    // answer leaves the reason in motivo_.
    virtual ResultadoLectura Interpretar(const QString& linea, RegistroRecibido& registro) = 0;
    // The line must reach this column, where its last field starts.
    ResultadoLectura Corta(int columna);

private:
    // The next line's bytes, without its line end; false at the end of the file.
    bool LeerLinea(QByteArray& linea);

    QFile archivo_;
    // Lines already read from the file (a stretch of CR-ended lines arrives
    // at once) and not yet handed out.
    QByteArrayList pendientes_;
};
