#pragma once
// The lines of a report on their way to the page, kept in a temporary file
// rather than in memory: the foot of every page says how many pages there
// are, so every line is read before the first page is drawn, and a year of
// movements must cost no more memory than a month.

#include <QDataStream>
#include <QTemporaryFile>

#include "ImpresionPdf.h"

class FilasReporte {
public:
    // False with the reason in `error` when the temporary file cannot be made.
    bool Abrir(QString& error);

    FilasReporte& operator<<(const FilaReporte& fila);
    qint64 Cantidad() const { return cantidad_; }

    // Back to the first line, for reading; false with the reason in `error`
    // when a line could not be written.
    bool Rebobinar(QString& error);
    // The next line; false at the end or when the file cannot be read.
    bool Leer(FilaReporte& fila);

private:
    QTemporaryFile archivo_;
    QDataStream flujo_;
    qint64 cantidad_ = 0;
    qint64 leidas_ = 0;
};
