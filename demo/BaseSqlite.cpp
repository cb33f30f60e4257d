/*
 * Wraps one sqlite3 handle, opened read-write and created if absent, then closed in the
 * destructor. Every failure becomes an exception.
 */
#include "BaseSqlite.h"

#include <sqlite3.h>
#include <stdexcept>

BaseSqlite::BaseSqlite(const QString& ruta) {
    const int resultado = sqlite3_open_v2(ruta.toUtf8().constData(), &base_,
                                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (resultado != SQLITE_OK)
        Fallar(QStringLiteral("No se pudo crear ") + ruta);
}

BaseSqlite::~BaseSqlite() {
    sqlite3_close(base_);
}

void BaseSqlite::Ejecutar(const QString& script) {
    char* mensaje = nullptr;
    const int resultado =
        sqlite3_exec(base_, script.toUtf8().constData(), nullptr, nullptr, &mensaje);
    if (resultado == SQLITE_OK)
        return;
    // sqlite3_exec may leave no message; SQLite's generic text for the result code is used then.
    const QString texto = QString::fromUtf8(mensaje ? mensaje : sqlite3_errstr(resultado));
    // The text was already copied into texto, so the buffer SQLite allocated can be released
    // before throwing.
    sqlite3_free(mensaje);
    throw std::runtime_error(texto.toStdString());
}

void BaseSqlite::Fallar(const QString& contexto) const {
    // base_ stays null only when SQLite could not allocate a handle, so there is no handle to ask.
    const char* mensaje = base_ ? sqlite3_errmsg(base_) : "sin memoria";
    throw std::runtime_error(
        (contexto + QStringLiteral(": ") + QString::fromUtf8(mensaje)).toStdString());
}
