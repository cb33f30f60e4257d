/*
 * Drives one SQLite database file for the program's engine interface. Abrir checks the path and
 * its permissions, probes the file for type and locks without writing, configures WAL, foreign
 * keys and the fecha_iso function, creates or completes the schema, and reads a catalogue of
 * tables: date columns, text widths, rowid alias and trimmed index columns. Statements in the
 * server's dialect are translated by traductor_ and IgualdadSinBlancos, kept as templates in
 * plantillas_, and all run through Correr, which reuses prepared statements from cache_, binds
 * parameters with Ligar and hands rows to a Receptor. Reads go through Leer with a
 * LectorResultado; single rows and row groups are written with placeholder INSERT and UPDATE
 * texts. LeerEsquema rebuilds the catalogue after DDL, Cerrar drops every cache, and busy waits
 * touch a "-espera" file beside the database so a writer can see that others wait.
 */
#include "MotorSqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ErroresSqlite.h"
#include "FechaSql.h"
#include "IgualdadSinBlancos.h"
#include "LectorResultado.h"
#include "Moneda.h"
#include "PalabrasSql.h"
#include "SecuenciaTokens.h"

// The schema resource lives in this static library; nothing else refers to
// it, so it must be registered by name.
static void RegistrarRecursoEsquema() {
    Q_INIT_RESOURCE(esquema);
}

