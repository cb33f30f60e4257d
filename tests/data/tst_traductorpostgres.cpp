// The SQL Server -> PostgreSQL translation, statement by statement, with a
// small column catalogue standing in for the server's.

#include <QHash>
#include <QTest>

#include "TraductorPostgres.h"

namespace {

// Date columns by table; other columns listed are text or numbers.
std::optional<bool> Catalogo(const QString& tabla, const QString& columna) {
    // In MV_TRANSMISIONES, FECHA is flagged false while FECHA_DESDE is true. This is why the rows
    // below keep day-first text in FECHA but convert it in FECHA_DESDE.
    static const QHash<QString, QHash<QString, bool>> tablas = {
        {QStringLiteral("V_MV_TARJETAS"),
         {{QStringLiteral("ID"), false},
          {QStringLiteral("CUENTA"), false},
          {QStringLiteral("FECHAHORA"), true},
          {QStringLiteral("OBSERVACIONES"), false},
          {QStringLiteral("FHCONCILIACION"), true},
          {QStringLiteral("IMPORTE"), false}}},
        {QStringLiteral("MV_TRANSMISIONES"),
         {{QStringLiteral("TIPO"), false},
          {QStringLiteral("FECHA"), false},
          {QStringLiteral("FECHA_DESDE"), true}}}};
    // Names are upper-cased here too, and contains() tells an unknown column from one whose flag
    // is false.
    const auto t = tablas.constFind(tabla.toUpper());
    if (t == tablas.constEnd() || !t->contains(columna.toUpper()))
        return std::nullopt;
    return t->value(columna.toUpper());
}

// What the server's schema says of text columns: their size (largo_
// checks) and which lead an index on CAST(rtrim(col) AS citext).
std::optional<IgualdadSinBlancos::Columna> Columnas(const QString& tabla, const QString& columna) {
    // Each entry is {size, leads a trimmed index}, and each value is exercised by the
    // igualdadSinBlancos rows. ID and IMPORTE have -1, so their literals are never touched. TIPO
    // is {4, true}, so it is compared through CAST(rtrim(...) AS citext). CUENTA is 6, so a short
    // literal grows into padded forms up to 6 characters. OBSERVACIONES (255) and IZQUIERDA (0)
    // fall back to the rtrim cast.
    static const QHash<QString, QHash<QString, IgualdadSinBlancos::Columna>> tablas = {
        {QStringLiteral("V_MV_TARJETAS"),
         {{QStringLiteral("ID"), {-1, false}},
          {QStringLiteral("IMPORTE"), {-1, false}},
          {QStringLiteral("TIPO"), {4, true}},
          {QStringLiteral("CUENTA"), {6, false}},
          {QStringLiteral("OBSERVACIONES"), {255, false}}}},
        {QStringLiteral("V_MV_TARJETASCON_DET"), {{QStringLiteral("IZQUIERDA"), {0, false}}}}};
    // Uses the same upper-cased, two-step lookup as Catalogo: it is empty for an unknown table or
    // column.
    const auto t = tablas.constFind(tabla.toUpper());
    if (t == tablas.constEnd() || !t->contains(columna.toUpper()))
        return std::nullopt;
    return t->value(columna.toUpper());
}

} // namespace

// Four data-driven tests: whole statements, one table definition, trailing-blank equalities with
// both catalogues, and the parsing of index keys.
class TstTraductorPostgres : public QObject {
    Q_OBJECT

private slots:
    void traducir_data();
    void traducir();
    void definicion_data();
    void definicion();
    void igualdadSinBlancos_data();
    void igualdadSinBlancos();
    void columnaRecortada_data();
    void columnaRecortada();
};

