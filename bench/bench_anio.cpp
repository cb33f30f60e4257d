// A year of the register: 2,039,933 movements at scale 1 (20 card accounts,
// 10 stores, twelve months of sales in date order, 3 % never collected, 2 %
// collected one cent off), generated once into a cached file beside this
// program. On a copy of it: the first automatic pass (the program's own
// class), a page in the middle of the main list, a month's coupon report
// and the whole year's. Each step prints its time, its peak memory (VmHWM,
// reset before it) and its floor, measured in the same run:
//   - the pass: one read of the open movements, a plain hash match, and the
//     pairs written by single-row prepared statements in one transaction;
//   - the page: the raw page query with every value of its rows read;
//   - the reports: a minimal program that draws the same lines with
//     QPdfWriter from the same rows.
// The pass also prints the bytes it wrote to disk (/proc/self/io).
//
//   bench_anio [scale]     (1 = a year: minutes; 0.01 for a quick look)

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sqlite3.h>

#include "EjecutarC.h"
#include "EscrituraParesPiso.h"
#include <string>
#include <vector>

#include "AbrirBaseBanco.h"
#include "ConciliacionAutomatica.h"
#include "DialogosBanco.h"
#include "EjecutorReportesPdf.h"
#include "GeneradorMovimientos.h"
#include "ListaCupones.h"
#include "ReporteCupones.h"
#include "Sesion.h"
#include "TsDbGrid.h"
#include "ZonaHoraria.h"

namespace {

constexpr qint64 MovimientosDelAnio = 2039933;
constexpr int TamanoPagina = 2000;
// The month of the monthly report: the middle of the year.
const QDate PrimerDiaDelMes(2026, 6, 1);

// --- measuring -------------------------------------------------------------

long LeerKb(const char* archivo, const char* clave) {
    std::ifstream entrada(archivo);
    std::string linea;
    const std::size_t largo = std::strlen(clave);
    while (std::getline(entrada, linea))
        if (linea.compare(0, largo, clave) == 0)
            return std::atol(linea.c_str() + largo);
    return -1;
}

// The peak resident memory since the last reset, in MiB.
double PicoMiB() {
    return LeerKb("/proc/self/status", "VmHWM:") / 1024.0;
}

// From here on the peak counts anew.
void ReiniciarPico() {
    std::FILE* archivo = std::fopen("/proc/self/clear_refs", "w");
    if (!archivo)
        return;
    std::fputs("5", archivo);
    std::fclose(archivo);
}

// A counter of /proc/self/io, in MiB: "write_bytes:" the bytes this process
// has caused to be written to disk so far, "wchar:" those it handed to write
// calls. The first also counts a file page written again after the system
// flushed it, so a longer run rewriting the same pages counts more of them;
// the second does not depend on when the system flushes.
double ContadorEsMiB(const char* cual) {
    std::ifstream entrada("/proc/self/io");
    std::string clave;
    long long valor = 0;
    while (entrada >> clave >> valor)
        if (clave == cual)
            return static_cast<double>(valor) / (1024.0 * 1024.0);
    return -1;
}

struct Medida {
    double segundos = 0;
    double pico = 0;
    double escritos = 0;
    double pedidos = 0;
};

template <typename Paso> Medida Medir(Paso&& paso) {
    ReiniciarPico();
    const double antes = ContadorEsMiB("write_bytes:");
    const double pedidosAntes = ContadorEsMiB("wchar:");
    QElapsedTimer reloj;
    reloj.start();
    paso();
    Medida m;
    m.segundos = reloj.nsecsElapsed() / 1e9;
    m.pico = PicoMiB();
    m.escritos = ContadorEsMiB("write_bytes:") - antes;
    m.pedidos = ContadorEsMiB("wchar:") - pedidosAntes;
    return m;
}

void Imprimir(const char* paso, const Medida& programa, const char* piso, const Medida& base) {
    std::printf("%s\n", paso);
    std::printf("  programa: %9.3f s  %7.1f MiB pico\n", programa.segundos, programa.pico);
    std::printf("  piso:     %9.3f s  %7.1f MiB pico   (%s)\n", base.segundos, base.pico, piso);
    std::printf("  razón:    %9.2f\n", base.segundos > 0 ? programa.segundos / base.segundos : 0.0);
}

sqlite3* AbrirC(const QString& ruta) {
    sqlite3* base = nullptr;
    if (sqlite3_open(QFile::encodeName(ruta).constData(), &base) != SQLITE_OK) {
        std::fprintf(stderr, "no se pudo abrir %s\n", qPrintable(ruta));
        std::exit(1);
    }
    EjecutarC(base, "PRAGMA journal_mode=WAL");
    EjecutarC(base, "PRAGMA synchronous=FULL");
    return base;
}

const char* Texto(sqlite3_stmt* st, int columna) {
    const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(st, columna));
    return texto ? texto : "";
}

