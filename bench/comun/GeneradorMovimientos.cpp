/*
 * Builds reproducible card registers for benchmarks. FlujoVentas draws sales one at a time from a
 * seeded generator, and EscritorMovimientos writes each one as a row through a single prepared
 * statement. Registro holds every collection in a map keyed by credit day until the sales reach
 * that day, so rows go in in date order, all inside one transaction. MaestrosExtra adds the
 * accounts and stores beyond the demo catalogue, reusing its card kinds in turn, and Creditos
 * draws the same kind of sales as settled credits without writing them.
 */
#include "GeneradorMovimientos.h"

#include <QFile>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <sqlite3.h>

#include "ArchivosLiquidacion.h"
#include "Azar.h"
#include "BaseSqlite.h"
#include "CatalogoDemo.h"
#include "ConstructorDemo.h"
#include "MaestrosDemo.h"

namespace {

constexpr int CuentasCatalogo = static_cast<int>(CatalogoDemo::Tarjetas.size());
constexpr int LocalesCatalogo = static_cast<int>(CatalogoDemo::Locales.size());

// The card kind of account `indice`: the catalogue's own, then its kinds again.
const CatalogoDemo::Tarjeta& Clase(int indice) {
    // The modulo cycles through the kinds: with n kinds, account n + 2 takes kind 2.
    return CatalogoDemo::Tarjetas[static_cast<size_t>(indice % CuentasCatalogo)];
}

QByteArray CodigoLocal(int indice) {
    if (indice < LocalesCatalogo)
        return CatalogoDemo::Locales[static_cast<size_t>(indice)].Codigo;
    // Stores past the catalogue get A and their 1-based number padded to three digits: index 12
    // gives A013, and index 999 gives A1000.
    return QByteArray("A") + QByteArray::number(indice + 1).rightJustified(3, '0');
}

enum class Suerte { Cobrada, SinCobro, Centavo };

// One sale, with everything both of its rows need; its collection reuses its card, coupon, batch
// and instalments.
struct Venta {
    int Cuenta = 0;
    int Local = 0;
    int Dia = 0;      // from the first day of the period
    int Segundos = 0; // of that day
    char Socio[24] = {};
    char Cupon[12] = {};
    char Autorizo[8] = {};
    char Lote[8] = {};
    int Cuotas = 1;
    qint64 Centavos = 0;
    int Demora = 0; // days from the sale to its credit
    Suerte Destino = Suerte::Cobrada;
};

// The sales of a register in the order they happened, `estimadas` of them
// spread evenly over `dias` days of business hours (9 to 21); more run on
// past the period at the same pace.
class FlujoVentas {
public:
    // The weights add up to Cuentas(Cuentas+1)/2, which is 210 for 20 accounts. The shape is held
    // by reference, so it must outlive the stream.
    FlujoVentas(quint64 semilla, const FormaRegistro& forma, qint64 estimadas, int dias)
        : azar_(semilla), forma_(forma), estimadas_(std::max<qint64>(1, estimadas)),
          dias_(std::max(1, dias)) {
        // Busier accounts first: account k weighs Cuentas - k.
        for (int k = 0; k < forma_.Cuentas; ++k)
            pesoTotal_ += forma_.Cuentas - k;
    }

