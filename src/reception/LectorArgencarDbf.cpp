#include "LectorArgencarDbf.h"

#include <QDate>

#include "CamposFijos.h"
#include "Corvane2.h"

ResultadoLectura LectorArgencarDbf::Interpretar(int registro, RegistroRecibido& destino) {
    if (!FechaOperacion(registro, destino.FechaHora) ||
        !FechaAcreditacion(registro, destino.FhAcreditacion) ||
        !Importe(registro, QStringLiteral("Total"), destino.Importe))
        return ResultadoLectura::Malformado;
    destino.NroSocio = Texto(registro, QStringLiteral("NUM_tarje"));
    destino.NroCupon = Texto(registro, QStringLiteral("Num_Cupon"));
    destino.NroLote = Texto(registro, QStringLiteral("Lote"));
    destino.Cuotas = QStringLiteral("0");
    return ResultadoLectura::Registro;
}

bool LectorArgencarDbf::FechaOperacion(int registro, QString& destino) {
    // Kept as text yyyymmdd by the issuer.
    const QString texto = Texto(registro, QStringLiteral("Fecha_Oper"));
    const auto fecha = CamposFijos::FechaAAAAMMDD(texto);
    if (fecha) {
        destino = *fecha;
        return true;
    }
    if (Corvane2::EsFecha(texto)) {
        destino = Corvane2::LeerFecha(texto).toString(QStringLiteral("dd/MM/yyyy"));
        return true;
    }
    motivo_ = QStringLiteral("fecha inválida en Fecha_Oper \"%1\"").arg(texto);
    return false;
}

bool LectorArgencarDbf::FechaAcreditacion(int registro, QString& destino) {
    // The settlement's name starts with its credit date, ddmmyy. A shorter
    // name is cut as yyyymmdd, which it is too short to hold: such a record
    // has no credit date and is reported rather than stored.
    const QString nombre = Texto(registro, QStringLiteral("Nombre"));
    const QString texto = nombre.size() >= 6
                              ? nombre.mid(0, 2) + QLatin1Char('/') + nombre.mid(2, 2) +
                                    QLatin1Char('/') + nombre.mid(4, 2)
                              : nombre.mid(6, 2) + QLatin1Char('/') + nombre.mid(4, 2) +
                                    QLatin1Char('/') + nombre.mid(0, 4);
    const QDate fecha = Corvane2::LeerFecha(texto);
    if (!fecha.isValid()) {
        motivo_ = QStringLiteral("fecha inválida en Nombre \"%1\"").arg(nombre);
        return false;
    }
    destino = fecha.toString(QStringLiteral("dd/MM/yy"));
    return true;
}
