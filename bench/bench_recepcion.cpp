// Settlement reception of a generated "Visa.txt" of 100,000 lines (realistic
// credits: dates in order over a year, distinct coupons) into a fresh
// embedded database, against its floor measured in the same run: the same
// file read and cut in plain C and its rows inserted by one prepared
// statement in one transaction with the raw SQLite API. Prints lines per second, the floor and the
// ratio, and the same reception run from its window (offscreen under scripts/bench), whose progress
// log shows every line.
// With --postgresql the reception and a floor of multi-row INSERTs run on a
// throwaway PostgreSQL server too.
//   bench_recepcion [scale] [--postgresql]     (0.1 reads 10,000 lines)

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sqlite3.h>
#include <string>

#include "AbrirBaseBanco.h"
#include "Conexion.h"
#include "Dialogos.h"
#include "DialogosBanco.h"
#include "DialogosBancoConProgreso.h"
#include "FrmRecepcionCuponLiq.h"
#include "GeneradorMovimientos.h"
#include "MedidasProceso.h"
#include "ModGlobal.h"
#include "MotorOdbc.h"
#include "RecepcionLiquidacion.h"
#include "ServidorBanco.h"
#include "Sesion.h"
#include "TamanoBanco.h"
#include "ZonaHoraria.h"

namespace {

// Copies columns `desde`-`hasta` (1-based) of `linea`, blanks trimmed at
// both ends when `recortar`.
void Cortar(const char* linea, std::size_t largo, int desde, int hasta, bool recortar,
            char* destino) {
    std::size_t i = static_cast<std::size_t>(desde - 1);
    std::size_t fin = std::min(largo, static_cast<std::size_t>(hasta));
    if (recortar) {
        while (i < fin && linea[i] == ' ')
            ++i;
        while (fin > i && linea[fin - 1] == ' ')
            --fin;
    }
    const std::size_t n = fin > i ? fin - i : 0;
    std::memcpy(destino, linea + i, n);
    destino[n] = '\0';
}

// YYYYMMDD at column `desde` as the stored "YYYY-MM-DD 00:00:00".
void Fecha(const char* linea, int desde, char* destino) {
    const char* f = linea + desde - 1;
    std::snprintf(destino, 20, "%.4s-%.2s-%.2s 00:00:00", f, f + 4, f + 6);
}

long Numero(const char* linea, int desde, int hasta) {
    long valor = 0;
    for (int i = desde - 1; i < hasta; ++i)
        if (linea[i] >= '0' && linea[i] <= '9')
            valor = valor * 10 + (linea[i] - '0');
    return valor;
}

// One settlement line's fields, cut from its fixed columns in C.
struct LineaLiquidacion {
    char Fecha[20];
    char Acreditacion[20];
    char Socio[32];
    char Cupon[16];
    char Autorizo[16];
    char Lote[16];
    int Cuotas = 0;
    long Enteros = 0;
    long Centavos = 0;
};

// Reads the next line of a data length from `entrada`; false at the end.
bool LeerLinea(std::FILE* entrada, LineaLiquidacion& l) {
    char linea[512];
    while (std::fgets(linea, sizeof linea, entrada)) {
        std::size_t largo = std::strlen(linea);
        while (largo > 0 && (linea[largo - 1] == '\n' || linea[largo - 1] == '\r'))
            --largo;
        if (largo < 112)
            continue;
        char cuotas[8];
        Fecha(linea, 6, l.Fecha);
        Fecha(linea, 81, l.Acreditacion);
        Cortar(linea, largo, 57, 72, true, l.Socio);
        Cortar(linea, largo, 89, 96, true, l.Cupon);
        Cortar(linea, largo, 107, 111, true, l.Autorizo);
        Cortar(linea, largo, 16, 25, true, l.Lote);
        Cortar(linea, largo, 112, 113, true, cuotas);
        l.Cuotas = std::atoi(cuotas);
        l.Enteros = Numero(linea, 97, 102);
        l.Centavos = Numero(linea, 104, 105);
        return true;
    }
    return false;
}

// The floor: the least work that stores the same rows. The file is read and
// its fixed columns cut with the C library, and every line is inserted by one
// prepared statement in one transaction, on a connection set up as the
// program's (WAL, synchronous FULL).
double Piso(const QString& ruta, const QString& archivo, long& filas) {
    sqlite3* base = nullptr;
    if (sqlite3_open(QFile::encodeName(ruta).constData(), &base) != SQLITE_OK)
        return -1;
    sqlite3_exec(base, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr,
                 nullptr);
    const QByteArray nombre = QFile::encodeName(archivo);
    QElapsedTimer reloj;
    reloj.start();
    std::FILE* entrada = std::fopen(nombre.constData(), "rb");
    if (!entrada)
        return -1;
    sqlite3_exec(base, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* insertar = nullptr;
    sqlite3_prepare_v2(
        base,
        "INSERT INTO V_MV_TARJETAS (CUENTA,FECHAHORA,NROSOCIO,NROCUPON,AUTORIZO,CUOTAS,"
        "OBSERVACIONES,UNEGOCIO,NROLOTE,TIPO,IMPORTE,Recepcion,fhAcreditacion) "
        "VALUES ('113001',?,?,?,?,?,'','',?,'COBR',?,1,?)",
        -1, &insertar, nullptr);
    LineaLiquidacion l;
    filas = 0;
    while (LeerLinea(entrada, l)) {
        const double importe = static_cast<double>(l.Enteros * 100 + l.Centavos) / 100.0;
        sqlite3_bind_text(insertar, 1, l.Fecha, -1, SQLITE_STATIC);
        sqlite3_bind_text(insertar, 2, l.Socio, -1, SQLITE_STATIC);
        sqlite3_bind_text(insertar, 3, l.Cupon, -1, SQLITE_STATIC);
        sqlite3_bind_text(insertar, 4, l.Autorizo, -1, SQLITE_STATIC);
        sqlite3_bind_int(insertar, 5, l.Cuotas);
        sqlite3_bind_text(insertar, 6, l.Lote, -1, SQLITE_STATIC);
        sqlite3_bind_double(insertar, 7, importe);
        sqlite3_bind_text(insertar, 8, l.Acreditacion, -1, SQLITE_STATIC);
        sqlite3_step(insertar);
        sqlite3_reset(insertar);
        ++filas;
    }
    std::fclose(entrada);
    sqlite3_finalize(insertar);
    sqlite3_exec(base, "COMMIT", nullptr, nullptr, nullptr);
    const double segundos = reloj.nsecsElapsed() / 1e9;
    sqlite3_close(base);
    return segundos;
}

// The floor on PostgreSQL: the same file read and cut in C, its rows sent by
// one multi-row INSERT per thousand, in one transaction.
double PisoPostgres(const ServidorBanco& servidor, const QString& nombre, const QString& archivo,
                    long& filas) {
    MotorOdbc motor(ServidorOdbc::PostgreSql, QString());
    ColeccionErrores errores;
    if (!motor.Abrir(servidor.Cadena(nombre), errores))
        return -1;
    const QByteArray ruta = QFile::encodeName(archivo);
    QElapsedTimer reloj;
    reloj.start();
    std::FILE* entrada = std::fopen(ruta.constData(), "rb");
    if (!entrada || !motor.IniciarTransaccion(errores))
        return -1;
    const std::string cabeza =
        "INSERT INTO v_mv_tarjetas (cuenta, fechahora, nrosocio, nrocupon, autorizo, cuotas, "
        "observaciones, unegocio, nrolote, tipo, importe, recepcion, fhacreditacion) VALUES ";
    constexpr long PorSentencia = 1000;
    LineaLiquidacion l;
    char valores[256];
    std::string texto;
    long enSentencia = 0;
    filas = 0;
    const auto enviar = [&]() {
        if (enSentencia == 0)
            return true;
        enSentencia = 0;
        return motor.EjecutarNativo(QString::fromStdString(texto), errores);
    };
    bool bien = true;
    while (bien && LeerLinea(entrada, l)) {
        std::snprintf(valores, sizeof valores,
                      "('113001', '%s', '%s', '%s', '%s', %d, '', '', '%s', 'COBR', %ld.%02ld, 1, "
                      "'%s')",
                      l.Fecha, l.Socio, l.Cupon, l.Autorizo, l.Cuotas, l.Lote, l.Enteros,
                      l.Centavos, l.Acreditacion);
        if (enSentencia == 0)
            texto = cabeza;
        else
            texto += ", ";
        texto += valores;
        ++filas;
        if (++enSentencia == PorSentencia)
            bien = enviar();
    }
    std::fclose(entrada);
    bien = bien && enviar() && motor.ConfirmarTransaccion(errores);
    if (!bien) {
        std::fprintf(stderr, "piso en PostgreSQL: %s\n",
                     errores.Count() > 0 ? qPrintable(errores.Primero().Description) : "");
        return -1;
    }
    return static_cast<double>(reloj.nsecsElapsed()) / 1e9;
}

// The program's reception of the same file on PostgreSQL, and its floor.
bool EnPostgres(const QString& archivo, int lineas) {
    const std::optional<ServidorBanco> servidor = ServidorBanco::Iniciar();
    if (!servidor || servidor->CrearBase(QStringLiteral("banco_recepcion")).isEmpty() ||
        servidor->CrearBase(QStringLiteral("banco_piso")).isEmpty())
        return false;
    long filasPiso = 0;
    const double segundosPiso =
        PisoPostgres(*servidor, QStringLiteral("banco_piso"), archivo, filasPiso);
    if (segundosPiso < 0 || filasPiso != lineas)
        return false;
    DialogosBanco mudos;
    Sesion sesion(mudos);
    if (!servidor->Abrir(sesion, QStringLiteral("banco_recepcion")))
        return false;
    RecepcionLiquidacion recepcion(sesion, [](const QString&) {});
    QElapsedTimer reloj;
    reloj.start();
    const bool correcto = recepcion.Recibir({}, {{QStringLiteral("113001"), archivo}});
    const double segundos = static_cast<double>(reloj.nsecsElapsed()) / 1e9;
    if (!correcto || recepcion.Registros() != lineas) {
        std::fprintf(stderr, "PostgreSQL: la recepción grabó %ld de %d líneas\n",
                     recepcion.Registros(), lineas);
        return false;
    }
    std::printf("PostgreSQL\n");
    std::printf("  recepcion: %.0f lineas/s (%.2f s)\n", lineas / segundos, segundos);
    std::printf("  piso:      %.0f lineas/s (%.2f s: leer y cortar el archivo en C, INSERT de mil "
                "filas en una transaccion)\n",
                lineas / segundosPiso, segundosPiso);
    std::printf("  razon:     %.2f (meta: 3)\n", segundos / segundosPiso);
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    ZonaHoraria::FijarLaDelSistema();
    QApplication aplicacion(argc, argv);
    const int lineas = TamanoBanco(argc, argv, 100000);
    QTemporaryDir carpeta;
    // Realistic credits, all of the Visa account, written as its settlement file.
    std::vector<CreditoPendiente> creditos = GeneradorMovimientos(17).Creditos(lineas);
    for (CreditoPendiente& c : creditos)
        c.Cuenta = QStringLiteral("113001");
    GeneradorMovimientos::ArchivosLiquidacion(carpeta.path(), creditos);
    creditos = {};
    const QString archivo = carpeta.filePath(QStringLiteral("Visa.txt"));

    DialogosBanco mudos;
    {
        // A fresh database with the schema for the floor, closed before it is timed.
        Sesion piso(mudos);
        if (!AbrirBaseBanco(piso, carpeta.filePath(QStringLiteral("piso.sqlite"))))
            return 1;
        piso.db.gCnn().Close();
    }
    long filasPiso = 0;
    const double segundosPiso =
        Piso(carpeta.filePath(QStringLiteral("piso.sqlite")), archivo, filasPiso);
    if (segundosPiso < 0 || filasPiso != lineas) {
        std::fprintf(stderr, "el piso grabó %ld de %d líneas\n", filasPiso, lineas);
        return 1;
    }

    // The program serves its window's events every few milliseconds, not on
    // every line: the logic runs under that same rule, without the window.
    DialogosBancoConProgreso comoElPrograma;
    Sesion sesion(comoElPrograma);
    if (!AbrirBaseBanco(sesion, carpeta.filePath(QStringLiteral("recepcion.sqlite"))))
        return 1;
    long mostradas = 0;
    RecepcionLiquidacion recepcion(sesion, [&mostradas](const QString&) { ++mostradas; });
    QElapsedTimer reloj;
    reloj.start();
    const bool correcto = recepcion.Recibir({}, {{QStringLiteral("113001"), archivo}});
    const double segundos = reloj.nsecsElapsed() / 1e9;
    if (!correcto || recepcion.Registros() != lineas) {
        std::fprintf(stderr, "la recepción grabó %ld de %d líneas\n", recepcion.Registros(),
                     lineas);
        return 1;
    }
    std::printf("recepcion de liquidacion (Visa.txt, %d lineas)\n", lineas);
    std::printf("  recepcion: %.0f lineas/s (%.2f s)\n", lineas / segundos, segundos);
    std::printf("  piso:      %.0f lineas/s (%.2f s: leer y cortar el archivo en C, INSERT "
                "preparado en una transaccion, WAL, FULL)\n",
                lineas / segundosPiso, segundosPiso);
    std::printf("  razon:     %.2f (meta: 2)\n", segundos / segundosPiso);

    DialogosBancoConProgreso conVentana;
    Sesion sesionVentana(conVentana);
    if (!AbrirBaseBanco(sesionVentana, carpeta.filePath(QStringLiteral("ventana.sqlite"))))
        return 1;
    // The window lists the card accounts and the file configured for each.
    sesionVentana.db.EjecutaConsultaSQL(
        QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion, MedioDePago) VALUES "
                       "('113001', 'TARJETA VISA', 'TJ')"));
    ModGlobal::GrabarParametro(sesionVentana, QStringLiteral("RECEP_CUPON_UN_LIQ_Rutas"), QString(),
                               QStringLiteral("113001|") + archivo + QLatin1Char('*'));
    FrmRecepcionCuponLiq ventana(sesionVentana);
    ventana.show();
    reloj.restart();
    ventana.RecibirLiquidacion();
    const double segundosVentana = reloj.nsecsElapsed() / 1e9;
    Recordset recibidas;
    sesionVentana.db.AbrirRecordset(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS"),
                                    recibidas);
    if (recibidas.Valor(0).toInt() != lineas) {
        std::fprintf(stderr, "la ventana grabó %d de %d líneas\n", recibidas.Valor(0).toInt(),
                     lineas);
        return 1;
    }
    std::printf("  desde la ventana: %.2f s, razon %.2f (meta: 2.5)\n", segundosVentana,
                segundosVentana / segundosPiso);
    if (MedidasProceso::Opcion(argc, argv, "--postgresql") && !EnPostgres(archivo, lineas))
        return 1;
    return 0;
}
