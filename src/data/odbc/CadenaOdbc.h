#pragma once
// From the connection text the program builds (the provider forms of the
// data-access class) to the text an ODBC driver manager takes: the same
// server, database, user and password, for the driver that reaches that
// server. Pure text in, text out.

#include <QString>
#include <optional>

enum class ServidorOdbc { SqlServer, Oracle, PostgreSql };

namespace CadenaOdbc {

// The provider the program writes for a PostgreSQL server.
inline const QString ProveedorPostgres = QStringLiteral("PostgreSQL");

// Which server a connection text names: OraOLEDB (or "ORACLE" anywhere) is
// Oracle, PROVIDER=PostgreSQL is PostgreSQL, anything else SQL Server.
ServidorOdbc ServidorDe(const QString& cadena);

// The driver taken when the configuration names none: FreeTDS for SQL
// Server, psqlODBC for PostgreSQL, none for Oracle (its driver comes from the
// vendor and must be named).
QString DriverPorDefecto(ServidorOdbc servidor);

// The ODBC text for `driver`. Keys are read without regard to case or to the
// blanks around them ("Database =db").
QString Convertir(const QString& cadena, const QString& driver);

// The server name "PG:host[:port]" (any case) as host and port; empty when
// the name is not of that form.
struct DireccionPostgres {
    QString Host;
    QString Puerto;
};
std::optional<DireccionPostgres> DireccionDe(const QString& servidor);

// The program's connection text for a PostgreSQL server.
QString CadenaPostgres(const DireccionPostgres& direccion, const QString& baseDatos,
                       const QString& usuario, const QString& clave);

} // namespace CadenaOdbc
