#pragma once
// Text equality without trailing blanks (IgualdadSinBlancos) in SQLite's
// built-in functions only: a function or collation of ours would leave the
// file unreadable to a plain sqlite3. The literal is always trimmed by
// rtrim() inside the statement, so that a statement of the same shape keeps
// one prepared form whatever its literal:
// - a key rtrim(col) COLLATE NOCASE of an index:
//     rtrim(col) COLLATE NOCASE = rtrim('t')
//     rtrim(col) COLLATE NOCASE IN (rtrim('a'), rtrim('b'))
// - a column of declared length n:
//     col IN (rtrim('t'), rtrim('t') || ' ', ..., rtrim('t') || n blanks)
// - otherwise a range of the index, then the exact test; a number still
//   compares through col = 't':
//     col >= rtrim('t') AND col < rtrim('t') || '!'
//     AND (col = 't' OR rtrim(col) = rtrim('t') COLLATE NOCASE)

#include "IgualdadSinBlancos.h"

class IgualdadSqlite : public IgualdadSinBlancos::Escritura {
public:
    std::optional<QString> Recortada(const QString& columna, const QString& literal,
                                     bool distinto) const override;
    std::optional<QString> RecortadaEnLista(const QString& columna, const QStringList& literales,
                                            bool negada) const override;
    std::optional<QString> Lista(const QString& columna, const QString& literal, int largo,
                                 bool distinto) const override;
    std::optional<QString> SinLargo(const QString& columna, const QString& literal, bool distinto,
                                    bool conocida) const override;
};
