#pragma once
// Rewrites the SQL Server constructions our statements use into Oracle's:
// row limits, LEN, brackets, day-first date literals, CONVERT, style 103,
// empty-text comparisons, SUBSTRING and ISNULL. Plain text rewriting, in a
// fixed order, each step working on the result of the one before.

#include <QString>

namespace TraductorOracle {

QString Traducir(const QString& valor);

// The single steps, in the order Traducir applies them.
QString LimiteDeFilas(const QString& texto);
QString FechasEntreComillas(const QString& texto);
QString VacioComoNulo(const QString& texto);
QString EstiloFecha103(const QString& texto);

} // namespace TraductorOracle
