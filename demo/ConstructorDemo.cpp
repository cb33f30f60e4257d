#include "ConstructorDemo.h"

#include <QFile>
#include <stdexcept>

#include "BaseSqlite.h"
#include "MaestrosDemo.h"
#include "MovimientosDemo.h"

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
        MovimientosDemo(base, Semilla).Escribir();
        base.Ejecutar(QStringLiteral("COMMIT"));
    }
    QFile::remove(destino);
    if (!QFile::rename(provisorio, destino))
        throw std::runtime_error(
            ("no se pudo mover " + provisorio + " a " + destino).toStdString());
}