// Each row pairs a SQL Server statement with the exact PostgreSQL text expected, compared
// character for character, spacing included.
void TstTraductorPostgres::traducir_data() {
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<QString>("postgres");

    // Row limits, nested ones on their own select.
    QTest::newRow("top") << "SELECT TOP 1 * FROM V_MV_TARJETAS WHERE ID = 5"
                         << "SELECT * FROM V_MV_TARJETAS WHERE ID = 5 LIMIT 1";
    // Each TOP becomes a LIMIT at the end of its own select, after that select's ORDER BY. The
    // inner LIMIT 10 stays inside the parentheses and the outer LIMIT 5 goes last.
    QTest::newRow("top en sub-select")
        << "SELECT TOP 5 * FROM T WHERE ID NOT IN (SELECT TOP 10 ID FROM T ORDER BY ID) ORDER BY ID"
        << "SELECT * FROM T WHERE ID NOT IN (SELECT ID FROM T ORDER BY ID LIMIT 10) ORDER BY ID "
           "LIMIT 5";
    // A parenthesised count is accepted and loses its parentheses.
    QTest::newRow("top entre parentesis") << "SELECT TOP (3) ID FROM T"
                                          << "SELECT ID FROM T LIMIT 3";
    // Inside a sub-select of the select list, the DESC ordering gains NULLS LAST before the LIMIT.
    QTest::newRow("top en sub-select de la lista")
        << "SELECT A, (SELECT TOP 1 B FROM T2 WHERE T2.A = T.A ORDER BY B DESC) AS U FROM T"
        << "SELECT A, (SELECT B FROM T2 WHERE T2.A = T.A ORDER BY B DESC NULLS LAST LIMIT 1) AS U "
           "FROM T";
    // Two rewrites meet here: DELETE gains FROM, and the TOP inside IN (...) becomes a LIMIT just
    // before that parenthesis closes.
    QTest::newRow("top en in")
        << "DELETE V_MV_TARJETAS WHERE ID IN (SELECT TOP 2 ID FROM V_MV_TARJETAS WHERE TIPO = "
           "'RTA')"
        << "DELETE FROM V_MV_TARJETAS WHERE ID IN (SELECT ID FROM V_MV_TARJETAS WHERE TIPO = "
           "'RTA' LIMIT 2)";
    // Words inside a quoted literal are never rewritten.
    QTest::newRow("top dentro de comillas") << "SELECT 'TOP 5' FROM T"
                                            << "SELECT 'TOP 5' FROM T";

    // Names: brackets and quotes reach the lower-case names of the schema.
    QTest::newRow("corchetes") << "SELECT [CUENTA], [FECHA DESDE] FROM [MV_EJERCICIOS]"
                               << "SELECT cuenta, \"fecha desde\" FROM mv_ejercicios";
    // A bracketed reserved word is lower-cased and double-quoted rather than left bare.
    QTest::newRow("corchetes con palabra reservada") << "SELECT [Desc] FROM T"
                                                     << "SELECT \"desc\" FROM T";
    // The dbo. prefix and the WITH (NOLOCK) hint are both dropped.
    QTest::newRow("dbo y sugerencias") << "SELECT * FROM dbo.T WITH (NOLOCK) WHERE ID = 1"
                                       << "SELECT * FROM T WHERE ID = 1";

    // DELETE and INSERT without their keyword.
    QTest::newRow("delete sin from") << "DELETE V_MV_TARJETAS WHERE ID = 5"
                                     << "DELETE FROM V_MV_TARJETAS WHERE ID = 5";
    QTest::newRow("insert sin into") << "INSERT T (A) VALUES (1)"
                                     << "INSERT INTO T (A) VALUES (1)";

    // Functions.
    QTest::newRow("isnull") << "SELECT ISNULL(CONCILIACION, 0) FROM T"
                            << "SELECT coalesce(CONCILIACION, 0) FROM T";
    QTest::newRow("len") << "SELECT LEN(CUENTA) FROM T"
                         << "SELECT length(rtrim(CUENTA)) FROM T";
    QTest::newRow("substring") << "SELECT SUBSTRING(CUENTA, 1, 2) FROM T"
                               << "SELECT CAST(substr(CUENTA, 1, 2) AS citext) FROM T";
    QTest::newRow("charindex") << "SELECT CHARINDEX('|', IZQUIERDA) FROM T"
                               << "SELECT strpos(IZQUIERDA, '|') FROM T";
    // The search runs on the text from greatest(start, 1), and a hit r maps back as r + start - 1;
    // a miss gives 0. For example, with 'ab|c' and start 3, the substring is '|c', r is 1, and the
    // result is 1 + 3 - 1 = 3, as CHARINDEX gives.
    QTest::newRow("charindex desde")
        << "SELECT CHARINDEX('|', IZQUIERDA, 3) FROM T"
        << "SELECT (CASE WHEN strpos(substr(IZQUIERDA, greatest(3, 1)), '|') > 0 THEN "
           "strpos(substr(IZQUIERDA, greatest(3, 1)), '|') + greatest(3, 1) - 1 ELSE 0 END) FROM T";
    QTest::newRow("getdate") << "UPDATE T SET F = GETDATE()"
                             << "UPDATE T SET F = LOCALTIMESTAMP(0)";
    // Each trim function is wrapped in its own citext cast. The double blank after TOP 1
    // disappears with the TOP, and LIMIT 1 goes at the end.
    QTest::newRow("ltrim rtrim")
        << "SELECT TOP 1  * FROM ta_usuarios WHERE LTRIM(RTRIM(nombre)) ='ana'"
        << "SELECT * FROM ta_usuarios WHERE CAST(ltrim(CAST(rtrim(nombre) AS citext)) AS citext) "
           "='ana' LIMIT 1";

    // CONVERT and CAST with the date styles.
    QTest::newRow("convert 103")
        << "SELECT CONVERT(NVARCHAR, FECHAHORA, 103) FROM V_MV_TARJETAS"
        << "SELECT to_char(CAST(FECHAHORA AS timestamp(0)), 'DD/MM/YYYY') FROM V_MV_TARJETAS";
    // The NVARCHAR length becomes a substr to that many characters around the styled text.
    QTest::newRow("convert 103 con largo")
        << "SELECT CONVERT(NVARCHAR(5), FECHAHORA, 103) FROM V_MV_TARJETAS"
        << "SELECT substr(to_char(CAST(FECHAHORA AS timestamp(0)), 'DD/MM/YYYY'), 1, 5) FROM "
           "V_MV_TARJETAS";
    // CONVERT to DATETIME of the style-103 text keeps only the day, so it becomes
    // date_trunc('day', ...). The literal it meets is turned into a full timestamp.
    QTest::newRow("parte fecha del filtro")
        << "SELECT * FROM V_MV_TARJETAS WHERE CONVERT(DATETIME, CONVERT(NVARCHAR, FECHAHORA, "
           "103)) >= '01/12/2007'"
        << "SELECT * FROM V_MV_TARJETAS WHERE date_trunc('day', CAST(FECHAHORA AS timestamp(0))) "
           ">= '2007-12-01 00:00:00'";
    QTest::newRow("convert a fecha de literal")
        << "SELECT CONVERT(DATETIME, '31/12/2007') FROM T"
        << "SELECT CAST('2007-12-31 00:00:00' AS timestamp(0)) FROM T";
    // Without a style, CONVERT to NVARCHAR goes through text and then citext.
    QTest::newRow("convert a texto") << "SELECT CONVERT(NVARCHAR, ID) FROM T"
                                     << "SELECT CAST(CAST(ID AS text) AS citext) FROM T";
    QTest::newRow("convert a entero") << "SELECT CONVERT(INT, NROLOTE) FROM T"
                                      << "SELECT CAST(NROLOTE AS integer) FROM T";
    // The DECIMAL precision and scale are dropped, leaving plain numeric.
    QTest::newRow("cast a decimal") << "SELECT CAST(IMPORTE AS DECIMAL(19,4)) FROM T"
                                    << "SELECT CAST(IMPORTE AS numeric) FROM T";

    // `+` between texts.
    QTest::newRow("concatenacion") << "SELECT CUENTA + ' - ' + NROSOCIO FROM T"
                                   << "SELECT CUENTA || ' - ' || NROSOCIO FROM T";
    // Here + stays. In the row above, where a quoted literal is an operand, it becomes ||.
    QTest::newRow("suma") << "SELECT IMPORTE + 1 FROM T"
                          << "SELECT IMPORTE + 1 FROM T";

    // Day-first dates where they meet a date column, and only there.
    QTest::newRow("fecha en columna de fecha")
        << "INSERT INTO V_MV_TARJETAS (CUENTA, FECHAHORA, OBSERVACIONES) VALUES ('1', "
           "'31/12/2007 10:22', '31/12/2007')"
        << "INSERT INTO V_MV_TARJETAS (CUENTA, FECHAHORA, OBSERVACIONES) VALUES ('1', "
           "'2007-12-31 10:22:00', '31/12/2007')";
    // '1/2/07' is read day first with a two-digit year, giving 2007-02-01 at midnight.
    QTest::newRow("fecha en comparacion")
        << "SELECT * FROM V_MV_TARJETAS WHERE FECHAHORA < '1/2/07'"
        << "SELECT * FROM V_MV_TARJETAS WHERE FECHAHORA < '2007-02-01 00:00:00'";
    // FECHA is flagged false, so the same text stays as typed there and is converted only in
    // FECHA_DESDE.
    QTest::newRow("fecha en columna de texto")
        << "UPDATE MV_TRANSMISIONES SET FECHA = '31/12/2007', FECHA_DESDE = '31/12/2007'"
        << "UPDATE MV_TRANSMISIONES SET FECHA = '31/12/2007', FECHA_DESDE = '2007-12-31 00:00:00'";
    QTest::newRow("fecha entre dos")
        << "SELECT * FROM V_MV_TARJETAS WHERE FECHAHORA BETWEEN '01/12/2007' AND '31/12/2007 "
           "23:59:59'"
        << "SELECT * FROM V_MV_TARJETAS WHERE FECHAHORA BETWEEN '2007-12-01 00:00:00' AND "
           "'2007-12-31 23:59:59'";
    QTest::newRow("fecha comparada con columna de texto")
        << "SELECT * FROM MV_TRANSMISIONES WHERE FECHA = '31/12/2007' AND FECHA_DESDE >= '1/12/07'"
        << "SELECT * FROM MV_TRANSMISIONES WHERE FECHA = '31/12/2007' AND FECHA_DESDE >= "
           "'2007-12-01 00:00:00'";
    // An empty text bound for a date column becomes '1900-01-01 00:00:00'. In the text column
    // FECHA it stays ''.
    QTest::newRow("texto vacio guardado en fecha")
        << "INSERT INTO MV_TRANSMISIONES (TIPO, FECHA, FECHA_DESDE) VALUES ('C', '', '')"
        << "INSERT INTO MV_TRANSMISIONES (TIPO, FECHA, FECHA_DESDE) VALUES ('C', '', "
           "'1900-01-01 00:00:00')";
    // 31 February is no date, so the literal is left untouched even against a date column.
    QTest::newRow("fecha que no es fecha")
        << "SELECT * FROM V_MV_TARJETAS WHERE FECHAHORA < '31/02/2007'"
        << "SELECT * FROM V_MV_TARJETAS WHERE FECHAHORA < '31/02/2007'";
    // A #...# date becomes a quoted timestamp even on a table the catalogue does not know.
    QTest::newRow("almohadillas") << "SELECT * FROM T WHERE F = #31/12/2007#"
                                  << "SELECT * FROM T WHERE F = '2007-12-31 00:00:00'";

    // Quotes stay whole; N'' loses its N.
    QTest::newRow("comillas dobladas") << "INSERT INTO T (A) VALUES (N'O''Brien + [x] TOP 1')"
                                       << "INSERT INTO T (A) VALUES ('O''Brien + [x] TOP 1')";

    // LIKE with typed text: the program's bracket escapes, a typed backslash.
    QTest::newRow("like escapado") << "SELECT * FROM T WHERE A LIKE '10[%] de [_]x!%'"
                                   << "SELECT * FROM T WHERE A LIKE '10!% de !_x!!%' ESCAPE '!'";
    // In the row above, [%] and [_] become !% and !_, and a typed ! is doubled. Here a typed
    // backslash stays as typed. ESCAPE '!' keeps it literal, since PostgreSQL's default LIKE
    // escape is the backslash.
    QTest::newRow("like con barra") << "SELECT * FROM T WHERE A LIKE 'C:\\dir%'"
                                    << "SELECT * FROM T WHERE A LIKE 'C:\\dir%' ESCAPE '!'";
    // In the grid search, the bracketed column is lower-cased and cast to citext, the doubled
    // quote survives, and [%] becomes !%.
    QTest::newRow("busqueda de la grilla")
        << "SELECT COUNT(*) AS TOTAL FROM V_MV_TARJETAS   where  CONVERT(NVARCHAR,[NROSOCIO]) LIKE "
           "'%O''B[%]%'"
        << "SELECT COUNT(*) AS TOTAL FROM V_MV_TARJETAS   where  CAST(CAST(nrosocio AS text) AS "
           "citext) LIKE '%O''B!%%' ESCAPE '!'";
    // Within these rows, ESCAPE '!' is added only where the pattern has a bracket escape or a
    // backslash. A date typed inside a pattern is not converted.
    QTest::newRow("like con comilla y fecha tecleadas")
        << "SELECT * FROM V_MV_TARJETAS WHERE OBSERVACIONES LIKE '%d''Angelo 31/12/2007%'"
        << "SELECT * FROM V_MV_TARJETAS WHERE OBSERVACIONES LIKE '%d''Angelo 31/12/2007%'";
    QTest::newRow("like sobre la fecha como texto")
        << "SELECT * FROM V_MV_TARJETAS WHERE CONVERT(NVARCHAR, FECHAHORA, 103) LIKE '%12/2007%'"
        << "SELECT * FROM V_MV_TARJETAS WHERE to_char(CAST(FECHAHORA AS timestamp(0)), "
           "'DD/MM/YYYY') LIKE '%12/2007%'";
    QTest::newRow("like simple") << "SELECT * FROM T WHERE A LIKE 'ab%'"
                                 << "SELECT * FROM T WHERE A LIKE 'ab%'";

    // Trailing blanks: ignored in comparisons, kept in what is stored.
    QTest::newRow("blancos en igualdad") << "SELECT * FROM T WHERE NROSOCIO = 'ABC  '"
                                         << "SELECT * FROM T WHERE NROSOCIO = 'ABC'";
    // A literal on the left of <> is trimmed just like one on the right.
    QTest::newRow("blancos en distinto") << "SELECT * FROM T WHERE 'ABC ' <> NROSOCIO"
                                         << "SELECT * FROM T WHERE 'ABC' <> NROSOCIO";
    // Only the comparison loses its blanks; the value assigned by SET keeps them.
    QTest::newRow("blancos en set") << "UPDATE T SET NROSOCIO = 'ABC  ' WHERE NROSOCIO = 'X '"
                                    << "UPDATE T SET NROSOCIO = 'ABC  ' WHERE NROSOCIO = 'X'";
    // Each literal of an IN list is trimmed separately.
    QTest::newRow("blancos en in") << "SELECT * FROM T WHERE TIPO IN ('RTA ', 'COBR') AND A = 1"
                                   << "SELECT * FROM T WHERE TIPO IN ('RTA', 'COBR') AND A = 1";
    // Values being inserted keep their trailing blanks.
    QTest::newRow("blancos en valores") << "INSERT INTO T (A, B) VALUES ('X  ', 'Y ')"
                                        << "INSERT INTO T (A, B) VALUES ('X  ', 'Y ')";
    // A literal passed to a function keeps its blanks, and RTRIM gains a citext cast.
    QTest::newRow("blancos en funcion") << "SELECT * FROM T WHERE A = RTRIM('X ')"
                                        << "SELECT * FROM T WHERE A = CAST(rtrim('X ') AS citext)";
    // A literal of only blanks trims down to ''.
    QTest::newRow("solo blancos") << "SELECT * FROM T WHERE A = '   '"
                                  << "SELECT * FROM T WHERE A = ''";
    // Case is left to the citext columns.
    QTest::newRow("texto vacio con fecha")
        << "SELECT * FROM MV_TRANSMISIONES WHERE FECHA_DESDE <> '' AND FECHA = ''"
        << "SELECT * FROM MV_TRANSMISIONES WHERE FECHA_DESDE <> '1900-01-01 00:00:00' AND FECHA = "
           "''";
    // Neither names nor literal case are changed.
    QTest::newRow("mayusculas") << "select Cuenta from v_mv_tarjetas where TIPO = 'rta'"
                                << "select Cuenta from v_mv_tarjetas where TIPO = 'rta'";
    QTest::newRow("mayusculas en like e in")
        << "SELECT * FROM V_MV_TARJETAS WHERE NROSOCIO LIKE 'ab%' AND TIPO IN ('rta')"
        << "SELECT * FROM V_MV_TARJETAS WHERE NROSOCIO LIKE 'ab%' AND TIPO IN ('rta')";

    // NULL sorts first ascending and last descending, as on SQL Server; an
    // identity key, never NULL, keeps its index's order.
    QTest::newRow("orden con nulos")
        << "SELECT * FROM V_MV_TARJETAS ORDER BY CUENTA, FECHAHORA DESC, ID"
        << "SELECT * FROM V_MV_TARJETAS ORDER BY CUENTA NULLS FIRST, FECHAHORA DESC NULLS LAST, "
           "ID";
    // NULLS LAST goes after DESC and before the LIMIT.
    QTest::newRow("orden con top")
        << "SELECT TOP 1 * FROM MV_TRANSMISIONES WHERE TIPO = 'C' ORDER BY FECHA_DESDE DESC"
        << "SELECT * FROM MV_TRANSMISIONES WHERE TIPO = 'C' ORDER BY FECHA_DESDE DESC NULLS LAST "
           "LIMIT 1";
    // ASC, whether written or implied, gains NULLS FIRST. T2.ID DESC gains nothing. [B] becomes b,
    // and ISNULL becomes coalesce even inside ORDER BY.
    QTest::newRow("orden en sub-select y expresiones")
        << "SELECT * FROM T WHERE ID IN (SELECT TOP 3 T2.ID FROM T2 ORDER BY ISNULL(A, 0) ASC, "
           "T2.ID DESC) ORDER BY [B] ASC"
        << "SELECT * FROM T WHERE ID IN (SELECT T2.ID FROM T2 ORDER BY coalesce(A, 0) ASC NULLS "
           "FIRST, T2.ID DESC LIMIT 3) ORDER BY b ASC NULLS FIRST";
    // An ordering that already names its NULLS placement is left as written.
    QTest::newRow("orden ya con nulos") << "SELECT * FROM T ORDER BY A DESC NULLS FIRST"
                                        << "SELECT * FROM T ORDER BY A DESC NULLS FIRST";

    // Transactions and session options.
    QTest::newRow("begin") << "BEGIN TRANSACTION"
                           << "BEGIN";
    QTest::newRow("commit") << "COMMIT TRANSACTION"
                            << "COMMIT";
    QTest::newRow("rollback") << "ROLLBACK TRAN"
                              << "ROLLBACK";
    // Session options with no PostgreSQL counterpart translate to an empty statement.
    QTest::newRow("nocount") << "SET NOCOUNT ON"
                             << "";
    QTest::newRow("go") << "GO"
                        << "";
}

