/*
 * Gives a QTableView the cell model of a flex grid, whose row 0 and column 0 are headers.
 * ModeloFlex stores every cell, headers included, and shifts indices by one when answering the
 * view. GrillaFlex keeps the grid's own notion of the current cell: an anchor row (Row), an
 * extreme row (RowSel) and a column. These follow the view through currentChanged, or are set
 * directly with moviendo_ silencing that path. Column widths are kept in twips per grid column; -1
 * means automatic, and AplicarAnchos pushes them to the view. Key and mouse events are re-emitted
 * as signals before the view handles them.
 */
#include "GrillaFlex.h"

#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

// The grid's cells as a flex grid holds them: row 0 and column 0 included;
// the view shows row 0 and column 0 as its headers.
class ModeloFlex : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The view sees one row fewer than the grid holds, because row 0 is the horizontal header; a
    // grid with 1 or 0 rows shows none.
    int rowCount(const QModelIndex& padre = {}) const override {
        return padre.isValid() ? 0 : std::max(0, filas_ - 1);
    }
    int columnCount(const QModelIndex& padre = {}) const override {
        return padre.isValid() ? 0 : std::max(0, columnas_ - 1);
    }
    QVariant data(const QModelIndex& indice, int rol) const override {
        if (!indice.isValid())
            return {};
        // View index (r, c) is grid cell (r + 1, c + 1).
        return Dato(indice.row() + 1, indice.column() + 1, rol);
    }
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override {
        // Horizontal header section s is cell (0, s + 1); vertical header section s is cell (s +
        // 1, 0).
        return orientacion == Qt::Horizontal ? Dato(0, seccion + 1, rol)
                                             : Dato(seccion + 1, 0, rol);
    }

    int Filas() const { return filas_; }
    int Columnas() const { return columnas_; }
    // Resizing pads or trims every row to the new column count, keeping the text of cells that
    // remain, but drops every background colour.
    void Dimensionar(int filas, int columnas) {
        beginResetModel();
        filas_ = std::max(0, filas);
        columnas_ = std::max(0, columnas);
        celdas_.resize(filas_);
        for (QStringList& fila : celdas_) {
            while (fila.size() < columnas_)
                fila.append(QString());
            while (fila.size() > columnas_)
                fila.removeLast();
        }
        colores_.clear();
        endResetModel();
    }
    // Rows are stored as given, without padding to `columnas`; Texto returns an empty string for
    // cells past a short row.
    void Cargar(std::vector<QStringList> celdas, int columnas) {
        beginResetModel();
        celdas_ = std::move(celdas);
        filas_ = static_cast<int>(celdas_.size());
        columnas_ = columnas;
        colores_.clear();
        endResetModel();
    }
    QString Texto(int fila, int columna) const {
        if (!Valida(fila, columna))
            return {};
        const QStringList& celdas = celdas_[static_cast<size_t>(fila)];
        return columna < celdas.size() ? celdas.at(columna) : QString();
    }
    void SetTexto(int fila, int columna, const QString& texto) {
        if (!Valida(fila, columna))
            return;
        QStringList& celdas = celdas_[static_cast<size_t>(fila)];
        while (celdas.size() <= columna)
            celdas.append(QString());
        celdas[columna] = texto;
        Avisar(fila, columna);
    }
    void SetTextosColumna(int columna, const QStringList& textos) {
        // Texts fill rows 1 up to the last data row: with 5 grid rows and 10 texts, rows 1 to 4
        // get texts 0 to 3 and the rest are ignored.
        const int hasta = std::min(filas_ - 1, static_cast<int>(textos.size()));
        if (columna < 0 || columna >= columnas_ || hasta < 1)
            return;
        for (int fila = 1; fila <= hasta; ++fila) {
            QStringList& celdas = celdas_[static_cast<size_t>(fila)];
            while (celdas.size() <= columna)
                celdas.append(QString());
            celdas[columna] = textos.at(fila - 1);
        }
        // Column 0 lives in the vertical header, so it reports a header change instead of a data
        // change.
        if (columna == 0)
            emit headerDataChanged(Qt::Vertical, 0, hasta - 1);
        else
            emit dataChanged(index(0, columna - 1), index(hasta - 1, columna - 1));
    }
    QColor Color(int fila, int columna) const { return colores_.value(Clave(fila, columna)); }
    void SetColor(int fila, int columna, const QColor& color) {
        if (!Valida(fila, columna))
            return;
        // An invalid colour removes the entry, restoring the view's default background.
        if (color.isValid())
            colores_.insert(Clave(fila, columna), color);
        else
            colores_.remove(Clave(fila, columna));
        Avisar(fila, columna);
    }