namespace {

// Waiting for another station's write lock, while a statement runs and
// while opening: long enough for another station's short write to end.
constexpr int EsperaOcupado = 5000;

// Alias of the rowid that TraducirConsulta puts first in an updatable SELECT; a LectorResultado
// built with a key reads column 0 as that key.
const QString ColumnaClave = QStringLiteral("__clave");
// Every transaction writes: it takes the write lock at once, so that it can
// never fail halfway because another station wrote since it began reading.
const QString InicioTransaccion = QStringLiteral("BEGIN IMMEDIATE");
// When columnas_ reaches this many texts it is emptied whole rather than trimmed one entry at a
// time.
constexpr qsizetype MaximoColumnasGuardadas = 1000;

// Inner quotes are doubled: my"t becomes "my""t".
QString Entrecomillado(const QString& nombre) {
    return QLatin1Char('"') + QString(nombre).replace(QLatin1String("\""), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// fecha_iso(x): x (ISO or day-first text) as 'YYYY-MM-DD HH:MM:SS'; NULL when
// it is no date.
void FuncionFechaIso(sqlite3_context* contexto, int, sqlite3_value** argumentos) {
    // NULL, numbers and blobs give NULL, as does text that FechaSql::Iso cannot read.
    if (sqlite3_value_type(argumentos[0]) != SQLITE_TEXT) {
        sqlite3_result_null(contexto);
        return;
    }
    const auto* texto = reinterpret_cast<const char*>(sqlite3_value_text(argumentos[0]));
    const auto iso = FechaSql::Iso(QString::fromUtf8(texto, sqlite3_value_bytes(argumentos[0])));
    if (!iso) {
        sqlite3_result_null(contexto);
        return;
    }
    const QByteArray utf8 = iso->toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is destroyed on return.
    sqlite3_result_text(contexto, utf8.constData(), static_cast<int>(utf8.size()),
                        SQLITE_TRANSIENT);
}

bool TienePermisoDeEscritura(const QFileInfo& info) {
    // Honour the read-only attribute even for a user (root) whom the system
    // would let write anyway.
    // (WriteUser is the effective right of this process, so it is left out).
    const auto escritura =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // Needs both the process's own right and at least one permission bit: for root, a file with
    // mode 0444 is writable to the process yet has no write bit, so this gives false.
    return info.isWritable() && (info.permissions() & escritura);
}

// Binds `valor` at `posicion`. A text's UTF-8 bytes go into `textos`, which
// the caller keeps until the statement is reset and its parameters cleared:
// SQLite then reads them where they are instead of copying each one.
void Ligar(sqlite3_stmt* sentencia, int posicion, const QVariant& valor,
           std::vector<QByteArray>& textos) {
    // An invalid or null QVariant binds SQL NULL.
    if (!valor.isValid() || valor.isNull()) {
        sqlite3_bind_null(sentencia, posicion);
        return;
    }
    QString texto;
    switch (valor.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Bool:
        // Every integer-like type, bool included, binds as a 64-bit integer: true binds 1.
        sqlite3_bind_int64(sentencia, posicion, valor.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(sentencia, posicion, valor.toDouble());
        return;
    case QMetaType::QDateTime:
        texto = FechaSql::TextoIso(valor.toDateTime());
        break;
    case QMetaType::QDate:
        // A plain date binds as the ISO text of its midnight.
        texto = FechaSql::TextoIso(valor.toDate().startOfDay());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = valor.toByteArray();
        // The blob is copied because its bytes die with this branch.
        sqlite3_bind_blob(sentencia, posicion, bytes.constData(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT);
        return;
    }
    default:
        if (valor.metaType() == QMetaType::fromType<Moneda>()) {
            // A Moneda binds as its double value.
            sqlite3_bind_double(sentencia, posicion, valor.value<Moneda>().ADouble());
            return;
        }
        texto = valor.toString();
        break;
    }
    // Correr reserves textos for one entry per parameter, so pushing here never reallocates the
    // vector while earlier texts are bound.
    textos.push_back(texto.toUtf8());
    const QByteArray& utf8 = textos.back();
    sqlite3_bind_text(sentencia, posicion, utf8.constData(), static_cast<int>(utf8.size()),
                      SQLITE_STATIC);
}

} // namespace

// Empty esquema_ with esquemaDelRecurso_ set: CrearEsquema reads the schema resource, and
// Completar may add to existing files.
MotorSqlite::MotorSqlite() : MotorSqlite(QString()) {
    esquemaDelRecurso_ = true;
}

MotorSqlite::MotorSqlite(QString esquema)
    : esquema_(std::move(esquema)),
      traductor_([this](const QString& tabla, const QString& columna) {
          return ColumnaEsFecha(tabla, columna);
      }) {}

MotorSqlite::~MotorSqlite() {
    Cerrar();
}

// Returns the value of the first "Data Source" key, compared case-insensitively after collapsing
// inner blanks, trimmed and unquoted: `Data  source = "x y.db"` gives x y.db. Parts without '='
// are skipped; no such key gives an empty string.
QString MotorSqlite::RutaDeCadena(const QString& cadena) {
    for (const QString& parte : cadena.split(QLatin1Char(';'))) {
        const qsizetype igual = parte.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        const QString clave = parte.left(igual).simplified();
        if (clave.compare(QLatin1String("Data Source"), Qt::CaseInsensitive) != 0)
            continue;
        QString valor = parte.mid(igual + 1).trimmed();
        if (valor.size() >= 2 && valor.startsWith(QLatin1Char('"')) &&
            valor.endsWith(QLatin1Char('"')))
            valor = valor.mid(1, valor.size() - 2);
        return valor;
    }
    return {};
}

// Milliseconds from the environment variable when it holds an integer of zero or more; "abc" or
// "-1" give 5000, "0" gives no waiting at all.
int MotorSqlite::EsperaBloqueo() {
    bool ok = false;
    const int espera = qEnvironmentVariableIntValue("FENDRAL_ESPERA_BLOQUEO", &ok);
    return ok && espera >= 0 ? espera : EsperaOcupado;
}

// Installs the handler with this engine as its context; it replaces any busy timeout set on the
// handle.
void MotorSqlite::EsperarBloqueos() {
    sqlite3_busy_handler(db_, &MotorSqlite::Ocupado, this);
}

// The pauses of SQLite's own busy timeout: short at first, then a tenth of a
// second, until the wait is spent.
int MotorSqlite::Ocupado(void* motor, int intentos) {
    // Previas holds the running total of the pauses before each attempt: 0, then 1, then 1 + 2 =
    // 3, and so on.
    static constexpr int Pausas[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    static constexpr int Previas[] = {0, 1, 3, 8, 18, 33, 53, 78, 103, 128, 178, 228};
    constexpr int Cantidad = static_cast<int>(sizeof Pausas / sizeof Pausas[0]);
    const int espera = EsperaBloqueo();
    // Past the table every pause is 100 ms, and the time already spent grows by 100 per attempt:
    // attempt 12 has spent 228 + 100 = 328.
    int pausa = intentos < Cantidad ? Pausas[intentos] : Pausas[Cantidad - 1];
    const int previa = intentos < Cantidad ? Previas[intentos]
                                           : Previas[Cantidad - 1] +
                                                 Pausas[Cantidad - 1] * (intentos - Cantidad + 1);
    // The last pause is cut so the total equals the wait: with a wait of 300, attempt 11 (spent
    // 228) sleeps 72, and attempt 12 (spent 328) gets a pause of -28, returns 0, and SQLite
    // reports the statement busy. A wait of 0 gives up on the first attempt.
    if (previa + pausa > espera)
        pausa = espera - previa;
    if (pausa <= 0)
        return 0;
    static_cast<const MotorSqlite*>(motor)->AnunciarEspera();
    sqlite3_sleep(pausa);
    return 1;
}

// Only where a long writer has asked (the file exists) is a wait announced:
// a file that is not a base of ours gets nothing beside it.
void MotorSqlite::AnunciarEspera() const {
    // A null times array sets the file's times to now; a missing file just makes the call fail, so
    // waiters never create the file.
    if (!archivoEspera_.isEmpty())
        utimensat(AT_FDCWD, archivoEspera_.constData(), nullptr, 0);
}

// Whether the "-espera" file was touched at or after `desde`, milliseconds since the epoch
// compared with its modification time; empty when closed, when stat fails other than by absence,
// or when the file cannot be created.
std::optional<bool> MotorSqlite::OtroEsperoDesde(qint64 desde) const {
    if (!db_ || archivoEspera_.isEmpty())
        return std::nullopt;
    struct stat datos {};
    if (stat(archivoEspera_.constData(), &datos) != 0) {
        if (errno != ENOENT)
            return std::nullopt;
        // From now on the stations that wait say so. A folder this station
        // cannot write leaves the writer to its short intervals.
        const int archivo = open(archivoEspera_.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (archivo < 0)
            return std::nullopt;
        close(archivo);
        return false;
    }
    const qint64 tocado = static_cast<qint64>(datos.st_mtim.tv_sec) * 1000 +
                          static_cast<qint64>(datos.st_mtim.tv_nsec) / 1000000;
    return tocado >= desde;
}

// Records the error and closes, leaving db_ null; it always returns false so callers can return
// its result.
bool MotorSqlite::AbrirFalla(ColeccionErrores& errores, const QString& descripcion, int codigo) {
    errores.Agregar(ErroresSqlite::DeApertura(descripcion, codigo));
    Cerrar();
    return false;
}

bool MotorSqlite::Abrir(const QString& cadenaConexion, ColeccionErrores& errores) {
    Cerrar();
    const QString ruta = RutaDeCadena(cadenaConexion);
    if (ruta.isEmpty())
        return AbrirFalla(errores,
                          QStringLiteral("La cadena de conexión no indica el archivo de la base de "
                                         "datos (Data Source)."),
                          SQLITE_MISUSE);
    const QFileInfo info(ruta);
    const bool existe = info.exists();
    // A missing file or an empty regular file takes the schema; only a file this call creates is
    // removed when that fails.
    const bool nuevo = !existe || (info.isFile() && info.size() == 0);
    if (!Verificar(ruta, existe, errores))
        return false;
    // A connection is only ever used by one thread at a time: SQLite's own
    // lock, taken on every value read, would guard nothing.
    const int modo =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (existe ? 0 : SQLITE_OPEN_CREATE);
    const QByteArray rutaUtf8 = QFile::encodeName(ruta);
    // The handle can be set even when opening fails; it is read for the message and then closed by
    // AbrirFalla.
    if (sqlite3_open_v2(rutaUtf8.constData(), &db_, modo, nullptr) != SQLITE_OK) {
        const QString mensaje = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
        return AbrirFalla(
            errores, QStringLiteral("No se puede abrir el archivo '%1'. (%2)").arg(ruta, mensaje),
            db_ ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Set before the busy handler goes in, so waits during the probe below can already be
    // announced.
    archivoEspera_ = rutaUtf8 + "-espera";
    // A name in brackets becomes a quoted name; a column that does not exist
    // must fail as on the server ("invalid column"), not read as a text.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    EsperarBloqueos();
    if (!nuevo) {
        // Read and lock before anything writes: a file that is not ours, or
        // that another program is writing, is left exactly as it was.
        int rc = sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        // Extended codes are on, so the low byte is kept to compare with the primary codes.
        const int primario = rc & 0xff;
        if (primario == SQLITE_NOTADB)
            return AbrirFalla(
                errores, QStringLiteral("El archivo '%1' no es una base de datos.").arg(ruta), rc);
        if (primario == SQLITE_BUSY || primario == SQLITE_LOCKED)
            return AbrirFalla(
                errores,
                QStringLiteral("El archivo '%1' está bloqueado por otro programa.").arg(ruta), rc);
        if (primario == SQLITE_READONLY)
            return AbrirFalla(
                errores, QStringLiteral("El archivo '%1' no se puede escribir.").arg(ruta), rc);
        if (rc != SQLITE_OK)
            return AbrirFalla(errores,
                              QStringLiteral("No se puede abrir el archivo '%1'. (%2)")
                                  .arg(ruta, QString::fromUtf8(sqlite3_errmsg(db_))),
                              rc);
    }
    Configurar();
    if (nuevo && !CrearEsquema(ruta, errores)) {
        Cerrar();
        if (!existe)
            QFile::remove(ruta);
        return false;
    }
    // Only an engine built with the resource schema brings existing files up to date.
    if (!nuevo && esquemaDelRecurso_ && !Completar(ruta, errores)) {
        Cerrar();
        return false;
    }
    LeerEsquema();
    return true;
}

// Returns true without changing anything when the marker table in the query is absent, when that
// query cannot be prepared, or when the resource is missing; only a failing script is an error,
// and it is rolled back.
bool MotorSqlite::Completar(const QString& ruta, ColeccionErrores& errores) {
    // Only a database of this program is brought up to date: another
    // program's file is left exactly as it was.
    {
        sqlite3_stmt* crudo = nullptr;
        sqlite3_prepare_v2(db_,
                           "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = "
                           "'V_MV_TARJETAS' COLLATE NOCASE",
                           -1, &crudo, nullptr);
        const SentenciaPreparada propia(crudo);
        if (!propia || sqlite3_step(propia.get()) != SQLITE_ROW)
            return true;
    }
    RegistrarRecursoEsquema();
    QFile recurso(QStringLiteral(":/sql/agregados.sql"));
    if (!recurso.open(QIODevice::ReadOnly))
        return true;
    // The "\n;" ends a last statement with no semicolon, or a final comment line, before COMMIT is
    // reached.
    const QByteArray script = QByteArrayLiteral("BEGIN IMMEDIATE;\n") + recurso.readAll() +
                              QByteArrayLiteral("\n;COMMIT;");
    char* mensaje = nullptr;
    const int rc = sqlite3_exec(db_, script.constData(), nullptr, nullptr, &mensaje);
    if (rc == SQLITE_OK)
        return true;
    const QString texto = QString::fromUtf8(mensaje);
    // The message from sqlite3_exec is freed with sqlite3_free, the allocator that made it.
    sqlite3_free(mensaje);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    errores.Agregar(ErroresSqlite::DeApertura(
        QStringLiteral("No se pudo poner al día el esquema de la base de datos '%1'. (%2)")
            .arg(ruta, texto),
        rc));
    return false;
}

// The checks run in this order: a directory at the path, an unwritable existing file, a missing
// folder, an unwritable folder; each failure closes through AbrirFalla.
bool MotorSqlite::Verificar(const QString& ruta, bool existe, ColeccionErrores& errores) {
    const QFileInfo info(ruta);
    const QFileInfo carpeta(info.absolutePath());
    if (existe && info.isDir())
        return AbrirFalla(errores,
                          QStringLiteral("El archivo '%1' no es una base de datos.").arg(ruta),
                          SQLITE_NOTADB);
    if (existe && !TienePermisoDeEscritura(info))
        return AbrirFalla(errores,
                          QStringLiteral("El archivo '%1' no se puede escribir.").arg(ruta),
                          SQLITE_READONLY);
    if (!carpeta.isDir())
        return AbrirFalla(
            errores, QStringLiteral("La carpeta '%1' no existe.").arg(carpeta.absoluteFilePath()),
            SQLITE_CANTOPEN);
    // The journal files live beside the database.
    if (!TienePermisoDeEscritura(carpeta))
        return AbrirFalla(errores,
                          existe
                              ? QStringLiteral("El archivo '%1' no se puede escribir: su carpeta "
                                               "es de solo lectura.")
                                    .arg(ruta)
                              : QStringLiteral("No se puede crear el archivo '%1': su carpeta es "
                                               "de solo lectura.")
                                    .arg(ruta),
                          SQLITE_READONLY);
    return true;
}

void MotorSqlite::Configurar() {
    // WAL: a committed transaction costs one sync instead of several; FULL
    // keeps every committed transaction through a power cut.
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    EsperarBloqueos();
    // Declared deterministic, so SQLite accepts fecha_iso in index expressions and may evaluate it
    // once for constant arguments.
    sqlite3_create_function_v2(db_, "fecha_iso", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               FuncionFechaIso, nullptr, nullptr, nullptr);
}

bool MotorSqlite::CrearEsquema(const QString& ruta, ColeccionErrores& errores) {
    // An engine given its own schema text uses it as is; an empty one still yields a valid empty
    // transaction.
    QString esquema = esquema_;
    if (esquemaDelRecurso_) {
        RegistrarRecursoEsquema();
        QFile recurso(QStringLiteral(":/sql/esquema.sql"));
        if (!recurso.open(QIODevice::ReadOnly)) {
            errores.Agregar(ErroresSqlite::DeApertura(
                QStringLiteral("No se encuentra el esquema de la base de datos."),
                SQLITE_NOTFOUND));
            return false;
        }
        esquema = QString::fromUtf8(recurso.readAll());
    }
    // A plain BEGIN is enough here: the file has just been found new and empty.
    const QByteArray script =
        QByteArrayLiteral("BEGIN;\n") + esquema.toUtf8() + QByteArrayLiteral("\n;COMMIT;");
    char* mensaje = nullptr;
    const int rc = sqlite3_exec(db_, script.constData(), nullptr, nullptr, &mensaje);
    if (rc == SQLITE_OK)
        return true;
    const QString texto = QString::fromUtf8(mensaje);
    sqlite3_free(mensaje);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    errores.Agregar(ErroresSqlite::DeApertura(
        QStringLiteral("No se pudo crear el esquema de la base de datos '%1'. (%2)")
            .arg(ruta, texto),
        rc));
    return false;
}

void MotorSqlite::LeerEsquema() {
    // Templates, the cached insert and the remembered column layouts depend on the catalogue, so
    // they are dropped with it.
    tablas_.clear();
    // Which columns hold dates decides how literals are translated.
    plantillas_.Vaciar();
    insercion_ = {};
    columnas_.clear();
    sqlite3_stmt* crudo = nullptr;
    // The escape makes '_' literal, so only SQLite's own tables beginning "sqlite_" are left out.
    sqlite3_prepare_v2(db_,
                       "SELECT name, type FROM sqlite_master WHERE type IN ('table','view') "
                       "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                       -1, &crudo, nullptr);
    SentenciaPreparada lista(crudo);
    while (lista && sqlite3_step(lista.get()) == SQLITE_ROW) {
        InfoTabla info;
        info.Nombre =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(lista.get(), 0)));
        info.EsVista = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(lista.get(), 1)),
                               "view") == 0;
        const QByteArray pragma =
            ("PRAGMA table_info(" + Entrecomillado(info.Nombre) + ")").toUtf8();
        sqlite3_stmt* columnasCrudo = nullptr;
        sqlite3_prepare_v2(db_, pragma.constData(), -1, &columnasCrudo, nullptr);
        SentenciaPreparada columnas(columnasCrudo);
        bool claveCompuesta = false;
        while (columnas && sqlite3_step(columnas.get()) == SQLITE_ROW) {
            const QString nombre = QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(columnas.get(), 1)));
            const QString tipo = QString::fromUtf8(reinterpret_cast<const char*>(
                                                       sqlite3_column_text(columnas.get(), 2)))
                                     .toUpper();
            // EsFecha holds every column, date or not, so InfoIgualdad also uses it as the set of
            // known columns.
            info.EsFecha.insert(nombre.toUpper(), tipo.contains(QLatin1String("DATE")) ||
                                                      tipo.contains(QLatin1String("TIME")));
            // table_info's column 5 is the column's position in the primary key, 0 when outside
            // it. Only a one-column key declared exactly INTEGER becomes the rowid alias; "INT" or
            // "BIGINT" do not.
            const int clave = sqlite3_column_int(columnas.get(), 5);
            if (clave == 1 && tipo == QLatin1String("INTEGER"))
                info.Rowid = nombre.toUpper();
            else if (clave > 1)
                claveCompuesta = true;
            if (tipo.contains(QLatin1String("CHAR")) || tipo.contains(QLatin1String("TEXT"))) {
                // Width of a declared text: "VARCHAR(20)" gives 20, "TEXT" gives 0.
                static const QRegularExpression largo(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
                const QRegularExpressionMatch m = largo.match(tipo);
                info.AnchoTexto.insert(nombre.toUpper(), m.hasMatch() ? m.captured(1).toInt() : 0);
            }
        }
        if (claveCompuesta)
            info.Rowid.clear();
        // Keyed by upper-case name, so lookups ignore case.
        tablas_.insert(info.Nombre.toUpper(), info);
    }
    LeerIndicesRecortados();
}

// The columns that an index keeps trimmed: an equality on them is written as
// that index's key (IgualdadSinBlancos).
void MotorSqlite::LeerIndicesRecortados() {
    sqlite3_stmt* crudo = nullptr;
    sqlite3_prepare_v2(db_,
                       "SELECT tbl_name, sql FROM sqlite_master WHERE type = 'index' "
                       "AND sql IS NOT NULL",
                       -1, &crudo, nullptr);
    SentenciaPreparada indices(crudo);
    while (indices && sqlite3_step(indices.get()) == SQLITE_ROW) {
        const QString tabla =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(indices.get(), 0)));
        const SecuenciaTokens s(QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(indices.get(), 1))));
        int abre = 0;
        while (abre < s.Tam() && !s[abre].EsPalabra(u"ON"))
            ++abre;
        while (s.Valido(abre) && !s.EsSimbolo(abre, u"("))
            abre = s.Siguiente(abre);
        const int cierra = s.Valido(abre) ? s.Pareja(abre) : -1;
        if (cierra < 0)
            continue;
        const auto info = tablas_.find(tabla.toUpper());
        if (info == tablas_.end())
            continue;
        for (const auto& [desde, hasta] : s.Argumentos(abre, cierra))
            if (const auto columna = IgualdadSinBlancos::ColumnaRecortada(s.Texto(desde, hasta)))
                info->Recortadas.insert(columna->toUpper());
    }
}

