// The paged grid on a real database: loading, pages, refusals, keys, page size
// and the designed properties.

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include "GrillaDePrueba.h"
#include "Vb.h"

namespace {

// The key goes to the inner flex grid returned by MsFlexGrid(), not to the TsDbGrid, so the grid's
// own key handling is what gets exercised.
void Tecla(GrillaDePrueba& g, Qt::Key tecla) {
    QTest::keyClick(g.grilla->MsFlexGrid(), tecla);
}

} // namespace

// Each test builds a GrillaDePrueba, loads SQL into its TsDbGrid with a page size, and checks what
// the grid shows. It also checks the statements kept in Sentencias and the messages kept in
// dialogos.
class PruebaTsDbGrid : public QObject {
    Q_OBJECT
private slots:
    void rechazos_data();
    void rechazos();
    void tablaPrincipal();
    void dosPaginasDe2000();
    void sinFilas();
    void paginasConEmpatesYNulos_data();
    void paginasConEmpatesYNulos();
    void paginasDirectasConCondicion_data();
    void paginasDirectasConCondicion();
    void paginasPorFechaConHora_data();
    void paginasPorFechaConHora();
    void teclasDePagina();
    void anfitrionDetieneLasTeclas();
    void tamanoDePagina_data();
    void tamanoDePagina();
    void tamanoTecleadoEnLaCaja_data();
    void tamanoTecleadoEnLaCaja();
    void elegirTamanoNoVuelveAContar();
    void ordenElegidoSigueEnTodasLasPaginas();
    void columnaInexistenteMuestraSinPaginar();
    void propiedadesGuardadasYLeidas();
    void marcasDeMenu();
    void conexionAbiertaNoSeToca();
    void barrasSegunAlineacion_data();
    void barrasSegunAlineacion();
    void inicializaYControlesDeLaCarga();
    void cajaDeEdicionPasaSusEventos();
    void ajustarColumnas();
    void columnasAjustadasAlCargar();
    void cancelarDuranteLaCarga();
    void ordenPorExpresionUsaLaSentenciaDelServidor();
};

// palabra is the reserved word the refusal message must name. An empty value means the SELECT must
// load.
void PruebaTsDbGrid::rechazos_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("palabra"); // "" = accepted
    QTest::newRow("inner join")
        << "SELECT A.ID FROM V_MV_TARJETAS A INNER JOIN MA_CUENTAS B ON A.CUENTA = B.Codigo"
        << "JOIN";
    // Lowercase "left join" is refused just like INNER JOIN.
    QTest::newRow("left join minúsculas")
        << "select a.ID from V_MV_TARJETAS a left join MA_CUENTAS b on 1=1"
        << "JOIN";
    // When both JOIN and GROUP BY are present, the message names JOIN.
    QTest::newRow("join y group by")
        << "SELECT CUENTA FROM V_MV_TARJETAS A JOIN MA_CUENTAS B ON 1=1 GROUP BY CUENTA"
        << "JOIN";
    QTest::newRow("group by") << "SELECT CUENTA, COUNT(*) AS N FROM V_MV_TARJETAS GROUP BY CUENTA"
                              << "GROUP BY";
    // Tables listed with commas are not a JOIN and are accepted.
    QTest::newRow("lista de tablas")
        << "SELECT A.ID FROM V_MV_TARJETAS A, MA_CUENTAS B WHERE A.CUENTA = B.Codigo"
        << "";
    // A GROUP BY directly after ")" with no blank is accepted.
    QTest::newRow("group by sin blanco antes")
        << "SELECT ID FROM (SELECT ID FROM V_MV_TARJETAS)GROUP BY ID"
        << "";
}

// An accepted SELECT leaves the grid enabled and produces no "no admite" message. A refused one
// produces a single message, disables the grid and sends no statement at all.
void PruebaTsDbGrid::rechazos() {
    QFETCH(QString, sql);
    QFETCH(QString, palabra);
    GrillaDePrueba g;
    g.Cargar(sql, 5);
    if (palabra.isEmpty()) {
        QVERIFY(g.grilla->isEnabled());
        for (const LlamadaDialogo& m : g.dialogos.Mensajes())
            QVERIFY2(!m.Texto.contains(QStringLiteral("no admite")), qPrintable(m.Texto));
        return;
    }
    QCOMPARE(g.dialogos.UnicoMensaje(),
             QStringLiteral("El objeto TsDbGrid no admite la palabra reservada ''") + palabra +
                 QStringLiteral("'' dentro de la sentencia SQL de selección.\r\nDe persistir el "
                                "inconveniente comuníquese con el administrador del sistema."));
    QCOMPARE(g.dialogos.Mensajes().front().Titulo, QStringLiteral("Aviso al Usuario"));
    // The buttons are compared as the OR of Vb::OkSolo and Vb::Informacion.
    QCOMPARE(g.dialogos.Mensajes().front().Botones, Vb::OkSolo | Vb::Informacion);
    QVERIFY(!g.grilla->isEnabled());
    QVERIFY(g.Sentencias.isEmpty());
}

// TablaPrincipal is the name after FROM, without the WHERE and ORDER BY that follow it.
void PruebaTsDbGrid::tablaPrincipal() {
    GrillaDePrueba g;
    g.Cargar(QStringLiteral(
                 "SELECT NROSOCIO, IMPORTE FROM V_MV_TARJETAS WHERE TIPO = 'RTA' ORDER BY ID"),
             5);
    QCOMPARE(g.grilla->TablaPrincipal(), QStringLiteral("V_MV_TARJETAS"));
}

