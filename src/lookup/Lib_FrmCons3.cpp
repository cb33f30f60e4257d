/*
 * A modal lookup list that runs an SQL statement from a PedidoConsulta and lets the operator pick
 * rows, returning them as an EleccionConsulta. Form_Load is the hub: it runs `sentencia_`, builds
 * the columns and one label plus search box per column (Encolumnar, CrearCajasBusqueda), fills the
 * rows (Leer), then sizes columns and moves the boxes over their header sections. Typing in a box
 * searches only the loaded rows (BuscarEnLista). F5 adds a condition to `sentencia_` and calls
 * Form_Load again (BuscarEnBase); "Nueva Busqueda" goes back to `sentenciaInicial_`. Keys on the
 * list and in the boxes pass through one event filter, and the accept and cancel handlers write
 * `eleccion_`, which Mostrar returns after exec.
 */
#include "Lib_FrmCons3.h"

#include <QDateTime>
#include <QFile>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextStream>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "Corvane2.h"
#include "LiteralSql.h"
#include "ModGlobal.h"
#include "Recordset.h"
#include "Sesion.h"
#include "Vb.h"

namespace {

constexpr quint32 ColorFocoBusqueda = 0xFFFF00;
constexpr quint32 ColorBlanco = 0xFFFFFF;
// Upper bound, in characters, on the starting width Encolumnar gives a column.
constexpr int AnchoMaximoColumna = 40;
// Item data role holding a row's numeric sort key; Leer sets it only in columns whose field type
// EsNumerico accepts.
constexpr int RolOrden = Qt::UserRole + 1;

// Orders numeric columns by value, the others by text.
class ItemConsulta : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Compares as numbers only when both rows carry a RolOrden value in the sorted column, so "9"
    // sorts before "10"; by text alone "10" would come first. A row without the key, such as a
    // null value, falls back to a case-insensitive text comparison.
    bool operator<(const QTreeWidgetItem& otro) const override {
        const int columna = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QVariant a = data(columna, RolOrden);
        const QVariant b = otro.data(columna, RolOrden);
        if (a.isValid() && b.isValid())
            return a.toDouble() < b.toDouble();
        return text(columna).compare(otro.text(columna), Qt::CaseInsensitive) < 0;
    }
};

// Field types counted as numeric for sorting; every other type sorts as text.
bool EsNumerico(int tipo) {
    switch (tipo) {
    case TipoAdo::SmallInt:
    case TipoAdo::Integer:
    case TipoAdo::Single:
    case TipoAdo::Double:
    case TipoAdo::Currency:
    case TipoAdo::BigInt:
    case TipoAdo::Numeric:
        return true;
    default:
        return false;
    }
}

// Sets only the Base role of the box's palette, the background behind the typed text.
void PintarFondo(QLineEdit* caja, quint32 colorVb) {
    QPalette paleta = caja->palette();
    paleta.setColor(QPalette::Base, ColorVb(colorVb));
    caja->setPalette(paleta);
}

