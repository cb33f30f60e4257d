/*
 * Rewrites a token sequence in place so that SQL Server statements suit another engine. It
 * recognizes and removes locking hints, turns "+" chains over text into "||", turns bracket
 * escapes in LIKE patterns into an ESCAPE clause, adds FROM and INTO after DELETE and INSERT, and
 * moves TOP n to a trailing LIMIT. Most edits clear a token's Texto or append to its Anexo rather
 * than adding tokens. Engine differences come in as arguments.
 */
#include "PasosTraduccion.h"

#include <QSet>
#include <optional>
#include <vector>

#include "PalabrasSql.h"
#include "SecuenciaTokens.h"

namespace {

bool EsSugerenciaDeBloqueo(const Token& t) {
    static const QSet<QString> sugerencias = {
        QStringLiteral("NOLOCK"),   QStringLiteral("READUNCOMMITTED"),
        QStringLiteral("ROWLOCK"),  QStringLiteral("UPDLOCK"),
        QStringLiteral("HOLDLOCK"), QStringLiteral("NOWAIT"),
        QStringLiteral("READPAST"), QStringLiteral("TABLOCK"),
        QStringLiteral("TABLOCKX"), QStringLiteral("PAGLOCK"),
        QStringLiteral("XLOCK")};
    return t.Tipo == TipoToken::Palabra && sugerencias.contains(t.Texto.toUpper());
}

} // namespace

int PasosTraduccion::FinSugerencias(const SecuenciaTokens& s, int abre) {
    // Accepts only a complete parenthesized list in which each argument is exactly one token and
    // that token is a known hint. "(NOLOCK, INDEX(ix))" therefore gives -1 and the caller keeps
    // it.
    if (!s.EsSimbolo(abre, u"("))
        return -1;
    const int cierra = s.Pareja(abre);
    if (cierra < 0)
        return -1;
    const auto argumentos = s.Argumentos(abre, cierra);
    if (argumentos.empty())
        return -1;
    for (const auto& [desde, hasta] : argumentos) {
        const int palabra = s.Siguiente(desde - 1);
        if (s.Contar(desde, hasta) != 1 || !EsSugerenciaDeBloqueo(s[palabra]))
            return -1;
    }
    return cierra;
}

void PasosTraduccion::BorrarConEspacioPrevio(SecuenciaTokens& s, int desde, int hasta) {
    // Tokens are emptied, not removed. The backward loop also blanks every space token right
    // before the range, so "FROM T (NOLOCK)" leaves no trailing blank after T.
    for (int j = desde; j <= hasta; ++j)
        s[j].Texto.clear();
    for (int j = desde - 1; j >= 0 && s[j].Tipo == TipoToken::Espacio; --j)
        s[j].Texto.clear();
}

namespace {

struct Termino {
    int inicio = -1;
    int fin = -1;
    bool texto = false;
};

bool EsOperandoSimple(const Token& t) {
    return t.Tipo == TipoToken::Cadena || t.Tipo == TipoToken::Numero || PalabrasSql::EsNombre(t) ||
           t.EsPalabra(u"NULL");
}

std::optional<Termino> TerminoIzquierdo(const SecuenciaTokens& s, int mas,
                                        PasosTraduccion::DevuelveTexto devuelveTexto) {
    const int fin = s.Anterior(mas);
    if (!s.Valido(fin))
        return std::nullopt;
    // A ")" closes either a call, when an unreserved word stands before its "(", or a bare group.
    // Only a call can be marked as text, through devuelveTexto.
    if (s.EsSimbolo(fin, u")")) {
        const int abre = s.Pareja(fin);
        if (abre < 0)
            return std::nullopt;
        const int nombre = s.Anterior(abre);
        if (s.Valido(nombre) && s[nombre].Tipo == TipoToken::Palabra &&
            !PalabrasSql::EsReservada(s[nombre]))
            return Termino{nombre, fin, devuelveTexto(s, nombre, abre)};
        return Termino{abre, fin, false};
    }
    if (!EsOperandoSimple(s[fin]))
        return std::nullopt;
    int inicio = fin;
    // Walks back over dotted parts, so in "a.b.c + x" the left term is "a.b.c". Among simple
    // operands, only a string literal is marked as text.
    while (s.EsSimbolo(s.Anterior(inicio), u".") && s.Valido(s.Anterior(s.Anterior(inicio))))
        inicio = s.Anterior(s.Anterior(inicio));
    return Termino{inicio, fin, s[fin].Tipo == TipoToken::Cadena};
}

std::optional<Termino> TerminoDerecho(const SecuenciaTokens& s, int mas,
                                      PasosTraduccion::DevuelveTexto devuelveTexto) {
    const int inicio = s.Siguiente(mas);
    if (!s.Valido(inicio))
        return std::nullopt;
    const int siguiente = s.Siguiente(inicio);
    if (s.EsSimbolo(inicio, u"(")) {
        const int cierra = s.Pareja(inicio);
        return cierra < 0 ? std::nullopt : std::optional<Termino>(Termino{inicio, cierra, false});
    }
    if (s[inicio].Tipo == TipoToken::Palabra && !PalabrasSql::EsReservada(s[inicio]) &&
        s.EsSimbolo(siguiente, u"(")) {
        const int cierra = s.Pareja(siguiente);
        if (cierra < 0)
            return std::nullopt;
        return Termino{inicio, cierra, devuelveTexto(s, inicio, siguiente)};
    }
    if (!EsOperandoSimple(s[inicio]))
        return std::nullopt;
    int fin = inicio;
    while (s.EsSimbolo(s.Siguiente(fin), u".") && s.Valido(s.Siguiente(s.Siguiente(fin))))
        fin = s.Siguiente(s.Siguiente(fin));
    return Termino{inicio, fin, s[inicio].Tipo == TipoToken::Cadena};
}

} // namespace

