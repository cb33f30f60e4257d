#pragma once
// How a SQL Server script is cut into the statements Oracle runs one by one:
// batch separators and NOCOUNT go, transaction statements take Oracle's words,
// and a statement starts wherever one of the statement keywords appears.

#include <QString>
#include <QStringList>

namespace GuionOracle {

QString Normalizar(const QString& guion);

// The statements of a normalised script, each trimmed, in order.
QStringList Sentencias(const QString& normalizado);

// Statements Oracle cannot run become empty text.
QString Filtrar(const QString& sentencia);

} // namespace GuionOracle
