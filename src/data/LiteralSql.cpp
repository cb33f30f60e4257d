/*
 * Builds and reads SQL Server text literals: quotes are doubled on the way in (Comillas, Texto,
 * PatronLike) and undone on the way out (Valor).
 */
#include "LiteralSql.h"

namespace LiteralSql {

QString Comillas(const QString& valor) {
    QString doblado = valor;
    doblado.replace(QLatin1Char('\''), QLatin1String("''"));
    return doblado;
}

QString Texto(const QString& valor) {
    return QLatin1Char('\'') + Comillas(valor) + QLatin1Char('\'');
}

QString Valor(QStringView literal) {
    // A literal that does not start with a quote is taken as N'…', so its first character is
    // dropped.
    if (!literal.startsWith(u'\''))
        literal = literal.mid(1);
    QString valor = literal.mid(1, literal.size() - 2).toString();
    if (valor.contains(QLatin1Char('\'')))
        valor.replace(QLatin1String("''"), QLatin1String("'"));
    return valor;
}

QString PatronLike(const QString& tecleado, bool asteriscoComodin) {
    QString patron;
    patron.reserve(tecleado.size() + 8);
    for (const QChar c : tecleado) {
        // Wildcards become bracket classes: 50% gives 50[%], and a*b gives a%b with
        // asteriscoComodin.
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('[')) {
            patron += QLatin1Char('[') + c + QLatin1Char(']');
        } else if (c == QLatin1Char('*') && asteriscoComodin) {
            patron += QLatin1Char('%');
        } else if (c == QLatin1Char('\'')) {
            patron += QLatin1String("''");
        } else {
            patron += c;
        }
    }
    return patron;
}

} // namespace LiteralSql
