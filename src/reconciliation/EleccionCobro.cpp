/*
 * Decides which open collection the automatic pass pairs with a sale, under two company parameters
 * read by Leer: only sure pairs, and a maximum number of days between purchase dates. The pass, or
 * Preparar for an outside reader, hands over one account's open movements through Iniciar and
 * Agregar. Agregar keeps each movement's day and, while only sure pairs count, an entry keyed by
 * card and amount. Juzgar sorts those entries so each key's sales precede its collections, and
 * JuzgarGrupo sorts sales into unicos_ and dudosos_. Elegir then picks a position in the pass's
 * queue from those results or by nearest day.
 */
#include "EleccionCobro.h"

#include <QVariant>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

#include "ConciliacionAutomatica.h"
#include "Corvane2.h"
#include "DB_Dll.h"
#include "LiteralSql.h"
#include "ModGlobal.h"
#include "Moneda.h"
#include "Sesion.h"

namespace {

// Accepts "SI" or "SÍ" in any case, with surrounding blanks ignored; anything else, empty
// included, leaves the parameter off.
bool EsSi(const QString& valor) {
    const QString v = valor.trimmed();
    return v.compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0 ||
           v.compare(QStringLiteral("SÍ"), Qt::CaseInsensitive) == 0;
}

// Reduces a date to its Julian day number, so day gaps are a plain subtraction: 3 March and 1
// March give 2. The time of day is dropped.
std::optional<qint64> DiaDe(const QVariant& valor) {
    // The engines give dates as such: read without the round trip as text.
    if (valor.metaType() == QMetaType::fromType<QDateTime>() && valor.toDateTime().isValid())
        return valor.toDateTime().date().toJulianDay();
    if (valor.metaType() == QMetaType::fromType<QDate>() && valor.toDate().isValid())
        return valor.toDate().toJulianDay();
    // Any other value goes through its text form; an unreadable or empty one gives no day.
    const QDateTime fecha = Corvane2::LeerFechaHora(Corvane2::ValorCampo(valor));
    if (!fecha.isValid())
        return std::nullopt;
    return fecha.date().toJulianDay();
}

} // namespace

QString EleccionCobro::Parametros::Texto() const {
    QStringList partes;
    if (SoloUnicos)
        partes << QLatin1String(ClaveSoloUnicos) + QStringLiteral("=SI");
    if (DiasFecha)
        partes << QLatin1String(ClaveDiasFecha) + QLatin1Char('=') + QString::number(*DiasFecha);
    return partes.join(QLatin1Char(' '));
}

bool EleccionCobro::Leer(Sesion& sesion, Parametros& parametros, QString& error) {
    // Reset first, so on the error return only SoloUnicos is set and DiasFecha stays absent.
    parametros = {};
    parametros.SoloUnicos = EsSi(ModGlobal::LeerParametro(sesion, QLatin1String(ClaveSoloUnicos)));
    const QString dias = ModGlobal::LeerParametro(sesion, QLatin1String(ClaveDiasFecha)).trimmed();
    // An empty days parameter means dates do not count.
    if (dias.isEmpty())
        return true;
    bool esNumero = false;
    const int valor = dias.toInt(&esNumero);
    // E.g. "3" gives DiasFecha 3, while "-1", "2.5" or "tres" are refused with the message in
    // error.
    if (!esNumero || valor < 0) {
        error = QStringLiteral("El parámetro %1 tiene el valor \"%2\": debe ser un número entero "
                               "de días, 0 o mayor, o quedar vacío.\r\n"
                               "No se realizó la conciliación automática.")
                    .arg(QLatin1String(ClaveDiasFecha), dias);
        return false;
    }
    parametros.DiasFecha = valor;
    return true;
}

// Read as text and back, as every amount the program shows, which for a
// stored amount is the amount itself; the card as the register compares it.
EleccionCobro::Clave EleccionCobro::ClaveDe(const QVariant& tarjeta, const QVariant& importe) {
    // A Moneda is taken as stored, and any other value is parsed from its text. Diezmilesimos
    // gives an integer, so equal amounts compare exactly in the key.
    const Moneda monto = importe.metaType() == QMetaType::fromType<Moneda>()
                             ? importe.value<Moneda>()
                             : Corvane2::ValorNumerico(Corvane2::ValorCampo(importe));
    return {ConciliacionAutomatica::TarjetaComparable(Corvane2::ValorCampo(tarjeta)),
            monto.Diezmilesimos()};
}

EleccionCobro::EleccionCobro(Sesion& sesion, Parametros parametros)
    : sesion_(sesion), parametros_(parametros) {}

