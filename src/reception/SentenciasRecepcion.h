#pragma once
// The statements the receptions send, as the suite's server expects them.
// Every text that comes from a file passes through LiteralSql.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

#include "RegistroRecibido.h"

namespace SentenciasRecepcion {

// A store coupon of the converter's output, for `cuenta`.
QString InsertarCupon(const RegistroRecibido& r, const QString& cuenta, const QString& importe,
                      long recepcion);
// A settlement line or record, a collection of `cuenta`.
QString InsertarLiquidacion(const RegistroRecibido& r, const QString& cuenta,
                            const QString& importe, long recepcion);
// The parenthesised values of one such row, and one INSERT of many of them
// (a server that writes in groups: SQL Server takes up to a thousand).
QString ValoresLiquidacion(const RegistroRecibido& r, const QString& cuenta, const QString& importe,
                           long recepcion);
QString InsertarLiquidaciones(const QStringList& valores);
// The columns of InsertarLiquidacion and the values its literals stand for
// (DB_Dll::InsertarFila); empty when a number there is no plain number.
const QStringList& CamposLiquidacion();
std::optional<QVector<QVariant>> ValoresDeLiquidacion(const RegistroRecibido& r,
                                                      const QString& cuenta, long recepcion);

struct Transmision {
    long Numero = 0;
    QDateTime Momento;
    QString FechaDesde;
    long Registros = 0;
    QString Ubicacion;
    QString Responsable;
};
QString InsertarTransmision(const Transmision& t);

inline const QString UltimaRecepcionLocales = QStringLiteral(
    "SELECT TOP 1 * FROM MV_TRANSMISIONES WHERE TIPO = 'C' ORDER BY FECHA_DESDE DESC");
QString CuentaDeTarjeta(const QString& codTarjeta);

} // namespace SentenciasRecepcion
