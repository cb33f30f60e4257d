/*
 * Reads the PostgreSQL test server's settings from a key=value file, builds connection texts from
 * them, and creates and drops one database per test through a single maintenance connection. Leer
 * has to succeed first, since every other method uses the fields it fills. CrearBase and
 * BorrarBase both go through Administrar, which keeps a static engine connected to the "postgres"
 * database and reconnects once when a statement fails. Names join the process id with an atomic
 * counter, so two test programs running at once, or two calls in one program, never pick the same
 * database.
 */
#include "ServidorDePrueba.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDebug>
#include <QFile>

#include "CadenaOdbc.h"
#include "MotorOdbc.h"

bool ServidorDePrueba::EsPostgres() {
    // The compare ignores case, so "PostgreSQL" and "postgresql" both select it; an unset variable
    // or any other value gives false and leaves SQLite in use.
    return qEnvironmentVariable("FENDRAL_PRUEBA_MOTOR")
               .compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0;
}

std::optional<ServidorDePrueba> ServidorDePrueba::Leer() {
    const QString ruta = qEnvironmentVariable("FENDRAL_PG_CONEXION");
    QFile archivo(ruta);
    // An unset variable and an unreadable file both end here with a warning and nullopt.
    if (ruta.isEmpty() || !archivo.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning() << "no se encuentra el servidor PostgreSQL de prueba (FENDRAL_PG_CONEXION):"
                   << ruta;
        return std::nullopt;
    }
    ServidorDePrueba s;
    while (!archivo.atEnd()) {
        const QString linea = QString::fromUtf8(archivo.readLine()).trimmed();
        // Each line is split at its first '=', so a value may itself hold '=': "clave=a=b" gives
        // Clave "a=b". Lines without '=' are skipped, unknown keys are ignored, and a repeated key
        // keeps its last value.
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        const QString clave = linea.left(igual);
        const QString valor = linea.mid(igual + 1);
        if (clave == QLatin1String("servidor"))
            s.Servidor = valor;
        else if (clave == QLatin1String("puerto"))
            s.Puerto = valor;
        else if (clave == QLatin1String("usuario"))
            s.Usuario = valor;
        else if (clave == QLatin1String("clave"))
            s.Clave = valor;
        else if (clave == QLatin1String("plantilla"))
            s.Plantilla = valor;
    }
    // Only the address and user are required; Clave and Plantilla may be left empty.
    if (s.Servidor.isEmpty() || s.Puerto.isEmpty() || s.Usuario.isEmpty()) {
        qWarning() << "archivo del servidor PostgreSQL de prueba incompleto:" << ruta;
        return std::nullopt;
    }
    return s;
}

QString ServidorDePrueba::NombreServidor() const {
    return QStringLiteral("PG:") + Servidor + QLatin1Char(':') + Puerto;
}

QString ServidorDePrueba::Cadena(const QString& baseDatos) const {
    return CadenaOdbc::CadenaPostgres({Servidor, Puerto}, baseDatos, Usuario, Clave);
}

bool ServidorDePrueba::Administrar(const QString& sentencia) const {
    // One maintenance connection for the whole test program: a login per
    // test database created, cleared and dropped cost more than the test.
    // It is left open at exit: the process's end closes it, after whatever
    // order the driver's own statics are destroyed in.
    static MotorOdbc* motor = nullptr;
    static QString cadena;
    ColeccionErrores errores;
    long afectados = 0;
    // The open connection is reused only while it still has the same connection text. A different
    // server, or any failed statement, falls through to a new connection, so a statement that
    // fails on its own is sent twice before false comes back.
    if (motor && cadena == Cadena(QStringLiteral("postgres")) &&
        motor->Ejecutar(sentencia, afectados, errores))
        return true;
    // Not open yet, or lost: once more on a new connection.
    errores.Clear();
    cadena = Cadena(QStringLiteral("postgres"));
    // On the first call motor is still null, and deleting null does nothing.
    delete motor;
    motor = new MotorOdbc(ServidorOdbc::PostgreSql, QString());
    if (motor->Abrir(cadena, errores) && motor->Ejecutar(sentencia, afectados, errores))
        return true;
    qWarning() << "falló en el servidor de prueba:" << sentencia
               << (errores.Count() > 0 ? errores.Primero().Description : QString());
    return false;
}

QString ServidorDePrueba::CrearBase() const {
    // fetchAndAddRelaxed returns the old value, so the first name is prueba_<pid>_0, then
    // prueba_<pid>_1, and so on.
    static QAtomicInt contador;
    const QString nombre = QStringLiteral("prueba_%1_%2")
                               .arg(QCoreApplication::applicationPid())
                               .arg(contador.fetchAndAddRelaxed(1));
    // The names go into the statement unquoted; a failure returns an empty name.
    if (!Administrar(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(nombre, Plantilla)))
        return {};
    return nombre;
}

void ServidorDePrueba::BorrarBase(const QString& nombre) const {
    // An empty name from a failed CrearBase can be passed straight back and drops nothing.
    if (nombre.isEmpty())
        return;
    // A connection a failed test left open must not keep the database alive.
    Administrar(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                               "datname = '%1'")
                    .arg(nombre));
    Administrar(QStringLiteral("DROP DATABASE %1").arg(nombre));
}
