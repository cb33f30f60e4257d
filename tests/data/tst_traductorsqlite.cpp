// The SQL Server -> SQLite translation, statement by statement and script by
// script, with a small column catalogue standing in for the database.

#include <QHash>
#include <QTest>

#include "TraductorSqlite.h"

namespace {

// Date columns by table; other columns listed are text or numbers.
std::optional<bool> Catalogo(const QString& tabla, const QString& columna) {
    // Lookups upper-case both the table and the column, so the case written in a statement does
    // not matter. For example, "FhConciliacion" in the "update set" row finds FHCONCILIACION and
    // is treated as a date. MV_TRANSMISIONES lists FECHA as not a date while FECHA_DESDE is one,
    // so a column's type is resolved per table rather than by its name.
    static const QHash<QString, QHash<QString, bool>> tablas = {
        {QStringLiteral("V_MV_TARJETAS"),
         {{QStringLiteral("ID"), false},
          {QStringLiteral("CUENTA"), false},
          {QStringLiteral("FECHAHORA"), true},
          {QStringLiteral("OBSERVACIONES"), false},
          {QStringLiteral("FHCONCILIACION"), true},
          {QStringLiteral("IMPORTE"), false}}},
        {QStringLiteral("V_MV_TARJETAS_CONC"),
         {{QStringLiteral("ID"), false},
          {QStringLiteral("CUENTA"), false},
          {QStringLiteral("FECHA"), true}}},
        {QStringLiteral("MV_TRANSMISIONES"),
         {{QStringLiteral("TIPO"), false},
          {QStringLiteral("FECHA"), false},
          {QStringLiteral("FECHA_DESDE"), true}}}};
    const auto tabla_ = tablas.constFind(tabla.toUpper());
    // The column is checked with contains() before value() because value() on a missing key would
    // give false. That would make an unknown column look like a known non-date column instead of
    // producing nullopt.
    if (tabla_ == tablas.constEnd() || !tabla_->contains(columna.toUpper()))
        return std::nullopt;
    // A known column yields true for a date and false for text or numbers; anything unknown has
    // already become nullopt.
    return tabla_->value(columna.toUpper());
}

} // namespace

// Each test slot is paired with a _data slot whose rows QtTest builds first; the test then runs
// once per row with that row's columns fetched by name.
class TstTraductorSqlite : public QObject {
    Q_OBJECT

private slots:
    void traducir_data();
    void traducir();
    void dividirLote_data();
    void dividirLote();
};

