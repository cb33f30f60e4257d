// The texts the paged grid composes: aliases, WHERE and FROM parts of a page,
// ordering clauses, search conditions and the embedded engine's sort keys.

#include <QtTest>

#include "PaginadorEmbebido.h"
#include "SentenciasGrilla.h"

using namespace SentenciasGrilla;

// A QtTest case with no grid or database, only the text functions. Each slot whose name ends in
// _data fills the rows that QFETCH and QTEST read in the slot of the same name without the suffix.
class PruebaSentenciasGrilla : public QObject {
    Q_OBJECT
private slots:
    void equivalencias_data();
    void equivalencias();
    void equiCampoYExpansion();
    void wherePagina_data();
    void wherePagina();
    void sentenciaPagina_data();
    void sentenciaPagina();
    void ordenAcumulado();
    void ordenNatural_data();
    void ordenNatural();
    void condicionBusquedaEsSegura_data();
    void condicionBusquedaEsSegura();
    void clavesDeOrden_data();
    void clavesDeOrden();
};

// Each row pairs a SELECT with the "campo=alias" texts that ArmarEquivalencias should give, in the
// order of the select list. Items without AS give no pair. A plain name gains brackets on both
// sides, while a dotted name such as X.Y keeps its own form.
void PruebaSentenciasGrilla::equivalencias_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("pares"); // "campo=alias", the closing empty pair included
    // NROSOCIO AS TARJETA gives "[NROSOCIO]=[TARJETA]". IMPORTE has no alias, so the list ends
    // right after that pair with the closing "=".
    QTest::newRow("simple") << "SELECT NROSOCIO AS TARJETA, IMPORTE FROM V_MV_TARJETAS "
                            << QStringList{"[NROSOCIO]=[TARJETA]", "="};
    // A lowercase "as" is still recognised. A comma with no blank after it ("TARJETA,IMPORTE")
    // still ends the item.
    QTest::newRow("coma pegada") << "SELECT ID, NROSOCIO as TARJETA,IMPORTE FROM T "
                                 << QStringList{"[NROSOCIO]=[TARJETA]", "="};
    // A name already in brackets keeps a single pair of them. An alias with a blank inside,
    // "Cuenta Nro", survives whole.
    QTest::newRow("corchetes") << "SELECT [CUENTA] AS [Cuenta Nro], X.Y AS Z FROM T "
                               << QStringList{"[CUENTA]=[Cuenta Nro]", "X.Y=[Z]", "="};
    // The whole item before AS: a literal or an expression is no column name.
    QTest::newRow("literal y expresion")
        << "SELECT ID, 'a b' AS NOMBRE, 'x'' as y' AS OTRO, IMPORTE * 2 AS DOBLE, "
           "CAST(ID AS VARCHAR(10)) AS TEXTO FROM T ORDER BY NOMBRE"
        << QStringList{"'a b'=[NOMBRE]", "'x'' as y'=[OTRO]", "IMPORTE * 2=[DOBLE]",
                       "CAST(ID AS VARCHAR(10))=[TEXTO]", "="};
    // TOP 5 is not part of any item. The AS M inside the parenthesised subquery gives no pair of
    // its own; only the outer AS MAXIMO does, with the whole subquery as the field.
    QTest::newRow("top y subconsulta")
        << "SELECT TOP 5 ID, (SELECT MAX(ID) AS M FROM U) AS MAXIMO FROM T "
        << QStringList{"(SELECT MAX(ID) AS M FROM U)=[MAXIMO]", "="};
    // A list with no alias at all still yields the closing empty pair, so the expected list is
    // never empty.
    QTest::newRow("sin alias") << "SELECT A, B FROM T " << QStringList{"="};
}

// Joins Campo and Alias of every returned element with '=' and compares the whole list, so order,
// count and the closing empty element all count.
void PruebaSentenciasGrilla::equivalencias() {
    QFETCH(QString, sql);
    QStringList obtenidos;
    for (const Equivalencia& par : ArmarEquivalencias(sql))
        obtenidos << par.Campo + QLatin1Char('=') + par.Alias;
    QTEST(obtenidos, "pares");
}

