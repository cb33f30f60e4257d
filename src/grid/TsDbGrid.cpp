/*
 * A paged, searchable grid widget over one SELECT statement. LoadTsDBGrid rejects JOIN and GROUP
 * BY, reads the aliases and probes one row for the fields (CargarCampos); CargarPaginas then
 * counts the rows and builds the page list. MostrarPagina and CargarGrid load one page through
 * AbrirPagina, which uses PaginadorEmbebido on SQLite and PostgreSQL and the SentenciasGrilla page
 * statement otherwise. Members carry state between these steps: totalRegistros_ at 0 forces a
 * recount, filtroBusqueda_ gathers search conditions, orderBy_ is rebuilt only when rearmarOrden_
 * is set, and the page number is read from cboPagSelect_'s text.
 */
#include "TsDbGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "Corvane2.h"
#include "FrmCampos.h"
#include "ModExportarExcel.h"
#include "PaginadorEmbebido.h"
#include "Sesion.h"
#include "Vb.h"

namespace {

// Field type codes as the result set reports them. A field of TipoFecha is selected through
// CONVERT with formatDate_ and searched by equality.
constexpr int TipoFecha = 135;
constexpr int TipoTextoLargo = 203;
constexpr int TipoBinarioLargo = 205;
// Header colours for the ordered column in each direction, and the background given to a cell that
// matches a page search.
const QColor ColorAscendente(217, 246, 210);
const QColor ColorDescendente(238, 214, 238);
const QColor ColorEncontrado(192, 232, 232);
// Prefix that marks the chosen item of the search and ordering menus; MarcarMenu and ElegirMenu
// add and strip it.
const QString Marca = QStringLiteral("» ");
const QString TituloAviso = QStringLiteral("Aviso al Usuario");

// Fields of the two long types are left out of the shown list, the search list and the field
// names, but are still kept in nombresResultado_.
bool Mostrable(int tipo) {
    return tipo != TipoTextoLargo && tipo != TipoBinarioLargo;
}

QString MensajeRechazo(const QString& palabra) {
    return QStringLiteral("El objeto TsDbGrid no admite la palabra reservada ''") + palabra +
           QStringLiteral("'' dentro de la sentencia SQL de selección.\r\nDe persistir el "
                          "inconveniente comuníquese con el administrador del sistema.");
}

// The part of `sql` before its first "Order by" (letter case ignored).
QString SinOrden(const QString& sql) {
    const qsizetype orden = sql.indexOf(QStringLiteral("Order by"), 0, Qt::CaseInsensitive);
    return orden < 0 ? sql : sql.left(orden);
}

// The rows are counted by the engine rather than fetched: the same number,
// without carrying the whole result to the client. The select list gives way
// to the count, so the conditions still meet the table's own columns; a
// DISTINCT or TOP list changes the number of rows and is counted from outside.
QString ArmarConteo(const QString& sentencia) {
    // Matches a statement that begins with SELECT not followed by DISTINCT or TOP; only such a
    // statement may have its select list replaced by the count.
    static const QRegularExpression lista(QStringLiteral("^\\s*SELECT\\s+(?!DISTINCT\\b|TOP\\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    qsizetype desde = -1;
    int nivel = 0;
    // The first " FROM " outside parentheses ends the select list, so a sub-select in the list is
    // skipped: "SELECT A, (SELECT MAX(B) FROM U) FROM T WHERE C=1" becomes "SELECT COUNT(*) AS
    // TOTAL FROM T WHERE C=1".
    for (qsizetype i = 0; i < sentencia.size() && desde < 0; ++i) {
        const QChar c = sentencia.at(i);
        if (c == QLatin1Char('('))
            ++nivel;
        else if (c == QLatin1Char(')'))
            --nivel;
        else if (nivel == 0 &&
                 sentencia.mid(i, 6).compare(QStringLiteral(" FROM "), Qt::CaseInsensitive) == 0)
            desde = i;
    }
    // Without a top-level FROM, or with DISTINCT or TOP, the whole statement is wrapped as the
    // derived table Cuenta and counted from outside.
    if (desde < 0 || !lista.match(sentencia).hasMatch())
        return QStringLiteral("SELECT COUNT(*) AS TOTAL FROM (") + sentencia +
               QStringLiteral(") Cuenta");
    return QStringLiteral("SELECT COUNT(*) AS TOTAL") + sentencia.mid(desde);
}

// A run of X used as sample text whose drawn width sizes a column; a negative count gives "".
QString Equis(qsizetype cuantas) {
    return QString(std::max<qsizetype>(0, cuantas), QLatin1Char('X'));
}

QString SinCorchetes(QString nombre) {
    nombre.remove(QLatin1Char('['));
    nombre.remove(QLatin1Char(']'));
    return nombre.trimmed();
}

} // namespace

TsDbGrid::TsDbGrid(Sesion& sesion, QWidget* parent)
    : QWidget(parent), sesion_(sesion), paginador_(std::make_unique<PaginadorEmbebido>(sesion.db)) {
    ConstruirControles();
    ConectarGrilla();
    // The menus start marked from the find_ and order_ values already held, and the widget stays
    // disabled until LoadTsDBGrid.
    MarcarMenu(menuBuscar_, find_);
    MarcarMenu(menuOrden_, order_);
    cboRegistros_->setCurrentText(QString());
    setEnabled(false);
}

TsDbGrid::~TsDbGrid() {
    // QWidget's destructor deletes the children after this part of the grid
    // is gone; a child losing the focus then must not call back into it.
    const QList<QObject*> hijos = findChildren<QObject*>();
    for (QObject* hijo : hijos)
        hijo->disconnect(this);
}

// --- controls -------------------------------------------------------------

void TsDbGrid::ConstruirControles() {
    grilla_ = new GrillaFlex(this);
    grilla_->setObjectName(QStringLiteral("MsFlexGrid1"));
    // The edit box is a child of the grid's viewport, so it can be placed over a cell. It stays
    // hidden until the host shows it, and its keys, clicks and focus changes reach the host
    // through eventFilter as txtEdit* signals.
    txtEdit_ = new QLineEdit(grilla_->viewport());
    txtEdit_->setObjectName(QStringLiteral("txtEdit1"));
    txtEdit_->hide();
    txtEdit_->installEventFilter(this);
    connect(txtEdit_, &QLineEdit::textChanged, this, [this] { emit txtEditChange(); });

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(2);
    // Each builder returns the QFrame it creates, so the casts hold. Ubicar later re-inserts these
    // two frames around the grid.
    frmFiltros_ = static_cast<QFrame*>(ConstruirFiltros());
    frmComandos_ = static_cast<QFrame*>(ConstruirComandos());
    QWidget* estado = ConstruirEstado();
    principal->addWidget(frmFiltros_);
    // The grid takes all the stretch, while the bars and the status bar keep their natural height.
    principal->addWidget(grilla_, 1);
    principal->addWidget(frmComandos_);
    principal->addWidget(estado);
}

QWidget* TsDbGrid::ConstruirFiltros() {
    auto* marco = new QFrame(this);
    marco->setObjectName(QStringLiteral("FrmFiltros"));
    auto* fila = new QHBoxLayout(marco);
    fila->setContentsMargins(2, 2, 2, 2);

    auto* label1 = new QLabel(QStringLiteral("Registros:"), marco);
    label1->setObjectName(QStringLiteral("Label1"));
    cboRegistros_ = new QComboBox(marco);
    cboRegistros_->setObjectName(QStringLiteral("CboRegistros"));
    cboRegistros_->setEditable(true);
    cboRegistros_->setInsertPolicy(QComboBox::NoInsert);
    // Preset page sizes; CboRegistros_Enter also accepts a typed value from 1 to 2000.
    cboRegistros_->addItems(
        {"5", "10", "15", "20", "25", "30", "35", "40", "45", "50", "100", "500", "1000", "2000"});
    // Digits only. The empty text is allowed, and RestaurarControles later replaces it with a page
    // size.
    cboRegistros_->lineEdit()->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*")), cboRegistros_));
    // An editable combo box keeps the focus and hands typed keys to its
    // line edit directly, past the edit's filters: Enter is caught on both.
    cboRegistros_->lineEdit()->installEventFilter(this);
    cboRegistros_->installEventFilter(this);
    // activated fires on a user's choice from the list, not when the code sets the text, so
    // setting the text never reloads.
    connect(cboRegistros_, &QComboBox::activated, this, &TsDbGrid::CboRegistros_Elegir);

    auto* label2 = new QLabel(QStringLiteral("Buscar por:"), marco);
    label2->setObjectName(QStringLiteral("Label2"));
    cboFiltroCampo_ = new QComboBox(marco);
    cboFiltroCampo_->setObjectName(QStringLiteral("CboFiltroCampo"));
    cboFiltroCampo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    txtBuscar_ = new QLineEdit(marco);
    txtBuscar_->setObjectName(QStringLiteral("txtBuscar"));
    txtBuscar_->installEventFilter(this);

    auto* toolbar1 = new QToolBar(marco);
    toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    toolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Each clave becomes the action's object name and the key PresionarBoton compares in upper
    // case, so "Excel" matches "EXCEL".
    struct Boton {
        const char* clave;
        const char* ayuda;
        QStyle::StandardPixmap imagen;
    };
    const Boton botones[] = {
        {"BUSCAR", "Buscar", QStyle::SP_FileDialogContentsView},
        {"ACTUALIZAR", "Actualizar", QStyle::SP_BrowserReload},
        {"AJUSTACOL", "Ajustar Columnas", QStyle::SP_ToolBarHorizontalExtensionButton},
        {"Excel", "Exportar a Excel", QStyle::SP_DialogSaveButton},
    };
    for (const Boton& b : botones) {
        QAction* accion =
            toolbar1->addAction(style()->standardIcon(b.imagen), QString::fromUtf8(b.ayuda));
        accion->setObjectName(QString::fromLatin1(b.clave));
        accion->setToolTip(QString::fromUtf8(b.ayuda));
        const QString clave = QString::fromLatin1(b.clave);
        connect(accion, &QAction::triggered, this, [this, clave] { PresionarBoton(clave); });
    }
    menuBuscar_ = new QMenu(toolbar1);
    menuBuscar_->setObjectName(QStringLiteral("MenuBuscar"));
    // Menu positions are the find_ values: 1 searches the page on screen, 2 filters the whole
    // statement.
    QAction* actual = menuBuscar_->addAction(QStringLiteral("  Buscar en Página Actual"));
    actual->setObjectName(QStringLiteral("ActualPage"));
    QAction* todas = menuBuscar_->addAction(QStringLiteral("  Buscar en todas las Páginas"));
    todas->setObjectName(QStringLiteral("AllPage"));
    connect(menuBuscar_, &QMenu::triggered, this,
            [this](QAction* a) { ElegirMenu(menuBuscar_, a, find_, QStringLiteral("Find")); });
    QAction* buscar = toolbar1->findChild<QAction*>(QStringLiteral("BUSCAR"));
    buscar->setMenu(menuBuscar_);
    // With MenuButtonPopup, a click on the button searches at once and its arrow opens the menu.
    if (auto* boton = qobject_cast<QToolButton*>(toolbar1->widgetForAction(buscar)))
        boton->setPopupMode(QToolButton::MenuButtonPopup);

    fila->addWidget(label1);
    fila->addWidget(cboRegistros_);
    fila->addWidget(label2);
    fila->addWidget(cboFiltroCampo_);
    fila->addWidget(txtBuscar_, 1);
    fila->addWidget(toolbar1);
    return marco;
}

QWidget* TsDbGrid::ConstruirComandos() {
    auto* marco = new QFrame(this);
    marco->setObjectName(QStringLiteral("FrmComandos"));
    auto* fila = new QHBoxLayout(marco);
    fila->setContentsMargins(2, 2, 2, 2);

    auto* lblPagSelect = new QLabel(QStringLiteral("Página:"), marco);
    lblPagSelect->setObjectName(QStringLiteral("lblPagSelect"));
    cboPagSelect_ = new QComboBox(marco);
    cboPagSelect_->setObjectName(QStringLiteral("cboPagSelect"));
    cboPagSelect_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(cboPagSelect_, &QComboBox::activated, this, [this](int) { cboPagSelect_Click(); });
    // Placeholder text; MostrarPagina writes the real page and count.
    lblPaginas_ = new QLabel(QStringLiteral("        Página        1 de 2"), marco);
    lblPaginas_->setObjectName(QStringLiteral("lblPaginas"));

    auto boton = [&](const char* nombre, const char* ayuda, QStyle::StandardPixmap imagen) {
        auto* b = new QToolButton(marco);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setToolTip(QString::fromUtf8(ayuda));
        b->setIcon(style()->standardIcon(imagen));
        b->setAutoRaise(true);
        return b;
    };
    QToolButton* primero = boton("cmdPrimero", "Primer Página", QStyle::SP_MediaSkipBackward);
    QToolButton* anterior = boton("cmdAnterior", "Página Anterior", QStyle::SP_MediaSeekBackward);
    QToolButton* siguiente = boton("cmdSiguiente", "Página Siguiente", QStyle::SP_MediaSeekForward);
    QToolButton* ultimo = boton("cmdUltimo", "Última Página", QStyle::SP_MediaSkipForward);
    connect(primero, &QToolButton::clicked, this, [this] {
        // Each page button stays within 1 and ultimaPagina_, so at the first or last page the
        // click does nothing.
        if (paginaActual_ >= 2)
            IrAPagina(1);
    });
    connect(anterior, &QToolButton::clicked, this, [this] {
        if (paginaActual_ >= 2)
            IrAPagina(paginaActual_ - 1);
    });
    connect(siguiente, &QToolButton::clicked, this, [this] {
        if (paginaActual_ < ultimaPagina_)
            IrAPagina(paginaActual_ + 1);
    });
    connect(ultimo, &QToolButton::clicked, this, [this] {
        if (paginaActual_ < ultimaPagina_)
            IrAPagina(ultimaPagina_);
    });

    imgOrdenN_ = boton("ImgOrdenN", "Orden Natural", QStyle::SP_DialogResetButton);
    imgOrdenAsc_ = boton("ImgOrdenAsc", "Orden Ascendente", QStyle::SP_ArrowUp);
    imgOrdenDesc_ = boton("ImgOrdenDesc", "Orden Descendente", QStyle::SP_ArrowDown);
    connect(imgOrdenN_, &QToolButton::clicked, this, &TsDbGrid::ImgOrdenN_Click);
    connect(imgOrdenAsc_, &QToolButton::clicked, this, &TsDbGrid::ImgOrdenAsc_Click);
    connect(imgOrdenDesc_, &QToolButton::clicked, this, &TsDbGrid::ImgOrdenDesc_Click);

    // The ordering menu reuses the search menu's object names. Its positions are the order_
    // values: 1 orders by one column, 2 adds the column to the existing clause.
    toolbar2_ = boton("Toolbar2", "Opciones de Ordenamiento", QStyle::SP_FileDialogListView);
    toolbar2_->setProperty("Key", QStringLiteral("Orden"));
    toolbar2_->setPopupMode(QToolButton::InstantPopup);
    menuOrden_ = new QMenu(toolbar2_);
    menuOrden_->setObjectName(QStringLiteral("MenuOrden"));
    QAction* individual = menuOrden_->addAction(QStringLiteral("  Ordemaniento Individual"));
    individual->setObjectName(QStringLiteral("ActualPage"));
    QAction* multiple = menuOrden_->addAction(QStringLiteral("  Ordenamiento Múltiple"));
    multiple->setObjectName(QStringLiteral("AllPage"));
    connect(menuOrden_, &QMenu::triggered, this,
            [this](QAction* a) { ElegirMenu(menuOrden_, a, order_, QStringLiteral("Order")); });
    toolbar2_->setMenu(menuOrden_);

    cmdColumnas_ = new QPushButton(QStringLiteral("Columnas"), marco);
    cmdColumnas_->setObjectName(QStringLiteral("cmdColumnas"));
    // Shown by LoadTsDBGrid only when the Columnas property is true.
    cmdColumnas_->setVisible(false);
    connect(cmdColumnas_, &QPushButton::clicked, this, &TsDbGrid::cmdColumnas_Click);

    fila->addWidget(lblPagSelect);
    fila->addWidget(cboPagSelect_);
    fila->addWidget(lblPaginas_);
    for (QToolButton* b : {primero, anterior, siguiente, ultimo})
        fila->addWidget(b);
    fila->addSpacing(12);
    for (QToolButton* b : {imgOrdenN_, imgOrdenAsc_, imgOrdenDesc_, toolbar2_})
        fila->addWidget(b);
    fila->addWidget(cmdColumnas_);
    fila->addStretch(1);
    return marco;
}

QWidget* TsDbGrid::ConstruirEstado() {
    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName(QStringLiteral("StatusBar1"));
    statusBar_->setSizeGripEnabled(false);
    // Shows the current ORDER BY clause, written by ArmarOrden.
    panelOrden_ = new QLabel(statusBar_);
    panelOrden_->setObjectName(QStringLiteral("Panel1"));
    statusBar_->addWidget(panelOrden_, 1);
    cmdCancel_ = new QPushButton(QStringLiteral("Cancelar carga..."), statusBar_);
    cmdCancel_->setObjectName(QStringLiteral("CmdCancel"));
    cmdCancel_->setVisible(false);
    // The click only sets the flag; CargarPaginas reads it after letting pending events run.
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cancelarCarga_ = true; });
    pbar_ = new QProgressBar(statusBar_);
    pbar_->setObjectName(QStringLiteral("Pbar"));
    pbar_->setRange(0, 100);
    pbar_->setValue(0);
    pbar_->setMaximumWidth(160);
    pbar_->setTextVisible(false);
    statusBar_->addPermanentWidget(cmdCancel_);
    statusBar_->addPermanentWidget(pbar_);
    return statusBar_;
}

