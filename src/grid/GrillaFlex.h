#pragma once
// The inner grid of TsDbGrid, addressed the way the suite's windows address a
// flex grid: row 0 is the header row and column 0 the fixed ordinal column
// (both shown as the view's headers, so they stay in place while scrolling);
// Row/Col is the current cell, RowSel/ColSel the other end of the selection.
// Widths are in twips (15 per pixel), as the windows' sizing rules give them.
//
// Key codes are Qt::Key values and Shift the Qt::KeyboardModifiers bits, as
// the other widgets of the program report them. KeyDown is raised before the
// grid moves; a handler that sets the code to 0 keeps the grid still.

#include <QColor>
#include <QStringList>
#include <QTableView>
#include <vector>

class ModeloFlex;

class GrillaFlex : public QTableView {
    Q_OBJECT
public:
    static constexpr int TwipsPorPixel = 15;

    explicit GrillaFlex(QWidget* parent = nullptr);
    ~GrillaFlex() override;

    int Rows() const;
    void SetRows(int filas);
    int Cols() const;
    void SetCols(int columnas);

    // Current cell; rows from 1 (data), columns from 1 (fields).
    int Row() const;
    void SetRow(int fila);
    int Col() const;
    void SetCol(int columna);
    // The other end of the selected range (equal to Row when one row is chosen).
    int RowSel() const;
    void SetRowSel(int fila);
    int ColSel() const;

    QString TextMatrix(int fila, int columna) const;
    void SetTextMatrix(int fila, int columna, const QString& texto);
    // The cells of column `columna` from row 1 down, one text each, told to
    // the view once: cell by cell, column 0 (the row headers) makes the
    // view lay its header out again for every row.
    void SetTextosColumna(int columna, const QStringList& textos);
    // Text of the current cell.
    QString Text() const;

    // Back colour of one cell; an invalid colour is the grid's default.
    QColor CellBackColor(int fila, int columna) const;
    void SetCellBackColor(int fila, int columna, const QColor& color);
    // The current cell's back colour, as the windows paint it.
    QColor CellBackColor() const;
    void SetCellBackColor(const QColor& color);

    // Column width in twips; 0 hides the column.
    int ColWidth(int columna) const;
    void SetColWidth(int columna, int twips);
    // Width in twips the column takes on screen (its default width for -1).
    int AnchoVisible(int columna) const;
    // Width in twips of a text in the grid's font.
    int TextWidth(const QString& texto) const;

    // Empties the grid to one blank header row and one blank data row, columns kept.
    void Clear();
    // Replaces the whole content: the header row (column 0 included) and the
    // data rows, each with one text per column.
    void CargarFilas(const QStringList& encabezado, std::vector<QStringList> filas);

    // What a column's cells hold, for the spreadsheet export: text unless the
    // loader says otherwise; loading new rows makes every column text again.
    enum class ClaseColumna { Texto, Numero, Importe, Fecha };
    void SetClaseColumna(int columna, ClaseColumna clase);
    ClaseColumna ClaseDeColumna(int columna) const;

signals:
    void Click();
    void DblClick();
    void GotFocus();
    void LostFocus();
    void EnterCell();
    void KeyDown(int& KeyCode, int& Shift);
    void KeyPress(int& KeyAscii);
    void LeaveCell();
    void MouseDown(int& Button, int& Shift, float& X, float& Y);
    void RowColChange();
    void KeyUp(int& KeyCode, int& Shift);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void keyReleaseEvent(QKeyEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void currentChanged(const QModelIndex& actual, const QModelIndex& anterior) override;

private:
    void AplicarAnchos();

    ModeloFlex* modelo_;
    int ancla_ = 1;   // Row: where the selection started
    int extremo_ = 1; // RowSel
    int columna_ = 1;
    std::vector<int> anchos_; // twips per column, -1 = default
    std::vector<ClaseColumna> clases_;
    bool moviendo_ = false;
    bool extender_ = false; // Shift held: the move extends the selection
};
