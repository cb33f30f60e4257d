#pragma once
// Word classes shared by the rewriting steps of the SQL Server -> SQLite
// translation.

#include <QString>

#include "SecuenciaTokens.h"

namespace PalabrasSql {

// Keywords that can never be a column, table or alias name.
bool EsReservada(const Token& token);
// A column, table or alias name (a word that is not a keyword, or a quoted name).
bool EsNombre(const Token& token);
// SQL Server types by family, for CONVERT and CAST.
enum class Familia { Ninguna, Texto, Entero, Fecha, Decimal, Real };
Familia FamiliaDeTipo(const QString& tipo);
// Each engine's names for the numeric families.
struct TiposNumericos {
    const char* Entero;
    const char* Decimal;
    const char* Real;
};
// CAST(valor AS <the engine's type>) for a numeric family; empty for any
// other family.
QString CastNumerico(Familia familia, const QString& valor, const TiposNumericos& tipos);
// The type word of CAST(x AS type) between the parentheses at `abre` and
// `cierra`; -1 when there is no AS at their level.
int TipoDeCast(const SecuenciaTokens& s, int abre, int cierra);

// The name of the one table a plain SELECT reads (no DISTINCT, join,
// grouping, union or list of tables), as written; empty otherwise.
QString TablaUnicaDeSelect(const QString& sentencia);
// A plain name (letters, digits, underscore), safe to place into a statement
// as written.
bool EsNombreSimple(const QString& nombre);

} // namespace PalabrasSql
