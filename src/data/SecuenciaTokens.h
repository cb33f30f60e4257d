#pragma once
// A statement's tokens with the moves that rewriting needs: the next or
// previous meaningful token, the partner of a parenthesis, the arguments of a
// call. A removed token keeps its place with an empty text.

#include <QString>
#include <utility>
#include <vector>

#include "LexicoSql.h"

class SecuenciaTokens {
public:
    explicit SecuenciaTokens(QStringView sql) : tokens_(LexicoSql::Dividir(sql)) {}

    int Tam() const { return static_cast<int>(tokens_.size()); }
    Token& operator[](int i) { return tokens_[static_cast<size_t>(i)]; }
    const Token& operator[](int i) const { return tokens_[static_cast<size_t>(i)]; }
    bool Valido(int i) const { return i >= 0 && i < Tam(); }

    // Next meaningful token after `i` (Tam() when none), previous one (-1).
    int Siguiente(int i) const;
    int Anterior(int i) const;
    bool EsPalabra(int i, QStringView p) const { return Valido(i) && (*this)[i].EsPalabra(p); }
    bool EsSimbolo(int i, QStringView s) const { return Valido(i) && (*this)[i].EsSimbolo(s); }

    // The parenthesis that closes (or opens) the one at `i`; -1 when unbalanced.
    int Pareja(int i) const;
    // Ranges [desde, hasta) of the comma-separated items between the
    // parentheses at `abre` and `cierra`.
    std::vector<std::pair<int, int>> Argumentos(int abre, int cierra) const;
    // Meaningful tokens of [desde, hasta).
    int Contar(int desde, int hasta) const;

    // Empties [desde, hasta] and the blanks that follow.
    void Borrar(int desde, int hasta);
    QString Texto(int desde, int hasta) const;
    QString Texto() const { return Texto(0, Tam()); }

private:
    std::vector<Token> tokens_;
};