    Venta Siguiente() {
        Venta v;
        // The sale's number over the estimate, scaled to days: sale 500 of 1000 over 365 days sits
        // at 182.5, which is day 182.
        const double posicion = static_cast<double>(numero_) * dias_ / estimadas_;
        v.Dia = static_cast<int>(posicion);
        // The fraction spreads over the twelve hours from 9:00: 0.5 gives 32400 + 21600 = 54000 s,
        // which is 15:00.
        v.Segundos = 9 * 3600 + static_cast<int>((posicion - v.Dia) * 12 * 3600);
        v.Cuenta = ElegirCuenta();
        v.Local = static_cast<int>(azar_.Entre(0, forma_.Locales - 1));
        const auto& clase = Clase(v.Cuenta);
        const int prefijo = static_cast<int>(qstrlen(clase.Prefijo));
        // The member number is the kind's prefix, then random digits up to the kind's length, then
        // the terminator.
        qstrcpy(v.Socio, clase.Prefijo);
        for (int i = prefijo; i < clase.Digitos; ++i)
            v.Socio[i] = static_cast<char>('0' + azar_.Entre(0, 9));
        v.Socio[clase.Digitos] = '\0';
        // A bijection of the sale's number onto eight digits: every coupon differs.
        const qint64 cupon = (numero_ * 7919 + 104729) % 100000000;
        std::snprintf(v.Cupon, sizeof v.Cupon, "%08lld", static_cast<long long>(cupon));
        std::snprintf(v.Autorizo, sizeof v.Autorizo, "%06lld",
                      static_cast<long long>(azar_.Entre(0, 999999)));
        // One batch per account and day.
        std::snprintf(v.Lote, sizeof v.Lote, "%04d", (v.Dia * 37 + v.Cuenta) % 10000);
        v.Cuotas = static_cast<int>(azar_.Entre(1, clase.CuotasMaximas));
        // Mostly small tickets, a few large ones.
        v.Centavos = azar_.Entre(100, azar_.Entre(2000, 5000000));
        v.Demora = static_cast<int>(azar_.Entre(clase.DemoraMinima, clase.DemoraMaxima));
        // With 3 and 2 percent, draws 1 to 3 are never collected, 4 and 5 are paid one cent off,
        // and 6 to 100 are paid in full.
        const int suerte = static_cast<int>(azar_.Entre(1, 100));
        v.Destino = suerte <= forma_.PorcentajeSinCobro ? Suerte::SinCobro
                    : suerte <= forma_.PorcentajeSinCobro + forma_.PorcentajeCentavo
                        ? Suerte::Centavo
                        : Suerte::Cobrada;
        // Raised last, so the position and coupon above used this sale's own number.
        ++numero_;
        return v;
    }

private:
    // Walks the weights down from account 0: with 3 accounts weighing 3, 2 and 1, draws 0 to 2
    // give account 0, 3 and 4 give account 1, and 5 gives account 2.
    int ElegirCuenta() {
        std::int64_t resto = azar_.Entre(0, pesoTotal_ - 1);
        for (int k = 0; k < forma_.Cuentas; ++k) {
            resto -= forma_.Cuentas - k;
            if (resto < 0)
                return k;
        }
        return 0;
    }

