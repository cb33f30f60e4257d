#pragma once
// Writes a complete demo database: the embedded schema, the masters and the
// movements; beside it, in "liquidaciones/", sample settlement files with the
// credits not yet received, already configured in the settlement window (and the same credits
// of Visa and Argencard as dBase tables in "liquidaciones/dbase/"); in "locales/", the daily
// files of two stores for the store reception, whose folders are configured too. The file is built
// beside the destination under another name and renamed at the end, so a failure never leaves half
// a database behind.

#include <QString>

class ConstructorDemo {
public:
    // Fixed, so that every build of the demo holds the same rows.
    static constexpr quint64 Semilla = 20261213;

    // Throws std::runtime_error with the reason when the file cannot be built.
    // With `conversor`, both reception windows are set to run that converter.
    static void Construir(const QString& destino, const QString& conversor = {});

    // The embedded schema's script (the resource must be registered).
    static QString Esquema();
};