private:
    // Row in the high 32 bits and column in the low 32, so each (row, column) pair gets its own
    // key.
    static qint64 Clave(int fila, int columna) { return (qint64(fila) << 32) | quint32(columna); }
    bool Valida(int fila, int columna) const {
        return fila >= 0 && fila < filas_ && columna >= 0 && columna < columnas_;
    }
    QVariant Dato(int fila, int columna, int rol) const {
        if (rol == Qt::DisplayRole)
            return Texto(fila, columna);
        if (rol == Qt::BackgroundRole) {
            const QColor color = Color(fila, columna);
            return color.isValid() ? QVariant(color) : QVariant();
        }
        return {};
    }
    void Avisar(int fila, int columna) {
        // Cell (0, 0) has no place in the view, so a change there emits nothing.
        if (fila == 0 && columna > 0) {
            emit headerDataChanged(Qt::Horizontal, columna - 1, columna - 1);
        } else if (columna == 0 && fila > 0) {
            emit headerDataChanged(Qt::Vertical, fila - 1, fila - 1);
        } else if (fila > 0 && columna > 0) {
            const QModelIndex i = index(fila - 1, columna - 1);
            emit dataChanged(i, i);
        }
    }

    // Starts as 2 by 2, one header row and column plus one data cell, matching the two widths the
    // constructor sets.
    int filas_ = 2;
    int columnas_ = 2;
    std::vector<QStringList> celdas_{QStringList{{}, {}}, QStringList{{}, {}}};
    QHash<qint64, QColor> colores_;
};