// --- the data ----------------------------------------------------------------

// The cached register for `movimientos` rows, generated when missing.
QString Registro(qint64 movimientos) {
    const QString carpeta =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("datos-anio"));
    QDir().mkpath(carpeta);
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("anio-%1.sqlite").arg(movimientos));
    if (QFileInfo::exists(ruta))
        return ruta;
    std::printf("generando %lld movimientos en %s ...\n", static_cast<long long>(movimientos),
                qPrintable(ruta));
    std::fflush(stdout);
    QElapsedTimer reloj;
    reloj.start();
    FormaRegistro forma;
    forma.Movimientos = movimientos;
    const QString parcial = ruta + QStringLiteral(".parcial");
    const qint64 escritos = GeneradorMovimientos(2026).Registro(parcial, forma);
    if (escritos != movimientos || !QFile::rename(parcial, ruta)) {
        std::fprintf(stderr, "la generación escribió %lld de %lld filas\n",
                     static_cast<long long>(escritos), static_cast<long long>(movimientos));
        std::exit(1);
    }
    std::printf("  en %.1f s\n", reloj.elapsed() / 1000.0);
    return ruta;
}

void Copiar(const QString& desde, const QString& hasta) {
    QFile::remove(hasta);
    if (!QFile::copy(desde, hasta)) {
        std::fprintf(stderr, "no se pudo copiar %s\n", qPrintable(desde));
        std::exit(1);
    }
}

// --- floor of the automatic pass ------------------------------------------------

// A movement's match key: account (by its place in the walk), card and
// amount in ten-thousandths, in 24 bytes, so that the floor holds a year's
// open movements in a few dozen MiB.
struct Clave {
    unsigned long long tarjeta;
    long long importe;
    int cuenta;
    bool operator<(const Clave& o) const {
        if (cuenta != o.cuenta)
            return cuenta < o.cuenta;
        if (tarjeta != o.tarjeta)
            return tarjeta < o.tarjeta;
        return importe < o.importe;
    }
    bool operator==(const Clave& o) const = default;
};

// The card's digits as a number (cards have at most 19); a card with other
// characters gets a 64-bit hash of its text instead.
unsigned long long Tarjeta(const char* texto) {
    unsigned long long valor = 0;
    int digitos = 0;
    for (const char* c = texto; *c; ++c) {
        if (*c == ' ')
            continue;
        if (*c < '0' || *c > '9' || ++digitos > 19) {
            unsigned long long hash = 1469598103934665603ULL;
            for (const char* d = texto; *d; ++d)
                hash = (hash ^ static_cast<unsigned char>(*d)) * 1099511628211ULL;
            return hash | (1ULL << 63);
        }
        valor = valor * 10 + static_cast<unsigned long long>(*c - '0');
    }
    return valor;
}

