#include "LectorPaqKiv.h"

#include "CamposFijos.h"
#include "Corvane2.h"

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
    const QString importe = Cortar(linea, 34, 42);
    if (!Moneda::Leer(importe)) {
        motivo_ = QStringLiteral("importe inválido \"%1\"").arg(importe);
        return ResultadoLectura::Malformado;
    }
    registro.Unegocio = QLatin1Char('A') + Cortar(linea, 1, 1);
    registro.Tipo = Cortar(linea, 9, 11);
    registro.NroSocio = Cortar(linea, 12, 27);
    registro.Importe = Corvane2::ValorNumerico(importe);
    registro.FechaHora = *fecha + QLatin1Char(' ') + hora.trimmed();
    registro.NroCupon = Cortar(linea, 59, 64);
    registro.CodTarjeta = Cortar(linea, 74, 83);
    registro.NroLote = registro.CodTarjeta;
    // "As a number": blanks read as 0, like the rest of the program's readings.
    registro.Cuotas =
        QString::number(Corvane2::ValorNumerico(Cortar(linea, 84, 86)).Diezmilesimos() / 10000);
    registro.Autorizo = Cortar(linea, 95, 100);
    return ResultadoLectura::Registro;
}