// EquiCampo's third argument picks the direction: false maps an alias to its field, true maps a
// field to its alias. ExpandirAlias rewrites a field list in place.
void PruebaSentenciasGrilla::equiCampoYExpansion() {
    const auto lista =
        ArmarEquivalencias(QStringLiteral("SELECT NROSOCIO AS TARJETA, IMPORTE FROM T "));
    QCOMPARE(EquiCampo(lista, QStringLiteral("[TARJETA]"), false), QStringLiteral("[NROSOCIO]"));
    // The lookup ignores case: "[tarjeta]" still finds the TARJETA pair.
    QCOMPARE(EquiCampo(lista, QStringLiteral("[tarjeta]"), false), QStringLiteral("[NROSOCIO]"));
    QCOMPARE(EquiCampo(lista, QStringLiteral("[NROSOCIO]"), true), QStringLiteral("[TARJETA]"));
    // A name that no pair holds comes back unchanged rather than empty.
    QCOMPARE(EquiCampo(lista, QStringLiteral("[IMPORTE]"), false), QStringLiteral("[IMPORTE]"));
    QString campos = QStringLiteral("[TARJETA], [IMPORTE], ID");
    // ExpandirAlias both changes campos and returns the new text. The next two checks need both
    // results to be the same string.
    const QString devuelta = ExpandirAlias(campos, lista);
    // Only the aliased item becomes "field as alias". "[IMPORTE]" and the unbracketed ID stay as
    // they were.
    QCOMPARE(campos, QStringLiteral("[NROSOCIO] as [TARJETA], [IMPORTE], ID"));
    QCOMPARE(devuelta, campos);

    // A date alias inside its conversion; a literal; swapped names.
    const auto otra = ArmarEquivalencias(
        QStringLiteral("SELECT FECHAHORA AS FECHA, 'a b' AS NOMBRE, CUENTA AS NROSOCIO, "
                       "NROSOCIO AS CUENTA FROM T "));
    // The input starts with a blank that the expected result lacks. The [FECHA] inside CONVERT
    // becomes [FECHAHORA], but the AS [FECHA] after it keeps the alias.
    QString conFecha = QStringLiteral(" CONVERT(NVARCHAR,[FECHA],103) AS [FECHA], [NOMBRE], "
                                      "[NROSOCIO], [CUENTA], ID");
    // The swapped names are each replaced once. [NROSOCIO] turns into "[CUENTA] as [NROSOCIO]" and
    // is not then rewritten again through the CUENTA pair, so the two substitutions do not chain.
    QCOMPARE(ExpandirAlias(conFecha, otra),
             QStringLiteral("CONVERT(NVARCHAR,[FECHAHORA],103) AS [FECHA], 'a b' as [NOMBRE], "
                            "[CUENTA] as [NROSOCIO], [NROSOCIO] as [CUENTA], ID"));
    // In an ordering, a literal's alias is replaced by the literal in parentheses, "('a b')". A
    // bare FECHA is matched and gets [FECHAHORA]. The direction word and the unaliased ID pass
    // through.
    QCOMPARE(OrdenConCampos(QStringLiteral(" Order by [NOMBRE] Desc, FECHA, ID"), otra),
             QStringLiteral(" Order by ('a b') Desc, [FECHAHORA], ID"));
}

// ArmarWherePagina keeps the SELECT's own WHERE, stops before ORDER BY and joins the search filter
// with AND. With no WHERE, the filter alone follows " where ". With neither, the result is empty.
void PruebaSentenciasGrilla::wherePagina_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QString>("where");
    const QString filtro = QStringLiteral(" CONVERT(NVARCHAR,[A]) LIKE '%x%'");
    QTest::newRow("sin where ni filtro") << "SELECT A FROM T "
                                         << ""
                                         << "";
    QTest::newRow("sin where con filtro") << "SELECT A FROM T " << filtro << " where " + filtro;
    // The original "WHERE B = 1 " comes back with its case and its trailing blank, and the ORDER
    // BY part is dropped.
    QTest::newRow("where y orden") << "SELECT A FROM T WHERE B = 1 ORDER BY A "
                                   << ""
                                   << "WHERE B = 1 ";
    // The kept "where B = 1 " plus " AND " leaves two blanks before AND. The expected text has to
    // match that spacing exactly.
    QTest::newRow("where, orden y filtro")
        << "SELECT A FROM T where B = 1 Order by A " << filtro << "where B = 1  AND " + filtro;
}

void PruebaSentenciasGrilla::wherePagina() {
    QFETCH(QString, sql);
    QFETCH(QString, filtro);
    QTEST(ArmarWherePagina(sql, filtro), "where");
}

