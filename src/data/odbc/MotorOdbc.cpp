/*
 * Runs the program's statements on a database reached through ODBC: SQL Server, Oracle or
 * PostgreSQL. Abrir picks the driver and connects. On PostgreSQL it also loads the schema maps
 * that the translator's callbacks and the row writers consult: date columns, text lengths and
 * trimmed-key indexes. Cerrar releases the handles. Every run goes through Correr, which executes
 * one text, counts changed rows, reads the first result with columns and turns the driver's
 * diagnostics into errors. On PostgreSQL, texts are translated first and transactions are counted
 * here with autocommit off. A single-table query's rows also carry their ctid, so GrabarFila can
 * write them back.
 */
#include "MotorOdbc.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include "DivisorLote.h"
#include "ErroresOdbc.h"
#include "LiteralSql.h"
#include "Moneda.h"
#include "PalabrasSql.h"
#include "SecuenciaTokens.h"

// The schema resource lives in this static library; nothing else refers to
// it, so it must be registered by name.
static void RegistrarRecursoEsquemaPostgres() {
    Q_INIT_RESOURCE(esquema_postgresql);
}

namespace {

// The alias of the ctid column that Consultar adds at the front of an updatable query. It is
// removed again before the caller sees the columns.
const QString ColumnaClave = QStringLiteral("__clave");
// The login timeout handed to the driver, in seconds.
constexpr SQLULEN EsperaConexion = 15;

// A writable UTF-16 copy, because the ODBC wide calls take non-const SQLWCHAR pointers.
std::u16string Ancho(const QString& texto) {
    return std::u16string(reinterpret_cast<const char16_t*>(texto.utf16()),
                          static_cast<size_t>(texto.size()));
}

SQLWCHAR* Puntero(std::u16string& texto) {
    return reinterpret_cast<SQLWCHAR*>(texto.data());
}

// `largo` is in characters, not bytes.
QString DeAncho(const SQLWCHAR* texto, qsizetype largo) {
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(texto), largo);
}

// SQL_SUCCESS_WITH_INFO counts as success; its diagnostics are not read on that path.
bool Bien(SQLRETURN rc) {
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

// A statement handle freed on every way out.
class Sentencia {
public:
    // A failed allocation leaves the handle null, and every caller checks get() before using it.
    explicit Sentencia(void* dbc) {
        if (!Bien(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(dbc), &h_)))
            h_ = nullptr;
    }
    ~Sentencia() {
        if (h_)
            SQLFreeHandle(SQL_HANDLE_STMT, h_);
    }
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;
    SQLHSTMT get() const { return h_; }

private:
    SQLHSTMT h_ = nullptr;
};

// ADO type of a result column from the driver's description.
int TipoAdoDe(SQLSMALLINT tipo, SQLSMALLINT decimales) {
    switch (tipo) {
    case SQL_SMALLINT:
    case SQL_TINYINT:
        return TipoAdo::SmallInt;
    case SQL_INTEGER:
        return TipoAdo::Integer;
    case SQL_BIGINT:
        return TipoAdo::BigInt;
    case SQL_BIT:
        return TipoAdo::Boolean;
    case SQL_REAL:
        return TipoAdo::Single;
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return TipoAdo::Double;
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        return decimales == 4 ? TipoAdo::Currency : TipoAdo::Numeric;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATETIME:
    case SQL_TIMESTAMP:
        return TipoAdo::DBTimeStamp;
    default:
        return TipoAdo::VarWChar;
    }
}

// Reads a column as text in chunks of 2048 units. A chunk that ends in SQL_SUCCESS_WITH_INFO was
// cut off, so the loop asks again for the rest. For example, a 5000-character value arrives as
// 2047, 2047 and then 906 units. A driver error stops the loop and keeps what was read, with
// `nulo` still false.
QString TextoDeColumna(SQLHSTMT st, SQLUSMALLINT columna, bool& nulo) {
    QString texto;
    SQLWCHAR trozo[2048];
    nulo = false;
    for (;;) {
        SQLLEN indicador = 0;
        const SQLRETURN rc = SQLGetData(st, columna, SQL_C_WCHAR, trozo, sizeof(trozo), &indicador);
        if (rc == SQL_NO_DATA || !Bien(rc))
            break;
        if (indicador == SQL_NULL_DATA) {
            nulo = true;
            return {};
        }
        // One unit of the buffer is left for the terminator the driver writes, so a full chunk
        // holds 2047 characters.
        const qsizetype capacidad = static_cast<qsizetype>(sizeof(trozo) / sizeof(SQLWCHAR)) - 1;
        // An unknown total, or a total larger than the buffer, means the chunk was filled to
        // capacity. Otherwise the byte count is turned into characters.
        const qsizetype llegados =
            indicador == SQL_NO_TOTAL ||
                    indicador / static_cast<SQLLEN>(sizeof(SQLWCHAR)) > capacidad
                ? capacidad
                : indicador / static_cast<SQLLEN>(sizeof(SQLWCHAR));
        texto += DeAncho(trozo, llegados);
        if (rc == SQL_SUCCESS)
            break;
    }
    return texto;
}

// Reads one cell as the QVariant for its ADO type; NULL and read failures both give an invalid
// QVariant.
QVariant ValorDeColumna(SQLHSTMT st, SQLUSMALLINT columna, int tipo) {
    SQLLEN indicador = 0;
    switch (tipo) {
    case TipoAdo::SmallInt:
    case TipoAdo::Integer:
    case TipoAdo::BigInt:
    // All integer widths and booleans are read as a 64-bit integer, so a bit column arrives as 0
    // or 1.
    case TipoAdo::Boolean: {
        SQLBIGINT valor = 0;
        if (!Bien(SQLGetData(st, columna, SQL_C_SBIGINT, &valor, 0, &indicador)) ||
            indicador == SQL_NULL_DATA)
            return {};
        return QVariant(static_cast<qlonglong>(valor));
    }
    case TipoAdo::Single:
    case TipoAdo::Double: {
        double valor = 0;
        if (!Bien(SQLGetData(st, columna, SQL_C_DOUBLE, &valor, 0, &indicador)) ||
            indicador == SQL_NULL_DATA)
            return {};
        return QVariant(valor);
    }
    case TipoAdo::DBTimeStamp: {
        SQL_TIMESTAMP_STRUCT valor{};
        if (!Bien(
                SQLGetData(st, columna, SQL_C_TYPE_TIMESTAMP, &valor, sizeof(valor), &indicador)) ||
            indicador == SQL_NULL_DATA)
            return {};
        // ODBC gives the fraction in billionths of a second; dividing by 10^6 turns it into
        // milliseconds.
        return QVariant(QDateTime(QDate(valor.year, valor.month, valor.day),
                                  QTime(valor.hour, valor.minute, valor.second,
                                        static_cast<int>(valor.fraction / 1000000))));
    }
    default:
        break;
    }
    bool nulo = false;
    // Currency, Numeric and every other type are read as text, then parsed where a number is
    // expected.
    const QString texto = TextoDeColumna(st, columna, nulo);
    if (nulo)
        return {};
    if (tipo == TipoAdo::Currency) {
        const auto importe = Moneda::Leer(texto);
        // A currency text that Moneda::Leer cannot read stays as text, so no value is lost.
        return importe ? QVariant::fromValue(*importe) : QVariant(texto);
    }
    if (tipo == TipoAdo::Numeric) {
        bool ok = false;
        const double valor = texto.toDouble(&ok);
        return ok ? QVariant(valor) : QVariant(texto);
    }
    return QVariant(texto);
}

