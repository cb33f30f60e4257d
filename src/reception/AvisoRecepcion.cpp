/*
 * Tells the administrators about a code that has no accounting account, at most once per code
 * until Reiniciar clears the record. Reportar records each code in reportados_ and then sends the
 * notice through Envio, which the constructor points at AvisoAdministradores.
 */
#include "AvisoRecepcion.h"

#include "AvisoAdministradores.h"
#include "Sesion.h"

AvisoRecepcion::AvisoRecepcion(Sesion& sesion) {
    // The lambda keeps a reference to the Sesion, so the session must outlive this object or a
    // replaced Envio.
    Envio = [&sesion](const QString& agenda, const QString& para, const QString& asunto,
                      const QString& mensaje) {
        AvisoAdministradores(sesion, agenda, para, asunto, mensaje);
    };
}

bool AvisoRecepcion::Reportar(const QString& codigo) {
    if (reportados_.contains(codigo))
        return false;
    // The code is recorded even when Envio is empty, so it is still reported only once.
    reportados_.insert(codigo);
    if (Envio)
        Envio(QStringLiteral("SISTEMA"), QStringLiteral("ADMIN"),
              QStringLiteral("Error en recepción de cupones"),
              QStringLiteral("El código ") + codigo +
                  QStringLiteral(" no tiene asociada una cuenta contable."));
    return true;
}

QString AvisoRecepcion::LineaInfo(const QString& codigo) {
    return codigo + QStringLiteral(" Error - mensaje enviado el administrador del sistema");
}
