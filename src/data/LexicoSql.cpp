/*
 * Cuts SQL Server-dialect text into tokens, scanning left to right. SiguienteCorte looks at the
 * character at hand and the next one to choose the token kind and where it ends. Dividir copies
 * each span into a Token, Tramo reports one span without copying, and Unir glues texts and their
 * Anexo back together. Each span starts where the previous one ended and is never empty, so with
 * no Anexo set, Unir of Dividir's tokens gives back the input exactly.
 */
#include "LexicoSql.h"

namespace {

// '@', '#' and '$' count as name letters, so @var, #temp and names holding $ each stay one
// Palabra.
bool EsLetraDeNombre(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') ||
           c == QLatin1Char('#') || c == QLatin1Char('$');
}

// End of a literal or quoted name that closes with `cierre`, where a doubled
// `cierre` stands for itself. An unterminated one runs to the end.
qsizetype FinEntrecomillado(QStringView sql, qsizetype desde, QChar cierre) {
    qsizetype i = desde;
    while (i < sql.size()) {
        if (sql[i] != cierre) {
            ++i;
            continue;
        }
        // A doubled closer, as in 'it''s', is stepped over whole so it does not end the literal.
        if (i + 1 < sql.size() && sql[i + 1] == cierre) {
            i += 2;
            continue;
        }
        return i + 1;
    }
    return sql.size();
}

qsizetype FinDigitos(QStringView sql, qsizetype i) {
    while (i < sql.size() && sql[i].isDigit())
        ++i;
    return i;
}

qsizetype FinNumero(QStringView sql, qsizetype i) {
    i = FinDigitos(sql, i);
    if (i < sql.size() && sql[i] == QLatin1Char('.'))
        i = FinDigitos(sql, i + 1);
    // An exponent is taken only when a digit follows the e and its optional sign; in 1e or 1ex the
    // e is left to start the next token.
    if (i + 1 < sql.size() && (sql[i] == QLatin1Char('e') || sql[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (sql[j] == QLatin1Char('+') || sql[j] == QLatin1Char('-'))
            ++j;
        if (j < sql.size() && sql[j].isDigit())
            i = FinDigitos(sql, j);
    }
    return i;
}

// #31/12/2007# or #31/12/2007 10:22#: digits, slashes, blanks, colons only.
qsizetype FinAlmohadilla(QStringView sql, qsizetype i) {
    // Returns -1 when the '#' is not followed by a digit, or when a character other than digits
    // and / space : - . comes before the closing '#'; then #temp falls through to a name.
    if (i + 1 >= sql.size() || !sql[i + 1].isDigit())
        return -1;
    for (qsizetype j = i + 1; j < sql.size(); ++j) {
        const QChar c = sql[j];
        if (c == QLatin1Char('#'))
            return j + 1;
        if (!c.isDigit() && c != QLatin1Char('/') && c != QLatin1Char(' ') &&
            c != QLatin1Char(':') && c != QLatin1Char('-') && c != QLatin1Char('.'))
            return -1;
    }
    return -1;
}

qsizetype FinSimbolo(QStringView sql, qsizetype i) {
    // These pairs are tried before falling back to a single character, so any other run of
    // punctuation splits one character at a time.
    static const char* const dobles[] = {"<=", ">=", "<>", "!=", "!<", "!>", "||", "=="};
    if (i + 1 < sql.size()) {
        for (const char* doble : dobles) {
            if (sql[i] == QLatin1Char(doble[0]) && sql[i + 1] == QLatin1Char(doble[1]))
                return i + 2;
        }
    }
    return i + 1;
}

using Corte = TramoToken;

Corte SiguienteCorte(QStringView sql, qsizetype i) {
    const QChar c = sql[i];
    const QChar sig = i + 1 < sql.size() ? sql[i + 1] : QChar();
    if (c.isSpace()) {
        qsizetype j = i;
        while (j < sql.size() && sql[j].isSpace())
            ++j;
        return {TipoToken::Espacio, j};
    }
    if (c == QLatin1Char('-') && sig == QLatin1Char('-')) {
        qsizetype j = i;
        while (j < sql.size() && sql[j] != QLatin1Char('\n') && sql[j] != QLatin1Char('\r'))
            ++j;
        return {TipoToken::Comentario, j};
    }
    if (c == QLatin1Char('/') && sig == QLatin1Char('*')) {
        const qsizetype cierre = sql.indexOf(QStringView(u"*/"), i + 2);
        // An unterminated block comment runs to the end of the text.
        return {TipoToken::Comentario, cierre < 0 ? sql.size() : cierre + 2};
    }
    if (c == QLatin1Char('\''))
        return {TipoToken::Cadena, FinEntrecomillado(sql, i + 1, QLatin1Char('\''))};
    if ((c == QLatin1Char('N') || c == QLatin1Char('n')) && sig == QLatin1Char('\''))
        return {TipoToken::Cadena, FinEntrecomillado(sql, i + 2, QLatin1Char('\''))};
    if (c == QLatin1Char('['))
        return {TipoToken::Corchetes, FinEntrecomillado(sql, i + 1, QLatin1Char(']'))};
    if (c == QLatin1Char('"'))
        return {TipoToken::Comillas, FinEntrecomillado(sql, i + 1, QLatin1Char('"'))};
    if (c.isDigit() || (c == QLatin1Char('.') && sig.isDigit()))
        return {TipoToken::Numero, FinNumero(sql, i)};
    // A '#' that does not form a date goes on to the name case below.
    if (c == QLatin1Char('#')) {
        const qsizetype fin = FinAlmohadilla(sql, i);
        if (fin > 0)
            return {TipoToken::Almohadilla, fin};
    }
    if (EsLetraDeNombre(c)) {
        qsizetype j = i;
        while (j < sql.size() && EsLetraDeNombre(sql[j]))
            ++j;
        return {TipoToken::Palabra, j};
    }
    return {TipoToken::Simbolo, FinSimbolo(sql, i)};
}

} // namespace

QString Token::Nombre() const {
    // Drops the first and last character and undoes the doubled closer: [a]]b] gives a]b.
    if (Tipo == TipoToken::Corchetes)
        return Texto.mid(1, Texto.size() - 2).replace(QLatin1String("]]"), QLatin1String("]"));
    if (Tipo == TipoToken::Comillas)
        return Texto.mid(1, Texto.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    return Texto;
}

std::vector<Token> LexicoSql::Dividir(QStringView sql) {
    std::vector<Token> tokens;
    qsizetype i = 0;
    while (i < sql.size()) {
        const Corte corte = SiguienteCorte(sql, i);
        tokens.push_back({corte.Tipo, sql.mid(i, corte.Fin - i).toString(), QString()});
        i = corte.Fin;
    }
    return tokens;
}

TramoToken LexicoSql::Tramo(QStringView sql, qsizetype desde) {
    return SiguienteCorte(sql, desde);
}

QString LexicoSql::Unir(const std::vector<Token>& tokens) {
    QString texto;
    for (const Token& t : tokens)
        texto += t.Texto + t.Anexo;
    return texto;
}