bool EleccionCobro::Coinciden(const std::optional<qint64>& venta,
                              const std::optional<qint64>& cobro) const {
    // Without a days limit, every sale and collection of a key match.
    if (!parametros_.DiasFecha)
        return true;
    // A movement without a date is not within any number of days.
    return venta && cobro && std::llabs(*venta - *cobro) <= *parametros_.DiasFecha;
}

bool EleccionCobro::Necesita(const QString& cuenta) const {
    if (!parametros_.Activos())
        return false;
    // Re-reading is skipped when the account, compared trimmed and case-insensitively, is the one
    // already judged: "abc " after "ABC" needs nothing.
    return !preparada_ || cuenta.trimmed().compare(cuenta_.trimmed(), Qt::CaseInsensitive) != 0;
}

void EleccionCobro::Iniciar(const QString& cuenta) {
    preparada_ = true;
    cuenta_ = cuenta;
    dias_.clear();
    unicos_.clear();
    dudosos_.clear();
    entradas_.clear();
}

std::optional<EleccionCobro::Clave> EleccionCobro::ClaveCompleta(const QVariant& tarjeta,
                                                                 const QVariant& importe) {
    if (!tarjeta.isValid() || !importe.isValid())
        return std::nullopt;
    return ClaveDe(tarjeta, importe);
}

void EleccionCobro::Agregar(bool venta, qint64 id, const std::optional<Clave>& clave,
                            const QVariant& fecha) {
    const Lado lado{id, DiaDe(fecha)};
    // Days are kept for every movement, also those without a full key, because Elegir looks both
    // sides up by ID.
    if (parametros_.DiasFecha)
        dias_.insert(lado.Id, lado.Dia);
    // A missing card or amount equals nothing, as in the pass.
    if (!parametros_.SoloUnicos || !clave)
        return;
    // The stored hash lets the sort compare integers first. Entries are gathered only while
    // SoloUnicos is on.
    entradas_.push_back({qHash(*clave), *clave, venta, lado});
}

void EleccionCobro::Juzgar() {
    // Entries of one card and amount end next to each other, sales first;
    // within each side the order does not change the judgement.
    std::sort(entradas_.begin(), entradas_.end(), [](const Entrada& a, const Entrada& b) {
        if (a.Hash != b.Hash)
            return a.Hash < b.Hash;
        if (a.Llave.second != b.Llave.second)
            return a.Llave.second < b.Llave.second;
        if (const int orden = QString::compare(a.Llave.first, b.Llave.first); orden != 0)
            return orden < 0;
        // Sales before collections within one key lets a single scan find where the collections
        // start.
        return a.Venta && !b.Venta;
    });
    for (size_t desde = 0; desde < entradas_.size();) {
        size_t cobros = desde;
        size_t hasta = desde;
        // hasta stops at the first entry of another key, and cobros ends just past the key's last
        // sale. For example, [A sale, A sale, A collection, B collection] gives desde 0, cobros 2,
        // hasta 3. B then follows with cobros equal to desde, so it has no sales.
        while (hasta < entradas_.size() && entradas_[hasta].Llave == entradas_[desde].Llave) {
            if (entradas_[hasta].Venta)
                cobros = hasta + 1;
            ++hasta;
        }
        JuzgarGrupo(desde, cobros, hasta);
        desde = hasta;
    }
    // Entries are dropped once judged; only unicos_ and dudosos_ are left for Elegir.
    entradas_.clear();
}

// The sales of one card and amount are [desde, cobros), its collections
// [cobros, hasta).
void EleccionCobro::JuzgarGrupo(size_t desde, size_t cobros, size_t hasta) {
    // A key with no sales or no collections yields nothing, so its sales are neither sure nor
    // doubtful.
    if (desde == cobros || cobros == hasta)
        return;
    for (size_t v = desde; v < cobros; ++v) {
        Entrada& venta = entradas_[v];
        for (size_t c = cobros; c < hasta; ++c) {
            Entrada& cobro = entradas_[c];
            if (!Coinciden(venta.Movimiento.Dia, cobro.Movimiento.Dia))
                continue;
            ++venta.Coincidencias;
            ++cobro.Coincidencias;
            // Unica keeps the last match. It is read only when the count is exactly one, and then
            // it names the sole match.
            venta.Unica = c;
            cobro.Unica = v;
        }
    }
    for (size_t v = desde; v < cobros; ++v) {
        const Entrada& venta = entradas_[v];
        if (venta.Coincidencias == 0)
            continue;
        const Entrada& cobro = entradas_[venta.Unica];
        // Sure only when each side matched only the other. One sale with two collections in range
        // makes the sale doubtful. Two sales sharing one collection make both doubtful.
        if (venta.Coincidencias == 1 && cobro.Coincidencias == 1)
            unicos_.insert(venta.Movimiento.Id, cobro.Movimiento.Id);
        else
            dudosos_.insert(venta.Movimiento.Id);
    }
}

