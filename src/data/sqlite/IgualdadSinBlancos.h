#pragma once
// Text equality as the suite's server has it: trailing blanks do not count
// (a store's card keeps the blanks of its fixed column, the issuer's is
// trimmed) and, as the columns' NOCASE already gives, neither does case.
// SQLite has no built-in collation for both, and one of our own would leave
// the file unreadable to a plain sqlite3; so each condition "column = 'text'"
// (and <>, !=) of a WHERE, ON, HAVING or WHEN is written with built-in
// functions only, in a form the column's index still serves:
// - a text column of declared length n: a list the index seeks value by
//   value, which keeps a composite index (TIPO, CUENTA, ...) usable past its
//   first column:
//     col IN (rtrim('t'), rtrim('t') || ' ', ..., rtrim('t') || n blanks)
// - a column the schema does not describe (or of no declared length): a range
//   of the index, then the exact test; a number still compares through
//   col = 't':
//     col >= rtrim('t') AND col < rtrim('t') || '!'
//     AND (col = 't' OR rtrim(col) = rtrim('t') COLLATE NOCASE)
// - a column known to hold no text: left as written.

#include <QString>
#include <functional>
#include <optional>

class IgualdadSinBlancos {
public:
    // A column's declared text length (0: none), -1 when it holds no text,
    // empty when unknown.
    using ConsultaAncho =
        std::function<std::optional<int>(const QString& tabla, const QString& columna)>;

    // `sqlite`: a statement already in SQLite's dialect.
    static QString Reescribir(const QString& sqlite, const ConsultaAncho& ancho = {});
};
