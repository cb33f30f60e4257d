#pragma once
// A reception runs in one transaction: rows, notices and the log row are
// committed together, and a reception cut off leaves nothing behind. A failed
// statement inside it fails alone. Rolls back unless committed.

#include <QString>

class Conexion;
class DB_Dll;

class TransaccionRecepcion {
public:
    // Takes the write lock at once; another station's lock held past the
    // wait is shown to the operator, who may retry (DB_Dll).
    explicit TransaccionRecepcion(DB_Dll& db);
    ~TransaccionRecepcion();
    TransaccionRecepcion(const TransaccionRecepcion&) = delete;
    TransaccionRecepcion& operator=(const TransaccionRecepcion&) = delete;

    // False when it could not begin: nothing may be written then (the
    // reason is in Errors).
    bool Abierta() const { return abierta_; }
    // False when the engine could not commit (the reason is in Errors).
    bool Confirmar();
    // The first error the connection holds, emptied; empty when there is none.
    static QString Fallo(Conexion& conexion);

private:
    Conexion& conexion_;
    bool abierta_ = false;
};
