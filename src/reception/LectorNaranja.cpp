/*
 * Reads one Naranja.txt line into a movement. Date, amount and instalments are checked in that
 * order, and nothing is stored in registro until all three pass.
 */
#include "LectorNaranja.h"

#include "CamposFijos.h"

using namespace CamposFijos;

ResultadoLectura LectorNaranja::Interpretar(const QString& linea, RegistroRecibido& registro) {
    if (!linea.startsWith(QLatin1Char('D'), Qt::CaseInsensitive))
        return ResultadoLectura::Omitido;
    // Only detail lines need this length, so a short header or total line is still just skipped.
    if (linea.size() < 126)
        return Corta(126);
    const auto fecha = FechaAAMMDD(Cortar(linea, 10, 15));
    if (!fecha) {
        motivo_ = QStringLiteral("fecha inválida \"%1\"").arg(Cortar(linea, 10, 15));
        return ResultadoLectura::Malformado;
    }
    const auto importe = ImporteEnteroCentavos(Cortar(linea, 81, 89), Cortar(linea, 90, 91));
    if (!importe) {
        motivo_ = QStringLiteral("importe inválido \"%1\"").arg(Cortar(linea, 81, 91));
        return ResultadoLectura::Malformado;
    }
    registro.Cuotas = Cortar(linea, 92, 92);
    if (!SonDigitos(registro.Cuotas)) {
        motivo_ = QStringLiteral("cuotas inválidas \"%1\"").arg(registro.Cuotas);
        return ResultadoLectura::Malformado;
    }
    registro.FechaHora = *fecha;
    // The layout carries a single date, so it serves as both the operation date and the credit
    // date.
    registro.FhAcreditacion = *fecha;
    registro.NroSocio = Cortar(linea, 28, 43);
    registro.NroCupon = Cortar(linea, 22, 27);
    registro.Autorizo = Cortar(linea, 126, 131);
    registro.Importe = *importe;
    return ResultadoLectura::Registro;
}