// The physical address of a row ("(block,item)") as one number, and back.
qint64 ClaveDeCtid(const QString& ctid) {
    static const QRegularExpression patron(QStringLiteral(R"(\((\d+),(\d+)\))"));
    const auto m = patron.match(ctid);
    return m.hasMatch() ? (m.captured(1).toLongLong() << 16) | m.captured(2).toLongLong() : -1;
}

// The reverse of ClaveDeCtid, written as a quoted literal. For example, 196615 gives '(3,7)'.
QString CtidDeClave(qint64 clave) {
    return QStringLiteral("'(%1,%2)'").arg(clave >> 16).arg(clave & 0xffff);
}

// Lower-cases the name and doubles any inner quote, so a quoted name matches what the server
// stores for the same name written unquoted. For example, Cliente becomes "cliente".
QString NombreCitado(const QString& nombre) {
    return QLatin1Char('"') + nombre.toLower().replace(QLatin1String("\""), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// A value written into a statement built here (not through the translator).
QString LiteralPostgres(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull())
        return QStringLiteral("NULL");
    // Moneda is a custom type, so it is tested before the switch on built-in type ids. It is
    // written with a dot as the decimal sign.
    if (valor.metaType() == QMetaType::fromType<Moneda>())
        return valor.value<Moneda>().Texto(QLatin1Char('.'));
    switch (valor.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Short:
        return QString::number(valor.toLongLong());
    case QMetaType::Bool:
        // Booleans are written as 1 and 0.
        return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        // 17 significant digits let a double be read back to the same value.
        return QString::number(valor.toDouble(), 'g', 17);
    case QMetaType::QDateTime:
        return LiteralSql::Texto(
            valor.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    case QMetaType::QDate:
        return LiteralSql::Texto(valor.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    default:
        return LiteralSql::Texto(valor.toString());
    }
}

// SQLSTATE 25000 marks an invalid transaction state. The message names the statement that had no
// matching BEGIN.
ErrorAdo SinTransaccion(bool confirmar) {
    ErrorAdo error;
    error.Number = CodigoError::NoEspecificado;
    error.SQLState = QStringLiteral("25000");
    error.NativeError = CodigoNativo::SinTransaccion;
    error.Source = ErroresOdbc::Fuente;
    error.Description = QStringLiteral("La solicitud %1 TRANSACTION no tiene la correspondiente "
                                       "BEGIN TRANSACTION.")
                            .arg(confirmar ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
    return error;
}

} // namespace

// The translator gets two callbacks into this engine. Both read maps that LeerEsquema fills, so
// before a PostgreSQL connection both lookups answer nullopt.
MotorOdbc::MotorOdbc(ServidorOdbc servidor, QString driver)
    : servidor_(servidor), driver_(std::move(driver)),
      traductor_([this](const QString& tabla,
                        const QString& columna) { return ColumnaEsFecha(tabla, columna); },
                 [this](const QString& tabla, const QString& columna) {
                     return InfoIgualdad(tabla, columna);
                 }) {}

MotorOdbc::~MotorOdbc() {
    // Cerrar rolls back a transaction still counted as open before it disconnects.
    Cerrar();
}

QString MotorOdbc::Dialecto() const {
    switch (servidor_) {
    case ServidorOdbc::Oracle:
        return QStringLiteral("ORACLE");
    case ServidorOdbc::PostgreSql:
        return QStringLiteral("POSTGRESQL");
    case ServidorOdbc::SqlServer:
        break;
    }
    return QStringLiteral("SQLSERVER");
}

// Uses an environment handle of its own, so this works without a connection. Names are listed from
// SQL_FETCH_FIRST, then SQL_FETCH_NEXT until the driver manager reports no more.
QStringList MotorOdbc::DriversInstalados() {
    QStringList nombres;
    SQLHENV env = nullptr;
    if (!Bien(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return nombres;
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLWCHAR nombre[256];
    SQLWCHAR atributos[1024];
    SQLSMALLINT largoNombre = 0;
    SQLSMALLINT largoAtributos = 0;
    SQLUSMALLINT direccion = SQL_FETCH_FIRST;
    while (Bien(
        SQLDriversW(env, direccion, nombre, 256, &largoNombre, atributos, 1024, &largoAtributos))) {
        nombres.append(DeAncho(nombre, largoNombre));
        direccion = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return nombres;
}

// Turns each diagnostic record of a handle into an entry of `errores`, starting at record 1 until
// SQLGetDiagRecW stops. Connection failures keep the driver's codes. Statement failures have their
// native code translated only when the server is PostgreSQL.
void MotorOdbc::Diagnosticos(short tipoHandle, void* handle, ColeccionErrores& errores,
                             bool deConexion) const {
    SQLWCHAR estado[6];
    SQLWCHAR mensaje[2048];
    SQLINTEGER nativo = 0;
    SQLSMALLINT largo = 0;
    int agregados = 0;
    for (SQLSMALLINT i = 1;
         Bien(SQLGetDiagRecW(tipoHandle, handle, i, estado, &nativo, mensaje, 2048, &largo)); ++i) {
        // A SQLSTATE is always five characters.
        const QString sqlState = DeAncho(estado, 5);
        // Warnings that come with a failure say nothing the operator can use.
        if (sqlState.startsWith(QLatin1String("01")))
            continue;
        // The driver may report a length larger than the buffer when it cut the message. The cap
        // keeps the read inside the 2047 characters written.
        const QString texto = DeAncho(mensaje, std::min<qsizetype>(largo, 2047));
        errores.Agregar(deConexion
                            ? ErroresOdbc::DeConexion(sqlState, nativo, texto)
                            : ErroresOdbc::DeSentencia(sqlState, nativo, texto,
                                                       servidor_ == ServidorOdbc::PostgreSql));
        ++agregados;
    }
    // A failure with no usable record still gives the caller one error, the general HY000.
    if (agregados == 0) {
        ErrorAdo error;
        error.Number = CodigoError::NoEspecificado;
        error.SQLState = QStringLiteral("HY000");
        error.Source = ErroresOdbc::Fuente;
        error.Description = QStringLiteral("El controlador ODBC informó una falla sin detalle.");
        errores.Agregar(error);
    }
}

// Any earlier connection is closed first. The driver is the configured one or, when none is
// configured, the server's default driver, but only if it is installed (names compared without
// regard to case). With neither, the open fails with IM002 before any handle is made.
bool MotorOdbc::Abrir(const QString& cadenaConexion, ColeccionErrores& errores) {
    Cerrar();
    QString driver = driver_.trimmed();
    if (driver.isEmpty()) {
        const QString porDefecto = CadenaOdbc::DriverPorDefecto(servidor_);
        if (!porDefecto.isEmpty() && DriversInstalados().contains(porDefecto, Qt::CaseInsensitive))
            driver = porDefecto;
    }
    if (driver.isEmpty()) {
        ErrorAdo error;
        error.Number = CodigoError::NoEspecificado;
        error.SQLState = QStringLiteral("IM002");
        error.Source = ErroresOdbc::Fuente;
        error.Description =
            servidor_ == ServidorOdbc::Oracle
                ? QStringLiteral("No se indicó el controlador ODBC de Oracle: agregue la clave "
                                 "DriverODBC= en DI000ve.INI.")
                : QStringLiteral("No hay un controlador ODBC instalado para este servidor: "
                                 "instale FreeTDS (tdsodbc) o indique la clave DriverODBC= en "
                                 "DI000ve.INI.");
        errores.Agregar(error);
        return false;
    }
    // Converts the program's connection string into the ODBC form with the chosen driver, and
    // keeps it in cadenaOdbc_.
    cadenaOdbc_ = CadenaOdbc::Convertir(cadenaConexion, driver);
    SQLHENV env = nullptr;
    SQLHDBC dbc = nullptr;
    if (!Bien(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
        ErrorAdo error;
        error.Number = CodigoError::NoEspecificado;
        error.SQLState = QStringLiteral("HY001");
        error.Source = ErroresOdbc::Fuente;
        error.Description = QStringLiteral("No se pudo iniciar el administrador ODBC.");
        errores.Agregar(error);
        return false;
    }
    // env_ is set before the connection attempt, so the failure path below can free it and reset
    // it to null.
    env_ = env;
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(EsperaConexion), 0);
    std::u16string texto = Ancho(cadenaOdbc_);
    const SQLRETURN rc =
        SQLDriverConnectW(dbc, nullptr, Puntero(texto), static_cast<SQLSMALLINT>(texto.size()),
                          nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    // On failure both handles are freed and dbc_ stays null, so Conectado() reports no connection.
    if (!Bien(rc)) {
        Diagnosticos(SQL_HANDLE_DBC, dbc, errores, true);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        env_ = nullptr;
        return false;
    }
    dbc_ = dbc;
    transacciones_ = 0;
    if (servidor_ == ServidorOdbc::PostgreSql) {
        // Dates are read and written as ISO text whatever the server's style.
        long ninguno = 0;
        ColeccionErrores ignorados;
        Correr(QStringLiteral("SET datestyle TO ISO, DMY"), &ninguno, nullptr, ignorados);
        LeerEsquema();
    }
    return true;
}

// Rolls back only a transaction counted by this engine, on PostgreSQL or Oracle. A SQL Server
// transaction is tracked by the server, and disconnecting ends it. The handles are then freed and
// the table map cleared, so the engine can be reopened.
void MotorOdbc::Cerrar() {
    if (dbc_) {
        if (transacciones_ > 0)
            SQLEndTran(SQL_HANDLE_DBC, static_cast<SQLHDBC>(dbc_), SQL_ROLLBACK);
        SQLDisconnect(static_cast<SQLHDBC>(dbc_));
        SQLFreeHandle(SQL_HANDLE_DBC, static_cast<SQLHDBC>(dbc_));
    }
    if (env_)
        SQLFreeHandle(SQL_HANDLE_ENV, static_cast<SQLHENV>(env_));
    dbc_ = nullptr;
    env_ = nullptr;
    transacciones_ = 0;
    tablas_.clear();
}

// Returns true, and adds a 08003 error, when no connection is open; every public operation checks
// this first.
bool MotorOdbc::FaltaConexion(ColeccionErrores& errores) const {
    if (Conectado())
        return false;
    ErrorAdo error;
    error.Number = CodigoError::ConexionCerrada;
    error.SQLState = QStringLiteral("08003");
    error.Source = ErroresOdbc::Fuente;
    error.Description = QStringLiteral("La conexión no está abierta.");
    errores.Agregar(error);
    return true;
}

// Runs one text; counts the rows changed by its results without columns and,
// when `resultado` is given, reads the first result with columns into it.
bool MotorOdbc::Correr(const QString& texto, long* afectados, ResultadoConsulta* resultado,
                       ColeccionErrores& errores, const ReceptorFilas* porFila) {
    // The statement handle is freed when the function returns, whichever path it takes.
    Sentencia st(dbc_);
    if (!st.get()) {
        Diagnosticos(SQL_HANDLE_DBC, dbc_, errores, false);
        return false;
    }
    std::u16string ancho = Ancho(texto);
    SQLRETURN rc = SQLExecDirectW(st.get(), Puntero(ancho), static_cast<SQLINTEGER>(ancho.size()));
    // The driver returns SQL_NO_DATA from execution when, for example, an UPDATE or DELETE touches
    // no rows. That counts as success with nothing to read.
    if (rc == SQL_NO_DATA)
        return true;
    if (!Bien(rc)) {
        Diagnosticos(SQL_HANDLE_STMT, st.get(), errores, false);
        return false;
    }
    bool leido = false;
    bool ok = true;
    // Walks every result the text produced. The `continue` statements still reach SQLMoreResults,
    // because in a do-while they jump to the condition.
    do {
        SQLSMALLINT columnas = 0;
        SQLNumResultCols(st.get(), &columnas);
        if (columnas == 0) {
            SQLLEN filas = 0;
            // Only positive counts are added, so results that report -1 (unknown) leave the total
            // unchanged.
            if (afectados && Bien(SQLRowCount(st.get(), &filas)) && filas > 0)
                *afectados += static_cast<long>(filas);
            continue;
        }
        // Only the first result with columns is read. Later ones are skipped when SQLMoreResults
        // moves on.
        if (!resultado || leido)
            continue;
        leido = true;
        for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(columnas); ++c) {
            SQLWCHAR nombre[256];
            SQLSMALLINT largo = 0;
            SQLSMALLINT tipo = 0;
            SQLULEN tamano = 0;
            SQLSMALLINT decimales = 0;
            SQLSMALLINT admiteNulo = 0;
            SQLDescribeColW(st.get(), c, nombre, 256, &largo, &tipo, &tamano, &decimales,
                            &admiteNulo);
            ColumnaResultado columna;
            columna.Nombre = DeAncho(nombre, std::min<qsizetype>(largo, 255));
            columna.Tipo = TipoAdoDe(tipo, decimales);
            // The size is capped at 2^30 so it fits in an int; long types can report far more.
            columna.Tamano = static_cast<int>(std::min<SQLULEN>(tamano, 1 << 30));
            resultado->Columnas.append(columna);
        }
        while (Bien(rc = SQLFetch(st.get()))) {
            QVector<QVariant> fila(columnas);
            for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(columnas); ++c)
                fila[c - 1] = ValorDeColumna(st.get(), c, resultado->Columnas[c - 1].Tipo);
            // With a receiver, rows are handed over one by one and not stored, so a large result
            // is never held whole.
            if (porFila)
                (*porFila)(resultado->Columnas, fila);
            else
                resultado->Filas.push_back(std::move(fila));
        }
        // A fetch that stops for any reason other than the end of the rows is reported. The loop
        // still moves on to any later result.
        if (rc != SQL_NO_DATA) {
            Diagnosticos(SQL_HANDLE_STMT, st.get(), errores, false);
            ok = false;
        }
    } while (Bien(rc = SQLMoreResults(st.get())));
    // The loop leaves on SQL_NO_DATA when no results remain; any other failure of SQLMoreResults
    // is an error.
    if (rc != SQL_NO_DATA && !Bien(rc)) {
        Diagnosticos(SQL_HANDLE_STMT, st.get(), errores, false);
        ok = false;
    }
    return ok;
}

bool MotorOdbc::Ejecutar(const QString& script, long& afectados, ColeccionErrores& errores) {
    // The count is reset here, and Correr only adds to it.
    afectados = 0;
    if (FaltaConexion(errores))
        return false;
    if (servidor_ == ServidorOdbc::PostgreSql)
        return EjecutarPostgres(script, afectados, errores);
    // SQL Server takes the whole batch as written; Oracle statements arrive
    // one by one, already translated.
    return Correr(script, &afectados, nullptr, errores);
}

// Runs a batch on PostgreSQL one statement at a time, through the translator. A failing statement
// does not stop the ones after it. For example, if the second of three fails, all three run and
// the result is false.
bool MotorOdbc::EjecutarPostgres(const QString& script, long& afectados,
                                 ColeccionErrores& errores) {
    bool ok = true;
    for (const QString& sentencia : DivisorLote(script).Sentencias()) {
        const QString traducida = traductor_.Traducir(sentencia);
        if (traducida.trimmed().isEmpty())
            continue;
        bool bien = true;
        // The translator's bare BEGIN, COMMIT and ROLLBACK go to the engine's counted transaction
        // and are not sent as text, so nested levels behave as they do on SQL Server.
        if (traducida == QLatin1String("BEGIN"))
            bien = IniciarTransaccion(errores);
        else if (traducida == QLatin1String("COMMIT"))
            bien = ConfirmarTransaccion(errores);
        else if (traducida == QLatin1String("ROLLBACK"))
            bien = DeshacerTransaccion(errores);
        else
            bien = Correr(traducida, &afectados, nullptr, errores);
        // A definition that succeeds changes the tables, so the schema maps are read again.
        if (bien && TraductorPostgres::EsDefinicion(traducida))
            LeerEsquema();
        ok = ok && bien;
    }
    return ok;
}

// The identifiers of a statement as its writer spelt them, by their lower
// case: the server gives unquoted names in lower case.
static QHash<QString, QString> NombresPropios(const QString& sentencia) {
    QHash<QString, QString> propios;
    const SecuenciaTokens original(sentencia);
    for (int i = 0; i < original.Tam(); ++i) {
        if (original[i].EsIdentificador())
            propios.insert(original[i].Nombre().toLower(), original[i].Nombre());
    }
    return propios;
}

// Runs one query and returns all of its rows. On PostgreSQL the text is translated, and an
// updatable single-table query also gets each row's ctid, which becomes resultado.Claves, one key
// per row, in the same order as Filas.
std::optional<ResultadoConsulta> MotorOdbc::Consultar(const QString& sentencia, bool actualizable,
                                                      ColeccionErrores& errores) {
    if (FaltaConexion(errores))
        return std::nullopt;
    // A text with two statements is refused before anything runs.
    if (VariasSentencias(sentencia)) {
        errores.Agregar(ErroresOdbc::DeVariasSentencias());
        return std::nullopt;
    }
    QString texto = sentencia;
    QString tabla;
    if (servidor_ == ServidorOdbc::PostgreSql) {
        texto = traductor_.Traducir(sentencia);
        tabla = actualizable ? TablaActualizable(texto) : QString();
        if (!tabla.isEmpty()) {
            SecuenciaTokens s(texto);
            const int select = s.Siguiente(-1);
            // Appends the key column to the first token, the SELECT word. For example, SELECT a
            // FROM t becomes SELECT ctid::text AS __clave, a FROM t.
            s[select].Texto += QStringLiteral(" ctid::text AS %1,").arg(ColumnaClave);
            texto = s.Texto();
        }
    }
    ResultadoConsulta resultado;
    if (!Correr(texto, nullptr, &resultado, errores))
        return std::nullopt;
    // The server gives unquoted names in lower case: the caller's own spelling,
    // or the schema's, is what a window shows as a column title.
    const QHash<QString, QString> propios = NombresPropios(sentencia);
    for (ColumnaResultado& columna : resultado.Columnas)
        columna.Nombre = NombreCanonico(columna.Nombre, propios);
    // The key is taken out only when the first column really is __clave. Without it, TablaBase
    // stays empty and the result cannot be written back.
    if (!tabla.isEmpty() && !resultado.Columnas.isEmpty() &&
        resultado.Columnas.front().Nombre == ColumnaClave) {
        resultado.TablaBase = tabla;
        resultado.Columnas.removeFirst();
        for (auto& fila : resultado.Filas) {
            resultado.Claves.push_back(ClaveDeCtid(fila.front().toString()));
            fila.removeFirst();
        }
    }
    return resultado;
}

// Streams a query's rows to `fila` with the same column names Consultar would give. Nothing is
// stored, and only the column descriptions collect in `cabecera`.
bool MotorOdbc::Recorrer(const QString& sentencia, const ReceptorFilas& fila,
                         ColeccionErrores& errores) {
    if (FaltaConexion(errores))
        return false;
    if (VariasSentencias(sentencia)) {
        errores.Agregar(ErroresOdbc::DeVariasSentencias());
        return false;
    }
    const QString texto =
        servidor_ == ServidorOdbc::PostgreSql ? traductor_.Traducir(sentencia) : sentencia;
    const QHash<QString, QString> propios = NombresPropios(sentencia);
    // The names as Consultar gives them, settled at the first row.
    QVector<ColumnaResultado> nombradas;
    const ReceptorFilas conNombres = [&](const QVector<ColumnaResultado>& columnas,
                                         const QVector<QVariant>& valores) {
        // The names are worked out once, on the first row, because the columns do not change
        // between rows of one result.
        if (nombradas.size() != columnas.size()) {
            nombradas = columnas;
            for (ColumnaResultado& columna : nombradas)
                columna.Nombre = NombreCanonico(columna.Nombre, propios);
        }
        fila(nombradas, valores);
    };
    ResultadoConsulta cabecera;
    return Correr(texto, nullptr, &cabecera, errores, &conNombres);
}

// A name is chosen in this order: the statement's own spelling, then the schema file's spelling,
// then the name as the server gave it. For example, the server's nombrecliente becomes
// NombreCliente when either source spells it that way.
QString MotorOdbc::NombreCanonico(const QString& nombre,
                                  const QHash<QString, QString>& propios) const {
    const QString clave = nombre.toLower();
    const auto propio = propios.constFind(clave);
    if (propio != propios.constEnd())
        return *propio;
    return nombres_.value(clave, nombre);
}

// The one table a plain SELECT reads, when it is one of the schema's tables.
QString MotorOdbc::TablaActualizable(const QString& sentencia) const {
    // The name is lower-cased to match tablas_. Only a table found in the current schema's columns
    // counts, so a view or unknown name gives an empty string.
    const QString nombre = PalabrasSql::TablaUnicaDeSelect(sentencia).toLower();
    return tablas_.contains(nombre) ? nombre : QString();
}

// Writes one row of an updatable result back as a single statement. With a key it updates the row
// at that ctid; without one it inserts. The new ctid is returned through claveNueva.
bool MotorOdbc::GrabarFila(const QString& tabla, std::optional<qint64> clave,
                           const QStringList& campos, const QVector<QVariant>& valores,
                           ColeccionErrores& errores, qint64* claveNueva) {
    if (FaltaConexion(errores))
        return false;
    // Only PostgreSQL results that carry a base table can be written back.
    if (servidor_ != ServidorOdbc::PostgreSql || tabla.isEmpty()) {
        ErrorAdo error;
        error.Number = CodigoError::NoEspecificado;
        error.SQLState = QStringLiteral("HY000");
        error.Source = ErroresOdbc::Fuente;
        error.Description = QStringLiteral("Este conjunto de registros no se puede actualizar.");
        errores.Agregar(error);
        return false;
    }
    QStringList nombres;
    QStringList literales;
    // Fields and values are paired up to the shorter of the two lists.
    for (int i = 0; i < campos.size() && i < valores.size(); ++i) {
        nombres.append(NombreCitado(campos[i]));
        literales.append(LiteralPostgres(valores[i]));
    }
    QString texto;
    if (clave) {
        // An update that changes no field sends nothing and succeeds.
        if (nombres.isEmpty())
            return true;
        QStringList asignaciones;
        for (int i = 0; i < nombres.size(); ++i)
            asignaciones.append(nombres[i] + QStringLiteral(" = ") + literales[i]);
        // RETURNING gives back the row's new ctid. An update that finds no row at that address
        // returns nothing, which is caught below.
        texto = QStringLiteral("UPDATE %1 SET %2 WHERE ctid = %3 RETURNING ctid::text")
                    .arg(NombreCitado(tabla), asignaciones.join(QStringLiteral(", ")),
                         CtidDeClave(*clave));
    } else if (nombres.isEmpty()) {
        texto = QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING ctid::text")
                    .arg(NombreCitado(tabla));
    } else {
        texto = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING ctid::text")
                    .arg(NombreCitado(tabla), nombres.join(QStringLiteral(", ")),
                         literales.join(QStringLiteral(", ")));
    }
    ResultadoConsulta resultado;
    if (!Correr(texto, nullptr, &resultado, errores))
        return false;
    // No row returned means the ctid matched nothing: the row was changed or deleted since it was
    // read.
    if (resultado.Filas.empty()) {
        ErrorAdo error;
        error.Number = CodigoError::NoEspecificado;
        error.SQLState = QStringLiteral("HY000");
        error.Source = ErroresOdbc::Fuente;
        error.Description = QStringLiteral("La fila ya no existe: otro usuario la cambió o la "
                                           "borró.");
        errores.Agregar(error);
        return false;
    }
    // An update moves the row: the caller keeps its new address.
    if (claveNueva)
        *claveNueva = ClaveDeCtid(resultado.Filas.front().front().toString());
    return true;
}

// Switches autocommit on the connection; a failure is reported from the connection's diagnostics.
bool MotorOdbc::Autoconfirmar(bool activo, ColeccionErrores& errores) {
    const SQLRETURN rc = SQLSetConnectAttr(
        static_cast<SQLHDBC>(dbc_), SQL_ATTR_AUTOCOMMIT,
        reinterpret_cast<SQLPOINTER>(activo ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF), 0);
    if (Bien(rc))
        return true;
    Diagnosticos(SQL_HANDLE_DBC, dbc_, errores, false);
    return false;
}

bool MotorOdbc::IniciarTransaccion(ColeccionErrores& errores) {
    if (FaltaConexion(errores))
        return false;
    // SQL Server counts nested transactions itself, so the statement is sent as it is.
    if (servidor_ == ServidorOdbc::SqlServer) {
        long ninguno = 0;
        return Correr(QStringLiteral("BEGIN TRANSACTION"), &ninguno, nullptr, errores);
    }
    // Nested BEGINs only count, as on SQL Server: the outer COMMIT commits.
    if (transacciones_ == 0 && !Autoconfirmar(false, errores))
        return false;
    ++transacciones_;
    return true;
}

// Ends one level of the engine's counted transaction. For example, BEGIN, BEGIN, COMMIT only
// brings the count to 1, and the next COMMIT commits everything. A ROLLBACK at any level undoes
// the whole transaction and clears the count.
bool MotorOdbc::FinTransaccion(bool confirmar, ColeccionErrores& errores) {
    if (FaltaConexion(errores))
        return false;
    if (servidor_ == ServidorOdbc::SqlServer) {
        long ninguno = 0;
        return Correr(confirmar ? QStringLiteral("COMMIT TRANSACTION")
                                : QStringLiteral("ROLLBACK TRANSACTION"),
                      &ninguno, nullptr, errores);
    }
    // A COMMIT or ROLLBACK with nothing open fails as on SQL Server, with the message
    // SinTransaccion builds.
    if (transacciones_ == 0) {
        errores.Agregar(SinTransaccion(confirmar));
        return false;
    }
    if (confirmar && transacciones_ > 1) {
        --transacciones_;
        return true;
    }
    // The count is cleared before SQLEndTran, so even a failed end leaves no transaction counted
    // as open.
    transacciones_ = 0;
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, static_cast<SQLHDBC>(dbc_),
                                    confirmar ? SQL_COMMIT : SQL_ROLLBACK);
    bool ok = Bien(rc);
    if (!ok)
        Diagnosticos(SQL_HANDLE_DBC, dbc_, errores, false);
    // Autocommit is switched back on even when the end failed. The result is true only if both
    // steps succeed.
    return Autoconfirmar(true, errores) && ok;
}

bool MotorOdbc::ConfirmarTransaccion(ColeccionErrores& errores) {
    return FinTransaccion(true, errores);
}

bool MotorOdbc::DeshacerTransaccion(ColeccionErrores& errores) {
    return FinTransaccion(false, errores);
}

// DivisorLote splits the text into statements; more than one statement means the text is refused.
bool MotorOdbc::VariasSentencias(const QString& sentencia) {
    return DivisorLote(sentencia).Sentencias().size() > 1;
}

bool MotorOdbc::Punto(const QString& orden, const QString& nombre, ColeccionErrores& errores) {
    if (FaltaConexion(errores))
        return false;
    // The name is pasted into the statement text, so only a plain name is accepted.
    if (!PalabrasSql::EsNombreSimple(nombre)) {
        errores.Agregar(ErroresOdbc::DeNombrePunto());
        return false;
    }
    long ninguno = 0;
    return Correr(orden + QLatin1Char(' ') + nombre, &ninguno, nullptr, errores);
}

bool MotorOdbc::MarcarPunto(const QString& nombre, ColeccionErrores& errores) {
    return Punto(servidor_ == ServidorOdbc::SqlServer ? QStringLiteral("SAVE TRANSACTION")
                                                      : QStringLiteral("SAVEPOINT"),
                 nombre, errores);
}

bool MotorOdbc::VolverAlPunto(const QString& nombre, ColeccionErrores& errores) {
    switch (servidor_) {
    case ServidorOdbc::SqlServer:
        return Punto(QStringLiteral("ROLLBACK TRANSACTION"), nombre, errores);
    case ServidorOdbc::Oracle:
        return Punto(QStringLiteral("ROLLBACK TO SAVEPOINT"), nombre, errores);
    case ServidorOdbc::PostgreSql:
        break;
    }
    // PostgreSQL keeps a savepoint after rolling back to it, so it is also released here.
    return Punto(QStringLiteral("ROLLBACK TO SAVEPOINT"), nombre, errores) &&
           Punto(QStringLiteral("RELEASE SAVEPOINT"), nombre, errores);
}

bool MotorOdbc::LiberarPunto(const QString& nombre, ColeccionErrores& errores) {
    // SQL Server and Oracle keep a savepoint until the transaction ends and
    // have no statement that drops one.
    if (servidor_ != ServidorOdbc::PostgreSql)
        return !FaltaConexion(errores);
    return Punto(QStringLiteral("RELEASE SAVEPOINT"), nombre, errores);
}

// Accepts one statement that starts with SELECT or WITH and has none of the listed words anywhere
// after its start. For example, SELECT a INTO t2 FROM t is refused for INTO.
bool MotorOdbc::SoloLee(const QString& sentencia, ColeccionErrores& errores) {
    if (FaltaConexion(errores))
        return false;
    if (VariasSentencias(sentencia)) {
        errores.Agregar(ErroresOdbc::DeVariasSentencias());
        return false;
    }
    // Judged on the words outside quotes and comments: a query, and nothing
    // in it that writes (SELECT ... INTO creates a table; PostgreSQL's WITH
    // may hold a write).
    const SecuenciaTokens s(sentencia);
    const int primera = s.Siguiente(-1);
    if (!s.EsPalabra(primera, u"SELECT") && !s.EsPalabra(primera, u"WITH")) {
        errores.Agregar(ErroresOdbc::DeEscritura());
        return false;
    }
    static const char16_t* const escriben[] = {u"INTO",     u"INSERT", u"UPDATE",  u"DELETE",
                                               u"MERGE",    u"DROP",   u"CREATE",  u"ALTER",
                                               u"TRUNCATE", u"EXEC",   u"EXECUTE", u"GRANT"};
    for (int i = primera; i < s.Tam(); ++i) {
        for (const char16_t* palabra : escriben) {
            if (s.EsPalabra(i, palabra)) {
                errores.Agregar(ErroresOdbc::DeEscritura());
                return false;
            }
        }
    }
    return true;
}

// The resource is registered before it is opened. If it cannot be opened, the result is an empty
// text.
QString MotorOdbc::EsquemaPostgres() {
    RegistrarRecursoEsquemaPostgres();
    QFile recurso(QStringLiteral(":/sql/postgresql/esquema.sql"));
    return recurso.open(QIODevice::ReadOnly) ? QString::fromUtf8(recurso.readAll()) : QString();
}

// Runs a script as written, without translation. On PostgreSQL the schema is read again whether or
// not the script succeeded, because part of it may have run.
bool MotorOdbc::EjecutarNativo(const QString& script, ColeccionErrores& errores) {
    if (FaltaConexion(errores))
        return false;
    long afectados = 0;
    const bool ok = Correr(script, &afectados, nullptr, errores);
    if (servidor_ == ServidorOdbc::PostgreSql)
        LeerEsquema();
    return ok;
}

// Runs one text as written and returns its first result with columns; the count of changed rows is
// discarded.
std::optional<ResultadoConsulta> MotorOdbc::ConsultarNativo(const QString& sentencia,
                                                            ColeccionErrores& errores) {
    if (FaltaConexion(errores))
        return std::nullopt;
    ResultadoConsulta resultado;
    long afectados = 0;
    if (!Correr(sentencia, &afectados, &resultado, errores))
        return std::nullopt;
    return resultado;
}

// Only PostgreSQL builds group statements; other servers write rows one at a time through the base
// engine.
bool MotorOdbc::EscribeEnGrupo() const {
    return servidor_ == ServidorOdbc::PostgreSql;
}

// The values of each row go into a VALUES list whose columns are named
// c1, c2 ...: no name of the table is repeated there, so the condition's
// columns are the table's.
QString MotorOdbc::SentenciaGrupo(const GrupoFilas& grupo) const {
    // An empty text tells CorrerGrupo to fall back to the base engine's row-by-row writing.
    if (!EscribeEnGrupo() || grupo.Tabla.isEmpty() || grupo.Columnas.isEmpty() ||
        grupo.Filas.empty())
        return {};
    // Each value is written as a literal for its column.
    const auto literal = [&](const QVariant& v, const QString& columna) {
        // An empty text in a date column is what SQL Server makes of it.
        if (v.typeId() == QMetaType::QString && v.toString().isEmpty() &&
            ColumnaEsFecha(grupo.Tabla, columna).value_or(false))
            return QStringLiteral("'1900-01-01 00:00:00'");
        return LiteralPostgres(v);
    };
    QStringList filas;
    filas.reserve(static_cast<qsizetype>(grupo.Filas.size()));
    for (const QVector<QVariant>& fila : grupo.Filas) {
        QString texto = QStringLiteral("(");
        // A row shorter than the column list writes only its own values; extra values beyond the
        // columns are dropped.
        for (int c = 0; c < fila.size() && c < grupo.Columnas.size(); ++c) {
            if (c > 0)
                texto += QStringLiteral(", ");
            texto += literal(fila[c], grupo.Columnas[c]);
        }
        filas.append(texto + QLatin1Char(')'));
    }
    QStringList devueltas;
    for (const QString& d : grupo.Devueltas)
        devueltas.append(QStringLiteral("t.") + NombreCitado(d));
    const QString devolver =
        devueltas.isEmpty() ? QString()
                            : QStringLiteral(" RETURNING ") + devueltas.join(QStringLiteral(", "));
    if (grupo.Tipo == GrupoFilas::Orden::Insertar) {
        QStringList columnas;
        for (const QString& c : grupo.Columnas)
            columnas.append(NombreCitado(c));
        return QStringLiteral("INSERT INTO %1 AS t (%2) VALUES ")
                   .arg(NombreCitado(grupo.Tabla), columnas.join(QStringLiteral(", "))) +
               filas.join(QStringLiteral(", ")) + devolver;
    }
    QStringList asignaciones;
    // Fixed assignments carry the same value into every row, before the per-row ones.
    for (int i = 0; i < grupo.Fijas.size() && i < grupo.ValoresFijos.size(); ++i)
        asignaciones.append(NombreCitado(grupo.Fijas[i]) + QStringLiteral(" = ") +
                            literal(grupo.ValoresFijos[i], grupo.Fijas[i]));
    QStringList nombresValores;
    // Column 0 is the key: it gives the VALUES alias c1 but is never assigned. For example,
    // columns id and nombre with rows (1, 'a') and (2, 'b') give SET "nombre" = v.c2 ... WHERE
    // t."id" = v.c1 AND t."id" IN (1, 2).
    for (int c = 0; c < grupo.Columnas.size(); ++c) {
        nombresValores.append(QStringLiteral("c%1").arg(c + 1));
        if (c > 0)
            asignaciones.append(NombreCitado(grupo.Columnas[c]) +
                                QStringLiteral(" = v.c%1").arg(c + 1));
    }
    QString condicion;
    // An extra condition is added in parentheses, so an OR inside it cannot widen the key match.
    if (!grupo.Condicion.trimmed().isEmpty())
        condicion = QStringLiteral(" AND (") + grupo.Condicion + QLatin1Char(')');
    // The keys again as a list: the planner then reads them through the key's
    // index instead of joining the VALUES with the whole table.
    QStringList claves;
    claves.reserve(static_cast<qsizetype>(grupo.Filas.size()));
    for (const QVector<QVariant>& fila : grupo.Filas)
        claves.append(literal(fila.value(0), grupo.Columnas[0]));
    const QString clave = NombreCitado(grupo.Columnas[0]);
    return QStringLiteral("UPDATE %1 AS t SET %2 FROM (VALUES ")
               .arg(NombreCitado(grupo.Tabla), asignaciones.join(QStringLiteral(", "))) +
           filas.join(QStringLiteral(", ")) +
           QStringLiteral(") AS v (%1) WHERE t.%2 = v.c1 AND t.%2 IN (")
               .arg(nombresValores.join(QStringLiteral(", ")), clave) +
           claves.join(QStringLiteral(", ")) + QLatin1Char(')') + condicion + devolver;
}

// Runs the text SentenciaGrupo built as a query, so RETURNING rows come back. With no text it
// hands the group to the base engine.
std::optional<ResultadoConsulta> MotorOdbc::CorrerGrupo(const GrupoFilas& grupo,
                                                        const QString& sentencia,
                                                        ColeccionErrores& errores) {
    if (sentencia.isEmpty())
        return Motor::CorrerGrupo(grupo, sentencia, errores);
    return ConsultarNativo(sentencia, errores);
}

// Copies rows into a table as multi-row INSERTs of at most 1000 rows each. For example, 2500 rows
// give statements of 1000, 1000 and 500. The copy stops at the first failing statement.
bool MotorOdbc::InsertarFilas(const QString& tabla, const ResultadoConsulta& datos,
                              ColeccionErrores& errores) {
    constexpr size_t FilasPorSentencia = 1000;
    if (FaltaConexion(errores))
        return false;
    QStringList columnas;
    for (const ColumnaResultado& c : datos.Columnas)
        columnas.append(NombreCitado(c.Nombre));
    const QString cabeza = QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                               .arg(NombreCitado(tabla), columnas.join(QStringLiteral(", ")));
    for (size_t desde = 0; desde < datos.Filas.size(); desde += FilasPorSentencia) {
        QStringList filas;
        for (size_t i = desde; i < std::min(datos.Filas.size(), desde + FilasPorSentencia); ++i) {
            QStringList valores;
            for (int c = 0; c < datos.Filas[i].size(); ++c) {
                const QVariant& v = datos.Filas[i][c];
                // An empty text in a date column is what SQL Server makes of it.
                const bool fechaVacia =
                    v.typeId() == QMetaType::QString && v.toString().isEmpty() &&
                    ColumnaEsFecha(tabla, datos.Columnas[c].Nombre).value_or(false);
                valores.append(fechaVacia ? QStringLiteral("'1900-01-01 00:00:00'")
                                          : LiteralPostgres(v));
            }
            filas.append(QLatin1Char('(') + valores.join(QStringLiteral(", ")) + QLatin1Char(')'));
        }
        long afectados = 0;
        if (!Correr(cabeza + filas.join(QStringLiteral(", ")), &afectados, nullptr, errores))
            return false;
    }
    // The identity check below runs only when the copied columns include id, because it reads
    // max(id).
    if (!columnas.contains(QStringLiteral("\"id\"")))
        return true;
    long ninguno = 0;
    // For each identity column of the table in the current schema, sets its sequence so the next
    // value drawn is max(id) + 1; the false argument makes setval's value the next one handed out.
    // An empty table gives 1. The table name is lower-cased to match information_schema.
    return Correr(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', c.column_name), "
                                 "(SELECT coalesce(max(id), 0) + 1 FROM %2), false) "
                                 "FROM information_schema.columns c WHERE c.table_name = '%1' "
                                 "AND c.table_schema = current_schema() AND c.is_identity = 'YES'")
                      .arg(tabla.toLower(), NombreCitado(tabla)),
                  &ninguno, nullptr, errores);
}

void MotorOdbc::LeerEsquema() {
    // Schema-file spellings are read once per engine, from every non-reserved word in the
    // resource. The column maps below are rebuilt on each call.
    if (nombres_.isEmpty()) {
        const SecuenciaTokens s(EsquemaPostgres());
        for (int i = 0; i < s.Tam(); ++i) {
            if (s[i].Tipo == TipoToken::Palabra && !PalabrasSql::EsReservada(s[i]))
                nombres_.insert(s[i].Texto.toLower(), s[i].Texto);
        }
    }
    tablas_.clear();
    igualdad_.clear();
    ResultadoConsulta resultado;
    ColeccionErrores ignorados;
    // If this query fails, the maps stay empty, and the translator's lookups then give nullopt.
    if (!Correr(QStringLiteral("SELECT table_name::text, column_name::text, data_type::text, "
                               "udt_name::text FROM information_schema.columns "
                               "WHERE table_schema = current_schema()"),
                nullptr, &resultado, ignorados))
        return;
    static const QSet<QString> tiposTexto = {QStringLiteral("character varying"),
                                             QStringLiteral("character"), QStringLiteral("text")};
    for (const auto& fila : resultado.Filas) {
        const QString tabla = fila[0].toString().toLower();
        const QString columna = fila[1].toString().toLower();
        const QString tipo = fila[2].toString();
        // A column counts as a date when its data type starts with timestamp or is date.
        tablas_[tabla].insert(columna, tipo.startsWith(QLatin1String("timestamp")) ||
                                           tipo == QLatin1String("date"));
        const bool texto =
            tiposTexto.contains(tipo) || fila[3].toString() == QLatin1String("citext");
        // A text column (character varying, character, text or a citext column) starts with Largo
        // 0, meaning its length is not yet known. Any other column gets -1. None is marked as
        // having a trimmed index yet.
        igualdad_[tabla].insert(columna, IgualdadSinBlancos::Columna{texto ? 0 : -1, false});
    }
    LeerIgualdad();
}

// Each text column's size (its largo_ check) and the columns that an index
// keeps without their trailing blanks: how an equality on them is written.
void MotorOdbc::LeerIgualdad() {
    ResultadoConsulta largos;
    ColeccionErrores ignorados;
    if (Correr(QStringLiteral("SELECT t.relname::text, c.conname::text, "
                              "pg_get_constraintdef(c.oid) FROM pg_constraint c "
                              "JOIN pg_class t ON t.oid = c.conrelid "
                              "JOIN pg_namespace n ON n.oid = t.relnamespace "
                              "WHERE n.nspname = current_schema() AND c.contype = 'c' "
                              "AND c.conname LIKE 'largo!_%' ESCAPE '!'"),
               nullptr, &largos, ignorados)) {
        static const QRegularExpression limite(QStringLiteral("<=\\s*(\\d+)"));
        for (const auto& fila : largos.Filas) {
            const auto tabla = igualdad_.find(fila[0].toString().toLower());
            // mid(6) drops the largo_ prefix. For example, largo_nombre gives nombre.
            const QString columna = fila[1].toString().mid(6).toLower();
            const QRegularExpressionMatch m = limite.match(fila[2].toString());
            if (tabla == igualdad_.end() || !m.hasMatch())
                continue;
            const auto info = tabla->find(columna);
            // Only the first bound found for a text column is kept. A column that is not text (-1)
            // is never given a length.
            if (info != tabla->end() && info->Largo == 0)
                info->Largo = m.captured(1).toInt();
        }
    }
    ResultadoConsulta indices;
    // Asks for one row per key column of every index, with that key's expression as its own text,
    // so ColumnaRecortada can test each key separately.
    if (!Correr(QStringLiteral("SELECT t.relname::text, pg_get_indexdef(i.indexrelid, k, true) "
                               "FROM pg_index i JOIN pg_class t ON t.oid = i.indrelid "
                               "JOIN pg_namespace n ON n.oid = t.relnamespace "
                               "CROSS JOIN generate_series(1, i.indnkeyatts) k "
                               "WHERE n.nspname = current_schema()"),
                nullptr, &indices, ignorados))
        return;
    for (const auto& fila : indices.Filas) {
        const auto tabla = igualdad_.find(fila[0].toString().toLower());
        const auto columna = IgualdadSinBlancos::ColumnaRecortada(fila[1].toString());
        if (tabla == igualdad_.end() || !columna)
            continue;
        const auto info = tabla->find(columna->toLower());
        if (info != tabla->end())
            info->IndiceRecortado = true;
    }
}

// Both lookups ignore case. An unknown table or column gives nullopt, which makes the equality be
// written as it stands.
std::optional<IgualdadSinBlancos::Columna> MotorOdbc::InfoIgualdad(const QString& tabla,
                                                                   const QString& columna) const {
    const auto info = igualdad_.constFind(tabla.toLower());
    if (info == igualdad_.constEnd())
        return std::nullopt;
    const auto datos = info->constFind(columna.toLower());
    if (datos == info->constEnd())
        return std::nullopt;
    return *datos;
}

// true for a date column, false for any other known column, and nullopt when the schema does not
// describe the table or column.
std::optional<bool> MotorOdbc::ColumnaEsFecha(const QString& tabla, const QString& columna) const {
    const auto info = tablas_.constFind(tabla.toLower());
    if (info == tablas_.constEnd())
        return std::nullopt;
    const auto esFecha = info->constFind(columna.toLower());
    if (esFecha == info->constEnd())
        return std::nullopt;
    return *esFecha;
}

QStringList MotorOdbc::Tablas() {
    QStringList nombres;
    if (!Conectado())
        return nombres;
    // Lists tables and views through the driver's catalog. Column 3 of SQLTables is the table
    // name, and each name gets its canonical spelling.
    Sentencia st(dbc_);
    std::u16string tipos = Ancho(QStringLiteral("TABLE,VIEW"));
    if (!st.get() || !Bien(SQLTablesW(st.get(), nullptr, 0, nullptr, 0, nullptr, 0, Puntero(tipos),
                                      static_cast<SQLSMALLINT>(tipos.size()))))
        return nombres;
    while (Bien(SQLFetch(st.get()))) {
        bool nulo = false;
        const QString nombre = TextoDeColumna(st.get(), 3, nulo);
        if (!nulo)
            nombres.append(NombreCanonico(nombre, {}));
    }
    return nombres;
}

QStringList MotorOdbc::Columnas(const QString& tabla) {
    QStringList nombres;
    if (!Conectado())
        return nombres;
    Sentencia st(dbc_);
    // PostgreSQL stores unquoted names in lower case, so the name is lowered to match its catalog.
    // Column 4 of SQLColumns is the column name.
    std::u16string nombreTabla =
        Ancho(servidor_ == ServidorOdbc::PostgreSql ? tabla.toLower() : tabla);
    if (!st.get() || !Bien(SQLColumnsW(st.get(), nullptr, 0, nullptr, 0, Puntero(nombreTabla),
                                       static_cast<SQLSMALLINT>(nombreTabla.size()), nullptr, 0)))
        return nombres;
    while (Bien(SQLFetch(st.get()))) {
        bool nulo = false;
        const QString nombre = TextoDeColumna(st.get(), 4, nulo);
        if (!nulo)
            nombres.append(NombreCanonico(nombre, {}));
    }
    return nombres;
}
