/*
 * Wraps one SQLite statement that is prepared in the constructor and finalized in the destructor.
 * Ejecutar binds its values to parameters 1, 2, 3 in the order given, steps once and resets, so
 * one object can run once per row. A failed prepare or step goes to the base's Fallar with the SQL
 * text.
 */
#include "Sentencia.h"

#include <sqlite3.h>

Sentencia::Sentencia(BaseSqlite& base, const QString& sql) : base_(base), sql_(sql) {
    if (sqlite3_prepare_v2(base_.Manejador(), sql.toUtf8().constData(), -1, &sentencia_, nullptr) !=
        SQLITE_OK)
        base_.Fallar(sql);
}

Sentencia::~Sentencia() {
    sqlite3_finalize(sentencia_);
}

void Sentencia::Ejecutar(std::initializer_list<QVariant> valores) {
    int posicion = 1;
    for (const QVariant& valor : valores)
        Enlazar(posicion++, valor);
    const int resultado = sqlite3_step(sentencia_);
    // The reset and the unbinding come before the result check, so the statement is ready for the
    // next row whatever Fallar then does.
    sqlite3_reset(sentencia_);
    sqlite3_clear_bindings(sentencia_);
    if (resultado != SQLITE_DONE)
        base_.Fallar(sql_);
}

void Sentencia::Enlazar(int posicion, const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) {
        sqlite3_bind_null(sentencia_, posicion);
        return;
    }
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        sqlite3_bind_int64(sentencia_, posicion, valor.toLongLong());
        return;
    case QMetaType::Double:
        sqlite3_bind_double(sentencia_, posicion, valor.toDouble());
        return;
    default: {
        const QByteArray texto = valor.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes. That is needed because texto is destroyed
        // at the end of this block.
        sqlite3_bind_text(sentencia_, posicion, texto.constData(), static_cast<int>(texto.size()),
                          SQLITE_TRANSIENT);
    }
    }
}
