// Paging a grid over the sale coupons of a generated register (100,000 sales
// by default, about 197,000 movements; dates in insertion order), ordered by
// FECHAHORA, 2000 rows a page. Every page is measured against its floor: the
// raw page query (LIMIT/OFFSET through the C API) with every value of its
// rows read. Count and page list are measured against a bare COUNT(*) plus
// the first page's query, the all-pages search against the bare filtered
// query. Each figure is printed with its floor, measured in the same run,
// and the ratio; the first page also in this process's CPU time. With
// --postgresql the same rows are copied into a throwaway PostgreSQL server
// and its pages (first, last and middle reached directly, every page in
// turn) are measured against the grid's own first page there, with the raw
// page queries beside them for reference, and the grid's first and middle
// page statements are timed apart: on the server alone (EXPLAIN ANALYZE)
// and with their rows read through the driver.
//   bench_grid_paginas [scale | sales] [--postgresql]     (10 lists a million sales)

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <sqlite3.h>
#include <vector>

#include "AbrirBaseBanco.h"
#include "DialogosBanco.h"
#include "GeneradorMovimientos.h"
#include "MedidasProceso.h"
#include "MotorOdbc.h"
#include "ServidorBanco.h"
#include "Sesion.h"
#include "TamanoBanco.h"
#include "TsDbGrid.h"
#include "ZonaHoraria.h"

namespace {

constexpr int Tamano = 2000;
// What the raw reads add up to, kept so that the compiler reads every value.
volatile std::size_t Sumidero = 0;
const QString Sentencia =
    QStringLiteral("SELECT CUENTA, NROSOCIO, NROCUPON, IMPORTE, FECHAHORA, TIPO "
                   "FROM V_MV_TARJETAS WHERE TIPO = 'RTA' ORDER BY FECHAHORA");

// This process's CPU time, ms. On a machine shared with other work, a page
// of a few milliseconds waits for the processor as long as the others make
// it; the raw query, shorter, seldom does. The CPU time of both, beside
// their wall time, shows what the program itself spends.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The least CPU time of the runs of the last Medir or PaginaCruda, ms.
double UltimaCpu = 0;

// The page as the engine can give it at least: the same columns (the date
// as the grid shows it), ordered by the date and the key, every value read.
// The type is compared as the program compares it (trailing blanks do not
// count), which is also what the type's index holds.
// Milliseconds, best of three; `filas` counts the rows of the last run.
double PaginaCruda(const QString& ruta, long saltar, long& filas) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        return -1;
    char sql[512];
    std::snprintf(sql, sizeof sql,
                  "SELECT CUENTA, NROSOCIO, NROCUPON, IMPORTE, "
                  "strftime('%%d/%%m/%%Y %%H:%%M:%%S', FECHAHORA), TIPO, ID "
                  "FROM V_MV_TARJETAS WHERE rtrim(TIPO) COLLATE NOCASE = 'RTA' "
                  "ORDER BY FECHAHORA, ID "
                  "LIMIT %d OFFSET %ld",
                  Tamano, saltar);
    double mejor = 1e18;
    UltimaCpu = 1e18;
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        const double cpu = CpuMs();
        QElapsedTimer reloj;
        reloj.start();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        filas = 0;
        std::size_t bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                    bytes += static_cast<std::size_t>(sqlite3_column_bytes(st, c));
                else
                    bytes += static_cast<std::size_t>(sqlite3_column_int64(st, c));
            }
            ++filas;
        }
        sqlite3_finalize(st);
        mejor = std::min(mejor, reloj.nsecsElapsed() / 1e6);
        UltimaCpu = std::min(UltimaCpu, CpuMs() - cpu);
        Sumidero = bytes;
    }
    sqlite3_close(db);
    return mejor;
}

double ConteoCrudo(const QString& ruta) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        return -1;
    double mejor = 1e18;
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        QElapsedTimer reloj;
        reloj.start();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(
            db, "SELECT COUNT(*) FROM V_MV_TARJETAS WHERE rtrim(TIPO) COLLATE NOCASE = 'RTA'", -1,
            &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        mejor = std::min(mejor, reloj.nsecsElapsed() / 1e6);
    }
    sqlite3_close(db);
    return mejor;
}

// Best of three runs of `paso`, each after an untimed `preparar`, in ms.
double Medir(const std::function<void()>& paso, const std::function<void()>& preparar = {}) {
    double mejor = 1e18;
    double cpu = 1e18;
    for (int i = 0; i < 3; ++i) {
        if (preparar)
            preparar();
        const double antes = CpuMs();
        QElapsedTimer reloj;
        reloj.start();
        paso();
        mejor = std::min(mejor, reloj.nsecsElapsed() / 1e6);
        cpu = std::min(cpu, CpuMs() - antes);
    }
    UltimaCpu = cpu;
    return mejor;
}

