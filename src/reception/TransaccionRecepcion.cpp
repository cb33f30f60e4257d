/*
 * Begins the transaction in the constructor and, unless Confirmar ran, rolls it back in the
 * destructor.
 */
#include "TransaccionRecepcion.h"

#include "Conexion.h"
#include "DB_Dll.h"

TransaccionRecepcion::TransaccionRecepcion(DB_Dll& db) : conexion_(db.gCnn()) {
    abierta_ = db.IniciarTransaccion();
}

TransaccionRecepcion::~TransaccionRecepcion() {
    if (abierta_)
        conexion_.RollbackTrans();
}

bool TransaccionRecepcion::Confirmar() {
    if (!abierta_)
        return false;
    // Cleared first, so even a failed commit is never followed by a rollback or by a second
    // commit.
    abierta_ = false;
    return conexion_.CommitTrans();
}

QString TransaccionRecepcion::Fallo(Conexion& conexion) {
    if (conexion.Errors.Count() == 0)
        return {};
    const QString descripcion = conexion.Errors.Primero().Description;
    conexion.Errors.Clear();
    return descripcion;
}
