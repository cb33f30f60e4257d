#pragma once
// A prepared INSERT (or any statement without result) run once per row: the
// values are bound in order and the statement is reset for the next row.

#include <QString>
#include <QVariant>
#include <initializer_list>

#include "BaseSqlite.h"

struct sqlite3_stmt;

class Sentencia {
public:
    Sentencia(BaseSqlite& base, const QString& sql);
    ~Sentencia();
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;

    // Values: invalid QVariant is NULL; integers, doubles and texts as such.
    void Ejecutar(std::initializer_list<QVariant> valores);

private:
    void Enlazar(int posicion, const QVariant& valor);

    BaseSqlite& base_;
    sqlite3_stmt* sentencia_ = nullptr;
    QString sql_;
};
