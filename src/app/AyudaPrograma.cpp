/*
 * Produces the help and version texts and decides from the raw arguments whether one of them
 * should be printed instead of starting. PedidoFendral scans fendral's arguments for the help or
 * version words. PedidoVersion accepts only --version. Argumentos turns argv into a list without
 * any Qt application object, so these checks can run first.
 */
#include "AyudaPrograma.h"

#include "VersionFendral.h"

namespace AyudaPrograma {

namespace {

bool PideAyuda(const QString& argumento) {
    // Three spellings are accepted: --help, -h and --ayuda.
    return argumento == QLatin1String("--help") || argumento == QLatin1String("-h") ||
           argumento == QLatin1String("--ayuda");
}

bool PideVersion(const QString& argumento) {
    return argumento == QLatin1String("--version") || argumento == QLatin1String("-v");
}

} // namespace

QString Version(const QString& programa) {
    // The program name given, the fixed product caption, the build's version text read as Latin-1,
    // and a line end.
    return programa + QStringLiteral(" (Fendral de Tarjetas) ") +
           QString::fromLatin1(VersionFendral) + QLatin1Char('\n');
}

QString AyudaFendral() {
    return QStringLiteral(
        "Uso: fendral [OPCIONES] \"@Server=SERVIDOR;@DbName=BASE;@Usuario=USUARIO;"
        "@Password=CLAVE;\"\n"
        "\n"
        "Fendral de Tarjetas: registro de cupones de tarjetas de crédito, recepción de los\n"
        "archivos de los locales y de las liquidaciones de las tarjetas, conciliación y\n"
        "reportes.\n"
        "\n"
        "El lanzador del sistema contable pasa la conexión en un texto de elementos\n"
        "\"@Nombre=valor;\". Con @Server=SQLITE, @DbName es el archivo de la base embebida,\n"
        "que se crea con el esquema cuando no existe. Un @Server que empieza con \"#\"\n"
        "indica una base Oracle. Sin @Server se muestra el diálogo \"Control de Acceso\".\n"
        "\n"
        "Opciones:\n"
        "  -h, --help          muestra esta ayuda y termina\n"
        "  -v, --version       muestra la versión y termina\n"
        "  --salir-al-abrir    abre la ventana principal y termina enseguida\n"
        "\n"
        "Archivos:\n"
        "  DI000ve.INI     configuración de la estación (solo lectura): junto al programa,\n"
        "                  o en ~/.config/Fendral/fendral/, /etc/xdg/Fendral/fendral/,\n"
        "                  ~/.config/ o /etc/xdg/\n"
        "  consultas.tsl, CONSULTASLEN.TSL, TSERR.LOG\n"
        "                  junto al programa cuando esa carpeta admite escritura y el\n"
        "                  programa no está instalado; si no, en\n"
        "                  ~/.local/share/Fendral/fendral/\n"
        "\n"
        "Entorno:\n"
        "  FENDRAL_TRAZA=1     escribe cada sentencia enviada a la base\n"
        "\n"
        "Vea también fendral-lote(1), para las operaciones sin ventanas.\n");
}

std::optional<QString> PedidoFendral(const QStringList& argumentos) {
    // The arguments are checked in order, and the first match returns at once. With "-v --help"
    // the version is printed, not the help.
    for (const QString& argumento : argumentos) {
        if (PideAyuda(argumento))
            return AyudaFendral();
        if (PideVersion(argumento))
            return Version(QStringLiteral("fendral"));
    }
    // Empty when no argument asks for help or the version, including when the list is empty; the
    // caller then goes on normally.
    return std::nullopt;
}

std::optional<QString> PedidoVersion(const QString& programa, const QStringList& argumentos) {
    // Only the long form: fendral-lote's words are its orders' values too.
    for (const QString& argumento : argumentos)
        if (argumento == QLatin1String("--version"))
            return Version(programa);
    return std::nullopt;
}

QStringList Argumentos(int argc, char** argv) {
    QStringList argumentos;
    // Index 0 is the program's own name and is skipped. fromLocal8Bit decodes each argument with
    // the system's locale encoding.
    for (int i = 1; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    return argumentos;
}

} // namespace AyudaPrograma