// The match of the pass without the program's machinery: one read of the
// open movements, each sale (in the program's order: account, date) taking
// the oldest open collection of its account, card and amount, found by a
// binary search in the sorted collections; every pair written by single-row
// prepared statements (a detail, then each movement), one header per
// account, in one transaction.
int PisoPase(const QString& ruta) {
    sqlite3* base = AbrirC(ruta);
    sqlite3_stmt* leer = nullptr;
    sqlite3_prepare_v2(base,
                       "SELECT ID, TIPO, CUENTA, NROSOCIO, CAST(round(IMPORTE * 10000) AS INTEGER) "
                       "FROM V_MV_TARJETAS WHERE CONCILIACION IS NULL OR CONCILIACION IN (0, 2) "
                       "ORDER BY CUENTA, FECHAHORA, ID",
                       -1, &leer, nullptr);
    struct Movimiento {
        Clave clave;
        long long id;
    };
    std::vector<Movimiento> cobros;
    std::vector<Movimiento> ventas;
    std::vector<std::string> cuentas;
    while (sqlite3_step(leer) == SQLITE_ROW) {
        const char* cuenta = Texto(leer, 2);
        if (cuentas.empty() || cuentas.back() != cuenta)
            cuentas.emplace_back(cuenta);
        const Movimiento m{{Tarjeta(Texto(leer, 3)), sqlite3_column_int64(leer, 4),
                            static_cast<int>(cuentas.size()) - 1},
                           sqlite3_column_int64(leer, 0)};
        if (std::strcmp(Texto(leer, 1), "COBR") == 0)
            cobros.push_back(m);
        else if (std::strcmp(Texto(leer, 1), "RTA") == 0)
            ventas.push_back(m);
    }
    sqlite3_finalize(leer);
    // Stable: within one key the collections stay oldest first.
    std::stable_sort(cobros.begin(), cobros.end(),
                     [](const Movimiento& a, const Movimiento& b) { return a.clave < b.clave; });
    std::vector<bool> tomado(cobros.size(), false);
    EjecutarC(base, "BEGIN IMMEDIATE");
    int pares = 0;
    {
        EscrituraParesPiso escritura(base);
        int cuentaConCabecera = -1;
        for (const Movimiento& venta : ventas) {
            auto hallado = std::lower_bound(
                cobros.begin(), cobros.end(), venta.clave,
                [](const Movimiento& m, const Clave& clave) { return m.clave < clave; });
            while (hallado != cobros.end() && hallado->clave == venta.clave &&
                   tomado[static_cast<size_t>(hallado - cobros.begin())])
                ++hallado;
            if (hallado == cobros.end() || !(hallado->clave == venta.clave))
                continue;
            tomado[static_cast<size_t>(hallado - cobros.begin())] = true;
            if (venta.clave.cuenta != cuentaConCabecera) {
                cuentaConCabecera = venta.clave.cuenta;
                escritura.Cabecera(cuentas[static_cast<size_t>(venta.clave.cuenta)].c_str());
            }
            escritura.Par(venta.id, hallado->id);
            ++pares;
        }
    }
    EjecutarC(base, "COMMIT");
    sqlite3_close(base);
    return pares;
}

// --- floor of the page ------------------------------------------------------------

// The main list's page that skips `saltar` rows, read whole through the C API.
long PisoPagina(const QString& ruta, long saltar) {
    sqlite3* base = AbrirC(ruta);
    char sql[640];
    std::snprintf(sql, sizeof sql,
                  "SELECT CUENTA, strftime('%%d/%%m/%%Y %%H:%%M:%%S', FECHAHORA), NROSOCIO, "
                  "NROCUPON, CUOTAS, IMPORTE, AUTORIZO, UNEGOCIO, NROLOTE, TIPO, OBSERVACIONES, "
                  "AST_TC, AST_IDCOMPROBANTE, CONCILIACION, RECEPCION, ID FROM V_MV_TARJETAS "
                  "ORDER BY FECHAHORA, ID LIMIT %d OFFSET %ld",
                  TamanoPagina, saltar);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(base, sql, -1, &st, nullptr);
    long filas = 0;
    std::size_t bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            bytes += std::strlen(Texto(st, c));
        ++filas;
    }
    sqlite3_finalize(st);
    sqlite3_close(base);
    return bytes > 0 ? filas : 0;
}

