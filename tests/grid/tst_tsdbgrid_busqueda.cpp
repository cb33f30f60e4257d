// Search, ordering and the column chooser of the paged grid, on a real
// database and real widgets.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "FrmCampos.h"
#include "GrillaDePrueba.h"

namespace {

// Chooses the field by its text in CboFiltroCampo, types the text into txtBuscar and presses
// Return, which starts the search. A field that isn't listed leaves findText at -1 and the combo
// with no current item.
void Buscar(GrillaDePrueba& g, const QString& campo, const QString& texto) {
    auto* campos = g.grilla->findChild<QComboBox*>(QStringLiteral("CboFiltroCampo"));
    campos->setCurrentIndex(campos->findText(campo));
    auto* caja = g.grilla->findChild<QLineEdit*>(QStringLiteral("txtBuscar"));
    caja->setText(texto);
    QTest::keyClick(caja, Qt::Key_Return);
}

// Texts of every entry of the combo, in order.
QStringList Items(const QComboBox* caja) {
    QStringList items;
    for (int i = 0; i < caja->count(); ++i)
        items << caja->itemText(i);
    return items;
}

// Runs `paso` on the chooser once it is shown modally.
void EnElSelector(const std::function<void(FrmCampos&)>& paso) {
    // The chooser is modal, so the click that opens it does not return until the window closes.
    // The zero-delay timer runs paso inside that modal loop, so it must be armed before the click,
    // and paso has to close the window or the click never returns.
    QTimer::singleShot(0, [paso] {
        auto* ventana = qobject_cast<FrmCampos*>(QApplication::activeModalWidget());
        QVERIFY(ventana);
        paso(*ventana);
    });
}

} // namespace

class PruebaBusquedaGrilla : public QObject {
    Q_OBJECT
private slots:
    void busquedasSucesivasAcotanYActualizarLimpia();
    void textoTecleadoNoCambiaLaSentencia();
    void buscarEnTodosLosCampos();
    void buscarSoloEnLaPagina();
    void busquedaPorFecha_data();
    void busquedaPorFecha();
    void textoPedidoCuandoLaCajaEstaVacia();
    void busquedaSinResultados();
    void ordenAcumulado();
    void ordenNaturalSinOrderBy();
    void selectorDeColumnasAplicado();
    void selectorDeColumnasCerrado();
    void aliasSeBuscanYOrdenanPorSuCampo();
};

void PruebaBusquedaGrilla::busquedasSucesivasAcotanYActualizarLimpia() {
    GrillaDePrueba g;
    // The test expects each NROSOCIO to contain its ID, so "1" matches 1, 10..19 and 21 out of 30
    // rows.
    g.Movimientos(30);
    g.Cargar(Movimientos, 5);
    Buscar(g, QStringLiteral("NROSOCIO"), QStringLiteral("1"));
    QCOMPARE(g.grilla->TotalRegistros(), 12L); // 1, 10..19, 21
    // A second search is joined to the first with "and" instead of replacing it. Containing both 1
    // and 2 leaves only 12 and 21.
    Buscar(g, QStringLiteral("NROSOCIO"), QStringLiteral("2"));
    QCOMPARE(g.grilla->FiltroBusqueda(),
             QStringLiteral(" CONVERT(NVARCHAR,[NROSOCIO]) LIKE '%1%' and  "
                            "CONVERT(NVARCHAR,[NROSOCIO]) LIKE '%2%'"));
    QCOMPARE(g.grilla->TotalRegistros(), 2L);
    QCOMPARE(IdsMostrados(g), (QStringList{"12", "21"}));
    // The box is emptied after each search.
    QCOMPARE(g.grilla->findChild<QLineEdit*>(QStringLiteral("txtBuscar"))->text(), QString());
    QVERIFY(g.dialogos.Mensajes().isEmpty());

    // Actualizar drops the whole filter and returns to the first page of all 30 rows.
    g.grilla->PresionarBoton(QStringLiteral("Actualizar"));
    QCOMPARE(g.grilla->FiltroBusqueda(), QString());
    QCOMPARE(g.grilla->TotalRegistros(), 30L);
    QCOMPARE(IdsMostrados(g), (QStringList{"1", "2", "3", "4", "5"}));
}

