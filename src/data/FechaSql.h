#pragma once
// Date texts as the embedded database keeps them: 'YYYY-MM-DD HH:MM:SS'.
// Callers type dates day first, as the suite's server reads them.

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

namespace FechaSql {

// A day-first date ('31/12/2007', '31/12/07 10:22', '1/2/2007 23:59:59'; '-' or
// '.' may separate too) or an ISO one ('2007-12-31', '2007-12-31 10:22:05') as
// 'YYYY-MM-DD HH:MM:SS'. Two-digit years below 50 are 20xx, the others 19xx.
// Empty when the text is not a valid date.
std::optional<QString> Iso(QStringView texto);

// The stored ISO text as a date and time; empty when it does not parse.
std::optional<QDateTime> LeerIso(QStringView texto);
// The same for the engine's own bytes when they are exactly
// 'YYYY-MM-DD HH:MM:SS' or 'YYYY-MM-DD' in ASCII digits, as the program
// stores every date; empty otherwise, for LeerIso to read the text.
std::optional<QDateTime> LeerIsoExacta(const char* bytes, qsizetype largo);

// A date and time as the stored text.
QString TextoIso(const QDateTime& fecha);

} // namespace FechaSql
