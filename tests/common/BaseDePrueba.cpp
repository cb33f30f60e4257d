/*
 * Builds a fresh database for one test. The constructor opens either a SQLite file in a temporary
 * folder or a PostgreSQL database created by the test server, and registers an observer that
 * copies every statement into Sentencias. Cargar inserts rows from pipe-separated text and then
 * empties Sentencias, so later checks see only what the code under test sent. Nativo runs
 * engine-specific set-up outside that connection. The destructor releases db before the PostgreSQL
 * database is dropped, and borrarAlFinal_ also serves as the engine flag that EsPostgres reports.
 */
#include "BaseDePrueba.h"

#include <QDebug>
#include <QRegularExpression>
#include <sqlite3.h>

#include "Corvane2.h"
#include "LiteralSql.h"
#include "MotorOdbc.h"
#include "ServidorDePrueba.h"

namespace {

// "NULL" in any letter case becomes a bare NULL, and an optional minus sign, digits and an
// optional decimal part stay unquoted. Anything else becomes a text literal, so "-12.5" stays as
// written while "+3", "1e3" and ".5" are quoted.
QString Literal(const QString& campo) {
    static const QRegularExpression numero(QStringLiteral(R"(^-?\d+(\.\d+)?$)"));
    if (campo.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("NULL");
    if (numero.match(campo).hasMatch())
        return campo;
    return LiteralSql::Texto(campo);
}

} // namespace

// dialogos is declared before db, so it is already constructed when DB_Dll receives it.
BaseDePrueba::BaseDePrueba(const QString& usuario) : db(std::make_unique<DB_Dll>(dialogos)) {
    if (ServidorDePrueba::EsPostgres()) {
        AbrirEnPostgres(usuario);
        return;
    }
    ruta_ = carpeta_.filePath(QStringLiteral("prueba.sqlite"));
    db->gServidor = DB_Dll::pSQLITE;
    db->gProveedor = DB_Dll::pSQLITE;
    db->gDBName = ruta_;
    db->gUsuario = usuario;
    db->gConnString = QStringLiteral("PROVIDER=SQLITE;Data Source=") + ruta_ + QLatin1Char(';');
    db->gCnn().CursorLocation = 3;
    if (!db->gCnn().Open(db->gConnString))
        qWarning() << "no se pudo abrir la base de prueba:" << db->gCnn().UltimoError().Descripcion;
    db->gOpenFlag = db->gCnn().State() == 1;
    db->gEsAdmin = true;
    // The lambda captures this, which is why the destructor resets db before anything else.
    db->gCnn().AgregarObservador([this](const QString& s) { Sentencias << s; });
}

void BaseDePrueba::AbrirEnPostgres(const QString& usuario) {
    const auto servidor = ServidorDePrueba::Leer();
    if (servidor)
        ruta_ = servidor->CrearBase();
    // Without a readable server, ruta_ stays empty and the function returns with db unopened and
    // borrarAlFinal_ false.
    if (ruta_.isEmpty()) {
        qWarning() << "no se pudo crear la base de prueba en PostgreSQL";
        return;
    }
    db->gServidor = servidor->NombreServidor();
    db->gProveedor = QStringLiteral("PostgreSQL");
    db->gDBName = ruta_;
    db->gUsuario = usuario;
    db->gConnString = servidor->Cadena(ruta_);
    db->gCnn().CursorLocation = 3;
    if (!db->gCnn().Open(db->gConnString))
        qWarning() << "no se pudo abrir la base de prueba:" << db->gCnn().UltimoError().Descripcion;
    db->gOpenFlag = db->gCnn().State() == 1;
    db->gEsAdmin = true;
    db->gCnn().AgregarObservador([this](const QString& s) { Sentencias << s; });
    // This is set even when Open failed, so the database created above is still dropped by the
    // destructor.
    borrarAlFinal_ = true;
}

BaseDePrueba::~BaseDePrueba() {
    // Closing the connection first stops the observer from writing to a dying object and frees the
    // database before BorrarBase drops it.
    db.reset();
    if (!borrarAlFinal_)
        return;
    if (const auto servidor = ServidorDePrueba::Leer())
        servidor->BorrarBase(ruta_);
}

// This is a second Conexion on the same connection string. An Open failure returns false without a
// warning, and only Execute failures are printed.
bool BaseDePrueba::DesdeOtraEstacion(const QString& script) const {
    Conexion otra;
    otra.CursorLocation = 3;
    if (!otra.Open(db->gConnString))
        return false;
    const bool ok = otra.Execute(script);
    if (!ok)
        qWarning() << "la otra estación falló:" << otra.UltimoError().Descripcion;
    otra.Close();
    return ok;
}

bool BaseDePrueba::EsPostgres() const {
    return borrarAlFinal_;
}

bool BaseDePrueba::Cargar(const QString& tabla, const QString& filas) {
    // SkipEmptyParts drops only truly empty lines, so lines of blanks are still skipped inside the
    // loop.
    const QStringList lineas = filas.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lineas.isEmpty())
        return true;
    QStringList columnas;
    for (const QString& c : lineas.front().split(QLatin1Char('|')))
        columnas << c.trimmed();
    bool todoBien = true;
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        if (lineas[i].trimmed().isEmpty())
            continue;
        QStringList valores;
        for (const QString& v : lineas[i].split(QLatin1Char('|')))
            valores << Literal(v.trimmed());
        // For example, tabla "T" with filas "Id | Nombre\n1 | Ana" gives INSERT INTO T (Id,Nombre)
        // VALUES (1,<Texto of Ana>).
        const QString sentencia =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(tabla, columnas.join(QLatin1Char(',')), valores.join(QLatin1Char(',')));
        // A rejected row is reported, and the remaining rows are still inserted.
        if (!db->gCnn().Execute(sentencia)) {
            qWarning() << "fila de prueba rechazada:" << sentencia
                       << db->gCnn().UltimoError().Descripcion;
            todoBien = false;
        }
    }
    // Rows written with their key leave the server's identity behind them.
    if (EsPostgres())
        db->gCnn().Execute(
            QStringLiteral("SELECT setval(s, (SELECT coalesce(max(id), 0) + 1 FROM %1), false) "
                           "FROM pg_get_serial_sequence('%1', 'id') AS s WHERE s IS NOT NULL")
                .arg(tabla.toLower()));
    // Clearing here also drops the setval statement and every INSERT above.
    Sentencias.clear();
    return todoBien;
}

