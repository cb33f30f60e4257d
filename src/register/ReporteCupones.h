#pragma once
// The coupon reports: the seven layouts of the options window and the
// report request (name, selection formula, heading texts) built from the
// main window's filters.

#include <QString>
#include <optional>

#include "EjecutorReportes.h"

class Sesion;

// The main window's filters, as typed.
struct FiltrosCupones {
    QString FechaDesde;
    QString FechaHasta;
    QString CuentaDesde;
    QString CuentaHasta;
    QString UNegocio;
};

// One layout of the options window.
struct DisenoReporte {
    const char* Titulo;
    const char* Nombre;
    const char* Condicion;
};

namespace ReporteCupones {

constexpr int CantidadDisenos = 8;
// Index of "Saldos Totales", the layout without type condition.
constexpr int IndiceSaldos = 6;
// Index of "Antigüedad de Pendientes": sale coupons and collections
// together, the pending ones only.
constexpr int IndiceAntiguedad = 7;
const DisenoReporte& Diseno(int indice);

struct PedidoReporte {
    QString Nombre;
    QString Formula;
    FormulasReporte Formulas;
};

// The request for layout `indice`, sale coupons (`cupones`) or issuer
// credits. Empty with `mensaje` set when the account range is wrong.
std::optional<PedidoReporte> Armar(Sesion& sesion, const FiltrosCupones& filtros, int indice,
                                   bool cupones, QString& mensaje);

// What F8 of the options window does: the request for the layout, then the
// session's report runner under the error trap. A wrong account range is
// told to the operator and nothing is printed.
void Imprimir(Sesion& sesion, const FiltrosCupones& filtros, int indice, bool cupones);

} // namespace ReporteCupones
