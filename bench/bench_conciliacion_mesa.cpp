// The workbench's two hot paths on generated data.
//
// 1. "Comparar" on two lists of 5,000 rows with all six fields checked,
//    against its floor: a plain hash match of the same rows on the same
//    fields. With --doble the double loop the comparison replaces is timed
//    too, for reference.
// 2. Loading both lists (5,000 sales, 5,000 collections, a fifth of them
//    paired) against the bare query of their rows through the same
//    connection. With --postgresql the same rows are copied into a throwaway
//    PostgreSQL server and both are measured there too (best of three, each
//    load alternating with its floor).
//
//   bench_conciliacion_mesa [filas | escala] [--doble] [--postgresql]
//   (5000 rows a side by default)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sqlite3.h>

#include "AbrirBaseBanco.h"
#include "ComparadorListas.h"
#include "Corvane2.h"
#include "DialogosBanco.h"
#include "MedidasProceso.h"
#include "MesaConciliacion.h"
#include "ServidorBanco.h"
#include "Sesion.h"
#include "TamanoBanco.h"
#include "Vb.h"

namespace {

// Builds one random row from the given generator, with fields drawn in a fixed order so that a
// fixed seed always yields the same rows. bounded(a, b) excludes b, so the day runs 1 to 28, the
// minute 0 to 59, the card 4000000000000000 plus 0 to 99998, and the amount 1 to 4999 with
// two-digit cents.
FilaConciliacion FilaAlAzar(QRandomGenerator& azar) {
    FilaConciliacion fila;
    fila.Celdas[ListaConciliacion::ColFecha] =
        QStringLiteral("%1/11/2026 10:%2:00")
            .arg(azar.bounded(1, 29), 2, 10, QLatin1Char('0'))
            .arg(azar.bounded(60), 2, 10, QLatin1Char('0'));
    fila.Celdas[ListaConciliacion::ColSocio] =
        QString::number(4000000000000000ULL + azar.bounded(99999U));
    fila.Celdas[ListaConciliacion::ColCupon] = QString::number(azar.bounded(100000));
    fila.Celdas[ListaConciliacion::ColAutorizacion] = QString::number(azar.bounded(1000000));
    fila.Celdas[ListaConciliacion::ColImporte] =
        QStringLiteral("%1.%2")
            .arg(azar.bounded(1, 5000))
            .arg(azar.bounded(100), 2, 10, QLatin1Char('0'));
    fila.Celdas[ListaConciliacion::ColLote] = QString::number(azar.bounded(100));
    return fila;
}

// About 80 % of the left rows have a full counterpart on the right, in
// another order; the rest share the card only.
void GenerarListas(int filas, ListaConciliacion& izquierda, ListaConciliacion& derecha) {
    // A fixed seed gives the same two lists on every run, so timings from different runs compare
    // the same data.
    QRandomGenerator azar(11);
    for (int i = 0; i < filas; ++i) {
        const FilaConciliacion fila = FilaAlAzar(azar);
        izquierda.Filas.push_back(fila);
        // Eight of the ten outcomes copy the left row whole; the other two draw a fresh random
        // row.
        FilaConciliacion otra = azar.bounded(10) < 8 ? fila : FilaAlAzar(azar);
        // A fresh row whose date differs gets the left row's card, so it shares a field but is not
        // a full match; a fresh row that happens to draw the same date keeps its own card.
        if (otra.Celdas[ListaConciliacion::ColFecha] != fila.Celdas[ListaConciliacion::ColFecha])
            otra.Celdas[ListaConciliacion::ColSocio] = fila.Celdas[ListaConciliacion::ColSocio];
        derecha.Filas.push_back(otra);
    }
    // Fisher–Yates shuffle of the right list: for n = 3, j = 2 swaps with an index from 0 to 2,
    // then j = 1 swaps with 0 or 1.
    for (int j = filas - 1; j > 0; --j)
        std::swap(derecha.Filas[j], derecha.Filas[azar.bounded(j + 1)]);
}

// Both lists are taken by value, so the marks set here are lost on return and each of the five
// timed rounds starts from unmarked rows; the copy falls inside the timed step, as it does for
// HashSimple.
int Comparar(ListaConciliacion izquierda, ListaConciliacion derecha) {
    int pares = 0;
    ComparadorListas comparador(izquierda, derecha, {true, true, true, true, true, true});
    comparador.Ejecutar([](int) { return false; },
                        [&](int i, int j) {
                            izquierda.Filas[i].Marcada = true;
                            derecha.Filas[j].Marcada = true;
                            ++pares;
                        });
    return pares;
}

// The floor: the first right row with the same six values, by hash.
int HashSimple(ListaConciliacion izquierda, ListaConciliacion derecha) {
    // The key joins the six fields with 0x1F between them, so "1"+"23" and "12"+"3" give different
    // keys. Field 4 goes in by its Corvane2::ValorNumerico value in ten-thousandths and the rest
    // case-folded, so matching there does not depend on how the number is written or on letter
    // case.
    const auto clave = [](const FilaConciliacion& f) {
        QString c;
        for (int campo = 0; campo < ComparadorListas::CantidadCampos; ++campo) {
            const QString& celda = f.Celdas[ComparadorListas::CeldaDelCampo(campo)];
            c += campo == 4 ? QString::number(Corvane2::ValorNumerico(celda).Diezmilesimos())
                            : celda.toCaseFolded();
            c += QChar(0x1F);
        }
        return c;
    };
    // Each key maps to the indices of its right rows, in ascending order.
    QHash<QString, std::vector<int>> porClave;
    for (int j = 0; j < static_cast<int>(derecha.Filas.size()); ++j)
        porClave[clave(derecha.Filas[j])].push_back(j);
    // Counts the right rows already used for each key; operator[] starts a new key at zero. With
    // two right rows and three left rows on one key, the first two left rows pair and the third
    // does not.
    QHash<QString, std::size_t> usadas;
    int pares = 0;
    for (auto& fila : izquierda.Filas) {
        const QString c = clave(fila);
        auto hallada = porClave.find(c);
        if (hallada == porClave.end())
            continue;
        std::size_t& siguiente = usadas[c];
        if (siguiente < hallada->size()) {
            ++siguiente;
            ++pares;
        }
    }
    return pares;
}

// The quadratic reference: each left row scans the right rows not yet marked and stops at the
// first one that matches on all six fields.
int DobleRecorrido(ListaConciliacion izquierda, ListaConciliacion derecha) {
    int pares = 0;
    for (auto& i : izquierda.Filas) {
        for (auto& j : derecha.Filas) {
            if (j.Marcada)
                continue;
            int coincidencias = 0;
            for (int campo = 0; campo < ComparadorListas::CantidadCampos; ++campo) {
                const int celda = ComparadorListas::CeldaDelCampo(campo);
                if (ComparadorListas::Coinciden(campo, i.Celdas[celda], j.Celdas[celda]))
                    ++coincidencias;
            }
            if (coincidencias == ComparadorListas::CantidadCampos) {
                i.Marcada = j.Marcada = true;
                ++pares;
                break;
            }
            // A partial match flags both rows Roja, even if either one is later paired elsewhere.
            if (coincidencias > 0)
                i.Roja = j.Roja = true;
        }
    }
    return pares;
}

// Wall time of one call of `paso`, in seconds.
template <typename Paso> double Segundos(Paso&& paso) {
    QElapsedTimer reloj;
    reloj.start();
    paso();
    return reloj.nsecsElapsed() / 1e9;
}

// Writes straight through the SQLite C API into a file whose tables AbrirBaseBanco has already
// created; return codes go unchecked. One transaction wraps all 2 × filas inserts so they commit
// once.
void GenerarMovimientos(const QString& ruta, int filas) {
    sqlite3* base = nullptr;
    sqlite3_open(ruta.toUtf8().constData(), &base);
    sqlite3_exec(base, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(base,
                 "INSERT INTO V_MV_TARJETAS_CONC (ID,CUENTA,FECHA) VALUES (1,'TJ01','2026-11-30')",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insertar = nullptr;
    sqlite3_prepare_v2(base,
                       "INSERT INTO V_MV_TARJETAS (CUENTA,FECHAHORA,NROSOCIO,NROCUPON,AUTORIZO,"
                       "IMPORTE,NROLOTE,UNEGOCIO,TIPO,CONCILIACION,CONCILIADOCON) VALUES "
                       "('TJ01',?,?,?,?,?,?,'   1',?,?,?)",
                       -1, &insertar, nullptr);
    sqlite3_stmt* detalle = nullptr;
    sqlite3_prepare_v2(base,
                       "INSERT INTO V_MV_TARJETASCON_DET (ID,IDCONC,SECUENCIA,IZQUIERDA,DERECHA) "
                       "VALUES (?,1,?,'','')",
                       -1, &detalle, nullptr);
    QRandomGenerator azar(5);
    for (int i = 0; i < 2 * filas; ++i) {
        // The first fifth of each half is paired: with 5000, rows 0–999 (sales) and 5000–5999
        // (collections). filas / 5 truncates, so fewer than 5 rows give no pairs.
        const bool emparejada = (i % filas) < filas / 5;
        const QByteArray fecha = QStringLiteral("2026-11-%1 10:%2:00")
                                     .arg(azar.bounded(1, 29), 2, 10, QLatin1Char('0'))
                                     .arg(azar.bounded(60), 2, 10, QLatin1Char('0'))
                                     .toUtf8();
        const QByteArray socio = QByteArray::number(4000000000000000ULL + azar.bounded(99999U));
        // SQLITE_TRANSIENT makes SQLite copy the text, since `fecha` and `socio` die at the end of
        // the iteration; the constant literals below can be SQLITE_STATIC.
        sqlite3_bind_text(insertar, 1, fecha.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insertar, 2, socio.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insertar, 3, azar.bounded(100000));
        sqlite3_bind_int(insertar, 4, azar.bounded(1000000));
        // Cents from 1 to 499999 over 100 give amounts from 0.01 to 4999.99.
        sqlite3_bind_double(insertar, 5, azar.bounded(1, 500000) / 100.0);
        sqlite3_bind_int(insertar, 6, azar.bounded(100));
        // The first `filas` rows are sales (RTA), the rest collections (COBR).
        sqlite3_bind_text(insertar, 7, i < filas ? "RTA" : "COBR", -1, SQLITE_STATIC);
        sqlite3_bind_int(insertar, 8, emparejada ? 1 : 0);
        // The k-th paired sale and the k-th paired collection get the same value, k + 1.
        sqlite3_bind_int(insertar, 9, emparejada ? (i % filas) + 1 : 0);
        sqlite3_step(insertar);
        // Resetting lets the statement be stepped again in the next iteration; every parameter is
        // bound anew there.
        sqlite3_reset(insertar);
        if (emparejada && i < filas) {
            sqlite3_bind_int(detalle, 1, i + 1);
            // SECUENCIA cycles through 1 to 63.
            sqlite3_bind_int(detalle, 2, (i % 63) + 1);
            sqlite3_step(detalle);
            sqlite3_reset(detalle);
        }
    }
    sqlite3_finalize(insertar);
    sqlite3_finalize(detalle);
    sqlite3_exec(base, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(base);
}

// Both lists loaded by the workbench against the bare query of their rows
// through the same connection, best of `vueltas`, each alternating.
struct Carga {
    // Both times start at 1e9 so that the first std::min keeps the first measurement.
    double Segundos = 1e9;
    double Piso = 1e9;
    std::size_t Filas = 0;
    long FilasPiso = 0;
};

// The floor's conditions come from WhereAdic with the same two flag pairs later passed to
// CargarLista, so both sides read the same rows. In each round the floor runs first and the load
// second; the row counts are those of the last round.
Carga MedirCarga(Sesion& sesion, int vueltas) {
    MesaConciliacion mesa(sesion);
    mesa.Campos[MesaConciliacion::IdConciliacion] = QStringLiteral("1");
    mesa.Campos[MesaConciliacion::Cuenta] = QStringLiteral("TJ01");
    mesa.Campos[MesaConciliacion::FechaD] = QStringLiteral("01/11/2026");
    mesa.Campos[MesaConciliacion::FechaH] = QStringLiteral("30/11/2026");
    // Conciliated rows are included, so the paired fifth is loaded as well.
    mesa.VerConciliados = true;
    const QString condicionIzquierda = mesa.WhereAdic(true, false);
    const QString condicionDerecha = mesa.WhereAdic(false, true);
    Carga carga;
    for (int vuelta = 0; vuelta < vueltas; ++vuelta) {
        long filasConsulta = 0;
        carga.Piso =
            std::min(carga.Piso, Segundos([&]() {
                         for (const QString& condicion : {condicionIzquierda, condicionDerecha}) {
                             Recordset rs;
                             sesion.db.AbrirRecordset(
                                 QStringLiteral("SELECT * FROM V_MV_TARJETAS ") + condicion +
                                     QStringLiteral("  order by  FECHAHORA"),
                                 rs);
                             filasConsulta += rs.RecordCount();
                             sesion.db.CierraRecordset(rs);
                         }
                     }));
        carga.FilasPiso = filasConsulta;
        // Times the workbench loading the left list and then the right one.
        carga.Segundos = std::min(carga.Segundos, Segundos([&]() {
                                      mesa.CargarLista(true, false);
                                      mesa.CargarLista(false, true);
                                  }));
        carga.Filas = mesa.Izquierda.Filas.size() + mesa.Derecha.Filas.size();
    }
    return carga;
}

// `motor` is a prefix for each line: empty for SQLite, the server's name for PostgreSQL. The ratio
// is load time over floor time.
void ImprimirCarga(const char* motor, const Carga& carga) {
    std::printf("%scargar ambas listas: %zu filas en %.3f s\n", motor, carga.Filas, carga.Segundos);
    std::printf("%spiso (consulta desnuda de sus filas): %ld filas en %.3f s\n", motor,
                carga.FilasPiso, carga.Piso);
    std::printf("%srazon: %.2f\n", motor, carga.Segundos / carga.Piso);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList argumentos = app.arguments();
    // Rows per side, 5000 unless the command line gives a size.
    const int filas = TamanoBanco(argc, argv, 5000);

    ListaConciliacion izquierda;
    ListaConciliacion derecha;
    GenerarListas(filas, izquierda, derecha);
    int pares = 0;
    int paresPiso = 0;
    // Best of five, each alternating with its floor, so that a busy machine
    // weighs on both alike.
    double comparar = 1e9;
    double piso = 1e9;
    for (int vuelta = 0; vuelta < 5; ++vuelta) {
        comparar = std::min(comparar, Segundos([&]() { pares = Comparar(izquierda, derecha); }));
        piso = std::min(piso, Segundos([&]() { paresPiso = HashSimple(izquierda, derecha); }));
    }
    std::printf("comparar %d x %d, seis campos: %d pares en %.3f s\n", filas, filas, pares,
                comparar);
    std::printf("piso (hash simple de los mismos campos): %d pares en %.3f s\n", paresPiso, piso);
    std::printf("razon: %.2f\n", comparar / piso);
    // Timed once only, not best of five, since it is a reference; it works on copies, so later
    // steps are unaffected.
    if (argumentos.contains(QStringLiteral("--doble"))) {
        int paresDoble = 0;
        const double doble = Segundos([&]() { paresDoble = DobleRecorrido(izquierda, derecha); });
        std::printf("doble recorrido (referencia): %d pares en %.3f s, %.1f veces el piso\n",
                    paresDoble, doble, doble / piso);
    }

    // The directory and the SQLite file in it are removed when `carpeta` is destroyed at the end
    // of main.
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("mesa.sqlite"));
    DialogosBanco dialogos;
    {
        // The creating session lives only in this block, so it is destroyed before
        // GenerarMovimientos opens the file on its own; the result of this open is ignored, and
        // the open at 289 is checked.
        Sesion creadora(dialogos);
        AbrirBaseBanco(creadora, ruta);
    }
    GenerarMovimientos(ruta, filas);
    Sesion sesion(dialogos);
    if (!AbrirBaseBanco(sesion, ruta))
        return 1;
    // SQLite is measured in a single round; PostgreSQL below gets three.
    const Carga carga = MedirCarga(sesion, 1);
    ImprimirCarga("", carga);
    bool iguales = true;
    if (MedidasProceso::Opcion(argc, argv, "--postgresql")) {
        const QString base = QStringLiteral("banco_mesa");
        const std::optional<ServidorBanco> servidor = ServidorBanco::Iniciar();
        // Any failure to start the server, create the database or copy the rows ends the run with
        // 1.
        if (!servidor || servidor->CrearBase(base).isEmpty() || !servidor->Copiar(ruta, base))
            return 1;
        Sesion sesionPg(dialogos);
        if (!servidor->Abrir(sesionPg, base))
            return 1;
        const Carga cargaPg = MedirCarga(sesionPg, 3);
        ImprimirCarga("PostgreSQL, ", cargaPg);
        std::printf("PostgreSQL, meta: 3\n");
        // The server must load exactly as many rows as SQLite in both the workbench load and the
        // floor.
        iguales = iguales && cargaPg.Filas == carga.Filas && cargaPg.FilasPiso == carga.FilasPiso;
    }
    // Exit code 0 only when the comparison found as many pairs as the hash floor and, if
    // PostgreSQL ran, its row counts agreed; otherwise 2.
    return pares == paresPiso && iguales ? 0 : 2;
}