// Three answers: true, false, or empty when the table or column is unknown; callers that must
// decide use value_or(false).
std::optional<bool> MotorSqlite::ColumnaEsFecha(const QString& tabla,
                                                const QString& columna) const {
    const auto info = tablas_.constFind(tabla.toUpper());
    if (info == tablas_.constEnd())
        return std::nullopt;
    const auto esFecha = info->EsFecha.constFind(columna.toUpper());
    if (esFecha == info->EsFecha.constEnd())
        return std::nullopt;
    return *esFecha;
}

// A column's declared text length (0: none; -1 for a column that holds no
// text) and its trimmed index; empty when the table or the column is unknown.
std::optional<IgualdadSinBlancos::Columna> MotorSqlite::InfoIgualdad(const QString& tabla,
                                                                     const QString& columna) const {
    const auto info = tablas_.constFind(tabla.toUpper());
    const QString nombre = columna.toUpper();
    if (info == tablas_.constEnd() || !info->EsFecha.contains(nombre))
        return std::nullopt;
    return IgualdadSinBlancos::Columna{info->AnchoTexto.value(nombre, -1),
                                       info->Recortadas.contains(nombre)};
}

// Every cache and the catalogue are emptied before the handle is closed; with db_ null it can be
// called again, as Abrir and the destructor do.
void MotorSqlite::Cerrar() {
    cache_.Vaciar();
    plantillas_.Vaciar();
    insercion_ = {};
    columnas_.clear();
    tablas_.clear();
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
    archivoEspera_.clear();
}