// Quotes are doubled and LIKE wildcards typed by the operator are literal.
void PruebaBusquedaGrilla::textoTecleadoNoCambiaLaSentencia() {
    GrillaDePrueba g;
    QVERIFY(g.base.Cargar(QStringLiteral("V_MV_TARJETAS"), QStringLiteral("ID | NROSOCIO\n"
                                                                          "1 | O'B%1\n"
                                                                          "2 | O'Bx2\n"
                                                                          "3 | OB_3\n")));
    g.Cargar(Movimientos, 5);
    // The quote is doubled and % kept literal, so only O'B%1 matches; O'Bx2 would match too if %
    // were a wildcard.
    Buscar(g, QStringLiteral("NROSOCIO"), QStringLiteral("O'B%"));
    QCOMPARE(IdsMostrados(g), QStringList{"1"});
    QVERIFY(g.dialogos.Mensajes().isEmpty());
    // Refreshes first, since searches accumulate.
    g.grilla->PresionarBoton(QStringLiteral("ACTUALIZAR"));
    // With _ as a wildcard, O'B%1 and O'Bx2 would match too; taken literally, only OB_3 does.
    Buscar(g, QStringLiteral("NROSOCIO"), QStringLiteral("B_"));
    QCOMPARE(IdsMostrados(g), QStringList{"3"});
}

// "Todos" searches every column but the key; a text that is not a date
// leaves the date columns out.
void PruebaBusquedaGrilla::buscarEnTodosLosCampos() {
    GrillaDePrueba g;
    g.Movimientos(25);
    g.Cargar(Movimientos, 50);
    // Page size 50 keeps all 25 rows on one page. The filter joins the columns with "or" and
    // leaves out ID and the date column. The IDs shown are exactly those whose NROSOCIO contains
    // 2.
    Buscar(g, QStringLiteral("Todos"), QStringLiteral("2"));
    QCOMPARE(g.grilla->FiltroBusqueda(),
             QStringLiteral(" ( CONVERT(NVARCHAR,[NROSOCIO]) LIKE '%2%' or  "
                            "CONVERT(NVARCHAR,[IMPORTE]) LIKE '%2%') "));
    QCOMPARE(IdsMostrados(g), (QStringList{"2", "12", "20", "21", "22", "23", "24", "25"}));
}

void PruebaBusquedaGrilla::buscarSoloEnLaPagina() {
    GrillaDePrueba g;
    g.Movimientos(12);
    g.Cargar(Movimientos, 5);
    // SetFind(1) searches only the rows already on the page: no statement reaches the database,
    // matching cells are tinted and the filter stays empty.
    g.grilla->SetFind(1);
    g.Sentencias.clear();
    // The lower-case text still marks all five rows, so this search ignores case; only the
    // searched column is tinted.
    Buscar(g, QStringLiteral("NROSOCIO"), QStringLiteral("s0000"));
    QVERIFY(g.Sentencias.isEmpty());
    GrillaFlex* grilla = g.grilla->MsFlexGrid();
    const QColor encontrado(192, 232, 232);
    for (int f = 1; f <= 5; ++f) {
        QCOMPARE(grilla->CellBackColor(f, 1), encontrado);
        QVERIFY(!grilla->CellBackColor(f, 2).isValid());
    }
    // The current row ends on the last match.
    QCOMPARE(grilla->Row(), 5);
    QCOMPARE(IdsMostrados(g).size(), 5);
    QCOMPARE(g.grilla->FiltroBusqueda(), QString());

    Buscar(g, QStringLiteral("Todos"), QStringLiteral("3"));
    QCOMPARE(grilla->CellBackColor(3, 1), encontrado);
    QCOMPARE(grilla->CellBackColor(3, 2), encontrado);
    QVERIFY(g.Sentencias.isEmpty());
}

void PruebaBusquedaGrilla::busquedaPorFecha_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("ids"); // empty: refused with the message
    QTest::newRow("fecha") << "03/01/2024" << QStringList{"3"};
    QTest::newRow("no es fecha") << "abc" << QStringList{};
}