// 2001 rows at 2000 a page: pages "1" and "2", the second fetched on a server
// with NOT IN of the first 2000 keys, and each page holding its own rows.
void PruebaTsDbGrid::dosPaginasDe2000() {
    GrillaDePrueba g;
    g.Movimientos(2001);
    QList<int> cargas;
    // CargarPagina passes its page by reference. The lambda only records it, so the check at the
    // end sees one entry for each page shown.
    QObject::connect(g.grilla.get(), &TsDbGrid::CargarPagina, g.grilla.get(),
                     [&](int& pagina) { cargas << pagina; });
    g.Cargar(Movimientos + QStringLiteral(" WHERE TIPO = 'RTA' ORDER BY FECHAHORA"), 2000);
    auto* selector = g.grilla->findChild<QComboBox*>(QStringLiteral("cboPagSelect"));
    // 2001 rows at 2000 a page round up to 2 pages.
    QCOMPARE(selector->count(), 2);
    QCOMPARE(selector->itemText(0), QStringLiteral("1"));
    QCOMPARE(selector->itemText(1), QStringLiteral("2"));
    QCOMPARE(g.grilla->TotalRegistros(), 2001L);
    // The count keeps the WHERE but drops the ORDER BY, since an ordering does not change a count.
    QCOMPARE(g.grilla->SentenciaConteo(),
             QStringLiteral("SELECT COUNT(*) AS TOTAL FROM V_MV_TARJETAS WHERE TIPO = 'RTA' "));
    QCOMPARE(g.grilla->UltimaPagina(), 2);
    // The first header cell is empty over the row-number column. The key ID is appended after the
    // selected columns.
    QCOMPARE(g.Encabezado(), (QStringList{"", "NROSOCIO", "IMPORTE", "FECHAHORA", "ID"}));
    const QStringList primera = IdsMostrados(g);
    QCOMPARE(primera.size(), 2000);
    QCOMPARE(primera.front(), QStringLiteral("1"));
    QCOMPARE(primera.back(), QStringLiteral("2000"));
    QCOMPARE(g.Columna(3).front(), QStringLiteral("01/01/2024"));
    // Column 0 numbers the rows: the first page ends at 2000 and page 2 goes on with 2001.
    QCOMPARE(g.Columna(0).back(), QStringLiteral("2000"));

    g.grilla->findChild<QToolButton*>(QStringLiteral("cmdSiguiente"))->click();
    QCOMPARE(g.grilla->PaginaActual(), 2);
    QCOMPARE(IdsMostrados(g), QStringList{"2001"});
    QCOMPARE(g.Columna(0), QStringList{"2001"});
    QCOMPARE(g.grilla->findChild<QLabel*>(QStringLiteral("lblPaginas"))->text(),
             QStringLiteral("        Página        2 de 2"));
    // The page statement brackets each field, wraps the date in CONVERT with its own alias and
    // appends ID. It then repeats the outer WHERE and ORDER BY after "AS Paginacion".
    QCOMPARE(g.grilla->SentenciaPagina(),
             QStringLiteral("SELECT [NROSOCIO], [IMPORTE], CONVERT(NVARCHAR,[FECHAHORA],103) AS "
                            "[FECHAHORA], ID  FROM (SELECT TOP 2000 *  FROM V_MV_TARJETAS WHERE ID "
                            "NOT IN (SELECT TOP 2000 ID FROM V_MV_TARJETAS WHERE TIPO = 'RTA'   "
                            "ORDER BY FECHAHORA  )  and TIPO = 'RTA'   ORDER BY FECHAHORA  ) "
                            "AS Paginacion WHERE TIPO = 'RTA'   ORDER BY FECHAHORA  "));
    QCOMPARE(cargas, (QList<int>{1, 2}));
}

// With no rows there is still one page, "1 de 1". The grid keeps a header row and one blank row,
// so Rows() is 2. The header here holds no ID column.
void PruebaTsDbGrid::sinFilas() {
    GrillaDePrueba g;
    g.Cargar(Movimientos, 5);
    auto* selector = g.grilla->findChild<QComboBox*>(QStringLiteral("cboPagSelect"));
    QCOMPARE(selector->count(), 1);
    QCOMPARE(selector->itemText(0), QStringLiteral("1"));
    QCOMPARE(g.grilla->findChild<QLabel*>(QStringLiteral("lblPaginas"))->text(),
             QStringLiteral("        Página        1 de 1"));
    QCOMPARE(g.grilla->MsFlexGrid()->Rows(), 2);
    QCOMPARE(g.Encabezado(), (QStringList{"", "NROSOCIO", "IMPORTE", "FECHAHORA"}));
    QCOMPARE(g.Columna(1), QStringList{""});
}

// Pages reached in any order hold the rows of the ordered result, ties and
// NULLs in the ordered column included.
void PruebaTsDbGrid::paginasConEmpatesYNulos_data() {
    // 1 clicks the ascending button and 2 the descending one. recorrido is the order in which
    // pages are visited.
    QTest::addColumn<int>("sentido"); // 1 ascending, 2 descending
    QTest::addColumn<QList<int>>("recorrido");
    QTest::newRow("asc hacia adelante") << 1 << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("asc desde el final") << 1 << QList<int>{5, 4, 3, 2, 1};
    QTest::newRow("desc salteado") << 2 << QList<int>{3, 5, 1, 4, 2, 3};
    QTest::newRow("desc hacia atrás") << 2 << QList<int>{5, 4, 3, 2, 1};
}

