#pragma once
// The engine the tests run on, chosen by FENDRAL_PRUEBA_MOTOR ("sqlite", the
// default, or "postgresql"), and for PostgreSQL the server that the test run
// started (tests/postgresql/servidor_prueba.sh): its address comes from the
// file named by FENDRAL_PG_CONEXION. Each test database is a fresh copy of
// the schema's template database, dropped again when the test ends.

#include <QString>
#include <optional>

class ServidorDePrueba {
public:
    static bool EsPostgres();

    // The server of this test run; empty (with a warning) when the file is
    // missing or incomplete.
    static std::optional<ServidorDePrueba> Leer();

    QString Servidor; // 127.0.0.1
    QString Puerto;
    QString Usuario;
    QString Clave;
    QString Plantilla; // the database with the schema

    // "PG:host:port", as the program's command line names the server.
    QString NombreServidor() const;
    // The program's connection text for one database.
    QString Cadena(const QString& baseDatos) const;
    // Runs one statement on the server's maintenance database; false (with a
    // warning) when it failed.
    bool Administrar(const QString& sentencia) const;
    // A new database copied from the template; its name, or empty.
    QString CrearBase() const;
    void BorrarBase(const QString& nombre) const;
};