void PruebaBusquedaGrilla::busquedaPorFecha() {
    QFETCH(QString, texto);
    QFETCH(QStringList, ids);
    GrillaDePrueba g;
    g.Movimientos(8);
    g.Cargar(Movimientos, 5);
    Buscar(g, QStringLiteral("FECHAHORA"), texto);
    // Text that isn't a date is refused with a notice. The filter stays empty and the first page
    // stays as it was.
    if (ids.isEmpty()) {
        QCOMPARE(g.dialogos.UnicoMensaje(),
                 QStringLiteral("Debe Ingresar un Formato de Fecha Válido."));
        QCOMPARE(g.dialogos.Mensajes().front().Titulo, QStringLiteral("Aviso al Usuario"));
        QCOMPARE(g.grilla->FiltroBusqueda(), QString());
        QCOMPARE(IdsMostrados(g).size(), 5);
        return;
    }
    QVERIFY(g.dialogos.Mensajes().isEmpty());
    // A date column is compared with = on the typed text, not with LIKE.
    QCOMPARE(g.grilla->FiltroBusqueda(),
             QStringLiteral(" [FECHAHORA] = '") + texto + QLatin1Char('\''));
    QCOMPARE(IdsMostrados(g), ids);
}

void PruebaBusquedaGrilla::textoPedidoCuandoLaCajaEstaVacia() {
    GrillaDePrueba g;
    g.Movimientos(12);
    g.Cargar(Movimientos, 5);
    // The answer has to be queued before the search, because an empty box makes the grid ask for
    // the text through the dialog.
    g.dialogos.Entradas.enqueue(QStringLiteral("S00011"));
    Buscar(g, QStringLiteral("NROSOCIO"), QString());
    QCOMPARE(g.dialogos.Llamadas.front().Tipo, QStringLiteral("Entrada"));
    QCOMPARE(g.dialogos.Llamadas.front().Texto,
             QStringLiteral("Campo seleccionado: NROSOCIO\r\nIngrese el texto que desea buscar "
                            "para el campo seleccionado: "));
    QCOMPARE(IdsMostrados(g), QStringList{"11"});
}

// Nothing found: the grid says so (one empty row) instead of showing rows
// that do not match, and the next refresh starts without the filter.
void PruebaBusquedaGrilla::busquedaSinResultados() {
    GrillaDePrueba g;
    g.Movimientos(12);
    g.Cargar(Movimientos, 5);
    Buscar(g, QStringLiteral("NROSOCIO"), QStringLiteral("zzz"));
    // Two rows, the header and one empty row, and the page selector offers only page 1.
    QCOMPARE(g.grilla->MsFlexGrid()->Rows(), 2);
    QCOMPARE(g.Columna(1), QStringList{""});
    QCOMPARE(Items(g.grilla->findChild<QComboBox*>(QStringLiteral("cboPagSelect"))),
             QStringList{"1"});
    // The failed filter is not kept, so ACTUALIZAR shows the first five rows again.
    QCOMPARE(g.grilla->FiltroBusqueda(), QString());
    g.grilla->PresionarBoton(QStringLiteral("ACTUALIZAR"));
    QCOMPARE(IdsMostrados(g).size(), 5);
}

// X ascending, Y descending, then X descending: the clause orders by Y
// descending and then X descending, and the rows follow it.
void PruebaBusquedaGrilla::ordenAcumulado() {
    GrillaDePrueba g;
    g.Movimientos(14);
    // ID % 4 leaves only four card values, so the order has many ties.
    g.sesion.db.gCnn().Execute(
        QStringLiteral("UPDATE V_MV_TARJETAS SET NROSOCIO = 'S' || (ID % 4)"));
    g.Cargar(QStringLiteral("SELECT CUENTA, NROSOCIO FROM V_MV_TARJETAS"), 5);
    g.grilla->SetOrder(2);
    GrillaFlex* grilla = g.grilla->MsFlexGrid();
    grilla->SetCol(1);
    g.grilla->ImgOrdenAsc_Click();
    grilla->SetCol(2);
    g.grilla->ImgOrdenDesc_Click();
    grilla->SetCol(1);
    g.grilla->ImgOrdenDesc_Click();
    // Ordering a column that is already in the clause moves it to the end with the new direction,
    // so CUENTA ends up after NROSOCIO.
    QCOMPARE(g.grilla->OrderBy(), QStringLiteral(" Order by  [NROSOCIO] Desc , [CUENTA] Desc "));
    QCOMPARE(g.grilla->findChild<QStatusBar*>(QStringLiteral("StatusBar1"))
                 ->findChild<QLabel*>(QStringLiteral("Panel1"))
                 ->text(),
             QStringLiteral(" Order by  [NROSOCIO] Desc , [CUENTA] Desc  Orden: "));
    // The expected order ends with ID to break ties. 14 rows at 5 per page leave 4 on the last
    // page.
    const QStringList todos = Ids(
        g, QStringLiteral("SELECT ID FROM V_MV_TARJETAS ORDER BY NROSOCIO DESC, CUENTA DESC, ID"));
    QCOMPARE(IdsMostrados(g), todos.mid(0, 5));
    g.grilla->findChild<QToolButton*>(QStringLiteral("cmdUltimo"))->click();
    QCOMPARE(IdsMostrados(g), todos.mid(10));
    // The header of the column ordered last is tinted; column 2, still in the clause, is not.
    QCOMPARE(grilla->CellBackColor(0, 1), QColor(238, 214, 238));
    QVERIFY(!grilla->CellBackColor(0, 2).isValid());
}