void TstTraductorSqlite::traducir_data() {
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<QString>("sqlite");

    // Row limits.
    QTest::newRow("top") << "SELECT TOP 1 * FROM V_MV_TARJETAS WHERE ID = 5"
                         << "SELECT * FROM V_MV_TARJETAS WHERE ID = 5 LIMIT 1";
    // LIMIT goes at the very end of the statement, after ORDER BY, wherever TOP appeared.
    QTest::newRow("top tras order by")
        << "SELECT TOP 10 CUENTA FROM V_MV_TARJETAS ORDER BY FECHAHORA DESC"
        << "SELECT CUENTA FROM V_MV_TARJETAS ORDER BY FECHAHORA DESC LIMIT 10";
    // A parenthesised count is unwrapped, so TOP (3) becomes LIMIT 3.
    QTest::newRow("top entre parentesis") << "SELECT TOP (3) ID FROM T"
                                          << "SELECT ID FROM T LIMIT 3";
    // TOP placed after DISTINCT is removed while DISTINCT stays in place.
    QTest::newRow("top distinct") << "SELECT DISTINCT TOP 2 CUENTA FROM T"
                                  << "SELECT DISTINCT CUENTA FROM T LIMIT 2";
    // Each SELECT gets its own LIMIT at the end of its own scope: the inner LIMIT 10 lands before
    // the closing parenthesis of the subquery and the outer LIMIT 5 at the end of the whole
    // statement.
    QTest::newRow("top anidado")
        << "SELECT TOP 5 * FROM T WHERE ID NOT IN (SELECT TOP 10 ID FROM T ORDER BY ID) ORDER BY ID"
        << "SELECT * FROM T WHERE ID NOT IN (SELECT ID FROM T ORDER BY ID LIMIT 10) ORDER BY ID "
           "LIMIT 5";
    // The outer query has no TOP and so gets no LIMIT, while both inner ones do. The doubled
    // spaces of the input survive because the comparison is exact.
    QTest::newRow("pagina de la grilla")
        << "SELECT [CUENTA], ID FROM (SELECT TOP 2000 *  FROM V_MV_TARJETAS WHERE ID NOT IN "
           "(SELECT TOP 2000 ID FROM V_MV_TARJETAS  ORDER BY FECHAHORA) ORDER BY FECHAHORA) AS "
           "Paginacion  ORDER BY FECHAHORA"
        << "SELECT \"CUENTA\", ID FROM (SELECT *  FROM V_MV_TARJETAS WHERE ID NOT IN (SELECT ID "
           "FROM V_MV_TARJETAS  ORDER BY FECHAHORA LIMIT 2000) ORDER BY FECHAHORA LIMIT 2000) AS "
           "Paginacion  ORDER BY FECHAHORA";
    // The closing parentheses of the rewritten length(rtrim(...)) must not be taken for the end of
    // a subquery, otherwise LIMIT 1 would land inside the call.
    QTest::newRow("top tras funcion reescrita")
        << "SELECT TOP 1 ID FROM T ORDER BY LEN(CUENTA)"
        << "SELECT ID FROM T ORDER BY length(rtrim(CUENTA)) LIMIT 1";
    // Text inside single quotes is never rewritten, so no LIMIT is produced from it.
    QTest::newRow("top dentro de comillas") << "SELECT 'TOP 5' FROM T"
                                            << "SELECT 'TOP 5' FROM T";

    // DELETE and INSERT without their keyword.
    QTest::newRow("delete sin from") << "DELETE V_MV_TARJETAS WHERE ID = 5"
                                     << "DELETE FROM V_MV_TARJETAS WHERE ID = 5";
    // A DELETE naming only a table, with no WHERE, still gains FROM.
    QTest::newRow("delete tabla sola") << "DELETE MV_ASIENTOS"
                                       << "DELETE FROM MV_ASIENTOS";
    // An existing FROM is kept as it is and not doubled.
    QTest::newRow("delete con from") << "DELETE FROM T WHERE ID = 1"
                                     << "DELETE FROM T WHERE ID = 1";
    QTest::newRow("insert sin into") << "INSERT T (A) VALUES (1)"
                                     << "INSERT INTO T (A) VALUES (1)";

    // CONVERT and CAST.
    QTest::newRow("convert 103") << "SELECT CONVERT(NVARCHAR,FECHAHORA,103) AS F FROM T"
                                 << "SELECT strftime('%d/%m/%Y', FECHAHORA) AS F FROM T";
    // The length given to VARCHAR is ignored for a styled date conversion, and the bracketed
    // column is quoted as usual.
    QTest::newRow("convert varchar(10) 103")
        << "SELECT CONVERT(VARCHAR(10), [FECHAHORA], 103) FROM T"
        << "SELECT strftime('%d/%m/%Y', \"FECHAHORA\") FROM T";
    // CHAR(5) keeps only the first five characters of the time, so "10:22:33" becomes "10:22".
    QTest::newRow("convert char(5) 108 recorta")
        << "SELECT CONVERT(CHAR(5),FECHAHORA,108) FROM T"
        << "SELECT substr(strftime('%H:%M:%S', FECHAHORA), 1, 5) FROM T";
    // Converting to day-first text and back to DATETIME amounts to the day at midnight. The
    // literal it is compared with is then a date too, read day-first: '01/02/2007' becomes 1
    // February.
    QTest::newRow("convert fecha de la fecha")
        << "SELECT * FROM V_MV_TARJETAS WHERE CONVERT(DATETIME,CONVERT(NVARCHAR,FECHAHORA,103)) "
           ">='01/02/2007'"
        << "SELECT * FROM V_MV_TARJETAS WHERE strftime('%Y-%m-%d 00:00:00', FECHAHORA) "
           ">='2007-02-01 00:00:00'";
    // Without a style, a conversion to NVARCHAR is a plain cast to TEXT.
    QTest::newRow("convert nvarchar sin estilo") << "SELECT CONVERT(NVARCHAR,ID) FROM T"
                                                 << "SELECT CAST(ID AS TEXT) FROM T";
    QTest::newRow("convert int") << "SELECT CONVERT(INT,NUMERO) FROM T"
                                 << "SELECT CAST(NUMERO AS INTEGER) FROM T";
    // A literal converted to DATETIME is rewritten at translation time, day-first, with the time
    // filled as midnight.
    QTest::newRow("convert datetime literal")
        << "SELECT * FROM T WHERE X = CONVERT(DATETIME,'31/12/2007')"
        << "SELECT * FROM T WHERE X = '2007-12-31 00:00:00'";
    // A column's value is unknown when translating, so its conversion is left to fecha_iso when
    // the statement runs.
    QTest::newRow("convert datetime de columna") << "SELECT CONVERT(DATETIME, FECHA) FROM T"
                                                 << "SELECT fecha_iso(FECHA) FROM T";
    // '1/2/2007 10:05' is read as 1 February, and the missing seconds become :00.
    QTest::newRow("cast a datetime") << "SELECT CAST('1/2/2007 10:05' AS DATETIME)"
                                     << "SELECT '2007-02-01 10:05:00'";
    // The declared length is dropped along with the type, which becomes TEXT.
    QTest::newRow("cast a varchar") << "SELECT CAST(ID AS VARCHAR(10)) FROM T"
                                    << "SELECT CAST(ID AS TEXT) FROM T";

    // Functions.
    QTest::newRow("substring") << "SELECT SUBSTRING(IDCOMPROBANTE,1,4) FROM T"
                               << "SELECT substr(IDCOMPROBANTE,1,4) FROM T";
    QTest::newRow("isnull") << "SELECT ISNULL(CONCILIACION,0) FROM T"
                            << "SELECT ifnull(CONCILIACION,0) FROM T";
    // LEN ignores trailing blanks in SQL Server, so rtrim is applied before length.
    QTest::newRow("len") << "SELECT LEN(CUENTA) FROM T"
                         << "SELECT length(rtrim(CUENTA)) FROM T";
    QTest::newRow("len anidado") << "SELECT LEN(SUBSTRING(A, 1, 3)) FROM T"
                                 << "SELECT length(rtrim(substr(A, 1, 3))) FROM T";
    // The argument order is swapped: CHARINDEX takes the searched-for text first, instr takes it
    // second.
    QTest::newRow("charindex") << "SELECT CHARINDEX('-', CUENTA) FROM T"
                               << "SELECT instr(CUENTA, '-') FROM T";
    // With a start position the search runs inside substr and the offset is added back. For CUENTA
    // '1-2-3' with start 3, substr gives '2-3' and instr gives 2, so the result is 2 + 3 - 1 = 4,
    // the second dash. Not found gives 0, and max(…, 1) treats starts below 1 as 1.
    QTest::newRow("charindex desde")
        << "SELECT CHARINDEX('-', CUENTA, 3) FROM T"
        << "SELECT (CASE WHEN instr(substr(CUENTA, max(3, 1)), '-') > 0 THEN "
           "instr(substr(CUENTA, max(3, 1)), '-') + max(3, 1) - 1 ELSE 0 END) FROM T";
    // GETDATE becomes the current local time.
    QTest::newRow("getdate") << "SELECT GETDATE()"
                             << "SELECT datetime('now','localtime')";
    // DATALENGTH becomes length without rtrim, so trailing blanks count.
    QTest::newRow("datalength") << "SELECT DATALENGTH(A) FROM T"
                                << "SELECT length(A) FROM T";
    // Functions SQLite already has are left untouched.
    QTest::newRow("upper y ltrim quedan") << "SELECT UPPER(LTRIM(RTRIM(A))) FROM T"
                                          << "SELECT UPPER(LTRIM(RTRIM(A))) FROM T";
    // RIGHT becomes a negative start position counted from the end; for a length of 1 that is the
    // last character.
    QTest::newRow("left y right") << "SELECT LEFT(A, 4), RIGHT(A, 1) FROM T"
                                  << "SELECT substr(A, 1, 4), substr(A, -(1)) FROM T";

    // Concatenation.
    QTest::newRow("mas con literal") << "SELECT CUENTA + ' - ' + NROSOCIO FROM T"
                                     << "SELECT CUENTA || ' - ' || NROSOCIO FROM T";
    // A function that yields text also makes + a concatenation.
    QTest::newRow("mas con funcion de texto") << "SELECT CONVERT(NVARCHAR,ID) + CUENTA FROM T"
                                              << "SELECT CAST(ID AS TEXT) || CUENTA FROM T";
    // With no text operand, + stays arithmetic.
    QTest::newRow("mas numerico") << "UPDATE T SET A = A + 1, B = C + D"
                                  << "UPDATE T SET A = A + 1, B = C + D";
    QTest::newRow("mas dentro de comillas") << "SELECT 'a+b' FROM T"
                                            << "SELECT 'a+b' FROM T";

    // Names, owners, hints, comments.
    QTest::newRow("corchetes") << "SELECT [NUMERO ASIENTO] FROM [MV_ASIENTOS]"
                               << "SELECT \"NUMERO ASIENTO\" FROM \"MV_ASIENTOS\"";
    QTest::newRow("corchetes dentro de comillas") << "SELECT '[x]' FROM T"
                                                  << "SELECT '[x]' FROM T";
    QTest::newRow("dbo") << "SELECT * FROM dbo.MA_CUENTAS"
                         << "SELECT * FROM MA_CUENTAS";
    // The hint is removed together with its WITH and parentheses.
    QTest::newRow("nolock") << "SELECT * FROM MA_CUENTAS WITH (NOLOCK) WHERE A = 1"
                            << "SELECT * FROM MA_CUENTAS WHERE A = 1";
    // A line comment is copied verbatim, so neither the TOP nor the brackets in it are translated.
    QTest::newRow("comentario intacto") << "SELECT A -- TOP 5 [x]\nFROM T"
                                        << "SELECT A -- TOP 5 [x]\nFROM T";
    QTest::newRow("prefijo N") << "SELECT * FROM T WHERE A = N'ñ'"
                               << "SELECT * FROM T WHERE A = 'ñ'";

    // LIKE patterns from LiteralSql::PatronLike.
    QTest::newRow("like con escapes") << "SELECT * FROM T WHERE A LIKE '%50[%]_x[_]%'"
                                      << "SELECT * FROM T WHERE A LIKE '%50\\%_x\\_%' ESCAPE '\\'";
    // [[] becomes a plain [, and a literal backslash is doubled because the backslash is now the
    // escape character.
    QTest::newRow("like corchete y barra") << "SELECT * FROM T WHERE A LIKE '[[]a\\b%'"
                                           << "SELECT * FROM T WHERE A LIKE '[a\\\\b%' ESCAPE '\\'";
    // A pattern with no bracket and no backslash stays as it is, with no ESCAPE clause.
    QTest::newRow("like sin escapes") << "SELECT * FROM T WHERE A LIKE 'ab%'"
                                      << "SELECT * FROM T WHERE A LIKE 'ab%'";
    // A pattern in parentheses passes through unchanged, keeping the input's mixed-case keywords.
    QTest::newRow("like entre parentesis")
        << "Select * from v_ta_Unidadnegocio where codigo like ('A%') order by Codigo"
        << "Select * from v_ta_Unidadnegocio where codigo like ('A%') order by Codigo";

    // Transactions and session statements; every transaction writes, so it
    // takes the write lock as it begins.
    QTest::newRow("begin transaction") << "BEGIN TRANSACTION"
                                       << "BEGIN IMMEDIATE";
    // The short TRAN form and lower case give the same result.
    QTest::newRow("begin tran") << "begin tran"
                                << "BEGIN IMMEDIATE";
    QTest::newRow("commit transaction") << "COMMIT TRANSACTION"
                                        << "COMMIT";
    QTest::newRow("rollback tran") << "ROLLBACK TRAN"
                                   << "ROLLBACK";
    // Session settings with no SQLite counterpart translate to an empty string.
    QTest::newRow("set nocount") << "SET NOCOUNT ON"
                                 << "";
    // The batch separator translates to an empty string as well.
    QTest::newRow("go") << "GO"
                        << "";

    // Tables created in the server's terms.
    QTest::newRow("create table")
        << "CREATE TABLE T (ID INT, NOMBRE VARCHAR(30), [OBS X] NVARCHAR(5) NULL, C TEXT COLLATE "
           "BINARY)"
        << "CREATE TABLE T (ID INT, NOMBRE VARCHAR(30) COLLATE NOCASE, \"OBS X\" NVARCHAR(5) NULL "
           "COLLATE NOCASE, C TEXT COLLATE BINARY, CONSTRAINT \"largo_NOMBRE\" CHECK "
           "(length(\"NOMBRE\") <= 30), CONSTRAINT \"largo_OBS X\" CHECK (length(\"OBS X\") <= 5))";

    // Dates: day-first literals only where they meet a date.
    QTest::newRow("#fecha#") << "SELECT * FROM T WHERE F = #31/12/2007#"
                             << "SELECT * FROM T WHERE F = '2007-12-31 00:00:00'";
    // Values match columns by position. CUENTA is text, so its date-like value stays; FECHAHORA is
    // a date, so '31/12/07 10:22' becomes 2007 with seconds added; OBSERVACIONES stays as text.
    QTest::newRow("insert por posicion")
        << "INSERT INTO V_MV_TARJETAS (CUENTA,FECHAHORA,OBSERVACIONES) VALUES "
           "('01/02/2007','31/12/07 10:22','31/12/2007')"
        << "INSERT INTO V_MV_TARJETAS (CUENTA,FECHAHORA,OBSERVACIONES) VALUES "
           "('01/02/2007','2007-12-31 10:22:00','31/12/2007')";
    // VALUES with no space before it still works, and '5/1/2008' is read day-first as 5 January.
    QTest::newRow("insert cabecera")
        << "INSERT INTO V_MV_TARJETAS_CONC (ID,CUENTA,FECHA) VALUES(3,'1.1.01','5/1/2008')"
        << "INSERT INTO V_MV_TARJETAS_CONC (ID,CUENTA,FECHA) VALUES(3,'1.1.01','2008-01-05 "
           "00:00:00')";
    // In this table FECHA is text in the catalogue, so only FECHA_DESDE is converted.
    QTest::newRow("insert fecha de texto")
        << "INSERT INTO MV_TRANSMISIONES (TIPO,FECHA,FECHA_DESDE) VALUES('C','31/12/2007','"
           "30/12/2007')"
        << "INSERT INTO MV_TRANSMISIONES (TIPO,FECHA,FECHA_DESDE) VALUES('C','31/12/2007','"
           "2007-12-30 00:00:00')";
    // Assignments in SET count like comparisons: the date column is converted and the text column
    // keeps its date-like value.
    QTest::newRow("update set")
        << "UPDATE V_MV_TARJETAS SET CONCILIACION  = 1, FhConciliacion = '31/12/07 23:59', "
           "OBSERVACIONES = '01/01/2001' WHERE ID = 4"
        << "UPDATE V_MV_TARJETAS SET CONCILIACION  = 1, FhConciliacion = '2007-12-31 23:59:00', "
           "OBSERVACIONES = '01/01/2001' WHERE ID = 4";
    // Aliases resolve to their tables: C.FECHA is a date in V_MV_TARJETAS_CONC, while M.FECHA is
    // text in MV_TRANSMISIONES.
    QTest::newRow("comparacion con calificador")
        << "SELECT * FROM V_MV_TARJETAS_CONC C, MV_TRANSMISIONES M WHERE C.FECHA >= '1/1/2007' "
           "AND M.FECHA = '1/1/2007'"
        << "SELECT * FROM V_MV_TARJETAS_CONC C, MV_TRANSMISIONES M WHERE C.FECHA >= '2007-01-01 "
           "00:00:00' AND M.FECHA = '1/1/2007'";
    // A literal is converted whichever side of the comparison the date column is on.
    QTest::newRow("literal a la izquierda")
        << "SELECT * FROM V_MV_TARJETAS WHERE '31/12/2007 23:59:59' > FECHAHORA"
        << "SELECT * FROM V_MV_TARJETAS WHERE '2007-12-31 23:59:59' > FECHAHORA";
    // Both BETWEEN bounds are converted.
    QTest::newRow("between")
        << "SELECT * FROM V_MV_TARJETAS WHERE FECHAHORA BETWEEN '1/1/2007' AND '31/1/2007'"
        << "SELECT * FROM V_MV_TARJETAS WHERE FECHAHORA BETWEEN '2007-01-01 00:00:00' AND "
           "'2007-01-31 00:00:00'";
    QTest::newRow("texto no se toca")
        << "SELECT * FROM V_MV_TARJETAS WHERE OBSERVACIONES = '31/12/2007'"
        << "SELECT * FROM V_MV_TARJETAS WHERE OBSERVACIONES = '31/12/2007'";
    // 31 February does not exist, so the literal is left unchanged instead of being turned into
    // some other date.
    QTest::newRow("fecha invalida queda")
        << "SELECT * FROM V_MV_TARJETAS WHERE FECHAHORA = '31/02/2007'"
        << "SELECT * FROM V_MV_TARJETAS WHERE FECHAHORA = '31/02/2007'";
    QTest::newRow("select de grilla con filtros")
        << "SELECT CUENTA,FECHAHORA ,NROSOCIO AS TARJETA FROM V_MV_TARJETAS  WHERE "
           "CONVERT(DATETIME,CONVERT(NVARCHAR,FECHAHORA,103)) <='31/12/2007' AND CUENTA >='1' "
           "ORDER BY FECHAHORA"
        << "SELECT CUENTA,FECHAHORA ,NROSOCIO AS TARJETA FROM V_MV_TARJETAS  WHERE "
           "strftime('%Y-%m-%d 00:00:00', FECHAHORA) <='2007-12-31 00:00:00' AND CUENTA >='1' "
           "ORDER BY FECHAHORA";
}