void TsDbGrid::ConectarGrilla() {
    connect(grilla_, &GrillaFlex::Click, this, &TsDbGrid::MsFlexGridClick);
    connect(grilla_, &GrillaFlex::DblClick, this, &TsDbGrid::MsFlexGridDblClick);
    connect(grilla_, &GrillaFlex::GotFocus, this, &TsDbGrid::MsFlexGridGotFocus);
    connect(grilla_, &GrillaFlex::LostFocus, this, &TsDbGrid::MsFlexGridLostFocus);
    connect(grilla_, &GrillaFlex::EnterCell, this, &TsDbGrid::MsFlexGridEnterCell);
    connect(grilla_, &GrillaFlex::LeaveCell, this, &TsDbGrid::MSFlexGridLeaveCell);
    connect(grilla_, &GrillaFlex::RowColChange, this, &TsDbGrid::MSFlexGridRowColChange);
    connect(grilla_, &GrillaFlex::KeyPress, this,
            [this](int& ascii) { emit MSFlexGridKeyPress(ascii); });
    connect(grilla_, &GrillaFlex::KeyUp, this,
            [this](int& codigo, int& shift) { emit MSFlexGridKeyUp(codigo, shift); });
    connect(grilla_, &GrillaFlex::MouseDown, this,
            [this](int& boton, int& shift, float& x, float& y) {
                emit MSFlexGridMouseDown(boton, shift, x, y);
            });
    // The host sees KeyDown first, with codigo passed by reference, and TeclaGrilla then reads
    // codigo as the host left it. A host that sets it to 0 keeps the grid from changing page.
    connect(grilla_, &GrillaFlex::KeyDown, this, [this](int& codigo, int& shift) {
        emit MSFlexGridKeyDown(codigo, shift);
        TeclaGrilla(codigo, shift);
    });
}