// --- floor of the report -----------------------------------------------------------

// The coupons of the period drawn as the report's lines: per page the
// heading, the column heads, the lines and the foot; a group line and a
// subtotal per account and a total at the end, amounts summed exactly.
int PisoReporte(const QString& ruta, const QDate& desde, const QDate& hasta,
                const QString& salida) {
    sqlite3* base = AbrirC(ruta);
    const QByteArray inicio = desde.toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toLatin1();
    const QByteArray fin = hasta.toString(QStringLiteral("yyyy-MM-dd 23:59:59")).toLatin1();
    const char* condicion = " FROM V_MV_TARJETAS WHERE rtrim(TIPO) COLLATE NOCASE = 'RTA' AND "
                            "FECHAHORA >= ?1 AND "
                            "FECHAHORA <= ?2";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(base,
                       (std::string("SELECT COUNT(*), COUNT(DISTINCT CUENTA)") + condicion).c_str(),
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, inicio.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, fin.constData(), -1, SQLITE_STATIC);
    sqlite3_step(st);
    const long long lineas = sqlite3_column_int64(st, 0) + 2 * sqlite3_column_int64(st, 1) + 1;
    sqlite3_finalize(st);

    QPdfWriter escritor(salida);
    escritor.setResolution(72);
    escritor.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
    QPainter p(&escritor);
    QFont fuente(QStringLiteral("Sans Serif"));
    fuente.setPointSizeF(8);
    p.setFont(fuente);
    const int alto = 13;
    const int margen = 36;
    const int porPagina = (escritor.height() - 2 * margen) / alto - 11;
    const long long paginas = (lineas + porPagina - 1) / porPagina;
    const int ancho = escritor.width() - 2 * margen;
    const int anchos[] = {9, 9, 16, 10, 6, 10, 7, 8, 11, 9};
    int x[11] = {margen};
    for (int c = 0; c < 10; ++c)
        x[c + 1] = x[c] + anchos[c] * ancho / 95;
    const char* titulos[] = {"Fecha",        "Cuenta",   "Tarjeta", "Cupón",   "Cuotas",
                             "Autorización", "UNegocio", "Lote",    "Importe", "Estado"};
    int pagina = 0;
    int enPagina = porPagina;
    int y = 0;
    const auto linea = [&](const auto& dibujar) {
        if (enPagina == porPagina) {
            if (pagina > 0) {
                p.drawText(margen, escritor.height() - margen,
                           QStringLiteral("Página %1 de %2").arg(pagina).arg(paginas));
                escritor.newPage();
            }
            ++pagina;
            enPagina = 0;
            y = margen + alto;
            for (const char* encabezado :
                 {"Fendral S.A.", "Dirección", "Localidad", "Reporte de Cupones",
                  "Cupones - Detallado", "Filtros: Fecha: 01/06/2026 a 30/06/2026"}) {
                p.drawText(margen, y, QString::fromUtf8(encabezado));
                y += alto;
            }
            for (int c = 0; c < 10; ++c)
                p.drawText(x[c], y, QString::fromUtf8(titulos[c]));
            y += alto;
        }
        dibujar();
        y += alto;
        ++enPagina;
    };
    const auto importe = [](long long centavos) {
        char texto[32];
        std::snprintf(texto, sizeof texto, "%lld,%02lld", centavos / 100,
                      std::llabs(centavos % 100));
        return QString::fromLatin1(texto);
    };
    sqlite3_prepare_v2(base,
                       (std::string("SELECT strftime('%d/%m/%Y', FECHAHORA), CUENTA, NROSOCIO, "
                                    "NROCUPON, CUOTAS, AUTORIZO, UNEGOCIO, NROLOTE, "
                                    "CAST(round(IMPORTE * 100) AS INTEGER), CONCILIACION") +
                        condicion + " ORDER BY CUENTA, FECHAHORA, ID")
                           .c_str(),
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, inicio.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, fin.constData(), -1, SQLITE_STATIC);
    std::string cuenta;
    long long subtotal = 0;
    long long total = 0;
    const auto cerrar = [&] {
        if (!cuenta.empty())
            linea([&] {
                p.drawText(x[0], y,
                           QStringLiteral("Total cuenta ") + QString::fromStdString(cuenta));
                p.drawText(x[8], y, importe(subtotal));
            });
    };
    while (sqlite3_step(st) == SQLITE_ROW) {
        if (cuenta != Texto(st, 1)) {
            cerrar();
            cuenta = Texto(st, 1);
            subtotal = 0;
            linea([&] {
                p.drawText(x[0], y, QStringLiteral("Cuenta ") + QString::fromStdString(cuenta));
            });
        }
        const long long centavos = sqlite3_column_int64(st, 8);
        subtotal += centavos;
        total += centavos;
        linea([&] {
            for (int c = 0; c < 10; ++c) {
                if (c == 8)
                    p.drawText(x[c], y, importe(centavos));
                else if (c == 9)
                    p.drawText(x[c], y,
                               sqlite3_column_int(st, 9) == 1 ? QStringLiteral("Conciliado")
                                                              : QStringLiteral("Pendiente"));
                else
                    p.drawText(x[c], y, QString::fromUtf8(Texto(st, c)));
            }
        });
    }
    sqlite3_finalize(st);
    cerrar();
    linea([&] {
        p.drawText(x[0], y, QStringLiteral("Total general"));
        p.drawText(x[8], y, importe(total));
    });
    p.drawText(margen, escritor.height() - margen,
               QStringLiteral("Página %1 de %2").arg(pagina).arg(paginas));
    p.end();
    sqlite3_close(base);
    return pagina;
}

