// The automatic pass over generated open movements (20 accounts, about 80 %
// of the sales with a collection of the same card and amount), against its
// floor: the same match made with a plain hash in C++, with the same rows
// written back through single-row prepared statements in one transaction,
// on an identical copy of the database. Prints the figure, the floor and the
// ratio, the peak memory and the bytes written of each, and the pass once
// more on a third copy with the program's real progress window, to show what
// drawing it adds. With --postgresql, the same data is copied into a
// throwaway PostgreSQL server and the pass is measured there too, against
// the hash match with a set-based write-back. With --unicos-y-fechas the
// pass runs with the company's "only sure pairs" and a date window of 3 days
// switched on (the floor stays the plain match).
//
//   bench_conciliacion_automatica [ventas | escala] [--postgresql] [--unicos-y-fechas]
//   (100000 sales by default)

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <sqlite3.h>

#include "EjecutarC.h"
#include "EscrituraParesPiso.h"
#include <string>
#include <unordered_map>
#include <vector>

#include "AbrirBaseBanco.h"
#include "ConciliacionAutomatica.h"
#include "DialogosBanco.h"
#include "DialogosBancoConProgreso.h"
#include "MedidasProceso.h"
#include "ModGlobal.h"
#include "Moneda.h"
#include "MotorOdbc.h"
#include "ServidorBanco.h"
#include "Sesion.h"
#include "TamanoBanco.h"
#include "Vb.h"
#include "ZonaHoraria.h"

