/*
 * Builds the PostgreSQL text of an equality or IN test that ignores a literal's trailing blanks,
 * with one form for each kind of column chosen by the interface's caller. Every form starts from
 * Cuerpo, and any literal that Cuerpo cannot read yields nullopt, so the caller keeps its own
 * writing.
 */
#include "IgualdadPostgres.h"

#include <QStringList>

namespace {

// The text between the quotes of a plain literal, without its trailing
// blanks; empty for any other literal (E'..', $$..$$).
std::optional<QString> Cuerpo(const QString& literal) {
    // A plain literal must have a quote at each end. E'..' and $$..$$ fail this test and give
    // nullopt.
    if (literal.size() < 2 || !literal.startsWith(QLatin1Char('\'')) ||
        !literal.endsWith(QLatin1Char('\'')))
        return std::nullopt;
    QString cuerpo = literal.mid(1, literal.size() - 2);
    qsizetype fin = cuerpo.size();
    // Only spaces are stripped; tabs and other blanks stay. For example, 'ab  ' gives ab.
    while (fin > 0 && cuerpo[fin - 1] == QLatin1Char(' '))
        --fin;
    cuerpo.truncate(fin);
    return cuerpo;
}

QString Comparacion(bool distinto) {
    return distinto ? QStringLiteral(" <> ") : QStringLiteral(" = ");
}

} // namespace

std::optional<QString> IgualdadPostgres::Recortada(const QString& columna, const QString& literal,
                                                   bool distinto) const {
    const auto cuerpo = Cuerpo(literal);
    if (!cuerpo)
        return std::nullopt;
    // The column is trimmed and cast on the left to match an index built on that same expression.
    // The literal is already trimmed, so 'Ana  ' gives = 'Ana'.
    return QStringLiteral("CAST(rtrim(") + columna + QStringLiteral(") AS citext)") +
           Comparacion(distinto) + QLatin1Char('\'') + *cuerpo + QLatin1Char('\'');
}

std::optional<QString> IgualdadPostgres::RecortadaEnLista(const QString& columna,
                                                          const QStringList& literales,
                                                          bool negada) const {
    // One unreadable literal rejects the whole list, so no partly trimmed IN is produced.
    QStringList valores;
    for (const QString& literal : literales) {
        const auto cuerpo = Cuerpo(literal);
        if (!cuerpo)
            return std::nullopt;
        valores << QLatin1Char('\'') + *cuerpo + QLatin1Char('\'');
    }
    return QStringLiteral("CAST(rtrim(") + columna + QStringLiteral(") AS citext) ") +
           (negada ? QStringLiteral("NOT IN (") : QStringLiteral("IN (")) +
           valores.join(QStringLiteral(", ")) + QLatin1Char(')');
}

std::optional<QString> IgualdadPostgres::Lista(const QString& columna, const QString& literal,
                                               int largo, bool distinto) const {
    const auto cuerpo = Cuerpo(literal);
    if (!cuerpo)
        return std::nullopt;
    // A doubled quote is one character of the value.
    const qsizetype caracteres = cuerpo->size() - cuerpo->count(QLatin1String("''"));
    QStringList valores;
    // Writes the value with 0, 1, ... trailing spaces up to the column's declared length. For 't'
    // with largo 3 this gives 't', 't ' and 't  '. A literal already at or above the length gives
    // only itself, so the n == 0 case is always present.
    for (qsizetype n = 0; n == 0 || caracteres + n <= largo; ++n)
        valores << QLatin1Char('\'') + *cuerpo + QString(n, QLatin1Char(' ')) + QLatin1Char('\'');
    // One variant is written as a plain comparison instead of a one-element IN list.
    if (valores.size() == 1)
        return columna + Comparacion(distinto) + valores.front();
    return columna + (distinto ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) +
           valores.join(QStringLiteral(", ")) + QLatin1Char(')');
}

std::optional<QString> IgualdadPostgres::SinLargo(const QString& columna, const QString& literal,
                                                  bool distinto, bool conocida) const {
    // An unknown column yields nullopt, which leaves the comparison as written.
    if (!conocida)
        return std::nullopt;
    return Recortada(columna, literal, distinto);
}