// The command bar goes above the grid only for 1, the filter bar below it
// only for 2; any other value keeps the designed place.
void TsDbGrid::Ubicar() {
    // All three widgets are removed and the grid is inserted first; each bar placed above it
    // shifts it down.
    auto* principal = static_cast<QVBoxLayout*>(layout());
    principal->removeWidget(frmFiltros_);
    principal->removeWidget(frmComandos_);
    principal->removeWidget(grilla_);
    principal->insertWidget(0, grilla_, 1);
    // arriba counts the bars put above the grid, and debajo is the position right after it. With
    // the defaults (filter 1, command 2) the order is filters, grid, commands; with filter 2 and
    // command 1 it is commands, grid, filters.
    int arriba = 0;
    if (alignFilterBar_ != 2)
        principal->insertWidget(arriba++, frmFiltros_);
    if (alignCommandBar_ == 1)
        principal->insertWidget(arriba++, frmComandos_);
    int debajo = arriba + 1;
    if (alignCommandBar_ != 1)
        principal->insertWidget(debajo++, frmComandos_);
    if (alignFilterBar_ == 2)
        principal->insertWidget(debajo++, frmFiltros_);
}

// The layout sizes the bars and the grid; only the bars' places change, and
// those follow the alignment properties when they are set.
void TsDbGrid::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
}

