#pragma once
// The one place where outside text becomes part of a statement: single quotes
// are doubled so that a value can never end its literal early.

#include <QString>
#include <QStringView>

namespace LiteralSql {

// The value with every single quote doubled, for use between the quotes that
// a statement fragment already carries ("CUENTA >='" + Comillas(x) + "'").
QString Comillas(const QString& valor);
// The value as a complete text literal: 'O''Brien'.
QString Texto(const QString& valor);
// The value of a text literal as a statement holds it ('O''Brien',
// N'x'): without N and the quotes, doubled quotes as one.
QString Valor(QStringView literal);
// Typed search text as a LIKE pattern body (without the surrounding quotes):
// quotes doubled and the LIKE wildcards % _ [ escaped with brackets. With
// `asteriscoComodin` the operator's "*" becomes "%"; otherwise it is literal.
QString PatronLike(const QString& tecleado, bool asteriscoComodin);

} // namespace LiteralSql