// This translator gets only Catalogo, with no column sizes. Trailing blanks in comparisons are
// therefore simply trimmed and never expanded into IN lists.
void TstTraductorPostgres::traducir() {
    QFETCH(QString, servidor);
    QFETCH(QString, postgres);
    const TraductorPostgres traductor(Catalogo);
    QCOMPARE(traductor.Traducir(servidor), postgres);
}

void TstTraductorPostgres::definicion_data() {
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<QString>("postgres");
    // IDENTITY(1,1) becomes GENERATED BY DEFAULT AS IDENTITY, DATETIME becomes timestamp(0), and
    // BIT becomes smallint. NVARCHAR(10) becomes citext, and its size moves into a CHECK named
    // largo_ plus the lower-cased column, appended after the last column.
    QTest::newRow("tabla")
        << "CREATE TABLE T (ID INT IDENTITY(1,1) PRIMARY KEY, A NVARCHAR(10), F DATETIME, B BIT)"
        << "CREATE TABLE T (ID INT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, A citext , F "
           "timestamp(0), B smallint, CONSTRAINT largo_a CHECK (length(a) <= 10))";
}

void TstTraductorPostgres::definicion() {
    QFETCH(QString, servidor);
    QFETCH(QString, postgres);
    const TraductorPostgres traductor(Catalogo);
    const QString traducida = traductor.Traducir(servidor);
    QCOMPARE(traducida, postgres);
    // The translated text must itself be recognised as a definition by the static EsDefinicion.
    QVERIFY(TraductorPostgres::EsDefinicion(traducida));
}