void PruebaTsDbGrid::paginasConEmpatesYNulos() {
    QFETCH(int, sentido);
    QFETCH(QList<int>, recorrido);
    GrillaDePrueba g;
    g.Movimientos(23);
    // Three NULL accounts among 23 rows give both ties and NULLs in the ordered column.
    g.sesion.db.gCnn().Execute(
        QStringLiteral("UPDATE V_MV_TARJETAS SET CUENTA = NULL WHERE ID IN (4, 11, 17)"));
    g.Cargar(QStringLiteral("SELECT CUENTA, NROSOCIO FROM V_MV_TARJETAS"), 5);
    // Column 1 is CUENTA. The ordering buttons act on the current column.
    g.grilla->MsFlexGrid()->SetCol(1);
    if (sentido == 1)
        g.grilla->ImgOrdenAsc_Click();
    else
        g.grilla->ImgOrdenDesc_Click();
    QCOMPARE(g.grilla->OrderBy(), sentido == 1 ? QStringLiteral(" Order by [CUENTA] Asc ")
                                               : QStringLiteral(" Order by [CUENTA] Desc "));
    // The reference list breaks ties by ID, so the grid's pages have to break them the same way to
    // match.
    const QStringList todos =
        Ids(g, QStringLiteral("SELECT ID FROM V_MV_TARJETAS ORDER BY CUENTA ") +
                   (sentido == 1 ? "ASC" : "DESC") + ", ID");
    auto* selector = g.grilla->findChild<QComboBox*>(QStringLiteral("cboPagSelect"));
    for (const int pagina : recorrido) {
        // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a user's
        // choice would be.
        selector->setCurrentIndex(pagina - 1);
        emit selector->activated(pagina - 1);
        QCOMPARE(g.grilla->PaginaActual(), pagina);
        // Page p must show entries (p-1)*5 to (p-1)*5+4 of the reference list. Page 3 shows
        // positions 10 to 14.
        QCOMPARE(IdsMostrados(g), todos.mid((pagina - 1) * 5, 5));
        // The row numbers continue across pages: page 4 starts at (4-1)*5+1 = 16.
        QCOMPARE(g.Columna(0).front(), QString::number((pagina - 1) * 5 + 1));
    }
    // The header cell of the ordered column takes a different color for each direction.
    const QColor esperado = sentido == 1 ? QColor(217, 246, 210) : QColor(238, 214, 238);
    QCOMPARE(g.grilla->MsFlexGrid()->CellBackColor(0, 1), esperado);
}

// A list filtered by type and ordered by date, every page reached directly
// (nothing seen before) or by jumps: each holds its slice of the ordered
// result, with ties and empty dates broken by the key as in the full list.
void PruebaTsDbGrid::paginasDirectasConCondicion_data() {
    QTest::addColumn<QString>("sentido");
    QTest::addColumn<bool>("recargar");
    QTest::addColumn<QList<int>>("recorrido");
    // The visit order touches all 8 pages, out of order.
    const QList<int> salteado{4, 5, 2, 7, 8, 1, 3, 6};
    QTest::newRow("asc, cada una directa") << "ASC" << true << salteado;
    QTest::newRow("desc, cada una directa") << "DESC" << true << salteado;
    QTest::newRow("asc, a saltos") << "ASC" << false << QList<int>{5, 2, 8, 4, 6, 1, 3};
    QTest::newRow("desc, a saltos") << "DESC" << false << QList<int>{4, 8, 1, 5, 3, 7};
}

void PruebaTsDbGrid::paginasDirectasConCondicion() {
    QFETCH(QString, sentido);
    QFETCH(bool, recargar);
    QFETCH(QList<int>, recorrido);
    GrillaDePrueba g;
    // 47 movements, every fourth a collection; six dates repeated out of key
    // order, and every ninth without a date.
    QString lote = QStringLiteral("BEGIN TRANSACTION\n");
    // Multiples of 4 up to 44 are the 11 COBR rows, which leaves 36 RTA rows. The day is
    // 1+(i*5)%6, one of six dates, and i%9==0 leaves the date NULL.
    for (int i = 1; i <= 47; ++i) {
        const QString fecha =
            i % 9 == 0
                ? QStringLiteral("NULL")
                : QLatin1Char('\'') +
                      QDate(2024, 1, 1 + (i * 5) % 6).toString(QStringLiteral("dd/MM/yyyy")) +
                      QLatin1Char('\'');
        lote += QStringLiteral("INSERT INTO V_MV_TARJETAS (NROSOCIO, IMPORTE, FECHAHORA, TIPO) "
                               "VALUES ('S%1', %1, %2, '%3')\n")
                    .arg(i)
                    .arg(fecha, i % 4 == 0 ? QStringLiteral("COBR") : QStringLiteral("RTA"));
    }
    g.sesion.db.gCnn().Execute(lote + QStringLiteral("COMMIT TRANSACTION"));
    g.Cargar(Movimientos + QStringLiteral(" WHERE TIPO = 'RTA' ORDER BY FECHAHORA ") + sentido, 5);
    const QStringList todos = Ids(
        g, QStringLiteral("SELECT ID FROM V_MV_TARJETAS WHERE TIPO = 'RTA' ORDER BY FECHAHORA ") +
               sentido + QStringLiteral(", ID"));
    QCOMPARE(todos.size(), 36);
    // 36 rows at 5 a page round up to 8 pages.
    QCOMPARE(g.grilla->UltimaPagina(), 8);
    auto* selector = g.grilla->findChild<QComboBox*>(QStringLiteral("cboPagSelect"));
    for (const int pagina : recorrido) {
        // Reloading before each jump makes every page the first one reached, with no earlier page
        // to start from.
        if (recargar)
            g.grilla->LoadTsDBGrid();
        selector->setCurrentIndex(pagina - 1);
        emit selector->activated(pagina - 1);
        QCOMPARE(g.grilla->PaginaActual(), pagina);
        QCOMPARE(IdsMostrados(g), todos.mid((pagina - 1) * 5, 5));
    }
}

// Dates with their time, many of them equal to the second and out of key
// order: pages walked forward and then back from the next page's ends (the
// kept ends) hold the slices of the full ordered list, whether the date is
// one of the columns shown or only orders them.
void PruebaTsDbGrid::paginasPorFechaConHora_data() {
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QString>("sentido");
    QTest::newRow("fecha a la vista, asc") << "NROSOCIO, FECHAHORA"
                                           << "ASC";
    QTest::newRow("fecha a la vista, desc") << "NROSOCIO, FECHAHORA"
                                            << "DESC";
    QTest::newRow("fecha solo en el orden, asc") << "NROSOCIO"
                                                 << "ASC";
    QTest::newRow("fecha solo en el orden, desc") << "NROSOCIO"
                                                  << "DESC";
}

