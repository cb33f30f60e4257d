#pragma once
// The command line of fendral-lote: --conexion "TEXT" ORDER [ARGUMENTS].

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

struct ArgumentosLote {
    QString Conexion;
    QString Orden;
    QStringList Posicionales;
    QMap<QString, QString> Opciones; // "--fecha" -> "01/02/2026"
    QSet<QString> Banderas;          // "--demo", "--cupones", ...
    bool Ayuda = false;
    bool ResponderNo = false;
    // Why the line cannot be used; empty when it can.
    QString Error;

    bool Tiene(const QString& opcion) const {
        return Opciones.contains(opcion) || Banderas.contains(opcion);
    }
    QString Opcion(const QString& opcion) const { return Opciones.value(opcion); }

    // Options that take no value; every other "--name" takes the next word.
    static bool EsBandera(const QString& palabra);
    static ArgumentosLote Analizar(const QStringList& palabras);
};
