// fendral-demo-db: writes the demo database at the path given.
//   fendral-demo-db [--reemplazar] [--conversor <impo_kiv>] <archivo.sqlite>
// An existing file is left alone unless --reemplazar is given.

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>
#include <exception>

#include "ConstructorDemo.h"

namespace {

constexpr int Uso = 2;

int MostrarUso(QTextStream& err) {
    err << "Uso: fendral-demo-db [--reemplazar] [--conversor <impo_kiv>] <archivo.sqlite>\n"
           "Crea una base de demostración de Fendral de Tarjetas en el archivo indicado.\n";
    // Exit code 2 means the arguments were wrong; 1 is used when the file exists or the build
    // fails.
    return Uso;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication aplicacion(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList argumentos = aplicacion.arguments().mid(1);
    // removeAll drops every copy of the flag, so it may appear anywhere and more than once.
    const bool reemplazar = argumentos.removeAll(QStringLiteral("--reemplazar")) > 0;
    QString conversor;
    const qsizetype opcion = argumentos.indexOf(QStringLiteral("--conversor"));
    if (opcion >= 0) {
        // A --conversor with nothing after it is a usage error.
        if (opcion + 1 >= argumentos.size())
            return MostrarUso(err);
        // The value is taken before the option is removed, so the index opcion still points at the
        // option. Only the first --conversor is consumed; a second one stays and then fails the
        // count check below.
        conversor = argumentos.takeAt(opcion + 1);
        argumentos.removeAt(opcion);
    }
    // Exactly one path may remain. A leftover word starting with "-" is an unknown option, not a
    // file name.
    if (argumentos.size() != 1 || argumentos.front().startsWith(QLatin1Char('-')))
        return MostrarUso(err);

    const QString destino = argumentos.front();
    if (QFileInfo::exists(destino) && !reemplazar) {
        err << "El archivo " << destino
            << " ya existe; no se modificó (use --reemplazar para crearlo de nuevo).\n";
        return 1;
    }
    try {
        // conversor is empty when the option was not given.
        ConstructorDemo::Construir(destino, conversor);
    } catch (const std::exception& e) {
        err << "No se pudo crear la base de demostración: " << e.what() << "\n";
        return 1;
    }
    out << "Base de demostración creada en " << destino << "\n";
    return 0;
}