GrillaFlex::GrillaFlex(QWidget* parent) : QTableView(parent), modelo_(new ModeloFlex(this)) {
    setModel(modelo_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows get a fixed height of the font height plus 4 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    anchos_.assign(2, -1);
}

GrillaFlex::~GrillaFlex() = default;

int GrillaFlex::Rows() const {
    return modelo_->Filas();
}
int GrillaFlex::Cols() const {
    return modelo_->Columnas();
}

void GrillaFlex::SetRows(int filas) {
    modelo_->Dimensionar(filas, Cols());
    // Anchor and extreme are clamped into 1..filas - 1, never below 1. With 10 rows and the anchor
    // at 8, SetRows(5) moves both to 4.
    ancla_ = extremo_ = std::min(std::max(1, ancla_), std::max(1, filas - 1));
}

void GrillaFlex::SetCols(int columnas) {
    modelo_->Dimensionar(Rows(), columnas);
    anchos_.resize(static_cast<size_t>(std::max(0, columnas)), -1);
    AplicarAnchos();
}

int GrillaFlex::Row() const {
    return ancla_;
}
int GrillaFlex::Col() const {
    return columna_;
}
int GrillaFlex::RowSel() const {
    return extremo_;
}
int GrillaFlex::ColSel() const {
    return columna_;
}

void GrillaFlex::SetRow(int fila) {
    if (fila < 1 || fila >= Rows())
        return;
    moviendo_ = true;
    // moviendo_ keeps currentChanged from emitting cell events or overwriting ancla_ and extremo_
    // for this programmatic move; a current column 0 maps to view column 0.
    setCurrentIndex(modelo_->index(fila - 1, std::max(0, columna_ - 1)));
    moviendo_ = false;
    // The anchor and extreme are set after the move, so the grid reports the row even if the view
    // moved elsewhere.
    ancla_ = extremo_ = fila;
}

void GrillaFlex::SetCol(int columna) {
    if (columna < 0 || columna >= Cols())
        return;
    columna_ = columna;
    // Column 0 is only recorded; the view has no cell for it, so its current index stays where it
    // was.
    if (columna < 1)
        return;
    moviendo_ = true;
    setCurrentIndex(modelo_->index(std::max(0, ancla_ - 1), columna - 1));
    moviendo_ = false;
}

void GrillaFlex::SetRowSel(int fila) {
    if (fila < 1 || fila >= Rows())
        return;
    extremo_ = fila;
    const int desde = std::min(ancla_, extremo_) - 1;
    const int hasta = std::max(ancla_, extremo_) - 1;
    // Whole rows between anchor and extreme are selected, replacing any earlier selection. With
    // the anchor at 3, SetRowSel(5) selects view rows 2 to 4.
    selectionModel()->select(
        QItemSelection(modelo_->index(desde, 0), modelo_->index(hasta, std::max(0, Cols() - 2))),
        QItemSelectionModel::ClearAndSelect);
}

QString GrillaFlex::TextMatrix(int fila, int columna) const {
    return modelo_->Texto(fila, columna);
}
void GrillaFlex::SetTextMatrix(int fila, int columna, const QString& texto) {
    modelo_->SetTexto(fila, columna, texto);
}
void GrillaFlex::SetTextosColumna(int columna, const QStringList& textos) {
    modelo_->SetTextosColumna(columna, textos);
}
QString GrillaFlex::Text() const {
    return TextMatrix(Row(), Col());
}

QColor GrillaFlex::CellBackColor(int fila, int columna) const {
    return modelo_->Color(fila, columna);
}
void GrillaFlex::SetCellBackColor(int fila, int columna, const QColor& color) {
    modelo_->SetColor(fila, columna, color);
}
QColor GrillaFlex::CellBackColor() const {
    return CellBackColor(Row(), Col());
}
void GrillaFlex::SetCellBackColor(const QColor& color) {
    SetCellBackColor(Row(), Col(), color);
}

int GrillaFlex::ColWidth(int columna) const {
    // -1 both for an unset (automatic) width and for a column out of range.
    if (columna < 0 || columna >= static_cast<int>(anchos_.size()))
        return -1;
    return anchos_[static_cast<size_t>(columna)];
}

void GrillaFlex::SetColWidth(int columna, int twips) {
    if (columna < 0 || columna >= Cols())
        return;
    // The vector is grown to the current column count before writing, since columns may have been
    // added without widths.
    anchos_.resize(static_cast<size_t>(Cols()), -1);
    anchos_[static_cast<size_t>(columna)] = twips;
    AplicarAnchos();
}

int GrillaFlex::AnchoVisible(int columna) const {
    const int twips = ColWidth(columna);
    if (twips >= 0)
        return twips;
    // Without a set width, the measured pixel width is converted with TwipsPorPixel; column 0 is
    // the vertical header.
    if (columna == 0)
        return verticalHeader()->width() * TwipsPorPixel;
    return columnWidth(columna - 1) * TwipsPorPixel;
}

int GrillaFlex::TextWidth(const QString& texto) const {
    return fontMetrics().horizontalAdvance(texto) * TwipsPorPixel;
}

void GrillaFlex::Clear() {
    const int columnas = Cols();
    // Keeps the column count but leaves only the header row and one empty data row; colours go
    // too, while widths and column classes stay.
    modelo_->Cargar({QStringList(columnas, QString()), QStringList(columnas, QString())}, columnas);
    ancla_ = extremo_ = 1;
}

void GrillaFlex::CargarFilas(const QStringList& encabezado, std::vector<QStringList> filas) {
    std::vector<QStringList> celdas;
    celdas.reserve(filas.size() + 1);
    // The header list becomes row 0, and its length sets the column count for every row that
    // follows.
    celdas.push_back(encabezado);
    for (QStringList& fila : filas)
        celdas.push_back(std::move(fila));
    const int columnas = static_cast<int>(encabezado.size());
    modelo_->Cargar(std::move(celdas), columnas);
    // A new load resets every width to automatic and every column class to Texto.
    anchos_.assign(static_cast<size_t>(columnas), -1);
    clases_.assign(static_cast<size_t>(columnas), ClaseColumna::Texto);
    AplicarAnchos();
    ancla_ = extremo_ = 1;
    // The current column is kept if it still exists, otherwise clamped into 1..columnas - 1.
    columna_ = std::min(std::max(1, columna_), std::max(1, columnas - 1));
}

void GrillaFlex::AplicarAnchos() {
    for (int c = 0; c < static_cast<int>(anchos_.size()); ++c) {
        const int twips = anchos_[static_cast<size_t>(c)];
        if (c == 0) {
            // For every column, a width of 0 hides it, a positive width fixes it in pixels, and -1
            // shows it at whatever width the view already had.
            if (twips == 0)
                verticalHeader()->hide();
            else
                verticalHeader()->show();
            if (twips > 0)
                verticalHeader()->setFixedWidth(twips / TwipsPorPixel);
            continue;
        }
        setColumnHidden(c - 1, twips == 0);
        if (twips > 0)
            setColumnWidth(c - 1, twips / TwipsPorPixel);
    }
}

void GrillaFlex::keyPressEvent(QKeyEvent* evento) {
    int codigo = evento->key();
    int shift = static_cast<int>(evento->modifiers());
    emit KeyDown(codigo, shift);
    // When the code is 0 after KeyDown, the key is taken as consumed and the view never sees it.
    if (codigo == 0) {
        evento->accept();
        return;
    }
    const QString texto = evento->text();
    // KeyPress fires only for a character below 256; a result of 0 consumes the key the same way.
    if (!texto.isEmpty() && texto.at(0).unicode() < 256) {
        int ascii = texto.at(0).unicode();
        emit KeyPress(ascii);
        if (ascii == 0) {
            evento->accept();
            return;
        }
    }
    // While the view handles a Shift key, currentChanged moves only the extreme row, so the anchor
    // stays and RowSel extends the range.
    extender_ = evento->modifiers() & Qt::ShiftModifier;
    QTableView::keyPressEvent(evento);
    extender_ = false;
}

void GrillaFlex::keyReleaseEvent(QKeyEvent* evento) {
    int codigo = evento->key();
    int shift = static_cast<int>(evento->modifiers());
    emit KeyUp(codigo, shift);
    QTableView::keyReleaseEvent(evento);
}

void GrillaFlex::mousePressEvent(QMouseEvent* evento) {
    // Any button but the right reports 1; the position is sent in twips.
    int boton = evento->button() == Qt::RightButton ? 2 : 1;
    int shift = static_cast<int>(evento->modifiers());
    float x = static_cast<float>(evento->position().x() * TwipsPorPixel);
    float y = static_cast<float>(evento->position().y() * TwipsPorPixel);
    emit MouseDown(boton, shift, x, y);
    extender_ = evento->modifiers() & Qt::ShiftModifier;
    QTableView::mousePressEvent(evento);
    extender_ = false;
}

void GrillaFlex::mouseReleaseEvent(QMouseEvent* evento) {
    QTableView::mouseReleaseEvent(evento);
    // Click follows the view's own handling and only for the left button, so the current cell is
    // already updated when it fires.
    if (evento->button() == Qt::LeftButton)
        emit Click();
}

void GrillaFlex::mouseDoubleClickEvent(QMouseEvent* evento) {
    QTableView::mouseDoubleClickEvent(evento);
    emit DblClick();
}

void GrillaFlex::focusInEvent(QFocusEvent* evento) {
    QTableView::focusInEvent(evento);
    emit GotFocus();
}

void GrillaFlex::focusOutEvent(QFocusEvent* evento) {
    QTableView::focusOutEvent(evento);
    emit LostFocus();
}

void GrillaFlex::currentChanged(const QModelIndex& actual, const QModelIndex& anterior) {
    QTableView::currentChanged(actual, anterior);
    if (moviendo_ || !actual.isValid())
        return;
    // LeaveCell fires before the row and column change, so its handlers still read the old cell;
    // EnterCell and RowColChange then read the new one.
    emit LeaveCell();
    const int fila = actual.row() + 1;
    if (extender_) {
        extremo_ = fila;
    } else {
        ancla_ = extremo_ = fila;
    }
    columna_ = actual.column() + 1;
    emit EnterCell();
    emit RowColChange();
}

void GrillaFlex::SetClaseColumna(int columna, ClaseColumna clase) {
    if (columna < 0)
        return;
    // Classes past the end are created as Texto up to the requested column; ClaseDeColumna returns
    // Texto for any column never set.
    if (static_cast<size_t>(columna) >= clases_.size())
        clases_.resize(static_cast<size_t>(columna) + 1, ClaseColumna::Texto);
    clases_[static_cast<size_t>(columna)] = clase;
}

GrillaFlex::ClaseColumna GrillaFlex::ClaseDeColumna(int columna) const {
    if (columna < 0 || static_cast<size_t>(columna) >= clases_.size())
        return ClaseColumna::Texto;
    return clases_[static_cast<size_t>(columna)];
}
