#pragma once
// Splits a statement into tokens so that rewriting never touches the inside
// of a literal, a quoted name or a comment.

#include <QString>
#include <QStringView>
#include <vector>

enum class TipoToken {
    Espacio,
    Comentario,
    Cadena,     // 'text' (also N'text'), quotes doubled inside
    Corchetes,  // [name]
    Comillas,   // "name"
    Numero,     // 12, 3.5, .5, 1e3
    Palabra,    // keywords, names, @variables, #temporary tables
    Simbolo,    // punctuation and operators (<=, >=, <>, != and || as one)
    Almohadilla // #dd/mm/yyyy#
};

struct Token {
    TipoToken Tipo = TipoToken::Espacio;
    QString Texto;
    // Text that rewriting placed right after the token (" LIMIT 5", " FROM");
    // it does not change what the token is.
    QString Anexo;

    bool EsSignificativo() const {
        return Tipo != TipoToken::Espacio && Tipo != TipoToken::Comentario && !Texto.isEmpty();
    }
    bool EsSimbolo(QStringView s) const { return Tipo == TipoToken::Simbolo && Texto == s; }
    bool EsPalabra(QStringView p) const {
        return Tipo == TipoToken::Palabra && Texto.compare(p, Qt::CaseInsensitive) == 0;
    }
    bool EsIdentificador() const {
        return Tipo == TipoToken::Palabra || Tipo == TipoToken::Corchetes ||
               Tipo == TipoToken::Comillas;
    }
    // The name without its brackets or quotes.
    QString Nombre() const;
};

// Where the token that starts at a position ends, and what it is.
struct TramoToken {
    TipoToken Tipo;
    qsizetype Fin;
};

class LexicoSql {
public:
    static std::vector<Token> Dividir(QStringView sql);
    // The token starting at `desde` (< sql.size()), without copying it: for
    // scans that look at few tokens.
    static TramoToken Tramo(QStringView sql, qsizetype desde);
    static QString Unir(const std::vector<Token>& tokens);
};
