#pragma once
// Writes a complete demo database: the embedded schema, the masters and the
// movements; beside it, in "liquidaciones/", sample settlement files with the
// credits not yet received, already configured in the settlement window. The file is built beside
// the destination under another name and renamed at the end, so a failure never leaves half a
// database behind.

#include <QString>

class ConstructorDemo {
public:
    // Fixed, so that every build of the demo holds the same rows.
    static constexpr quint64 Semilla = 20261213;

    // Throws std::runtime_error with the reason when the file cannot be built.
    static void Construir(const QString& destino);

    // The embedded schema's script (the resource must be registered).
    static QString Esquema();
};