void PruebaBusquedaGrilla::ordenNaturalSinOrderBy() {
    GrillaDePrueba g;
    g.Movimientos(7);
    g.Cargar(Movimientos, 5);
    g.grilla->MsFlexGrid()->SetCol(2);
    g.grilla->ImgOrdenDesc_Click();
    QCOMPARE(IdsMostrados(g).front(), QStringLiteral("7"));
    // ImgOrdenN returns to the statement's own order, which here has no ORDER BY, so rows come
    // back by ID.
    g.grilla->findChild<QToolButton*>(QStringLiteral("ImgOrdenN"))->click();
    QCOMPARE(g.grilla->OrdenSent(), 0);
    QCOMPARE(g.grilla->OrderBy(), QString());
    QCOMPARE(IdsMostrados(g), (QStringList{"1", "2", "3", "4", "5"}));
}

void PruebaBusquedaGrilla::selectorDeColumnasAplicado() {
    GrillaDePrueba g;
    g.Movimientos(7);
    // Set before loading so that the column button is shown.
    g.grilla->SetColumnas(true);
    g.Cargar(Movimientos, 5);
    auto* boton = g.grilla->findChild<QPushButton*>(QStringLiteral("cmdColumnas"));
    QVERIFY(boton->isVisibleTo(g.grilla.get()));
    QStringList ofrecidas;
    EnElSelector([&](FrmCampos& v) {
        QListWidget* lista = v.LstCampos();
        for (int i = 0; i < lista->count(); ++i)
            ofrecidas << lista->item(i)->text();
        // FECHAHORA, at row 2, is moved up twice to the top. The list becomes FECHAHORA, NROSOCIO,
        // IMPORTE before the first two are chosen.
        lista->setCurrentRow(2);
        v.Subir();
        v.Subir();
        lista->item(0)->setSelected(true);
        lista->item(1)->setSelected(true);
        v.findChild<QPushButton*>(QStringLiteral("cmdAplicar"))->click();
    });
    boton->click();
    // The key column is not offered.
    QCOMPARE(ofrecidas, (QStringList{"NROSOCIO", "IMPORTE", "FECHAHORA"}));
    // The date is converted with style 103 and keeps its own name as alias, and ID follows the
    // chosen columns.
    QCOMPARE(g.grilla->CamposSel(),
             QStringLiteral(" CONVERT(NVARCHAR,[FECHAHORA],103) AS [FECHAHORA], [NROSOCIO], ID"));
    QCOMPARE(g.grilla->OrdinalSel(), QStringLiteral("|0|1"));
    // Campos keeps the whole list in its new order, chosen or not.
    QCOMPARE(g.grilla->Campos(), QStringLiteral("[FECHAHORA], [NROSOCIO], [IMPORTE]"));
    QCOMPARE(g.Encabezado(), (QStringList{"", "FECHAHORA", "NROSOCIO", "ID"}));
    QCOMPARE(g.Columna(1).front(), QStringLiteral("01/01/2024"));
    QCOMPARE(Items(g.grilla->findChild<QComboBox*>(QStringLiteral("CboFiltroCampo"))),
             (QStringList{"Todos", "FECHAHORA", "NROSOCIO"}));
    // Applying a choice clears the ordering.
    QCOMPARE(g.grilla->OrdenSent(), 0);

    // The chosen columns come first, selected, when the chooser opens again.
    QStringList segunda;
    EnElSelector([&](FrmCampos& v) {
        for (int i = 0; i < v.LstCampos()->count(); ++i)
            segunda << v.LstCampos()->item(i)->text() +
                           (v.LstCampos()->item(i)->isSelected() ? "*" : "");
        v.Cerrar();
    });
    boton->click();
    QCOMPARE(segunda, (QStringList{"FECHAHORA*", "NROSOCIO*", "IMPORTE"}));
}