// A failed query and a query with no rows both give an empty string.
QString BaseDePrueba::Valor(const QString& consulta) {
    Recordset rs;
    if (!rs.Open(consulta, db->gCnn()) || rs.Eof())
        return {};
    return Corvane2::ValorCampo(rs.Valor(0));
}

// A failure returns a single "<error>" row, which a test can tell apart from the empty list of a
// query with no rows.
QStringList BaseDePrueba::Filas(Conexion& conexion, const QString& consulta) {
    Recordset rs;
    if (!rs.Open(consulta, conexion))
        return {QStringLiteral("<error>")};
    QStringList filas;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList campos;
        for (int c = 0; c < rs.FieldCount(); ++c)
            campos << Corvane2::ValorCampo(rs.Valor(c));
        filas << campos.join(QLatin1Char('|'));
    }
    return filas;
}

bool BaseDePrueba::Nativo(const QString& sqlite, const QString& postgres) {
    if (EsPostgres()) {
        // The PostgreSQL text only runs when the current engine is a MotorOdbc; otherwise the call
        // fails with an empty error.
        auto* motor = dynamic_cast<MotorOdbc*>(db->gCnn().MotorActual());
        ColeccionErrores errores;
        if (motor && motor->EjecutarNativo(postgres, errores))
            return true;
        qWarning() << "preparación rechazada:" << postgres
                   << (errores.Count() > 0 ? errores.Primero().Description : QString());
        return false;
    }
    sqlite3* archivo = nullptr;
    char* error = nullptr;
    // On SQLite, the file at ruta_ is opened directly through the sqlite3 library on a handle of
    // its own. Closing and freeing follow even after a failure, because sqlite3_open can return a
    // handle on error and both calls accept null.
    const bool ok =
        sqlite3_open(ruta_.toUtf8().constData(), &archivo) == SQLITE_OK &&
        sqlite3_exec(archivo, sqlite.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok)
        qWarning() << "preparación rechazada:" << sqlite << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(archivo);
    return ok;
}

QString BaseDePrueba::LineaConexion() {
    QString servidor = QStringLiteral("SQLITE");
    QString usuario = QStringLiteral("SUPERVISOR");
    QString clave = QStringLiteral("x");
    if (EsPostgres()) {
        if (const auto pg = ServidorDePrueba::Leer()) {
            servidor = pg->NombreServidor();
            usuario = pg->Usuario;
            clave = pg->Clave;
        }
    }
    if (Valor(QStringLiteral("SELECT COUNT(*) FROM TA_USUARIOS WHERE Nombre = ") +
              LiteralSql::Texto(usuario)) == QLatin1String("0"))
        Cargar(QStringLiteral("TA_USUARIOS"),
               QStringLiteral("Nombre | Administrador\n%1 | 1").arg(usuario));
    return QStringLiteral("@Server=%1;@DbName=%2;@Usuario=%3;@Password=%4;")
        .arg(servidor, ruta_, usuario, clave);
}