// Stored trailing blanks do not count either: each equality of a condition
// is written so that the column's index still serves it.
void TstTraductorPostgres::igualdadSinBlancos_data() {
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<QString>("postgres");
    // TIPO leads a trimmed index, so the column is written as that index's key and the literal
    // loses its blank. ORDER BY still gains NULLS FIRST.
    QTest::newRow("indice recortado")
        << "SELECT ID FROM V_MV_TARJETAS WHERE TIPO = 'RTA ' ORDER BY FECHAHORA"
        << "SELECT ID FROM V_MV_TARJETAS WHERE CAST(rtrim(TIPO) AS citext) = 'RTA' ORDER BY "
           "FECHAHORA NULLS FIRST";
    // CUENTA has size 6, so 'A1' (2 characters) is listed with 0 to 4 trailing blanks, five forms
    // of lengths 2 to 6. The column stays bare.
    QTest::newRow("formas con blancos hasta el largo")
        << "SELECT ID FROM V_MV_TARJETAS WHERE CUENTA = 'A1'"
        << "SELECT ID FROM V_MV_TARJETAS WHERE CUENTA IN ('A1', 'A1 ', 'A1  ', 'A1   ', 'A1    ')";
    // A literal on the left is moved to the right, and <> becomes NOT IN. 'A1234' has 5 of 6
    // characters, so it yields two forms, while T.TIPO gets the trimmed cast.
    QTest::newRow("distinto, calificada y a la derecha")
        << "SELECT T.ID FROM V_MV_TARJETAS T WHERE 'A1234' <> T.CUENTA AND T.TIPO <> 'COBR'"
        << "SELECT T.ID FROM V_MV_TARJETAS T WHERE T.CUENTA NOT IN ('A1234', 'A1234 ') AND "
           "CAST(rtrim(T.TIPO) AS citext) <> 'COBR'";
    // A literal as long as the column has no padded forms, so the plain = stays.
    QTest::newRow("literal del largo de la columna")
        << "SELECT ID FROM V_MV_TARJETAS WHERE CUENTA = 'ABCDEF'"
        << "SELECT ID FROM V_MV_TARJETAS WHERE CUENTA = 'ABCDEF'";
    // The doubled quote counts as one character. 'O''Bri' is thus 5 long and gains one padded
    // form.
    QTest::newRow("comilla duplicada es un caracter")
        << "SELECT ID FROM V_MV_TARJETAS WHERE CUENTA = 'O''Bri'"
        << "SELECT ID FROM V_MV_TARJETAS WHERE CUENTA IN ('O''Bri', 'O''Bri ')";
    // The empty text becomes '' on the trimmed TIPO but seven forms on CUENTA, from 0 to 6 blanks.
    QTest::newRow("vacio iguala blancos")
        << "SELECT ID FROM V_MV_TARJETAS WHERE TIPO = '' OR CUENTA = ''"
        << "SELECT ID FROM V_MV_TARJETAS WHERE CAST(rtrim(TIPO) AS citext) = '' OR CUENTA IN ('', "
           "' ', '  ', '   ', '    ', '     ', '      ')";
    // OBSERVACIONES (size 255, no trimmed index) gets the rtrim cast, not padded forms.
    QTest::newRow("texto largo sin indice")
        << "SELECT ID FROM V_MV_TARJETAS WHERE OBSERVACIONES = 'x '"
        << "SELECT ID FROM V_MV_TARJETAS WHERE CAST(rtrim(OBSERVACIONES) AS citext) = 'x'";
    // A size of 0 also gets the rtrim cast.
    QTest::newRow("texto sin largo")
        << "SELECT ID FROM V_MV_TARJETASCON_DET WHERE IZQUIERDA = '7|'"
        << "SELECT ID FROM V_MV_TARJETASCON_DET WHERE CAST(rtrim(IZQUIERDA) AS citext) = '7|'";
    // Columns with size -1 keep their quoted numbers exactly.
    QTest::newRow("numero como texto")
        << "SELECT ID FROM V_MV_TARJETAS WHERE ID = '3' AND IMPORTE <> '7.5'"
        << "SELECT ID FROM V_MV_TARJETAS WHERE ID = '3' AND IMPORTE <> '7.5'";
    // A table Columnas does not know is handled as in the traducir rows: the literal is only
    // trimmed.
    QTest::newRow("columna desconocida") << "SELECT ID FROM OTRA WHERE CUENTA = 'A1 '"
                                         << "SELECT ID FROM OTRA WHERE CUENTA = 'A1'";
    // The SET value keeps its blank, while the WHERE equality is expanded.
    QTest::newRow("asignacion sin tocar")
        << "UPDATE V_MV_TARJETAS SET CUENTA = 'B2 ' WHERE CUENTA = 'B2'"
        << "UPDATE V_MV_TARJETAS SET CUENTA = 'B2 ' WHERE CUENTA IN ('B2', 'B2 ', 'B2  ', "
           "'B2   ', 'B2    ')";
    // On the indexed column, both IN and NOT IN use the trimmed key, their literals are trimmed,
    // and 'cobr' keeps its case.
    QTest::newRow("lista in en la columna del indice recortado")
        << "SELECT ID FROM V_MV_TARJETAS WHERE TIPO IN ('RTA ', 'cobr') AND TIPO NOT IN ('X')"
        << "SELECT ID FROM V_MV_TARJETAS WHERE CAST(rtrim(TIPO) AS citext) IN ('RTA', 'cobr') AND "
           "CAST(rtrim(TIPO) AS citext) NOT IN ('X')";
    // An IN list on CUENTA is only trimmed, not expanded. A list holding a column is left as
    // written, with no cast on TIPO.
    QTest::newRow("lista in de otra columna o no solo de literales")
        << "SELECT ID FROM V_MV_TARJETAS WHERE CUENTA IN ('A1 ') AND TIPO IN ('RTA', CUENTA)"
        << "SELECT ID FROM V_MV_TARJETAS WHERE CUENTA IN ('A1') AND TIPO IN ('RTA', CUENTA)";
    // The rewriting also reaches CASE conditions and JOIN ... ON. V.ID, with size -1, is left
    // alone.
    QTest::newRow("join y case")
        << "SELECT CASE WHEN V.TIPO = 'RTA' THEN 1 ELSE 0 END FROM V_MV_TARJETAS V INNER JOIN "
           "V_MV_TARJETASCON_DET D ON D.IZQUIERDA = 'x' WHERE V.ID = 1"
        << "SELECT CASE WHEN CAST(rtrim(V.TIPO) AS citext) = 'RTA' THEN 1 ELSE 0 END FROM "
           "V_MV_TARJETAS V INNER JOIN V_MV_TARJETASCON_DET D ON CAST(rtrim(D.IZQUIERDA) AS "
           "citext) = 'x' WHERE V.ID = 1";
}

