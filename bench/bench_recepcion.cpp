// Settlement reception of a generated "Visa.txt" of 100,000 lines into a
// fresh embedded database, against its floor measured in the same run: the
// same rows inserted by one prepared statement in one transaction with the
// raw SQLite API. Prints lines per second, the floor and the ratio, and the
// same reception run from its window (offscreen under scripts/bench), whose
// progress log shows every line.
// With --postgresql the reception and a floor of multi-row INSERTs run on a
// throwaway PostgreSQL server too.
//   bench_recepcion [scale] [--postgresql]     (0.1 reads 10,000 lines)

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <sqlite3.h>
#include <string>

#include "AbrirBaseBanco.h"
#include "Conexion.h"
#include "Dialogos.h"
#include "DialogosBanco.h"
#include "DialogosBancoConProgreso.h"
#include "FrmRecepcionCuponLiq.h"
#include "MedidasProceso.h"
#include "ModGlobal.h"
#include "MotorOdbc.h"
#include "RecepcionLiquidacion.h"
#include "ServidorBanco.h"
#include "Sesion.h"
#include "TamanoBanco.h"

namespace {

struct Venta {
    QString Fecha;
    QString Acreditacion;
    QString Lote;
    QString Socio;
    QString Cupon;
    QString Entero;
    QString Centavos;
    QString Autorizo;
    int Cuotas;
};

Venta Generar(int i) {
    const int dia = 1 + i % 28;
    return {QStringLiteral("200706%1").arg(dia, 2, 10, QLatin1Char('0')),
            QStringLiteral("200707%1").arg(dia, 2, 10, QLatin1Char('0')),
            QStringLiteral("%1").arg(i / 500, 10, 10, QLatin1Char('0')),
            QStringLiteral("450995%1").arg(i, 10, 10, QLatin1Char('0')),
            QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')),
            QStringLiteral("%1").arg(1 + (i * 37) % 99999, 6, 10, QLatin1Char('0')),
            QStringLiteral("%1").arg(i % 100, 2, 10, QLatin1Char('0')),
            QStringLiteral("%1").arg(i % 100000, 5, 10, QLatin1Char('0')),
            1 + i % 12};
}

QByteArray LineaVisa(const Venta& v) {
    QString linea(113, QLatin1Char(' '));
    const auto poner = [&linea](int columna, const QString& texto) {
        linea.replace(columna - 1, texto.size(), texto);
    };
    poner(6, v.Fecha);
    poner(16, v.Lote);
    poner(57, v.Socio);
    poner(81, v.Acreditacion);
    poner(89, v.Cupon);
    poner(97, v.Entero + QLatin1Char(',') + v.Centavos);
    poner(107, v.Autorizo);
    poner(112, QStringLiteral("%1").arg(v.Cuotas, 2));
    return linea.toLatin1() + "\r\n";
}

QString Fecha(const QString& aaaammdd) {
    return aaaammdd.left(4) + QLatin1Char('-') + aaaammdd.mid(4, 2) + QLatin1Char('-') +
           aaaammdd.mid(6, 2) + QStringLiteral(" 00:00:00");
}

// The floor: the same rows through one prepared statement in one transaction.
double Piso(const QString& ruta, int lineas) {
    sqlite3* base = nullptr;
    if (sqlite3_open(QFile::encodeName(ruta).constData(), &base) != SQLITE_OK)
        return -1;
    sqlite3_exec(base, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr,
                 nullptr);
    QElapsedTimer reloj;
    reloj.start();
    sqlite3_exec(base, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insertar = nullptr;
    sqlite3_prepare_v2(
        base,
        "INSERT INTO V_MV_TARJETAS (CUENTA,FECHAHORA,NROSOCIO,NROCUPON,AUTORIZO,CUOTAS,"
        "OBSERVACIONES,UNEGOCIO,NROLOTE,TIPO,IMPORTE,Recepcion,fhAcreditacion) "
        "VALUES (?,?,?,?,?,?,'','',?,'COBR',?,1,?)",
        -1, &insertar, nullptr);
    for (int i = 0; i < lineas; ++i) {
        const Venta v = Generar(i);
        const QByteArray campos[] = {QByteArrayLiteral("113001"),
                                     Fecha(v.Fecha).toLatin1(),
                                     v.Socio.toLatin1(),
                                     v.Cupon.toLatin1(),
                                     v.Autorizo.toLatin1(),
                                     v.Lote.toLatin1(),
                                     Fecha(v.Acreditacion).toLatin1()};
        const int posiciones[] = {1, 2, 3, 4, 5, 7, 9};
        for (int k = 0; k < 7; ++k)
            sqlite3_bind_text(insertar, posiciones[k], campos[k].constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insertar, 6, v.Cuotas);
        sqlite3_bind_double(insertar, 8, (v.Entero + QLatin1Char('.') + v.Centavos).toDouble());
        sqlite3_step(insertar);
        sqlite3_reset(insertar);
    }
    sqlite3_finalize(insertar);
    sqlite3_exec(base, "COMMIT", nullptr, nullptr, nullptr);
    const double segundos = reloj.nsecsElapsed() / 1e9;
    sqlite3_close(base);
    return segundos;
}

// The floor on PostgreSQL: the same rows by one multi-row INSERT per
// thousand, in one transaction.
double PisoPostgres(const ServidorBanco& servidor, const QString& nombre, int lineas) {
    MotorOdbc motor(ServidorOdbc::PostgreSql, QString());
    ColeccionErrores errores;
    if (!motor.Abrir(servidor.Cadena(nombre), errores))
        return -1;
    QElapsedTimer reloj;
    reloj.start();
    if (!motor.IniciarTransaccion(errores))
        return -1;
    const std::string cabeza =
        "INSERT INTO v_mv_tarjetas (cuenta, fechahora, nrosocio, nrocupon, autorizo, cuotas, "
        "observaciones, unegocio, nrolote, tipo, importe, recepcion, fhacreditacion) VALUES ";
    constexpr int PorSentencia = 1000;
    for (int desde = 0; desde < lineas; desde += PorSentencia) {
        std::string texto = cabeza;
        for (int i = desde; i < std::min(lineas, desde + PorSentencia); ++i) {
            const Venta v = Generar(i);
            texto += i == desde ? "('113001', '" : ", ('113001', '";
            texto += Fecha(v.Fecha).toStdString() + "', '" + v.Socio.toStdString() + "', '" +
                     v.Cupon.toStdString() + "', '" + v.Autorizo.toStdString() + "', " +
                     std::to_string(v.Cuotas) + ", '', '', '" + v.Lote.toStdString() +
                     "', 'COBR', " + v.Entero.toStdString() + "." + v.Centavos.toStdString() +
                     ", 1, '" + Fecha(v.Acreditacion).toStdString() + "')";
        }
        if (!motor.EjecutarNativo(QString::fromStdString(texto), errores)) {
            std::fprintf(stderr, "piso en PostgreSQL: %s\n",
                         errores.Count() > 0 ? qPrintable(errores.Primero().Description) : "");
            return -1;
        }
    }
    if (!motor.ConfirmarTransaccion(errores))
        return -1;
    return static_cast<double>(reloj.nsecsElapsed()) / 1e9;
}

// The program's reception of the same file on PostgreSQL, and its floor.
bool EnPostgres(const QString& archivo, int lineas) {
    const std::optional<ServidorBanco> servidor = ServidorBanco::Iniciar();
    if (!servidor || servidor->CrearBase(QStringLiteral("banco_recepcion")).isEmpty() ||
        servidor->CrearBase(QStringLiteral("banco_piso")).isEmpty())
        return false;
    const double segundosPiso = PisoPostgres(*servidor, QStringLiteral("banco_piso"), lineas);
    if (segundosPiso < 0)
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
    std::printf("  piso:      %.0f lineas/s (%.2f s, INSERT de mil filas en una transaccion)\n",
                lineas / segundosPiso, segundosPiso);
    std::printf("  razon:     %.2f (meta: 3)\n", segundos / segundosPiso);
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication aplicacion(argc, argv);
    const int lineas = TamanoBanco(argc, argv, 100000);
    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath(QStringLiteral("Visa.txt"));
    {
        QFile visa(archivo);
        if (!visa.open(QIODevice::WriteOnly))
            return 1;
        for (int i = 0; i < lineas; ++i)
            visa.write(LineaVisa(Generar(i)));
    }

    DialogosBanco mudos;
    {
        // A fresh database with the schema for the floor, closed before it is timed.
        Sesion piso(mudos);
        if (!AbrirBaseBanco(piso, carpeta.filePath(QStringLiteral("piso.sqlite"))))
            return 1;
        piso.db.gCnn().Close();
    }
    const double segundosPiso = Piso(carpeta.filePath(QStringLiteral("piso.sqlite")), lineas);

    Sesion sesion(mudos);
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
    std::printf("  piso:      %.0f lineas/s (%.2f s, INSERT preparado en una transaccion)\n",
                lineas / segundosPiso, segundosPiso);
    std::printf("  razon:     %.2f (meta: 3)\n", segundos / segundosPiso);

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
    std::printf("  desde la ventana: %.2f s, razon %.2f\n", segundosVentana,
                segundosVentana / segundosPiso);
    if (MedidasProceso::Opcion(argc, argv, "--postgresql") && !EnPostgres(archivo, lineas))
        return 1;
    return 0;
}