void EleccionCobro::Preparar(const QString& cuenta) {
    if (!Necesita(cuenta))
        return;
    Iniciar(cuenta);
    Recordset rs;
    // Besides open rows it reads those with CONCILIACION=2, the value ConciliacionManual writes
    // for coupons marked by hand.
    sesion_.db.AbrirRecordset(
        QStringLiteral("SELECT ID, TIPO, NROSOCIO, IMPORTE, FECHAHORA FROM V_MV_TARJETAS WHERE "
                       "TIPO IN ('RTA','COBR') AND CUENTA = '") +
            LiteralSql::Comillas(cuenta) +
            QStringLiteral("' AND (CONCILIACION=0 OR CONCILIACION IS NULL OR CONCILIACION=2)"),
        rs);
    const int id = rs.IndiceCampo(QStringLiteral("ID"));
    const int tipo = rs.IndiceCampo(QStringLiteral("TIPO"));
    const int socio = rs.IndiceCampo(QStringLiteral("NROSOCIO"));
    const int importe = rs.IndiceCampo(QStringLiteral("IMPORTE"));
    const int fecha = rs.IndiceCampo(QStringLiteral("FECHAHORA"));
    for (; rs.State() != 0 && !rs.Eof(); rs.MoveNext()) {
        const QString clase = Corvane2::ValorCampo(rs.Valor(tipo)).trimmed();
        const bool venta = clase.compare(QStringLiteral("RTA"), Qt::CaseInsensitive) == 0;
        if (!venta && clase.compare(QStringLiteral("COBR"), Qt::CaseInsensitive) != 0)
            continue;
        Agregar(venta, rs.Valor(id).toLongLong(), ClaveCompleta(rs.Valor(socio), rs.Valor(importe)),
                rs.Valor(fecha));
    }
    sesion_.db.CierraRecordset(rs);
    Juzgar();
}

std::optional<size_t> EleccionCobro::Elegir(const std::deque<qint64>& cola, qint64 venta) {
    if (cola.empty())
        return std::nullopt;
    // With no parameter on, the oldest collection, at the front of the queue, is taken.
    if (!parametros_.Activos())
        return 0;
    if (parametros_.SoloUnicos) {
        // Removing the sale from dudosos_ counts a doubtful sale only once, even if Elegir is
        // called again for it.
        if (dudosos_.remove(venta))
            ++ambiguos_;
        const auto unico = unicos_.constFind(venta);
        if (unico == unicos_.constEnd())
            return std::nullopt;
        // If the sure collection is no longer in the queue, the sale takes none.
        for (size_t i = 0; i < cola.size(); ++i)
            if (cola[i] == *unico)
                return i;
        return std::nullopt;
    }
    // For an unknown ID, value() gives an empty optional, which Coinciden treats as undated.
    const std::optional<qint64> dia = dias_.value(venta);
    std::optional<size_t> elegido;
    qint64 menor = std::numeric_limits<qint64>::max();
    for (size_t i = 0; i < cola.size(); ++i) {
        const std::optional<qint64> otro = dias_.value(cola[i]);
        if (!Coinciden(dia, otro))
            continue;
        // This branch runs only with DiasFecha set (Activos without SoloUnicos), so passing
        // Coinciden means both days exist. E.g. a sale on day 10, a queue with days 13, 8, 12 and
        // a limit of 3 give distances 3, 2, 2, so position 1 is chosen.
        const qint64 distancia = std::llabs(*dia - *otro);
        // The queue is oldest first: among equally near ones the first stays.
        if (distancia < menor) {
            menor = distancia;
            elegido = i;
        }
    }
    return elegido;
}

QSet<qint64> EleccionCobro::VentasAmbiguas(Sesion& sesion, const QString& cuenta,
                                           const Parametros& parametros) {
    Parametros conDuda = parametros;
    // Forcing SoloUnicos on makes a throwaway chooser read the account itself and report the sales
    // it would leave doubtful, whatever the company's own setting.
    conDuda.SoloUnicos = true;
    EleccionCobro eleccion(sesion, conDuda);
    eleccion.Preparar(cuenta);
    return eleccion.dudosos_;
}

QString EleccionCobro::AvisoAmbiguos(int cantidad) {
    return QStringLiteral("Quedaron %1 cupones con más de una contrapartida posible: revíselos en "
                          "la Conciliación Múltiple (F8).")
        .arg(cantidad);
}
