/*
 * Turns each VISA.DBF record into a movement. The checks stop at the first field that cannot be
 * read, and that field's reason is left in motivo_. The identifying fields that follow are copied
 * as text, without any check.
 */
#include "LectorVisaDbf.h"

ResultadoLectura LectorVisaDbf::Interpretar(int registro, RegistroRecibido& destino) {
    if (!FechaCorta(registro, QStringLiteral("Forig_cpra"), destino.FechaHora) ||
        !FechaCorta(registro, QStringLiteral("FPag"), destino.FhAcreditacion) ||
        !Importe(registro, QStringLiteral("Importe"), destino.Importe) ||
        !Cuotas(registro, QStringLiteral("NumCuot"), destino.Cuotas))
        return ResultadoLectura::Malformado;
    destino.NroSocio = Texto(registro, QStringLiteral("NUMtar"));
    destino.NroCupon = Texto(registro, QStringLiteral("NumComp"));
    destino.Autorizo = Texto(registro, QStringLiteral("NumAut"));
    destino.NroLote = Texto(registro, QStringLiteral("NumCom"));
    return ResultadoLectura::Registro;
}
