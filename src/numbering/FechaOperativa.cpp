/*
 * Checks a moment against the operating period in parameters FECHAOPERDESDE and FECHAOPERHASTA.
 * Each limit that is not a date first gets a critical message to the operator. The comparison then
 * still runs, with that limit taken as the zero date.
 */
#include "FechaOperativa.h"

#include "Corvane2.h"
#include "ModGlobal.h"
#include "Sesion.h"
#include "Vb.h"

namespace {

const QString TituloAviso = QStringLiteral("AVISO AL OPERADOR");

// The zero date of the suite, where an unreadable limit ends up.
QDateTime FechaCero() {
    // A bad upper limit therefore puts every later moment outside the period, while a bad lower
    // limit excludes nothing.
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

void AvisarSiNoEsFecha(Sesion& sesion, const QString& clave, const QString& aviso) {
    // The parameter is read here and again in Limite, so each limit costs two reads per call.
    if (Corvane2::EsFecha(ModGlobal::LeerParametro(sesion, clave)))
        return;
    sesion.dialogos.Mensaje(aviso, Vb::OkSolo | Vb::Critico, TituloAviso);
}

QDateTime Limite(Sesion& sesion, const QString& clave) {
    const QDateTime limite = Corvane2::LeerFechaHora(ModGlobal::LeerParametro(sesion, clave));
    // A value that does not parse as a date and time falls back to the zero date.
    return limite.isValid() ? limite : FechaCero();
}

} // namespace

bool FechaOperativaValida(Sesion& sesion, const QDateTime& fecha) {
    const QString desde = QStringLiteral("FECHAOPERDESDE");
    const QString hasta = QStringLiteral("FECHAOPERHASTA");
    AvisarSiNoEsFecha(sesion, desde,
                      QStringLiteral("Verifique la configuración FECHA DESDE en Fechas Operativas "
                                     "Posibles"));
    AvisarSiNoEsFecha(sesion, hasta,
                      QStringLiteral("Verifique la configuración FECHA HASTA en Fechas Operativas "
                                     "Posibles"));
    // Both ends are inclusive. With FECHAOPERHASTA at 31/12 00:00, a moment of 31/12 00:00 passes
    // but 31/12 10:00 fails.
    return fecha >= Limite(sesion, desde) && fecha <= Limite(sesion, hasta);
}
