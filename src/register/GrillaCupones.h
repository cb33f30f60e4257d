#pragma once
// Stand-in for the paged grid's inner flex grid while the paged grid is being
// finished: the same addressing (row 0 the header, column 0 the fixed
// ordinal column, Row/RowSel the ends of the selection, cell colours) over a
// table widget, so that the main window's list works and can be tested now.

#include <QColor>
#include <QStringList>
#include <QTableWidget>
#include <vector>

class GrillaCupones : public QTableWidget {
    Q_OBJECT
public:
    explicit GrillaCupones(QWidget* parent = nullptr);

    int Rows() const { return rowCount() + 1; }
    int Cols() const { return columnCount() + 1; }
    int Row() const { return ancla_; }
    void SetRow(int fila);
    int RowSel() const { return extremo_; }
    void SetRowSel(int fila);
    int Col() const { return currentColumn() + 1; }
    void SetCol(int columna);

    QString TextMatrix(int fila, int columna) const;
    QColor CellBackColor(int fila, int columna) const;
    void SetCellBackColor(int fila, int columna, const QColor& color);

    void Clear();
    void CargarFilas(const QStringList& encabezado, std::vector<QStringList> filas);

signals:
    // Raised before the grid handles the key; a handler that sets the code to
    // 0 keeps the grid still.
    void KeyDown(int& KeyCode, int& Shift);

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void Seleccionar();
    void FilaActualCambio(int fila);

    int ancla_ = 1;
    int extremo_ = 1;
    bool moviendo_ = false;
};
