#include "TransaccionConciliacion.h"

#include "DB_Dll.h"

TransaccionConciliacion::TransaccionConciliacion(DB_Dll& db, bool yaAbierta)
    : db_(db), propia_(!yaAbierta) {
    if (propia_)
        propia_ = db_.gCnn().BeginTrans();
}

TransaccionConciliacion::~TransaccionConciliacion() {
    if (!terminada_)
        Deshacer();
}

bool TransaccionConciliacion::Confirmar() {
    terminada_ = true;
    return !propia_ || db_.gCnn().CommitTrans();
}

void TransaccionConciliacion::Deshacer() {
    terminada_ = true;
    if (propia_)
        db_.gCnn().RollbackTrans();
}
