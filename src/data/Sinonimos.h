#pragma once
// Users who are not administrators of the accounting database read seven
// tables through restricted synonyms (SS_...); "@Admin_" before a table name
// is how a statement asks for the unrestricted table explicitly.

#include <QString>

namespace Sinonimos {

QString Aplicar(const QString& sentencia, bool esAdmin);

// Every "@Admin_", in any letter case, removed.
QString QuitarAdmin(const QString& sentencia);

} // namespace Sinonimos
