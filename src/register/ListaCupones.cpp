/*
 * Builds the SQL of the coupon list from the filters, decides from the RECEPCION and CONCILIACION
 * cells whether a row may be edited, reads row IDs from cells, and deletes a movement together
 * with its accounting entry. EliminarCupon first reads the entry reference with AsientoDe. It then
 * runs the batch from Lote, which opens a transaction that EliminarCupon itself closes with COMMIT
 * or ROLLBACK, depending on the connection's error list.
 */
#include "ListaCupones.h"

#include "Corvane2.h"
#include "LiteralSql.h"
#include "Recordset.h"
#include "Sesion.h"
#include "Vb.h"

namespace ListaCupones {

namespace {

// Rows count as open when CONCILIACION is 0, 2 or NULL; this part is added only when reconciled
// rows are excluded.
const QString CondicionAbiertos =
    QStringLiteral(" (CONCILIACION=0 OR CONCILIACION IS NULL OR CONCILIACION =2)");

// The first part gets WHERE and every later one AND, so parts can be added in any order and an
// unfiltered list gets an empty condition.
void Agregar(QString& condicion, const QString& parte) {
    condicion +=
        (condicion.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + parte;
}

// The cast truncates toward zero, so a fractional value below 1 compares as 0.
int Numero(const QString& celda) {
    return static_cast<int>(Corvane2::ValorDoble(celda.trimmed()));
}

struct Asiento {
    QString tc;
    QString comprobante;
};

// Must run before the movement is deleted, since the reference is read from that movement's row.
// With no open recordset or no row, both fields stay empty and Lote deletes only the movement.
Asiento AsientoDe(Sesion& sesion, qlonglong id) {
    Recordset rs;
    sesion.db.AbrirRecordset(
        QStringLiteral("SELECT AST_TC, AST_IDCOMPROBANTE FROM V_MV_TARJETAS WHERE ID =") +
            QString::number(id),
        rs);
    Asiento asiento;
    if (rs.State() != 0 && !rs.Eof()) {
        asiento.tc = Corvane2::ValorCampo(rs.Valor(0));
        asiento.comprobante = Corvane2::ValorCampo(rs.Valor(1));
    }
    sesion.db.CierraRecordset(rs);
    return asiento;
}

QString Lote(qlonglong id, const Asiento& asiento) {
    QString lote = QStringLiteral("BEGIN TRANSACTION") + QStringLiteral("\r\n") +
                   QStringLiteral("DELETE V_MV_TARJETAS WHERE ID = ") + QString::number(id);
    // A coupon typed here has no accounting entry: with an empty reference
    // the entry statement would reach every entry line whose reference is empty.
    if (asiento.tc.trimmed().isEmpty() && asiento.comprobante.trimmed().isEmpty())
        return lote;
    // The reference is split by position: for "000100001234A" this gives SUCURSAL '0001', NUMERO
    // '00001234' and LETRA 'A'.
    const QString& c = asiento.comprobante;
    lote += QStringLiteral("\r\n") + QStringLiteral("DELETE MV_ASIENTOS WHERE TC='") +
            LiteralSql::Comillas(asiento.tc) + QStringLiteral("' AND SUCURSAL='") +
            LiteralSql::Comillas(c.mid(0, 4)) + QStringLiteral("' AND NUMERO='") +
            LiteralSql::Comillas(c.mid(4, 8)) + QStringLiteral("' AND LETRA='") +
            LiteralSql::Comillas(c.mid(12, 1)) + QStringLiteral("'");
    return lote;
}

} // namespace

void EliminarCupon(Sesion& sesion, qlonglong id) {
    Conexion& cnn = sesion.db.gCnn();
    const Asiento asiento = AsientoDe(sesion, id);
    // Cleared first so that only errors raised by this batch decide between rollback and commit.
    cnn.Errors.Clear();
    sesion.db.EjecutaConsultaSQL(Lote(id, asiento));
    // The batch leaves its transaction open; it is rolled back here and the first error's text is
    // shown, or it is committed below.
    if (cnn.Errors.Count() > 0) {
        const QString descripcion = cnn.Errors.Primero().Description;
        sesion.db.EjecutaConsultaSQL(QStringLiteral("ROLLBACK TRANSACTION"));
        sesion.dialogos.Mensaje(descripcion, Vb::Critico, QStringLiteral("ATENCIÓN"));
        return;
    }
    sesion.db.EjecutaConsultaSQL(QStringLiteral("COMMIT TRANSACTION"));
}

QString Condicion(const FiltrosCupones& filtros, bool incluirConciliados) {
    const QString fechaDesde = filtros.FechaDesde.trimmed();
    const QString fechaHasta = filtros.FechaHasta.trimmed();
    const QString cuentaDesde = filtros.CuentaDesde.trimmed();
    const QString cuentaHasta = filtros.CuentaHasta.trimmed();
    const QString unidad = Corvane2::AlinearDerecha(filtros.UNegocio, 4);
    // Converting FECHAHORA to dd/mm/yyyy text and back drops the time, so the upper date includes
    // its whole day.
    const QString dia = QStringLiteral("CONVERT(DATETIME,CONVERT(NVARCHAR,FECHAHORA,103)) ");

    QString condicion;
    if (Corvane2::EsFecha(fechaDesde))
        Agregar(condicion,
                dia + QStringLiteral(">='") + LiteralSql::Comillas(fechaDesde) + QLatin1Char('\''));
    if (Corvane2::EsFecha(fechaHasta))
        Agregar(condicion,
                dia + QStringLiteral("<='") + LiteralSql::Comillas(fechaHasta) + QLatin1Char('\''));
    if (!cuentaDesde.isEmpty())
        Agregar(condicion, QStringLiteral("CUENTA >='") + LiteralSql::Comillas(cuentaDesde) +
                               QLatin1Char('\''));
    if (!cuentaHasta.isEmpty())
        Agregar(condicion, QStringLiteral("CUENTA <='") + LiteralSql::Comillas(cuentaHasta) +
                               QLatin1Char('\''));
    if (!unidad.isEmpty())
        Agregar(condicion,
                QStringLiteral("UNEGOCIO ='") + LiteralSql::Comillas(unidad) + QLatin1Char('\''));
    if (!incluirConciliados)
        Agregar(condicion, CondicionAbiertos);
    return condicion;
}

QString Sentencia(const FiltrosCupones& filtros, bool incluirConciliados) {
    return QStringLiteral(
               "SELECT CUENTA,FECHAHORA ,NROSOCIO AS TARJETA,NROCUPON AS CUPON,CUOTAS,IMPORTE,"
               "AUTORIZO AS AUTORIZACION,UNEGOCIO,NROLOTE AS LOTE,TIPO,OBSERVACIONES, AST_TC, "
               "AST_IDCOMPROBANTE,CONCILIACION,RECEPCION FROM V_MV_TARJETAS ") +
           Condicion(filtros, incluirConciliados) + QStringLiteral(" ORDER BY FECHAHORA");
}

bool EsEditable(const QString& recepcion, const QString& conciliacion) {
    return Numero(recepcion) == 0 && Numero(conciliacion) == 0;
}

bool SinConciliar(const QString& conciliacion) {
    return Numero(conciliacion) == 0;
}

qlonglong Id(const QString& celda) {
    bool ok = false;
    const qlonglong id = celda.trimmed().toLongLong(&ok);
    return ok ? id : 0;
}

} // namespace ListaCupones
