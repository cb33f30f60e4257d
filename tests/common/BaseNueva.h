#pragma once
// A database without tables, for crear-base: a file not yet there in a
// folder of its own, or an empty database of the test run's PostgreSQL
// server, dropped at the end. Its rows are read and written through a
// connection of its own, in the program's dialect.

#include <QString>
#include <QTemporaryDir>
#include <optional>

#include "ServidorDePrueba.h"

class Conexion;

class BaseNueva {
public:
    explicit BaseNueva(const QString& archivo = QStringLiteral("base.sqlite"));
    ~BaseNueva();
    BaseNueva(const BaseNueva&) = delete;
    BaseNueva& operator=(const BaseNueva&) = delete;

    bool EsPostgres() const { return servidor_.has_value(); }
    // A folder of the test's own, for the files around the database.
    QString Carpeta() const { return carpeta_.path(); }
    // The file of the embedded engine (empty on PostgreSQL).
    QString Archivo() const { return archivo_; }

    // The connection as fendral-lote's command line takes it.
    QString Linea() const;

    // One number of the first row; -1 when the query failed.
    qint64 Contar(const QString& consulta) const;
    // Runs a script; false (with the error) when any of it failed.
    bool Ejecutar(const QString& script) const;

    // Opens `conexion` on this database.
    bool Abrir(Conexion& conexion) const;

private:
    QTemporaryDir carpeta_;
    QString archivo_;
    std::optional<ServidorDePrueba> servidor_;
    QString nombre_;
};
