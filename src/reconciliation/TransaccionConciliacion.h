#pragma once
// A transaction on the session's connection that rolls back unless it was
// committed. When the caller already holds one open it does nothing, so a
// pairing applied inside a longer run joins that run's transaction.

class DB_Dll;

class TransaccionConciliacion {
public:
    TransaccionConciliacion(DB_Dll& db, bool yaAbierta = false);
    ~TransaccionConciliacion();
    TransaccionConciliacion(const TransaccionConciliacion&) = delete;
    TransaccionConciliacion& operator=(const TransaccionConciliacion&) = delete;

    // Commits (or, when nested, leaves it to the outer owner).
    bool Confirmar();
    void Deshacer();

private:
    DB_Dll& db_;
    bool propia_;
    bool terminada_ = false;
};