// Built with both catalogues, so the sizes and index flags of Columnas shape the expected text.
void TstTraductorPostgres::igualdadSinBlancos() {
    QFETCH(QString, servidor);
    QFETCH(QString, postgres);
    const TraductorPostgres traductor(Catalogo, Columnas);
    QCOMPARE(traductor.Traducir(servidor), postgres);
}

// An index's first key as each engine shows it.
void TstTraductorPostgres::columnaRecortada_data() {
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("columna");
    // The column name is returned lower-cased. Extra parentheses, ::text casts and the
    // unabbreviated PostgreSQL form are all accepted.
    QTest::newRow("postgres") << "(rtrim(tipo::text)::citext)"
                              << "tipo";
    QTest::newRow("postgres sin abreviar") << "((rtrim((tipo)::text))::citext)"
                                           << "tipo";
    // The SQLite form needs COLLATE NOCASE, and brackets, inner spaces and letter case do not
    // matter.
    QTest::newRow("sqlite") << "rtrim(TIPO) COLLATE NOCASE"
                            << "tipo";
    QTest::newRow("sqlite entre corchetes") << "rtrim( [Tipo] )  collate nocase"
                                            << "tipo";
    // Rows expecting "" must give no column: a bare column, rtrim without NOCASE or without the
    // citext cast, or any other function around the column.
    QTest::newRow("columna simple") << "tipo"
                                    << "";
    QTest::newRow("sqlite sin nocase") << "rtrim(TIPO)"
                                       << "";
    QTest::newRow("postgres como texto") << "rtrim(tipo::text)"
                                         << "";
    QTest::newRow("otra funcion dentro") << "(rtrim(lower(tipo::text))::citext)"
                                         << "";
}

void TstTraductorPostgres::columnaRecortada() {
    QFETCH(QString, clave);
    QFETCH(QString, columna);
    // value_or(QString()) maps an empty optional to "", so the rows with "" pass when no column is
    // returned.
    QCOMPARE(IgualdadSinBlancos::ColumnaRecortada(clave).value_or(QString()), columna);
}

// QTEST_APPLESS_MAIN runs the slots without creating any application object.
QTEST_APPLESS_MAIN(TstTraductorPostgres)
#include "tst_traductorpostgres.moc"