// Reads the connection's latest error, so it must run right after the failing call, before
// anything else uses db_.
void MotorSqlite::RegistrarFalla(ColeccionErrores& errores) const {
    errores.Agregar(ErroresSqlite::DeSentencia(sqlite3_extended_errcode(db_),
                                               QString::fromUtf8(sqlite3_errmsg(db_))));
}

// Every statement runs here. A reusable text is first sought in cache_; otherwise it is prepared
// and its tail examined. Parameters are bound from position 1, AlPreparar sees the statement
// before its first step, each row goes to Fila, and only SQLITE_DONE counts as success. The
// statement is reset and, when reusable and single, returned to the cache.
bool MotorSqlite::Correr(const FormaParametrizada& forma, ColeccionErrores& errores,
                         const Receptor& receptor, long* afectados) {
    SentenciaPreparada sentencia = forma.Reutilizable ? cache_.Tomar(forma.Texto) : nullptr;
    // Only a text that is one statement is kept: a kept one is never checked
    // again.
    bool masSentencias = false;
    if (sentencia) {
        ++reutilizadas_;
    } else {
        const QByteArray utf8 = forma.Texto.toUtf8();
        const char* cola = nullptr;
        sqlite3_stmt* crudo = nullptr;
        if (sqlite3_prepare_v2(db_, utf8.constData(), static_cast<int>(utf8.size()), &crudo,
                               &cola) != SQLITE_OK) {
            RegistrarFalla(errores);
            return false;
        }
        sentencia.reset(crudo);
        // A nonblank tail may still be comments only: "SELECT 1; -- fin" leaves " -- fin", which
        // RestoVacio finds empty, so the text counts as one statement.
        masSentencias = !QByteArray(cola).trimmed().isEmpty() && !RestoVacio(cola);
        if (masSentencias && receptor.UnaSentencia) {
            errores.Agregar(ErroresSqlite::DeVariasSentencias());
            return false;
        }
        // Several statements without parameters run one by one; with parameters, only the first
        // statement is run here.
        if (masSentencias && forma.Parametros.isEmpty())
            return CorrerSinPreparar(forma.Texto, errores, afectados);
        if (!sentencia)
            return true; // only blanks or comments
    }
    std::vector<QByteArray> textos;
    textos.reserve(static_cast<size_t>(forma.Parametros.size()));
    for (int i = 0; i < forma.Parametros.size(); ++i)
        Ligar(sentencia.get(), i + 1, forma.Parametros[i], textos);
    if (receptor.AlPreparar)
        receptor.AlPreparar(sentencia.get());
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(sentencia.get())) == SQLITE_ROW) {
        if (receptor.Fila)
            receptor.Fila(sentencia.get());
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok)
        RegistrarFalla(errores);
    // Changes are added to what afectados already holds, and only for writes, since SQLite's count
    // would otherwise repeat an earlier write's.
    if (ok && afectados && forma.Escritura)
        *afectados += static_cast<long>(sqlite3_changes64(db_));
    sqlite3_reset(sentencia.get());
    if (forma.Reutilizable && !masSentencias)
        cache_.Devolver(forma.Texto, std::move(sentencia));
    return ok;
}

