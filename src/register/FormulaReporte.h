#pragma once
// Reads a report selection formula, in the subset of the report engine's
// language this system writes, into a database condition. Every value
// becomes a literal written by the literal helpers (or a checked number);
// nothing of the formula is pasted into the statement.

#include <QString>

struct CondicionReporte {
    bool Valida = false;
    // The condition without WHERE, in SQL Server's dialect; empty for an empty formula.
    QString Sql;
    // What could not be read, when not valid.
    QString Error;
};

namespace FormulaReporte {

// `tabla` is the only table the formula may name in its {TABLE.FIELD} references.
CondicionReporte Traducir(const QString& formula, const QString& tabla);

} // namespace FormulaReporte