void PasosTraduccion::Concatenaciones(SecuenciaTokens& s, DevuelveTexto devuelveTexto) {
    // cadena collects the "+" signs of one chain. The chain goes on while the next "+" is the
    // token right after the previous right operand, so both signs in a + 'x' + b share one chain.
    std::vector<int> cadena;
    bool esTexto = false;
    int finAnterior = -1;
    auto cerrar = [&]() {
        // Each chain is rewritten as a whole. Once any operand in it is text, every "+" becomes
        // "||": 1 + 2 stays numeric, while 1 + 'a' + 2 becomes 1 || 'a' || 2.
        if (esTexto) {
            for (const int mas : cadena)
                s[mas].Texto = QStringLiteral("||");
        }
        cadena.clear();
        esTexto = false;
    };
    for (int i = 0; i < s.Tam(); ++i) {
        if (!s.EsSimbolo(i, u"+"))
            continue;
        const auto izquierdo = TerminoIzquierdo(s, i, devuelveTexto);
        const auto derecho = TerminoDerecho(s, i, devuelveTexto);
        // A "+" that lacks a recognizable operand on either side, such as a unary plus, is skipped
        // and leaves the current chain untouched.
        if (!izquierdo || !derecho)
            continue;
        if (cadena.empty() || s.Siguiente(finAnterior) != i)
            cerrar();
        cadena.push_back(i);
        esTexto = esTexto || izquierdo->texto || derecho->texto;
        finAnterior = derecho->fin;
    }
    cerrar();
}

namespace {

// LIKE 'a[%]b' (LiteralSql::PatronLike's escapes) -> LIKE 'a!%b' ESCAPE '!'
// (or the engine's escape). The escape itself, typed, is doubled; a typed
// backslash is a plain character, as on SQL Server, and where the engine
// reads it as LIKE's escape by default the pattern gets the clause too.
std::optional<QString> PatronConEscape(const QString& literal, QChar escape, bool barraDeOficio) {
    const QString cuerpo = literal.mid(1, literal.size() - 2);
    // A pattern with no bracket escape, and no backslash when barraDeOficio is set, needs no
    // ESCAPE clause, so the caller leaves it alone.
    if (!cuerpo.contains(QLatin1String("[%]")) && !cuerpo.contains(QLatin1String("[_]")) &&
        !cuerpo.contains(QLatin1String("[[]")) &&
        !(barraDeOficio && cuerpo.contains(QLatin1Char('\\'))))
        return std::nullopt;
    QString patron;
    for (qsizetype i = 0; i < cuerpo.size(); ++i) {
        const QStringView resto = QStringView(cuerpo).mid(i);
        // Each escape takes three characters, since i += 2 plus the loop's ++i skips the bracket.
        // With escape "!", "a[%]b" gives "a!%b", "[[]" gives a plain "[", and a typed "!" becomes
        // "!!".
        if (resto.startsWith(u"[%]") || resto.startsWith(u"[_]")) {
            patron += QString(escape) + cuerpo[i + 1];
            i += 2;
        } else if (resto.startsWith(u"[[]")) {
            patron += QLatin1Char('[');
            i += 2;
        } else if (cuerpo[i] == escape) {
            patron += QString(2, escape);
        } else {
            patron += cuerpo[i];
        }
    }
    return QLatin1Char('\'') + patron + QLatin1Char('\'');
}

} // namespace

