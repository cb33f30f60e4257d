#include "TransaccionConciliacion.h"

#include "DB_Dll.h"

TransaccionConciliacion::TransaccionConciliacion(DB_Dll& db, bool yaAbierta)
    : db_(db), propia_(!yaAbierta) {
    if (propia_) {
        abierta_ = db_.IniciarTransaccion();
        return;
    }
    // Savepoints of one name nest (a release or a rollback reaches the
    // latest one of that name, and these end in reverse order of their
    // beginning), and one text is prepared once, not once per pair.
    punto_ = QStringLiteral("pareja");
    abierta_ = db_.gCnn().MarcarPunto(punto_);
}

TransaccionConciliacion::~TransaccionConciliacion() {
    Deshacer();
}

bool TransaccionConciliacion::Confirmar() {
    if (!abierta_)
        return false;
    confirmada_ = propia_ ? db_.gCnn().CommitTrans() : db_.gCnn().LiberarPunto(punto_);
    // A commit that failed leaves the transaction open: Deshacer ends it.
    abierta_ = !confirmada_;
    return confirmada_;
}

void TransaccionConciliacion::Deshacer() {
    if (!abierta_)
        return;
    abierta_ = false;
    if (propia_)
        db_.gCnn().RollbackTrans();
    else
        db_.gCnn().VolverAlPunto(punto_);
}
