#include "ConstructorDemo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "ArchivosLiquidacion.h"
#include "BaseSqlite.h"
#include "MaestrosDemo.h"
#include "MovimientosDemo.h"
#include "Sentencia.h"

QString ConstructorDemo::Esquema() {
    QFile archivo(QStringLiteral(":/sql/esquema.sql"));
    if (!archivo.open(QIODevice::ReadOnly))
        throw std::runtime_error("falta el esquema embebido :/sql/esquema.sql");
    return QString::fromUtf8(archivo.readAll());
}

void ConstructorDemo::Construir(const QString& destino) {
    const QString provisorio = destino + QStringLiteral(".armando");
    QFile::remove(provisorio);
    {
        BaseSqlite base(provisorio);
        base.Ejecutar(QStringLiteral("BEGIN"));
        base.Ejecutar(Esquema());
        MaestrosDemo(base).Escribir();
        MovimientosDemo movimientos(base, Semilla);
        movimientos.Escribir();
        const QString carpeta =
            QFileInfo(destino).absoluteDir().filePath(QStringLiteral("liquidaciones"));
        Sentencia(base, QStringLiteral("INSERT INTO ta_configuracion (CLAVE,VALOR,ValorAux,Grupo,"
                                       "PoliticaNegocio) VALUES ('RECEP_CUPON_UN_LIQ_RUTAS','',?,"
                                       "'DATOS',0)"))
            .Ejecutar({ArchivosLiquidacion::Escribir(carpeta, movimientos.Pendientes())});
        base.Ejecutar(QStringLiteral("COMMIT"));
    }
    QFile::remove(destino);
    if (!QFile::rename(provisorio, destino))
        throw std::runtime_error(
            ("no se pudo mover " + provisorio + " a " + destino).toStdString());
}