void TstTraductorSqlite::traducir() {
    QFETCH(QString, servidor);
    QFETCH(QString, sqlite);
    const TraductorSqlite traductor(Catalogo);
    // The comparison is of whole strings, so spacing and letter case in the output must match
    // exactly.
    QCOMPARE(traductor.Traducir(servidor), sqlite);
}

void TstTraductorSqlite::dividirLote_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("sentencias");

    // Statements on separate lines are split at each statement keyword, with the line breaks
    // removed. The empty quoted strings stay inside their statement.
    QTest::newRow("borrado del cupon")
        << "BEGIN TRANSACTION\r\nDELETE V_MV_TARJETAS WHERE ID = 5\r\nDELETE MV_ASIENTOS WHERE "
           "TC='' AND SUCURSAL=''"
        << QStringList{"BEGIN TRANSACTION", "DELETE V_MV_TARJETAS WHERE ID = 5",
                       "DELETE MV_ASIENTOS WHERE TC='' AND SUCURSAL=''"};
    // A semicolon separates statements, but neither a semicolon nor DELETE inside quotes does.
    QTest::newRow("punto y coma y comillas")
        << "INSERT INTO T VALUES ('a;b DELETE');UPDATE T SET A = 'x'"
        << QStringList{"INSERT INTO T VALUES ('a;b DELETE')", "UPDATE T SET A = 'x'"};
    // The leading blank line yields no empty statement, and SET after UPDATE does not begin a new
    // one.
    QTest::newRow("update set no corta")
        << "\r\nUPDATE V_MV_TARJETAS SET CONCILIACION=2 WHERE ID =1\r\nUPDATE V_MV_TARJETAS SET "
           "CONCILIACION=2 WHERE ID =2"
        << QStringList{"UPDATE V_MV_TARJETAS SET CONCILIACION=2 WHERE ID =1",
                       "UPDATE V_MV_TARJETAS SET CONCILIACION=2 WHERE ID =2"};
    // Splitting keeps the raw text of SET NOCOUNT and GO; only translation turns them into empty
    // strings.
    QTest::newRow("set nocount y go")
        << "SET NOCOUNT ON\nGO\nSELECT 1" << QStringList{"SET NOCOUNT ON", "GO", "SELECT 1"};
    // A SELECT that feeds an INSERT, or that follows UNION, stays in the same statement; the
    // SELECT on the next line begins a new one.
    QTest::newRow("insert select y union")
        << "INSERT INTO T (A) SELECT A FROM U UNION SELECT B FROM V\nSELECT * FROM T"
        << QStringList{"INSERT INTO T (A) SELECT A FROM U UNION SELECT B FROM V",
                       "SELECT * FROM T"};
    // With no separators at all, the split comes at DROP and CREATE but not at a SELECT in
    // parentheses or after AS. The trailing blank is trimmed.
    QTest::newRow("subconsulta entre parentesis")
        << "DELETE T WHERE ID IN (SELECT ID FROM U) DROP VIEW V1 CREATE VIEW V1 AS SELECT * FROM "
           "MA_CUENTAS "
        << QStringList{"DELETE T WHERE ID IN (SELECT ID FROM U)", "DROP VIEW V1",
                       "CREATE VIEW V1 AS SELECT * FROM MA_CUENTAS"};
    // A bracketed name that spells a keyword does not begin a statement.
    QTest::newRow("corchetes") << "SELECT [DELETE] FROM T\nCOMMIT TRAN"
                               << QStringList{"SELECT [DELETE] FROM T", "COMMIT TRAN"};
    // ON DELETE in a foreign key clause does not begin a statement.
    QTest::newRow("on delete de una clave")
        << "CREATE TABLE H (P INT REFERENCES T(ID) ON DELETE SET NULL)\nSELECT 1"
        << QStringList{"CREATE TABLE H (P INT REFERENCES T(ID) ON DELETE SET NULL)", "SELECT 1"};
}

void TstTraductorSqlite::dividirLote() {
    QFETCH(QString, script);
    QFETCH(QStringList, sentencias);
    // DividirLote is called with no catalogue, and the result is compared as an ordered list.
    QCOMPARE(TraductorSqlite::DividirLote(script), sentencias);
}

QTEST_GUILESS_MAIN(TstTraductorSqlite)
#include "tst_traductorsqlite.moc"
