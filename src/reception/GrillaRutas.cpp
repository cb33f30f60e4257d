/*
 * Configuration grid shared by both reception windows. In store mode its rows hold a unit and a
 * folder. In settlement mode they hold a hidden account code, the account name and a file. Cargar
 * must run first: it sets the key prefix and fills the grid from the database and the parameter
 * table. Cells are edited through TxtEdit. eventFilter catches key presses, MsflexGridEdt opens
 * the editor over the path cell, and ConfirmarEditor writes the text back into the cell and saves
 * it through GrabarGrid. Store rows are saved one parameter per unit, while settlement rows are
 * saved together as one list under the prefix plus "Rutas".
 */
#include "GrillaRutas.h"

#include <algorithm>

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include "Corvane2.h"
#include "ListaRutas.h"
#include "ModGlobal.h"
#include "Recordset.h"
#include "Sesion.h"

namespace {

// Every parameter written in this file goes into this group.
const QString Grupo = QStringLiteral("DATOS");
const QString TituloBuscar = QStringLiteral("Buscar Archivos");
// The widths were kept in twips; fifteen of them make a pixel.
constexpr int Twips = 15;

} // namespace

// The mode chosen here is fixed for the widget's life. The grid stays empty until Cargar.
GrillaRutas::GrillaRutas(Sesion& sesion, bool liquidacion, QWidget* parent)
    : QGroupBox(parent), sesion_(sesion), liquidacion_(liquidacion) {
    setObjectName(QStringLiteral("FrmConfig"));
    CrearControles();
}