// The program's coupon report "Detallado" of sale coupons for the period.
bool Reporte(Sesion& sesion, const QDate& desde, const QDate& hasta, const QString& carpeta) {
    FiltrosCupones filtros;
    filtros.FechaDesde = desde.toString(QStringLiteral("dd/MM/yyyy"));
    filtros.FechaHasta = hasta.toString(QStringLiteral("dd/MM/yyyy"));
    QString mensaje;
    const auto pedido = ReporteCupones::Armar(sesion, filtros, 0, true, mensaje);
    if (!pedido) {
        std::fprintf(stderr, "reporte: %s\n", qPrintable(mensaje));
        return false;
    }
    EjecutorReportesPdf ejecutor(sesion);
    ejecutor.SetCarpetaSalida(carpeta);
    const ErrorEjecucion error =
        ejecutor.EjecutarReporte(pedido->Nombre, pedido->Formula, {}, pedido->Formulas);
    if (error.HayError()) {
        std::fprintf(stderr, "reporte: %s\n", qPrintable(error.Descripcion));
        return false;
    }
    return true;
}

double Escala(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-')
        return 1;
    const double valor = std::atof(argv[1]);
    return valor > 0 ? valor : 1;
}

// The middle page of the main list on the database `ruta`.
struct Paginas {
    int medio = 1;
    int total = 1;
};

