#pragma once
// Text equality as the suite's server has it: trailing blanks do not count
// (a store's card keeps the blanks of its fixed column, the issuer's is
// trimmed) and, as the columns' NOCASE already gives, neither does case.
// SQLite has no built-in collation for both, and one of our own would leave
// the file unreadable to a plain sqlite3; so each condition "column = 'text'"
// (and <>, !=) of a WHERE, ON, HAVING or WHEN becomes one that still seeks
// the column's index:
//   col >= rtrim('t') AND col < rtrim('t') || '!'      (the index range)
//   AND (col = 't' OR rtrim(col) = rtrim('t') COLLATE NOCASE)
// A column that holds numbers still compares as before through col = 't'.

#include <QString>

class IgualdadSinBlancos {
public:
    // `sqlite`: a statement already in SQLite's dialect.
    static QString Reescribir(const QString& sqlite);
};
