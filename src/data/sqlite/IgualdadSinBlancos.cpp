/*
 * Rewrites each comparison "column = 'text'" or "'text' = column" in a condition into the blank-
 * and case-insensitive form built by Condicion; =, ==, <> and != are handled. Reescribir tokenizes
 * the statement and tests each operator's neighbours with the operand-boundary helpers and
 * EnCondicion. It writes the replacement into the first token of the span and empties the others,
 * so token positions stay valid during the scan. A statement with no quote, or with nothing
 * changed, is returned as the same text.
 */
#include "IgualdadSinBlancos.h"

#include "PalabrasSql.h"
#include "SecuenciaTokens.h"

namespace {

// Whether the operator at `i` is in a condition rather than an assignment
// (SET a = 'x') or a select-list expression: the nearest clause word before
// it, at its own level or an enclosing one, says so.
bool EnCondicion(const SecuenciaTokens& s, int i) {
    // Walks backwards. A ')' jumps to its '(' so clause words inside a closed subexpression are
    // skipped, while an unclosed '(' is passed and the enclosing level is searched. For example,
    // in "WHERE a IN (SELECT b FROM t) AND c = 'x'" the inner SELECT is skipped and WHERE decides.
    // An unmatched ')' or reaching the start gives false.
    for (int j = s.Anterior(i); s.Valido(j); j = s.Anterior(j)) {
        if (s.EsSimbolo(j, u")")) {
            j = s.Pareja(j);
            if (j < 0)
                return false;
            continue;
        }
        if (s[j].Tipo != TipoToken::Palabra)
            continue;
        for (const auto* palabra : {u"WHERE", u"ON", u"HAVING", u"WHEN"})
            if (s[j].EsPalabra(palabra))
                return true;
        for (const auto* palabra : {u"SELECT", u"SET", u"VALUES", u"THEN", u"ELSE", u"BY", u"CHECK",
                                    u"DEFAULT", u"RETURNING"})
            if (s[j].EsPalabra(palabra))
                return false;
    }
    return false;
}

// A column (t.col included) that ends at `fin` and stands alone as an
// operand: its first token, or -1.
int ColumnaQueTermina(const SecuenciaTokens& s, int fin) {
    // For "t.col" the walk starts at col and steps back over the dot to t. The column stands alone
    // only after nothing, a '(' or a reserved word other than COLLATE, so "a + col = 'x'" is left
    // as written.
    if (!s.Valido(fin) || !PalabrasSql::EsNombre(s[fin]))
        return -1;
    int inicio = fin;
    while (s.EsSimbolo(s.Anterior(inicio), u".") && s.Valido(s.Anterior(s.Anterior(inicio))) &&
           PalabrasSql::EsNombre(s[s.Anterior(s.Anterior(inicio))]))
        inicio = s.Anterior(s.Anterior(inicio));
    const int antes = s.Anterior(inicio);
    const bool sola = !s.Valido(antes) || s.EsSimbolo(antes, u"(") ||
                      (PalabrasSql::EsReservada(s[antes]) && !s[antes].EsPalabra(u"COLLATE"));
    return sola ? inicio : -1;
}

// A column that starts at `inicio` and stands alone: its last token, or -1.
int ColumnaQueEmpieza(const SecuenciaTokens& s, int inicio) {
    if (!s.Valido(inicio) || !PalabrasSql::EsNombre(s[inicio]))
        return -1;
    int fin = inicio;
    // The caller checks what follows the column, with CierraOperando.
    while (s.EsSimbolo(s.Siguiente(fin), u".") && s.Valido(s.Siguiente(s.Siguiente(fin))) &&
           PalabrasSql::EsNombre(s[s.Siguiente(s.Siguiente(fin))]))
        fin = s.Siguiente(s.Siguiente(fin));
    return fin;
}

// Whether the token after an operand ends it (so nothing binds tighter).
bool CierraOperando(const SecuenciaTokens& s, int despues) {
    // The end of the statement, ')', ';' or a reserved word ends an operand. COLLATE and ESCAPE
    // bind to it, so "c = 'a' COLLATE NOCASE" is left as written.
    if (!s.Valido(despues))
        return true;
    if (s.EsSimbolo(despues, u")") || s.EsSimbolo(despues, u";"))
        return true;
    return PalabrasSql::EsReservada(s[despues]) && !s[despues].EsPalabra(u"COLLATE") &&
           !s[despues].EsPalabra(u"ESCAPE");
}

bool AntesAbreOperando(const SecuenciaTokens& s, int antes) {
    // The same test ColumnaQueTermina makes before a column, applied here to the token before a
    // literal on the left.
    return !s.Valido(antes) || s.EsSimbolo(antes, u"(") ||
           (PalabrasSql::EsReservada(s[antes]) && !s[antes].EsPalabra(u"COLLATE"));
}

QString Condicion(const QString& columna, const QString& literal, bool distinto) {
    // Because || binds tighter than <, the upper bound is rtrim(t) || '!'. '!' is the character
    // just after the blank, so t followed by any number of blanks sorts inside the range. The OR
    // part then decides exactly. A <> or != comparison is the whole test under NOT.
    const QString recortado = QStringLiteral("rtrim(") + literal + QLatin1Char(')');
    const QString igual = QLatin1Char('(') + columna + QStringLiteral(" >= ") + recortado +
                          QStringLiteral(" AND ") + columna + QStringLiteral(" < ") + recortado +
                          QStringLiteral(" || '!' AND (") + columna + QStringLiteral(" = ") +
                          literal + QStringLiteral(" OR rtrim(") + columna +
                          QStringLiteral(") = ") + recortado + QStringLiteral(" COLLATE NOCASE))");
    return distinto ? QStringLiteral("NOT ") + igual : igual;
}

// Puts `texto` in place of the tokens [desde, hasta].
void Reemplazar(SecuenciaTokens& s, int desde, int hasta, const QString& texto) {
    // Tokens are emptied rather than removed, so the loop index and later comparisons are
    // unaffected.
    s[desde].Texto = texto;
    for (int j = desde + 1; j <= hasta; ++j)
        s[j].Texto.clear();
}

} // namespace

