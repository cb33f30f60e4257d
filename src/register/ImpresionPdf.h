#pragma once
// A report laid out as lines of a table and written as a PDF: the company
// heading, the title and layout, the applied filters (wrapped to the page),
// the column heads repeated on every page, and at the foot the print date,
// time and user and "Página n de m".

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class FilasReporte;

struct FilaReporte {
    enum class Clase { Grupo, Detalle, Subtotal, Total };
    Clase clase = Clase::Detalle;
    QStringList celdas;
};

struct DocumentoReporte {
    QString Empresa;
    QString Direccion;
    QString Localidad;
    QString Titulo;
    QString Parametros;
    QString Filtros;
    // Who printed it and when: at the foot of every page.
    QString Usuario;
    QDateTime Impreso;
    QStringList Columnas;
    // Relative widths of the columns, and which are amounts (right-aligned).
    QList<int> Anchos;
    QList<bool> Derecha;
    // The lines, for a small document; a report of the register streams
    // them through FilasReporte instead.
    QList<FilaReporte> Filas;
    // No row met the filters: the first page says so above the totals.
    bool SinDatos = false;
};

namespace ImpresionPdf {

// Writes the document at `ruta`; false with the reason in `error`.
bool Escribir(const DocumentoReporte& documento, const QString& ruta, QString& error);
// The same with the lines of `filas` (read from the first) in place of the
// document's own, one page in memory at a time.
bool Escribir(const DocumentoReporte& documento, FilasReporte& filas, const QString& ruta,
              QString& error);

} // namespace ImpresionPdf
