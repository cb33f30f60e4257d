/*
 * Builds the statement texts of the receptions, with each text field passed through Comillas and
 * the numeric parts (Cuotas, the amount text, reception numbers) placed unquoted. For settlements
 * it also gives the column list and matching QVariant values, so a row can be bound instead of
 * spelled out. Settlement rows always carry empty OBSERVACIONES and UNEGOCIO and TIPO 'COBR'; the
 * transmission row always carries TIPO 'C' and ANULADO 0.
 */
#include "SentenciasRecepcion.h"

#include "FormaParametrizada.h"
#include "LiteralSql.h"

using LiteralSql::Comillas;

namespace SentenciasRecepcion {

QString InsertarCupon(const RegistroRecibido& r, const QString& cuenta, const QString& importe,
                      long recepcion) {
    // Twelve columns and twelve values: OBSERVACIONES gets the empty string, UNEGOCIO gets
    // Unegocio, NROLOTE gets CodTarjeta and TIPO gets Tipo; Cuotas and importe are inserted as
    // given, so they must already be valid SQL numbers.
    return QStringLiteral("INSERT INTO V_MV_TARJETAS (CUENTA,FECHAHORA,NROSOCIO,NROCUPON,AUTORIZO,"
                          "CUOTAS,OBSERVACIONES,UNEGOCIO,NROLOTE,TIPO,IMPORTE,Recepcion) ") +
           QStringLiteral("VALUES('") + Comillas(cuenta) + QStringLiteral("','") +
           Comillas(r.FechaHora) + QStringLiteral("','") + Comillas(r.NroSocio) +
           QStringLiteral("','") + Comillas(r.NroCupon) + QStringLiteral("','") +
           Comillas(r.Autorizo) + QStringLiteral("',") + r.Cuotas + QStringLiteral(",'") +
           QStringLiteral("','") + Comillas(r.Unegocio) + QStringLiteral("','") +
           Comillas(r.CodTarjeta) + QStringLiteral("','") + Comillas(r.Tipo) +
           QStringLiteral("',") + importe + QLatin1Char(',') + QString::number(recepcion) +
           QLatin1Char(')');
}

namespace {

// Shared head of the single-row and the multi-row settlement INSERT; its thirteen columns are in
// the order of ValoresLiquidacion and CamposLiquidacion.
const QString CabezaLiquidacion =
    QStringLiteral("INSERT INTO V_MV_TARJETAS (CUENTA,FECHAHORA,NROSOCIO,NROCUPON,AUTORIZO,"
                   "CUOTAS,OBSERVACIONES,UNEGOCIO,NROLOTE,TIPO,IMPORTE,Recepcion,"
                   "fhAcreditacion) VALUES");

} // namespace

// One parenthesised tuple with no leading comma, so several can be joined after CabezaLiquidacion;
// FhAcreditacion is the last value, matching the extra fhAcreditacion column.
QString ValoresLiquidacion(const RegistroRecibido& r, const QString& cuenta, const QString& importe,
                           long recepcion) {
    return QStringLiteral("('") + Comillas(cuenta) + QStringLiteral("','") + Comillas(r.FechaHora) +
           QStringLiteral("','") + Comillas(r.NroSocio) + QStringLiteral("','") +
           Comillas(r.NroCupon) + QStringLiteral("','") + Comillas(r.Autorizo) +
           QStringLiteral("',") + r.Cuotas + QStringLiteral(",'','','") + Comillas(r.NroLote) +
           QStringLiteral("','COBR',") + importe + QLatin1Char(',') + QString::number(recepcion) +
           QStringLiteral(",'") + Comillas(r.FhAcreditacion) + QStringLiteral("')");
}

QString InsertarLiquidacion(const RegistroRecibido& r, const QString& cuenta,
                            const QString& importe, long recepcion) {
    return CabezaLiquidacion + ValoresLiquidacion(r, cuenta, importe, recepcion);
}

// The tuples are joined with bare commas; VolcarLineas returns before building any when nothing is
// pending, so the list is never empty here.
QString InsertarLiquidaciones(const QStringList& valores) {
    return CabezaLiquidacion + valores.join(QLatin1Char(','));
}

// Built once and returned by reference; its order must stay the order of the vector
// ValoresDeLiquidacion returns.
const QStringList& CamposLiquidacion() {
    static const QStringList campos{
        QStringLiteral("CUENTA"),        QStringLiteral("FECHAHORA"), QStringLiteral("NROSOCIO"),
        QStringLiteral("NROCUPON"),      QStringLiteral("AUTORIZO"),  QStringLiteral("CUOTAS"),
        QStringLiteral("OBSERVACIONES"), QStringLiteral("UNEGOCIO"),  QStringLiteral("NROLOTE"),
        QStringLiteral("TIPO"),          QStringLiteral("IMPORTE"),   QStringLiteral("Recepcion"),
        QStringLiteral("fhAcreditacion")};
    return campos;
}

namespace {

// The value that the text of an amount in a statement (SQLValue: the
// shortest form, a point for decimals) stands for: an integer when it has
// no decimals, else the double nearest to it, which is the quotient of its
// ten-thousandths while they are exact in a double.
std::optional<QVariant> ValorDeImporte(Moneda importe) {
    // Below 2^53 every integer is exact in a double, so the ten-thousandths are an exact
    // numerator: 125000 ten-thousandths is not a multiple of 10000 and becomes the double 12.5,
    // while 300000 becomes the integer 30.
    constexpr std::int64_t Exactos = std::int64_t{1} << 53;
    const std::int64_t diezmilesimos = importe.Diezmilesimos();
    if (diezmilesimos % 10000 == 0)
        return QVariant(static_cast<qint64>(diezmilesimos / 10000));
    if (diezmilesimos > -Exactos && diezmilesimos < Exactos)
        return QVariant(importe.ADouble());
    // Beyond 2^53 the amount text is parsed, which may give no value and so a text statement.
    return FormaParametrizada::ValorDeNumero(importe.Texto());
}

} // namespace

std::optional<QVector<QVariant>> ValoresDeLiquidacion(const RegistroRecibido& r,
                                                      const QString& cuenta, long recepcion) {
    // If either number fails to parse the result is nullopt, and InsertarUna then sends the
    // statement text instead of bound values.
    const auto cuotas = FormaParametrizada::ValorDeNumero(r.Cuotas);
    const auto monto = ValorDeImporte(r.Importe);
    if (!cuotas || !monto)
        return std::nullopt;
    static const QString vacio = QStringLiteral("");
    static const QString cobro = QStringLiteral("COBR");
    return QVector<QVariant>{cuenta,          r.FechaHora, r.NroSocio,
                             r.NroCupon,      r.Autorizo,  *cuotas,
                             vacio,           vacio,       r.NroLote,
                             cobro,           *monto,      QVariant(static_cast<qint64>(recepcion)),
                             r.FhAcreditacion};
}

// Momento is split into a dd/MM/yyyy date and an HH:mm:ss time; Numero and Registros go unquoted,
// FechaDesde, Ubicacion and Responsable through Comillas.
QString InsertarTransmision(const Transmision& t) {
    return QStringLiteral("INSERT INTO MV_TRANSMISIONES (TIPO,TRANSMISION,FECHA,HORA,FECHA_DESDE,"
                          "REGISTROS_RECIBIDOS,UBICACION_ARCHIVO,RESPONSABLE_RECEPCION,ANULADO) "
                          "VALUES('C',") +
           QString::number(t.Numero) + QStringLiteral(",'") +
           t.Momento.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("','") +
           t.Momento.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("','") +
           Comillas(t.FechaDesde) + QStringLiteral("',") + QString::number(t.Registros) +
           QStringLiteral(",'") + Comillas(t.Ubicacion) + QStringLiteral("','") +
           Comillas(t.Responsable) + QStringLiteral("',0)");
}

// Selects the whole MA_CUENTAS row whose CodTarjeta_ConcAuto equals the quoted code.
QString CuentaDeTarjeta(const QString& codTarjeta) {
    return QStringLiteral("SELECT  * FROM MA_CUENTAS WHERE CodTarjeta_ConcAuto = '") +
           Comillas(codTarjeta) + QLatin1Char('\'');
}

} // namespace SentenciasRecepcion
