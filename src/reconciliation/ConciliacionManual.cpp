/*
 * Marks sale coupons reconciled by hand. Ejecutar lets the operator tick open 'RTA' coupons in the
 * lookup list. Marcar turns the ticked values into integer IDs and asks for confirmation. Inside
 * one TransaccionConciliacion it then rereads which of those IDs are still open and updates those
 * in a single batch. The batch is kept only when it raised no errors and changed exactly as many
 * rows as were found open; otherwise it is undone and the operator is warned. After the commit the
 * main list is reloaded through recargar_, coupons no longer open are named, and success is
 * reported only if any coupon was marked.
 */
#include "ConciliacionManual.h"

#include "Corvane2.h"
#include "DB_Dll.h"
#include "FechasConciliacion.h"
#include "Lib_ClsCons3.h"
#include "Sesion.h"
#include "TransaccionConciliacion.h"
#include "Vb.h"

namespace {

// Title shared by every question and warning of the marking.
const QString TituloAtencion = QStringLiteral("TS - ATENCION");
// The coupons the marking may still take: those its list offers.
const QString CondicionAbierta = QStringLiteral("(CONCILIACION=0 OR CONCILIACION IS NULL)");

// The IDs chosen, as integers: anything else cannot have come from the list.
QStringList IdsElegidos(const QVariantList& valores) {
    QStringList ids;
    for (const QVariant& valor : valores) {
        bool ok = false;
        // Rewriting the parsed number, e.g. " 0042" into "42", gives the same text that Abiertos
        // builds, so the contains() checks in Marcar compare like with like, and only a formatted
        // integer reaches the SQL text.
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
    // No values at all, none ticked or no list, ends here without asking the operator anything.
    if (!consultas.Valores || consultas.Valores->isEmpty())
        return;
    Marcar(*consultas.Valores);
}

QStringList ConciliacionManual::Abiertos(const QStringList& ids) {
    Recordset rs;
    sesion_.db.AbrirRecordset(QStringLiteral("SELECT ID FROM V_MV_TARJETAS WHERE ID IN (") +
                                  ids.join(QLatin1Char(',')) + QStringLiteral(") AND ") +
                                  CondicionAbierta,
                              rs);
    QStringList abiertos;
    // A recordset whose State() is 0 yields no open IDs: every chosen coupon is then reported as
    // omitted and nothing is written.
    for (; rs.State() != 0 && !rs.Eof(); rs.MoveNext())
        abiertos << QString::number(rs.Valor(0).toLongLong());
    sesion_.db.CierraRecordset(rs);
    return abiertos;
}

void ConciliacionManual::AvisarFalla() {
    sesion_.dialogos.Mensaje(QStringLiteral("No se pudo realizar la conciliación"),
                             Vb::OkSolo | Vb::Critico, TituloAtencion);
}

void ConciliacionManual::Marcar(const QVariantList& elegidos) {
    const QStringList ids = IdsElegidos(elegidos);
    if (ids.isEmpty())
        return;
    if (sesion_.dialogos.Mensaje(QStringLiteral("¿Desea conciliar los registros seleccionados?"),
                                 Vb::SiNo | Vb::Pregunta, TituloAtencion) != Vb::Si)
        return;
    // All or nothing: a batch that stopped halfway would be reported as
    // failed while some coupons were already marked. The transaction holds
    // the write lock, so what is open now is what the batch finds.
    TransaccionConciliacion transaccion(sesion_.db);
    if (!transaccion.Abierta()) {
        AvisarFalla();
        return;
    }
    // Read inside the transaction, so the open set and the batch below see the same state.
    const QStringList abiertos = Abiertos(ids);
    QStringList omitidos;
    for (const QString& id : ids)
        if (!abiertos.contains(id))
            omitidos << id;
    if (!abiertos.isEmpty()) {
        const QString marca = FechasConciliacion::MarcaDeTiempo();
        QString lote;
        // Walking ids rather than abiertos keeps the operator's order. Repeating the open
        // condition in each UPDATE makes a coupon taken since the read change no row, which the
        // count check below catches.
        for (const QString& id : ids) {
            if (!abiertos.contains(id))
                continue;
            lote +=
                QStringLiteral("\r\nUPDATE V_MV_TARJETAS SET CONCILIACION=2, FhConciliacion = '") +
                marca + QStringLiteral("' WHERE ID =") + id + QStringLiteral(" AND ") +
                CondicionAbierta;
        }
        long afectados = 0;
        sesion_.db.EjecutaConsultaSQL(lote, afectados);
        // On a server without the write lock another station may still take
        // one between the reading and the batch: nothing is kept then.
        if (sesion_.db.gCnn().Errors.Count() > 0 || afectados != abiertos.size()) {
            transaccion.Deshacer();
            AvisarFalla();
            return;
        }
    }
    // A failed commit is rolled back explicitly before the warning, so the coupons stay as they
    // were.
    if (!transaccion.Confirmar()) {
        transaccion.Deshacer();
        AvisarFalla();
        return;
    }
    if (recargar_)
        recargar_();
    if (!omitidos.isEmpty())
        sesion_.dialogos.Mensaje(
            QStringLiteral("Los cupones ") + omitidos.join(QStringLiteral(", ")) +
                QStringLiteral(" ya no están pendientes de conciliar (se conciliaron desde otra "
                               "estación) y no se marcaron."),
            Vb::OkSolo | Vb::Exclamacion, TituloAtencion);
    // When nothing was marked, only the message about omitted coupons, if any, is shown.
    if (abiertos.isEmpty())
        return;
    sesion_.dialogos.Mensaje(QStringLiteral("Conciliación finalizada con éxito"),
                             Vb::OkSolo | Vb::Informacion, QStringLiteral("TS - Aviso al Usuario"));
}