// Position of the first "order by" or "group by" that ends the statement's head.
qsizetype InicioCola(const QString& sentencia) {
    // The word boundaries stop matches inside longer names. In "select * from t group by x order
    // by y" the first match is "group by", so the cut comes before it; with neither phrase the
    // whole statement is the head.
    static const QRegularExpression cola(QStringLiteral("\\b(order|group)\\s+by\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = cola.match(sentencia);
    return m.hasMatch() ? m.capturedStart() : sentencia.size();
}

// Accepts key codes 47 to 93 and 97 to 125, both ends included; any other code, such as 96, is not
// treated as typed search text.
bool TeclaImprimible(int codigo) {
    return (codigo >= 47 && codigo <= 93) || (codigo >= 97 && codigo <= 125);
}

} // namespace

// CrearControles must run before Form_Load, because Form_Load fills ListView1 and the search boxes
// that CrearControles builds.
Lib_FrmCons3::Lib_FrmCons3(Sesion& sesion, const PedidoConsulta& pedido, QWidget* parent)
    : QDialog(parent), sesion_(sesion), pedido_(pedido) {
    setObjectName(QStringLiteral("Lib_FrmCons3"));
    setWindowTitle(QStringLiteral("Consulta..."));
    CrearControles();
    Form_Load();
}

// The dialog lives on the stack for the length of exec, and Resultado returns a copy of its choice
// before the dialog is destroyed.
EleccionConsulta Lib_FrmCons3::Mostrar(Sesion& sesion, const PedidoConsulta& pedido) {
    Lib_FrmCons3 ventana(sesion, pedido);
    Corvane2::AbrirVentana(&ventana);
    ventana.exec();
    return ventana.Resultado();
}

void Lib_FrmCons3::CrearControles() {
    auto* columna = new QVBoxLayout(this);
    picFields = new QWidget(this);
    picFields->setObjectName(QStringLiteral("picFields"));
    picFields->setMinimumHeight(2 * fontMetrics().height() + 16);
    columna->addWidget(picFields);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setStretchLastSection(false);
    // Routes the list's key presses to TeclaEnLista through eventFilter before the tree handles
    // them.
    ListView1->installEventFilter(this);
    columna->addWidget(ListView1, 1);
    connect(ListView1->header(), &QHeaderView::sectionClicked, this,
            &Lib_FrmCons3::OrdenarPorColumna);
    // Resizing a section or scrolling sideways moves the search boxes so each one stays over its
    // column.
    connect(ListView1->header(), &QHeaderView::sectionResized, this, &Lib_FrmCons3::UbicarCajas);
    connect(ListView1->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &Lib_FrmCons3::UbicarCajas);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &Lib_FrmCons3::CmdAceptar_Click);

    auto* Frame1 = new QWidget(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* botones = new QHBoxLayout(Frame1);
    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), Frame1);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), Frame1);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdNueva = new QPushButton(QStringLiteral("&Nueva Busqueda"), Frame1);
    CmdNueva->setObjectName(QStringLiteral("CmdNueva"));
    // With autoDefault off, none of these buttons becomes the default button when it gets focus.
    // Enter is handled in TeclaEnLista instead.
    for (QPushButton* b : {CmdAceptar, CmdCancelar, CmdNueva}) {
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    botones->addStretch();
    columna->addWidget(Frame1);
    connect(CmdAceptar, &QPushButton::clicked, this, &Lib_FrmCons3::CmdAceptar_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &Lib_FrmCons3::CmdCancelar_Click);
    connect(CmdNueva, &QPushButton::clicked, this, &Lib_FrmCons3::CmdNueva_Click);

    MNU_Emergente = new QMenu(this);
    MNU_Emergente->setObjectName(QStringLiteral("MNU_Emergente"));
    QAction* llena = MNU_Emergente->addAction(QStringLiteral("Llenar Con Posibles Valores"));
    llena->setObjectName(QStringLiteral("MNU_Llena"));
    MNU_Emergente->addSeparator()->setObjectName(QStringLiteral("MNU_Separador"));
    MNU_Emergente->addAction(QStringLiteral("Cancelar"))
        ->setObjectName(QStringLiteral("MNU_Cancelar"));
    // The menu action only stores "-1" in Llenar and does nothing else.
    connect(llena, &QAction::triggered, this, [this] { Llenar = QStringLiteral("-1"); });
    resize(720, 460);
}

