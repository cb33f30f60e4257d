/*
 * Turns ODBC diagnostics into ErrorAdo entries carrying a CodigoError number, SQLSTATE, native
 * code, description and Source set to Fuente. DeSentencia maps PostgreSQL SQLSTATE codes to fixed
 * Spanish descriptions and to native codes from CodigoNativo. It keeps the cleaned server text in
 * parentheses after the description. The other functions each build one fixed entry, or pass the
 * driver's text on with its prefixes removed.
 */
#include "ErroresOdbc.h"

#include <QRegularExpression>

namespace {

ErrorAdo Entrada(long numero, const QString& estado, long nativo, const QString& texto,
                 const QString& mensaje) {
    ErrorAdo error;
    error.Number = numero;
    error.SQLState = estado;
    error.NativeError = nativo;
    // Example: "Sintaxis incorrecta cerca de 'FROM'." followed by the server text in parentheses.
    // An empty message leaves the text alone.
    error.Description =
        mensaje.isEmpty() ? texto : texto + QStringLiteral(" (") + mensaje + QLatin1Char(')');
    error.Source = ErroresOdbc::Fuente;
    return error;
}

// The driver prefixes its messages with bracketed component names.
QString SinPrefijos(const QString& mensaje) {
    // Only bracket groups at the very start go: "[A][B] texto" gives "texto".
    static const QRegularExpression prefijos(QStringLiteral(R"(^(\[[^\]]*\])+\s*)"));
    QString limpio = mensaje;
    limpio.remove(prefijos);
    return limpio.trimmed();
}

// The first double-quoted name of a server message ("relation \"x\" does not exist").
QString NombreCitado(const QString& mensaje) {
    static const QRegularExpression citado(QStringLiteral("\"([^\"]*)\""));
    // Example: 'relation "clientes" does not exist' gives "clientes". With no quotes the result is
    // empty and the message shows ''.
    const auto m = citado.match(mensaje);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString CercaDe(const QString& mensaje) {
    static const QRegularExpression cerca(QStringLiteral(R"(at or near "([^"]*)\")"));
    const auto m = cerca.match(mensaje);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

namespace ErroresOdbc {

ErrorAdo DeSentencia(const QString& estado, long nativo, const QString& mensaje,
                     bool traducirNativo) {
    const QString texto = SinPrefijos(mensaje);
    // Without translation, the state and native code pass through unchanged with the cleaned text.
    if (!traducirNativo)
        return Entrada(CodigoError::NoEspecificado, estado, nativo, texto, QString());
    // 23514 is a failed check constraint. Only when its text mentions "largo_" is it reported as
    // truncation, with the state rewritten to 22001.
    if (estado == QLatin1String("22001") ||
        (estado == QLatin1String("23514") && texto.contains(QLatin1String("largo_"))))
        return Entrada(CodigoError::DesbordeDatos, QStringLiteral("22001"),
                       CodigoNativo::TextoDemasiadoLargo,
                       QStringLiteral("Los datos de cadena o binarios se truncarían."), texto);
    // Exact states are tested before the prefix classes 23 and 42, which would otherwise catch
    // them first.
    if (estado == QLatin1String("23505"))
        return Entrada(CodigoError::Integridad, estado, CodigoNativo::ClaveDuplicada,
                       QStringLiteral("Infracción de la restricción de clave única. No se puede "
                                      "insertar una clave duplicada en el objeto '%1'.")
                           .arg(NombreCitado(texto)),
                       texto);
    if (estado.startsWith(QLatin1String("23")))
        return Entrada(CodigoError::Integridad, estado, nativo,
                       QStringLiteral("Infracción de una restricción de integridad."), texto);
    if (estado == QLatin1String("42703"))
        return Entrada(
            CodigoError::Comando, estado, CodigoNativo::ColumnaInvalida,
            QStringLiteral("El nombre de columna '%1' no es válido.").arg(NombreCitado(texto)),
            texto);
    if (estado == QLatin1String("42P01"))
        return Entrada(
            CodigoError::TablaInexistente, estado, CodigoNativo::ObjetoInvalido,
            QStringLiteral("El nombre de objeto '%1' no es válido.").arg(NombreCitado(texto)),
            texto);
    if (estado == QLatin1String("42601")) {
        // Example: 'syntax error at or near "FROM"' gives FROM; without that phrase the shorter
        // text is used.
        const QString cerca = CercaDe(texto);
        return Entrada(CodigoError::Comando, estado, CodigoNativo::ErrorSintaxis,
                       cerca.isEmpty()
                           ? QStringLiteral("Sintaxis incorrecta.")
                           : QStringLiteral("Sintaxis incorrecta cerca de '%1'.").arg(cerca),
                       texto);
    }
    if (estado.startsWith(QLatin1String("42")))
        return Entrada(CodigoError::Comando, estado, nativo,
                       QStringLiteral("La sentencia no es válida."), texto);
    // A lock not had in time is the caller's to show with Retry/Cancel, as
    // SQL Server's lock time-out.
    if (estado == QLatin1String("40P01") || estado == QLatin1String("55P03"))
        return Entrada(CodigoError::TiempoAgotado, estado, CodigoNativo::Bloqueo,
                       QStringLiteral("La base de datos está bloqueada por otro usuario."), texto);
    // Anything unmapped keeps the driver's state and native code under a generic description.
    return Entrada(CodigoError::NoEspecificado, estado, nativo,
                   QStringLiteral("Error de la base de datos."), texto);
}

ErrorAdo DeVariasSentencias() {
    return ErrorVariasSentencias(Fuente);
}

ErrorAdo DeEscritura() {
    return ErrorNoSoloLectura(Fuente, 0);
}

ErrorAdo DeNombrePunto() {
    return Entrada(CodigoError::Comando, QStringLiteral("42000"), 0,
                   QStringLiteral("Nombre de punto de transacción no válido."), QString());
}

ErrorAdo DeConexion(const QString& estado, long nativo, const QString& mensaje) {
    // Connection messages get no translation, only their bracketed prefixes removed.
    return Entrada(CodigoError::NoEspecificado, estado, nativo, SinPrefijos(mensaje), QString());
}

} // namespace ErroresOdbc