namespace {

// Fills the movements table with `ventas` sales, each followed at once by one collection of the
// same account and amount, all in one transaction. The write-ahead log is then checkpointed and
// truncated, so that the plain file copies made by the caller carry every row.
void Generar(const QString& ruta, int ventas) {
    sqlite3* base = nullptr;
    sqlite3_open(ruta.toUtf8().constData(), &base);
    EjecutarC(base, "BEGIN");
    sqlite3_stmt* insertar = nullptr;
    sqlite3_prepare_v2(
        base,
        "INSERT INTO V_MV_TARJETAS (CUENTA,FECHAHORA,NROSOCIO,NROCUPON,IMPORTE,TIPO) "
        "VALUES (?,?,?,?,?,?)",
        -1, &insertar, nullptr);
    // A fixed seed draws the same accounts, cards and amounts on every run, so figures from
    // different runs compare like with like.
    QRandomGenerator azar(7);
    const auto fila = [&](const QByteArray& cuenta, const QByteArray& socio, double importe,
                          const char* tipo) {
        sqlite3_bind_text(insertar, 1, cuenta.constData(), -1, SQLITE_TRANSIENT);
        // Every row gets the same timestamp and coupon number, so no date window can separate a
        // sale from its collection.
        sqlite3_bind_text(insertar, 2, "2026-11-10 10:22:00", -1, SQLITE_STATIC);
        sqlite3_bind_text(insertar, 3, socio.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insertar, 4, "1", -1, SQLITE_STATIC);
        sqlite3_bind_double(insertar, 5, importe);
        sqlite3_bind_text(insertar, 6, tipo, -1, SQLITE_STATIC);
        sqlite3_step(insertar);
        sqlite3_reset(insertar);
    };
    // A 16-digit card number from two draws: for example 123456789 and 42 give 4000000000000000 +
    // 123456789000 + 42 = 4000123456789042.
    const auto socio = [&azar]() {
        return QByteArray::number(4000000000000000ULL + azar.bounded(999999999U) * 1000ULL +
                                  azar.bounded(1000U));
    };
    for (int i = 0; i < ventas; ++i) {
        // Accounts run from TJ00 to TJ19; rightJustified pads 7 to "07", so every account code has
        // the same width.
        const QByteArray cuenta =
            "TJ" + QByteArray::number(azar.bounded(20)).rightJustified(2, '0');
        const QByteArray tarjeta = socio();
        // The amount is a whole number of cents from 1 to 499999, that is 0.01 to 4999.99.
        const double importe = azar.bounded(1, 500000) / 100.0;
        fila(cuenta, tarjeta, importe, "RTA");
        // In 8 draws out of 10 the collection carries the sale's own card, so the pair matches;
        // otherwise a fresh card is drawn, and that collection matches only if an identical card
        // and amount turn up elsewhere in the same account.
        if (azar.bounded(10) < 8)
            fila(cuenta, tarjeta, importe, "COBR");
        else
            fila(cuenta, socio(), importe, "COBR");
    }
    sqlite3_finalize(insertar);
    EjecutarC(base, "COMMIT");
    EjecutarC(base, "PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close(base);
}

// A sale waiting for a match: its key, its account, kept apart to tell when a new header is due,
// and its row ID.
struct Venta {
    std::string Clave;
    std::string Cuenta;
    sqlite3_int64 Id;
};

// Joins account, card and amount with the 0x1F separator, so that neighbouring fields cannot run
// together into the same text; a null account or card counts as empty. Example: ("TJ03",
// "4000123456789042", 125000) gives "TJ03", separator, the card, separator, "125000".
std::string Clave(const char* cuenta, const char* socio, long long diezmilesimos) {
    std::string clave(cuenta ? cuenta : "");
    clave += '\x1f';
    clave += socio ? socio : "";
    clave += '\x1f';
    clave += std::to_string(diezmilesimos);
    return clave;
}

// The floor on the embedded engine: one read of the open rows, a plain hash
// match, and the write-back of headers, details and movements through
// single-row prepared statements in one transaction, no Qt in between.
int PisoSqlite(const QString& ruta) {
    sqlite3* base = nullptr;
    sqlite3_open(ruta.toUtf8().constData(), &base);
    // WAL with full synchronous writes, so that the floor's commits reach the disk as surely as
    // the program's do.
    EjecutarC(base, "PRAGMA journal_mode=WAL");
    EjecutarC(base, "PRAGMA synchronous=FULL");
    sqlite3_stmt* leer = nullptr;
    sqlite3_prepare_v2(base,
                       "SELECT ID, CUENTA, NROSOCIO, IMPORTE, TIPO FROM V_MV_TARJETAS WHERE "
                       "CONCILIACION IS NULL OR CONCILIACION IN (0, 2) ORDER BY CUENTA, ID",
                       -1, &leer, nullptr);
    std::unordered_map<std::string, std::deque<sqlite3_int64>> cobros;
    std::vector<Venta> ventas;
    while (sqlite3_step(leer) == SQLITE_ROW) {
        const auto texto = [leer](int c) {
            return reinterpret_cast<const char*>(sqlite3_column_text(leer, c));
        };
        // Amounts are compared in rounded ten-thousandths rather than as doubles: 12.5 gives
        // 125000, and two doubles of the same value always give the same key.
        std::string clave =
            Clave(texto(1), texto(2), std::llround(sqlite3_column_double(leer, 3) * 10000));
        const sqlite3_int64 id = sqlite3_column_int64(leer, 0);
        // Only the exact text "COBR" is a collection; every other row read, whatever its type, is
        // treated as a sale.
        if (std::strcmp(texto(4), "COBR") == 0)
            cobros[clave].push_back(id);
        else
            ventas.push_back({std::move(clave), texto(1), id});
    }
    sqlite3_finalize(leer);
    EjecutarC(base, "BEGIN");
    int pares = 0;
    {
        EscrituraParesPiso escritura(base);
        std::string cuentaAnterior;
        bool primera = true;
        // Sales are visited in account and ID order; each takes the front of its key's queue and
        // pops it, so no collection is paired twice, and a sale whose queue is missing or empty is
        // skipped.
        for (const Venta& venta : ventas) {
            const auto hallado = cobros.find(venta.Clave);
            if (hallado == cobros.end() || hallado->second.empty())
                continue;
            const sqlite3_int64 cobro = hallado->second.front();
            hallado->second.pop_front();
            // Sales arrive grouped by account, so a header is written once per account that gets
            // at least one pair, just before that account's first pair.
            if (primera || venta.Cuenta != cuentaAnterior) {
                primera = false;
                cuentaAnterior = venta.Cuenta;
                escritura.Cabecera(cuentaAnterior.c_str());
            }
            escritura.Par(venta.Id, cobro);
            ++pares;
        }
    }
    EjecutarC(base, "COMMIT");
    sqlite3_close(base);
    return pares;
}

// The floor on PostgreSQL: the same read and hash match, with the write-back
// done set-based in one transaction: the headers in one INSERT, the details
// by one multi-row INSERT per thousand pairs (their keys read back), the
// movements by one UPDATE ... FROM (VALUES ...) per thousand pairs.
int PisoPostgres(const ServidorBanco& servidor, const QString& nombre) {
    // The ODBC engine for PostgreSQL, opened below with the connection text of the database named
    // `nombre`.
    MotorOdbc motor(ServidorOdbc::PostgreSql, QString());
    ColeccionErrores errores;
    const auto falla = [&errores](const char* paso) {
        std::fprintf(stderr, "piso en PostgreSQL, %s: %s\n", paso,
                     errores.Count() > 0 ? qPrintable(errores.Primero().Description) : "");
        return -1;
    };
    if (!motor.Abrir(servidor.Cadena(nombre), errores))
        return falla("conexion");
    const auto abiertas = motor.ConsultarNativo(
        QStringLiteral("SELECT id, cuenta::text, nrosocio::text, importe, tipo::text FROM "
                       "v_mv_tarjetas WHERE conciliacion IS NULL OR conciliacion IN (0, 2) "
                       "ORDER BY cuenta, id"),
        errores);
    if (!abiertas)
        return falla("lectura");
    std::unordered_map<std::string, std::deque<sqlite3_int64>> cobros;
    std::vector<Venta> ventas;
    for (const auto& fila : abiertas->Filas) {
        const QVariant& importe = fila[3];
        // The amount may arrive as Moneda, which already holds exact ten-thousandths, or as
        // another type, which is converted to double and rounded the same way as on SQLite, so
        // that both floors build identical keys.
        const long long diezmilesimos = importe.metaType() == QMetaType::fromType<Moneda>()
                                            ? importe.value<Moneda>().Diezmilesimos()
                                            : std::llround(importe.toDouble() * 10000);
        const QByteArray cuenta = fila[1].toString().toUtf8();
        std::string clave =
            Clave(cuenta.constData(), fila[2].toString().toUtf8().constData(), diezmilesimos);
        if (fila[4].toString() == QLatin1String("COBR"))
            cobros[clave].push_back(fila[0].toLongLong());
        else
            ventas.push_back({std::move(clave), cuenta.toStdString(), fila[0].toLongLong()});
    }
    struct Par {
        int Numero;
        int Secuencia;
        sqlite3_int64 Venta;
        sqlite3_int64 Cobro;
    };
    std::vector<Par> pares;
    std::string cabeceras;
    int numero = 0;
    int secuencia = 0;
    std::string cuentaAnterior;
    // The same oldest-first match as on SQLite, done in memory before anything is written. Headers
    // are numbered from 1 in order of appearance and the sequence restarts per header: two pairs
    // in TJ00 get (1,1) and (1,2), and the first pair in TJ01 gets (2,1).
    for (const Venta& venta : ventas) {
        const auto hallado = cobros.find(venta.Clave);
        if (hallado == cobros.end() || hallado->second.empty())
            continue;
        // A number of 0 means no header has been opened yet, so the first matched sale always
        // opens one.
        if (numero == 0 || venta.Cuenta != cuentaAnterior) {
            cuentaAnterior = venta.Cuenta;
            cabeceras += numero == 0 ? "(" : ", (";
            // Each header is appended as a VALUES tuple, with its number as the ID and a fixed
            // date, so that all headers go in with a single INSERT.
            cabeceras += std::to_string(++numero) + ", '" + venta.Cuenta + "', '2026-12-13')";
            secuencia = 0;
        }
        pares.push_back({numero, ++secuencia, venta.Id, hallado->second.front()});
        hallado->second.pop_front();
    }
    if (!motor.IniciarTransaccion(errores))
        return falla("transaccion");
    if (!cabeceras.empty() &&
        !motor.EjecutarNativo(QString::fromStdString("INSERT INTO v_mv_tarjetas_conc (id, cuenta, "
                                                     "fecha) VALUES " +
                                                     cabeceras),
                              errores))
        return falla("cabeceras");
    // Pairs are written in batches of a thousand: 2500 pairs give three rounds, of 1000, 1000 and
    // 500.
    constexpr size_t PorSentencia = 1000;
    for (size_t desde = 0; desde < pares.size(); desde += PorSentencia) {
        const size_t hasta = std::min(pares.size(), desde + PorSentencia);
        std::string insertar = "INSERT INTO v_mv_tarjetascon_det (idconc, secuencia, izquierda, "
                               "derecha) VALUES ";
        for (size_t i = desde; i < hasta; ++i) {
            const Par& p = pares[i];
            insertar += (i == desde ? "(" : ", (") + std::to_string(p.Numero) + ", " +
                        std::to_string(p.Secuencia) + ", '" + std::to_string(p.Venta) + "', '" +
                        std::to_string(p.Cobro) + "')";
        }
        // RETURNING hands back each new detail's generated ID together with its sale ID, so that
        // the movements can point at their own detail.
        insertar += " RETURNING id, izquierda::text";
        const auto detalles = motor.ConsultarNativo(QString::fromStdString(insertar), errores);
        // A batch that returns a different number of rows than pairs sent counts as a failure,
        // because some movement would then be left without its detail.
        if (!detalles || detalles->Filas.size() != hasta - desde)
            return falla("detalles");
        std::unordered_map<sqlite3_int64, sqlite3_int64> detallePorVenta;
        for (const auto& fila : detalles->Filas)
            detallePorVenta[fila[1].toString().toLongLong()] = fila[0].toLongLong();
        std::string actualizar = "UPDATE v_mv_tarjetas AS t SET conciliacion = 1, fhconciliacion "
                                 "= '2026-12-13 10:22:00', conciliadocon = v.d FROM (VALUES ";
        for (size_t i = desde; i < hasta; ++i) {
            const Par& p = pares[i];
            // Both movements of a pair get the same detail ID, so each pair contributes two VALUES
            // rows, the sale's and the collection's.
            const std::string d = std::to_string(detallePorVenta[p.Venta]);
            actualizar += (i == desde ? "(" : ", (") + std::to_string(p.Venta) + ", " + d + "), (" +
                          std::to_string(p.Cobro) + ", " + d + ")";
        }
        // The keys again as a list: the planner then reads them through the
        // primary key instead of joining the VALUES with the whole table.
        actualizar += ") AS v (i, d) WHERE t.id = v.i AND t.id IN (";
        for (size_t i = desde; i < hasta; ++i)
            actualizar += (i == desde ? "" : ", ") + std::to_string(pares[i].Venta) + ", " +
                          std::to_string(pares[i].Cobro);
        actualizar += ")";
        if (!motor.EjecutarNativo(QString::fromStdString(actualizar), errores))
            return falla("movimientos");
    }
    if (!motor.ConfirmarTransaccion(errores))
        return falla("confirmacion");
    return static_cast<int>(pares.size());
}

// One timed run with its memory and disk figures.
struct Medida {
    // Wall-clock time of the task, in seconds.
    double Segundos = 0;
    // Peak resident memory since the reset made just before the task.
    double PicoMiB = 0;
    // Bytes the process caused to be written to disk during the task.
    double EscritosMiB = 0;
};

// The peak is reset and the write counter read before the clock starts, so the peak and the bytes
// written belong to the task alone.
template <typename Tarea> Medida Medir(Tarea&& tarea) {
    MedidasProceso::ReiniciarPico();
    const long long antes = MedidasProceso::BytesEscritos();
    QElapsedTimer reloj;
    reloj.start();
    tarea();
    Medida m;
    m.Segundos = static_cast<double>(reloj.nsecsElapsed()) / 1e9;
    m.PicoMiB = MedidasProceso::PicoMiB();
    m.EscritosMiB =
        static_cast<double>(MedidasProceso::BytesEscritos() - antes) / (1024.0 * 1024.0);
    return m;
}

} // namespace

int main(int argc, char** argv) {
    ZonaHoraria::FijarLaDelSistema();
    QApplication app(argc, argv);
    const int ventas = TamanoBanco(argc, argv, 100000);
    const bool conPostgres = MedidasProceso::Opcion(argc, argv, "--postgresql");
    const bool unicosYFechas = MedidasProceso::Opcion(argc, argv, "--unicos-y-fechas");
    // Writes the two company parameters to group DATOS in a session, and only when
    // --unicos-y-fechas is given; it is applied to each program session before its pass, and the
    // floors never see them.
    const auto parametros = [unicosYFechas](Sesion& sesion) {
        if (!unicosYFechas)
            return;
        const QString grupo = QStringLiteral("DATOS");
        ModGlobal::GrabarParametro(sesion, QStringLiteral("ConcAutoSoloUnicos"),
                                   QStringLiteral("SI"), QString(), false, grupo);
        ModGlobal::GrabarParametro(sesion, QStringLiteral("ConcAutoDiasFecha"), QStringLiteral("3"),
                                   QString(), false, grupo);
    };
    QTemporaryDir carpeta;
    const QString pase = carpeta.filePath(QStringLiteral("pase.sqlite"));
    const QString piso = carpeta.filePath(QStringLiteral("piso.sqlite"));
    {
        DialogosBanco dialogos;
        Sesion sesion(dialogos);
        if (!AbrirBaseBanco(sesion, pase)) {
            std::fprintf(stderr, "no se pudo crear la base\n");
            return 1;
        }
    }
    // The data is generated once and then copied, so the pass, the floor and the progress-window
    // run all start from identical files.
    Generar(pase, ventas);
    QFile::copy(pase, piso);
    const QString conVentana = carpeta.filePath(QStringLiteral("ventana.sqlite"));
    QFile::copy(pase, conVentana);

    // The server's copies are made before the embedded pass changes the file.
    const std::optional<ServidorBanco> servidor =
        conPostgres ? ServidorBanco::Iniciar() : std::nullopt;
    if (conPostgres) {
        if (!servidor || servidor->CrearBase(QStringLiteral("banco_pase")).isEmpty() ||
            servidor->CrearBase(QStringLiteral("banco_piso")).isEmpty() ||
            !servidor->Copiar(pase, QStringLiteral("banco_pase")) ||
            !servidor->Copiar(pase, QStringLiteral("banco_piso")))
            return 1;
    }

    int paresPiso = 0;
    // The floor runs first, on its own copy.
    const Medida medidaPiso = Medir([&] { paresPiso = PisoSqlite(piso); });

    DialogosBanco dialogos;
    Sesion sesion(dialogos);
    AbrirBaseBanco(sesion, pase);
    parametros(sesion);
    // The pass object is built outside Medir, so only Ejecutar is timed.
    ConciliacionAutomatica automatica(sesion, {});
    const Medida medida = Medir([&] { automatica.Ejecutar(); });

    DialogosBancoConProgreso dialogosVentana;
    Sesion sesionVentana(dialogosVentana);
    AbrirBaseBanco(sesionVentana, conVentana);
    parametros(sesionVentana);
    QElapsedTimer reloj;
    reloj.start();
    // This run is timed only by its clock, with no memory or disk figures, since it serves to show
    // what drawing the progress window adds.
    ConciliacionAutomatica(sesionVentana, {}).Ejecutar();
    const double segundosVentana = static_cast<double>(reloj.nsecsElapsed()) / 1e9;

    std::printf("pase automatico: %d ventas, %d pares en %.3f s, pico %.0f MiB, %.1f MiB "
                "escritos\n",
                ventas, automatica.Conciliados(), medida.Segundos, medida.PicoMiB,
                medida.EscritosMiB);
    std::printf("piso (hash + UPDATE preparado por fila): %d pares en %.3f s, pico %.0f MiB, "
                "%.1f MiB escritos\n",
                paresPiso, medidaPiso.Segundos, medidaPiso.PicoMiB, medidaPiso.EscritosMiB);
    // The write ratio divides by at least 0.001 MiB, so a floor that wrote nothing measurable does
    // not divide by zero.
    std::printf("razon: %.2f (meta: 2); escritura: %.2f\n", medida.Segundos / medidaPiso.Segundos,
                medida.EscritosMiB / std::max(medidaPiso.EscritosMiB, 0.001));
    std::printf("con la ventana de progreso: %.3f s, razon %.2f\n", segundosVentana,
                segundosVentana / medidaPiso.Segundos);
    if (unicosYFechas)
        std::printf("con ConcAutoSoloUnicos=SI y ConcAutoDiasFecha=3\n");
    // Only sure pairs: a card and amount drawn twice leaves both open.
    bool iguales = unicosYFechas ? automatica.Conciliados() <= paresPiso
                                 : automatica.Conciliados() == paresPiso;
    if (servidor) {
        int paresPisoPg = 0;
        const Medida pisoPg =
            Medir([&] { paresPisoPg = PisoPostgres(*servidor, QStringLiteral("banco_piso")); });
        DialogosBanco dialogosPg;
        Sesion sesionPg(dialogosPg);
        if (!servidor->Abrir(sesionPg, QStringLiteral("banco_pase")))
            return 1;
        parametros(sesionPg);
        ConciliacionAutomatica automaticaPg(sesionPg, {});
        const Medida pasePg = Medir([&] { automaticaPg.Ejecutar(); });
        std::printf("PostgreSQL, pase automatico: %d pares en %.3f s, pico %.0f MiB\n",
                    automaticaPg.Conciliados(), pasePg.Segundos, pasePg.PicoMiB);
        std::printf("PostgreSQL, piso (hash + escritura por conjuntos): %d pares en %.3f s, pico "
                    "%.0f MiB\n",
                    paresPisoPg, pisoPg.Segundos, pisoPg.PicoMiB);
        std::printf("PostgreSQL, razon: %.2f (meta: 3)\n", pasePg.Segundos / pisoPg.Segundos);
        iguales = iguales && (unicosYFechas ? automaticaPg.Conciliados() <= paresPisoPg
                                            : automaticaPg.Conciliados() == paresPisoPg);
    }
    // Exit code 2 reports that the pair counts disagreed, on SQLite or on PostgreSQL.
    return iguales ? 0 : 2;
}