// True only when the tail prepares cleanly into no statement, meaning it holds blanks or comments
// alone.
bool MotorSqlite::RestoVacio(const char* cola) const {
    sqlite3_stmt* crudo = nullptr;
    const char* despues = nullptr;
    // Preparing compiles without running: a further statement shows as a
    // statement (or as an error), blanks and comments as none.
    const int rc = sqlite3_prepare_v2(db_, cola, -1, &crudo, &despues);
    const SentenciaPreparada otra(crudo);
    return rc == SQLITE_OK && !otra;
}

// A text that SQLite sees as several statements: run them one by one.
bool MotorSqlite::CorrerSinPreparar(const QString& sqlite, ColeccionErrores& errores,
                                    long* afectados) {
    const QByteArray utf8 = sqlite.toUtf8();
    const char* resto = utf8.constData();
    bool ok = true;
    while (resto && *resto) {
        sqlite3_stmt* crudo = nullptr;
        const char* cola = nullptr;
        if (sqlite3_prepare_v2(db_, resto, -1, &crudo, &cola) != SQLITE_OK) {
            RegistrarFalla(errores);
            return false;
        }
        SentenciaPreparada sentencia(crudo);
        resto = cola;
        // A stretch of blanks or comments gives no statement; the loop ends when the tail reaches
        // the closing NUL.
        if (!sentencia)
            continue;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(sentencia.get())) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            RegistrarFalla(errores);
            ok = false;
        } else if (afectados &&
                   FormaParametrizada::Escribe(QString::fromUtf8(sqlite3_sql(crudo)))) {
            *afectados += static_cast<long>(sqlite3_changes64(db_));
        }
    }
    return ok;
}

// After DDL the catalogue is read again, so date columns, widths and rowid aliases follow the new
// schema.
bool MotorSqlite::EjecutarTraducida(const QString& sqlite, long& afectados,
                                    ColeccionErrores& errores) {
    if (sqlite.trimmed().isEmpty())
        return true;
    const FormaParametrizada forma = FormaParametrizada::Desde(sqlite);
    const bool ok = Correr(forma, errores, {}, &afectados);
    if (ok && forma.Definicion)
        LeerEsquema();
    return ok;
}

// In SQLite's dialect, and comparing text as the suite's server does.
QString MotorSqlite::Traducir(const QString& sentencia, QStringList* enFecha) const {
    return IgualdadSinBlancos::Reescribir(traductor_.Traducir(sentencia, enFecha), igualdad_,
                                          [this](const QString& tabla, const QString& columna) {
                                              return InfoIgualdad(tabla, columna);
                                          });
}

// A script of one statement that is neither empty nor DDL, translated; empty
// otherwise.
std::optional<CachePlantillas::Traduccion> MotorSqlite::TraducirUnica(const QString& script,
                                                                      QStringList* enFecha) const {
    // A script splitting into more or fewer than one statement is not templated.
    const QStringList sentencias = TraductorSqlite::DividirLote(script);
    if (sentencias.size() != 1)
        return std::nullopt;
    const QString sqlite = Traducir(sentencias.front(), enFecha);
    FormaParametrizada forma = FormaParametrizada::Desde(sqlite);
    if (forma.Texto.trimmed().isEmpty() || !forma.Reutilizable)
        return std::nullopt;
    return CachePlantillas::Traduccion{std::move(forma), {}};
}

// Zeroes afectados. The 'E' tag keeps this template cache apart from the query tags 'C' and 'A'
// for the same text. Scripts that cannot be templated are split and each statement is translated
// and run; a failure does not stop the others except a failed BEGIN IMMEDIATE.
bool MotorSqlite::Ejecutar(const QString& script, long& afectados, ColeccionErrores& errores) {
    afectados = 0;
    if (!db_) {
        errores.Agregar(ErroresSqlite::DeApertura(QStringLiteral("La conexión no está abierta."),
                                                  SQLITE_MISUSE));
        return false;
    }
    const auto unica =
        plantillas_.Formar(QLatin1Char('E'), script, [this](const QString& texto, QStringList* f) {
            return TraducirUnica(texto, f);
        });
    if (unica)
        return Correr(unica->Forma, errores, {}, &afectados);
    bool ok = true;
    for (const QString& sentencia : TraductorSqlite::DividirLote(script)) {
        const QString traducida = Traducir(sentencia);
        if (EjecutarTraducida(traducida, afectados, errores))
            continue;
        ok = false;
        // What follows would run outside the transaction its caller meant.
        if (traducida == InicioTransaccion)
            break;
    }
    return ok;
}

// The one table that a plain SELECT reads, when it is a table with row keys;
// empty otherwise.
QString MotorSqlite::TablaActualizable(const QString& sqlite) const {
    const auto info = tablas_.constFind(PalabrasSql::TablaUnicaDeSelect(sqlite).toUpper());
    if (info == tablas_.constEnd() || info->EsVista)
        return {};
    return info->Nombre;
}

// Leer creates the reader; with a base table, Terminar keeps its name and the row keys in the
// result.
std::optional<ResultadoConsulta> MotorSqlite::Consultar(const QString& sentencia, bool actualizable,
                                                        ColeccionErrores& errores) {
    std::optional<LectorResultado> lector;
    const std::optional<QString> tabla = Leer(sentencia, actualizable, errores, lector,
                                              [&lector](sqlite3_stmt* st) { lector->Leer(st); });
    if (!tabla)
        return std::nullopt;
    return lector->Terminar(*tabla);
}

// Never updatable; the row given to the callback lives in the reader's buffer and is valid only
// during that call.
bool MotorSqlite::Recorrer(const QString& sentencia, const ReceptorFilas& fila,
                           ColeccionErrores& errores) {
    std::optional<LectorResultado> lector;
    return Leer(sentencia, false, errores, lector,
                [&lector, &fila](sqlite3_stmt* st) {
                    fila(lector->Columnas(), lector->LeerSuelta(st));
                })
        .has_value();
}

