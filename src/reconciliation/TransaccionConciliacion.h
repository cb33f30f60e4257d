#pragma once
// A transaction on the session's connection that rolls back unless it was
// committed. When the caller already holds one open it becomes a savepoint
// inside it, so that a pairing applied inside a longer run is still undone
// whole while the run goes on.

#include <QString>

class DB_Dll;

class TransaccionConciliacion {
public:
    TransaccionConciliacion(DB_Dll& db, bool yaAbierta = false);
    ~TransaccionConciliacion();
    TransaccionConciliacion(const TransaccionConciliacion&) = delete;
    TransaccionConciliacion& operator=(const TransaccionConciliacion&) = delete;

    // False when it could not begin (another station's lock the operator
    // did not wait for, or a failure): nothing may be written then.
    bool Abierta() const { return abierta_ || confirmada_; }
    // Commits (or, when nested, keeps the work for the outer owner).
    bool Confirmar();
    void Deshacer();

private:
    DB_Dll& db_;
    bool propia_;
    bool abierta_ = false; // begun and not yet ended
    bool confirmada_ = false;
    QString punto_;
};
