#pragma once
// Names and codes of the movement tables, shared by every window that reads
// or writes card movements.

#include <QString>

namespace EsquemaMovimientos {

inline const QString TablaMovimientos = QStringLiteral("V_MV_TARJETAS");
inline const QString TablaConciliaciones = QStringLiteral("V_MV_TARJETAS_CONC");
inline const QString TablaDetalleConciliacion = QStringLiteral("V_MV_TARJETASCON_DET");
inline const QString TablaTransmisiones = QStringLiteral("MV_TRANSMISIONES");

// TIPO of a movement.
inline const QString TipoVenta = QStringLiteral("RTA");
inline const QString TipoCobro = QStringLiteral("COBR");

// CONCILIACION of a movement (NULL also means open).
enum EstadoConciliacion : int {
    Abierto = 0,
    Conciliado = 1,
    MarcadoAMano = 2,
};

// Open movements: not reconciled, or marked by hand (which the automatic pass
// may still pair).
inline const QString FiltroAbiertos =
    QStringLiteral("(CONCILIACION=0 OR CONCILIACION IS NULL OR CONCILIACION =2)");

// Column captions of the main list.
inline const QString ColumnaTarjeta = QStringLiteral("TARJETA");
inline const QString ColumnaCupon = QStringLiteral("CUPON");
inline const QString ColumnaAutorizacion = QStringLiteral("AUTORIZACION");
inline const QString ColumnaLote = QStringLiteral("LOTE");

// Both receptions log themselves under this kind.
inline const QString TipoTransmisionCupones = QStringLiteral("C");

} // namespace EsquemaMovimientos