// One step, alone in this process so that its peak memory is its own:
// prints "resultado <seconds> <peak MiB> <MiB written> <what it made>".
int Paso(const QString& paso, const QString& ruta, const QString& carpeta) {
    DialogosBanco dialogos;
    Sesion sesion(dialogos);
    const bool programa = !paso.startsWith(QLatin1String("piso"));
    if (programa && !AbrirBaseBanco(sesion, ruta))
        return 1;
    const QDate finDelMes = PrimerDiaDelMes.addMonths(1).addDays(-1);
    const QDate primero(2026, 1, 1);
    const QDate ultimo(2026, 12, 31);
    QString hecho;
    bool correcto = true;
    Medida medida;
    if (paso == QLatin1String("pase")) {
        medida = Medir([&] {
            ConciliacionAutomatica automatica(sesion, {});
            automatica.Ejecutar();
            hecho = QString::number(automatica.Conciliados());
        });
    } else if (paso == QLatin1String("piso-pase")) {
        medida = Medir([&] { hecho = QString::number(PisoPase(ruta)); });
    } else if (paso == QLatin1String("pagina")) {
        TsDbGrid grilla(sesion);
        grilla.SetPrimaryKey(QStringLiteral("ID"));
        grilla.SetSql(ListaCupones::Sentencia(FiltrosCupones{}, true));
        grilla.SetPageSize(TamanoPagina);
        grilla.LoadTsDBGrid();
        const int medio = std::max(1, grilla.UltimaPagina() / 2);
        auto* selector = grilla.findChild<QComboBox*>(QStringLiteral("cboPagSelect"));
        medida = Medir([&] {
            selector->setCurrentIndex(medio - 1);
            emit selector->activated(medio - 1);
        });
        hecho = QStringLiteral("%1/%2").arg(medio).arg(grilla.UltimaPagina());
    } else if (paso.startsWith(QLatin1String("piso-pagina"))) {
        const long saltar = paso.section(QLatin1Char(':'), 1).toLong();
        medida = Medir([&] { hecho = QString::number(PisoPagina(ruta, saltar)); });
    } else if (paso == QLatin1String("mes") || paso == QLatin1String("anio")) {
        const bool mes = paso == QLatin1String("mes");
        medida = Medir([&] {
            correcto =
                Reporte(sesion, mes ? PrimerDiaDelMes : primero, mes ? finDelMes : ultimo, carpeta);
        });
    } else if (paso == QLatin1String("piso-mes") || paso == QLatin1String("piso-anio")) {
        const bool mes = paso == QLatin1String("piso-mes");
        medida = Medir([&] {
            hecho = QString::number(
                PisoReporte(ruta, mes ? PrimerDiaDelMes : primero, mes ? finDelMes : ultimo,
                            QDir(carpeta).filePath(paso + QStringLiteral(".pdf"))));
        });
    } else {
        return 1;
    }
    std::printf("resultado %.6f %.1f %.1f %.1f %s\n", medida.segundos, medida.pico, medida.escritos,
                medida.pedidos, qPrintable(hecho.isEmpty() ? QStringLiteral("-") : hecho));
    return correcto ? 0 : 1;
}

struct Resultado {
    Medida medida;
    QString hecho;
};

