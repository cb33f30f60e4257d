#pragma once
// The movement list of the main window without its widgets: the list
// statement from the filters, which rows may be edited, their colouring and
// the deletion of the selected rows with their accounting entries. Cells are
// read through the inner flex grid, as the window sees them.

#include <QList>
#include <QString>

#include "ReporteCupones.h"

class GrillaFlex;
class Sesion;

namespace ListaCupones {

// Back colour of editable and unreconciled cells (light blue, 0x00BBGGRR).
constexpr quint32 ColorResaltado = 0xFFC0C0;
constexpr long TamanoPagina = 2000;

// The condition of the list (empty when nothing filters) and the whole statement.
QString Condicion(const FiltrosCupones& filtros, bool incluirConciliados);
QString Sentencia(const FiltrosCupones& filtros, bool incluirConciliados);

// Typed by hand (RECEPCION 0) and not reconciled (CONCILIACION 0); empty cells count as 0.
bool EsEditable(const GrillaFlex& grilla, int fila);
// The row's ID (last column); 0 when the cell holds no whole number.
qlonglong IdDeFila(const GrillaFlex& grilla, int fila);
// Rows of the selection from Row to RowSel, in that order (upwards when RowSel is smaller).
QList<int> FilasElegidas(const GrillaFlex& grilla);
// IDs of the selected rows, in selection order.
QList<qlonglong> IdsElegidos(const GrillaFlex& grilla);

// Colours the CUENTA cell of editable rows and the FECHAHORA cell of rows
// whose CONCILIACION is 0; the current cell ends at row 1, column 1.
void PintarGrilla(Sesion& sesion, GrillaFlex& grilla);

// Deletes the editable rows of the selection, each with its accounting
// entry in one transaction; a failed row is rolled back and reported with
// the database's text, and the others still go.
void EliminarCupones(Sesion& sesion, const GrillaFlex& grilla);

} // namespace ListaCupones
