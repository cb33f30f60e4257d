#include "ConciliacionManual.h"

#include "Corvane2.h"
#include "FechasConciliacion.h"
#include "Lib_ClsCons3.h"
#include "Sesion.h"
#include "TransaccionConciliacion.h"
#include "Vb.h"

namespace {

const QString TituloAtencion = QStringLiteral("TS - ATENCION");

// The IDs chosen, as integers: anything else cannot have come from the list.
QStringList IdsElegidos(const QVariantList& valores) {
    QStringList ids;
    for (const QVariant& valor : valores) {
        bool ok = false;
        const qlonglong id = Corvane2::ValorCampo(valor).trimmed().toLongLong(&ok);
        if (ok)
            ids << QString::number(id);
    }
    return ids;
}

} // namespace

ConciliacionManual::ConciliacionManual(Sesion& sesion, std::function<void()> recargar)
    : sesion_(sesion), recargar_(std::move(recargar)) {}

void ConciliacionManual::Ejecutar() {
    Lib_ClsCons3& consultas = Consultas(sesion_);
    consultas.Checks = true;
    consultas.CampoDevuelto = QStringLiteral("ID");
    consultas.ConsultaSearch(QStringLiteral("V_MV_TARJETAS"),
                             QStringLiteral(" TIPO ='RTA' AND (CONCILIACION=0 OR CONCILIACION IS "
                                            "NULL)"));
    consultas.Checks = false;
    if (!consultas.Valores || consultas.Valores->isEmpty())
        return;
    Marcar(*consultas.Valores);
}

void ConciliacionManual::Marcar(const QVariantList& elegidos) {
    const QString marca = FechasConciliacion::MarcaDeTiempo();
    QString lote;
    for (const QString& id : IdsElegidos(elegidos))
        lote += QStringLiteral("\r\nUPDATE V_MV_TARJETAS SET CONCILIACION=2, FhConciliacion = '") +
                marca + QStringLiteral("' WHERE ID =") + id;
    if (lote.isEmpty())
        return;
    if (sesion_.dialogos.Mensaje(QStringLiteral("¿Desea conciliar los registros seleccionados?"),
                                 Vb::SiNo | Vb::Pregunta, TituloAtencion) != Vb::Si)
        return;
    // All or nothing: a batch that stopped halfway would be reported as
    // failed while some coupons were already marked.
    TransaccionConciliacion transaccion(sesion_.db);
    sesion_.db.EjecutaConsultaSQL(lote);
    if (sesion_.db.gCnn().Errors.Count() > 0) {
        transaccion.Deshacer();
        sesion_.dialogos.Mensaje(QStringLiteral("No se pudo realizar la conciliación"),
                                 Vb::OkSolo | Vb::Critico, TituloAtencion);
        return;
    }
    if (!transaccion.Confirmar()) {
        sesion_.dialogos.Mensaje(QStringLiteral("No se pudo realizar la conciliación"),
                                 Vb::OkSolo | Vb::Critico, TituloAtencion);
        return;
    }
    if (recargar_)
        recargar_();
    sesion_.dialogos.Mensaje(QStringLiteral("Conciliación finalizada con éxito"),
                             Vb::OkSolo | Vb::Informacion, QStringLiteral("TS - Aviso al Usuario"));
}
