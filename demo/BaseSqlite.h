#pragma once
// One SQLite file opened for writing the demo data; failures are thrown as
// std::runtime_error carrying SQLite's own message, and main reports them.

#include <QString>

struct sqlite3;

class BaseSqlite {
public:
    explicit BaseSqlite(const QString& ruta);
    ~BaseSqlite();
    BaseSqlite(const BaseSqlite&) = delete;
    BaseSqlite& operator=(const BaseSqlite&) = delete;

    // Runs a script of one or more statements.
    void Ejecutar(const QString& script);
    sqlite3* Manejador() const { return base_; }
    // SQLite's text for the last failure, with what we were doing.
    [[noreturn]] void Fallar(const QString& contexto) const;

private:
    sqlite3* base_ = nullptr;
};