// Returns the base table name (empty when not updatable) on success. Translation uses the template
// cache and falls back to translating directly, which always gives a value. The reader is created
// before Correr so the receptor's lambdas, holding it by reference, see it.
std::optional<QString> MotorSqlite::Leer(const QString& sentencia, bool actualizable,
                                         ColeccionErrores& errores,
                                         std::optional<LectorResultado>& lectorLeido,
                                         const std::function<void(sqlite3_stmt*)>& fila) {
    if (!db_) {
        errores.Agregar(ErroresSqlite::DeApertura(QStringLiteral("La conexión no está abierta."),
                                                  SQLITE_MISUSE));
        return std::nullopt;
    }
    const auto traducir = [this, actualizable](const QString& texto, QStringList* enFecha) {
        return TraducirConsulta(texto, actualizable, enFecha);
    };
    auto traduccion =
        plantillas_.Formar(actualizable ? QLatin1Char('A') : QLatin1Char('C'), sentencia, traducir);
    if (!traduccion)
        traduccion = traducir(sentencia, nullptr);
    const QString& tabla = traduccion->Tabla;
    LectorResultado& lector = lectorLeido.emplace(!tabla.isEmpty());
    const QString& texto = traduccion->Forma.Texto;
    Receptor receptor;
    // A text seen before reuses its declared columns; a new one reads the declarations and stores
    // them, type 0 included, so each run still types undeclared columns from its own values.
    receptor.AlPreparar = [this, &lector, &texto](sqlite3_stmt* st) {
        const auto conocidas = columnas_.constFind(texto);
        if (conocidas != columnas_.constEnd()) {
            lector.Preparar(st, &*conocidas);
            return;
        }
        lector.Preparar(st);
        if (columnas_.size() >= MaximoColumnasGuardadas)
            columnas_.clear();
        columnas_.insert(texto, lector.Declaradas());
    };
    receptor.Fila = fila;
    // A query must be one statement; a text with more is rejected as an error.
    receptor.UnaSentencia = true;
    if (!Correr(traduccion->Forma, errores, receptor, nullptr))
        return std::nullopt;
    return tabla;
}

std::optional<CachePlantillas::Traduccion>
MotorSqlite::TraducirConsulta(const QString& sentencia, bool actualizable,
                              QStringList* enFecha) const {
    QString sqlite = Traducir(sentencia, enFecha);
    const QString tabla = actualizable ? TablaActualizable(sqlite) : QString();
    if (!tabla.isEmpty()) {
        // Appends to the first token, the SELECT: "SELECT a FROM t" becomes "SELECT rowid AS
        // __clave, a FROM t", so column 0 is the key the reader keeps apart.
        SecuenciaTokens s(sqlite);
        const int select = s.Siguiente(-1);
        s[select].Texto += QStringLiteral(" rowid AS %1,").arg(ColumnaClave);
        sqlite = s.Texto();
    }
    return CachePlantillas::Traduccion{FormaParametrizada::Desde(sqlite), tabla};
}

// An insert with fields and enough values takes the cached statement for this table and field
// list; anything else builds its text here, pairing fields and values up to the shorter list. A
// string bound for a date column becomes ISO text when FechaSql::Iso reads it and stays as given
// otherwise. claveNueva only receives a value on an insert.
bool MotorSqlite::GrabarFila(const QString& tabla, std::optional<qint64> clave,
                             const QStringList& campos, const QVector<QVariant>& valores,
                             ColeccionErrores& errores, qint64* claveNueva) {
    if (!db_) {
        errores.Agregar(ErroresSqlite::DeApertura(QStringLiteral("La conexión no está abierta."),
                                                  SQLITE_MISUSE));
        return false;
    }
    if (!clave && !campos.isEmpty() && campos.size() <= valores.size()) {
        // The cached form is copied, so setting its parameters leaves insercion_ untouched; values
        // beyond the field count are dropped.
        FormaParametrizada forma = FormaInsercion(tabla, campos);
        forma.Parametros = valores.mid(0, campos.size());
        for (qsizetype i = 0; i < campos.size(); ++i) {
            QVariant& valor = forma.Parametros[i];
            // EnFecha was built from the same field list, so its positions match the parameters.
            if (!insercion_.EnFecha[static_cast<size_t>(i)] || valor.typeId() != QMetaType::QString)
                continue;
            valor = insercion_.FechaGuardada(valor.toString());
        }
        if (!Correr(forma, errores, {}, nullptr))
            return false;
        if (claveNueva)
            *claveNueva = sqlite3_last_insert_rowid(db_);
        return true;
    }
    FormaParametrizada forma;
    QStringList nombres;
    for (int i = 0; i < campos.size() && i < valores.size(); ++i) {
        nombres.append(Entrecomillado(campos[i]));
        QVariant valor = valores[i];
        // Typed dates reach a date column as stored text, like a literal would.
        if (valor.typeId() == QMetaType::QString &&
            ColumnaEsFecha(tabla, campos[i]).value_or(false))
            valor = FechaSql::Iso(valor.toString()).value_or(valor.toString());
        forma.Parametros.append(valor);
    }
    if (clave) {
        QStringList asignaciones;
        for (const QString& nombre : nombres)
            asignaciones.append(nombre + QStringLiteral(" = ?"));
        // An update with no fields writes nothing and succeeds.
        if (asignaciones.isEmpty())
            return true;
        forma.Texto = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                          .arg(Entrecomillado(tabla), asignaciones.join(QStringLiteral(", ")));
        forma.Parametros.append(QVariant(static_cast<qlonglong>(*clave)));
    } else if (nombres.isEmpty()) {
        forma.Texto = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Entrecomillado(tabla));
    } else {
        QStringList marcas;
        for (int i = 0; i < nombres.size(); ++i)
            marcas.append(QStringLiteral("?"));
        forma.Texto = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(Entrecomillado(tabla), nombres.join(QStringLiteral(", ")),
                               marcas.join(QStringLiteral(", ")));
    }
    if (!Correr(forma, errores, {}, nullptr))
        return false;
    if (!clave && claveNueva)
        *claveNueva = sqlite3_last_insert_rowid(db_);
    return true;
}

// Maps each returned column to where its value comes from without RETURNING: its index among the
// group's columns, or -1 for the table's rowid alias on an insert, taken from the new rowid.
// Columnas [NOMBRE], Devueltas [id] with rowid alias ID on an insert gives [-1]. Any other column
// makes it empty, meaning RETURNING is needed.
std::optional<std::vector<int>> MotorSqlite::OrigenDevueltas(const GrupoFilas& grupo) const {
    const auto info = tablas_.constFind(grupo.Tabla.toUpper());
    const QString rowid = info == tablas_.constEnd() ? QString() : info->Rowid;
    const bool insertar = grupo.Tipo == GrupoFilas::Orden::Insertar;
    std::vector<int> origen;
    for (const QString& devuelta : grupo.Devueltas) {
        const auto propia =
            std::find_if(grupo.Columnas.cbegin(), grupo.Columnas.cend(), [&](const QString& c) {
                return c.compare(devuelta, Qt::CaseInsensitive) == 0;
            });
        if (propia != grupo.Columnas.cend())
            origen.push_back(static_cast<int>(propia - grupo.Columnas.cbegin()));
        else if (insertar && !rowid.isEmpty() && devuelta.compare(rowid, Qt::CaseInsensitive) == 0)
            origen.push_back(-1);
        else
            return std::nullopt;
    }
    return origen;
}

