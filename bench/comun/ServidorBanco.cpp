/*
 * Runs a throwaway PostgreSQL server for benchmarks through a shell script and fills databases on
 * it. Iniciar starts the server under the build folder and reads its host, port, user and password
 * from conexion.txt. It also arranges for the server to stop at exit, on fatal signals or when the
 * owning object is destroyed. CrearBase clones a database from a template, Copiar loads a SQLite
 * file's rows into it table by table in one transaction and then vacuums it, and Abrir points a
 * session's connection at it.
 */
#include "ServidorBanco.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>
#include <unistd.h>

#include "CadenaOdbc.h"
#include "MotorOdbc.h"
#include "Sesion.h"

namespace {

// The script and schema paths are fixed at build time from the source folder.
const QString Script = QStringLiteral(FENDRAL_FUENTES "/tests/postgresql/servidor_prueba.sh");
const QString Esquema = QStringLiteral(FENDRAL_FUENTES "/sql/postgresql/esquema.sql");
const QString Plantilla = QStringLiteral("fendral_plantilla");

// The stop command, kept as plain bytes for the exit and signal handlers.
char ordenDetener[4096] = {};

// Runs the stop command at most once per start. Clearing its first byte turns any later call from
// the exit handler, signal handler or destructor into a no-op.
void Detener() {
    if (ordenDetener[0] == '\0')
        return;
    if (std::system(ordenDetener) != 0)
        std::fprintf(stderr, "no se pudo detener el servidor PostgreSQL del banco\n");
    ordenDetener[0] = '\0';
}

// Stops the server, then restores the default action and raises the signal again, so the process
// still ends the way the signal meant.
extern "C" void DetenerPorSenal(int senal) {
    Detener();
    std::signal(senal, SIG_DFL);
    std::raise(senal);
}

// Runs bash with the arguments, with its errors shown on the terminal. It returns false on a wait
// over 180 s, a crash or a nonzero exit, and standard output is kept only on success.
bool Correr(const QStringList& argumentos, QString* salida = nullptr) {
    QProcess proceso;
    proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proceso.start(QStringLiteral("bash"), argumentos);
    if (!proceso.waitForFinished(180000) || proceso.exitStatus() != QProcess::NormalExit ||
        proceso.exitCode() != 0)
        return false;
    if (salida)
        *salida = QString::fromUtf8(proceso.readAllStandardOutput());
    return true;
}

// Runs one statement against the server's postgres database; on failure it prints the statement
// with the first error.
bool Administrar(const ServidorBanco& servidor, const QString& sentencia) {
    MotorOdbc motor(ServidorOdbc::PostgreSql, QString());
    ColeccionErrores errores;
    if (motor.Abrir(servidor.Cadena(QStringLiteral("postgres")), errores) &&
        motor.EjecutarNativo(sentencia, errores))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sentencia),
                 errores.Count() > 0 ? qPrintable(errores.Primero().Description) : "");
    return false;
}

// One table of the SQLite file, read whole with plain values.
ResultadoConsulta LeerTabla(sqlite3* base, const QString& tabla, const QStringList& columnas) {
    // Every column is declared as wide text of size 0, while the values keep SQLite's own storage
    // types.
    ResultadoConsulta datos;
    for (const QString& c : columnas)
        datos.Columnas.append({c, TipoAdo::VarWChar, 0});
    // Names are double-quoted: columns A and B of table T are read as SELECT "A","B" FROM "T".
    const QByteArray sql =
        ("SELECT \"" + columnas.join(QStringLiteral("\",\"")) + "\" FROM \"" + tabla + "\"")
            .toUtf8();
    sqlite3_stmt* leer = nullptr;
    // A statement that fails to prepare yields the columns with no rows.
    if (sqlite3_prepare_v2(base, sql.constData(), -1, &leer, nullptr) != SQLITE_OK)
        return datos;
    const int n = static_cast<int>(columnas.size());
    while (sqlite3_step(leer) == SQLITE_ROW) {
        QVector<QVariant> fila(n);
        for (int c = 0; c < n; ++c) {
            // Integers and reals keep their types, NULL leaves an empty QVariant, and anything
            // else is read as UTF-8 of its byte length.
            switch (sqlite3_column_type(leer, c)) {
            case SQLITE_INTEGER:
                fila[c] = static_cast<qlonglong>(sqlite3_column_int64(leer, c));
                break;
            case SQLITE_FLOAT:
                fila[c] = sqlite3_column_double(leer, c);
                break;
            case SQLITE_NULL:
                break;
            default:
                fila[c] =
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(leer, c)),
                                      sqlite3_column_bytes(leer, c));
            }
        }
        datos.Filas.push_back(std::move(fila));
    }
    sqlite3_finalize(leer);
    return datos;
}

