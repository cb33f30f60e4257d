/*
 * Turns a failed SQLite statement into an ErrorAdo entry, choosing the case by matching fixed
 * phrases of SQLite's English message and then by its result code. The helpers in the anonymous
 * namespace pull a table, column or token name out of that message so the Spanish description can
 * name it. Entries built by Entrada end their description with SQLite's text in parentheses. The
 * other functions return fixed entries for several statements in one text, a write where only
 * reading is allowed, and a file that cannot be opened, each with Fuente as its source.
 */
#include "ErroresSqlite.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace {

// Fills each field the program reads. For example, texto "Sintaxis incorrecta." with mensaje
// "incomplete input" gives the description "Sintaxis incorrecta. (incomplete input)".
ErrorAdo Entrada(long numero, const QString& estado, long nativo, const QString& texto,
                 const QString& mensaje) {
    ErrorAdo error;
    error.Number = numero;
    error.SQLState = estado;
    error.NativeError = nativo;
    error.Description = texto + QStringLiteral(" (") + mensaje + QLatin1Char(')');
    error.Source = ErroresSqlite::Fuente;
    return error;
}

// The text after `prefijo` up to the end of the message.
QString Resto(const QString& mensaje, QLatin1String prefijo) {
    // Gives an empty string when the prefix is absent. For example, "no such column: t.x" with the
    // prefix "no such column:" gives "t.x".
    const qsizetype p = mensaje.indexOf(prefijo);
    return p < 0 ? QString() : mensaje.mid(p + prefijo.size()).trimmed();
}

// For example, "UNIQUE constraint failed: CLIENTES.CODIGO" gives "CLIENTES". With several columns
// only the text before the first dot is kept, and the result is empty when the phrase is missing.
QString TablaDeRestriccion(const QString& mensaje) {
    const QString columnas = Resto(mensaje, QLatin1String("constraint failed:"));
    const qsizetype punto = columnas.indexOf(QLatin1Char('.'));
    return punto < 0 ? columnas : columnas.left(punto);
}

QString CercaDe(const QString& mensaje) {
    // The capture is greedy: it runs from the first `near "` to the last `": syntax error`. The
    // pattern is static, so it is compiled only once.
    static const QRegularExpression cerca(QStringLiteral("near \"(.*)\": syntax error"));
    const auto coincidencia = cerca.match(mensaje);
    return coincidencia.hasMatch() ? coincidencia.captured(1) : QString();
}

} // namespace

namespace ErroresSqlite {

ErrorAdo DeSentencia(int codigo, const QString& mensaje) {
    // The order of the tests decides the entry. A message containing "largo_" is reported as
    // truncated data before any other test, even when the code is a constraint code.
    if (mensaje.contains(QLatin1String("largo_")))
        return Entrada(CodigoError::DesbordeDatos, QStringLiteral("22001"),
                       CodigoNativo::TextoDemasiadoLargo,
                       QStringLiteral("Los datos de cadena o binarios se truncarían."), mensaje);
    // Both the extended codes and the message text are tested, so a uniqueness failure is
    // recognised whichever of the two the caller has.
    if (codigo == SQLITE_CONSTRAINT_UNIQUE || codigo == SQLITE_CONSTRAINT_PRIMARYKEY ||
        mensaje.contains(QLatin1String("UNIQUE constraint failed")))
        return Entrada(CodigoError::Integridad, QStringLiteral("23000"),
                       CodigoNativo::ClaveDuplicada,
                       QStringLiteral("Infracción de la restricción de clave única. No se puede "
                                      "insertar una clave duplicada en el objeto '%1'.")
                           .arg(TablaDeRestriccion(mensaje)),
                       mensaje);
    // Uses startsWith, so only messages that begin with the phrase match. The name after the colon
    // is quoted in the description.
    if (mensaje.startsWith(QLatin1String("no such column")))
        return Entrada(CodigoError::Comando, QStringLiteral("42S22"), CodigoNativo::ColumnaInvalida,
                       QStringLiteral("El nombre de columna '%1' no es válido.")
                           .arg(Resto(mensaje, QLatin1String("no such column:"))),
                       mensaje);
    if (mensaje.startsWith(QLatin1String("no such table")))
        return Entrada(CodigoError::TablaInexistente, QStringLiteral("42S02"),
                       CodigoNativo::ObjetoInvalido,
                       QStringLiteral("El nombre de objeto '%1' no es válido.")
                           .arg(Resto(mensaje, QLatin1String("no such table:"))),
                       mensaje);
    // An unrecognized token or an incomplete input usually carries no "near" part; CercaDe then
    // returns empty and the short description is used.
    if (mensaje.contains(QLatin1String("syntax error")) ||
        mensaje.contains(QLatin1String("incomplete input")) ||
        mensaje.startsWith(QLatin1String("unrecognized token"))) {
        const QString cerca = CercaDe(mensaje);
        return Entrada(CodigoError::Comando, QStringLiteral("42000"), CodigoNativo::ErrorSintaxis,
                       cerca.isEmpty()
                           ? QStringLiteral("Sintaxis incorrecta.")
                           : QStringLiteral("Sintaxis incorrecta cerca de '%1'.").arg(cerca),
                       mensaje);
    }
    // "cannot commit - no transaction is active" names COMMIT. Any other message with the phrase
    // is reported as ROLLBACK.
    if (mensaje.contains(QLatin1String("no transaction is active"))) {
        const QString orden = mensaje.startsWith(QLatin1String("cannot commit"))
                                  ? QStringLiteral("COMMIT")
                                  : QStringLiteral("ROLLBACK");
        return Entrada(CodigoError::NoEspecificado, QStringLiteral("25000"),
                       CodigoNativo::SinTransaccion,
                       QStringLiteral("La solicitud %1 TRANSACTION no tiene la correspondiente "
                                      "BEGIN TRANSACTION.")
                           .arg(orden),
                       mensaje);
    }
    // Not a generic failure: the generic ones may pass without a message,
    // and a write that did not happen must never go unnoticed.
    if ((codigo & 0xff) == SQLITE_BUSY || (codigo & 0xff) == SQLITE_LOCKED)
        return Entrada(CodigoError::TiempoAgotado, QStringLiteral("HYT00"), CodigoNativo::Bloqueo,
                       QStringLiteral("La base de datos está bloqueada por otro programa."),
                       mensaje);
    // An unmatched failure keeps SQLite's own code as its native error, so the engine's code is
    // not lost.
    return Entrada(CodigoError::NoEspecificado, QStringLiteral("HY000"), codigo,
                   QStringLiteral("Error de la base de datos."), mensaje);
}

ErrorAdo DeVariasSentencias() {
    return ErrorVariasSentencias(Fuente);
}

ErrorAdo DeEscritura() {
    // The native error is SQLITE_READONLY, as for an engine refusal of a write.
    return ErrorNoSoloLectura(Fuente, SQLITE_READONLY);
}

// Unlike Entrada, the description is used as given: no SQLite text is appended.
ErrorAdo DeApertura(const QString& descripcion, int codigo) {
    ErrorAdo error;
    error.Number = CodigoError::NoEspecificado;
    error.SQLState = QStringLiteral("HY000");
    error.NativeError = codigo;
    error.Description = descripcion;
    error.Source = Fuente;
    return error;
}

} // namespace ErroresSqlite
