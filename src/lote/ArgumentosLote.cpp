/*
 * Turns a command-line word list into an ArgumentosLote holding the order, positional words,
 * value-less flags, options with values and the connection, or an error text. EsBandera decides
 * which "--" words take no value; every other "--" word takes the next word as its value.
 */
#include "ArgumentosLote.h"

bool ArgumentosLote::EsBandera(const QString& palabra) {
    static const QSet<QString> banderas{
        QStringLiteral("--demo"),           QStringLiteral("--no"),   QStringLiteral("--cupones"),
        QStringLiteral("--acreditaciones"), QStringLiteral("--help"), QStringLiteral("-h"),
        QStringLiteral("--repetir"),
    };
    return banderas.contains(palabra);
}

ArgumentosLote ArgumentosLote::Analizar(const QStringList& palabras) {
    ArgumentosLote a;
    for (int i = 0; i < palabras.size(); ++i) {
        const QString& palabra = palabras.at(i);
        // Help is noted and then checked only at the end, where it skips the checks for a missing
        // order or connection.
        if (palabra == QLatin1String("--help") || palabra == QLatin1String("-h")) {
            a.Ayuda = true;
            continue;
        }
        if (palabra == QLatin1String("--no")) {
            a.ResponderNo = true;
            continue;
        }
        // The first word not starting with "--" becomes the order and every later one is
        // positional. For "importar --demo --desde 5 datos", the order is importar, --demo is a
        // flag, --desde takes 5, and datos is positional.
        if (!palabra.startsWith(QLatin1String("--"))) {
            if (a.Orden.isEmpty())
                a.Orden = palabra;
            else
                a.Posicionales << palabra;
            continue;
        }
        if (EsBandera(palabra)) {
            a.Banderas.insert(palabra);
            continue;
        }
        // A value option in last place stops the parse at once with an error, and later checks
        // don't run.
        if (i + 1 >= palabras.size()) {
            a.Error = QStringLiteral("Falta el valor de %1.").arg(palabra);
            return a;
        }
        // The next word is taken as the value even when it begins with "--" itself.
        const QString valor = palabras.at(++i);
        if (palabra == QLatin1String("--conexion"))
            a.Conexion = valor;
        else
            a.Opciones.insert(palabra, valor);
    }
    if (a.Ayuda)
        return a;
    if (a.Orden.isEmpty())
        a.Error = QStringLiteral("Falta la orden.");
    else if (a.Conexion.trimmed().isEmpty())
        a.Error = QStringLiteral("Falta --conexion \"@Server=...;@DbName=...;@Usuario=...;"
                                 "@Password=...;\".");
    return a;
}
