/*
 * Provides an empty target database. On SQLite this is only a path inside a temporary folder, with
 * no file created. On PostgreSQL the server is asked to create a database named from the process
 * id and the current milliseconds, and the destructor drops it. Contar and Ejecutar each open a
 * new connection through Abrir for every call.
 */
#include "BaseNueva.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>

#include "Conexion.h"
#include "Recordset.h"

BaseNueva::BaseNueva(const QString& archivo) {
    if (!ServidorDePrueba::EsPostgres()) {
        archivo_ = carpeta_.filePath(archivo);
        return;
    }
    servidor_ = ServidorDePrueba::Leer();
    if (!servidor_)
        return;
    // Each name looks like "nueva_<pid>_<milliseconds>", so objects made in different processes,
    // or at different milliseconds, get different names.
    nombre_ = QStringLiteral("nueva_%1_%2")
                  .arg(QCoreApplication::applicationPid())
                  .arg(QDateTime::currentMSecsSinceEpoch());
    // When CREATE DATABASE fails, only the name is cleared; servidor_ stays set, so EsPostgres
    // still reports true.
    if (!servidor_->Administrar(QStringLiteral("CREATE DATABASE ") + nombre_))
        nombre_.clear();
}

BaseNueva::~BaseNueva() {
    if (servidor_)
        servidor_->BorrarBase(nombre_);
}

// The SQLite line always uses the fixed user SUPERVISOR and password x.
QString BaseNueva::Linea() const {
    if (!servidor_)
        return QStringLiteral("@Server=SQLITE;@DbName=%1;@Usuario=SUPERVISOR;@Password=x;")
            .arg(archivo_);
    return QStringLiteral("@Server=%1;@DbName=%2;@Usuario=%3;@Password=%4;")
        .arg(servidor_->NombreServidor(), nombre_, servidor_->Usuario, servidor_->Clave);
}

bool BaseNueva::Abrir(Conexion& conexion) const {
    conexion.CursorLocation = 3;
    return conexion.Open(servidor_ ? servidor_->Cadena(nombre_)
                                   : QStringLiteral("PROVIDER=SQLITE;Data Source=") + archivo_ +
                                         QLatin1Char(';'));
}

// A failed open, a failed query and an empty result all give -1.
qint64 BaseNueva::Contar(const QString& consulta) const {
    Conexion conexion;
    Recordset rs;
    if (!Abrir(conexion) || !rs.Open(consulta, conexion) || rs.Eof())
        return -1;
    return rs.Valor(0).toLongLong();
}

// A connection that cannot be opened returns false silently; only rejected scripts print a
// warning.
bool BaseNueva::Ejecutar(const QString& script) const {
    Conexion conexion;
    if (!Abrir(conexion))
        return false;
    if (conexion.Execute(script))
        return true;
    qWarning() << "sentencia de prueba rechazada:" << script << conexion.UltimoError().Descripcion;
    return false;
}