    Azar azar_;
    const FormaRegistro& forma_;
    qint64 estimadas_;
    int dias_;
    qint64 numero_ = 0;
    std::int64_t pesoTotal_ = 0;
};

// The calendar days in the period: 12 months from the first of January of a non-leap year give
// 365.
int DiasDe(const FormaRegistro& forma) {
    return static_cast<int>(forma.Desde.daysTo(forma.Desde.addMonths(forma.Meses)));
}

// SQLITE_DONE counts as success because a finished INSERT step returns it.
void Exigir(BaseSqlite& base, int resultado, const char* que) {
    if (resultado != SQLITE_OK && resultado != SQLITE_DONE)
        base.Fallar(QString::fromLatin1(que));
}

// Writes the movements through one prepared statement with the C API: a
// year is two million rows.
class EscritorMovimientos {
public:
    // The statement is prepared once, and a failure to prepare goes to the base's Fallar.
    EscritorMovimientos(BaseSqlite& base, const QDate& desde) : base_(base), desde_(desde) {
        Exigir(base_,
               sqlite3_prepare_v2(base_.Manejador(),
                                  "INSERT INTO V_MV_TARJETAS (CUENTA,FECHAHORA,NROSOCIO,NROCUPON,"
                                  "AUTORIZO,CUOTAS,IMPORTE,UNEGOCIO,NROLOTE,TIPO,fhAcreditacion) "
                                  "VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                                  -1, &fila_, nullptr),
               "INSERT INTO V_MV_TARJETAS");
    }
    ~EscritorMovimientos() { sqlite3_finalize(fila_); }
    EscritorMovimientos(const EscritorMovimientos&) = delete;
    EscritorMovimientos& operator=(const EscritorMovimientos&) = delete;

    // A sale row is written at its own instant, in its store, as type RTA, with no credit date.
    void Venta(const ::Venta& v) {
        char fecha[24];
        Instante(v.Dia, v.Segundos, fecha);
        Escribir(v, fecha, v.Centavos, CodigoLocal(v.Local), "RTA", nullptr);
    }

    // Its collection is written at midnight of the credit day, in the central unit, as type COBR,
    // with that same text as credit date. A one-cent-off sale collects one cent more.
    void Cobro(const ::Venta& v) {
        char fecha[24];
        Instante(v.Dia + v.Demora, 0, fecha);
        const qint64 centavos = v.Destino == Suerte::Centavo ? v.Centavos + 1 : v.Centavos;
        Escribir(v, fecha, centavos, CatalogoDemo::UnidadCentral, "COBR", fecha);
    }

    qint64 Escritas() const { return escritas_; }

private:
    // Day texts are built on demand and cached, so days past the period, reached through credit
    // delays, still get a date; 54000 seconds prints as 15:00:00.
    void Instante(int dia, int segundos, char* texto) {
        while (static_cast<int>(dias_.size()) <= dia)
            dias_.push_back(desde_.addDays(static_cast<qint64>(dias_.size()))
                                .toString(QStringLiteral("yyyy-MM-dd"))
                                .toLatin1());
        std::snprintf(texto, 24, "%s %02d:%02d:%02d", dias_[static_cast<size_t>(dia)].constData(),
                      segundos / 3600, segundos / 60 % 60, segundos % 60);
    }

    void Escribir(const ::Venta& v, const char* fecha, qint64 centavos, const QByteArray& unidad,
                  const char* tipo, const char* acreditacion) {
        const QByteArray cuenta = GeneradorMovimientos::Cuenta(v.Cuenta).toLatin1();
        sqlite3_bind_text(fila_, 1, cuenta.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(fila_, 2, fecha, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(fila_, 3, v.Socio, -1, SQLITE_STATIC);
        sqlite3_bind_text(fila_, 4, v.Cupon, -1, SQLITE_STATIC);
        sqlite3_bind_text(fila_, 5, v.Autorizo, -1, SQLITE_STATIC);
        sqlite3_bind_int(fila_, 6, v.Cuotas);
        // Cents become currency units: 12345 binds as 123.45.
        sqlite3_bind_double(fila_, 7, static_cast<double>(centavos) / 100.0);
        sqlite3_bind_text(fila_, 8, unidad.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(fila_, 9, v.Lote, -1, SQLITE_STATIC);
        sqlite3_bind_text(fila_, 10, tipo, -1, SQLITE_STATIC);
        // Sales bind NULL as credit date, and collections bind their own date.
        if (acreditacion)
            sqlite3_bind_text(fila_, 11, acreditacion, -1, SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(fila_, 11);
        // A step error is handed to the base's Fallar.
        Exigir(base_, sqlite3_step(fila_), "INSERT INTO V_MV_TARJETAS");
        sqlite3_reset(fila_);
        ++escritas_;
    }

    BaseSqlite& base_;
    QDate desde_;
    sqlite3_stmt* fila_ = nullptr;
    std::vector<QByteArray> dias_;
    qint64 escritas_ = 0;
};

// The masters beyond the demo's catalogue: its card kinds again as further
// accounts, and further stores.
void MaestrosExtra(BaseSqlite& base, const FormaRegistro& forma) {
    // Accounts run from the catalogue's size up to the shape's count. Each takes its kind's
    // optional code, description and card code, suffixed by its 1-based number.
    for (int k = CuentasCatalogo; k < forma.Cuentas; ++k) {
        const auto& clase = Clase(k);
        base.Ejecutar(
            QStringLiteral("INSERT INTO MA_CUENTAS (Codigo,CodigoOpcional,Descripcion,"
                           "Titulo,MedioDePago,CodTarjeta_ConcAuto,TipoVista) VALUES "
                           "('%1','%2%3','%4 %3',0,'TJ','%5%3',0)")
                .arg(GeneradorMovimientos::Cuenta(k), QLatin1String(clase.CodigoOpcional))
                .arg(k + 1)
                .arg(QLatin1String(clase.Descripcion), QLatin1String(clase.CodigoTarjeta)));
    }
    // Stores are added the same way, each described as LOCAL followed by its code.
    for (int l = LocalesCatalogo; l < forma.Locales; ++l)
        base.Ejecutar(QStringLiteral("INSERT INTO V_TA_UNIDADNEGOCIO (Codigo,Descripcion) VALUES "
                                     "('%1','LOCAL %1')")
                          .arg(QString::fromLatin1(CodigoLocal(l))));
}

qint64 VentasEstimadas(const FormaRegistro& forma) {
    // Without a row target, the sales are just the count asked for.
    if (forma.Movimientos <= 0)
        return forma.Ventas;
    // Every sale is one row, and its collection another unless it is never paid.
    const double filasPorVenta = 2.0 - forma.PorcentajeSinCobro / 100.0;
    // Rows per sale fall from 2 by the unpaid share: 2,000,000 rows with 3 % unpaid give 2,000,000
    // / 1.97 + 0.5, truncated to 1,015,228 sales.
    return static_cast<qint64>(static_cast<double>(forma.Movimientos) / filasPorVenta + 0.5);
}

} // namespace

QString GeneradorMovimientos::Cuenta(int indice) {
    // Catalogue accounts keep their own code. Later ones get 1130 and their 1-based number in at
    // least two digits, so indice 24 gives 113025.
    if (indice < CuentasCatalogo)
        return QString::fromLatin1(CatalogoDemo::Tarjetas[static_cast<size_t>(indice)].Cuenta);
    return QStringLiteral("1130%1").arg(indice + 1, 2, 10, QLatin1Char('0'));
}

std::vector<CreditoPendiente> GeneradorMovimientos::Creditos(int cantidad) const {
    // The shape has only the catalogue's accounts and no unpaid or off-by-a-cent sales, so every
    // drawn sale becomes a paid credit.
    FormaRegistro forma;
    forma.Ventas = cantidad;
    forma.Cuentas = CuentasCatalogo;
    forma.PorcentajeSinCobro = 0;
    forma.PorcentajeCentavo = 0;
    // The estimate equals the count, so the sales cover exactly the default period.
    FlujoVentas ventas(semilla_, forma, cantidad, DiasDe(forma));
    std::vector<CreditoPendiente> creditos;
    creditos.reserve(static_cast<size_t>(cantidad));
    for (int i = 0; i < cantidad; ++i) {
        const Venta v = ventas.Siguiente();
        CreditoPendiente c;
        c.Cuenta = Cuenta(v.Cuenta);
        c.Venta = forma.Desde.addDays(v.Dia);
        // The credit date is the sale day plus its drawn delay.
        c.Acreditacion = c.Venta.addDays(v.Demora);
        c.Socio = QString::fromLatin1(v.Socio);
        c.Cupon = QString::fromLatin1(v.Cupon);
        c.Autorizo = QString::fromLatin1(v.Autorizo);
        c.Lote = QString::fromLatin1(v.Lote);
        c.Cuotas = v.Cuotas;
        c.Centavos = v.Centavos;
        creditos.push_back(c);
    }
    return creditos;
}

qint64 GeneradorMovimientos::Registro(const QString& ruta, const FormaRegistro& forma) const {
    // The old file is removed first, so the register is always built from empty.
    QFile::remove(ruta);
    BaseSqlite base(ruta);
    // The schema, masters and every movement go in under WAL in one transaction.
    base.Ejecutar(QStringLiteral("PRAGMA journal_mode=WAL"));
    base.Ejecutar(QStringLiteral("BEGIN"));
    base.Ejecutar(ConstructorDemo::Esquema());
    MaestrosDemo(base).Escribir();
    MaestrosExtra(base, forma);

    const qint64 estimadas = VentasEstimadas(forma);
    FlujoVentas ventas(semilla_, forma, estimadas, DiasDe(forma));
    EscritorMovimientos escritor(base, forma.Desde);
    // Collections wait for their credit day, so that rows go in date order.
    std::map<int, std::vector<Venta>> porCobrar;
    // Writes, in key order, every collection whose credit day is not after dia, then drops it.
    // Collections sit at 00:00 and sales start at 9:00, so a collection due the same day belongs
    // before the sale.
    const auto cobrarHasta = [&](int dia) {
        while (!porCobrar.empty() && porCobrar.begin()->first <= dia) {
            for (const Venta& v : porCobrar.begin()->second)
                escritor.Cobro(v);
            porCobrar.erase(porCobrar.begin());
        }
    };
    qint64 comprometidas = 0; // rows written or waiting
    for (qint64 i = 0;; ++i) {
        // With a row target, the loop stops once rows written or queued reach it; otherwise it
        // stops after Ventas sales.
        if (forma.Movimientos > 0 ? comprometidas >= forma.Movimientos : i >= forma.Ventas)
            break;
        Venta v = ventas.Siguiente();
        cobrarHasta(v.Dia);
        escritor.Venta(v);
        ++comprometidas;
        // A collection is queued only while room remains. With a target of 3, sale one and its
        // collection take 2, sale two takes the third, and its collection is dropped.
        const bool cabe = forma.Movimientos <= 0 || comprometidas < forma.Movimientos;
        if (v.Destino != Suerte::SinCobro && cabe) {
            porCobrar[v.Dia + v.Demora].push_back(v);
            ++comprometidas;
        }
    }
    // Flushes the collections still queued, including those dated past the period.
    cobrarHasta(std::numeric_limits<int>::max());
    base.Ejecutar(QStringLiteral("COMMIT"));
    // Folds the WAL back into the database file and truncates the log.
    base.Ejecutar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    // Counts sales and collections written, not the ones dropped.
    return escritor.Escritas();
}

void GeneradorMovimientos::Base(const QString& ruta, int ventas, int porcentajeCobrado) const {
    FormaRegistro forma;
    forma.Ventas = ventas;
    // The percent collected becomes the percent never collected, clamped to 0..100: 90 gives 10,
    // and 130 gives 0.
    forma.PorcentajeSinCobro = std::clamp(100 - porcentajeCobrado, 0, 100);
    // The one-cent share keeps its default of 2 unless fewer collected sales remain, so 0 %
    // collected leaves it at 0.
    forma.PorcentajeCentavo = std::min(forma.PorcentajeCentavo, 100 - forma.PorcentajeSinCobro);
    // Movimientos stays 0, so Registro counts sales rather than rows.
    Registro(ruta, forma);
}

QString GeneradorMovimientos::ArchivosLiquidacion(const QString& carpeta,
                                                  const std::vector<CreditoPendiente>& creditos) {
    return ::ArchivosLiquidacion::Escribir(carpeta, creditos);
}