void PasosTraduccion::PatronesLike(SecuenciaTokens& s, QChar escape, bool barraDeOficio) {
    for (int i = 0; i < s.Tam(); ++i) {
        if (!s[i].EsPalabra(u"LIKE"))
            continue;
        // The literal may sit alone inside one pair of parentheses. ultimo is then the ")", so the
        // ESCAPE clause goes after it.
        int literal = s.Siguiente(i);
        int ultimo = literal;
        if (s.EsSimbolo(literal, u"(")) {
            ultimo = s.Pareja(literal);
            literal = s.Siguiente(literal);
            if (s.Siguiente(literal) != ultimo)
                continue;
        }
        // A pattern that already has an ESCAPE clause, or is not a string literal, is left as
        // written.
        if (!s.Valido(literal) || s[literal].Tipo != TipoToken::Cadena ||
            s.EsPalabra(s.Siguiente(ultimo), u"ESCAPE"))
            continue;
        const auto patron = PatronConEscape(s[literal].Texto, escape, barraDeOficio);
        if (!patron)
            continue;
        s[literal].Texto = *patron;
        s[ultimo].Anexo += QStringLiteral(" ESCAPE '") + escape + QLatin1Char('\'');
    }
}

// DELETE t -> DELETE FROM t; INSERT t -> INSERT INTO t.
void PasosTraduccion::CompletarDeleteInsert(SecuenciaTokens& s) {
    for (int i = 0; i < s.Tam(); ++i) {
        const int siguiente = s.Siguiente(i);
        // Acts only when a name follows directly. "DELETE FROM t" is untouched because FROM is
        // reserved, and a DELETE after ON, as in ON DELETE CASCADE, is skipped.
        if (!s.Valido(siguiente) || !PalabrasSql::EsNombre(s[siguiente]) ||
            s.EsPalabra(s.Anterior(i), u"ON"))
            continue;
        if (s[i].EsPalabra(u"DELETE"))
            s[i].Anexo += QStringLiteral(" FROM");
        else if (s[i].EsPalabra(u"INSERT"))
            s[i].Anexo += QStringLiteral(" INTO");
    }
}

namespace {

// Stops at the ")" that closes the enclosing parenthesis, at a depth-zero ";", or at Tam(). A TOP
// inside a subquery therefore puts LIMIT before that subquery's ")".
int FinDeSelect(const SecuenciaTokens& s, int inicio) {
    int nivel = 0;
    for (int j = inicio; j < s.Tam(); ++j) {
        if (s.EsSimbolo(j, u"("))
            ++nivel;
        else if (s.EsSimbolo(j, u")") && --nivel < 0)
            return j;
        else if (nivel == 0 && s.EsSimbolo(j, u";"))
            return j;
    }
    return s.Tam();
}

} // namespace

void PasosTraduccion::LimitarTop(SecuenciaTokens& s) {
    for (int i = 0; i < s.Tam(); ++i) {
        if (!s[i].EsPalabra(u"SELECT"))
            continue;
        int top = s.Siguiente(i);
        if (s.EsPalabra(top, u"DISTINCT") || s.EsPalabra(top, u"ALL"))
            top = s.Siguiente(top);
        if (!s.EsPalabra(top, u"TOP"))
            continue;
        int ultimo = s.Siguiente(top);
        QString limite;
        if (s.EsSimbolo(ultimo, u"(")) {
            const int abre = ultimo;
            ultimo = s.Pareja(abre);
            if (ultimo < 0)
                continue;
            // A lone number in parentheses is used bare: TOP (5) gives LIMIT 5, while TOP (@n + 1)
            // gives LIMIT (@n + 1).
            const bool numeroSolo =
                s.Contar(abre + 1, ultimo) == 1 && s[s.Siguiente(abre)].Tipo == TipoToken::Numero;
            limite = numeroSolo ? s[s.Siguiente(abre)].Texto
                                : QLatin1Char('(') + s.Texto(abre + 1, ultimo).trimmed() +
                                      QLatin1Char(')');
        } else if (s.Valido(ultimo) && s[ultimo].Tipo == TipoToken::Numero) {
            limite = s[ultimo].Texto;
        } else {
            continue;
        }
        // TOP ... PERCENT and TOP ... WITH are left unchanged.
        if (s.EsPalabra(s.Siguiente(ultimo), u"PERCENT") ||
            s.EsPalabra(s.Siguiente(ultimo), u"WITH"))
            continue;
        // The end is found after Borrar, and the limit goes on the token before it, so "SELECT TOP
        // 3 a FROM t;" becomes "SELECT a FROM t LIMIT 3;".
        s.Borrar(top, ultimo);
        const int cola = s.Anterior(FinDeSelect(s, i));
        s[cola].Anexo += QStringLiteral(" LIMIT ") + limite;
    }
}