// Empty when there is nothing to write, when an update assigns nothing, or when the table or
// columns are missing; CorrerGrupo then uses Motor's own path. The placeholders follow the
// parameter order CorrerGrupo binds.
QString MotorSqlite::SentenciaGrupo(const GrupoFilas& grupo) const {
    if (grupo.Tabla.isEmpty() || grupo.Columnas.isEmpty() || grupo.Filas.empty())
        return {};
    QStringList devueltas;
    for (const QString& d : grupo.Devueltas)
        devueltas.append(Entrecomillado(d));
    // RETURNING costs SQLite a table of its own for every row: the values
    // are taken from the row or the new rowid when they can be.
    const QString devolver =
        devueltas.isEmpty() || OrigenDevueltas(grupo)
            ? QString()
            : QStringLiteral(" RETURNING ") + devueltas.join(QStringLiteral(", "));
    if (grupo.Tipo == GrupoFilas::Orden::Insertar) {
        QStringList columnas;
        QStringList marcas;
        for (const QString& c : grupo.Columnas) {
            columnas.append(Entrecomillado(c));
            marcas.append(QStringLiteral("?"));
        }
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(Entrecomillado(grupo.Tabla), columnas.join(QStringLiteral(", ")),
                        marcas.join(QStringLiteral(", "))) +
               devolver;
    }
    // The fixed values first, then the row's own, then its key.
    QStringList asignaciones;
    // A fixed column is only used when it has a value.
    for (int i = 0; i < grupo.Fijas.size() && i < grupo.ValoresFijos.size(); ++i)
        asignaciones.append(Entrecomillado(grupo.Fijas[i]) + QStringLiteral(" = ?"));
    for (int c = 1; c < grupo.Columnas.size(); ++c)
        asignaciones.append(Entrecomillado(grupo.Columnas[c]) + QStringLiteral(" = ?"));
    if (asignaciones.isEmpty())
        return {};
    QString condicion;
    if (!grupo.Condicion.trimmed().isEmpty())
        condicion = QStringLiteral(" AND (") + grupo.Condicion + QLatin1Char(')');
    // Fijas [ESTADO], Columnas [ID, NOMBRE], Condicion "x > 0" gives: UPDATE "T" SET "ESTADO" = ?,
    // "NOMBRE" = ? WHERE "ID" = ? AND (x > 0).
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
               .arg(Entrecomillado(grupo.Tabla), asignaciones.join(QStringLiteral(", ")),
                    Entrecomillado(grupo.Columnas.front())) +
           condicion + devolver;
}

// Runs the group's statement once per row inside the savepoint "grupo_filas"; any failure rolls
// back to it and releases it, dropping errors from that undo so the first error is the one
// reported. Returned values come from the rows and new rowids when OrigenDevueltas can map them,
// or are read from RETURNING otherwise.
std::optional<ResultadoConsulta> MotorSqlite::CorrerGrupo(const GrupoFilas& grupo,
                                                          const QString& sentencia,
                                                          ColeccionErrores& errores) {
    if (sentencia.isEmpty())
        return Motor::CorrerGrupo(grupo, sentencia, errores);
    // A typed date reaches a date column as stored text, as GrabarFila does.
    std::vector<bool> enFecha;
    for (const QString& columna : grupo.Columnas)
        enFecha.push_back(ColumnaEsFecha(grupo.Tabla, columna).value_or(false));
    const auto fecha = [](const QVariant& v, bool esFecha) {
        if (esFecha && v.typeId() == QMetaType::QString)
            return QVariant(FechaSql::Iso(v.toString()).value_or(v.toString()));
        return v;
    };
    const bool insertar = grupo.Tipo == GrupoFilas::Orden::Insertar;
    QVector<QVariant> fijos;
    for (int i = 0; !insertar && i < grupo.Fijas.size() && i < grupo.ValoresFijos.size(); ++i)
        fijos.append(fecha(grupo.ValoresFijos[i],
                           ColumnaEsFecha(grupo.Tabla, grupo.Fijas[i]).value_or(false)));
    ResultadoConsulta resultado;
    // Values built here are listed as BigInt columns; a result read from RETURNING takes its types
    // from the reader instead.
    for (const QString& d : grupo.Devueltas)
        resultado.Columnas.append(ColumnaResultado{d, TipoAdo::BigInt});
    // What only RETURNING can give is read as any result is.
    std::optional<LectorResultado> lector;
    // Only the first execution prepares the reader; later rows append to the same result.
    const Receptor receptor{[&lector](sqlite3_stmt* st) {
                                if (lector)
                                    return;
                                lector.emplace(false);
                                lector->Preparar(st);
                            },
                            [&lector](sqlite3_stmt* st) { lector->Leer(st); }, true};
    const auto origen =
        grupo.Devueltas.isEmpty() ? std::optional<std::vector<int>>() : OrigenDevueltas(grupo);
    const QString punto = QStringLiteral("grupo_filas");
    if (!MarcarPunto(punto, errores))
        return std::nullopt;
    FormaParametrizada forma;
    forma.Texto = sentencia;
    forma.Escritura = true;
    for (const QVector<QVariant>& fila : grupo.Filas) {
        forma.Parametros = fijos;
        // Parameters follow SentenciaGrupo's order: fixed values, columns from the second (or the
        // first on insert), then the key; a missing cell binds NULL.
        for (int c = insertar ? 0 : 1; c < grupo.Columnas.size(); ++c)
            forma.Parametros.append(fecha(fila.value(c), enFecha[static_cast<size_t>(c)]));
        if (!insertar)
            forma.Parametros.append(fila.value(0));
        long afectados = 0;
        if (!Correr(forma, errores, origen ? Receptor{} : receptor, &afectados)) {
            ColeccionErrores ignorados;
            VolverAlPunto(punto, ignorados);
            return std::nullopt;
        }
        // An update matching no row returns nothing for that row.
        if (!origen || afectados == 0)
            continue;
        QVector<QVariant> devuelta;
        for (const int c : *origen)
            devuelta.append(c < 0 ? QVariant(static_cast<qlonglong>(sqlite3_last_insert_rowid(db_)))
                                  : fila.value(c));
        resultado.Filas.push_back(std::move(devuelta));
    }
    if (!LiberarPunto(punto, errores))
        return std::nullopt;
    if (lector)
        return lector->Terminar(QString());
    return resultado;
}