void PruebaTsDbGrid::paginasPorFechaConHora() {
    QFETCH(QString, lista);
    QFETCH(QString, sentido);
    GrillaDePrueba g;
    QString lote = QStringLiteral("BEGIN TRANSACTION\n");
    for (int i = 1; i <= 30; ++i) {
        // The day is the 5th or 6th by parity. The second is (i*7)%11, one of 11 values, so many
        // rows share a timestamp. For example, i=1 and i=12 both land on the 6th at 10:00:07.
        const QDateTime cuando(QDate(2024, 1, 5 + i % 2), QTime(10, 0, (i * 7) % 11));
        lote += QStringLiteral("INSERT INTO V_MV_TARJETAS (NROSOCIO, IMPORTE, FECHAHORA, TIPO) "
                               "VALUES ('S%1', %1, '%2', 'RTA')\n")
                    .arg(i)
                    .arg(cuando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    }
    g.sesion.db.gCnn().Execute(lote + QStringLiteral("COMMIT TRANSACTION"));
    g.Cargar(QStringLiteral("SELECT ") + lista +
                 QStringLiteral(" FROM V_MV_TARJETAS ORDER BY FECHAHORA ") + sentido,
             4);
    const QStringList todos =
        Ids(g, QStringLiteral("SELECT ID FROM V_MV_TARJETAS ORDER BY FECHAHORA ") + sentido +
                   QStringLiteral(", ID"));
    QCOMPARE(todos.size(), 30);
    // 30 rows at 4 a page round up to 8 pages, the last one holding 2.
    QCOMPARE(g.grilla->UltimaPagina(), 8);
    auto* selector = g.grilla->findChild<QComboBox*>(QStringLiteral("cboPagSelect"));
    // Picks a page as a user would and returns the IDs it then shows.
    const auto mostrar = [&](int pagina) {
        selector->setCurrentIndex(pagina - 1);
        emit selector->activated(pagina - 1);
        return IdsMostrados(g);
    };
    for (int pagina = 1; pagina <= 8; ++pagina)
        QCOMPARE(mostrar(pagina), todos.mid((pagina - 1) * 4, 4));
    // Reloaded, the last page is reached from the end; each page before it
    // then only from the ends of the page after it.
    g.grilla->LoadTsDBGrid();
    for (int pagina = 8; pagina >= 1; --pagina)
        QCOMPARE(mostrar(pagina), todos.mid((pagina - 1) * 4, 4));
}

// 12 rows at 5 a page give 3 pages.
void PruebaTsDbGrid::teclasDePagina() {
    GrillaDePrueba g;
    g.Movimientos(12);
    g.Cargar(Movimientos, 5);
    GrillaFlex* grilla = g.grilla->MsFlexGrid();
    grilla->setFocus();
    Tecla(g, Qt::Key_PageDown);
    QCOMPARE(g.grilla->PaginaActual(), 2);
    Tecla(g, Qt::Key_PageUp);
    QCOMPARE(g.grilla->PaginaActual(), 1);
    Tecla(g, Qt::Key_PageUp);
    QCOMPARE(g.grilla->PaginaActual(), 1);
    // On the last row, the first Down stays on page 1 and only the second Down moves to page 2,
    // showing ID 6 first. Up from row 1 behaves the same way toward the previous page.
    grilla->SetRow(grilla->Rows() - 1);
    Tecla(g, Qt::Key_Down);
    QCOMPARE(g.grilla->PaginaActual(), 1);
    Tecla(g, Qt::Key_Down);
    QCOMPARE(g.grilla->PaginaActual(), 2);
    QCOMPARE(IdsMostrados(g).front(), QStringLiteral("6"));
    grilla->SetRow(1);
    Tecla(g, Qt::Key_Up);
    QCOMPARE(g.grilla->PaginaActual(), 2);
    Tecla(g, Qt::Key_Up);
    QCOMPARE(g.grilla->PaginaActual(), 1);
    g.grilla->findChild<QToolButton*>(QStringLiteral("cmdUltimo"))->click();
    QCOMPARE(g.grilla->PaginaActual(), 3);
    QCOMPARE(IdsMostrados(g), (QStringList{"11", "12"}));
    // Next on the last page, like PageUp on the first page, leaves the page unchanged.
    g.grilla->findChild<QToolButton*>(QStringLiteral("cmdSiguiente"))->click();
    QCOMPARE(g.grilla->PaginaActual(), 3);
    g.grilla->findChild<QToolButton*>(QStringLiteral("cmdPrimero"))->click();
    QCOMPARE(g.grilla->PaginaActual(), 1);
}

// The host's handler gets the key code by reference. Setting it to 0 stops the grid from acting,
// so PageDown is seen once and the page stays 1.
void PruebaTsDbGrid::anfitrionDetieneLasTeclas() {
    GrillaDePrueba g;
    g.Movimientos(12);
    g.Cargar(Movimientos, 5);
    QList<int> vistas;
    QObject::connect(g.grilla.get(), &TsDbGrid::MSFlexGridKeyDown, g.grilla.get(),
                     [&](int& codigo, int&) {
                         vistas << codigo;
                         codigo = 0;
                     });
    g.grilla->MsFlexGrid()->setFocus();
    Tecla(g, Qt::Key_PageDown);
    QCOMPARE(vistas, QList<int>{Qt::Key_PageDown});
    QCOMPARE(g.grilla->PaginaActual(), 1);
}

// tecleado is the text typed into CboRegistros, tamano the resulting page size, and mensaje the
// expected warning. An empty mensaje means no dialog.
void PruebaTsDbGrid::tamanoDePagina_data() {
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<long>("tamano");
    QTest::addColumn<QString>("mensaje");
    // Both "0" and "" fall back to 1 with the same warning. Its spelling is compared literally.
    QTest::newRow("cero")
        << "0" << 1L << "El tamaño de la página en registos no puede ser menor a 1 por página.";
    QTest::newRow("vacío")
        << "" << 1L << "El tamaño de la página en registos no puede ser menor a 1 por página.";
    // 5000 is cut to the ceiling of 2000.
    QTest::newRow("5000")
        << "5000" << 2000L
        << "El tamaño de la página en registros no puede superar los 2000 por página.";
    QTest::newRow("7") << "7" << 7L << "";
    // Letters are not accepted into the box, so "1a2" ends up as 12.
    QTest::newRow("letras no entran") << "1a2" << 12L << "";
}

void PruebaTsDbGrid::tamanoDePagina() {
    QFETCH(QString, tecleado);
    QFETCH(long, tamano);
    QFETCH(QString, mensaje);
    GrillaDePrueba g;
    g.Movimientos(12);
    g.Cargar(Movimientos, 5);
    auto* caja = g.grilla->findChild<QComboBox*>(QStringLiteral("CboRegistros"));
    caja->lineEdit()->clear();
    QTest::keyClicks(caja->lineEdit(), tecleado);
    QTest::keyClick(caja->lineEdit(), Qt::Key_Return);
    QCOMPARE(g.grilla->PageSize(), tamano);
    QCOMPARE(caja->currentText(), QString::number(tamano));
    // Rows shown are the smaller of 12 and the new size: 7 shows 7 and 2000 shows 12.
    QCOMPARE(IdsMostrados(g).size(), static_cast<int>(std::min(12L, tamano)));
    if (mensaje.isEmpty()) {
        QVERIFY(g.dialogos.Mensajes().isEmpty());
        return;
    }
    QCOMPARE(g.dialogos.UnicoMensaje(), mensaje);
    QCOMPARE(g.dialogos.Mensajes().front().Titulo, QStringLiteral("Aviso al Usuario"));
}

// The operator clicks into "Registros:", types and presses Enter: the keys go
// where the window sends them, to the widget that has the focus.
void PruebaTsDbGrid::tamanoTecleadoEnLaCaja_data() {
    // Reuses every row of tamanoDePagina_data and adds 33, which gives 2 pages of 40.
    tamanoDePagina_data();
    QTest::newRow("33") << "33" << 33L << "";
}

void PruebaTsDbGrid::tamanoTecleadoEnLaCaja() {
    QFETCH(QString, tecleado);
    QFETCH(long, tamano);
    QFETCH(QString, mensaje);
    GrillaDePrueba g;
    g.Movimientos(40);
    g.Cargar(Movimientos, 5);
    g.grilla->show();
    // The window must be active for typed keys to reach the focus widget.
    QApplication::setActiveWindow(g.grilla.get());
    QVERIFY(QTest::qWaitForWindowActive(g.grilla.get()));
    auto* caja = g.grilla->findChild<QComboBox*>(QStringLiteral("CboRegistros"));
    QTest::mouseClick(caja->lineEdit(), Qt::LeftButton);
    QTRY_VERIFY(caja->hasFocus() || caja->lineEdit()->hasFocus());
    caja->lineEdit()->selectAll();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QTest::keyClicks(QApplication::focusWidget(), tecleado);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(g.grilla->PageSize(), tamano);
    QCOMPARE(IdsMostrados(g).size(), static_cast<int>(std::min(40L, tamano)));
    // The last page is the row count rounded up: (40+33-1)/33 = 2 and (40+7-1)/7 = 6.
    QCOMPARE(g.grilla->UltimaPagina(), static_cast<int>((40 + tamano - 1) / tamano));
    // After Enter, the focus goes back to the flex grid.
    QVERIFY(g.grilla->MsFlexGrid()->hasFocus());
    if (mensaje.isEmpty()) {
        QVERIFY(g.dialogos.Mensajes().isEmpty());
        return;
    }
    QCOMPARE(g.dialogos.UnicoMensaje(), mensaje);
}

// A new page size keeps the count and the page number, clamped to the new
// page count.
void PruebaTsDbGrid::elegirTamanoNoVuelveAContar() {
    GrillaDePrueba g;
    g.Movimientos(12);
    g.Cargar(Movimientos, 5);
    g.grilla->findChild<QToolButton*>(QStringLiteral("cmdUltimo"))->click();
    QCOMPARE(g.grilla->PaginaActual(), 3);
    // Clearing first limits the check to statements sent by the size change.
    g.Sentencias.clear();
    auto* caja = g.grilla->findChild<QComboBox*>(QStringLiteral("CboRegistros"));
    const int diez = caja->findText(QStringLiteral("10"));
    caja->setCurrentIndex(diez);
    emit caja->activated(diez);
    QCOMPARE(g.grilla->PageSize(), 10L);
    // 12 rows at 10 a page make 2 pages, so page 3 is clamped to 2, which holds IDs 11 and 12.
    QCOMPARE(g.grilla->PaginaActual(), 2);
    QCOMPARE(IdsMostrados(g), (QStringList{"11", "12"}));
    for (const QString& s : g.Sentencias)
        QVERIFY2(!s.contains(QStringLiteral("COUNT(")), qPrintable(s));
}

// The ordering the operator chose holds for every page, wherever the current
// cell is when the page changes: the pages together show every row once.
void PruebaTsDbGrid::ordenElegidoSigueEnTodasLasPaginas() {
    GrillaDePrueba g;
    g.Movimientos(12);
    // Amounts against the key order, so that an ordering by another column
    // would show other rows.
    g.sesion.db.gCnn().Execute(
        QStringLiteral("UPDATE V_MV_TARJETAS SET IMPORTE = 100 - ID * 7 % 13"));
    g.Cargar(QStringLiteral("SELECT CUENTA, IMPORTE, NROSOCIO FROM V_MV_TARJETAS"), 5);
    GrillaFlex* grilla = g.grilla->MsFlexGrid();
    // Column 2 is IMPORTE, after the row numbers and CUENTA.
    grilla->SetCol(2);
    g.grilla->findChild<QToolButton*>(QStringLiteral("ImgOrdenAsc"))->click();
    const QStringList todos =
        Ids(g, QStringLiteral("SELECT ID FROM V_MV_TARJETAS ORDER BY IMPORTE, ID"));
    QCOMPARE(IdsMostrados(g), todos.mid(0, 5));
    QStringList vistos = IdsMostrados(g);
    // The current column is moved before each page change. The kept ordering must still be IMPORTE
    // and not the new column.
    grilla->SetCol(1);
    g.grilla->findChild<QToolButton*>(QStringLiteral("cmdSiguiente"))->click();
    vistos << IdsMostrados(g);
    grilla->SetCol(3);
    grilla->setFocus();
    Tecla(g, Qt::Key_PageDown);
    vistos << IdsMostrados(g);
    // The three pages together, 5+5+2, equal the whole ordered list, with no row missing or
    // repeated.
    QCOMPARE(vistos, todos);
    QCOMPARE(g.grilla->OrderBy(), QStringLiteral(" Order by [IMPORTE] Asc "));
    QCOMPARE(grilla->CellBackColor(0, 2), QColor(217, 246, 210));
}

// A key column the table lacks makes the page statement fail with 207: the
// statement itself is shown, unpaged.
void PruebaTsDbGrid::columnaInexistenteMuestraSinPaginar() {
    GrillaDePrueba g;
    g.Movimientos(7);
    // The third argument is the key column to use.
    g.Cargar(QStringLiteral("SELECT ID, NROSOCIO FROM V_MV_TARJETAS"), 5,
             QStringLiteral("NOEXISTE"));
    // Without paging the order is not fixed, so the IDs are sorted before comparing.
    QStringList ids = g.Columna(1);
    ids.sort();
    QCOMPARE(ids, (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    // The last statement is the SELECT as given with two blanks appended, with no paging around
    // it.
    QCOMPARE(g.Sentencias.back(), QStringLiteral("SELECT ID, NROSOCIO FROM V_MV_TARJETAS  "));
}

// These are the values a new grid starts with in the test fixture. GrabarPropiedades writes
// exactly these twelve keys in this order; Find and Order are not among them.
void PruebaTsDbGrid::propiedadesGuardadasYLeidas() {
    GrillaDePrueba g;
    TsDbGrid& t = *g.grilla;
    QCOMPARE(t.PrimaryKey(), QStringLiteral("ID"));
    QCOMPARE(t.Find(), 2);
    QCOMPARE(t.Order(), 1);
    QCOMPARE(t.PageSize(), 5L);
    QCOMPARE(t.FormatDate(), 103);
    QCOMPARE(t.AnchoColFijo(), false);
    QVERIFY(!t.isEnabled());

    BolsaPropiedades vacia;
    t.GrabarPropiedades(vacia);
    QCOMPARE(vacia.Claves(), (QStringList{"SQL", "PrimaryKey", "PageSize", "AnchoColFijo",
                                          "CamposSel", "Campos", "OrdinalSel", "Columnas",
                                          "OcultarOrdenar", "OrderBy", "OrdenSent", "FormatDate"}));

    BolsaPropiedades bolsa;
    bolsa.Escribir(QStringLiteral("SQL"), QStringLiteral("SELECT A FROM T "));
    bolsa.Escribir(QStringLiteral("Find"), 1);
    bolsa.Escribir(QStringLiteral("PageSize"), 50);
    bolsa.Escribir(QStringLiteral("OcultarOrdenar"), true);
    GrillaDePrueba otra;
    QSignalSpy cambios(otra.grilla.get(), &TsDbGrid::PropiedadCambiada);
    otra.grilla->LeerPropiedades(bolsa);
    QCOMPARE(otra.grilla->Sql(), QStringLiteral("SELECT A FROM T "));
    QCOMPARE(otra.grilla->Find(), 1);
    QCOMPARE(otra.grilla->PageSize(), 50L);
    QCOMPARE(otra.grilla->AnchoColFijo(), true);
    QCOMPARE(otra.grilla->OcultarOrdenar(), true);
    // PrimaryKey is not in the bag and keeps its value of ID.
    QCOMPARE(otra.grilla->PrimaryKey(), QStringLiteral("ID"));
    // Reading the bag emits PropiedadCambiada at least once.
    QVERIFY(cambios.size() > 0);
}

// The chosen item is marked with "» ". Choosing it again changes nothing. After SetFind(2), the
// first item loses its mark and the second gains it.
void PruebaTsDbGrid::marcasDeMenu() {
    GrillaDePrueba g;
    auto* menu = g.grilla->findChild<QMenu*>(QStringLiteral("MenuBuscar"));
    const QList<QAction*> items = menu->actions();
    QCOMPARE(items[0]->text(), QStringLiteral("Buscar en Página Actual"));
    QCOMPARE(items[1]->text(), QStringLiteral("» Buscar en todas las Páginas"));
    items[0]->trigger();
    QCOMPARE(g.grilla->Find(), 1);
    QCOMPARE(items[0]->text(), QStringLiteral("» Buscar en Página Actual"));
    QCOMPARE(items[1]->text(), QStringLiteral("  Buscar en todas las Páginas"));
    items[0]->trigger();
    QCOMPARE(g.grilla->Find(), 1);
    QCOMPARE(items[0]->text(), QStringLiteral("» Buscar en Página Actual"));
    g.grilla->SetFind(2);
    QCOMPARE(items[0]->text(), QStringLiteral("Buscar en Página Actual"));
    QCOMPARE(items[1]->text(), QStringLiteral("» Buscar en todas las Páginas"));

    auto* orden = g.grilla->findChild<QMenu*>(QStringLiteral("MenuOrden"));
    // The second item of MenuOrden sets Order to 2 and moves the mark onto itself. The texts are
    // compared literally.
    orden->actions()[1]->trigger();
    QCOMPARE(g.grilla->Order(), 2);
    QCOMPARE(orden->actions()[0]->text(), QStringLiteral("  Ordemaniento Individual"));
    QCOMPARE(orden->actions()[1]->text(), QStringLiteral("» Ordenamiento Múltiple"));
}

// While the session connection is open, SetConString changes neither the session's string nor the
// grid's, and State() stays 1.
void PruebaTsDbGrid::conexionAbiertaNoSeToca() {
    GrillaDePrueba g;
    const QString antes = g.sesion.db.gConnString;
    g.grilla->SetConString(QStringLiteral("PROVIDER=SQLITE;Data Source=/nonexistent/otra.sqlite;"));
    QCOMPARE(g.sesion.db.gConnString, antes);
    QCOMPARE(g.grilla->ConString(), antes);
    QCOMPARE(g.sesion.db.gCnn().State(), 1);
}

void PruebaTsDbGrid::barrasSegunAlineacion_data() {
    // The two alignment values go to SetAlignCommandBar and SetAlignFilterBar.
    QTest::addColumn<long>("comandos");
    QTest::addColumn<long>("filtros");
    QTest::addColumn<QString>("orden"); // top to bottom: F filters, G grid, C commands
    QTest::newRow("de fábrica") << 2L << 1L << "FGC";
    QTest::newRow("comandos arriba") << 1L << 1L << "FCG";
    // A command value of 3 lays out like 2, and a filter value of 0 lays out like 1.
    QTest::newRow("comandos 3 como 2") << 3L << 1L << "FGC";
    QTest::newRow("filtros abajo") << 2L << 2L << "GCF";
    QTest::newRow("filtros 0 como 1") << 2L << 0L << "FGC";
    QTest::newRow("todo invertido") << 1L << 2L << "CGF";
}

void PruebaTsDbGrid::barrasSegunAlineacion() {
    QFETCH(long, comandos);
    QFETCH(long, filtros);
    GrillaDePrueba g;
    g.grilla->SetAlignCommandBar(comandos);
    g.grilla->SetAlignFilterBar(filtros);
    g.grilla->show();
    // The widget is shown, resized and given a chance to process events so the layout places the
    // three parts before their y positions are read.
    QVERIFY(QTest::qWaitForWindowExposed(g.grilla.get()));
    g.grilla->resize(800, 420);
    QCoreApplication::processEvents();
    std::vector<std::pair<int, QChar>> alturas{
        {g.grilla->findChild<QFrame*>(QStringLiteral("FrmFiltros"))->y(), QLatin1Char('F')},
        {g.grilla->MsFlexGrid()->y(), QLatin1Char('G')},
        {g.grilla->findChild<QFrame*>(QStringLiteral("FrmComandos"))->y(), QLatin1Char('C')}};
    // Sorting the (y, letter) pairs by y gives the letters from top to bottom.
    std::sort(alturas.begin(), alturas.end());
    QString orden;
    for (const auto& a : alturas)
        orden += a.second;
    QTEST(orden, "orden");
}

void PruebaTsDbGrid::inicializaYControlesDeLaCarga() {
    GrillaDePrueba g;
    g.Movimientos(3);
    // Setting OcultarOrdenar before the load hides the ordering buttons, Toolbar2 and cmdColumnas.
    // CmdCancel is hidden once a load ends.
    g.grilla->SetOcultarOrdenar(true);
    g.Cargar(Movimientos, 5);
    for (const char* nombre : {"ImgOrdenN", "ImgOrdenAsc", "ImgOrdenDesc", "Toolbar2"})
        QVERIFY2(!g.grilla->findChild<QToolButton*>(QString::fromLatin1(nombre))
                      ->isVisibleTo(g.grilla.get()),
                 nombre);
    QVERIFY(!g.grilla->findChild<QPushButton*>(QStringLiteral("cmdColumnas"))
                 ->isVisibleTo(g.grilla.get()));
    QVERIFY(!g.grilla->findChild<QPushButton*>(QStringLiteral("CmdCancel"))
                 ->isVisibleTo(g.grilla.get()));
    QVERIFY(g.grilla->isEnabled());
    g.grilla->TxtEdit()->setText(QStringLiteral("algo"));
    g.grilla->TxtEdit()->show();
    // Inicializa disables the grid, empties and hides TxtEdit, sets OrdenSent to 3 and cuts the
    // grid back to its two rows.
    g.grilla->Inicializa();
    QVERIFY(!g.grilla->isEnabled());
    QCOMPARE(g.grilla->TxtEdit()->text(), QString());
    QVERIFY(g.grilla->TxtEdit()->isHidden());
    QCOMPARE(g.grilla->OrdenSent(), 3);
    QCOMPARE(g.grilla->MsFlexGrid()->Rows(), 2);
    QCOMPARE(g.grilla->MsFlexGrid()->TextMatrix(1, 1), QString());
}

void PruebaTsDbGrid::cajaDeEdicionPasaSusEventos() {
    GrillaDePrueba g;
    g.Movimientos(3);
    g.Cargar(Movimientos, 5);
    QLineEdit* caja = g.grilla->TxtEdit();
    caja->show();
    QStringList eventos;
    QObject::connect(g.grilla.get(), &TsDbGrid::txtEditChange, g.grilla.get(),
                     [&] { eventos << QStringLiteral("Change"); });
    QObject::connect(g.grilla.get(), &TsDbGrid::txtEditKeyDown, g.grilla.get(),
                     [&](int& codigo, int&) {
                         eventos << QStringLiteral("KeyDown");
                         if (codigo == Qt::Key_B)
                             codigo = 0;
                     });
    QObject::connect(g.grilla.get(), &TsDbGrid::txtEditKeyPress, g.grilla.get(),
                     [&](int& ascii) { eventos << QStringLiteral("KeyPress ") + QChar(ascii); });
    QTest::keyClick(caja, Qt::Key_A);
    QTest::keyClick(caja, Qt::Key_B);
    QCOMPARE(caja->text(), QStringLiteral("a"));
    // For A the order is KeyDown, KeyPress, Change. For B only KeyDown is seen.
    QCOMPARE(eventos, (QStringList{"KeyDown", "KeyPress a", "Change", "KeyDown"}));
}

// Fitting: the longest text of each field column, header included, in "X"s,
// plus 500 twips below 20 letters; the key column is left hidden.
void PruebaTsDbGrid::ajustarColumnas() {
    GrillaDePrueba g;
    g.Movimientos(3);
    g.Cargar(Movimientos, 5);
    QSignalSpy ajustadas(g.grilla.get(), &TsDbGrid::ColumnasAjustadas);
    g.grilla->PresionarBoton(QStringLiteral("AjustaCol"));
    QCOMPARE(ajustadas.size(), 1);
    GrillaFlex* grilla = g.grilla->MsFlexGrid();
    // The NROSOCIO header has 8 letters, so the width is 8 X's plus 500. The date column needs 10
    // X's for a text like "01/01/2024", which is longer than its 9-letter header.
    QCOMPARE(grilla->ColWidth(1), grilla->TextWidth(QStringLiteral("XXXXXXXX")) + 500);
    QCOMPARE(grilla->ColWidth(3), grilla->TextWidth(QStringLiteral("XXXXXXXXXX")) + 500);
    // Column 4 is the key ID, so its width is 0.
    QCOMPARE(grilla->ColWidth(4), 0);
    // The row-number column gets 2 X's with no extra 500.
    QCOMPARE(grilla->ColWidth(0), grilla->TextWidth(QStringLiteral("XX")));
}

// A page load leaves every column as wide as its longest text: a card
// number is longer than the TARJETA over it.
void PruebaTsDbGrid::columnasAjustadasAlCargar() {
    GrillaDePrueba g;
    g.Movimientos(3);
    g.sesion.db.gCnn().Execute(
        QStringLiteral("UPDATE V_MV_TARJETAS SET NROSOCIO = '4540123456789012345' WHERE ID = 2"));
    g.Cargar(QStringLiteral("SELECT NROSOCIO AS TARJETA, IMPORTE FROM V_MV_TARJETAS"), 5);
    GrillaFlex* grilla = g.grilla->MsFlexGrid();
    QCOMPARE(g.Encabezado().at(1), QStringLiteral("TARJETA"));
    QVERIFY(grilla->ColWidth(1) > grilla->TextWidth(QStringLiteral("4540123456789012345")));
    // The 19-character card number is under 20 letters, so the width is 19 X's plus 500.
    QCOMPARE(grilla->ColWidth(1), grilla->TextWidth(QString(19, QLatin1Char('X'))) + 500);
}

// "Cancelar carga..." pressed while the page list is built stops the load:
// the grid keeps the page it showed.
void PruebaTsDbGrid::cancelarDuranteLaCarga() {
    GrillaDePrueba g;
    g.Movimientos(12);
    g.Cargar(Movimientos, 5);
    auto* cancelar = g.grilla->findChild<QPushButton*>(QStringLiteral("CmdCancel"));
    bool visible = false;
    // This hook runs whenever the load processes events. It records that CmdCancel is visible and
    // then clicks it.
    g.dialogos.AlProcesarEventos = [&] {
        visible = cancelar->isVisibleTo(g.grilla.get());
        cancelar->click();
    };
    g.Sentencias.clear();
    g.grilla->PresionarBoton(QStringLiteral("ACTUALIZAR"));
    QVERIFY(visible);
    // The load stops before any statement is sent, so the first page 1 to 5 stays on screen and
    // the button is hidden again.
    QVERIFY(g.Sentencias.isEmpty());
    QCOMPARE(IdsMostrados(g), (QStringList{"1", "2", "3", "4", "5"}));
    QVERIFY(!cancelar->isVisibleTo(g.grilla.get()));
}

// An ordering that is not a list of columns is paged by the server's own
// statement, translated for the embedded engine.
void PruebaTsDbGrid::ordenPorExpresionUsaLaSentenciaDelServidor() {
    GrillaDePrueba g;
    g.Movimientos(12);
    // "0 - IMPORTE" is an expression, not a column, so the embedded engine cannot key on it. The
    // IDs shown must follow that expression's order.
    g.Cargar(QStringLiteral("SELECT NROSOCIO, IMPORTE FROM V_MV_TARJETAS ORDER BY 0 - IMPORTE"), 5);
    QCOMPARE(IdsMostrados(g), (QStringList{"12", "11", "10", "9", "8"}));
    g.grilla->findChild<QToolButton*>(QStringLiteral("cmdSiguiente"))->click();
    QCOMPARE(IdsMostrados(g), (QStringList{"7", "6", "5", "4", "3"}));
    // Page 2 is fetched with the server form, excluding the first 5 keys.
    QVERIFY(g.Sentencias.back().contains(QStringLiteral("NOT IN (SELECT TOP 5 ID")));
    QVERIFY(g.dialogos.Mensajes().isEmpty());
}

QTEST_MAIN(PruebaTsDbGrid)
#include "tst_tsdbgrid.moc"
