#pragma once
// A throwaway PostgreSQL server for a benchmark run (`--postgresql`): started
// with the test run's script under the build folder (127.0.0.1, a free port,
// no syncs), stopped when the object goes, when the process exits, or on a
// fatal signal. Its databases are copies of the schema's template; rows
// generated into an SQLite file are copied into them by multi-row INSERTs.

#include <QString>
#include <optional>

class Sesion;

class ServidorBanco {
public:
    // Starts the server; empty (with the reason on standard error) when it
    // could not.
    static std::optional<ServidorBanco> Iniciar();
    ~ServidorBanco();
    ServidorBanco(ServidorBanco&& otro) noexcept;
    ServidorBanco(const ServidorBanco&) = delete;
    ServidorBanco& operator=(const ServidorBanco&) = delete;
    ServidorBanco& operator=(ServidorBanco&&) = delete;

    // A new database with the schema; its name, or empty.
    QString CrearBase(const QString& nombre) const;
    // Opens `sesion` on one of its databases as the program would, logged in
    // as administrator.
    bool Abrir(Sesion& sesion, const QString& base) const;
    // Every row of every table of the SQLite file that PostgreSQL's schema
    // also has, into `base` (one transaction; identities go on after them).
    bool Copiar(const QString& rutaSqlite, const QString& base) const;

    // The program's connection text for one of its databases.
    QString Cadena(const QString& base) const;

private:
    ServidorBanco() = default;
    QString carpeta_;
    QString host_;
    QString puerto_;
    QString usuario_;
    QString clave_;
    bool activo_ = false;
};
