#include "LectorPaqKiv.h"

#include "CamposFijos.h"

using namespace CamposFijos;

ResultadoLectura LectorPaqKiv::Interpretar(const QString& linea, RegistroRecibido& registro) {
    if (linea.trimmed().isEmpty())
        return ResultadoLectura::Omitido;
    if (linea.size() < 95)
        return Corta(95);
    const auto fecha = FechaAAAAMMDD(Cortar(linea, 43, 50));
    if (!fecha) {
        motivo_ = QStringLiteral("fecha inválida \"%1\"").arg(Cortar(linea, 43, 50));
        return ResultadoLectura::Malformado;
    }
    const QString hora = Cortar(linea, 51, 58);
    if (!EsHora(hora.trimmed())) {
        motivo_ = QStringLiteral("hora inválida \"%1\"").arg(hora);
        return ResultadoLectura::Malformado;
    }
    // The converter writes the amount right-aligned with a point and two
    // decimals; a leading minus is the only sign it writes.
    const QString textoImporte = Cortar(linea, 34, 42);
    const auto importe = Moneda::LeerExacto(textoImporte, FormatoImporte());
    if (!importe) {
        motivo_ = QStringLiteral("importe inválido \"%1\"").arg(textoImporte);
        return ResultadoLectura::Malformado;
    }
    // "As a number": blanks read as 0; anything but digits is no number of
    // instalments (a sign included).
    const QString cuotas = Cortar(linea, 84, 86).trimmed();
    if (!cuotas.isEmpty() && !SonDigitos(cuotas)) {
        motivo_ = QStringLiteral("cuotas inválidas \"%1\"").arg(Cortar(linea, 84, 86));
        return ResultadoLectura::Malformado;
    }
    registro.Unegocio = QLatin1Char('A') + Cortar(linea, 1, 1);
    registro.Tipo = Cortar(linea, 9, 11);
    registro.NroSocio = Cortar(linea, 12, 27);
    registro.Importe = *importe;
    registro.FechaHora = *fecha + QLatin1Char(' ') + hora.trimmed();
    registro.NroCupon = Cortar(linea, 59, 64);
    registro.CodTarjeta = Cortar(linea, 74, 83);
    registro.NroLote = registro.CodTarjeta;
    registro.Cuotas = cuotas.isEmpty() ? QStringLiteral("0") : QString::number(cuotas.toInt());
    registro.Autorizo = Cortar(linea, 95, 100);
    return ResultadoLectura::Registro;
}
