/*
 * Walks a token vector by index. Siguiente, Anterior and Contar skip tokens that are not
 * meaningful, while ranges and Texto keep them, so rebuilt text keeps its spacing.
 */
#include "SecuenciaTokens.h"

int SecuenciaTokens::Siguiente(int i) const {
    for (int j = i + 1; j < Tam(); ++j) {
        if ((*this)[j].EsSignificativo())
            return j;
    }
    return Tam();
}

int SecuenciaTokens::Anterior(int i) const {
    for (int j = i - 1; j >= 0; --j) {
        if ((*this)[j].EsSignificativo())
            return j;
    }
    return -1;
}

int SecuenciaTokens::Pareja(int i) const {
    const bool abre = EsSimbolo(i, u"(");
    const int paso = abre ? 1 : -1;
    int nivel = 0;
    // Depth rises on parentheses that open in the direction of travel. In "(a(b))" from the first
    // "(" it goes 1,1,2,2,1,0 and the last ")" is returned. A start token that is neither
    // parenthesis leaves depth at 0 and is returned itself.
    for (int j = i; Valido(j); j += paso) {
        if (EsSimbolo(j, u"("))
            nivel += paso;
        else if (EsSimbolo(j, u")"))
            nivel -= paso;
        if (nivel == 0)
            return j;
    }
    return -1;
}

std::vector<std::pair<int, int>> SecuenciaTokens::Argumentos(int abre, int cierra) const {
    std::vector<std::pair<int, int>> rangos;
    int inicio = abre + 1;
    int nivel = 0;
    for (int j = abre + 1; j < cierra; ++j) {
        if (EsSimbolo(j, u"("))
            ++nivel;
        else if (EsSimbolo(j, u")"))
            --nivel;
        else if (nivel == 0 && EsSimbolo(j, u",")) {
            // Only commas at depth 0 split: "(a, f(b, c))" gives ranges for "a" and " f(b, c)".
            rangos.emplace_back(inicio, j);
            inicio = j + 1;
        }
    }
    // Empty parentheses give no range rather than one empty argument.
    if (Contar(abre + 1, cierra) > 0)
        rangos.emplace_back(inicio, cierra);
    return rangos;
}

int SecuenciaTokens::Contar(int desde, int hasta) const {
    int n = 0;
    for (int j = desde; j < hasta; ++j) {
        if ((*this)[j].EsSignificativo())
            ++n;
    }
    return n;
}

void SecuenciaTokens::Borrar(int desde, int hasta) {
    for (int j = desde; j <= hasta && j < Tam(); ++j)
        (*this)[j].Texto.clear();
    // Blanks after the range go too, so removing an item leaves no double space.
    for (int j = hasta + 1; j < Tam() && (*this)[j].Tipo == TipoToken::Espacio; ++j)
        (*this)[j].Texto.clear();
}

QString SecuenciaTokens::Texto(int desde, int hasta) const {
    QString texto;
    for (int j = desde; j < hasta; ++j)
        texto += (*this)[j].Texto + (*this)[j].Anexo;
    return texto;
}
