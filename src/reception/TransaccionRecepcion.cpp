#include "TransaccionRecepcion.h"

#include "Conexion.h"

TransaccionRecepcion::TransaccionRecepcion(Conexion& conexion) : conexion_(conexion) {
    abierta_ = conexion_.BeginTrans();
}

TransaccionRecepcion::~TransaccionRecepcion() {
    if (abierta_)
        conexion_.RollbackTrans();
}

bool TransaccionRecepcion::Confirmar() {
    if (!abierta_)
        return true;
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
