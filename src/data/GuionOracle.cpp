/*
 * Cuts a SQL Server script for Oracle in two steps. Normalizar rewrites the whole text, then
 * Sentencias splits it where ProximaClave finds a keyword, and Filtrar blanks statements Oracle is
 * not given. Sentencias expects normalised text: only there have the transaction words become SET
 * TRANSACTION, COMMIT or ROLLBACK.
 */
#include "GuionOracle.h"

#include <array>

namespace GuionOracle {

namespace {

// Plain substrings: a keyword inside a longer word or a literal also starts a
// statement, which is how the scripts have always been cut.
constexpr std::array<const char*, 12> Claves{
    "INSERT ",         "DELETE ", "UPDATE ",  "CREATE ",      "DROP ",    "ALTER ",
    "SET TRANSACTION", "COMMIT",  "ROLLBACK", "IF NOT EXIST", "IF EXIST", "GRANT ",
};

// Smallest position at or after `desde` where any keyword occurs; -1 if none.
qsizetype ProximaClave(const QString& texto, qsizetype desde) {
    // Each of the twelve keywords is searched for without regard to case, and the earliest match
    // wins.
    qsizetype menor = -1;
    for (const char* clave : Claves) {
        const qsizetype pos = texto.indexOf(QLatin1String(clave), desde, Qt::CaseInsensitive);
        if (pos >= 0 && (menor < 0 || pos < menor))
            menor = pos;
    }
    return menor;
}

} // namespace

QString Normalizar(const QString& guion) {
    const QString salto = QStringLiteral("\r\n");
    QString s = guion;
    const auto cambiar = [&s](const QString& viejo, const QString& nuevo) {
        s.replace(viejo, nuevo, Qt::CaseInsensitive);
    };
    cambiar(QStringLiteral("SET NOCOUNT ON"), {});
    cambiar(QStringLiteral("SET NOCOUNT OFF"), {});
    // The GO separators are replaced while the line breaks around them can still be matched.
    cambiar(QStringLiteral(" GO "), QStringLiteral(" "));
    cambiar(salto + QStringLiteral("GO "), QStringLiteral(" "));
    cambiar(salto + QStringLiteral("GO "), QStringLiteral(" "));
    cambiar(salto + QStringLiteral("GO") + salto, QStringLiteral(" "));
    cambiar(QStringLiteral("\r"), QStringLiteral(" "));
    cambiar(salto, QStringLiteral(" "));
    // The long forms come first: replacing "BEGIN TRANS" before them would turn "BEGIN
    // TRANSACTION" into "SET TRANSACTIONACTION".
    cambiar(QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("SET TRANSACTION"));
    cambiar(QStringLiteral("BEGIN TRANS"), QStringLiteral("SET TRANSACTION"));
    cambiar(QStringLiteral("COMMIT TRANSACTION"), QStringLiteral("COMMIT"));
    cambiar(QStringLiteral("COMMIT TRANS"), QStringLiteral("COMMIT"));
    cambiar(QStringLiteral("ROLLBACK TRANSACTION"), QStringLiteral("ROLLBACK"));
    cambiar(QStringLiteral("ROLLBACK TRANS"), QStringLiteral("ROLLBACK"));
    return s;
}

QStringList Sentencias(const QString& normalizado) {
    QStringList sentencias;
    // Text before the first keyword is dropped.
    qsizetype inicio = ProximaClave(normalizado, 0);
    while (inicio >= 0) {
        // The search starts one character later, so the keyword at `inicio` does not find itself.
        // "SET TRANSACTION DELETE T COMMIT" gives "SET TRANSACTION", "DELETE T" and "COMMIT".
        const qsizetype fin = ProximaClave(normalizado, inicio + 1);
        const QString sentencia =
            fin < 0 ? normalizado.mid(inicio) : normalizado.mid(inicio, fin - inicio);
        sentencias << sentencia.trimmed();
        inicio = fin;
    }
    return sentencias;
}

QString Filtrar(const QString& sentencia) {
    // The words are searched anywhere in the statement, not just at its start.
    if (sentencia.contains(QStringLiteral("SET NOCOUNT"), Qt::CaseInsensitive) ||
        sentencia.contains(QStringLiteral("IF NOT EXIST"), Qt::CaseInsensitive))
        return {};
    return sentencia;
}

} // namespace GuionOracle
