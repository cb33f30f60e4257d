#include "LectorArgencar.h"

#include "CamposFijos.h"

using namespace CamposFijos;

namespace {

// The amount as the issuer's program writes it: a point or a comma before the
// decimals (either one, as every amount of the program is read), no thousands
// separators, the sign before or after the digits.
FormatoImporte FormatoArgencar() {
    FormatoImporte formato;
    formato.MenosAlFinal = true;
    return formato;
}

} // namespace

ResultadoLectura LectorArgencar::Interpretar(const QString& linea, RegistroRecibido& registro) {
    if (linea.size() < 153)
        return Corta(153);
    const auto fecha = FechaAAAAMMDD(Cortar(linea, 62, 69));
    const auto acreditacion = FechaAAAAMMDD(Cortar(linea, 25, 32));
    if (!fecha || !acreditacion) {
        motivo_ = QStringLiteral("fecha inválida \"%1\"")
                      .arg(fecha ? Cortar(linea, 25, 32) : Cortar(linea, 62, 69));
        return ResultadoLectura::Malformado;
    }
    const QString textoImporte = CortarRecortado(linea, 104, 116);
    const auto importe = Moneda::LeerExacto(textoImporte, FormatoArgencar());
    if (!importe) {
        motivo_ = QStringLiteral("importe inválido \"%1\"").arg(textoImporte);
        return ResultadoLectura::Malformado;
    }
    registro.FechaHora = *fecha;
    registro.FhAcreditacion = *acreditacion;
    registro.NroSocio = CortarRecortado(linea, 153, 171);
    registro.NroCupon = CortarRecortado(linea, 95, 99);
    registro.NroLote = CortarRecortado(linea, 92, 94);
    registro.Importe = *importe;
    return ResultadoLectura::Registro;
}
