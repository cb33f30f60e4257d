/*
 * Sorts the pending card movements of each account into five age buckets, counted from a fixed
 * report day, and lays them out as report rows. Leer reads V_MV_TARJETAS ordered by account and
 * hands each row to Agregar. Agregar only compares a row with the last account it kept, so that
 * ordering is what keeps one entry per account. Componer then walks the kept accounts once. For
 * each account it writes a heading, one line per bucket and a subtotal, then an all-accounts block
 * and a grand total.
 */
#include "AntiguedadPendientes.h"

#include "Corvane2.h"
#include "DB_Dll.h"
#include "ImpresionPdf.h"

namespace {

// The last day of each bucket but the last.
constexpr qint64 Limites[AntiguedadPendientes::CantidadTramos - 1] = {7, 30, 60, 90};

QString Texto(const QVariant& valor) {
    return Corvane2::ValorCampo(valor).trimmed();
}

} // namespace

const std::array<QString, AntiguedadPendientes::CantidadTramos>& AntiguedadPendientes::Tramos() {
    static const std::array<QString, CantidadTramos> tramos = {
        QStringLiteral("0-7"), QStringLiteral("8-30"), QStringLiteral("31-60"),
        QStringLiteral("61-90"), QStringLiteral("más de 90")};
    return tramos;
}

// Limites holds 7, 30, 60 and 90, and the first limit not passed picks the bucket. For 45 days, 45
// is more than 7 and 30 but not more than 60, so the bucket is 2 ("31-60"). Exactly 90 gives
// bucket 3 and 91 gives bucket 4. A negative age is at most 7, so it lands in bucket 0.
int AntiguedadPendientes::TramoDe(qint64 dias) {
    for (int t = 0; t < CantidadTramos - 1; ++t)
        if (dias <= Limites[t])
            return t;
    return CantidadTramos - 1;
}

void AntiguedadPendientes::Agregar(const QString& cuenta, const QString& tipo,
                                   const QDateTime& fecha, Moneda importe) {
    // The type is trimmed and compared without regard to case, so " rta " counts as a coupon. Any
    // type other than RTA or COBR returns before an account entry is opened.
    const bool cupon = tipo.trimmed().compare(QLatin1String("RTA"), Qt::CaseInsensitive) == 0;
    if (!cupon && tipo.trimmed().compare(QLatin1String("COBR"), Qt::CaseInsensitive) != 0)
        return;
    // A new entry is opened only when the code differs from the previous row's. The same code
    // arriving after another account would start a second entry.
    if (cuentas_.empty() || cuentas_.back().Codigo != cuenta)
        cuentas_.push_back(Cuenta{cuenta, {}, {}});
    // daysTo counts from the movement's date to the report day, so a movement ten days old gives
    // 10 and bucket 1. An invalid date goes straight to the last bucket.
    const int tramo = fecha.isValid() ? TramoDe(fecha.date().daysTo(hoy_)) : CantidadTramos - 1;
    // Only RTA and COBR reach this point, so anything that is not a coupon is a collection.
    Acumulado& a = (cupon ? cuentas_.back().Cupones : cuentas_.back().Cobros)[tramo];
    ++a.Cantidad;
    a.Importe += importe;
}

// A blank condition adds no WHERE. Otherwise the text is appended as given, and the ORDER BY
// groups the rows by account for Agregar.
bool AntiguedadPendientes::Leer(DB_Dll& db, const QString& condicion, QString& error) {
    // Walked row by row: only the accounts' sums are kept, whatever the rows.
    return db.RecorrerConsulta(
        QStringLiteral("SELECT CUENTA,TIPO,FECHAHORA,IMPORTE FROM V_MV_TARJETAS") +
            (condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicion) +
            QStringLiteral(" ORDER BY CUENTA,FECHAHORA,ID"),
        [this](const QVector<ColumnaResultado>&, const QVector<QVariant>& fila) {
            // The positions follow the SELECT list: account, type, date and amount.
            Agregar(Texto(fila.at(0)), Texto(fila.at(1)),
                    Corvane2::LeerFechaHora(Texto(fila.at(2))),
                    Moneda::LeerOCero(Corvane2::ValorCampo(fila.at(3))));
        },
        error);
}

void AntiguedadPendientes::Componer(DocumentoReporte& d,
                                    const std::function<QString(const Moneda&)>& importe) const {
    d.Columnas =
        QStringList{"Cuenta", "Días", "Cupones", "Importe cupones", "Cobros", "Importe cobros"};
    d.Anchos = {16, 12, 10, 18, 10, 18};
    d.Derecha = {false, false, true, true, true, true};
    const auto celdas = [&](const QString& primera, const QString& segunda,
                            const Acumulado& cupones, const Acumulado& cobros) {
        return QStringList{primera,
                           segunda,
                           QString::number(cupones.Cantidad),
                           importe(cupones.Importe),
                           QString::number(cobros.Cantidad),
                           importe(cobros.Importe)};
    };
    const auto sumar = [](Acumulado& a, const Acumulado& b) {
        a.Cantidad += b.Cantidad;
        a.Importe += b.Importe;
    };
    // todas adds up each bucket across accounts for the all-accounts block. cuponesTotal and
    // cobrosTotal add the account subtotals, so the grand total equals the sum of the subtotals.
    Cuenta todas;
    Acumulado cuponesTotal, cobrosTotal;
    for (const Cuenta& cuenta : cuentas_) {
        d.Filas << FilaReporte{FilaReporte::Clase::Grupo,
                               {QStringLiteral("Cuenta ") + cuenta.Codigo}};
        Acumulado cupones, cobros;
        for (int t = 0; t < CantidadTramos; ++t) {
            d.Filas << FilaReporte{
                FilaReporte::Clase::Detalle,
                celdas(cuenta.Codigo, Tramos()[t], cuenta.Cupones[t], cuenta.Cobros[t])};
            sumar(cupones, cuenta.Cupones[t]);
            sumar(cobros, cuenta.Cobros[t]);
            sumar(todas.Cupones[t], cuenta.Cupones[t]);
            sumar(todas.Cobros[t], cuenta.Cobros[t]);
        }
        d.Filas << FilaReporte{
            FilaReporte::Clase::Subtotal,
            celdas(QStringLiteral("Total cuenta ") + cuenta.Codigo, QString(), cupones, cobros)};
        sumar(cuponesTotal, cupones);
        sumar(cobrosTotal, cobros);
    }
    // The report has no data when no RTA or COBR row was kept, even if the query returned other
    // rows.
    d.SinDatos = cuentas_.empty();
    // Every account together, bucket by bucket, when there are several.
    if (cuentas_.size() > 1) {
        d.Filas << FilaReporte{FilaReporte::Clase::Grupo, {QStringLiteral("Todas las cuentas")}};
        for (int t = 0; t < CantidadTramos; ++t)
            d.Filas << FilaReporte{
                FilaReporte::Clase::Detalle,
                celdas(QStringLiteral("Todas"), Tramos()[t], todas.Cupones[t], todas.Cobros[t])};
    }
    // The grand total is written even when there are no accounts; it then shows zero counts.
    d.Filas << FilaReporte{FilaReporte::Clase::Total, celdas(QStringLiteral("Total general"),
                                                             QString(), cuponesTotal, cobrosTotal)};
}
