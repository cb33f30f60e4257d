// The automatic pass over generated open movements (20 accounts, about 80 %
// of the sales with a collection of the same card and amount), against its
// floor: the same match made with an in-memory hash in C++, with the same
// rows written back through prepared statements in one transaction, on an
// identical copy of the database. Prints the figure, the floor and the ratio,
// and the pass once more on a third copy with the program's real progress
// window, to show what drawing it adds.
//
//   bench_conciliacion_automatica [ventas | escala]     (100000 sales by default)

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <sqlite3.h>

#include "AbrirBaseBanco.h"
#include "ConciliacionAutomatica.h"
#include "DialogosBanco.h"
#include "DialogosBancoConProgreso.h"
#include "Sesion.h"
#include "TamanoBanco.h"
#include "Vb.h"

namespace {

void Exec(sqlite3* base, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(base, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, error);
        sqlite3_free(error);
        std::exit(1);
    }
}

void Generar(const QString& ruta, int ventas) {
    sqlite3* base = nullptr;
    sqlite3_open(ruta.toUtf8().constData(), &base);
    Exec(base, "BEGIN");
    sqlite3_stmt* insertar = nullptr;
    sqlite3_prepare_v2(
        base,
        "INSERT INTO V_MV_TARJETAS (CUENTA,FECHAHORA,NROSOCIO,NROCUPON,IMPORTE,TIPO) "
        "VALUES (?,?,?,?,?,?)",
        -1, &insertar, nullptr);
    QRandomGenerator azar(7);
    const auto fila = [&](const QByteArray& cuenta, const QByteArray& socio, double importe,
                          const char* tipo) {
        sqlite3_bind_text(insertar, 1, cuenta.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insertar, 2, "2026-11-10 10:22:00", -1, SQLITE_STATIC);
        sqlite3_bind_text(insertar, 3, socio.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insertar, 4, "1", -1, SQLITE_STATIC);
        sqlite3_bind_double(insertar, 5, importe);
        sqlite3_bind_text(insertar, 6, tipo, -1, SQLITE_STATIC);
        sqlite3_step(insertar);
        sqlite3_reset(insertar);
    };
    const auto socio = [&azar]() {
        return QByteArray::number(4000000000000000ULL + azar.bounded(999999999U) * 1000ULL +
                                  azar.bounded(1000U));
    };
    for (int i = 0; i < ventas; ++i) {
        const QByteArray cuenta =
            "TJ" + QByteArray::number(azar.bounded(20)).rightJustified(2, '0');
        const QByteArray tarjeta = socio();
        const double importe = azar.bounded(1, 500000) / 100.0;
        fila(cuenta, tarjeta, importe, "RTA");
        if (azar.bounded(10) < 8)
            fila(cuenta, tarjeta, importe, "COBR");
        else
            fila(cuenta, socio(), importe, "COBR");
    }
    sqlite3_finalize(insertar);
    Exec(base, "COMMIT");
    Exec(base, "PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close(base);
}

struct Clave {
    QByteArray Texto;
    bool operator==(const Clave&) const = default;
};

// The floor: one read of the open rows, a hash match, and the write-back of
// headers, details and movements through prepared statements.
int Piso(const QString& ruta) {
    sqlite3* base = nullptr;
    sqlite3_open(ruta.toUtf8().constData(), &base);
    Exec(base, "PRAGMA journal_mode=WAL");
    Exec(base, "PRAGMA synchronous=FULL");
    sqlite3_stmt* leer = nullptr;
    sqlite3_prepare_v2(base,
                       "SELECT ID, CUENTA, NROSOCIO, IMPORTE, TIPO FROM V_MV_TARJETAS WHERE "
                       "CONCILIACION IS NULL OR CONCILIACION IN (0, 2) ORDER BY CUENTA",
                       -1, &leer, nullptr);
    QHash<QByteArray, std::deque<qint64>> cobros;
    std::vector<std::pair<QByteArray, QByteArray>> ventas; // cuenta + clave, id
    std::vector<qint64> idsVenta;
    while (sqlite3_step(leer) == SQLITE_ROW) {
        const qint64 id = sqlite3_column_int64(leer, 0);
        const QByteArray cuenta(reinterpret_cast<const char*>(sqlite3_column_text(leer, 1)));
        const QByteArray clave =
            cuenta + '|' + reinterpret_cast<const char*>(sqlite3_column_text(leer, 2)) + '|' +
            QByteArray::number(qRound64(sqlite3_column_double(leer, 3) * 10000));
        if (qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(leer, 4)), "COBR") == 0)
            cobros[clave].push_back(id);
        else {
            ventas.emplace_back(cuenta, clave);
            idsVenta.push_back(id);
        }
    }
    sqlite3_finalize(leer);
    Exec(base, "BEGIN");
    sqlite3_stmt* cabecera = nullptr;
    sqlite3_stmt* detalle = nullptr;
    sqlite3_stmt* marcar = nullptr;
    sqlite3_prepare_v2(base, "INSERT INTO V_MV_TARJETAS_CONC (ID,CUENTA,FECHA) VALUES (?,?,?)", -1,
                       &cabecera, nullptr);
    sqlite3_prepare_v2(base,
                       "INSERT INTO V_MV_TARJETASCON_DET (IDCONC,SECUENCIA,IZQUIERDA,DERECHA) "
                       "VALUES (?,?,?,?)",
                       -1, &detalle, nullptr);
    sqlite3_prepare_v2(base,
                       "UPDATE V_MV_TARJETAS SET CONCILIACION=1, FhConciliacion=?, "
                       "CONCILIADOCON=? WHERE ID=? OR ID=?",
                       -1, &marcar, nullptr);
    int pares = 0;
    int numero = 0;
    int secuencia = 0;
    QByteArray cuentaAnterior;
    for (std::size_t v = 0; v < ventas.size(); ++v) {
        auto hallado = cobros.find(ventas[v].second);
        if (hallado == cobros.end() || hallado->empty())
            continue;
        const qint64 cobro = hallado->front();
        hallado->pop_front();
        if (ventas[v].first != cuentaAnterior) {
            cuentaAnterior = ventas[v].first;
            sqlite3_bind_int(cabecera, 1, ++numero);
            sqlite3_bind_text(cabecera, 2, cuentaAnterior.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(cabecera, 3, "2026-12-13 00:00:00", -1, SQLITE_STATIC);
            sqlite3_step(cabecera);
            sqlite3_reset(cabecera);
            secuencia = 0;
        }
        const QByteArray izquierda = QByteArray::number(idsVenta[v]);
        const QByteArray derecha = QByteArray::number(cobro);
        sqlite3_bind_int(detalle, 1, numero);
        sqlite3_bind_int(detalle, 2, ++secuencia);
        sqlite3_bind_text(detalle, 3, izquierda.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(detalle, 4, derecha.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(detalle);
        sqlite3_reset(detalle);
        sqlite3_bind_text(marcar, 1, "2026-12-13 10:22:00", -1, SQLITE_STATIC);
        sqlite3_bind_int64(marcar, 2, sqlite3_last_insert_rowid(base));
        sqlite3_bind_int64(marcar, 3, idsVenta[v]);
        sqlite3_bind_int64(marcar, 4, cobro);
        sqlite3_step(marcar);
        sqlite3_reset(marcar);
        ++pares;
    }
    sqlite3_finalize(cabecera);
    sqlite3_finalize(detalle);
    sqlite3_finalize(marcar);
    Exec(base, "COMMIT");
    sqlite3_close(base);
    return pares;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int ventas = TamanoBanco(argc, argv, 100000);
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
    Generar(pase, ventas);
    QFile::copy(pase, piso);
    const QString conVentana = carpeta.filePath(QStringLiteral("ventana.sqlite"));
    QFile::copy(pase, conVentana);

    QElapsedTimer reloj;
    reloj.start();
    const int paresPiso = Piso(piso);
    const double segundosPiso = reloj.nsecsElapsed() / 1e9;

    DialogosBanco dialogos;
    Sesion sesion(dialogos);
    AbrirBaseBanco(sesion, pase);
    reloj.restart();
    ConciliacionAutomatica automatica(sesion, {});
    automatica.Ejecutar();
    const double segundos = reloj.nsecsElapsed() / 1e9;

    DialogosBancoConProgreso dialogosVentana;
    Sesion sesionVentana(dialogosVentana);
    AbrirBaseBanco(sesionVentana, conVentana);
    reloj.restart();
    ConciliacionAutomatica(sesionVentana, {}).Ejecutar();
    const double segundosVentana = reloj.nsecsElapsed() / 1e9;

    std::printf("pase automatico: %d ventas, %d pares en %.3f s\n", ventas,
                automatica.Conciliados(), segundos);
    std::printf("piso (hash en memoria + escritura preparada): %d pares en %.3f s\n", paresPiso,
                segundosPiso);
    std::printf("razon: %.2f\n", segundos / segundosPiso);
    std::printf("con la ventana de progreso: %.3f s, razon %.2f\n", segundosVentana,
                segundosVentana / segundosPiso);
    return automatica.Conciliados() == paresPiso ? 0 : 2;
}
