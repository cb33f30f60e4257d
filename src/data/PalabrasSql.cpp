/*
 * Classifies tokens and type names for the translation steps. It decides which words are keywords
 * or names and which family a SQL Server type name belongs to, and it writes a numeric CAST for a
 * target engine. TablaUnicaDeSelect tokenizes a statement with SecuenciaTokens and walks it at
 * parenthesis depth zero to find a single source table. The keyword and type sets are
 * function-local statics, built on first use and only read after that.
 */
#include "PalabrasSql.h"

#include <QRegularExpression>
#include <QSet>

namespace PalabrasSql {

bool EsReservada(const Token& token) {
    // Membership is tested on the upper-cased text, so "select" matches. Only Palabra tokens can
    // be reserved, so a quoted or bracketed SELECT counts as a name.
    static const QSet<QString> reservadas = {
        QStringLiteral("SELECT"),     QStringLiteral("FROM"),       QStringLiteral("WHERE"),
        QStringLiteral("AND"),        QStringLiteral("OR"),         QStringLiteral("NOT"),
        QStringLiteral("ON"),         QStringLiteral("JOIN"),       QStringLiteral("INNER"),
        QStringLiteral("LEFT"),       QStringLiteral("RIGHT"),      QStringLiteral("OUTER"),
        QStringLiteral("CROSS"),      QStringLiteral("FULL"),       QStringLiteral("AS"),
        QStringLiteral("SET"),        QStringLiteral("VALUES"),     QStringLiteral("INTO"),
        QStringLiteral("UPDATE"),     QStringLiteral("DELETE"),     QStringLiteral("INSERT"),
        QStringLiteral("ORDER"),      QStringLiteral("GROUP"),      QStringLiteral("BY"),
        QStringLiteral("HAVING"),     QStringLiteral("UNION"),      QStringLiteral("ALL"),
        QStringLiteral("DISTINCT"),   QStringLiteral("TOP"),        QStringLiteral("IN"),
        QStringLiteral("IS"),         QStringLiteral("NULL"),       QStringLiteral("LIKE"),
        QStringLiteral("BETWEEN"),    QStringLiteral("EXISTS"),     QStringLiteral("CASE"),
        QStringLiteral("WHEN"),       QStringLiteral("THEN"),       QStringLiteral("ELSE"),
        QStringLiteral("END"),        QStringLiteral("ASC"),        QStringLiteral("DESC"),
        QStringLiteral("WITH"),       QStringLiteral("LIMIT"),      QStringLiteral("OFFSET"),
        QStringLiteral("ESCAPE"),     QStringLiteral("BEGIN"),      QStringLiteral("COMMIT"),
        QStringLiteral("ROLLBACK"),   QStringLiteral("CREATE"),     QStringLiteral("DROP"),
        QStringLiteral("ALTER"),      QStringLiteral("TABLE"),      QStringLiteral("VIEW"),
        QStringLiteral("INDEX"),      QStringLiteral("IF"),         QStringLiteral("DECLARE"),
        QStringLiteral("EXEC"),       QStringLiteral("EXECUTE"),    QStringLiteral("GO"),
        QStringLiteral("PERCENT"),    QStringLiteral("EXCEPT"),     QStringLiteral("INTERSECT"),
        QStringLiteral("COLLATE"),    QStringLiteral("PRIMARY"),    QStringLiteral("KEY"),
        QStringLiteral("REFERENCES"), QStringLiteral("CONSTRAINT"), QStringLiteral("DEFAULT"),
        QStringLiteral("CHECK"),      QStringLiteral("UNIQUE"),     QStringLiteral("USING"),
        QStringLiteral("TRUNCATE"),   QStringLiteral("NATURAL"),    QStringLiteral("RETURN")};
    return token.Tipo == TipoToken::Palabra && reservadas.contains(token.Texto.toUpper());
}

bool EsNombre(const Token& token) {
    // Quoted and bracketed tokens are names whatever their text, so [ORDER] can name a column.
    if (token.Tipo == TipoToken::Comillas || token.Tipo == TipoToken::Corchetes)
        return true;
    return token.Tipo == TipoToken::Palabra && !EsReservada(token);
}

Familia FamiliaDeTipo(const QString& tipo) {
    static const QSet<QString> textos = {QStringLiteral("NVARCHAR"), QStringLiteral("VARCHAR"),
                                         QStringLiteral("CHAR"),     QStringLiteral("NCHAR"),
                                         QStringLiteral("TEXT"),     QStringLiteral("NTEXT")};
    static const QSet<QString> enteros = {QStringLiteral("INT"),     QStringLiteral("INTEGER"),
                                          QStringLiteral("BIGINT"),  QStringLiteral("SMALLINT"),
                                          QStringLiteral("TINYINT"), QStringLiteral("BIT")};
    static const QSet<QString> fechas = {QStringLiteral("DATETIME"), QStringLiteral("DATE"),
                                         QStringLiteral("SMALLDATETIME"),
                                         QStringLiteral("DATETIME2")};
    static const QSet<QString> decimales = {QStringLiteral("DECIMAL"), QStringLiteral("NUMERIC"),
                                            QStringLiteral("MONEY"), QStringLiteral("SMALLMONEY")};
    static const QSet<QString> reales = {QStringLiteral("FLOAT"), QStringLiteral("REAL")};
    // Upper-casing lets "nvarchar" match. The lookup takes the bare type name, so text such as
    // "NVARCHAR(50)" falls to Ninguna.
    const QString t = tipo.toUpper();
    if (textos.contains(t))
        return Familia::Texto;
    if (enteros.contains(t))
        return Familia::Entero;
    if (fechas.contains(t))
        return Familia::Fecha;
    if (decimales.contains(t))
        return Familia::Decimal;
    if (reales.contains(t))
        return Familia::Real;
    return Familia::Ninguna;
}

QString CastNumerico(Familia familia, const QString& valor, const TiposNumericos& tipos) {
    // Texto, Fecha and Ninguna select no type, so the caller gets empty text. For Entero with
    // tipos.Entero "INTEGER" and valor "x", the result is "CAST(x AS INTEGER)".
    const char* tipo = familia == Familia::Entero    ? tipos.Entero
                       : familia == Familia::Decimal ? tipos.Decimal
                       : familia == Familia::Real    ? tipos.Real
                                                     : nullptr;
    if (!tipo)
        return {};
    return QStringLiteral("CAST(%1 AS %2)").arg(valor, QLatin1String(tipo));
}

int TipoDeCast(const SecuenciaTokens& s, int abre, int cierra) {
    // Only an AS at the outer parentheses' own depth counts, so in CAST(CAST(a AS INT) AS BIGINT)
    // the inner AS is skipped. The last such AS wins, and the result is the token after it.
    int nivel = 0;
    int como = -1;
    for (int j = abre + 1; j < cierra; ++j) {
        if (s.EsSimbolo(j, u"("))
            ++nivel;
        else if (s.EsSimbolo(j, u")"))
            --nivel;
        else if (nivel == 0 && s.EsPalabra(j, u"AS"))
            como = j;
    }
    return como < 0 ? -1 : s.Siguiente(como);
}

QString TablaUnicaDeSelect(const QString& sentencia) {
    const SecuenciaTokens s(sentencia);
    // Siguiente(-1) is the first counted token. A statement that does not start with SELECT, or
    // that continues with DISTINCT, is rejected at once.
    const int select = s.Siguiente(-1);
    if (!s.EsPalabra(select, u"SELECT") || s.EsPalabra(s.Siguiente(select), u"DISTINCT"))
        return {};
    int nivel = 0;
    int desde = -1;
    // Depth tracking keeps subqueries out: a JOIN or comma inside parentheses is ignored. A
    // grouping, join or set word at depth zero rejects the statement, and so does a comma after
    // the first depth-zero FROM, as in "FROM a, b".
    for (int i = select; i < s.Tam(); ++i) {
        if (s.EsSimbolo(i, u"("))
            ++nivel;
        else if (s.EsSimbolo(i, u")"))
            --nivel;
        else if (nivel == 0 && (s.EsPalabra(i, u"GROUP") || s.EsPalabra(i, u"UNION") ||
                                s.EsPalabra(i, u"JOIN") || s.EsPalabra(i, u"HAVING") ||
                                s.EsPalabra(i, u"EXCEPT") || s.EsPalabra(i, u"INTERSECT")))
            return {};
        else if (nivel == 0 && desde < 0 && s.EsPalabra(i, u"FROM"))
            desde = i;
        else if (nivel == 0 && desde >= 0 && i > desde && s.EsSimbolo(i, u","))
            return {};
    }
    // With no FROM, desde is -1 and Siguiente(-1) still points at a real token, so the desde < 0
    // test is what rejects a SELECT without FROM.
    const int tabla = s.Siguiente(desde);
    if (desde < 0 || !s.Valido(tabla) || !EsNombre(s[tabla]))
        return {};
    return s[tabla].Nombre();
}

bool EsNombreSimple(const QString& nombre) {
    // Anchored at both ends, so "a b", "dbo.T" and "1x" all fail.
    static const QRegularExpression simple(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return simple.match(nombre).hasMatch();
}

} // namespace PalabrasSql
