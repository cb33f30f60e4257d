#pragma once
// SQLite's failures as the provider error entries the program inspects, with
// the native codes it relies on (ErrorAdo.h) and Spanish descriptions that
// carry SQLite's own text in parentheses.

#include <QString>

#include "ErrorAdo.h"

namespace ErroresSqlite {

inline const QString Fuente = QStringLiteral("Fendral SQLite");

// A failed statement: `codigo` is SQLite's extended result code.
ErrorAdo DeSentencia(int codigo, const QString& mensaje);
// A query text that holds a further statement after the first.
ErrorAdo DeVariasSentencias();
// A query text that writes (or returns no rows) where only reading is allowed.
ErrorAdo DeEscritura();
// A file that cannot be used as the database; `descripcion` names the file.
ErrorAdo DeApertura(const QString& descripcion, int codigo);

} // namespace ErroresSqlite