void Imprimir(const char* figura, double valor, const char* piso, double base) {
    std::printf("%-44s %9.2f ms   piso %-34s %9.2f ms   razón %6.2f\n", figura, valor, piso, base,
                base > 0 ? valor / base : 0.0);
}

void Elegir(TsDbGrid& grilla, int pagina) {
    auto* selector = grilla.findChild<QComboBox*>(QStringLiteral("cboPagSelect"));
    selector->setCurrentIndex(pagina - 1);
    emit selector->activated(pagina - 1);
}

double Consulta(Sesion& sesion, const QString& sentencia) {
    return Medir([&] {
        Recordset rs;
        rs.Open(sentencia, sesion.db.gCnn());
    });
}

// The PostgreSQL page as the server can give it at least, through the same
// driver: the same columns and order, every value read. Best of three, ms.
double PaginaCrudaPostgres(const ServidorBanco& servidor, const QString& base, long saltar) {
    MotorOdbc motor(ServidorOdbc::PostgreSql, QString());
    ColeccionErrores errores;
    if (!motor.Abrir(servidor.Cadena(base), errores))
        return -1;
    const QString sql =
        QStringLiteral("SELECT cuenta, nrosocio, nrocupon, importe, to_char(fechahora, "
                       "'DD/MM/YYYY HH24:MI:SS'), tipo, id FROM v_mv_tarjetas WHERE tipo = "
                       "'RTA' ORDER BY fechahora, id LIMIT %1 OFFSET %2")
            .arg(Tamano)
            .arg(saltar);
    return Medir([&] {
        const auto filas = motor.ConsultarNativo(sql, errores);
        Sumidero = filas ? filas->Filas.size() : 0;
    });
}

// What the server alone takes for a statement of the program (translated as
// the engine does), without the rows travelling or being converted: its
// execution time as EXPLAIN ANALYZE reports it (no per-node timing), and
// the same statement run and read through the driver. Best of three, ms.
struct EnServidor {
    double Servidor = -1;
    double ConLectura = -1;
};

EnServidor MedirEnServidor(MotorOdbc& motor, const QString& sentencia) {
    const QString traducida = motor.Traductor().Traducir(sentencia);
    ColeccionErrores errores;
    EnServidor medida;
    double mejor = 1e18;
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        const auto plan = motor.ConsultarNativo(
            QStringLiteral("EXPLAIN (ANALYZE, TIMING OFF) ") + traducida, errores);
        if (!plan)
            return medida;
        for (const QVector<QVariant>& linea : plan->Filas) {
            const QString texto = linea.value(0).toString().trimmed();
            if (texto.startsWith(QStringLiteral("Execution Time:")))
                mejor = std::min(mejor, texto.section(QLatin1Char(' '), 2, 2).toDouble());
        }
    }
    medida.Servidor = mejor;
    medida.ConLectura = Medir([&] {
        const auto filas = motor.ConsultarNativo(traducida, errores);
        Sumidero = filas ? filas->Filas.size() : 0;
    });
    return medida;
}

// The grid's pages: the first, then the last and the middle reached directly
// (nothing seen before), then every page in turn (median and worst).
struct Paginas {
    double Primera = 0;
    double PrimeraCpu = 0;
    double Ultima = 0;
    double Medio = 0;
    double Mediana = 0;
    double Peor = 0;
    int PaginaPeor = 0;
};

Paginas MedirPaginas(TsDbGrid& grilla) {
    const int paginas = grilla.UltimaPagina();
    Paginas p;
    p.Primera = Medir([&] { Elegir(grilla, 1); });
    p.PrimeraCpu = UltimaCpu;
    const auto deNuevo = [&] { grilla.LoadTsDBGrid(); };
    p.Ultima = Medir([&] { Elegir(grilla, paginas); }, deNuevo);
    p.Medio = Medir([&] { Elegir(grilla, paginas / 2); }, deNuevo);
    grilla.LoadTsDBGrid();
    std::vector<std::pair<double, int>> pasos;
    auto* siguiente = grilla.findChild<QToolButton*>(QStringLiteral("cmdSiguiente"));
    for (int pagina = 2; pagina <= paginas; ++pagina) {
        QElapsedTimer paso;
        paso.start();
        siguiente->click();
        pasos.emplace_back(paso.nsecsElapsed() / 1e6, pagina);
    }
    if (!pasos.empty()) {
        std::sort(pasos.begin(), pasos.end());
        p.Mediana = pasos[pasos.size() / 2].first;
        p.Peor = pasos.back().first;
        p.PaginaPeor = pasos.back().second;
    }
    return p;
}

