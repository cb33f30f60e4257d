/*
 * Builds a report request for one of eight layouts from the main window's filters and hands it to
 * the session's report runner. Armar fills the heading formulas from session parameters and turns
 * the account and unit ranges into a selection formula through ModBuilders. It then adds the date
 * bounds, the movement type (except for balances and ageing) and the layout's own condition, and
 * writes a readable summary of the filters. Imprimir shows Armar's message instead of printing
 * when the ranges are rejected.
 */
#include "ReporteCupones.h"

#include <QStringList>
#include <QVector>

#include "Corvane2.h"
#include "ModBuilders.h"
#include "ModGlobal.h"
#include "Sesion.h"
#include "Vb.h"

namespace ReporteCupones {

namespace {

// Each entry holds a title, a report name and an extra selection condition appended verbatim to
// the formula. Entries 6 and 7 are the ones Armar treats as balances and ageing, and layouts that
// share a report name differ only by their condition.
constexpr DisenoReporte Disenos[CantidadDisenos] = {
    {"Detallado", "RP_CUPONES", ""},
    {"Detallado (Conciliados)", "RP_CUPONESCon", " AND {V_MV_TARJETAS.CONCILIACION}=1 "},
    {"Detallado (Pendientes de Conciliar)", "RP_CUPONESCon",
     " AND ({V_MV_TARJETAS.CONCILIACION}=0 OR IsNull({V_MV_TARJETAS.CONCILIACION}))"},
    {"Resumen Diario ", "RP_CUPONESRES", ""},
    {"Resumen Diario (Conciliados)", "RP_CUPONESREScon", " AND {V_MV_TARJETAS.CONCILIACION}=1 "},
    {"Resumen Diario (Pendientes de Conciliar)", "RP_CUPONESREScon",
     " AND ({V_MV_TARJETAS.CONCILIACION}=0 OR IsNull({V_MV_TARJETAS.CONCILIACION}))"},
    {"Saldos Totales", "RP_CUPONESTOT", ""},
    {"Antigüedad de Pendientes", "RP_CUPONESANT",
     " AND ({V_MV_TARJETAS.CONCILIACION}=0 OR IsNull({V_MV_TARJETAS.CONCILIACION}))"},
};

constexpr int TipoTexto = 129;

QString Parametro(Sesion& sesion, const char* clave) {
    return ModGlobal::LeerParametro(sesion, QLatin1String(clave)).trimmed();
}

// Gives the text NAME = 'value', which the runner receives as one heading formula.
QString Formula(const char* nombre, const QString& valor) {
    return QLatin1String(nombre) + QStringLiteral(" = '") + valor + QLatin1Char('\'');
}

// Gives DATETIME(year,month,day) with unpadded numbers, plus ,23,59,59 when finDelDia is set.
QString LiteralFecha(const QDate& dia, bool finDelDia) {
    QString texto =
        QStringLiteral("DATETIME(%1,%2,%3").arg(dia.year()).arg(dia.month()).arg(dia.day());
    // The last day counts whole, as in the main list.
    if (finDelDia)
        texto += QStringLiteral(",23,59,59");
    return texto + QLatin1Char(')');
}

// Joins date bounds with a lowercase and after whatever the range builder produced; on an empty
// formula the condition stands alone.
void AgregarFecha(QString& formula, const QString& condicion) {
    formula += formula.isEmpty() ? condicion : QStringLiteral(" and ") + condicion;
}

// "Cuenta: 102 a 103", "Cuenta: desde 102", "Cuenta: hasta 103" or nothing.
QString Rango(const QString& nombre, const QString& desde, const QString& hasta) {
    if (desde.isEmpty() && hasta.isEmpty())
        return {};
    if (hasta.isEmpty())
        return nombre + QStringLiteral(": desde ") + desde;
    if (desde.isEmpty())
        return nombre + QStringLiteral(": hasta ") + hasta;
    return nombre + QStringLiteral(": ") + desde + QStringLiteral(" a ") + hasta;
}

// The main window's filters as the report prints them.
QString FiltrosLegibles(const FiltrosCupones& f, const QDate& desde, const QDate& hasta) {
    // An unreadable date prints as nothing, just as it filters nothing in Armar.
    const auto dia = [](const QDate& d) {
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    };
    QStringList partes{
        Rango(QStringLiteral("Fecha"), dia(desde), dia(hasta)),
        Rango(QStringLiteral("Cuenta"), f.CuentaDesde.trimmed(), f.CuentaHasta.trimmed())};
    if (!f.UNegocio.trimmed().isEmpty())
        partes << QStringLiteral("UNegocio: ") + f.UNegocio.trimmed();
    // Drops the empty results of Rango so that separators stand only between real filters; with no
    // filters at all the text is "ninguno".
    partes.removeAll(QString());
    return partes.isEmpty() ? QStringLiteral("ninguno") : partes.join(QStringLiteral(" · "));
}

} // namespace

const DisenoReporte& Diseno(int indice) {
    // Out-of-range indices are clamped rather than rejected: -1 gives the first layout and 9 gives
    // the last, Antigüedad de Pendientes.
    return Disenos[qBound(0, indice, CantidadDisenos - 1)];
}

std::optional<PedidoReporte> Armar(Sesion& sesion, const FiltrosCupones& filtros, int indice,
                                   bool cupones, QString& mensaje) {
    const DisenoReporte& diseno = Diseno(indice);
    const bool saldos = indice == IndiceSaldos;
    const bool antiguedad = indice == IndiceAntiguedad;
    PedidoReporte pedido;
    pedido.Nombre = QLatin1String(diseno.Nombre);
    pedido.Formulas.NombreEmpresa = Formula("NombreEmpresa", Parametro(sesion, "NOMBRE"));
    pedido.Formulas.Direccion = Formula(
        "Direccion", Parametro(sesion, "CALLE") + QLatin1Char(' ') + Parametro(sesion, "NUMERO") +
                         QLatin1Char(' ') + Parametro(sesion, "PISO"));
    pedido.Formulas.Localidad = Formula("Localidad", Parametro(sesion, "LOCALIDAD"));

    // Balances read a different view, so every field name in the formula is built from this table
    // name.
    const QString tabla =
        saldos ? QStringLiteral("VT_SALDOSCUPONES") : QStringLiteral("V_MV_TARJETAS");
    QVector<RangoFormula> rangos(3);
    rangos[0].Desde = filtros.CuentaDesde.trimmed();
    rangos[0].Hasta = filtros.CuentaHasta.trimmed();
    rangos[0].CampoReporte = QStringLiteral("{") + tabla + QStringLiteral(".CUENTA}");
    rangos[0].TipoCampo = TipoTexto;
    rangos[0].SinTrim = true;
    // Stored units are right-aligned to four characters, as the list compares
    // them; the balances compare the trimmed field, so the trimmed unit.
    const QString unidad =
        saldos ? filtros.UNegocio.trimmed() : Corvane2::AlinearDerecha(filtros.UNegocio, 4);
    rangos[1].Desde = unidad;
    rangos[1].Hasta = unidad;
    rangos[1].CampoReporte = QStringLiteral("{") + tabla + QStringLiteral(".UNEGOCIO}");
    rangos[1].TipoCampo = TipoTexto;
    rangos[1].SinTrim = !saldos;

    QString formula;
    // A rejected range ends the request here, with the builder's text left in mensaje for
    // Imprimir.
    if (!ModBuilders::ArmarFormulaRangos(rangos, formula, &mensaje))
        return std::nullopt;

    const QString campoFecha = QStringLiteral("{") + tabla + QStringLiteral(".FECHAHORA}");
    const QDate desde = Corvane2::LeerFecha(filtros.FechaDesde.trimmed());
    const QDate hasta = Corvane2::LeerFecha(filtros.FechaHasta.trimmed());
    if (desde.isValid())
        AgregarFecha(formula, campoFecha + QStringLiteral(" >= ") + LiteralFecha(desde, false));
    if (hasta.isValid())
        AgregarFecha(formula, campoFecha + QStringLiteral(" <= ") + LiteralFecha(hasta, true));

    const QString clase = cupones ? QStringLiteral("Cupones") : QStringLiteral("Acreditaciones");
    // Ageing takes both types, so no TIPO condition is added; its heading carries today's date.
    if (antiguedad) {
        pedido.Formulas.Reparto = QStringLiteral("Reparto = 'Antigüedad de Pendientes'");
        pedido.Formulas.Parametros =
            QStringLiteral("Parametros = 'Cupones y acreditaciones pendientes de conciliar al ") +
            QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('\'');
    } else if (!saldos) {
        // On this branch the formula is never empty afterwards, since a TIPO condition is always
        // added: RTA for sale coupons, COBR for credits.
        if (!formula.isEmpty())
            formula += QStringLiteral(" AND ");
        formula += cupones ? QStringLiteral(" {V_MV_TARJETAS.TIPO}='RTA' ")
                           : QStringLiteral(" {V_MV_TARJETAS.TIPO}='COBR' ");
        pedido.Formulas.Reparto =
            QStringLiteral("Reparto = 'Reporte de ") + clase + QLatin1Char('\'');
        pedido.Formulas.Parametros = QStringLiteral("Parametros = '") + clase +
                                     QStringLiteral(" - ") + QString::fromUtf8(diseno.Titulo) +
                                     QLatin1Char('\'');
    } else {
        pedido.Formulas.Parametros = QStringLiteral("Parametros = '") +
                                     QString::fromUtf8(diseno.Titulo) + QStringLiteral(" '");
    }
    // Example: Antigüedad de Pendientes with no filters reaches this point with an empty formula,
    // so its leading AND is removed and the formula becomes just the parenthesised CONCILIACION
    // test.
    QString condicion = QString::fromUtf8(diseno.Condicion);
    // A layout without type condition may have nothing before its own.
    if (formula.trimmed().isEmpty() && condicion.trimmed().startsWith(QLatin1String("AND ")))
        condicion = condicion.trimmed().mid(4);
    formula += condicion;
    pedido.Formula = formula;
    // Uses the parsed dates, so the printed filters match the ones applied.
    pedido.Formulas.Filtros = FiltrosLegibles(filtros, desde, hasta);
    return pedido;
}

void Imprimir(Sesion& sesion, const FiltrosCupones& filtros, int indice, bool cupones) {
    QString mensaje;
    const std::optional<PedidoReporte> pedido = Armar(sesion, filtros, indice, cupones, mensaje);
    if (!pedido) {
        // A wrong account range would otherwise print without the account
        // and unit filters.
        sesion.dialogos.Mensaje(mensaje, Vb::Critico, QStringLiteral("TS - Aviso al Usuario"));
        return;
    }
    // The runner's call goes through EjecutarPaso with the session's dialogs and an empty title.
    EjecutarPaso(sesion.dialogos, QString(), [&] {
        return sesion.Reportes->EjecutarReporte(pedido->Nombre, pedido->Formula,
                                                sesion.gConnReportes, pedido->Formulas);
    });
}

} // namespace ReporteCupones