// Server paging wraps the table as "TOP PageSize rows whose key is NOT IN the first
// (Pagina-1)*PageSize keys". The inner select repeats the query's WHERE, the search filter and the
// ordering, so both selects see rows in the same order.
void PruebaSentenciasGrilla::sentenciaPagina_data() {
    QTest::addColumn<bool>("oracle");
    QTest::addColumn<int>("pagina");
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QString>("orden");
    QTest::addColumn<QString>("texto");
    const QString f = QStringLiteral(" CONVERT(NVARCHAR,[NROSOCIO]) LIKE '%7%'");
    // Page 1 of 2000 gives an inner TOP 0, which excludes nothing.
    QTest::newRow("primera") << false << 1 << ""
                             << ""
                             << " FROM (SELECT TOP 2000 *  FROM V_MV_TARJETAS WHERE ID NOT IN "
                                "(SELECT TOP 0 ID FROM V_MV_TARJETAS WHERE TIPO = 'RTA'   ) "
                                " and TIPO = 'RTA'   ) AS Paginacion ";
    // Page 2 gives an inner TOP (2-1)*2000 = 2000. The ordering appears inside the inner select
    // and again in the outer one.
    QTest::newRow("segunda") << false << 2 << ""
                             << " Order by [IMPORTE] Desc "
                             << " FROM (SELECT TOP 2000 *  FROM V_MV_TARJETAS WHERE ID NOT IN "
                                "(SELECT TOP 2000 ID FROM V_MV_TARJETAS WHERE TIPO = 'RTA'    "
                                "Order by [IMPORTE] Desc )  and TIPO = 'RTA'    Order by [IMPORTE] "
                                "Desc ) AS Paginacion ";
    // Page 3 gives TOP (3-1)*2000 = 4000. The filter goes after TIPO with AND in the inner WHERE,
    // and before TIPO with "and" in the outer one.
    QTest::newRow("filtro y orden")
        << false << 3 << f << " Order by [CUENTA] Asc "
        << " FROM (SELECT TOP 2000 *  FROM V_MV_TARJETAS WHERE ID NOT IN (SELECT TOP 4000 ID "
           "FROM V_MV_TARJETAS WHERE TIPO = 'RTA'   AND  CONVERT(NVARCHAR,[NROSOCIO]) LIKE '%7%'  "
           "Order by [CUENTA] Asc )  and  CONVERT(NVARCHAR,[NROSOCIO]) LIKE '%7%' and TIPO = "
           "'RTA'    Order by [CUENTA] Asc ) AS Paginacion ";
    // The Oracle form has no TOP. It bounds both selects with ROWNUM<=2000 (page 2 of 2000 makes
    // both bounds 2000) and names the derived table without AS.
    QTest::newRow("oracle") << true << 2 << ""
                            << ""
                            << " FROM (SELECT *  FROM V_MV_TARJETAS WHERE ROWNUM<=2000 AND ID NOT "
                               "IN (SELECT ID FROM V_MV_TARJETAS WHERE TIPO = 'RTA'   AND  "
                               "ROWNUM<=2000 )  and TIPO = 'RTA'   )  Paginacion ";
}

// WherePagina is filled by ArmarWherePagina from the same Sql and filter. The expected texts
// therefore also depend on that function's spacing.
void PruebaSentenciasGrilla::sentenciaPagina() {
    QFETCH(bool, oracle);
    QFETCH(int, pagina);
    QFETCH(QString, filtro);
    QFETCH(QString, orden);
    DatosPagina d;
    // The two trailing blanks of Sql show up as runs of blanks in every expected text.
    d.Sql = QStringLiteral("SELECT NROSOCIO, IMPORTE FROM V_MV_TARJETAS WHERE TIPO = 'RTA'  ");
    d.PrimaryKey = QStringLiteral("ID");
    d.PageSize = 2000;
    d.Pagina = pagina;
    d.OrderBy = orden;
    d.FiltroBusqueda = filtro;
    d.WherePagina = ArmarWherePagina(d.Sql, filtro);
    d.Oracle = oracle;
    QTEST(ArmarSentenciaPagina(d), "texto");
}

// X ascending, then Y descending, then X descending: the earlier X goes away.
void PruebaSentenciasGrilla::ordenAcumulado() {
    const QString sql = QStringLiteral("SELECT X, Y FROM T ");
    // The second argument is the direction (1 ascending, 2 descending; 3 and 0 are used further
    // down). The third argument is 2 for accumulating and 1 for a single ordering. The fourth is
    // the clause built so far.
    QString orden = ArmarOrden(sql, 1, 2, QString(), QStringLiteral("[X]"));
    QCOMPARE(orden, QStringLiteral(" Order by [X] Asc "));
    orden = ArmarOrden(sql, 2, 2, orden, QStringLiteral("[Y]"));
    QCOMPARE(orden, QStringLiteral(" Order by [X] Asc , [Y] Desc "));
    orden = ArmarOrden(sql, 2, 2, orden, QStringLiteral("[X]"));
    // Removing the earlier "[X] Asc" leaves the double blank after "Order by", and the new X term
    // goes last.
    QCOMPARE(orden, QStringLiteral(" Order by  [Y] Desc , [X] Desc "));
    // Single ordering replaces whatever was there.
    QCOMPARE(ArmarOrden(sql, 1, 1, orden, QStringLiteral("[Y]")),
             QStringLiteral(" Order by [Y] Asc "));
    // "None set" keeps the clause.
    QCOMPARE(ArmarOrden(sql, 3, 1, orden, QStringLiteral("[Y]")), orden);
}

