/*
 * Builds the demo database in one SQLite transaction on a provisional file: the embedded schema,
 * the masters and the movements, then configuration rows pointing at sample files it writes beside
 * the destination. MovimientosDemo produces the pending credits that both settlement writers
 * receive, and its rows in MV_TRANSMISIONES decide the date of the store files. Only after COMMIT
 * and closing the file is the provisional copy renamed over the destination.
 */
#include "ConstructorDemo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <stdexcept>

#include "ArchivosLiquidacion.h"
#include "ArchivosLiquidacionDbf.h"
#include "ArchivosLocales.h"
#include "BaseSqlite.h"
#include "MaestrosDemo.h"
#include "MovimientosDemo.h"
#include "Sentencia.h"

QString ConstructorDemo::Esquema() {
    // An unregistered resource makes the open fail, and the whole build stops with this message.
    QFile archivo(QStringLiteral(":/sql/esquema.sql"));
    if (!archivo.open(QIODevice::ReadOnly))
        throw std::runtime_error("falta el esquema embebido :/sql/esquema.sql");
    return QString::fromUtf8(archivo.readAll());
}

namespace {

// The day after the last store reception: the date the store reception proposes.
QDate ProximaRecepcionLocales(BaseSqlite& base) {
    sqlite3_stmt* consulta = nullptr;
    // Store receptions are rows of type C; empty dates are excluded so that MAX picks a real one.
    // The query runs inside the caller's open transaction, so it sees the movements just inserted.
    sqlite3_prepare_v2(base.Manejador(),
                       "SELECT MAX(FECHA_DESDE) FROM MV_TRANSMISIONES WHERE TIPO = 'C' AND "
                       "FECHA_DESDE <> ''",
                       -1, &consulta, nullptr);
    QDate fecha;
    // Only the first ten characters are parsed, so a timestamp such as 2026-12-12 00:00:00 yields
    // 2026-12-12.
    if (consulta && sqlite3_step(consulta) == SQLITE_ROW && sqlite3_column_text(consulta, 0))
        fecha = QDate::fromString(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(consulta, 0)))
                .left(10),
            Qt::ISODate);
    sqlite3_finalize(consulta);
    // No row, a NULL maximum or an unparsable value falls back to today; otherwise it is the next
    // day, so 2026-12-12 gives 2026-12-13.
    return fecha.isValid() ? fecha.addDays(1) : QDate::currentDate();
}

void GrabarClave(BaseSqlite& base, const QString& clave, const QString& valor) {
    Sentencia(base, QStringLiteral("INSERT INTO ta_configuracion (CLAVE,VALOR,ValorAux,Grupo,"
                                   "PoliticaNegocio) VALUES (?,?,'','DATOS',0)"))
        .Ejecutar({clave, valor});
}

} // namespace

void ConstructorDemo::Construir(const QString& destino, const QString& conversor) {
    // Any existing destination stays untouched until the very end; a leftover from an earlier
    // failed run is removed so that the new file starts empty.
    const QString provisorio = destino + QStringLiteral(".armando");
    QFile::remove(provisorio);
    {
        // The scope closes the database before the rename. If anything throws before COMMIT, the
        // transaction is never committed and the destination is left as it was.
        BaseSqlite base(provisorio);
        base.Ejecutar(QStringLiteral("BEGIN"));
        base.Ejecutar(Esquema());
        MaestrosDemo(base).Escribir();
        // Escribir must run before Pendientes is read; the same credits feed the text and the
        // dBase writers.
        MovimientosDemo movimientos(base, Semilla);
        movimientos.Escribir();
        const QString carpeta =
            QFileInfo(destino).absoluteDir().filePath(QStringLiteral("liquidaciones"));
        // The path list goes into ValorAux with an empty VALOR, one account|path* entry per issuer
        // file.
        Sentencia(base, QStringLiteral("INSERT INTO ta_configuracion (CLAVE,VALOR,ValorAux,Grupo,"
                                       "PoliticaNegocio) VALUES ('RECEP_CUPON_UN_LIQ_RUTAS','',?,"
                                       "'DATOS',0)"))
            .Ejecutar({ArchivosLiquidacion::Escribir(carpeta, movimientos.Pendientes())});
        ArchivosLiquidacionDbf::Escribir(QDir(carpeta).filePath(QStringLiteral("dbase")),
                                         movimientos.Pendientes());
        // The stores' daily files wait in "locales/" for the store reception.
        Azar azar(Semilla);
        const QString locales =
            QFileInfo(destino).absoluteDir().filePath(QStringLiteral("locales"));
        for (const auto& [unidad, folder] :
             ArchivosLocales::Escribir(locales, ProximaRecepcionLocales(base), azar))
            GrabarClave(base, QStringLiteral("RECEP_CUPON_UN_") + unidad, folder);
        if (!conversor.isEmpty()) {
            GrabarClave(base, QStringLiteral("RECEP_CUPON_UN_IMPO_EXE"), conversor);
            GrabarClave(base, QStringLiteral("RECEP_CUPON_UN_LIQ_PAQUEDBF"), conversor);
        }
        base.Ejecutar(QStringLiteral("COMMIT"));
    }
    // QFile::rename does not replace an existing file, so the old destination goes first; if the
    // rename still fails, the finished provisional file stays where it is.
    QFile::remove(destino);
    if (!QFile::rename(provisorio, destino))
        throw std::runtime_error(
            ("no se pudo mover " + provisorio + " a " + destino).toStdString());
}