QString IgualdadSinBlancos::Reescribir(const QString& sqlite) {
    // Without a quote there is no string literal to compare, so the statement is not tokenized.
    if (!sqlite.contains(QLatin1Char('\'')))
        return sqlite;
    SecuenciaTokens s(sqlite);
    bool cambiada = false;
    for (int i = 0; i < s.Tam(); ++i) {
        const bool distinto = s.EsSimbolo(i, u"<>") || s.EsSimbolo(i, u"!=");
        if (!distinto && !s.EsSimbolo(i, u"=") && !s.EsSimbolo(i, u"=="))
            continue;
        const int izquierda = s.Anterior(i);
        const int derecha = s.Siguiente(i);
        if (!s.Valido(izquierda) || !s.Valido(derecha))
            continue;
        // column = 'text'
        if (s[derecha].Tipo == TipoToken::Cadena && CierraOperando(s, s.Siguiente(derecha))) {
            const int inicio = ColumnaQueTermina(s, izquierda);
            if (inicio < 0 || !EnCondicion(s, i))
                continue;
            // The replaced span runs from the column's first token to the literal, and the column
            // text is copied as written from those tokens.
            Reemplazar(
                s, inicio, derecha,
                Condicion(s.Texto(inicio, izquierda + 1).trimmed(), s[derecha].Texto, distinto));
            cambiada = true;
            continue;
        }
        // 'text' = column
        if (s[izquierda].Tipo != TipoToken::Cadena || !AntesAbreOperando(s, s.Anterior(izquierda)))
            continue;
        // The literal on the left must itself start an operand, and the column must end one;
        // otherwise a neighbouring operator binds to it.
        const int fin = ColumnaQueEmpieza(s, derecha);
        if (fin < 0 || !CierraOperando(s, s.Siguiente(fin)) || !EnCondicion(s, i))
            continue;
        Reemplazar(s, izquierda, fin,
                   Condicion(s.Texto(derecha, fin + 1).trimmed(), s[izquierda].Texto, distinto));
        cambiada = true;
    }
    // The text is rebuilt from the tokens only when a comparison changed.
    return cambiada ? s.Texto() : sqlite;
}
