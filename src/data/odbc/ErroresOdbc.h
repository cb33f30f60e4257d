#pragma once
// The driver's diagnostics as the Errors entries callers inspect. On a
// PostgreSQL server the SQLSTATE decides the SQL Server number the program's
// error rules look for (duplicate key 2627, string too long 8152, invalid
// column 207, invalid object 208, syntax 102); a SQL Server reached through
// its own driver already gives those numbers.

#include <QString>

#include "ErrorAdo.h"

namespace ErroresOdbc {

inline const QString Fuente = QStringLiteral("Fendral ODBC");

// One diagnostic record of a statement. `traducirNativo`: the server is not
// SQL Server, so its native code is replaced by SQL Server's.
ErrorAdo DeSentencia(const QString& estado, long nativo, const QString& mensaje,
                     bool traducirNativo);

// A query text that holds a second statement; nothing of it ran.
ErrorAdo DeVariasSentencias();
// A statement offered as a query that is not one that only reads.
ErrorAdo DeEscritura();
// A savepoint name that is not a plain name.
ErrorAdo DeNombrePunto();

// A failed connection: the driver's state and native code, kept as given.
ErrorAdo DeConexion(const QString& estado, long nativo, const QString& mensaje);

} // namespace ErroresOdbc