// Keeps each text's stored form, the text itself when it is no date; the whole map is dropped at
// 4096 entries.
QString MotorSqlite::Insercion::FechaGuardada(const QString& texto) {
    if (const auto vista = Fechas.constFind(texto); vista != Fechas.constEnd())
        return vista.value();
    // A file's dates are some hundreds; a run of other texts is not kept forever.
    constexpr qsizetype MaximoFechas = 4096;
    if (Fechas.size() >= MaximoFechas)
        Fechas.clear();
    const QString guardada = FechaSql::Iso(texto).value_or(texto);
    Fechas.insert(texto, guardada);
    return guardada;
}

// Only one table and field list is cached, compared exactly, so a name in other case builds a new
// text. A fresh insercion_ has an empty table and never matches; rebuilding also forgets the date
// memo.
const FormaParametrizada& MotorSqlite::FormaInsercion(const QString& tabla,
                                                      const QStringList& campos) {
    if (insercion_.Tabla == tabla && insercion_.Campos == campos && !insercion_.Tabla.isEmpty())
        return insercion_.Forma;
    insercion_ = {};
    QStringList nombres;
    QStringList marcas;
    for (const QString& campo : campos) {
        nombres.append(Entrecomillado(campo));
        marcas.append(QStringLiteral("?"));
        // Typed dates reach a date column as stored text, like a literal would.
        insercion_.EnFecha.push_back(ColumnaEsFecha(tabla, campo).value_or(false));
    }
    insercion_.Forma.Escritura = true;
    insercion_.Forma.Texto = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(Entrecomillado(tabla), nombres.join(QStringLiteral(", ")),
                                      marcas.join(QStringLiteral(", ")));
    insercion_.Tabla = tabla;
    insercion_.Campos = campos;
    return insercion_.Forma;
}

// With no connection, Ejecutar on an empty script only reports that the connection is closed; the
// transaction words go straight to EjecutarTraducida without translation.
bool MotorSqlite::IniciarTransaccion(ColeccionErrores& errores) {
    long afectados = 0;
    return db_ ? EjecutarTraducida(InicioTransaccion, afectados, errores)
               : Ejecutar(QString(), afectados, errores);
}

bool MotorSqlite::ConfirmarTransaccion(ColeccionErrores& errores) {
    long afectados = 0;
    return db_ ? EjecutarTraducida(QStringLiteral("COMMIT"), afectados, errores)
               : Ejecutar(QString(), afectados, errores);
}

bool MotorSqlite::DeshacerTransaccion(ColeccionErrores& errores) {
    long afectados = 0;
    return db_ ? EjecutarTraducida(QStringLiteral("ROLLBACK"), afectados, errores)
               : Ejecutar(QString(), afectados, errores);
}

bool MotorSqlite::Punto(const QString& orden, const QString& nombre, ColeccionErrores& errores) {
    long afectados = 0;
    if (!db_)
        return Ejecutar(QString(), afectados, errores);
    // The name is put into the SQL text as is, so only simple names are let through.
    if (!PalabrasSql::EsNombreSimple(nombre)) {
        errores.Agregar(
            ErroresSqlite::DeSentencia(SQLITE_MISUSE, QStringLiteral("bad savepoint name")));
        return false;
    }
    return EjecutarTraducida(orden + QLatin1Char(' ') + nombre, afectados, errores);
}

bool MotorSqlite::MarcarPunto(const QString& nombre, ColeccionErrores& errores) {
    return Punto(QStringLiteral("SAVEPOINT"), nombre, errores);
}

bool MotorSqlite::VolverAlPunto(const QString& nombre, ColeccionErrores& errores) {
    // ROLLBACK TO leaves the savepoint open, so RELEASE removes it; it is skipped when the
    // rollback fails.
    return Punto(QStringLiteral("ROLLBACK TO"), nombre, errores) &&
           Punto(QStringLiteral("RELEASE"), nombre, errores);
}

bool MotorSqlite::LiberarPunto(const QString& nombre, ColeccionErrores& errores) {
    return Punto(QStringLiteral("RELEASE"), nombre, errores);
}

// Checks without running that a statement is one read-only query: translated by traductor_ alone,
// its first word must be SELECT or WITH, its tail empty, and the prepared statement read-only with
// columns. Empty text prepares to nothing and is refused as a write.
bool MotorSqlite::SoloLee(const QString& sentencia, ColeccionErrores& errores) {
    long afectados = 0;
    if (!db_)
        return Ejecutar(QString(), afectados, errores);
    const QString sqlite = traductor_.Traducir(sentencia);
    const SecuenciaTokens s(sqlite);
    const int primera = s.Siguiente(-1);
    const bool consulta = s.EsPalabra(primera, u"SELECT") || s.EsPalabra(primera, u"WITH");
    const QByteArray utf8 = sqlite.toUtf8();
    sqlite3_stmt* crudo = nullptr;
    const char* cola = nullptr;
    if (sqlite3_prepare_v2(db_, utf8.constData(), static_cast<int>(utf8.size()), &crudo, &cola) !=
        SQLITE_OK) {
        RegistrarFalla(errores);
        return false;
    }
    const SentenciaPreparada preparada(crudo);
    if (!QByteArray(cola).trimmed().isEmpty() && !RestoVacio(cola)) {
        errores.Agregar(ErroresSqlite::DeVariasSentencias());
        return false;
    }
    // sqlite3_stmt_readonly also holds for BEGIN or ATTACH: a query is a
    // SELECT that returns columns.
    if (!preparada || !consulta || !sqlite3_stmt_readonly(preparada.get()) ||
        sqlite3_column_count(preparada.get()) == 0) {
        errores.Agregar(ErroresSqlite::DeEscritura());
        return false;
    }
    return true;
}

// Sorted names of tables and views, SQLite's own left out; empty when closed.
QStringList MotorSqlite::Tablas() {
    QStringList nombres;
    if (!db_)
        return nombres;
    sqlite3_stmt* crudo = nullptr;
    sqlite3_prepare_v2(db_,
                       "SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                       "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name",
                       -1, &crudo, nullptr);
    SentenciaPreparada sentencia(crudo);
    while (sentencia && sqlite3_step(sentencia.get()) == SQLITE_ROW)
        nombres.append(QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(sentencia.get(), 0))));
    return nombres;
}

// table_info gives a column's name in its column 1; an unknown table gives an empty list.
QStringList MotorSqlite::Columnas(const QString& tabla) {
    QStringList nombres;
    if (!db_)
        return nombres;
    const QByteArray pragma = ("PRAGMA table_info(" + Entrecomillado(tabla) + ")").toUtf8();
    sqlite3_stmt* crudo = nullptr;
    sqlite3_prepare_v2(db_, pragma.constData(), -1, &crudo, nullptr);
    SentenciaPreparada sentencia(crudo);
    while (sentencia && sqlite3_step(sentencia.get()) == SQLITE_ROW)
        nombres.append(QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(sentencia.get(), 1))));
    return nombres;
}