bool TsDbGrid::eventFilter(QObject* objeto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    // Enter in the search box runs the search and is consumed, so no other widget sees it.
    if (objeto == txtBuscar_ && tipo == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            BuscarTexto();
            return true;
        }
    }
    // The combo box and its line edit both catch Enter, which applies the typed page size.
    if ((objeto == cboRegistros_ || objeto == cboRegistros_->lineEdit()) &&
        tipo == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            CboRegistros_Enter();
            return true;
        }
    }
    // Events of other watched objects pass through unchanged.
    if (objeto != txtEdit_)
        return QWidget::eventFilter(objeto, evento);
    switch (tipo) {
    case QEvent::KeyPress: {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        int codigo = tecla->key();
        int shift = static_cast<int>(tecla->modifiers());
        // The host's handler may clear codigo; 0 consumes the key, so the edit box never receives
        // it.
        emit txtEditKeyDown(codigo, shift);
        if (codigo == 0)
            return true;
        const QString texto = tecla->text();
        // Only a character below 256 is offered as KeyPress, and a host that sets ascii to 0
        // consumes that key too.
        if (!texto.isEmpty() && texto.at(0).unicode() < 256) {
            int ascii = texto.at(0).unicode();
            emit txtEditKeyPress(ascii);
            if (ascii == 0)
                return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        emit txtEditClick();
        break;
    case QEvent::MouseButtonDblClick:
        emit txtEditDblClick();
        break;
    case QEvent::FocusIn:
        emit txtEditGotFocus();
        break;
    case QEvent::FocusOut:
        emit txtEditLostFocus();
        break;
    case QEvent::MouseMove: {
        // The edit box's movements, not its presses, reach the host as MouseDown.
        auto* raton = static_cast<QMouseEvent*>(evento);
        // The right button wins over the left: 2, 1, or 0 for none. The position is converted from
        // pixels to twips with GrillaFlex::TwipsPorPixel.
        int boton =
            raton->buttons() & Qt::RightButton ? 2 : (raton->buttons() & Qt::LeftButton ? 1 : 0);
        int shift = static_cast<int>(raton->modifiers());
        float x = static_cast<float>(raton->position().x() * GrillaFlex::TwipsPorPixel);
        float y = static_cast<float>(raton->position().y() * GrillaFlex::TwipsPorPixel);
        emit txtEditMouseDown(boton, shift, x, y);
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

// --- properties -------------------------------------------------------------

void TsDbGrid::Cambio(const QString& propiedad) {
    // Every property setter ends here, so the host hears the property's name after the value is
    // stored.
    emit PropiedadCambiada(propiedad);
}

QString TsDbGrid::ConString() const {
    return sesion_.db.gConnString;
}

void TsDbGrid::SetConString(const QString& valor) {
    // The connection is opened with the given string only when none is open yet; otherwise only
    // the change is announced.
    if (!sesion_.db.gOpenFlag)
        sesion_.db.OpenServerADODB(false, 3, valor, true, true);
    Cambio(QStringLiteral("ConString"));
}

void TsDbGrid::SetSql(const QString& valor) {
    // A blank is appended to every statement stored, and LoadTsDBGrid adds another before its
    // searches.
    sql_ = valor + QLatin1Char(' ');
    Cambio(QStringLiteral("Sql"));
}
void TsDbGrid::SetPrimaryKey(const QString& valor) {
    primaryKey_ = valor;
    Cambio(QStringLiteral("PrimaryKey"));
}
void TsDbGrid::SetFind(int valor) {
    find_ = valor;
    // The menu mark follows the value at once.
    MarcarMenu(menuBuscar_, valor);
    Cambio(QStringLiteral("Find"));
}
void TsDbGrid::SetOrder(int valor) {
    order_ = valor;
    MarcarMenu(menuOrden_, valor);
    Cambio(QStringLiteral("Order"));
}
void TsDbGrid::SetAlignCommandBar(long valor) {
    alignCommandBar_ = valor;
    // Changing an alignment places the bars again at once.
    Ubicar();
    Cambio(QStringLiteral("AlignCommandBar"));
}
void TsDbGrid::SetAlignFilterBar(long valor) {
    alignFilterBar_ = valor;
    Ubicar();
    Cambio(QStringLiteral("AlignFilterBar"));
}
void TsDbGrid::SetPageSize(long valor) {
    pageSize_ = valor;
    Cambio(QStringLiteral("PageSize"));
}
void TsDbGrid::SetAnchoColFijo(bool valor) {
    anchoColFijo_ = valor;
    Cambio(QStringLiteral("AnchoColFijo"));
}
void TsDbGrid::SetCamposSel(const QString& valor) {
    camposSel_ = valor;
    Cambio(QStringLiteral("CamposSel"));
}
void TsDbGrid::SetCampos(const QString& valor) {
    campos_ = valor;
    Cambio(QStringLiteral("Campos"));
}
void TsDbGrid::SetOrdinalSel(const QString& valor) {
    ordinalSel_ = valor;
    Cambio(QStringLiteral("OrdinalSel"));
}
void TsDbGrid::SetColumnas(bool valor) {
    columnas_ = valor;
    Cambio(QStringLiteral("Columnas"));
}
void TsDbGrid::SetOcultarOrdenar(bool valor) {
    ocultarOrdenar_ = valor;
    Cambio(QStringLiteral("OcultarOrdenar"));
}
void TsDbGrid::SetOrderBy(const QString& valor) {
    orderBy_ = valor;
    Cambio(QStringLiteral("OrderBy"));
}
void TsDbGrid::SetOrdenSent(int valor) {
    ordenSent_ = valor;
    // A new direction makes the next CargarGrid rebuild orderBy_. Page changes alone keep the
    // clause.
    rearmarOrden_ = true;
    Cambio(QStringLiteral("OrdenSent"));
}
void TsDbGrid::SetFormatDate(int valor) {
    formatDate_ = valor;
    Cambio(QStringLiteral("FormatDate"));
}

// OcultarOrdenar is read back too: a host that saved it hidden expects it
// hidden after a restore.
void TsDbGrid::LeerPropiedades(const BolsaPropiedades& bolsa) {
    auto leer = [&](const char* clave, const QVariant& defecto) {
        return bolsa.Leer(QString::fromLatin1(clave), defecto);
    };
    // Each value falls back to its default when the bag lacks it. Values read through a setter
    // also mark the menus or announce a change; the others are stored directly.
    sql_ = leer("SQL", QString()).toString();
    // The key defaults to "ID", the same name ArmarSentenciaPagina assumes when the key is empty.
    primaryKey_ = leer("PrimaryKey", QStringLiteral("ID")).toString();
    SetFind(leer("Find", 2).toInt());
    SetOrder(leer("Order", 1).toInt());
    alignCommandBar_ = leer("AlignCommandBar", 2).toInt();
    alignFilterBar_ = leer("AlignFilterBar", 1).toInt();
    pageSize_ = leer("PageSize", 5).toInt();
    anchoColFijo_ = leer("AnchoColFijo", true).toBool();
    camposSel_ = leer("CamposSel", QString()).toString();
    campos_ = leer("Campos", QString()).toString();
    ordinalSel_ = leer("OrdinalSel", QString()).toString();
    SetColumnas(leer("Columnas", false).toBool());
    ocultarOrdenar_ = leer("OcultarOrdenar", false).toBool();
    SetOrderBy(leer("OrderBy", QString()).toString());
    // SetOrdenSent also raises rearmarOrden_, so the restored direction is applied on the first
    // load.
    SetOrdenSent(leer("OrdenSent", 0).toInt());
    SetFormatDate(leer("FormatDate", 103).toInt());
    // The alignments were stored without their setters, so the bars are placed once here.
    Ubicar();
}

void TsDbGrid::GrabarPropiedades(BolsaPropiedades& bolsa) const {
    bolsa.Escribir(QStringLiteral("SQL"), sql_);
    bolsa.Escribir(QStringLiteral("PrimaryKey"), primaryKey_);
    bolsa.Escribir(QStringLiteral("Find"), find_, 2);
    bolsa.Escribir(QStringLiteral("Order"), order_, 1);
    bolsa.Escribir(QStringLiteral("AlignCommandBar"), static_cast<int>(alignCommandBar_), 2);
    bolsa.Escribir(QStringLiteral("AlignFilterBar"), static_cast<int>(alignFilterBar_), 1);
    bolsa.Escribir(QStringLiteral("PageSize"), static_cast<int>(pageSize_));
    bolsa.Escribir(QStringLiteral("AnchoColFijo"), anchoColFijo_);
    bolsa.Escribir(QStringLiteral("CamposSel"), camposSel_);
    bolsa.Escribir(QStringLiteral("Campos"), campos_);
    bolsa.Escribir(QStringLiteral("OrdinalSel"), ordinalSel_);
    bolsa.Escribir(QStringLiteral("Columnas"), columnas_);
    bolsa.Escribir(QStringLiteral("OcultarOrdenar"), ocultarOrdenar_);
    bolsa.Escribir(QStringLiteral("OrderBy"), orderBy_);
    bolsa.Escribir(QStringLiteral("OrdenSent"), ordenSent_);
    bolsa.Escribir(QStringLiteral("FormatDate"), formatDate_);
}

// --- menu marks ---------------------------------------------------------------

void TsDbGrid::MarcarMenu(QMenu* menu, int posicion) {
    // Positions are 1-based: posicion 2 marks the second action and strips the mark from all
    // others, and a position outside the menu marks none.
    const QList<QAction*> items = menu->actions();
    for (int i = 0; i < items.size(); ++i) {
        const QString texto = QString(items[i]->text()).remove(Marca).trimmed();
        items[i]->setText(i + 1 == posicion ? Marca + texto : texto);
    }
}

void TsDbGrid::ElegirMenu(QMenu* menu, QAction* accion, int& destino, const QString& propiedad) {
    // Choosing the item already marked changes nothing and announces nothing.
    if (accion->text().contains(QStringLiteral("»")))
        return;
    const QList<QAction*> items = menu->actions();
    for (int i = 0; i < items.size(); ++i) {
        if (items[i] == accion) {
            accion->setText(Marca + accion->text().trimmed());
            // destino is find_ or order_, as bound by the menu's connection, and becomes the
            // 1-based position.
            destino = i + 1;
        } else {
            // The other items lose the mark but keep the two-space indent their text starts with.
            items[i]->setText(QString(items[i]->text()).replace(Marca, QStringLiteral("  ")));
        }
    }
    Cambio(propiedad);
}

// --- load ---------------------------------------------------------------------

void TsDbGrid::LoadTsDBGrid() {
    // The check is a text search for the word with blanks around it. Either word shows a message
    // and stops the load, leaving the grid disabled.
    const QString palabra = sql_.contains(QStringLiteral(" join "), Qt::CaseInsensitive)
                                ? QStringLiteral("JOIN")
                            : sql_.contains(QStringLiteral(" group by "), Qt::CaseInsensitive)
                                ? QStringLiteral("GROUP BY")
                                : QString();
    if (!palabra.isEmpty()) {
        sesion_.dialogos.Mensaje(MensajeRechazo(palabra), Vb::OkSolo | Vb::Informacion,
                                 TituloAviso);
        return;
    }
    // Aliases are read before anything else: the search and every page expand their lists and
    // orderings through equivalencias_.
    ArmarEquivalencias();
    setEnabled(true);
    cmdColumnas_->setVisible(columnas_);
    for (QWidget* w : {static_cast<QWidget*>(imgOrdenN_), static_cast<QWidget*>(imgOrdenDesc_),
                       static_cast<QWidget*>(imgOrdenAsc_), static_cast<QWidget*>(toolbar2_)})
        w->setVisible(!ocultarOrdenar_);
    sql_ += QLatin1Char(' ');
    // tablaPrincipal_ is the first word after " FROM "; the pager, AplicarSeleccion and the export
    // file name all use it.
    const qsizetype desde = sql_.indexOf(QStringLiteral(" FROM "), 0, Qt::CaseInsensitive);
    if (desde >= 0) {
        const QString resto = sql_.mid(desde + 6);
        tablaPrincipal_ = resto.left(resto.indexOf(QLatin1Char(' '))).trimmed();
    } else {
        tablaPrincipal_.clear();
    }
    // Every load starts from page 1 with no search filter and no count. totalRegistros_ at 0 makes
    // CargarPaginas count again, and rearmarOrden_ makes the first page build its ORDER BY.
    totalRegistros_ = 0;
    paginaActual_ = 1;
    ultimaPagina_ = 0;
    filtroBusqueda_.clear();
    columnaOrden_ = 0;
    wherePagina_.clear();
    columnasFecha_.clear();
    rearmarOrden_ = true;
    // Fields come first, because campos_ and camposFecha_ must exist before any count or page
    // statement is built.
    CargarCampos();
    cancelarCarga_ = false;
    CargarPaginas();
}

void TsDbGrid::Inicializa() {
    grilla_->Clear();
    setEnabled(false);
    txtEdit_->clear();
    txtEdit_->hide();
    // Set without SetOrdenSent, so no change is announced and rearmarOrden_ is left as it is. With
    // 3, ArmarOrden keeps orderBy_ unchanged.
    ordenSent_ = 3;
}

void TsDbGrid::ArmarEquivalencias() {
    equivalencias_ = SentenciasGrilla::ArmarEquivalencias(sql_);
}

QString TsDbGrid::EquiCampo(const QString& columna, bool Equivalencia) const {
    return SentenciasGrilla::EquiCampo(equivalencias_, columna, Equivalencia);
}

void TsDbGrid::CargarCampos() {
    nombresCampos_.clear();
    cboFiltroCampo_->clear();
    cboFiltroCampo_->addItem(QStringLiteral("Todos"));
    // One row tells the fields; the probe never reads the whole result.
    QString sonda = SinOrden(sql_);
    // Only the first SELECT is changed, and not when TOP or DISTINCT already follows it: "SELECT *
    // FROM T ORDER BY A" is probed as "SELECT TOP 1 * FROM T ".
    const qsizetype select = sonda.indexOf(QStringLiteral("SELECT"), 0, Qt::CaseInsensitive);
    static const QRegularExpression conTopODistinct(QStringLiteral("^SELECT\\s+(TOP|DISTINCT)\\b"),
                                                    QRegularExpression::CaseInsensitiveOption);
    if (select >= 0 && !conTopODistinct.match(sonda.mid(select)).hasMatch())
        sonda.replace(select, 6, QStringLiteral("SELECT TOP 1"));
    Recordset rs;
    sesion_.db.AbrirRecordset(sonda, rs);
    if (rs.State() == 0)
        return;
    const QString pk = primaryKey_.isEmpty() ? QStringLiteral("ID") : primaryKey_;
    // When a chooser selection is present, the search list is filled from nombresCamposSel_ below,
    // and an existing campos_ is kept.
    const bool eleccion = !camposSel_.trimmed().isEmpty();
    nombresResultado_.clear();
    camposFecha_.clear();
    QString campos;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const ColumnaResultado& campo = rs.Field(i);
        // Every field's name, shown or not, is kept for the header of an empty result.
        nombresResultado_ << campo.Nombre;
        if (!Mostrable(campo.Tipo))
            continue;
        const QString nombre = campo.Nombre;
        if (!eleccion)
            cboFiltroCampo_->addItem(nombre);
        nombresCampos_ += (nombresCampos_.isEmpty() ? QStringLiteral("[") : QStringLiteral(",[")) +
                          nombre + QLatin1Char(']');
        // camposFecha_ holds upper-case names, used by ClaseDeCampo and the pager.
        if (campo.Tipo == TipoFecha) {
            camposFecha_.insert(nombre.toUpper());
            if (!eleccion) {
                // columnasFecha_ holds "|i|" with the field's probe index, e.g. "|2|" for the
                // third field; BuscarEnTodas looks columns up by this index.
                columnasFecha_ += QLatin1Char('|') + QString::number(i) + QLatin1Char('|');
                // The date is shown as text through CONVERT with the formatDate_ style, under its
                // own name, so the header stays the field's name.
                campos += (campos.isEmpty() ? QStringLiteral(" CONVERT(NVARCHAR,[")
                                            : QStringLiteral(", CONVERT(NVARCHAR,[")) +
                          nombre + QStringLiteral("],") + QString::number(formatDate_) +
                          QStringLiteral(") AS [") + nombre + QLatin1Char(']');
            } else {
                campos += (campos.isEmpty() ? QStringLiteral("convert(nvarchar,[")
                                            : QStringLiteral(",convert(nvarchar,[")) +
                          nombre + QStringLiteral("],") + QString::number(formatDate_) +
                          QStringLiteral(") as [") + nombre + QLatin1Char(']');
            }
        } else {
            campos += (campos.isEmpty() ? QStringLiteral("[") : QStringLiteral(", [")) + nombre +
                      QLatin1Char(']');
        }
    }
    // The key goes last in both lists, and RestaurarControles hides the last grid column. With
    // text field A, date field F and key ID, campos ends as "[A],
    // CONVERT(NVARCHAR,[F],<formatDate_>) AS [F], ID".
    nombresCampos_ += (nombresCampos_.isEmpty() ? QString() : QStringLiteral(", ")) + pk;
    campos += (campos.isEmpty() ? QString() : QStringLiteral(", ")) + pk;
    // Without a selection, campos_ always follows the probe; with one, it is replaced only when
    // empty.
    if (!eleccion || campos_.isEmpty())
        campos_ = campos;
    if (eleccion) {
        QStringList elegidos = nombresCamposSel_.split(QStringLiteral(", "), Qt::SkipEmptyParts);
        // nombresCamposSel_ ends with the key (see AplicarSeleccion), which is dropped here so the
        // key is not offered for search.
        if (!elegidos.isEmpty())
            elegidos.removeLast();
        for (const QString& nombre : elegidos)
            cboFiltroCampo_->addItem(SinCorchetes(nombre));
    }
    sesion_.db.CierraRecordset(rs);
}

void TsDbGrid::AvanzarBarra(int valor) {
    pbar_->setValue(std::clamp(valor, 0, 100));
}

void TsDbGrid::CargarPaginas() {
    AvanzarBarra(30);
    cmdCancel_->setVisible(true);
    // Pending events run first, so a click on the cancel button made meanwhile sets
    // cancelarCarga_, which is checked once here.
    sesion_.dialogos.ProcesarEventos();
    if (cancelarCarga_) {
        cmdCancel_->setVisible(false);
        return;
    }
    bool vacio = false;
    // The count runs only when totalRegistros_ is 0; a page-size change keeps the total and just
    // recomputes the pages.
    if (totalRegistros_ == 0) {
        // Remembered page anchors are dropped, since the rows or the filter may have changed.
        paginador_->Olvidar();
        QString sentencia = sql_;
        if (!filtroBusqueda_.isEmpty()) {
            const qsizetype orden =
                sql_.indexOf(QStringLiteral("Order by"), 0, Qt::CaseInsensitive);
            QString lista = camposSel_.isEmpty() ? campos_ : camposSel_;
            const qsizetype desde = sql_.indexOf(QStringLiteral(" FROM"), 0, Qt::CaseInsensitive);
            // With an ORDER BY, the statement is cut before it. Otherwise the select list is
            // replaced by the shown fields, aliases expanded, followed by the statement from "
            // FROM" on.
            sentencia = orden >= 0 ? sql_.left(orden)
                                   : QStringLiteral("SELECT ") +
                                         SentenciasGrilla::ExpandirAlias(lista, equivalencias_) +
                                         sql_.mid(std::max<qsizetype>(0, desde));
            // The filter joins with " and " when the statement contains "Where" anywhere;
            // otherwise it starts a WHERE.
            sentencia += (sql_.contains(QStringLiteral("Where"), Qt::CaseInsensitive)
                              ? QStringLiteral(" and ")
                              : QStringLiteral(" where ")) +
                         filtroBusqueda_;
        }
        // The count never carries an ORDER BY.
        sentenciaConteo_ = ArmarConteo(SinOrden(sentencia));
        Recordset rs;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        sesion_.db.AbrirRecordset(sentenciaConteo_, rs);
        QApplication::restoreOverrideCursor();
        // A failed count leaves the pages and the grid as they were.
        if (rs.State() == 0) {
            cmdCancel_->setVisible(false);
            AvanzarBarra(0);
            return;
        }
        // A count that returns no row counts as 0.
        totalRegistros_ = rs.Eof() ? 0 : rs.Valor(0).toLongLong();
        sesion_.db.CierraRecordset(rs);
        // A search that matches nothing is dropped, so the next load counts the unfiltered
        // statement again.
        if (totalRegistros_ == 0) {
            filtroBusqueda_.clear();
            vacio = true;
        }
    }
    AvanzarBarra(70);
    const long tamano = std::max(1L, pageSize_);
    // Pages round up: 41 rows of 20 give 3. Zero rows give 0 pages, and the combo then gets a
    // single "1".
    const int paginas = static_cast<int>((totalRegistros_ + tamano - 1) / tamano);
    cboPagSelect_->clear();
    for (int p = 1; p <= paginas; ++p)
        cboPagSelect_->addItem(QString::number(p));
    sesion_.dialogos.ProcesarEventos();
    AvanzarBarra(90);
    // The current page moves back to the last one when the count shrank. With 0 pages it becomes
    // 0, which MostrarPagina turns back to 1.
    if (paginaActual_ > paginas)
        paginaActual_ = paginas;
    ultimaPagina_ = paginas;
    if (cboPagSelect_->count() == 0)
        cboPagSelect_->addItem(QStringLiteral("1"));
    AvanzarBarra(100);
    if (vacio) {
        // Nothing matches: the grid shows that, not the rows of another filter.
        MostrarVacio(nombresResultado_);
        // ocupado_ keeps MostrarPagina from loading rows, so it only updates the label and combo
        // over the empty header.
        ocupado_ = true;
        MostrarPagina();
        ocupado_ = false;
        RestaurarControles();
        AsignarOrdinal();
        int pagina = paginaActual_;
        // The host hears CargarPagina on an empty result too.
        emit CargarPagina(pagina);
        AvanzarBarra(0);
    } else {
        MostrarPagina();
    }
    sesion_.dialogos.ProcesarEventos();
    cmdCancel_->setVisible(false);
}

void TsDbGrid::MostrarPagina() {
    if (paginaActual_ == 0)
        paginaActual_ = 1;
    if (ultimaPagina_ == 0)
        ultimaPagina_ = 1;
    lblPaginas_->setText(QStringLiteral("        Página        ") + QString::number(paginaActual_) +
                         QStringLiteral(" de ") + QString::number(ultimaPagina_));
    // The combo must show the page before CargarGrid, since the page statement and the pager read
    // the page number from its text.
    cboPagSelect_->setCurrentIndex(paginaActual_ - 1);
    // ocupado_ is raised by callers that only refresh the label and combo.
    if (!ocupado_)
        CargarGrid();
}

void TsDbGrid::cboPagSelect_Click() {
    const int numero = cboPagSelect_->currentText().toInt();
    // Non-numeric text gives 0 and keeps the current page.
    if (numero > 0)
        paginaActual_ = numero;
    MostrarPagina();
}

void TsDbGrid::IrAPagina(int pagina) {
    paginaActual_ = pagina;
    MostrarPagina();
}

void TsDbGrid::ArmarWherePagina() {
    wherePagina_ = SentenciasGrilla::ArmarWherePagina(sql_, filtroBusqueda_);
}

QString TsDbGrid::ArmarSentenciaPagina(const QString& orden) {
    // An empty key becomes "ID" in the member itself, so the pager and the chooser see the same
    // name.
    if (primaryKey_.isEmpty())
        primaryKey_ = QStringLiteral("ID");
    SentenciasGrilla::DatosPagina datos;
    datos.Sql = sql_;
    datos.PrimaryKey = primaryKey_;
    datos.PageSize = pageSize_;
    // The page number comes from the combo's text and is at least 1.
    datos.Pagina = std::max(1, cboPagSelect_->currentText().toInt());
    datos.OrderBy = orden;
    datos.WherePagina = wherePagina_;
    datos.FiltroBusqueda = filtroBusqueda_;
    datos.Find = find_;
    // Any provider whose name contains ORACLE gets the ROWNUM form.
    datos.Oracle = sesion_.db.gProveedor.contains(QStringLiteral("ORACLE"), Qt::CaseInsensitive);
    return SentenciasGrilla::ArmarSentenciaPagina(datos);
}

bool TsDbGrid::EsEmbebido() {
    // PostgreSQL takes the same keyed pages (LIMIT/OFFSET pass its translation
    // unchanged); the SQL Server and Oracle page statements stay as built.
    const QString dialecto = sesion_.db.gCnn().Dialecto();
    return dialecto.compare(QStringLiteral("SQLITE"), Qt::CaseInsensitive) == 0 ||
           dialecto.compare(QStringLiteral("POSTGRESQL"), Qt::CaseInsensitive) == 0;
}

bool TsDbGrid::FallaColumnaInvalida() {
    const ColeccionErrores& errores = sesion_.db.gCnn().Errors;
    // Looks at every error left by the last statement. AbrirPagina clears Errors before each page
    // attempt, so only that attempt counts.
    for (int i = 0; i < errores.Count(); ++i)
        if (errores.Item(i).NativeError == CodigoNativo::ColumnaInvalida)
            return true;
    return false;
}

void TsDbGrid::AbrirPagina(Recordset& rs, int& columnasExtra, bool& invertida) {
    columnasExtra = 0;
    invertida = false;
    // The chooser's list wins over the probed one. Aliases become "field as alias", so the inner
    // statement names real columns.
    QString lista = camposSel_.isEmpty() ? campos_ : camposSel_;
    SentenciasGrilla::ExpandirAlias(lista, equivalencias_);
    // The embedded engine reads an alias in the inner ORDER BY as what it
    // names; the server answers "invalid column" and shows the whole result.
    const QString orden =
        EsEmbebido() ? SentenciasGrilla::OrdenConCampos(orderBy_, equivalencias_) : orderBy_;
    // sentenciaPagina_ is built every time, even when the pager answers, so the server form is
    // ready as a fallback.
    sentenciaPagina_ = QStringLiteral("SELECT ") + lista + QLatin1Char(' ') +
                       ArmarSentenciaPagina(orden) + wherePagina_ + QLatin1Char(' ') + orden;
    sesion_.db.gCnn().Errors.Clear();
    bool hecho = false;
    if (EsEmbebido()) {
        PedidoPagina pedido;
        pedido.Lista = lista;
        pedido.Tabla = tablaPrincipal_;
        QString condicion = wherePagina_.trimmed();
        // The pager takes the condition without its keyword: "WHERE A=1" becomes "A=1".
        if (condicion.startsWith(QStringLiteral("where "), Qt::CaseInsensitive))
            condicion = condicion.mid(6).trimmed();
        pedido.Condicion = condicion;
        pedido.OrderBy = orderBy_;
        pedido.PrimaryKey = primaryKey_;
        pedido.Alias = equivalencias_;
        pedido.CamposFecha = camposFecha_;
        // Page size and page number are held at 1 or more; the total lets the pager count from the
        // nearer end.
        pedido.PageSize = std::max(1L, pageSize_);
        pedido.Pagina = std::max(1, cboPagSelect_->currentText().toInt());
        pedido.Total = totalRegistros_;
        const PaginadorEmbebido::Resultado r = paginador_->Abrir(pedido, rs);
        hecho = r.Usado;
        columnasExtra = r.ColumnasExtra;
        invertida = r.Invertida;
    }
    // The server statement runs when the engine is not embedded or when the pager declined the
    // ordering.
    if (!hecho) {
        QString sentencia = sentenciaPagina_;
        sesion_.db.AbrirRecordset(sentencia, rs);
    }
    // An "invalid column" failure falls back to the whole statement unpaged, with no extra columns
    // and no reversal, so rows still show.
    if (rs.State() == 0 && FallaColumnaInvalida()) {
        sesion_.db.gCnn().Errors.Clear();
        columnasExtra = 0;
        invertida = false;
        QString sentencia = sql_;
        sesion_.db.AbrirRecordset(sentencia, rs);
    }
}

void TsDbGrid::CargarGrid() {
    AvanzarBarra(10);
    // The ordering is built from the current column only when the operator
    // asks for one: a page change keeps it, or the pages would be slices of
    // different orderings and rows would be skipped or repeated.
    if (rearmarOrden_) {
        ArmarOrden();
        rearmarOrden_ = false;
    }
    ArmarWherePagina();
    AvanzarBarra(30);
    Recordset rs;
    int extra = 0;
    bool invertida = false;
    AbrirPagina(rs, extra, invertida);
    AvanzarBarra(60);
    // A failed open leaves the grid as it was and resets the bar.
    if (rs.State() == 0) {
        AvanzarBarra(0);
        return;
    }
    // An empty page clears the search and the total, so the next CargarPaginas counts again, while
    // the header still shows the fields.
    if (rs.Eof()) {
        filtroBusqueda_.clear();
        totalRegistros_ = 0;
        QStringList nombres;
        for (int i = 0; i < rs.FieldCount(); ++i)
            nombres << rs.Field(i).Nombre;
        MostrarVacio(nombres);
    } else {
        LlenarGrilla(rs, extra, invertida);
    }
    sesion_.db.CierraRecordset(rs);
    AvanzarBarra(80);
    RestaurarControles();
    // Fitted after the controls are restored, which set every column to its
    // header's width and would cut longer values (card numbers under TARJETA).
    if (!anchoColFijo_)
        AjustarColumnas();
    AsignarOrdinal();
    // Cleared so a cancel pressed during this load does not stop the next one.
    cancelarCarga_ = false;
    AvanzarBarra(100);
    int pagina = paginaActual_;
    emit CargarPagina(pagina);
    AvanzarBarra(0);
}

void TsDbGrid::MostrarVacio(const QStringList& nombres) {
    // Column 0 is the ordinal column, and the single blank row has one cell per header entry.
    QStringList encabezado{QString()};
    encabezado << nombres;
    std::vector<QStringList> filas;
    filas.emplace_back(QStringList(encabezado.size(), QString()));
    grilla_->CargarFilas(encabezado, std::move(filas));
}

void TsDbGrid::LlenarGrilla(Recordset& rs, int columnasExtra, bool invertida) {
    // The pager's sort-key columns come last in each row and are left out of the header and the
    // cells.
    const int columnas = rs.FieldCount() - columnasExtra;
    QStringList encabezado;
    encabezado.reserve(columnas + 1);
    encabezado << QString();
    for (int i = 0; i < columnas; ++i)
        encabezado << rs.Field(i).Nombre;
    // Read once a page, not once a cell: the locale is built on every read.
    const QChar separador = Corvane2::SeparadorDecimal();
    std::vector<QStringList> filas;
    // RecordCount only reserves room; rows are read until Eof.
    filas.reserve(static_cast<size_t>(rs.RecordCount()));
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList fila;
        fila.reserve(columnas + 1);
        // Column 0 stays empty here and is filled by AsignarOrdinal.
        fila << QString();
        for (int i = 0; i < columnas; ++i)
            fila << Corvane2::ValorCampo(rs.Valor(i), separador);
        filas.push_back(std::move(fila));
    }
    // A page read from the end arrives backwards and is turned round, so it shows in the requested
    // order.
    if (invertida)
        std::reverse(filas.begin(), filas.end());
    grilla_->CargarFilas(encabezado, std::move(filas));
    // Column classes tell the export how to treat each column; the ordinal column is numeric.
    grilla_->SetClaseColumna(0, GrillaFlex::ClaseColumna::Numero);
    for (int i = 0; i < columnas; ++i)
        grilla_->SetClaseColumna(i + 1, ClaseDeCampo(rs.Field(i)));
}

// What the export makes of a field's cells.
GrillaFlex::ClaseColumna TsDbGrid::ClaseDeCampo(const ColumnaResultado& campo) const {
    // The field's type decides first.
    switch (campo.Tipo) {
    case TipoAdo::Currency:
    case TipoAdo::Numeric:
        return GrillaFlex::ClaseColumna::Importe;
    case TipoAdo::SmallInt:
    case TipoAdo::Integer:
    case TipoAdo::BigInt:
    case TipoAdo::Single:
    case TipoAdo::Double:
        return GrillaFlex::ClaseColumna::Numero;
    case TipoAdo::Date:
    case TipoAdo::DBTimeStamp:
        return GrillaFlex::ClaseColumna::Fecha;
    // Other types fall back to the name. A date field shown through CONVERT arrives as text, but
    // its name is in camposFecha_, so it still exports as a date.
    default:
        return camposFecha_.contains(campo.Nombre.toUpper()) ? GrillaFlex::ClaseColumna::Fecha
                                                             : GrillaFlex::ClaseColumna::Texto;
    }
}

void TsDbGrid::AsignarOrdinal() {
    const long tamano = pageSize_;
    const int filas = grilla_->Rows();
    // Ordinals continue across pages: page 3 of 20 with 21 grid rows (header included) numbers 41
    // to 60. mayor is 60, and the column gets the width of three X's, one more than its digits.
    const long mayor = (paginaActual_ - 1) * tamano + (filas - 1);
    QStringList ordinales;
    ordinales.reserve(std::max(0, filas - 1));
    for (int i = 1; i < filas; ++i)
        ordinales << QString::number((paginaActual_ - 1) * tamano + i);
    grilla_->SetTextosColumna(0, ordinales);
    grilla_->SetColWidth(0, grilla_->TextWidth(Equis(QString::number(mayor).size() + 1)));
    // Leaves the header row, so the cursor starts on the first data row.
    if (grilla_->Row() == 0)
        grilla_->SetRow(1);
}

void TsDbGrid::AjustarColumnas() {
    // Columns 1 to Cols()-2, so the ordinal column and the hidden last column keep their width.
    for (int c = 1; c < grilla_->Cols() - 1; ++c) {
        qsizetype largo = 0;
        for (int f = 0; f < grilla_->Rows(); ++f)
            largo = std::max(largo, grilla_->TextMatrix(f, c).size());
        // The longest text in the column, header included, sets the width: 500 is added below 20
        // characters and subtracted from 20 on.
        const int ancho = grilla_->TextWidth(Equis(largo)) + (largo < 20 ? 500 : -500);
        grilla_->SetColWidth(c, ancho);
    }
}

void TsDbGrid::RestaurarControles() {
    // With no text in the box and no page size, the first preset becomes the page size; ocupado_
    // is raised during the change.
    if (cboRegistros_->currentText().isEmpty() && pageSize_ == 0) {
        ocupado_ = true;
        cboRegistros_->setCurrentIndex(0);
        pageSize_ = cboRegistros_->currentText().toLong();
        ocupado_ = false;
    } else {
        // Otherwise the box shows the page size in use, including a typed one.
        cboRegistros_->setCurrentText(QString::number(pageSize_));
    }
    // With no page selected, the combo goes to the current page, never past the last.
    if (cboPagSelect_->currentIndex() < 0)
        cboPagSelect_->setCurrentIndex(std::min(ultimaPagina_, paginaActual_) - 1);
    if (cboFiltroCampo_->currentText().isEmpty())
        cboFiltroCampo_->setCurrentIndex(cboFiltroCampo_->findText(QStringLiteral("Todos")));
    const int columnas = grilla_->Cols();
    // The header cell of the ordered column shows the direction; natural order (0) colours
    // nothing.
    if (columnaOrden_ > 0 && columnaOrden_ < columnas) {
        if (ordenSent_ == 1)
            grilla_->SetCellBackColor(0, columnaOrden_, ColorAscendente);
        else if (ordenSent_ == 2)
            grilla_->SetCellBackColor(0, columnaOrden_, ColorDescendente);
    }
    // Visible columns get the width of twice their header's length in X's; a column at width 0
    // stays hidden.
    for (int c = 1; c < columnas - 1; ++c) {
        if (grilla_->ColWidth(c) != 0)
            grilla_->SetColWidth(c,
                                 grilla_->TextWidth(Equis(grilla_->TextMatrix(0, c).size() * 2)));
    }
    // The last column, the primary key appended by CargarCampos and AplicarSeleccion, is hidden.
    if (columnas > 1)
        grilla_->SetColWidth(columnas - 1, 0);
}

// --- keys and page size ---------------------------------------------------------

void TsDbGrid::TeclaGrilla(int& codigo, int&) {
    // teclaRepetida_ remembers only the previous key. Every key clears it, so a repeat must come
    // straight after.
    const int anterior = teclaRepetida_;
    teclaRepetida_ = 0;
    switch (codigo) {
    case Qt::Key_PageDown:
        if (paginaActual_ < ultimaPagina_) {
            IrAPagina(paginaActual_ + 1);
            // codigo 0 tells the grid that the key has been used.
            codigo = 0;
        }
        break;
    case Qt::Key_PageUp:
        if (paginaActual_ >= 2) {
            IrAPagina(paginaActual_ - 1);
            codigo = 0;
        }
        break;
    // Down on the last row needs two presses in a row: the first only arms teclaRepetida_, the
    // second goes to the next page. Up on row 1 works the same way backwards.
    case Qt::Key_Down:
        if (grilla_->Row() != grilla_->Rows() - 1)
            break;
        if (anterior != Qt::Key_Down) {
            teclaRepetida_ = Qt::Key_Down;
            break;
        }
        if (paginaActual_ < ultimaPagina_) {
            IrAPagina(paginaActual_ + 1);
            codigo = 0;
        }
        break;
    case Qt::Key_Up:
        if (grilla_->Row() != 1)
            break;
        if (anterior != Qt::Key_Up) {
            teclaRepetida_ = Qt::Key_Up;
            break;
        }
        if (paginaActual_ >= 2) {
            IrAPagina(paginaActual_ - 1);
            codigo = 0;
        }
        break;
    default:
        break;
    }
}

void TsDbGrid::CboRegistros_Elegir(int indice) {
    // ocupado_ skips changes made by code, and index -1 means no item.
    if (ocupado_ || indice < 0)
        return;
    // The total is kept, so CargarPaginas recomputes the pages without counting again.
    SetPageSize(cboRegistros_->itemText(indice).toLong());
    cancelarCarga_ = false;
    CargarPaginas();
}

void TsDbGrid::CboRegistros_Enter() {
    long tamano = cboRegistros_->currentText().toLong();
    // Typed sizes are held between 1 and 2000 with a message: "0" becomes 1, "5000" becomes 2000,
    // and the box then shows the value applied.
    if (tamano < 1) {
        sesion_.dialogos.Mensaje(
            QStringLiteral("El tamaño de la página en registos no puede ser menor a 1 por página."),
            Vb::OkSolo | Vb::Informacion, TituloAviso);
        tamano = 1;
    } else if (tamano > 2000) {
        sesion_.dialogos.Mensaje(
            QStringLiteral(
                "El tamaño de la página en registros no puede superar los 2000 por página."),
            Vb::OkSolo | Vb::Informacion, TituloAviso);
        tamano = 2000;
    }
    SetPageSize(tamano);
    cboRegistros_->setCurrentText(QString::number(tamano));
    cancelarCarga_ = false;
    CargarPaginas();
    // The focus returns to the grid, so its paging keys work at once.
    grilla_->setFocus();
}

// --- toolbar --------------------------------------------------------------------

void TsDbGrid::PresionarBoton(const QString& clave) {
    const QString k = clave.toUpper();
    if (k == QLatin1String("BUSCAR")) {
        BuscarTexto();
    } else if (k == QLatin1String("ACTUALIZAR")) {
        // ACTUALIZAR drops the search and the total, so the whole statement is counted and paged
        // again.
        filtroBusqueda_.clear();
        totalRegistros_ = 0;
        cancelarCarga_ = false;
        CargarPaginas();
    } else if (k == QLatin1String("AJUSTACOL")) {
        AjustarColumnas();
        emit ColumnasAjustadas();
    } else if (k == QLatin1String("EXCEL")) {
        ExportarExcel();
    }
}

// --- search ---------------------------------------------------------------------

void TsDbGrid::BuscarTexto() {
    QString texto = txtBuscar_->text().trimmed();
    // An empty box asks for the text in a dialog; a cancelled dialog gives "" and nothing is
    // searched.
    if (texto.isEmpty()) {
        const std::optional<QString> respuesta = sesion_.dialogos.Entrada(
            QStringLiteral("Campo seleccionado: ") + cboFiltroCampo_->currentText() +
                QStringLiteral(
                    "\r\nIngrese el texto que desea buscar para el campo seleccionado: "),
            QString());
        texto = respuesta.value_or(QString());
    }
    // An empty text would match every cell (or every row): nothing to look for.
    if (!texto.trimmed().isEmpty()) {
        if (find_ == 1)
            BuscarEnPagina(texto);
        else
            BuscarEnTodas(texto);
    }
    // The box is cleared after every search, found or not.
    txtBuscar_->clear();
}

void TsDbGrid::BuscarEnPagina(const QString& texto) {
    const QString campo = cboFiltroCampo_->currentText();
    int desde = 1;
    int hasta = grilla_->Cols() - 1;
    if (campo.compare(QStringLiteral("Todos"), Qt::CaseInsensitive) != 0) {
        int columna = -1;
        for (int c = 1; c < grilla_->Cols() && columna < 0; ++c)
            if (grilla_->TextMatrix(0, c).compare(campo, Qt::CaseInsensitive) == 0)
                columna = c;
        if (columna < 0)
            return;
        desde = hasta = columna;
    }
    // Every matching cell is coloured, and the current cell ends on the last match, row by row.
    for (int f = 1; f < grilla_->Rows(); ++f) {
        for (int c = desde; c <= hasta; ++c) {
            if (!grilla_->TextMatrix(f, c).contains(texto, Qt::CaseInsensitive))
                continue;
            grilla_->SetRow(f);
            grilla_->SetCol(c);
            grilla_->SetCellBackColor(f, c, ColorEncontrado);
        }
    }
}

bool TsDbGrid::BuscarEnTodas(const QString& texto) {
    const QString campo = cboFiltroCampo_->currentText();
    // Decided once for the text, since every date column needs it.
    const bool esFecha = Corvane2::EsFecha(texto);
    QString condicion;
    if (campo.compare(QStringLiteral("Todos"), Qt::CaseInsensitive) != 0) {
        const int k = cboFiltroCampo_->currentIndex() - 1;
        // The header name is mapped back to its field, so an alias searches its expression.
        const QString f = EquiCampo(QLatin1Char('[') + campo + QLatin1Char(']'), false);
        const bool columnaFecha =
            columnasFecha_.contains(QLatin1Char('|') + QString::number(k) + QLatin1Char('|'));
        // A date column cannot be searched with text that is not a date: a message is shown and no
        // filter is added.
        if (columnaFecha && !esFecha) {
            sesion_.dialogos.Mensaje(QStringLiteral("Debe Ingresar un Formato de Fecha Válido."),
                                     Vb::OkSolo | Vb::Informacion, TituloAviso);
            return false;
        }
        condicion = SentenciasGrilla::CondicionBusqueda(f, texto, columnaFecha);
    } else {
        QStringList partes;
        // Columns 1 to Cols()−2, so the ordinal column and the hidden key are skipped; date
        // columns are also skipped for non-date text.
        for (int i = 1; i < grilla_->Cols() - 1; ++i) {
            const QString f =
                EquiCampo(QLatin1Char('[') + grilla_->TextMatrix(0, i) + QLatin1Char(']'), false);
            const bool columnaFecha = columnasFecha_.contains(
                QLatin1Char('|') + QString::number(i - 1) + QLatin1Char('|'));
            if (columnaFecha && !esFecha)
                continue;
            partes << SentenciasGrilla::CondicionBusqueda(f, texto, columnaFecha);
        }
        // When no column can take the text, nothing changes and false is returned.
        if (partes.isEmpty())
            return false;
        condicion =
            QStringLiteral(" (") + partes.join(QStringLiteral(" or ")) + QStringLiteral(") ");
    }
    filtroBusqueda_ +=
        (filtroBusqueda_.trimmed().isEmpty() ? QString() : QStringLiteral(" and ")) + condicion;
    // A new count and page list follow, and the current page is clamped to the new last page.
    totalRegistros_ = 0;
    cancelarCarga_ = false;
    CargarPaginas();
    return true;
}

// --- ordering -------------------------------------------------------------------

void TsDbGrid::ArmarOrden() {
    // The ordered column is the grid's current column, whose header is mapped back to its field: a
    // header "Total" standing for "Precio*2" orders by "Precio*2".
    columnaOrden_ = grilla_->Col();
    const QString f = EquiCampo(
        QLatin1Char('[') + grilla_->TextMatrix(0, columnaOrden_) + QLatin1Char(']'), false);
    orderBy_ = SentenciasGrilla::ArmarOrden(sql_, ordenSent_, order_, orderBy_, f);
    // The status panel shows the clause in use.
    panelOrden_->setText(orderBy_ + QStringLiteral(" Orden: "));
}

void TsDbGrid::ImgOrdenAsc_Click() {
    // The direction is set, which raises rearmarOrden_, before the reload that rebuilds the
    // clause.
    SetOrdenSent(1);
    CargarGrid();
}

void TsDbGrid::ImgOrdenDesc_Click() {
    SetOrdenSent(2);
    CargarGrid();
}

void TsDbGrid::ImgOrdenN_Click() {
    SetOrdenSent(0);
    CargarGrid();
}

// --- column chooser -----------------------------------------------------------

void TsDbGrid::cmdColumnas_Click() {
    FrmCampos ventana(this);
    // The chooser gets the field names joined by "|" with a leading one: "[A],[F], ID" becomes
    // "|[A]|[F]|ID".
    ventana.gCampos = QLatin1Char('|') + QString(nombresCampos_)
                                             .replace(QStringLiteral(", "), QStringLiteral("|"))
                                             .replace(QLatin1Char(','), QLatin1Char('|'));
    ventana.gOrdinalSel = ordinalSel_;
    ventana.gCamposSel = nombresCamposSel_;
    ventana.gClave = primaryKey_.isEmpty() ? QStringLiteral("ID") : primaryKey_;
    ventana.Cargar();
    ventana.exec();
    // A cancelled chooser changes nothing.
    if (ventana.Cancelar)
        return;
    // The selection is checked by a probe first. Then the ordinal, the order and the fields are
    // rebuilt, and the grid reloads in natural order.
    AplicarSeleccion(ventana.gCamposSel);
    SetOrdinalSel(ventana.gOrdinalSel);
    SetCampos(ventana.gCamposOrden);
    CargarCampos();
    SetOrdenSent(0);
    CargarGrid();
}

// The chooser hands back the chosen names only; the key is added here, after
// the probe, so the probe statement always names real columns.
void TsDbGrid::AplicarSeleccion(const QString& seleccion) {
    const QString pk = primaryKey_.isEmpty() ? QStringLiteral("ID") : primaryKey_;
    // An empty selection returns to all fields.
    if (seleccion.trimmed().isEmpty()) {
        SetCamposSel(QString());
        nombresCamposSel_.clear();
        return;
    }
    QString lista = seleccion;
    SentenciasGrilla::ExpandirAlias(lista, equivalencias_);
    Recordset rs;
    // One row of the chosen list against the main table gives the fields' types; a failed probe
    // keeps the former selection.
    sesion_.db.AbrirRecordset(
        QStringLiteral("SELECT TOP 1 ") + lista + QStringLiteral(" FROM ") + tablaPrincipal_, rs);
    if (rs.State() == 0)
        return;
    QString camposSel;
    QString nombres;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const ColumnaResultado& campo = rs.Field(i);
        const QString& nombre = campo.Nombre;
        // Date fields are shown through CONVERT, as in CargarCampos.
        if (campo.Tipo == TipoFecha) {
            camposSel += (camposSel.isEmpty() ? QString() : QStringLiteral(", ")) +
                         QStringLiteral(" CONVERT(NVARCHAR,[") + nombre + QStringLiteral("],") +
                         QString::number(formatDate_) + QStringLiteral(") AS [") + nombre +
                         QLatin1Char(']');
            nombres += (nombres.isEmpty() ? QString() : QStringLiteral(",")) + QLatin1Char('[') +
                       nombre + QLatin1Char(']');
        } else {
            camposSel += (camposSel.isEmpty() ? QString() : QStringLiteral(", ")) +
                         QLatin1Char('[') + nombre + QLatin1Char(']');
            nombres += (nombres.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1Char('[') +
                       nombre + QLatin1Char(']');
        }
    }
    sesion_.db.CierraRecordset(rs);
    // The key is added last in both lists, the position CargarCampos and RestaurarControles
    // expect.
    SetCamposSel(camposSel + QStringLiteral(", ") + pk);
    nombresCamposSel_ = nombres + QStringLiteral(", ") + pk;
}

// --- export -----------------------------------------------------------------------

void TsDbGrid::ExportarExcel() {
    QString carpeta = carpetaPlanillas_;
    // The folder is carpetaPlanillas_ when set, otherwise the documents folder (created if
    // missing), otherwise the temporary folder.
    if (carpeta.isEmpty()) {
        carpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (carpeta.isEmpty() || !QDir().mkpath(carpeta))
            carpeta = QDir::tempPath();
    }
    QString tabla = tablaPrincipal_;
    // Only the letters, digits and "_" of the table name go into the file name, with "Grilla" when
    // none remain.
    tabla.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")));
    if (tabla.isEmpty())
        tabla = QStringLiteral("Grilla");
    // A timestamp to the second gives each export its own file.
    const QString ruta = QDir(carpeta).filePath(
        tabla + QLatin1Char('_') +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) +
        QStringLiteral(".xlsx"));
    // ultimaPlanilla_ is updated only when the export succeeds.
    if (ModExportarExcel::ExportarGrilla(*grilla_, true, sesion_.dialogos, ruta, tablaPrincipal_))
        ultimaPlanilla_ = ruta;
}
