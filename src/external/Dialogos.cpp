#include "Dialogos.h"

#include "Vb.h"

int Dialogos::DialogoError(const ErrorEjecucion& error, int botones, const QString& rutina) {
    if (!error.HayError())
        return 0;
    const QString parteRutina = rutina.isEmpty() ? QString() : QStringLiteral(" - ") + rutina;
    const QString texto = QStringLiteral("Ha ocurrido el Siguiente Error (%1) %2")
                              .arg(error.Numero)
                              .arg(error.Descripcion.trimmed());
    const QString titulo = error.Fuente + parteRutina + QStringLiteral(" Aviso al operador!!! ");
    const int conjunto = botones < 0 ? (Vb::AbortarReintentarIgnorar | Vb::Critico) : botones;
    return Mensaje(texto, conjunto, titulo);
}
