#pragma once
// The steps of translating SQL Server's statements that every engine's
// translator takes alike, on tokens; each takes what differs (the engine's
// LIKE escape, which of its functions return text) as an argument.

#include <QChar>

class SecuenciaTokens;

class PasosTraduccion {
public:
    // Whether the function named at `nombre`, its arguments opening at
    // `abre`, gives text in the engine's translation.
    using DevuelveTexto = bool (*)(const SecuenciaTokens& s, int nombre, int abre);

    // "(NOLOCK)" or "(NOLOCK, ROWLOCK)" starting at `abre`: index of ")" or -1.
    static int FinSugerencias(const SecuenciaTokens& s, int abre);
    // Removes a token range together with the blanks before it.
    static void BorrarConEspacioPrevio(SecuenciaTokens& s, int desde, int hasta);
    // `+` between text operands is SQL Server's concatenation: `||`.
    static void Concatenaciones(SecuenciaTokens& s, DevuelveTexto devuelveTexto);
    // LIKE 'a[%]b' (LiteralSql::PatronLike's escapes) -> LIKE 'a!%b' ESCAPE '!'
    // with the engine's `escape`; `barraDeOficio`: the engine reads a
    // backslash as LIKE's escape unless told otherwise.
    static void PatronesLike(SecuenciaTokens& s, QChar escape, bool barraDeOficio);
    // DELETE t -> DELETE FROM t; INSERT t -> INSERT INTO t.
    static void CompletarDeleteInsert(SecuenciaTokens& s);
    // SELECT TOP n ... -> SELECT ... LIMIT n, each select on its own.
    static void LimitarTop(SecuenciaTokens& s);
};
