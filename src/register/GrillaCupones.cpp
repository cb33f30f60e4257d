/*
 * Presents a row-selecting table with one-based flex-grid addressing: row 0 is the header and
 * column 0 the ordinal column, so cell (f, c) maps to table item (f-1, c-1). The selection is one
 * contiguous band held as two one-based ends, ancla_ (Row) and extremo_ (RowSel), and Seleccionar
 * redraws it from them. moviendo_ mutes the current-cell handler while the grid moves its own
 * cursor, and KeyDown lets a handler see, and cancel, each key before the table acts on it.
 */
#include "GrillaCupones.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>

GrillaCupones::GrillaCupones(QWidget* parent) : QTableWidget(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int fila, int, int, int) { FilaActualCambio(fila); });
}

void GrillaCupones::FilaActualCambio(int fila) {
    if (moviendo_ || fila < 0)
        return;
    // A mouse or key move puts the moving end on the new row. Without Shift the anchor follows and
    // the band shrinks to one row; with Shift the anchor stays, so anchor 3 plus Shift+Down onto
    // table row 4 gives extremo_ 5 and a band of rows 3 to 5.
    extremo_ = fila + 1;
    if (!(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier))
        ancla_ = extremo_;
}

void GrillaCupones::Seleccionar() {
    if (rowCount() == 0)
        return;
    moviendo_ = true;
    clearSelection();
    // NoUpdate moves the cursor without touching the selection just cleared; the cursor sits on
    // extremo_ and keeps its column, or takes column 0 when none is current.
    setCurrentCell(extremo_ - 1, qMax(0, currentColumn()), QItemSelectionModel::NoUpdate);
    // The ends may come in either order: Row 5 with RowSel 2 selects table rows 1 to 4 across all
    // columns.
    setRangeSelected(QTableWidgetSelectionRange(qMin(ancla_, extremo_) - 1, 0,
                                                qMax(ancla_, extremo_) - 1, columnCount() - 1),
                     true);
    moviendo_ = false;
}

void GrillaCupones::SetRow(int fila) {
    // The row is clamped to 1..rowCount, or to 1 on an empty grid, so SetRow(50) on 10 rows gives
    // 10; both ends move, leaving a one-row selection.
    ancla_ = extremo_ = qBound(1, fila, qMax(1, rowCount()));
    Seleccionar();
}

void GrillaCupones::SetRowSel(int fila) {
    // Only the far end moves, so SetRow(a) followed by SetRowSel(b) selects rows a through b.
    extremo_ = qBound(1, fila, qMax(1, rowCount()));
    Seleccionar();
}

void GrillaCupones::SetCol(int columna) {
    // Column 0 is the fixed ordinal column and cannot become current; columns outside the grid are
    // ignored.
    if (rowCount() == 0 || columna < 1 || columna >= Cols())
        return;
    moviendo_ = true;
    setCurrentCell(extremo_ - 1, columna - 1, QItemSelectionModel::NoUpdate);
    moviendo_ = false;
}

QString GrillaCupones::TextMatrix(int fila, int columna) const {
    if (fila == 0) {
        const QTableWidgetItem* titulo = columna > 0 ? horizontalHeaderItem(columna - 1) : nullptr;
        return titulo ? titulo->text() : QString();
    }
    // The ordinal column shows the row number for data rows and an empty string past the last row.
    if (columna == 0)
        return fila < Rows() ? QString::number(fila) : QString();
    const QTableWidgetItem* celda = item(fila - 1, columna - 1);
    return celda ? celda->text() : QString();
}

QColor GrillaCupones::CellBackColor(int fila, int columna) const {
    const QTableWidgetItem* celda = fila > 0 && columna > 0 ? item(fila - 1, columna - 1) : nullptr;
    // A cell that was never coloured reports an invalid QColor, not a default colour.
    if (!celda || celda->background().style() == Qt::NoBrush)
        return {};
    return celda->background().color();
}

void GrillaCupones::SetCellBackColor(int fila, int columna, const QColor& color) {
    if (QTableWidgetItem* celda = fila > 0 && columna > 0 ? item(fila - 1, columna - 1) : nullptr)
        celda->setBackground(color);
}

void GrillaCupones::Clear() {
    // Columns and headers stay; only the rows are removed and both ends reset.
    setRowCount(0);
    ancla_ = extremo_ = 1;
}

void GrillaCupones::CargarFilas(const QStringList& encabezado, std::vector<QStringList> filas) {
    moviendo_ = true;
    // clear() drops the headers as well; moviendo_ keeps the cursor changes made during the
    // rebuild from moving the ends.
    clear();
    // The first heading and the first field of each row belong to column 0 and are not stored; a
    // row shorter than the heading leaves its trailing cells without items.
    setColumnCount(static_cast<int>(encabezado.size()) - 1);
    setHorizontalHeaderLabels(encabezado.mid(1));
    setRowCount(static_cast<int>(filas.size()));
    for (int f = 0; f < rowCount(); ++f) {
        const QStringList& fila = filas[static_cast<size_t>(f)];
        for (int c = 1; c < fila.size(); ++c)
            setItem(f, c - 1, new QTableWidgetItem(fila[c]));
    }
    moviendo_ = false;
    ancla_ = extremo_ = 1;
    // After every load only the first row is selected.
    Seleccionar();
}

void GrillaCupones::keyPressEvent(QKeyEvent* evento) {
    int codigo = evento->key();
    int shift = static_cast<int>(evento->modifiers());
    emit KeyDown(codigo, shift);
    // A handler that sets the code to 0 consumes the key and the table never sees it; a change the
    // handler makes to shift is not read back.
    if (codigo == 0) {
        evento->accept();
        return;
    }
    QTableWidget::keyPressEvent(evento);
}