void PrepararGrilla(TsDbGrid& grilla) {
    grilla.SetPrimaryKey(QStringLiteral("ID"));
    grilla.SetSql(Sentencia);
    grilla.SetPageSize(Tamano);
    grilla.LoadTsDBGrid();
}

// The same pages on PostgreSQL, each against the grid's first page there.
bool EnPostgres(const QString& ruta) {
    const QString base = QStringLiteral("banco_grilla");
    const std::optional<ServidorBanco> servidor = ServidorBanco::Iniciar();
    if (!servidor || servidor->CrearBase(base).isEmpty() || !servidor->Copiar(ruta, base))
        return false;
    DialogosBanco dialogos(true);
    Sesion sesion(dialogos);
    if (!servidor->Abrir(sesion, base))
        return false;
    TsDbGrid grilla(sesion);
    PrepararGrilla(grilla);
    const int paginas = grilla.UltimaPagina();
    std::printf("PostgreSQL: %ld filas en %d páginas\n", grilla.TotalRegistros(), paginas);
    if (paginas < 1)
        return false;
    const double crudaPrimera = PaginaCrudaPostgres(*servidor, base, 0);
    const double crudaMedio =
        PaginaCrudaPostgres(*servidor, base, long(std::max(paginas / 2 - 1, 0)) * Tamano);
    const double crudaUltima = PaginaCrudaPostgres(*servidor, base, long(paginas - 1) * Tamano);
    const Paginas p = MedirPaginas(grilla);
    Imprimir("PostgreSQL, primera página", p.Primera, "consulta de la página, cruda", crudaPrimera);
    Imprimir("PostgreSQL, última página, directa", p.Ultima, "primera página", p.Primera);
    Imprimir("PostgreSQL, página del medio, directa", p.Medio, "primera página", p.Primera);
    if (p.PaginaPeor > 0) {
        std::printf("(PostgreSQL, la más lenta al avanzar: página %d)\n", p.PaginaPeor);
        Imprimir("PostgreSQL, mediana al avanzar", p.Mediana, "primera página", p.Primera);
        Imprimir("PostgreSQL, peor página al avanzar", p.Peor, "primera página", p.Primera);
    }
    // For reference: what the server itself takes for the pages jumped to.
    Imprimir("PostgreSQL, última página, cruda", crudaUltima, "primera página, cruda",
             crudaPrimera);
    Imprimir("PostgreSQL, página del medio, cruda", crudaMedio, "primera página, cruda",
             crudaPrimera);
    // For reference: the server page statement (SQL Server's NOT IN form)
    // the grid builds for the pages jumped to, run alone. On PostgreSQL the
    // grid does not send it: its pages go by keys, with LIMIT and OFFSET.
    grilla.LoadTsDBGrid();
    Elegir(grilla, paginas / 2);
    const double sentenciaMedio = Consulta(sesion, grilla.SentenciaPagina());
    Imprimir("PostgreSQL, página del medio, NOT IN de servidor (referencia)", sentenciaMedio,
             "primera página", p.Primera);
    grilla.LoadTsDBGrid();
    Elegir(grilla, paginas);
    const double sentenciaUltima = Consulta(sesion, grilla.SentenciaPagina());
    Imprimir("PostgreSQL, última página, NOT IN de servidor (referencia)", sentenciaUltima,
             "primera página", p.Primera);
    // The page statements the grid sends for the first and the middle page
    // (reached directly), apart: the server's own time against the time
    // the rows take to travel and be converted.
    MotorOdbc motor(ServidorOdbc::PostgreSql, QString());
    ColeccionErrores errores;
    if (motor.Abrir(servidor->Cadena(base), errores)) {
        QStringList enviadas;
        const int observador =
            sesion.db.gCnn().AgregarObservador([&enviadas](const QString& sentencia) {
                if (sentencia.contains(QStringLiteral(" LIMIT ")))
                    enviadas << sentencia;
            });
        for (const int pagina : {1, std::max(paginas / 2, 1)}) {
            grilla.LoadTsDBGrid();
            enviadas.clear();
            Elegir(grilla, pagina);
            // A page far from those seen takes two statements: its start
            // counted over the keys, then the page read from there.
            for (const QString& enviada : enviadas) {
                const EnServidor m = MedirEnServidor(motor, enviada);
                std::printf("PostgreSQL, página %d (%s): en el servidor %.2f ms, con sus filas "
                            "leídas por el driver %.2f ms\n",
                            pagina,
                            enviada.contains(QStringLiteral(" LIMIT 1 OFFSET")) ? "su comienzo"
                                                                                : "sus filas",
                            m.Servidor, m.ConLectura);
            }
        }
        sesion.db.gCnn().QuitarObservador(observador);
    }
    std::printf("PostgreSQL, meta: 3 veces la primera página\n");
    return true;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    ZonaHoraria::FijarLaDelSistema();
    QApplication aplicacion(argc, argv);
    const int ventas = TamanoBanco(argc, argv, 100000);
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("grilla.sqlite"));

    QElapsedTimer reloj;
    reloj.start();
    FormaRegistro forma;
    forma.Ventas = ventas;
    const qint64 movimientos = GeneradorMovimientos(12345).Registro(ruta, forma);
    std::printf("%lld movimientos (%d ventas) generados en %.1f s\n",
                static_cast<long long>(movimientos), ventas, reloj.elapsed() / 1000.0);

    DialogosBanco dialogos(true);
    Sesion sesion(dialogos);
    if (!AbrirBaseBanco(sesion, ruta))
        return 1;

    TsDbGrid grilla(sesion);
    PrepararGrilla(grilla);
    const int paginas = grilla.UltimaPagina();
    std::printf("%ld filas en %d páginas\n", grilla.TotalRegistros(), paginas);

    // The floors: the raw page queries of the first, middle and last pages.
    long filasCrudas = 0;
    const double crudaPrimera = PaginaCruda(ruta, 0, filasCrudas);
    const double crudaPrimeraCpu = UltimaCpu;
    const double crudaMedio = PaginaCruda(ruta, long(paginas / 2 - 1) * Tamano, filasCrudas);
    const double crudaUltima = PaginaCruda(ruta, long(paginas - 1) * Tamano, filasCrudas);

    const Paginas p = MedirPaginas(grilla);
    Imprimir("primera página", p.Primera, "consulta de la página, cruda", crudaPrimera);
    Imprimir("primera página, CPU del proceso", p.PrimeraCpu, "consulta cruda, CPU del proceso",
             crudaPrimeraCpu);
    Imprimir("última página, directa", p.Ultima, "consulta de la página, cruda", crudaUltima);
    Imprimir("página del medio, directa", p.Medio, "consulta de la página, cruda", crudaMedio);
    if (p.PaginaPeor > 0) {
        std::printf("(la más lenta al avanzar: página %d)\n", p.PaginaPeor);
        Imprimir("mediana de las páginas al avanzar", p.Mediana, "primera página, cruda",
                 crudaPrimera);
        Imprimir("peor página al avanzar de a una", p.Peor, "primera página, cruda", crudaPrimera);
    }

    // The server's page statement for the last page, run here as written.
    Elegir(grilla, paginas);
    const double notIn = Consulta(sesion, grilla.SentenciaPagina());
    Imprimir("última página con NOT IN (sentencia servidor)", notIn, "consulta de la página, cruda",
             crudaUltima);

    // Count and page list: a refresh counts, lists the pages and shows one.
    Elegir(grilla, 1);
    const double conteo = ConteoCrudo(ruta);
    const double actualizar = Medir([&] { grilla.PresionarBoton(QStringLiteral("ACTUALIZAR")); });
    Imprimir("conteo + lista de páginas + página", actualizar, "COUNT(*) + primera página, crudos",
             conteo + crudaPrimera);

    // All-pages search on one field against the bare filtered query.
    const QString filtrada = QStringLiteral(
        "SELECT CUENTA, NROSOCIO, NROCUPON, IMPORTE, FECHAHORA, TIPO FROM V_MV_TARJETAS WHERE "
        "TIPO = 'RTA' AND CONVERT(NVARCHAR,NROSOCIO) LIKE '%123%' ORDER BY FECHAHORA");
    const double bare = Consulta(sesion, filtrada);
    auto* campos = grilla.findChild<QComboBox*>(QStringLiteral("CboFiltroCampo"));
    auto* texto = grilla.findChild<QLineEdit*>(QStringLiteral("txtBuscar"));
    const double busqueda =
        Medir([&] { grilla.PresionarBoton(QStringLiteral("BUSCAR")); },
              [&] {
                  grilla.PresionarBoton(QStringLiteral("ACTUALIZAR"));
                  campos->setCurrentIndex(campos->findText(QStringLiteral("NROSOCIO")));
                  texto->setText(QStringLiteral("123"));
              });
    std::printf("(%ld filas encontradas)\n", grilla.TotalRegistros());
    Imprimir("búsqueda en todas las páginas", busqueda, "consulta filtrada sola", bare);
    if (MedidasProceso::Opcion(argc, argv, "--postgresql") && !EnPostgres(ruta))
        return 1;
    return 0;
}