// Only user tables are listed, since names starting with sqlite_ are SQLite's own.
QStringList Tablas(sqlite3* base) {
    QStringList tablas;
    sqlite3_stmt* leer = nullptr;
    sqlite3_prepare_v2(base,
                       "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                       "'sqlite_%'",
                       -1, &leer, nullptr);
    while (sqlite3_step(leer) == SQLITE_ROW)
        tablas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(leer, 0)));
    sqlite3_finalize(leer);
    return tablas;
}

} // namespace

std::optional<ServidorBanco> ServidorBanco::Iniciar() {
    ServidorBanco servidor;
    servidor.carpeta_ = QStringLiteral(FENDRAL_CONSTRUCCION "/servidor_pg_banco");
    QDir().mkpath(servidor.carpeta_);
    // The stop command is stored before the start, so a start that fails or crashes halfway still
    // gets stopped.
    const QByteArray detener =
        ("bash '" + Script + "' detener '" + servidor.carpeta_ + "'").toUtf8();
    // Gives up when the command would not fit in the 4096 bytes together with its terminator.
    if (static_cast<size_t>(detener.size()) >= sizeof(ordenDetener))
        return std::nullopt;
    std::memcpy(ordenDetener, detener.constData(), static_cast<size_t>(detener.size()) + 1);
    // Handlers are installed once per process; later starts only replace the command.
    static bool registrado = false;
    if (!registrado) {
        registrado = true;
        std::atexit(Detener);
        for (const int senal : {SIGINT, SIGTERM, SIGSEGV, SIGABRT, SIGBUS, SIGFPE})
            std::signal(senal, DetenerPorSenal);
    }
    // Set before the start so that the failure returns below, which destroy this object, stop the
    // server too. The object moved into the result clears it.
    servidor.activo_ = true;
    if (!Correr({Script, QStringLiteral("iniciar"), servidor.carpeta_, Esquema})) {
        std::fprintf(stderr, "no se pudo iniciar PostgreSQL (%s)\n", qPrintable(Script));
        return std::nullopt;
    }
    QFile estado(servidor.carpeta_ + QStringLiteral("/conexion.txt"));
    if (!estado.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    // Each line is key=value, where the value is everything after the first =, and unknown keys
    // are ignored.
    while (!estado.atEnd()) {
        const QString linea = QString::fromUtf8(estado.readLine()).trimmed();
        const QString valor = linea.section(QLatin1Char('='), 1);
        if (linea.startsWith(QLatin1String("servidor=")))
            servidor.host_ = valor;
        else if (linea.startsWith(QLatin1String("puerto=")))
            servidor.puerto_ = valor;
        else if (linea.startsWith(QLatin1String("usuario=")))
            servidor.usuario_ = valor;
        else if (linea.startsWith(QLatin1String("clave=")))
            servidor.clave_ = valor;
    }
    return servidor;
}

// Only one object may stop the server, so the source gives up activo_.
ServidorBanco::ServidorBanco(ServidorBanco&& otro) noexcept
    : carpeta_(std::move(otro.carpeta_)), host_(std::move(otro.host_)),
      puerto_(std::move(otro.puerto_)), usuario_(std::move(otro.usuario_)),
      clave_(std::move(otro.clave_)), activo_(otro.activo_) {
    otro.activo_ = false;
}

// Stops the server only while this object still owns it.
ServidorBanco::~ServidorBanco() {
    if (activo_)
        Detener();
}

QString ServidorBanco::Cadena(const QString& base) const {
    return CadenaOdbc::CadenaPostgres({host_, puerto_}, base, usuario_, clave_);
}

// Drops any database of that name, ignoring failure, then clones the template. It returns an empty
// string on failure and otherwise the name, which goes into both statements unquoted.
QString ServidorBanco::CrearBase(const QString& nombre) const {
    Administrar(*this, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(nombre));
    if (!Administrar(*this,
                     QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(nombre, Plantilla)))
        return {};
    return nombre;
}

bool ServidorBanco::Abrir(Sesion& sesion, const QString& base) const {
    DB_Dll& db = sesion.db;
    // The server text takes the form PG:host:port.
    db.gServidor = QStringLiteral("PG:") + host_ + QLatin1Char(':') + puerto_;
    db.gProveedor = CadenaOdbc::ProveedorPostgres;
    db.gDBName = base;
    db.gUsuario = QStringLiteral("BANCO");
    db.gConnString = Cadena(base);
    db.gCnn().CursorLocation = 3;
    db.gOpenFlag = db.gCnn().Open(db.gConnString);
    db.gEsAdmin = true;
    sesion.gCantidadDecimales = QStringLiteral("2");
    sesion.gUsuarioLogeado = QStringLiteral("BANCO");
    if (!db.gOpenFlag)
        std::fprintf(stderr, "no se pudo abrir %s: %s\n", qPrintable(base),
                     qPrintable(db.gCnn().UltimoError().Descripcion));
    return db.gOpenFlag;
}

bool ServidorBanco::Copiar(const QString& rutaSqlite, const QString& base) const {
    sqlite3* origen = nullptr;
    // The SQLite file opens read-only, and the handle is closed even when the open fails, since
    // SQLite may return one then.
    if (sqlite3_open_v2(QFile::encodeName(rutaSqlite).constData(), &origen, SQLITE_OPEN_READONLY,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(origen);
        return false;
    }
    MotorOdbc destino(ServidorOdbc::PostgreSql, QString());
    ColeccionErrores errores;
    // Every table goes into one transaction on the destination; if opening or starting it fails,
    // no table is read.
    bool ok = destino.Abrir(Cadena(base), errores) && destino.IniciarTransaccion(errores);
    const QStringList tablas = ok ? Tablas(origen) : QStringList();
    for (const QString& tabla : tablas) {
        const QStringList suyas = destino.Columnas(tabla);
        // Tables the destination does not have are skipped.
        if (suyas.isEmpty())
            continue;
        // The columns both schemas have, as PostgreSQL names them.
        QStringList columnas;
        sqlite3_stmt* info = nullptr;
        sqlite3_prepare_v2(origen, ("PRAGMA table_info(\"" + tabla + "\")").toUtf8().constData(),
                           -1, &info, nullptr);
        while (sqlite3_step(info) == SQLITE_ROW) {
            const QString nombre =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
            // A column is kept when the destination has one of the same name ignoring case; the
            // SQLite spelling is what gets read and sent.
            if (suyas.contains(nombre, Qt::CaseInsensitive))
                columnas << nombre;
        }
        sqlite3_finalize(info);
        const ResultadoConsulta datos = LeerTabla(origen, tabla, columnas);
        // Tables with no rows send nothing.
        if (datos.Filas.empty())
            continue;
        // The first failed insert ends the loop and marks the copy as failed.
        if (!destino.InsertarFilas(tabla, datos, errores)) {
            ok = false;
            break;
        }
    }
    sqlite3_close(origen);
    // The transaction is committed only when every table went in.
    ok = ok && destino.ConfirmarTransaccion(errores);
    if (!ok)
        std::fprintf(stderr, "no se pudieron copiar las filas a PostgreSQL: %s\n",
                     errores.Count() > 0 ? qPrintable(errores.Primero().Description) : "");
    // The program never runs it; the server's autovacuum does, soon after a
    // load of this size (its threshold of inserted rows): statistics, and the
    // map of all-visible pages that lets an index answer without the table.
    // A page counts as all-visible only once its rows carry their commit
    // hints, which the first pass sets (on a server in use, the day's reads
    // do): hence two.
    ColeccionErrores ignorados;
    // Vacuum errors go to a separate collection, so neither ok nor the copy's own message changes.
    destino.EjecutarNativo(QStringLiteral("VACUUM"), ignorados);
    destino.EjecutarNativo(QStringLiteral("VACUUM ANALYZE"), ignorados);
    if (ignorados.Count() > 0)
        std::fprintf(stderr, "VACUUM ANALYZE: %s\n", qPrintable(ignorados.Primero().Description));
    return ok;
}
