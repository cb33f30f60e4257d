#include "TransaccionConciliacion.h"

#include "DB_Dll.h"

TransaccionConciliacion::TransaccionConciliacion(DB_Dll& db, bool yaAbierta)
    : db_(db), propia_(!yaAbierta) {
    if (propia_) {
        abierta_ = db_.IniciarTransaccion();
        return;
    }
    static long puntos = 0;
    punto_ = QStringLiteral("pareja_%1").arg(++puntos);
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