void Lib_FrmCons3::Form_Load() {
    // `sentenciaInicial_` is set only while it is still empty, on the first load. Later calls from
    // BuscarEnBase keep it, so "Nueva Busqueda" can return to it.
    if (sentenciaInicial_.isEmpty()) {
        sentenciaInicial_ = pedido_.Sql;
        sentencia_ = pedido_.Sql;
    }
    // Any statement that mentions "articulos" turns on the article features: price column titles,
    // stock colours and F12.
    esArticulos_ = sentencia_.contains(QLatin1String("articulos"), Qt::CaseInsensitive);
    ListView1->clear();
    ListView1->setSortingEnabled(false);

    Recordset rs;
    QString sentencia = sentencia_;
    // Passes a copy, so `sentencia_` stays as it is whatever AbrirRecordset does with its
    // argument.
    sesion_.db.AbrirRecordset(sentencia, rs);
    Encolumnar(rs);
    Leer(rs);
    sesion_.db.CierraRecordset(rs);

    // Sorts once by the first column when asked. Sorting is left disabled so rows don't move on
    // later edits.
    if (pedido_.OrdenarPorLwv && ListView1->columnCount() > 0)
        ListView1->sortItems(0, Qt::AscendingOrder);
    // The filter is cleared before BuscarEnBase because BuscarEnBase calls Form_Load again. If it
    // were kept, every reload would apply it once more without end.
    if (!pedido_.FiltroInicial.trimmed().isEmpty() && !CmbSearch.isEmpty()) {
        const QString filtro = pedido_.FiltroInicial;
        pedido_.FiltroInicial.clear();
        CmbSearch[0]->setText(filtro);
        BuscarEnBase(0);
    }
    // Order matters here. Widths are fitted to content, then saved widths override them, and only
    // when nothing was saved is spare room spread out. The boxes are moved last, to the final
    // widths.
    AjustarAnchos();
    anchosGuardados_ = AplicarAnchosGuardados();
    RepartirAncho();
    UbicarCajas();
}

// Every column as wide as its longest text (descriptions, dates, amounts are
// read whole), never narrower than its field's size asked for.
void Lib_FrmCons3::AjustarAnchos() {
    // Hidden columns keep the width they already have.
    for (int i = 0; i < ListView1->columnCount(); ++i) {
        if (ListView1->isColumnHidden(i))
            continue;
        const int pedido = ListView1->columnWidth(i);
        ListView1->resizeColumnToContents(i);
        // The width from Encolumnar is a lower bound. For a 100-pixel column whose content fits in
        // 60, the result is max(100, 68) = 100; if the content needs 150, it becomes 158.
        ListView1->setColumnWidth(i, std::max(pedido, ListView1->columnWidth(i) + 8));
    }
}

// A window wider than its columns gives them the extra room, in proportion;
// widths the operator saved for this lookup are kept as they are.
void Lib_FrmCons3::RepartirAncho() {
    // Saved widths are never stretched, not even by the later show and resize events.
    if (anchosGuardados_)
        return;
    QList<int> visibles;
    int total = 0;
    for (int i = 0; i < ListView1->columnCount(); ++i) {
        if (ListView1->isColumnHidden(i))
            continue;
        visibles << i;
        total += ListView1->columnWidth(i);
    }
    const int disponible = ListView1->viewport()->width();
    // Nothing changes when the columns already fill or overflow the viewport, or when there is
    // nothing to size.
    if (visibles.isEmpty() || total <= 0 || total >= disponible)
        return;
    const int sobrante = disponible - total;
    int repartido = 0;
    for (const int i : visibles) {
        // Each column gets a share in proportion to its width, and the last one takes what
        // rounding leaves. With columns of 100 and 200 in a 450-pixel viewport, the spare room is
        // 150: the first column gets 150*100/300 = 50 and the last gets 150-50 = 100, giving
        // widths of 150 and 300.
        const int extra = i == visibles.last() ? sobrante - repartido
                                               : sobrante * ListView1->columnWidth(i) / total;
        repartido += extra;
        ListView1->setColumnWidth(i, ListView1->columnWidth(i) + extra);
    }
}

