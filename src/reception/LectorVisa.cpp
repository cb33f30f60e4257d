/*
 * Reads one Visa.txt line into a movement. The line must reach column 112, and both dates, the
 * amount and the instalments are checked before any field of registro is set.
 */
#include "LectorVisa.h"

#include "CamposFijos.h"

using namespace CamposFijos;

ResultadoLectura LectorVisa::Interpretar(const QString& linea, RegistroRecibido& registro) {
    // Column 112 is where the instalments, the last field, start.
    if (linea.size() < 112)
        return Corta(112);
    const auto fecha = FechaAAAAMMDD(Cortar(linea, 6, 13));
    const auto acreditacion = FechaAAAAMMDD(Cortar(linea, 81, 88));
    // When both dates fail, the message shows the operation date's text, from columns 6 to 13.
    if (!fecha || !acreditacion) {
        motivo_ = QStringLiteral("fecha inválida \"%1\"")
                      .arg(fecha ? Cortar(linea, 81, 88) : Cortar(linea, 6, 13));
        return ResultadoLectura::Malformado;
    }
    // Column 103 holds the issuer's decimal separator and is not read.
    const auto importe = ImporteEnteroCentavos(Cortar(linea, 97, 102), Cortar(linea, 104, 105));
    if (!importe) {
        motivo_ = QStringLiteral("importe inválido \"%1\"").arg(Cortar(linea, 97, 105));
        return ResultadoLectura::Malformado;
    }
    registro.Cuotas = CortarRecortado(linea, 112, 113);
    if (!SonDigitos(registro.Cuotas)) {
        motivo_ = QStringLiteral("cuotas inválidas \"%1\"").arg(registro.Cuotas);
        return ResultadoLectura::Malformado;
    }
    registro.FechaHora = *fecha;
    registro.FhAcreditacion = *acreditacion;
    registro.NroSocio = CortarRecortado(linea, 57, 72);
    registro.NroCupon = CortarRecortado(linea, 89, 96);
    registro.Autorizo = CortarRecortado(linea, 107, 111);
    registro.NroLote = CortarRecortado(linea, 16, 25);
    registro.Importe = *importe;
    return ResultadoLectura::Registro;
}
