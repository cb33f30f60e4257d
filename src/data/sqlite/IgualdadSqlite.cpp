/*
 * Builds the texts of the blank-insensitive comparisons as SQLite expressions, one method per form
 * declared by IgualdadSinBlancos::Escritura. Each method takes the column and literal texts as
 * written and returns a filled optional. Every literal is wrapped in rtrim() inside the statement,
 * so statements of the same shape differ only in their literals.
 */
#include "IgualdadSqlite.h"

#include <QStringList>

namespace {

QString Recortado(const QString& literal) {
    return QStringLiteral("rtrim(") + literal + QLatin1Char(')');
}

} // namespace

std::optional<QString> IgualdadSqlite::Recortada(const QString& columna, const QString& literal,
                                                 bool distinto) const {
    // For example, Recortada("c", "'a '", false) gives "rtrim(c) COLLATE NOCASE = rtrim('a ')".
    return QStringLiteral("rtrim(") + columna + QStringLiteral(") COLLATE NOCASE ") +
           (distinto ? QStringLiteral("<> ") : QStringLiteral("= ")) + Recortado(literal);
}

std::optional<QString> IgualdadSqlite::RecortadaEnLista(const QString& columna,
                                                        const QStringList& literales,
                                                        bool negada) const {
    QStringList valores;
    for (const QString& literal : literales)
        valores << Recortado(literal);
    // Each literal is trimmed one by one. negada turns IN into NOT IN over the same list.
    return QStringLiteral("rtrim(") + columna + QStringLiteral(") COLLATE NOCASE ") +
           (negada ? QStringLiteral("NOT IN (") : QStringLiteral("IN (")) +
           valores.join(QStringLiteral(", ")) + QLatin1Char(')');
}

std::optional<QString> IgualdadSqlite::Lista(const QString& columna, const QString& literal,
                                             int largo, bool distinto) const {
    const QString recortado = Recortado(literal);
    QStringList valores{recortado};
    // There is one item for each count of trailing blanks from 0 to largo. For example, largo 2
    // gives c IN (rtrim('t'), rtrim('t') || ' ', rtrim('t') || '  '), and largo 0 or less gives
    // only rtrim('t').
    for (int n = 1; n <= largo; ++n)
        valores << recortado + QStringLiteral(" || '") + QString(n, QLatin1Char(' ')) +
                       QLatin1Char('\'');
    return columna + (distinto ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) +
           valores.join(QStringLiteral(", ")) + QLatin1Char(')');
}

std::optional<QString> IgualdadSqlite::SinLargo(const QString& columna, const QString& literal,
                                                bool distinto, bool) const {
    const QString recortado = Recortado(literal);
    // This is the same range-then-exact form that IgualdadSinBlancos builds: the bounds let an
    // index on the column narrow the rows, and the OR part decides exactly.
    const QString igual = QLatin1Char('(') + columna + QStringLiteral(" >= ") + recortado +
                          QStringLiteral(" AND ") + columna + QStringLiteral(" < ") + recortado +
                          QStringLiteral(" || '!' AND (") + columna + QStringLiteral(" = ") +
                          literal + QStringLiteral(" OR rtrim(") + columna +
                          QStringLiteral(") = ") + recortado + QStringLiteral(" COLLATE NOCASE))");
    return distinto ? QStringLiteral("NOT ") + igual : igual;
}