// Runs one step in a process of its own.
Resultado EnProceso(const QString& paso, const QString& ruta, const QString& carpeta) {
    QProcess proceso;
    proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proceso.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("1"), QStringLiteral("--paso"), paso, ruta, carpeta});
    proceso.waitForFinished(-1);
    const QStringList partes = QString::fromUtf8(proceso.readAllStandardOutput())
                                   .section(QStringLiteral("resultado "), 1)
                                   .simplified()
                                   .split(QLatin1Char(' '));
    if (proceso.exitCode() != 0 || partes.size() < 5) {
        std::fprintf(stderr, "el paso %s falló\n", qPrintable(paso));
        std::exit(1);
    }
    Resultado r;
    r.medida.segundos = partes[0].toDouble();
    r.medida.pico = partes[1].toDouble();
    r.medida.escritos = partes[2].toDouble();
    r.medida.pedidos = partes[3].toDouble();
    r.hecho = partes[4];
    return r;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    ZonaHoraria::FijarLaDelSistema();
    QApplication aplicacion(argc, argv);
    if (argc >= 6 && qstrcmp(argv[2], "--paso") == 0)
        return Paso(QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]),
                    QString::fromLocal8Bit(argv[5]));
    const double escala = Escala(argc, argv);
    const qint64 movimientos =
        std::max<qint64>(100, std::llround(static_cast<double>(MovimientosDelAnio) * escala));
    const QString cache = Registro(movimientos);
    // A file cached by an earlier build may lack what the program now adds
    // to an older base (indexes): opened once here, so that the floor's copy
    // has them too and no step pays for building them.
    {
        DialogosBanco dialogos;
        Sesion sesion(dialogos);
        if (!AbrirBaseBanco(sesion, cache))
            return 1;
    }
    std::printf("un año a escala %g: %lld movimientos (%s, %.0f MiB)\n", escala,
                static_cast<long long>(movimientos), qPrintable(cache),
                QFileInfo(cache).size() / (1024.0 * 1024.0));
    std::fflush(stdout);

    QTemporaryDir carpeta;
    const QString pase = carpeta.filePath(QStringLiteral("pase.sqlite"));
    const QString piso = carpeta.filePath(QStringLiteral("piso.sqlite"));
    Copiar(cache, pase);
    Copiar(cache, piso);

    // 1. The first automatic pass, each on its own copy.
    const Resultado pisoPase = EnProceso(QStringLiteral("piso-pase"), piso, carpeta.path());
    QFile::remove(piso);
    const Resultado elPase = EnProceso(QStringLiteral("pase"), pase, carpeta.path());
    Imprimir(qPrintable(QStringLiteral("primer pase automático: %1 pares (piso: %2)")
                            .arg(elPase.hecho, pisoPase.hecho)),
             elPase.medida, "hash en memoria + escrituras preparadas de una fila", pisoPase.medida);
    std::printf("  escritos: %.0f MiB programa, %.0f MiB piso, razón %.2f\n",
                elPase.medida.escritos, pisoPase.medida.escritos,
                pisoPase.medida.escritos > 0 ? elPase.medida.escritos / pisoPase.medida.escritos
                                             : 0.0);
    std::printf("  pedidos a write: %.0f MiB programa, %.0f MiB piso, razón %.2f\n",
                elPase.medida.pedidos, pisoPase.medida.pedidos,
                pisoPase.medida.pedidos > 0 ? elPase.medida.pedidos / pisoPase.medida.pedidos
                                            : 0.0);
    std::fflush(stdout);

    // 2. A page in the middle of the main list (every movement, by date).
    const Resultado pagina = EnProceso(QStringLiteral("pagina"), pase, carpeta.path());
    const long saltar =
        long(pagina.hecho.section(QLatin1Char('/'), 0, 0).toInt() - 1) * TamanoPagina;
    const Resultado pisoPagina =
        EnProceso(QStringLiteral("piso-pagina:%1").arg(saltar), pase, carpeta.path());
    Imprimir(
        qPrintable(QStringLiteral("página %1 de la lista principal (%2 filas)")
                       .arg(QString(pagina.hecho).replace(QLatin1Char('/'), QStringLiteral(" de ")),
                            pisoPagina.hecho)),
        pagina.medida, "la consulta de la página, cruda", pisoPagina.medida);
    std::fflush(stdout);

    // 3. A month's coupon report, then the whole year's.
    for (const auto& [paso, titulo] :
         {std::pair{QStringLiteral("mes"), "reporte de cupones de un mes"},
          std::pair{QStringLiteral("anio"), "reporte de cupones del año"}}) {
        const Resultado base = EnProceso(QStringLiteral("piso-") + paso, pase, carpeta.path());
        const Resultado reporte = EnProceso(paso, pase, carpeta.path());
        Imprimir(
            qPrintable(QStringLiteral("%1 (%2 hojas)").arg(QString::fromUtf8(titulo), base.hecho)),
            reporte.medida, "QPdfWriter dibujando las mismas líneas", base.medida);
        std::fflush(stdout);
    }
    std::printf("metas: pase 2 veces el piso y menos de 300 MiB; página 3 veces; reporte de un mes "
                "3 veces; todo reporte menos de 200 MiB\n");
    return elPase.hecho == pisoPase.hecho ? 0 : 2;
}
