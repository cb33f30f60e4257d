#pragma once
// The movement list of the main window without its widgets: the list
// statement from the filters, which rows may be edited, their colouring and
// the deletion of the selected rows with their accounting entries. Cells are
// read through the grid's inner flex grid (Rows, Cols, Row, RowSel,
// TextMatrix, cell colours), as the window sees them.

#include <QColor>
#include <QList>
#include <QString>

#include "ReporteCupones.h"
#include "Sesion.h"

namespace ListaCupones {

// Back colour of editable and unreconciled cells (light blue, 0x00BBGGRR).
constexpr quint32 ColorResaltado = 0xFFC0C0;
constexpr long TamanoPagina = 2000;
constexpr int ColumnaCuenta = 1;
constexpr int ColumnaFechaHora = 2;
constexpr int ColumnaTarjeta = 3;
constexpr int ColumnaCupon = 4;

// The condition of the list (empty when nothing filters) and the whole statement.
QString Condicion(const FiltrosCupones& filtros, bool incluirConciliados);
QString Sentencia(const FiltrosCupones& filtros, bool incluirConciliados);

// Typed by hand (RECEPCION 0) and not reconciled (CONCILIACION 0); empty cells count as 0.
bool EsEditable(const QString& recepcion, const QString& conciliacion);
bool SinConciliar(const QString& conciliacion);
// A whole number from a cell; 0 when it holds none.
qlonglong Id(const QString& celda);

// Deletes one movement with its accounting entry in one transaction; a
// failure is rolled back and reported with the database's text.
void EliminarCupon(Sesion& sesion, qlonglong id);

// --- over the flex grid: the last columns are CONCILIACION, RECEPCION, ID ---

template <typename Grilla> bool EsEditable(const Grilla& grilla, int fila) {
    if (fila < 1 || fila >= grilla.Rows() || grilla.Cols() < 4)
        return false;
    const int ultima = grilla.Cols() - 1;
    return EsEditable(grilla.TextMatrix(fila, ultima - 1), grilla.TextMatrix(fila, ultima - 2));
}

template <typename Grilla> qlonglong IdDeFila(const Grilla& grilla, int fila) {
    return Id(grilla.TextMatrix(fila, grilla.Cols() - 1));
}

// Rows of the selection from Row to RowSel, in that order (upwards when RowSel is smaller).
template <typename Grilla> QList<int> FilasElegidas(const Grilla& grilla) {
    const int desde = grilla.Row();
    const int hasta = grilla.RowSel();
    const int paso = hasta < desde ? -1 : 1;
    QList<int> filas;
    for (int fila = desde; fila >= 1 && fila < grilla.Rows(); fila += paso) {
        filas << fila;
        if (fila == hasta)
            break;
    }
    return filas;
}

// IDs of the selected rows, in selection order.
template <typename Grilla> QList<qlonglong> IdsElegidos(const Grilla& grilla) {
    QList<qlonglong> ids;
    for (int fila : FilasElegidas(grilla)) {
        if (const qlonglong id = IdDeFila(grilla, fila))
            ids << id;
    }
    return ids;
}

// Colours the CUENTA cell of editable rows and the FECHAHORA cell of rows
// whose CONCILIACION is 0; the current cell ends at row 1, column 1.
template <typename Grilla> void PintarGrilla(Sesion& sesion, Grilla& grilla) {
    const QColor resaltado = ColorVb(ColorResaltado);
    for (int fila = 1; fila < grilla.Rows(); ++fila) {
        if (IdDeFila(grilla, fila) == 0)
            continue;
        if (EsEditable(grilla, fila))
            grilla.SetCellBackColor(fila, ColumnaCuenta, resaltado);
        if (SinConciliar(grilla.TextMatrix(fila, grilla.Cols() - 3)))
            grilla.SetCellBackColor(fila, ColumnaFechaHora, resaltado);
        sesion.dialogos.ProcesarEventos();
    }
    if (grilla.Rows() > 1 && grilla.Cols() > 1) {
        grilla.SetRow(1);
        grilla.SetCol(1);
    }
}

// Deletes the editable rows of the selection, in selection order, each in
// its own transaction; the others still go when one fails. Rows that are
// not editable are skipped without a message.
template <typename Grilla> void EliminarCupones(Sesion& sesion, const Grilla& grilla) {
    struct Elegida {
        qlonglong id;
        QString texto;
    };
    QList<Elegida> elegidas;
    for (int fila : FilasElegidas(grilla)) {
        const qlonglong id = IdDeFila(grilla, fila);
        if (id == 0 || !EsEditable(grilla, fila))
            continue;
        elegidas.append({id, grilla.TextMatrix(fila, ColumnaTarjeta) + QStringLiteral(" - ") +
                                 grilla.TextMatrix(fila, ColumnaCupon)});
    }
    sesion.dialogos.MostrarProgreso(QStringLiteral("Eliminando Cupones"), false);
    for (const Elegida& e : elegidas) {
        sesion.dialogos.ProcesarEventos();
        bool cancelar = false;
        sesion.dialogos.AvanzarProgreso(cancelar, QStringLiteral("Eliminando Cupones"),
                                        QStringLiteral("Espere Por Favor"), e.texto);
        EliminarCupon(sesion, e.id);
    }
    sesion.dialogos.CerrarProgreso();
}

} // namespace ListaCupones
