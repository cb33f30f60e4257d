/*
 * Searches MV_ASIENTOS for a voucher given by type, branch, number and letter, and by account when
 * one is passed. When a row matches, the first one's operating month and entry number are written
 * into `asiento` as zero-padded text. Every value placed in the statement goes through
 * LiteralSql::Comillas.
 */
#include "ExisteAsiento.h"

#include "Corvane2.h"
#include "LiteralSql.h"
#include "Recordset.h"
#include "Sesion.h"

namespace {

// Reads the field as a number, rounds it to no decimals, divides Diezmilesimos() by 10000 and
// left-pads it with zeros to `ancho` digits. For example, a month of 7 at width 2 reads "07".
QString Relleno(const QVariant& valor, int ancho) {
    return QStringLiteral("%1").arg(
        Corvane2::ValorNumerico(Corvane2::ValorCampo(valor)).Redondeada(0).Diezmilesimos() / 10000,
        ancho, 10, QLatin1Char('0'));
}

} // namespace

bool ExisteAsiento(Sesion& sesion, const QString& tc, const QString& sucursal,
                   const QString& numero, const QString& letra, QString& asiento,
                   const QString& cuenta) {
    // The type is trimmed and compared ignoring case, so " oc" also returns false, and no query
    // runs.
    if (tc.trimmed().compare(QStringLiteral("OC"), Qt::CaseInsensitive) == 0)
        return false;
    QString sentencia = QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = '") +
                        LiteralSql::Comillas(Corvane2::AlinearDerecha(tc, 4)) +
                        QStringLiteral("' AND SUCURSAL = '") + LiteralSql::Comillas(sucursal) +
                        QStringLiteral("' AND NUMERO = '") + LiteralSql::Comillas(numero) +
                        QStringLiteral("' AND LETRA = '") + LiteralSql::Comillas(letra) +
                        QLatin1Char('\'');
    // An empty account adds no condition, so any account of that voucher matches.
    if (!cuenta.isEmpty())
        sentencia +=
            QStringLiteral(" AND CUENTA = '") + LiteralSql::Comillas(cuenta) + QLatin1Char('\'');
    Recordset rs;
    sesion.db.AbrirRecordset(sentencia, rs);
    // When the query did not open, false is returned and `asiento` is left as the caller had it.
    if (rs.State() == 0)
        return false;
    // Only the first matching row is read; with no match `asiento` stays unchanged.
    const bool existe = !rs.Eof();
    if (existe)
        asiento = Relleno(rs.Valor(QStringLiteral("Mes_Operativo")), 2) + QStringLiteral(" - ") +
                  Relleno(rs.Valor(QStringLiteral("NUMERO ASIENTO")), 6);
    sesion.db.CierraRecordset(rs);
    return existe;
}