void GrillaRutas::CrearControles() {
    Label3 = new QLabel(
        liquidacion_ ? QStringLiteral("Ruta de Acceso a la Información de tarjetas de Crédito.")
                     : QStringLiteral(
                           "Ruta de Acceso a la Información de tarjetas por cada punto de venta."),
        this);
    MSFlexGrid1 = new QTableWidget(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    // The table never edits its own cells, so every change goes through TxtEdit and the save path.
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid1->verticalHeader()->hide();
    // Only in settlement mode is the last column the path. The store grid's third column is a
    // narrow, empty one.
    MSFlexGrid1->horizontalHeader()->setStretchLastSection(liquidacion_);
    MSFlexGrid1->installEventFilter(this);
    // TxtEdit is a child of the viewport, so the cell rectangle from visualRect can place it
    // without mapping.
    TxtEdit = new QLineEdit(MSFlexGrid1->viewport());
    TxtEdit->setObjectName(QStringLiteral("TxtEdit"));
    TxtEdit->hide();
    TxtEdit->installEventFilter(this);
    CmdBuscar2 = new QPushButton(QStringLiteral(".."), this);
    CmdBuscar2->setObjectName(QStringLiteral("CmdBuscar2"));
    CmdBuscar2->setFixedWidth(24);
    // The ".." button stays hidden until UbicarBuscar2 places it beside a path cell.
    CmdBuscar2->hide();
    auto* etiquetaImpo = new QLabel(QStringLiteral("Ubicacion del archivo impo_exe"), this);
    TxtImpo = new QLineEdit(this);
    TxtImpo->setObjectName(QStringLiteral("TxtImpo"));
    CmdBuscar1 = new QPushButton(QStringLiteral(".."), this);
    CmdBuscar1->setObjectName(QStringLiteral("CmdBuscar1"));
    CmdBuscar1->setFixedWidth(24);
    Label5 = new QLabel(QStringLiteral("Este proceso requiera la instalacion del vfpoledb.exe para "
                                       "poder leer los archivos DBF"),
                        this);
    auto* disposicion = new QGridLayout(this);
    disposicion->addWidget(Label3, 0, 0, 1, 3);
    disposicion->addWidget(MSFlexGrid1, 1, 0, 1, 3);
    disposicion->addWidget(etiquetaImpo, 2, 0);
    disposicion->addWidget(TxtImpo, 2, 1);
    disposicion->addWidget(CmdBuscar1, 2, 2);
    disposicion->addWidget(Label5, 3, 0, 1, 3);
    disposicion->setRowStretch(1, 1);
    disposicion->setColumnStretch(1, 1);

    // A double-click on a path cell opens the editor with the cell's own text, because code 32
    // takes the "32 or less" branch.
    connect(MSFlexGrid1, &QTableWidget::cellDoubleClicked, this, [this](int, int columna) {
        if (columna == ColumnaRuta())
            MsflexGridEdt(32);
    });
    connect(MSFlexGrid1, &QTableWidget::currentCellChanged, this, &GrillaRutas::CambioDeCelda);
    // Scrolling moves the cell away from the button, so the button hides until the next cell
    // change places it again.
    connect(MSFlexGrid1->verticalScrollBar(), &QScrollBar::valueChanged, CmdBuscar2,
            &QWidget::hide);
    connect(CmdBuscar1, &QPushButton::clicked, this, &GrillaRutas::CmdBuscar1_Click);
    connect(CmdBuscar2, &QPushButton::clicked, this, &GrillaRutas::CmdBuscar2_Click);
    // Only settlement mode saves a typed converter path. In store mode the path is saved only when
    // it is chosen with CmdBuscar1.
    if (liquidacion_)
        connect(TxtImpo, &QLineEdit::editingFinished, this, &GrillaRutas::GrabarConversor);
}

void GrillaRutas::Cargar(const QString& prefijoClave) {
    // The prefix is stored first, because ClaveConversor and every later save build their keys
    // from it.
    prefijoClave_ = prefijoClave;
    if (liquidacion_)
        IniGrid();
    else
        CargaUNegocio();
}

void GrillaRutas::Encabezados() {
    const QStringList titulos =
        liquidacion_
            ? QStringList{QStringLiteral("Cuenta"), QStringLiteral("Tarjetas"),
                          QStringLiteral("Ruta Archivos")}
            : QStringList{QStringLiteral("U.Neg."), QStringLiteral("Ruta Archivos"), QString()};
    MSFlexGrid1->setColumnCount(3);
    MSFlexGrid1->setHorizontalHeaderLabels(titulos);
    QHeaderView* cabecera = MSFlexGrid1->horizontalHeader();
    if (liquidacion_) {
        // The account code is hidden, but FilasLiquidacion reads it and IniGrid matches saved
        // paths against it.
        MSFlexGrid1->setColumnHidden(0, true);
        // 1600 twips / 15 gives 106 pixels (integer division drops the remainder).
        MSFlexGrid1->setColumnWidth(1, 1600 / Twips);
        // The path takes the width the window has.
        cabecera->setSectionResizeMode(2, QHeaderView::Stretch);
        return;
    }
    // The unit keeps its width and the folder takes the rest.
    MSFlexGrid1->setColumnWidth(0, 800 / Twips);
    cabecera->setSectionResizeMode(1, QHeaderView::Stretch);
    MSFlexGrid1->setColumnWidth(2, 360 / Twips);
}

void GrillaRutas::CargaUNegocio() {
    TxtImpo->setText(ModGlobal::LeerParametro(sesion_, ClaveConversor()));
    // The grid is emptied before it is refilled, so loading twice never duplicates rows.
    MSFlexGrid1->clearContents();
    MSFlexGrid1->setRowCount(0);
    Encabezados();
    Recordset rs;
    // Only units whose code starts with "A" are listed, in code order.
    sesion_.db.AbrirRecordset(QStringLiteral("Select * from v_ta_Unidadnegocio where codigo like "
                                             "('A%') order by Codigo"),
                              rs);
    // A recordset whose State is not 1 adds no rows, which leaves the grid empty.
    for (; rs.State() == 1 && !rs.Eof(); rs.MoveNext()) {
        const int fila = MSFlexGrid1->rowCount();
        MSFlexGrid1->insertRow(fila);
        const QString unidad = Corvane2::ValorCampo(rs.Valor(QStringLiteral("Codigo")));
        PonerCelda(fila, 0, unidad);
        // The unit code is trimmed for the key. With the store prefix, unit "A1  " reads
        // "RECEP_CUPON_UN_A1".
        PonerCelda(fila, 1, ModGlobal::LeerParametro(sesion_, prefijoClave_ + unidad.trimmed()));
    }
    sesion_.db.CierraRecordset(rs);
}

void GrillaRutas::IniGrid() {
    TxtImpo->setText(ModGlobal::LeerParametro(sesion_, ClaveConversor()));
    // The grid starts with one empty row, which stays when there is no card account.
    MSFlexGrid1->clearContents();
    MSFlexGrid1->setRowCount(1);
    Encabezados();
    QString lista;
    // All the account files live in one parameter, read into `lista` and split by ListaRutas
    // below.
    ModGlobal::LeerParametro(sesion_, prefijoClave_ + QStringLiteral("Rutas"), &lista);
    Recordset rs;
    sesion_.db.AbrirRecordset(
        QStringLiteral("SELECT * FROM MA_CUENTAS WHERE MedioDePago='TJ' ORDER BY DESCRIPCION"), rs);
    for (; rs.State() == 1 && !rs.Eof(); rs.MoveNext()) {
        // Each record fills the trailing empty row and then appends a new one. Three accounts give
        // four rows, and the extra row is removed below.
        const int fila = MSFlexGrid1->rowCount() - 1;
        PonerCelda(fila, 0, Corvane2::ValorCampo(rs.Valor(QStringLiteral("Codigo"))));
        PonerCelda(fila, 1, Corvane2::ValorCampo(rs.Valor(QStringLiteral("Descripcion"))));
        MSFlexGrid1->insertRow(fila + 1);
    }
    sesion_.db.CierraRecordset(rs);
    // The trailing empty row is dropped unless it is the only row.
    if (MSFlexGrid1->rowCount() > 1)
        MSFlexGrid1->removeRow(MSFlexGrid1->rowCount() - 1);
    // Account names are read whole: at least as wide as the longest.
    const int designado = MSFlexGrid1->columnWidth(1);
    MSFlexGrid1->resizeColumnToContents(1);
    MSFlexGrid1->setColumnWidth(1, std::max(designado, MSFlexGrid1->columnWidth(1)));
    // Each saved entry goes to the first row whose code matches without regard to case. An entry
    // with no matching row is not shown, and the next save drops it, because GrabarGrid rebuilds
    // the list from the grid.
    for (const auto& [cuenta, ruta] : ListaRutas::Leer(lista)) {
        for (int fila = 0; fila < MSFlexGrid1->rowCount(); ++fila) {
            if (Celda(fila, 0).compare(cuenta, Qt::CaseInsensitive) == 0) {
                PonerCelda(fila, 2, ruta);
                break;
            }
        }
    }
}

QString GrillaRutas::RutaConversor() const {
    return TxtImpo->text();
}

// Every row is returned, including those with an empty folder.
std::vector<FilaLocal> GrillaRutas::FilasLocales() const {
    std::vector<FilaLocal> filas;
    for (int fila = 0; fila < MSFlexGrid1->rowCount(); ++fila)
        filas.push_back({Celda(fila, 0), Celda(fila, 1)});
    return filas;
}

// Rows inserted with "-" come back with an empty code and path.
std::vector<FilaLiquidacion> GrillaRutas::FilasLiquidacion() const {
    std::vector<FilaLiquidacion> filas;
    for (int fila = 0; fila < MSFlexGrid1->rowCount(); ++fila)
        filas.push_back({Celda(fila, 0), Celda(fila, 2)});
    return filas;
}

QString GrillaRutas::Celda(int fila, int columna) const {
    const QTableWidgetItem* item = MSFlexGrid1->item(fila, columna);
    // A cell that never received an item reads as empty.
    return item ? item->text() : QString();
}

void GrillaRutas::PonerCelda(int fila, int columna, const QString& texto) {
    QTableWidgetItem* item = MSFlexGrid1->item(fila, columna);
    if (!item) {
        // Items are created only when a cell is first written.
        MSFlexGrid1->setItem(fila, columna, new QTableWidgetItem(texto));
        return;
    }
    item->setText(texto);
}

void GrillaRutas::MsflexGridEdt(int codigo) {
    const int fila = MSFlexGrid1->currentRow();
    // These two codes are checked before any row is required. With no current row, "-" inserts at
    // row 0. Since TeclaGrilla passes printable keys, typing "-" or "." on a settlement path cell
    // changes rows instead of starting an edit.
    if (liquidacion_ && codigo == '-') {
        MSFlexGrid1->insertRow(fila + 1);
        return;
    }
    if (liquidacion_ && codigo == '.') {
        if (fila >= 0)
            MSFlexGrid1->removeRow(fila);
        // The current cell may now be another row without any cell change
        // being signalled: the button follows it.
        UbicarBuscar2(MSFlexGrid1->currentRow(), MSFlexGrid1->currentColumn());
        return;
    }
    if (fila < 0)
        return;
    // A typed character replaces the cell's text, with the cursor after it. Enter (13), space or a
    // double-click (32) keeps the cell's text, with the cursor at the end.
    if (codigo > 32) {
        TxtEdit->setText(QString(QChar(codigo)));
        TxtEdit->setCursorPosition(1);
    } else {
        TxtEdit->setText(Celda(fila, ColumnaRuta()));
        TxtEdit->setCursorPosition(TxtEdit->text().size());
    }
    // The edit is saved to the row it was opened on, even if the current row moves.
    filaEditada_ = fila;
    TxtEdit->setGeometry(MSFlexGrid1->visualRect(MSFlexGrid1->model()->index(fila, ColumnaRuta())));
    TxtEdit->show();
    TxtEdit->setFocus();
}

void GrillaRutas::GrabarGrid(const QString& texto, int fila) {
    // Settlement mode ignores `texto` and `fila` and rewrites the whole list from the grid's
    // cells, so it saves what the cells show, not the editor's text.
    if (liquidacion_) {
        std::vector<ListaRutas::Entrada> filas;
        for (const FilaLiquidacion& f : FilasLiquidacion())
            filas.emplace_back(f.Cuenta, f.Ruta);
        ModGlobal::GrabarParametro(sesion_, prefijoClave_ + QStringLiteral("Rutas"), QString(),
                                   ListaRutas::Armar(filas), false, Grupo);
        return;
    }
    // A `fila` of -1 means the current row. When there is no row, nothing is saved.
    const int donde = fila >= 0 ? fila : MSFlexGrid1->currentRow();
    if (donde < 0)
        return;
    // The key uses the trimmed unit code, the same key CargaUNegocio reads.
    ModGlobal::GrabarParametro(sesion_, prefijoClave_ + Celda(donde, 0).trimmed(), texto, QString(),
                               false, Grupo);
}

bool GrillaRutas::eventFilter(QObject* objeto, QEvent* evento) {
    // Focus coming back to the grid confirms an open editor. The event then continues to the
    // checks below.
    if (objeto == MSFlexGrid1 && evento->type() == QEvent::FocusIn && TxtEdit->isVisible())
        ConfirmarEditor();
    if (evento->type() != QEvent::KeyPress)
        return QGroupBox::eventFilter(objeto, evento);
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    if (objeto == MSFlexGrid1)
        return TeclaGrilla(tecla->key(), tecla->text());
    if (objeto == TxtEdit)
        return TeclaEditor(tecla->key(), tecla->text());
    return QGroupBox::eventFilter(objeto, evento);
}

bool GrillaRutas::TeclaGrilla(int tecla, const QString& texto) {
    // Only the path column takes typed keys; the other columns are never saved.
    if (MSFlexGrid1->currentColumn() != ColumnaRuta())
        return false;
    if (Corvane2::EsTeclaEnter(tecla)) {
        MsflexGridEdt(13);
        return true;
    }
    // Keys that are not a single printable character, such as arrows, are left to the table's
    // navigation.
    if (texto.size() != 1 || !texto.front().isPrint())
        return false;
    MsflexGridEdt(texto.front().unicode());
    return true;
}

bool GrillaRutas::TeclaEditor(int tecla, const QString& texto) {
    const QString antes = TxtEdit->text();
    const bool enter = Corvane2::EsTeclaEnter(tecla);
    if (tecla == Qt::Key_Escape) {
        // Cancelled: what is stored goes back to what the cell shows.
        const int fila = filaEditada_;
        TxtEdit->hide();
        MSFlexGrid1->setFocus();
        GrabarGrid(Celda(fila, ColumnaRuta()), fila);
        return true;
    }
    // Runs for every other key, but acts only on Enter, Up and Down.
    EditKeyCode(tecla);
    if (enter || tecla == Qt::Key_Up || tecla == Qt::Key_Down)
        return true;
    // This saves the text as it was before the deletion, so the stored value trails the editor by
    // one key.
    if (tecla == Qt::Key_Backspace) {
        GrabarGrid(antes, filaEditada_);
        return false;
    }
    if (texto.size() != 1 || !texto.front().isPrint())
        return false;
    // A filtered result of 0 swallows the key. The same character lets the editor insert it. A
    // different character is inserted in its place. Each case first saves the text as it was
    // before the key.
    const int filtrado = Corvane2::FiltrarTecla(texto.front().unicode());
    GrabarGrid(antes, filaEditada_);
    if (filtrado == 0)
        return true;
    if (filtrado == texto.front().unicode())
        return false;
    TxtEdit->insert(QString(QChar(filtrado)));
    return true;
}

void GrillaRutas::EditKeyCode(int tecla) {
    const bool arriba = tecla == Qt::Key_Up;
    const bool abajo = tecla == Qt::Key_Down;
    if (!Corvane2::EsTeclaEnter(tecla) && !arriba && !abajo)
        return;
    MSFlexGrid1->setFocus();
    // The focus change may already confirm through eventFilter, hence the visibility check.
    if (TxtEdit->isVisible())
        ConfirmarEditor();
    const int fila = MSFlexGrid1->currentRow();
    if (arriba && fila > 0)
        MSFlexGrid1->setCurrentCell(fila - 1, MSFlexGrid1->currentColumn());
    // Down moves to column 0, so in store mode it leaves the path column and the button hides. Up
    // keeps the column.
    if (abajo && fila < MSFlexGrid1->rowCount() - 1)
        MSFlexGrid1->setCurrentCell(fila + 1, 0);
}

void GrillaRutas::ConfirmarEditor() {
    // The text goes into the cell it was opened on, and is saved with it, so
    // that leaving the cell never loses the last character typed.
    const int fila = filaEditada_;
    TxtEdit->hide();
    // If the row was removed after the editor opened (for example, the editor was opened on row 4
    // and the grid now has 3 rows), the text is dropped.
    if (fila < 0 || fila >= MSFlexGrid1->rowCount())
        return;
    PonerCelda(fila, ColumnaRuta(), TxtEdit->text());
    GrabarGrid(TxtEdit->text(), fila);
}

void GrillaRutas::CambioDeCelda(int fila, int columna, int filaAnterior, int columnaAnterior) {
    // The editor is confirmed only when the cell really changes.
    if (TxtEdit->isVisible() && (fila != filaAnterior || columna != columnaAnterior))
        ConfirmarEditor();
    UbicarBuscar2(fila, columna);
}

void GrillaRutas::UbicarBuscar2(int fila, int columna) {
    if (columna != ColumnaRuta() || fila < 0 || fila >= MSFlexGrid1->rowCount()) {
        CmdBuscar2->hide();
        return;
    }
    const QRect celda = MSFlexGrid1->visualRect(MSFlexGrid1->model()->index(fila, columna));
    const QPoint origen = MSFlexGrid1->viewport()->mapTo(this, celda.topLeft());
    // The button sits 600 / 15 = 40 pixels left of the grid's right edge, at the cell's top, in
    // this widget's coordinates.
    CmdBuscar2->move(MSFlexGrid1->geometry().right() - 600 / Twips, origen.y());
    CmdBuscar2->show();
    CmdBuscar2->raise();
}

void GrillaRutas::CmdBuscar1_Click() {
    const QString ruta = sesion_.dialogos.ElegirArchivo(TituloBuscar, QStringLiteral("*.*"));
    // Cancelling the dialog leaves the path unchanged.
    if (ruta.isEmpty())
        return;
    TxtImpo->setText(ruta);
    GrabarConversor();
}

void GrillaRutas::CmdBuscar2_Click() {
    // The row is taken before the dialog opens.
    const int fila = MSFlexGrid1->currentRow();
    const QString ruta = sesion_.dialogos.ElegirArchivo(
        TituloBuscar, liquidacion_ ? QStringLiteral("*.dbf") : QStringLiteral("*.*"));
    if (ruta.isEmpty() || fila < 0)
        return;
    QString texto = ruta;
    // The store grid keeps only the folder of the chosen file. The settlement grid keeps the whole
    // path of a .dbf.
    if (!liquidacion_) {
        QString archivo;
        Corvane2::PartesRuta(ruta, texto, archivo);
    }
    PonerCelda(fila, ColumnaRuta(), texto);
    GrabarGrid(texto, fila);
}

void GrillaRutas::GrabarConversor() {
    ModGlobal::GrabarParametro(sesion_, ClaveConversor(), TxtImpo->text(), QString(), false, Grupo);
}

QString GrillaRutas::ClaveConversor() const {
    // For example, "RECEP_CUPON_UN_LIQ_PAQUEDBF" in settlement mode and "RECEP_CUPON_UN_IMPO_EXE"
    // in store mode.
    return prefijoClave_ + (liquidacion_ ? QStringLiteral("PAQUEDBF") : QStringLiteral("IMPO_EXE"));
}