// With direction 0, the clause passed in is ignored and ArmarOrden returns the ORDER BY of the
// SELECT itself, as written. If the SELECT has none, it returns an empty text.
void PruebaSentenciasGrilla::ordenNatural_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("orden");
    QTest::newRow("con orden") << "SELECT X FROM T WHERE A=1 Order by X DESC "
                               << " Order by X DESC ";
    QTest::newRow("sin orden") << "SELECT X FROM T WHERE A=1 "
                               << "";
}

void PruebaSentenciasGrilla::ordenNatural() {
    QFETCH(QString, sql);
    QTEST(ArmarOrden(sql, 0, 1, QStringLiteral(" Order by [Q] Asc "), QStringLiteral("[X]")),
          "orden");
}

// Text is matched with LIKE on an NVARCHAR conversion, wrapped in %. Dates are matched with
// equality. In both forms a quote is doubled.
void PruebaSentenciasGrilla::condicionBusquedaEsSegura_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("fecha");
    QTest::addColumn<QString>("condicion");
    QTest::newRow("texto") << "ab" << false << " CONVERT(NVARCHAR,[C]) LIKE '%ab%'";
    QTest::newRow("comilla") << "O'Brien" << false << " CONVERT(NVARCHAR,[C]) LIKE '%O''Brien%'";
    // %, _ and [ are each put inside brackets so LIKE takes them literally: "5%_[" becomes
    // "5[%][_][[]".
    QTest::newRow("comodines") << "5%_[" << false << " CONVERT(NVARCHAR,[C]) LIKE '%5[%][_][[]%'";
    QTest::newRow("fecha") << "01/02/2024" << true << " [C] = '01/02/2024'";
    QTest::newRow("fecha con comilla") << "1'" << true << " [C] = '1'''";
}

void PruebaSentenciasGrilla::condicionBusquedaEsSegura() {
    QFETCH(QString, texto);
    QFETCH(bool, fecha);
    QTEST(CondicionBusqueda(QStringLiteral("[C]"), texto, fecha), "condicion");
}

// ArmarClaves turns an ordering into keys for the embedded engine. It returns true only for a list
// of plain columns or of aliases of columns. The key column is appended ascending unless the list
// already ends with it.
void PruebaSentenciasGrilla::clavesDeOrden_data() {
    QTest::addColumn<QString>("orden");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<QStringList>("claves");
    // An empty ordering still yields the key alone, so every page has a total order.
    QTest::newRow("vacio") << "" << true << QStringList{"[ID] asc"};
    QTest::newRow("columna") << " Order by FECHAHORA  " << true
                             << QStringList{"[FECHAHORA] asc", "[ID] asc"};
    QTest::newRow("acumulado") << " Order by  [Y] Desc , [X] Desc " << true
                               << QStringList{"[Y] desc", "[X] desc", "[ID] asc"};
    // A final "ID Desc" already names the key, so no extra "[ID] asc" is added.
    QTest::newRow("clave descendente al final")
        << " Order by [A] Asc, ID Desc " << true << QStringList{"[A] asc", "[ID] desc"};
    // A function call is not a column, so the result is false.
    QTest::newRow("expresion") << " Order by CONVERT(NVARCHAR,[A]) " << false << QStringList{};
    // Aliases of SELECT ID, NROSOCIO AS TARJETA, 'x' AS LETRA, IMPORTE * 2 AS DOBLE.
    QTest::newRow("alias de columna")
        << " Order by TARJETA Desc " << true << QStringList{"[NROSOCIO] desc", "[ID] asc"};
    // LETRA stands for a literal and DOBLE for an expression. Neither can be a key, so both are
    // refused.
    QTest::newRow("alias de literal") << " Order by LETRA " << false << QStringList{};
    QTest::newRow("alias de expresion") << " Order by [DOBLE] " << false << QStringList{};
}

// The aliases come from a SELECT with the names used in the data rows. TARJETA becomes [NROSOCIO]
// through them.
void PruebaSentenciasGrilla::clavesDeOrden() {
    QFETCH(QString, orden);
    std::vector<PaginadorEmbebido::Clave> claves;
    const auto alias = ArmarEquivalencias(QStringLiteral(
        "SELECT ID, NROSOCIO AS TARJETA, 'x' AS LETRA, IMPORTE * 2 AS DOBLE FROM T"));
    QTEST(PaginadorEmbebido::ArmarClaves(orden, QStringLiteral("ID"), claves, alias), "valido");
    QFETCH(bool, valido);
    // When the result is false the keys are left unchecked, which is why those rows give empty
    // lists.
    if (!valido)
        return;
    QStringList obtenidas;
    for (const auto& c : claves)
        obtenidas << c.Expresion +
                         (c.Descendente ? QStringLiteral(" desc") : QStringLiteral(" asc"));
    QTEST(obtenidas, "claves");
}

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(PruebaSentenciasGrilla)
#include "tst_sentenciasgrilla.moc"