void Lib_FrmCons3::Encolumnar(const Recordset& rs) {
    // A recordset that is not open counts as having no columns, which clears the list and all
    // search boxes.
    const int columnas = rs.State() != 0 ? rs.FieldCount() : 0;
    // When a reload returns the same number of columns, the headers and search boxes are kept as
    // they are. This keeps the text typed before F5 and the operator's column widths.
    if (columnas == ListView1->columnCount() && columnas > 0 && !lblFieldName.isEmpty())
        return;
    QStringList encabezados;
    columnaNumerica_.clear();
    const QFontMetrics metrica(ListView1->font());
    QList<int> anchos;
    for (int i = 0; i < columnas; ++i) {
        const ColumnaResultado& campo = rs.Field(i);
        QString titulo = campo.Nombre;
        static const QRegularExpression precio(QStringLiteral("^PRECIO([1-8])$"),
                                               QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = precio.match(titulo);
        // In article lookups a PRECIO1 to PRECIO8 header is replaced by the parameter NOM_PCLASE
        // plus the same digit, when that parameter is not blank. The shown title is then also the
        // name IndiceColumna and the search condition use.
        if (esArticulos_ && m.hasMatch()) {
            const QString nombre =
                ModGlobal::LeerParametro(sesion_, QStringLiteral("NOM_PCLASE") + m.captured(1))
                    .trimmed();
            if (!nombre.isEmpty())
                titulo = nombre;
        }
        encabezados << titulo;
        columnaNumerica_ << EsNumerico(campo.Tipo);
        // The character count is the field size, or 12 when the size is unknown, held between the
        // title length and 40. For a 6-letter title: size 8 gives 8, size 0 gives 12, size 100
        // gives 40.
        const int caracteres =
            qBound(titulo.size(), campo.Tamano > 0 ? campo.Tamano : 12, AnchoMaximoColumna);
        // Half the width of that many "X" characters plus 16 pixels of padding.
        anchos << metrica.horizontalAdvance(QString(caracteres, QLatin1Char('X'))) / 2 + 16;
    }
    ListView1->setColumnCount(columnas);
    ListView1->setHeaderLabels(encabezados);
    for (int i = 0; i < columnas; ++i) {
        ListView1->setColumnWidth(i, anchos[i]);
        const int tipo = rs.Field(i).Tipo;
        if (tipo == TipoAdo::Currency || tipo == TipoAdo::Numeric)
            ListView1->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
        // Columns listed in CamposOcultos are hidden by their shown title, compared without regard
        // to letter case.
        ListView1->setColumnHidden(
            i, pedido_.CamposOcultos.contains(encabezados[i], Qt::CaseInsensitive));
    }
    CrearCajasBusqueda(columnas);
}

void Lib_FrmCons3::CrearCajasBusqueda(int columnas) {
    // The old boxes are deleted before new ones are made, so the index of CmbSearch and
    // lblFieldName always matches the column index.
    qDeleteAll(lblFieldName);
    qDeleteAll(CmbSearch);
    lblFieldName.clear();
    CmbSearch.clear();
    for (int i = 0; i < columnas; ++i) {
        auto* etiqueta = new QLabel(ListView1->headerItem()->text(i), picFields);
        etiqueta->setObjectName(QStringLiteral("lblFieldName_%1").arg(i));
        auto* caja = new QLineEdit(picFields);
        caja->setObjectName(QStringLiteral("CmbSearch_%1").arg(i));
        caja->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
        caja->installEventFilter(this);
        caja->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(
            caja, &QLineEdit::customContextMenuRequested, this,
            [this, caja](const QPoint& punto) { MNU_Emergente->popup(caja->mapToGlobal(punto)); });
        // textEdited fires only on the operator's own edits, not on setText. That is why
        // TeclaEnLista calls BuscarEnLista itself after appending text.
        connect(caja, &QLineEdit::textEdited, this, [this, i] { BuscarEnLista(i); });
        etiqueta->show();
        caja->show();
        lblFieldName << etiqueta;
        CmbSearch << caja;
    }
}

void Lib_FrmCons3::UbicarCajas() {
    const int alto = fontMetrics().height() + 4;
    for (int i = 0; i < CmbSearch.size(); ++i) {
        const bool oculta = ListView1->isColumnHidden(i);
        lblFieldName[i]->setVisible(!oculta);
        CmbSearch[i]->setVisible(!oculta);
        // sectionViewportPosition already takes off the horizontal scroll, and the frame width
        // lines the box up with the header's visible edge. The label sits on the top row and the
        // box on the row below it.
        const int x = ListView1->header()->sectionViewportPosition(i) + ListView1->frameWidth();
        const int ancho = ListView1->header()->sectionSize(i);
        lblFieldName[i]->setGeometry(x, 2, ancho, alto);
        CmbSearch[i]->setGeometry(x, alto + 4, ancho, alto + 4);
    }
}

void Lib_FrmCons3::Leer(Recordset& rs) {
    if (rs.State() == 0)
        return;
    const int columnas = rs.FieldCount();
    // Found once per load. It is -1 when CampoDevuelto names no column, and then no row starts
    // checked.
    const int devuelto = IndiceColumna(pedido_.CampoDevuelto);
    const bool conStock = esArticulos_ && pedido_.MuestraStock.trimmed().compare(
                                              QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    QList<QTreeWidgetItem*> items;
    for (; !rs.Eof(); rs.MoveNext()) {
        auto* item = new ItemConsulta;
        for (int c = 0; c < columnas; ++c) {
            const QVariant valor = rs.Valor(c);
            // The first column is only trimmed. The others are passed through AlinearDerecha,
            // after which Leer also right-aligns the currency and numeric cells.
            const QString texto = c == 0 ? Corvane2::ValorCampo(valor).trimmed()
                                         : Corvane2::AlinearDerecha(Corvane2::ValorCampo(valor));
            item->setText(c, texto);
            // The sort key is parsed from the shown text. It is skipped for invalid (null) values,
            // which then sort as text.
            if (columnaNumerica_.value(c) && valor.isValid())
                item->setData(c, RolOrden, Corvane2::ValorDoble(texto));
            const int tipo = rs.Field(c).Tipo;
            if (tipo == TipoAdo::Currency || tipo == TipoAdo::Numeric)
                item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
        // A row starts checked when its returned-field value appears in ValoresDefault.
        if (pedido_.CheckBoxes) {
            const QString clave = devuelto >= 0 ? item->text(devuelto).trimmed() : QString();
            item->setCheckState(0, EstaEnDefecto(clave) ? Qt::Checked : Qt::Unchecked);
        }
        if (conStock)
            PintarStock(item, rs);
        items << item;
    }
    // Rows are added in one call after the whole recordset has been read.
    ListView1->addTopLevelItems(items);
}

bool Lib_FrmCons3::EstaEnDefecto(const QString& valor) const {
    if (valor.isEmpty())
        return false;
    // Whole values only: "1" must not check the row of "12".
    static const QRegularExpression separadores(QStringLiteral("[|,;\\s]+"));
    // ValoresDefault is split on any run of "|", ",", ";" or whitespace. "1, 12|5" gives 1, 12 and
    // 5, so "2" is not checked.
    return pedido_.ValoresDefault.split(separadores, Qt::SkipEmptyParts).contains(valor);
}

void Lib_FrmCons3::PintarStock(QTreeWidgetItem* item, const Recordset& rs) const {
    // Without both a Stock and a PUNTOPEDIDO column the row keeps its normal look.
    const int iStock = rs.IndiceCampo(QStringLiteral("Stock"));
    const int iPunto = rs.IndiceCampo(QStringLiteral("PUNTOPEDIDO"));
    if (iStock < 0 || iPunto < 0)
        return;
    const double stock = Corvane2::ValorDoble(Corvane2::ValorCampo(rs.Valor(iStock)));
    const double punto = Corvane2::ValorDoble(Corvane2::ValorCampo(rs.Valor(iPunto)));
    QVariant nivel = pedido_.StkNivel4;
    // Colour levels, tested in order: stock of zero or less is level 1, below the reorder point is
    // level 2, equal to it is level 3, and anything above is level 4. Stock 5 with a point of 10
    // gives level 2.
    if (stock <= 0)
        nivel = pedido_.StkNivel1;
    else if (stock < punto)
        nivel = pedido_.StkNivel2;
    else if (stock == punto)
        nivel = pedido_.StkNivel3;
    QFont negrita = item->font(0);
    negrita.setBold(true);
    const QColor color = ColorVb(static_cast<quint32>(nivel.toLongLong()));
    for (int c = 0; c < item->columnCount(); ++c) {
        item->setFont(c, negrita);
        item->setForeground(c, color);
    }
}

bool Lib_FrmCons3::AplicarAnchosGuardados() {
    // A missing or unreadable file means no saved widths, so the width fitting and spreading stay
    // in effect.
    QFile archivo(RutaArchivoConsultas(sesion_, QStringLiteral("CONSULTASLEN.TSL")));
    if (!archivo.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // Each line reads "statement","w1|w2|...". Greedy captures let the statement itself contain
    // quotes.
    static const QRegularExpression linea(QStringLiteral("^\"(.*)\"\\s*,\\s*\"(.*)\"\\s*$"));
    QTextStream flujo(&archivo);
    flujo.setEncoding(QStringConverter::Latin1);
    while (!flujo.atEnd()) {
        const QRegularExpressionMatch m = linea.match(flujo.readLine());
        // A line matches on the initial statement, so searches added with F5 keep the same saved
        // widths. The first matching line wins.
        if (!m.hasMatch() || m.captured(1).trimmed() != sentenciaInicial_.trimmed())
            continue;
        const QStringList anchos = m.captured(2).split(QLatin1Char('|'), Qt::SkipEmptyParts);
        // Widths past the last column are ignored, and a part that is not a number sets its column
        // to width 0.
        for (int i = 0; i < anchos.size() && i < ListView1->columnCount(); ++i)
            ListView1->setColumnWidth(i, anchos[i].trimmed().toInt());
        return true;
    }
    return false;
}

void Lib_FrmCons3::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    RepartirAncho();
    UbicarCajas();
}

void Lib_FrmCons3::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    RepartirAncho();
    UbicarCajas();
}

QString Lib_FrmCons3::SentenciaConBusqueda(const QString& sentencia, const QString& campo,
                                           const QString& texto, bool usaLike) {
    // The condition goes before any ORDER BY or GROUP BY and the tail is added back after it. For
    // "select a from t order by a" with field a, the result is "select a from t  where a like ...
    // order by a".
    const qsizetype corte = InicioCola(sentencia);
    const QString cabeza = sentencia.left(corte);
    const QString cola = sentencia.mid(corte);
    QString calificado = campo;
    // When the head names one of the article tables, the field is prefixed with that table so the
    // name is not ambiguous. The stk_ table is checked first.
    if (cabeza.contains(QLatin1String("stk_ma_articulos."), Qt::CaseInsensitive))
        calificado = QStringLiteral("stk_ma_articulos.") + campo;
    else if (cabeza.contains(QLatin1String("v_ma_articulos."), Qt::CaseInsensitive))
        calificado = QStringLiteral("v_ma_articulos.") + campo;
    QString condicion;
    // Percent signs on both sides match the text anywhere in the value. The other branch puts "%"
    // only after the text, so values must begin with it.
    if (usaLike) {
        condicion = calificado + QStringLiteral(" like '%") + LiteralSql::PatronLike(texto, false) +
                    QStringLiteral("%' ");
    } else {
        // The operator's "*" (shown as "%") is the one wildcard kept.
        const QString comodines =
            Corvane2::ReemplazarTexto(texto, QStringLiteral("%"), QStringLiteral("*"));
        condicion = calificado + QStringLiteral(" like '") +
                    LiteralSql::PatronLike(comodines, true) + QStringLiteral("%' ");
    }
    // Any "where" in the head, in any letter case, makes the new condition join with "and".
    // Otherwise a WHERE clause is started.
    const bool conWhere = cabeza.contains(QLatin1String("where"), Qt::CaseInsensitive);
    QString nueva =
        cabeza + (conWhere ? QStringLiteral(" and ") : QStringLiteral(" where ")) + condicion;
    if (!cola.isEmpty())
        nueva += cola;
    return nueva;
}

void Lib_FrmCons3::BuscarEnBase(int indice) {
    if (indice < 0 || indice >= CmbSearch.size())
        return;
    QLineEdit* caja = CmbSearch[indice];
    // In the non-LIKE mode the box shows "%" where the operator typed "*", so the text shown
    // matches the search that runs.
    if (!pedido_.CfgUsaConsultaLIKE)
        caja->setText(
            Corvane2::ReemplazarTexto(caja->text(), QStringLiteral("*"), QStringLiteral("%")));
    const QString campo = ListView1->headerItem()->text(indice);
    // The condition is added to the current statement, not the initial one, so each F5 narrows the
    // rows further until "Nueva Busqueda" resets it.
    sentencia_ = SentenciaConBusqueda(sentencia_, campo, caja->text(), pedido_.CfgUsaConsultaLIKE);
    Form_Load();
}

void Lib_FrmCons3::BuscarEnLista(int indice) {
    if (indice < 0 || indice >= CmbSearch.size())
        return;
    // Both sides are trimmed and compared without letter case. An empty box matches the first row
    // in the current sort order.
    const QString buscado = CmbSearch[indice]->text().trimmed();
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ListView1->topLevelItem(i);
        // Only the start of each value is compared, in shown order, and the search stops at the
        // first hit.
        if (!item->text(indice).trimmed().startsWith(buscado, Qt::CaseInsensitive))
            continue;
        ListView1->setCurrentItem(item, indice);
        ListView1->scrollToItem(item);
        return;
    }
}

int Lib_FrmCons3::IndiceColumna(const QString& nombre) const {
    for (int i = 0; i < ListView1->columnCount(); ++i) {
        if (ListView1->headerItem()->text(i).compare(nombre.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString Lib_FrmCons3::ValorColumna(const QTreeWidgetItem* item, int columna) const {
    return columna < 0 ? QString() : item->text(columna);
}

void Lib_FrmCons3::CmdAceptar_Click() {
    // Starts from an empty choice, so nothing from an earlier accept or cancel is kept.
    eleccion_ = {};
    eleccion_.Aceptada = true;
    eleccion_.Valores.clear();
    // In checkbox mode the result is the returned field of every checked row. The first column
    // stands in when no field was named, and rows are listed in their shown order.
    if (pedido_.CheckBoxes) {
        if (pedido_.CampoDevuelto.isEmpty() && ListView1->columnCount() > 0)
            pedido_.CampoDevuelto = ListView1->headerItem()->text(0);
        const int columna = IndiceColumna(pedido_.CampoDevuelto);
        for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = ListView1->topLevelItem(i);
            if (item->checkState(0) == Qt::Checked)
                eleccion_.Valores << ValorColumna(item, columna);
        }
        hide();
        accept();
        return;
    }
    // Without a selection the choice is still accepted, only with no values. A name that matches
    // no column adds an empty string, so Valores keeps one entry per CmpsDevueltos name.
    const QList<QTreeWidgetItem*> elegidos = ListView1->selectedItems();
    if (!elegidos.isEmpty()) {
        const QTreeWidgetItem* item = elegidos.first();
        for (const QString& nombre : pedido_.CmpsDevueltos)
            eleccion_.Valores << ValorColumna(item, IndiceColumna(nombre));
        if (!pedido_.CampoDevuelto.trimmed().isEmpty())
            eleccion_.ValorDevuelto = ValorColumna(item, IndiceColumna(pedido_.CampoDevuelto));
    }
    accept();
}

void Lib_FrmCons3::CmdCancelar_Click() {
    eleccion_ = {};
    eleccion_.ValorDevuelto = QString();
    reject();
}

void Lib_FrmCons3::CmdNueva_Click() {
    sentencia_ = sentenciaInicial_;
    for (QLineEdit* caja : CmbSearch)
        caja->clear();
    Form_Load();
    if (!CmbSearch.isEmpty())
        CmbSearch[0]->setFocus();
}

void Lib_FrmCons3::OrdenarPorColumna(int columna) {
    // One flag serves every column. The first click on any column sorts ascending, the next click
    // on any column sorts descending, and so on.
    ListView1->sortItems(columna, ordenAscendente_ ? Qt::AscendingOrder : Qt::DescendingOrder);
    ordenAscendente_ = !ordenAscendente_;
}

void Lib_FrmCons3::InformarFaltante() {
    QTreeWidgetItem* item = ListView1->currentItem();
    if (!item)
        return;
    const QString descripcion = ValorColumna(item, IndiceColumna(QStringLiteral("DESCRIPCION")));
    const QString articulo = ValorColumna(item, IndiceColumna(QStringLiteral("IDARTICULO")));
    const int respuesta = sesion_.dialogos.Mensaje(
        QStringLiteral("Desea informar el articulo ") + descripcion + QStringLiteral(" \r\n") +
            QStringLiteral("como un faltante de stock?"),
        Vb::SiNo | Vb::Pregunta, QStringLiteral("Atención!"));
    if (respuesta != Vb::Si)
        return;
    // The timestamp is written as text, day first, inside the SQL literal.
    const QString ahora =
        QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    // Every value taken from the row or the session goes through LiteralSql::Comillas before it is
    // placed between quotes. A missing DESCRIPCION or IDARTICULO column gives an empty value.
    sesion_.db.EjecutaConsultaSQL(
        QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora,IdArticulo,Descripcion,Usuario) "
                       "values('") +
        ahora + QStringLiteral("','") + LiteralSql::Comillas(articulo) + QStringLiteral("','") +
        LiteralSql::Comillas(descripcion) + QStringLiteral("','") +
        LiteralSql::Comillas(sesion_.gUsuarioLogeado) + QStringLiteral("')"));
}

void Lib_FrmCons3::PedirCantidad() {
    if (!ListView1->currentItem())
        return;
    const std::optional<QString> cantidad = sesion_.dialogos.Entrada(
        QStringLiteral("Ingrese la Cantidad del Articulo..."), QStringLiteral("Carga de Datos"));
    // A cancelled or blank entry adds nothing. Each accepted entry appends one trimmed quantity.
    if (cantidad && !cantidad->trimmed().isEmpty())
        eleccion_.Cantidades << cantidad->trimmed();
}

bool Lib_FrmCons3::TeclaEnLista(QKeyEvent* tecla) {
    const int codigo = tecla->key();
    // The checks run in order, and the first that applies consumes the key. Space toggles a row
    // only in checkbox mode; otherwise it falls through, and since its code is not accepted by
    // TeclaImprimible it goes on to the tree.
    if (codigo == Qt::Key_Space && pedido_.CheckBoxes) {
        if (QTreeWidgetItem* item = ListView1->currentItem())
            item->setCheckState(0,
                                item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return true;
    }
    if (Corvane2::EsTeclaEnter(codigo)) {
        CmdAceptar_Click();
        return true;
    }
    if ((codigo == Qt::Key_Insert || codigo == Qt::Key_Delete) && pedido_.UsaCantidades) {
        PedirCantidad();
        return true;
    }
    if (codigo == Qt::Key_F12 && esArticulos_) {
        InformarFaltante();
        return true;
    }
    const QString texto = tecla->text();
    // A printable key is added to the box under the current column, held within the existing
    // boxes. The list then jumps to the first row that begins with the new text, and consuming the
    // key stops the tree's own keyboard search.
    if (texto.size() == 1 && TeclaImprimible(texto.at(0).unicode()) && !CmbSearch.isEmpty()) {
        const int columna = qBound(0, ListView1->currentColumn(), CmbSearch.size() - 1);
        CmbSearch[columna]->setText(CmbSearch[columna]->text() + texto);
        BuscarEnLista(columna);
        return true;
    }
    return false;
}

void Lib_FrmCons3::TeclaEnCaja(int indice, QKeyEvent* tecla) {
    if (tecla->key() == Qt::Key_F5)
        BuscarEnBase(indice);
}

bool Lib_FrmCons3::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == ListView1 && evento->type() == QEvent::KeyPress)
        return TeclaEnLista(static_cast<QKeyEvent*>(evento));
    auto* caja = qobject_cast<QLineEdit*>(objeto);
    // Only the dialog's own search boxes are handled here. Any other line edit goes straight to
    // the base filter.
    const int indice = caja ? static_cast<int>(CmbSearch.indexOf(caja)) : -1;
    if (indice < 0)
        return QDialog::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_F5) {
            TeclaEnCaja(indice, tecla);
            return true;
        }
        break;
    }
    // The focused box gets the highlight background and returns to white on focus out.
    // `cajaActual_` records the last box that had focus.
    case QEvent::FocusIn:
        cajaActual_ = indice;
        PintarFondo(caja, ColorFocoBusqueda);
        break;
    case QEvent::FocusOut:
        PintarFondo(caja, ColorBlanco);
        break;
    default:
        break;
    }
    return QDialog::eventFilter(objeto, evento);
}