void PruebaBusquedaGrilla::selectorDeColumnasCerrado() {
    GrillaDePrueba g;
    g.Movimientos(7);
    g.grilla->SetColumnas(true);
    g.Cargar(Movimientos, 5);
    g.Sentencias.clear();
    // Cancelling discards the selection made in the window. No columns are chosen, the header
    // keeps every column and no statement runs.
    EnElSelector([](FrmCampos& v) {
        v.LstCampos()->item(1)->setSelected(true);
        v.findChild<QToolButton*>(QStringLiteral("ImgCancelar"))->click();
    });
    g.grilla->findChild<QPushButton*>(QStringLiteral("cmdColumnas"))->click();
    QCOMPARE(g.grilla->CamposSel(), QString());
    QCOMPARE(g.Encabezado(), (QStringList{"", "NROSOCIO", "IMPORTE", "FECHAHORA", "ID"}));
    QVERIFY(g.Sentencias.isEmpty());
}

// The main window's kind of statement: aliases in the select list, a day
// condition and ORDER BY FECHAHORA. Pages, search and ordering reach the
// aliased columns through their fields.
void PruebaBusquedaGrilla::aliasSeBuscanYOrdenanPorSuCampo() {
    GrillaDePrueba g;
    g.Movimientos(12);
    // The WHERE keeps dates from 02/01/2024 on, which leaves out ID 1: 11 rows, in pages of 5,
    // with 1 row on the third page.
    g.Cargar(
        QStringLiteral("SELECT CUENTA,FECHAHORA ,NROSOCIO AS TARJETA,NROCUPON AS CUPON,IMPORTE "
                       "FROM V_MV_TARJETAS WHERE CONVERT(DATETIME,CONVERT(NVARCHAR,FECHAHORA,"
                       "103)) >='02/01/2024' ORDER BY FECHAHORA"),
        5);
    // EquiCampo maps an alias back to its field; searches and orders use that field.
    QCOMPARE(g.grilla->EquiCampo(QStringLiteral("[TARJETA]"), false), QStringLiteral("[NROSOCIO]"));
    QCOMPARE(g.Encabezado(),
             (QStringList{"", "CUENTA", "FECHAHORA", "TARJETA", "CUPON", "IMPORTE", "ID"}));
    QCOMPARE(g.grilla->TotalRegistros(), 11L);
    QCOMPARE(g.Columna(3), (QStringList{"S00002", "S00003", "S00004", "S00005", "S00006"}));
    g.grilla->findChild<QToolButton*>(QStringLiteral("cmdUltimo"))->click();
    QCOMPARE(g.Columna(3), QStringList{"S00012"});

    g.grilla->MsFlexGrid()->SetCol(3);
    // The new order replaces the statement's ORDER BY FECHAHORA. The grid stays on the third page,
    // whose only row is now the lowest card, S00002.
    g.grilla->ImgOrdenDesc_Click();
    QCOMPARE(g.grilla->OrderBy(), QStringLiteral(" Order by [NROSOCIO] Desc "));
    QCOMPARE(g.Columna(3), QStringList{"S00002"});

    // The filter is written on NROSOCIO. Of S00001, S00010, S00011 and S00012, only the last three
    // pass the date condition, and they keep the descending order.
    Buscar(g, QStringLiteral("TARJETA"), QStringLiteral("1"));
    QCOMPARE(g.grilla->FiltroBusqueda(),
             QStringLiteral(" CONVERT(NVARCHAR,[NROSOCIO]) LIKE '%1%'"));
    QCOMPARE(g.grilla->TotalRegistros(), 3L); // S00010, S00011, S00012
    QCOMPARE(g.Columna(3), (QStringList{"S00012", "S00011", "S00010"}));
    QVERIFY(g.dialogos.Mensajes().isEmpty());
}

QTEST_MAIN(PruebaBusquedaGrilla)
#include "tst_tsdbgrid_busqueda.moc"
