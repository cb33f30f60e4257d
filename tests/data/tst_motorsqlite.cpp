// The embedded engine on real SQLite files: opening, translation at work,
// scripts, error codes, result types, updatable results and statement reuse.

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sqlite3.h>

#include "Moneda.h"
#include "MotorSqlite.h"

namespace {

// Schema given to the engine built in init. It is not the schema that a default-constructed engine
// creates; the tests that use the `TIPO` column or `MV_HUELLAS_RECEPCION` rely on that other
// schema. Several tests depend on details here: the NOCASE collations make case-insensitive
// equality, the CHECK on `CUENTA` length drives the "texto largo" error, `VARCHAR(30)` gives a
// column size of 30, `DECIMAL(19,4)` comes back as currency, `MV_ASIENTOS` has a composite key for
// the duplicate-key case, and the view has no base table for updatable rows.
const QString Esquema = QStringLiteral(R"(
CREATE TABLE V_MV_TARJETAS (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    CUENTA TEXT COLLATE NOCASE,
    FECHAHORA DATETIME,
    NROSOCIO TEXT COLLATE NOCASE,
    IMPORTE DECIMAL(19,4),
    OBSERVACIONES VARCHAR(30) COLLATE NOCASE,
    CONCILIACION INTEGER,
    CONSTRAINT largo_CUENTA CHECK (length(CUENTA) <= 10));
CREATE TABLE MV_ASIENTOS (TC TEXT COLLATE NOCASE, NUMERO TEXT, PRIMARY KEY (TC, NUMERO));
CREATE VIEW VT_TARJETAS AS SELECT ID, CUENTA, FECHAHORA FROM V_MV_TARJETAS;
)");

// Whole file contents, or an empty array when the file cannot be opened. Tests compare the bytes
// before and after a refused open to show that the file was not written.
QByteArray Bytes(const QString& ruta) {
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
}

// Builds a connection string in the same form that `RutaDeCadena` parses. The path is inserted as
// given, without quoting.
QString Cadena(const QString& ruta) {
    return QStringLiteral("PROVIDER=SQLITE;Data Source=%1;").arg(ruta);
}

// Joins every error description with newlines, for the failure message of `QVERIFY2`. An empty
// collection gives an empty string.
QString Descripciones(const ColeccionErrores& errores) {
    QStringList textos;
    for (int i = 0; i < errores.Count(); ++i)
        textos.append(errores.Item(i).Description);
    return textos.join(QLatin1Char('\n'));
}

// A value as plain text, for comparing results cell by cell.
QString Texto(const QVariant& valor) {
    // An invalid variant is SQL NULL. It prints as "<NULL>", the same marker used for NULL cells
    // read straight from sqlite3, so both sides compare equal.
    if (!valor.isValid())
        return QStringLiteral("<NULL>");
    // Money uses its own text form, which `Moneda::DesdeDouble(...).Texto()` also produces on the
    // direct side of the comparison.
    if (valor.metaType() == QMetaType::fromType<Moneda>())
        return valor.value<Moneda>().Texto();
    // Dates are printed with seconds and no zone, so a value read by the engine and one read as
    // stored text line up.
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return valor.toString();
}

} // namespace

// QTest runs each private slot in turn, with `init` before it and `cleanup` after. Each slot
// therefore starts with an empty temporary folder, a new engine on `Esquema` and no errors. Slots
// ending in `_data` supply rows for the slot of the same name, which runs once per row.
class TstMotorSqlite : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rutaDeCadena_data();
    void rutaDeCadena();
    void archivoNuevoRecibeElEsquemaDelRecurso();
    void baseAnteriorRecibeLasTablasNuevas();
    void baseAnteriorRecibeElRegistroDePases();
    void baseAnteriorRecibeLosIndicesDelTipoRecortado();
    void baseAjenaNoRecibeTablas();
    void archivoQueNoEsBaseNoSeToca();
    void archivoDeSoloLecturaNoSeToca();
    void archivoBloqueadoNoSeToca();

    // Translation checks: each one loads rows or opens the file, runs statements in the accepted
    // dialect and inspects the result of the translated SQLite statement.
    void topDevuelveNFilas();
    void deleteSinFromBorra();
    void convert103FiltraPorDia();
    void fechaSoloDondeHayColumnaDeFecha();
    void textoSeComparaSinMayusculas();
    void igualdadSinBlancosFinales_data();
    void igualdadSinBlancosFinales();
    void igualdadSinBlancosUsaLosIndices_data();
    void igualdadSinBlancosUsaLosIndices();
    void asignacionGuardaLosBlancos();
    void loteSigueTrasUnaFalla();
    void loteDeshecho();
    void codigosNativos_data();
    void codigosNativos();
    void tiposDeColumnas();
    void filaActualizable();
    void tablasYColumnas();
    void formaReutilizadaDaLoMismo_data();
    void formaReutilizadaDaLoMismo();
    void tablaNuevaCambiaLaFormaDeSusFechas();

    // Guards around statements and transactions: statement splitting, the read-only test, write
    // locks shared with a second connection, and savepoints.
    void consultaDeVariasSentenciasNoEjecutaNada_data();
    void consultaDeVariasSentenciasNoEjecutaNada();
    void soloLee_data();
    void soloLee();
    void transaccionTomaElBloqueoAlComenzar();
    void bloqueoAjenoSeEsperaYSeInforma();
    void puntoDeRetornoDeshaceSoloLoQueSigue();

private:
    // A second connection to the same file, as another station.
    sqlite3* OtraEstacion();
    // Opens `ruta_` through the test engine. Any failure is added to `errores_`.
    bool Abrir();
    // Loads five known rows in one script. On a new file their IDs are 1 to 5, and the tests
    // depend on that order.
    void Cargar();
    // Runs a read that is not updatable. On failure it logs the errors and returns an empty
    // optional, so the caller's check fails with the cause shown.
    std::optional<ResultadoConsulta> Consultar(const QString& sentencia);

    // Owns the temporary folder. Destroying it removes the database file and any files that SQLite
    // placed beside it.
    std::unique_ptr<QTemporaryDir> carpeta_;
    // Path of the database inside the folder. Nothing exists there until something opens it.
    QString ruta_;
    // Engine built on `Esquema`. It is recreated for every test, so no prepared statement or open
    // transaction carries over between tests.
    std::unique_ptr<MotorSqlite> motor_;
    // Errors collected across calls. Tests clear it before counting where an earlier call may have
    // left entries.
    ColeccionErrores errores_;
};

void TstMotorSqlite::initTestCase() {
    // Another station's lock is waited for briefly here: the wait itself is
    // not what these tests measure.
    qputenv("FENDRAL_ESPERA_BLOQUEO", "200");
}

// Plain sqlite3 connection with none of the engine's settings, used to hold or test write locks.
// The caller closes it. A failed open returns null, which the caller checks.
sqlite3* TstMotorSqlite::OtraEstacion() {
    sqlite3* otra = nullptr;
    if (sqlite3_open(QFile::encodeName(ruta_).constData(), &otra) != SQLITE_OK)
        return nullptr;
    return otra;
}

// A fresh folder per test means every test starts with no database file, so the schema is created
// on first open.
void TstMotorSqlite::init() {
    carpeta_ = std::make_unique<QTemporaryDir>();
    ruta_ = carpeta_->filePath(QStringLiteral("prueba.sqlite"));
    motor_ = std::make_unique<MotorSqlite>(Esquema);
    errores_.Clear();
}

// The engine is released before the folder, so its connection is closed before the files are
// deleted.
void TstMotorSqlite::cleanup() {
    motor_.reset();
    carpeta_.reset();
}

bool TstMotorSqlite::Abrir() {
    return motor_->Abrir(Cadena(ruta_), errores_);
}

// Rows loaded: 1 abc 31/12/2007 10:22 4500 12.5; 2 abc 31/12/2007 23:59:59 4501 7; 3 XYZ
// 01/01/2008 4502 1.2345; 4 xyz 30/12/2007 08:00 4503 100 O'Brien; 5 def 15/01/2008 4504 NULL "50%
// off". The statements are separated by CRLF and run as one script.
void TstMotorSqlite::Cargar() {
    QVERIFY2(Abrir(), qPrintable(Descripciones(errores_)));
    long afectados = 0;
    const bool ok = motor_->Ejecutar(
        "INSERT INTO V_MV_TARJETAS (CUENTA,FECHAHORA,NROSOCIO,IMPORTE,OBSERVACIONES) VALUES "
        "('abc','31/12/2007 10:22','4500',12.5,'uno')\r\n"
        "INSERT INTO V_MV_TARJETAS (CUENTA,FECHAHORA,NROSOCIO,IMPORTE,OBSERVACIONES) VALUES "
        "('abc','31/12/2007 23:59:59','4501',7,'dos')\r\n"
        "INSERT INTO V_MV_TARJETAS (CUENTA,FECHAHORA,NROSOCIO,IMPORTE,OBSERVACIONES) VALUES "
        "('XYZ','01/01/2008','4502',1.2345,'tres')\r\n"
        "INSERT INTO V_MV_TARJETAS (CUENTA,FECHAHORA,NROSOCIO,IMPORTE,OBSERVACIONES) VALUES "
        "('xyz','30/12/2007 08:00','4503',100,'O''Brien')\r\n"
        "INSERT INTO V_MV_TARJETAS (CUENTA,FECHAHORA,NROSOCIO,IMPORTE,OBSERVACIONES) VALUES "
        "('def','15/01/2008','4504',NULL,'50% off')",
        afectados, errores_);
    QVERIFY2(ok, qPrintable(Descripciones(errores_)));
    // The count is summed over the script: five INSERTs of one row each give 5.
    QCOMPARE(afectados, 5L);
}

// Passes `false` for the updatable flag, so the result carries no base table or keys.
std::optional<ResultadoConsulta> TstMotorSqlite::Consultar(const QString& sentencia) {
    auto resultado = motor_->Consultar(sentencia, false, errores_);
    if (!resultado)
        qWarning("%s", qPrintable(Descripciones(errores_)));
    return resultado;
}

// Each row has a connection string and the path expected from it. Keys match regardless of case
// and surrounding blanks. Blanks around the value are trimmed, while the blank inside "b c.db" is
// kept. A string without Data Source gives an empty path.
void TstMotorSqlite::rutaDeCadena_data() {
    QTest::addColumn<QString>("cadena");
    QTest::addColumn<QString>("ruta");
    QTest::newRow("simple") << "PROVIDER=SQLITE;Data Source=/tmp/a.sqlite;"
                            << "/tmp/a.sqlite";
    QTest::newRow("blancos y mayusculas") << "Provider=SQLITE; DATA SOURCE = /tmp/b c.db ;"
                                          << "/tmp/b c.db";
    QTest::newRow("sin data source") << "PROVIDER=SQLITE;"
                                     << "";
}

void TstMotorSqlite::rutaDeCadena() {
    QFETCH(QString, cadena);
    QFETCH(QString, ruta);
    // A static call: parsing alone, with no file opened.
    QCOMPARE(MotorSqlite::RutaDeCadena(cadena), ruta);
}

// A default-constructed engine on a missing file creates the full schema itself. It also switches
// the journal to "wal", which is why the refused-file test checks that no "-wal" file appears.
void TstMotorSqlite::archivoNuevoRecibeElEsquemaDelRecurso() {
    MotorSqlite real;
    QVERIFY2(real.Abrir(Cadena(ruta_), errores_), qPrintable(Descripciones(errores_)));
    QVERIFY(real.Tablas().contains(QStringLiteral("V_MV_TARJETAS")));
    const auto modo = real.Consultar(QStringLiteral("PRAGMA journal_mode"), false, errores_);
    QVERIFY(modo);
    QCOMPARE(modo->Filas.at(0).at(0).toString(), QStringLiteral("wal"));
}

namespace {

// Rows of a statement run straight on the file, each row's columns joined by "|".
QStringList Directo(const QString& ruta, const char* sql) {
    // Each call opens and closes its own connection, so it sees only what the engine has already
    // committed or closed. A failed open or prepare gives an empty list, and a failed DROP or
    // INSERT is only revealed by the checks that follow.
    sqlite3* db = nullptr;
    QStringList filas;
    if (sqlite3_open(QFile::encodeName(ruta).constData(), &db) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) {
                QStringList columnas;
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    columnas << QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
                filas << columnas.join(QLatin1Char('|'));
            }
        // Also reached when prepare failed; finalizing a null statement does nothing in SQLite.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return filas;
}

} // namespace

// A database made before a table of ours existed gets it when opened, the
// same as a new one has it.
void TstMotorSqlite::baseAnteriorRecibeLasTablasNuevas() {
    {
        // The engine lives only in this block, so its connection is closed before the file is read
        // directly.
        MotorSqlite real;
        QVERIFY2(real.Abrir(Cadena(ruta_), errores_), qPrintable(Descripciones(errores_)));
    }
    const char* columnas = "SELECT name, type, pk FROM pragma_table_info('MV_HUELLAS_RECEPCION')";
    const char* indices = "SELECT name FROM pragma_index_list('MV_HUELLAS_RECEPCION')";
    // The table as a new database creates it, kept as the reference for the rebuilt one.
    const QStringList comoNueva = Directo(ruta_, columnas);
    // Rows read "name|type|pk": `SHA256` is `NVARCHAR(64)` and is not part of the key.
    QVERIFY(comoNueva.contains(QStringLiteral("SHA256|NVARCHAR(64)|0")));
    QCOMPARE(Directo(ruta_, indices), QStringList{"IX_MV_HUELLAS_RECEPCION_SHA256"});
    // Dropping the table makes the file look like one created before this table existed.
    Directo(ruta_, "DROP TABLE MV_HUELLAS_RECEPCION");
    QCOMPARE(Directo(ruta_, columnas), QStringList());

    MotorSqlite real;
    QVERIFY2(real.Abrir(Cadena(ruta_), errores_), qPrintable(Descripciones(errores_)));
    QVERIFY(real.Tablas().contains(QStringLiteral("MV_HUELLAS_RECEPCION")));
    // Closed before reading directly, so the rebuilt table and index are on disk.
    real.Cerrar();
    QCOMPARE(Directo(ruta_, columnas), comoNueva);
    QCOMPARE(Directo(ruta_, indices), QStringList{"IX_MV_HUELLAS_RECEPCION_SHA256"});
    // The check is enforced as in a new database.
    Directo(ruta_, "INSERT INTO MV_HUELLAS_RECEPCION (SHA256) VALUES (printf('%.65c', 'a'))");
    // A 65-character value, one more than the declared 64, is refused, so the count stays 0.
    QCOMPARE(Directo(ruta_, "SELECT COUNT(*) FROM MV_HUELLAS_RECEPCION"), QStringList{"0"});
}

// The record of the automatic passes, added later too.
// The movement type's indexes on the values as stored are replaced by those
// on the trimmed type and account, which the equality without trailing
// blanks seeks.
void TstMotorSqlite::baseAnteriorRecibeLosIndicesDelTipoRecortado() {
    {
        // The file is created with the current schema and closed at the end of the block.
        MotorSqlite real;
        QVERIFY2(real.Abrir(Cadena(ruta_), errores_), qPrintable(Descripciones(errores_)));
    }
    const char* indices = "SELECT name FROM pragma_index_list('V_MV_TARJETAS') WHERE name LIKE "
                          "'IX_V_MV_TARJETAS_TIPO%' ORDER BY name";
    // A new database has exactly these two type indexes, listed by name.
    const QStringList comoNueva{"IX_V_MV_TARJETAS_TIPO_CUENTA_RTRIM",
                                "IX_V_MV_TARJETAS_TIPO_FECHAHORA_RTRIM"};
    QCOMPARE(Directo(ruta_, indices), comoNueva);
    // Both current indexes are replaced by the older ones on the raw columns, leaving a file in
    // the earlier form.
    Directo(ruta_, "DROP INDEX IX_V_MV_TARJETAS_TIPO_CUENTA_RTRIM");
    Directo(ruta_, "DROP INDEX IX_V_MV_TARJETAS_TIPO_FECHAHORA_RTRIM");
    Directo(ruta_, "CREATE INDEX IX_V_MV_TARJETAS_TIPO_CUENTA ON V_MV_TARJETAS (TIPO, CUENTA, "
                   "FECHAHORA)");
    Directo(ruta_,
            "CREATE INDEX IX_V_MV_TARJETAS_TIPO_FECHAHORA ON V_MV_TARJETAS (TIPO, FECHAHORA)");
    // A row whose type has a trailing blank and a different case. The query after reopening must
    // still find it.
    Directo(ruta_, "INSERT INTO V_MV_TARJETAS (TIPO, CUENTA) VALUES ('rta ', 'A1')");
    // Two older indexes now match the name prefix, so the replacement below is observable.
    QCOMPARE(Directo(ruta_, indices).size(), 2);

    MotorSqlite real;
    QVERIFY2(real.Abrir(Cadena(ruta_), errores_), qPrintable(Descripciones(errores_)));
    // The translated equality trims and ignores case on both sides, so 'rta ' equals 'RTA'.
    QVERIFY(real.Traducir("SELECT ID FROM V_MV_TARJETAS WHERE TIPO = 'RTA'")
                .contains(QLatin1String("rtrim(TIPO) COLLATE NOCASE = rtrim(")));
    // 'a1 ' matches the stored 'A1' once it is trimmed and compared without case, and 'b2' matches
    // nothing, giving one row.
    const auto r = real.Consultar("SELECT CUENTA FROM V_MV_TARJETAS WHERE TIPO = 'RTA' AND "
                                  "CUENTA IN ('a1 ', 'b2')",
                                  false, errores_);
    QVERIFY(r);
    QCOMPARE(r->Filas.size(), size_t(1));
    real.Cerrar();
    // After reopening, only the two trimmed-expression indexes remain under the prefix; the older
    // ones are gone.
    QCOMPARE(Directo(ruta_, indices), comoNueva);
}

void TstMotorSqlite::baseAnteriorRecibeElRegistroDePases() {
    {
        MotorSqlite real;
        QVERIFY2(real.Abrir(Cadena(ruta_), errores_), qPrintable(Descripciones(errores_)));
    }
    const char* columnas = "SELECT name, type, pk FROM pragma_table_info('MV_PASES_CONCILIACION')";
    const QStringList comoNueva = Directo(ruta_, columnas);
    // ID is the integer primary key (pk 1).
    QVERIFY(comoNueva.contains(QStringLiteral("ID|INTEGER|1")));
    QVERIFY(comoNueva.contains(QStringLiteral("CONCILIACIONES|TEXT|0")));
    Directo(ruta_, "DROP TABLE MV_PASES_CONCILIACION");
    QCOMPARE(Directo(ruta_, columnas), QStringList());

    MotorSqlite real;
    QVERIFY2(real.Abrir(Cadena(ruta_), errores_), qPrintable(Descripciones(errores_)));
    real.Cerrar();
    QCOMPARE(Directo(ruta_, columnas), comoNueva);
    // A 51-character `USUARIO` is refused by the rebuilt table's check, so no row is added.
    Directo(ruta_,
            "INSERT INTO MV_PASES_CONCILIACION (ID, USUARIO) VALUES (1, printf('%.51c', 'a'))");
    QCOMPARE(Directo(ruta_, "SELECT COUNT(*) FROM MV_PASES_CONCILIACION"), QStringList{"0"});
}

// A file that already has a table not in our schema opens without error but receives none of our
// tables or views; `OTRA` stays the only table.
void TstMotorSqlite::baseAjenaNoRecibeTablas() {
    Directo(ruta_, "CREATE TABLE OTRA (X INTEGER)");
    MotorSqlite real;
    QVERIFY2(real.Abrir(Cadena(ruta_), errores_), qPrintable(Descripciones(errores_)));
    real.Cerrar();
    QCOMPARE(Directo(ruta_, "SELECT name FROM sqlite_master WHERE type = 'table'"),
             QStringList{"OTRA"});
}

void TstMotorSqlite::archivoQueNoEsBaseNoSeToca() {
    QFile archivo(ruta_);
    QVERIFY(archivo.open(QIODevice::WriteOnly));
    // Plain text with no SQLite header. Opening it must fail before anything is written.
    archivo.write(QByteArray("Esto es un texto cualquiera, no una base.\n").repeated(200));
    archivo.close();
    const QByteArray antes = Bytes(ruta_);

    QVERIFY(!Abrir());
    // Exactly one error, with a message naming the path.
    QCOMPARE(errores_.Count(), 1);
    QCOMPARE(errores_.Primero().Description,
             QStringLiteral("El archivo '%1' no es una base de datos.").arg(ruta_));
    QCOMPARE(Bytes(ruta_), antes);
    // Opening must not start write-ahead logging on a file it refuses.
    QVERIFY(!QFile::exists(ruta_ + QStringLiteral("-wal")));
}

void TstMotorSqlite::archivoDeSoloLecturaNoSeToca() {
    QVERIFY(Abrir());
    motor_->Cerrar();
    // The file was first created by the engine. It is then left readable only, so opening must
    // fail instead of falling back to reading.
    QVERIFY(QFile::setPermissions(ruta_, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    const QByteArray antes = Bytes(ruta_);

    QVERIFY(!Abrir());
    QCOMPARE(errores_.Primero().Description,
             QStringLiteral("El archivo '%1' no se puede escribir.").arg(ruta_));
    QCOMPARE(Bytes(ruta_), antes);
}

void TstMotorSqlite::archivoBloqueadoNoSeToca() {
    QVERIFY(Abrir());
    motor_->Cerrar();
    sqlite3* otro = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(ruta_).constData(), &otro), SQLITE_OK);
    // `BEGIN IMMEDIATE` on the other connection holds the write lock while the engine tries to
    // open.
    QCOMPARE(sqlite3_exec(otro, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const QByteArray antes = Bytes(ruta_);

    const bool abierta = Abrir();
    // The other lock is released before any check, so a failing check cannot leave it held.
    sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(otro);
    QVERIFY(!abierta);
    QCOMPARE(errores_.Primero().Description,
             QStringLiteral("El archivo '%1' está bloqueado por otro programa.").arg(ruta_));
    QCOMPARE(Bytes(ruta_), antes);
}

void TstMotorSqlite::topDevuelveNFilas() {
    Cargar();
    // TOP 2 with a descending order keeps the two highest IDs of the five: 5 and 4.
    const auto r = Consultar("SELECT TOP 2 ID, CUENTA FROM V_MV_TARJETAS ORDER BY ID DESC");
    QVERIFY(r);
    QCOMPARE(r->Filas.size(), size_t(2));
    QCOMPARE(r->Filas[0][0].toLongLong(), 5);
    QCOMPARE(r->Filas[1][0].toLongLong(), 4);
    // TOP inside a subquery: the inner query gives ID 1, and the outer query skips it and takes 2
    // and 3.
    const auto anidada = Consultar(
        "SELECT TOP 2 ID FROM V_MV_TARJETAS WHERE ID NOT IN (SELECT TOP 1 ID FROM V_MV_TARJETAS "
        "ORDER BY ID) ORDER BY ID");
    QVERIFY(anidada);
    QCOMPARE(anidada->Filas.size(), size_t(2));
    QCOMPARE(anidada->Filas[0][0].toLongLong(), 2);
    QCOMPARE(anidada->Filas[1][0].toLongLong(), 3);
}

void TstMotorSqlite::deleteSinFromBorra() {
    Cargar();
    long afectados = 0;
    // DELETE without FROM is accepted. The NOCASE column matches 'ABC' to both 'abc' rows, 1 and
    // 2, which leaves 3 of 5.
    QVERIFY(motor_->Ejecutar("DELETE V_MV_TARJETAS WHERE CUENTA = 'ABC'", afectados, errores_));
    QCOMPARE(afectados, 2L);
    const auto r = Consultar("SELECT COUNT(*) FROM V_MV_TARJETAS");
    QCOMPARE(r->Filas[0][0].toLongLong(), 3);
}

void TstMotorSqlite::convert103FiltraPorDia() {
    Cargar();
    // Both bounds are the same day. Converting to day text drops the time, so row 2 at 23:59:59
    // still matches. Row 4 on 30/12 and row 3 on 01/01/2008 fall outside.
    const auto r = Consultar(
        "SELECT NROSOCIO FROM V_MV_TARJETAS WHERE "
        "CONVERT(DATETIME,CONVERT(NVARCHAR,FECHAHORA,103)) >='31/12/2007' AND "
        "CONVERT(DATETIME,CONVERT(NVARCHAR,FECHAHORA,103)) <='31/12/2007' ORDER BY FECHAHORA");
    QVERIFY(r);
    QCOMPARE(r->Filas.size(), size_t(2));
    QCOMPARE(r->Filas[0][0].toString(), QStringLiteral("4500"));
    QCOMPARE(r->Filas[1][0].toString(), QStringLiteral("4501"));
    const auto texto =
        Consultar("SELECT CONVERT(NVARCHAR,FECHAHORA,103) AS DIA FROM V_MV_TARJETAS WHERE ID = 2");
    QCOMPARE(texto->Filas[0][0].toString(), QStringLiteral("31/12/2007"));
}

void TstMotorSqlite::fechaSoloDondeHayColumnaDeFecha() {
    QVERIFY(Abrir());
    long afectados = 0;
    // A date with a two-digit year is read into the date column, while the same text in
    // `OBSERVACIONES` is not treated as a date.
    QVERIFY(motor_->Ejecutar("INSERT INTO V_MV_TARJETAS (FECHAHORA, OBSERVACIONES) VALUES "
                             "('31/12/07 10:22', '31/12/2007')",
                             afectados, errores_));
    // The stored 10:22 equals '10:22:00' with seconds, so one row is updated. The date-like value
    // assigned to the text column stays plain text.
    QVERIFY(motor_->Ejecutar("UPDATE V_MV_TARJETAS SET OBSERVACIONES = '01/02/2003' WHERE "
                             "FECHAHORA = '31/12/2007 10:22:00'",
                             afectados, errores_));
    QCOMPARE(afectados, 1L);
    const auto r = Consultar("SELECT FECHAHORA, OBSERVACIONES FROM V_MV_TARJETAS");
    QCOMPARE(r->Filas[0][0].toDateTime(), QDateTime(QDate(2007, 12, 31), QTime(10, 22)));
    QCOMPARE(r->Filas[0][1].toString(), QStringLiteral("01/02/2003"));
    const auto porTexto =
        Consultar("SELECT COUNT(*) FROM V_MV_TARJETAS WHERE OBSERVACIONES = '01/02/2003'");
    QCOMPARE(porTexto->Filas[0][0].toLongLong(), 1);
}

void TstMotorSqlite::textoSeComparaSinMayusculas() {
    Cargar();
    const auto r = Consultar("SELECT COUNT(*) FROM V_MV_TARJETAS WHERE CUENTA = 'ABC'");
    QCOMPARE(r->Filas[0][0].toLongLong(), 2);
    // Under NOCASE, 'XYZ' and 'xyz' (rows 3 and 4) are >= 'XYZ', while 'abc' and 'def' are not.
    const auto rango = Consultar("SELECT COUNT(*) FROM V_MV_TARJETAS WHERE CUENTA >= 'XYZ'");
    QCOMPARE(rango->Filas[0][0].toLongLong(), 2);
}

// A store's card keeps the blanks of its fixed column; the issuer's line is
// trimmed. The suite's server ignores trailing blanks in "=", and so must we,
// in a statement that a plain sqlite3 (no function or collation of ours) runs.
void TstMotorSqlite::igualdadSinBlancosFinales_data() {
    // Each row has a condition added to a SELECT over alias T and the expected IDs joined by
    // commas; an empty string means no rows. Examples on the rows inserted below: '4500   ' equals
    // row 2's '4500'; '' equals row 4's three blanks; ' 4500' has a leading blank and matches
    // nothing; '450' is only a prefix; ID = '03' finds 3 and IMPORTE = '7.0' finds 2.
    QTest::addColumn<QString>("condicion");
    QTest::addColumn<QString>("ids");
    QTest::newRow("tarjeta guardada con blanco") << "NROSOCIO = '371234567890123'"
                                                 << "1";
    QTest::newRow("literal con blancos") << "NROSOCIO = '4500   '"
                                         << "2";
    QTest::newRow("literal a la izquierda") << "'371234567890123' = NROSOCIO"
                                            << "1";
    QTest::newRow("mayusculas y blancos") << "CUENTA = 'ABC' AND OBSERVACIONES = 'cobr'"
                                          << "1,2";
    QTest::newRow("calificada y entre parentesis") << "(T.CUENTA = 'xyz' OR T.CUENTA = 'nada')"
                                                   << "3,4";
    QTest::newRow("distinto") << "CUENTA <> 'abc' AND NROSOCIO != '4502'"
                              << "4";
    QTest::newRow("prefijo no es igual") << "NROSOCIO = '450'"
                                         << "";
    QTest::newRow("blanco al comienzo cuenta") << "NROSOCIO = ' 4500'"
                                               << "";
    QTest::newRow("vacio iguala blancos") << "OBSERVACIONES = ''"
                                          << "4";
    QTest::newRow("numero como texto") << "ID = '03' OR IMPORTE = '7.0'"
                                       << "2,3";
    QTest::newRow("subconsulta") << "ID IN (SELECT ID FROM V_MV_TARJETAS WHERE CUENTA = 'XYZ ')"
                                 << "3,4";
    QTest::newRow("case when") << "CASE WHEN NROSOCIO = '4503' THEN 1 ELSE 0 END = 1"
                               << "4";
}

void TstMotorSqlite::igualdadSinBlancosFinales() {
    QFETCH(QString, condicion);
    QFETCH(QString, ids);
    QVERIFY2(Abrir(), qPrintable(Descripciones(errores_)));
    long afectados = 0;
    // Rows: 1 abc / '371234567890123 ' / COBR; 2 'abc  ' / 4500 / 'COBR '; 3 XYZ / 4502 / RTA; 4
    // 'xyz ' / 4503 / three blanks. Trailing blanks and case vary on both sides of the
    // comparisons.
    QVERIFY2(
        motor_->Ejecutar("INSERT INTO V_MV_TARJETAS (CUENTA,NROSOCIO,IMPORTE,OBSERVACIONES) VALUES "
                         "('abc','371234567890123 ',12.5,'COBR')\r\n"
                         "INSERT INTO V_MV_TARJETAS (CUENTA,NROSOCIO,IMPORTE,OBSERVACIONES) VALUES "
                         "('abc  ','4500',7,'COBR ')\r\n"
                         "INSERT INTO V_MV_TARJETAS (CUENTA,NROSOCIO,IMPORTE,OBSERVACIONES) VALUES "
                         "('XYZ','4502',1,'RTA')\r\n"
                         "INSERT INTO V_MV_TARJETAS (CUENTA,NROSOCIO,IMPORTE,OBSERVACIONES) VALUES "
                         "('xyz ','4503',2,'   ')",
                         afectados, errores_),
        qPrintable(Descripciones(errores_)));
    const QString sentencia =
        QStringLiteral("SELECT ID FROM V_MV_TARJETAS T WHERE ") + condicion + " ORDER BY ID";
    // Twice: the second run takes the statement's kept form.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        const auto r = Consultar(sentencia);
        QVERIFY(r);
        QStringList obtenidos;
        for (const auto& fila : r->Filas)
            obtenidos << fila[0].toString();
        QCOMPARE(obtenidos.join(QLatin1Char(',')), ids);
    }
    sqlite3* directa = nullptr;
    // A read-only connection without the engine's functions or collations. The translated text
    // must prepare and give the same IDs using built-in SQLite alone.
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(ruta_).constData(), &directa, SQLITE_OPEN_READONLY,
                             nullptr),
             SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    const QByteArray texto = motor_->Traducir(sentencia).toUtf8();
    QVERIFY2(sqlite3_prepare_v2(directa, texto.constData(), -1, &st, nullptr) == SQLITE_OK,
             sqlite3_errmsg(directa));
    QStringList directos;
    while (sqlite3_step(st) == SQLITE_ROW)
        directos << QString::number(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(directa);
    QCOMPARE(directos.join(QLatin1Char(',')), ids);
}

// The equality without trailing blanks keeps the indexes in use: one type's
// list in date order is read in the index's order (no sort of every row up
// to the page), one account's movements of a type are sought in the index.
void TstMotorSqlite::igualdadSinBlancosUsaLosIndices_data() {
    // Each row has a statement and a fragment expected in its query plan. "<expr>=?" shows an
    // index on expressions being searched by equality.
    QTest::addColumn<QString>("sentencia");
    QTest::addColumn<QString>("plan");
    QTest::newRow("pagina de la lista de un tipo")
        << "SELECT TOP 2000 ID FROM V_MV_TARJETAS WHERE TIPO = 'RTA' AND (FECHAHORA > "
           "'01/02/2026' OR (FECHAHORA = '01/02/2026' AND ID > 7)) ORDER BY FECHAHORA, ID"
        << "USING INDEX IX_V_MV_TARJETAS_TIPO_FECHAHORA_RTRIM (<expr>=?";
    QTest::newRow("lista de una cuenta en la mesa")
        << "SELECT * FROM V_MV_TARJETAS  where (V_MV_TARJETAS.CUENTA = 'A1') and "
           "(V_MV_TARJETAS.TIPO = 'RTA' ) AND  (CONCILIACION=0 OR CONCILIACION IS NULL OR "
           "CONCILIACION =2)   order by  FECHAHORA"
        << "USING INDEX IX_V_MV_TARJETAS_TIPO_CUENTA_RTRIM (<expr>=? AND <expr>=?)";
    QTest::newRow("ventas de las formas de una cuenta")
        << "SELECT ID FROM V_MV_TARJETAS WHERE TIPO = 'RTA' AND (CONCILIACION=0 OR CONCILIACION "
           "IS NULL OR CONCILIACION =2) AND (CUENTA IN ('A1','A1 ')) ORDER BY ID"
        << "USING INDEX IX_V_MV_TARJETAS_TIPO_CUENTA_RTRIM (<expr>=? AND <expr>=?)";
}

void TstMotorSqlite::igualdadSinBlancosUsaLosIndices() {
    QFETCH(QString, sentencia);
    QFETCH(QString, plan);
    // A default engine brings the `TIPO` column and the trimmed indexes. The file holds no rows,
    // and the plan is read on a separate connection.
    MotorSqlite real;
    QVERIFY2(real.Abrir(Cadena(ruta_), errores_), qPrintable(Descripciones(errores_)));
    const QByteArray explicada =
        QByteArrayLiteral("EXPLAIN QUERY PLAN ") + real.Traducir(sentencia).toUtf8();
    // Each plan row is joined with "|", and the plan's detail text is its last column.
    const QStringList pasos = Directo(ruta_, explicada.constData());
    const QString texto = pasos.join(QLatin1Char('\n'));
    QVERIFY2(texto.contains(plan), qPrintable(texto));
    // Statements ordered by ID are excused from the no-sort check; the others must read rows in
    // index order without a temporary sort.
    if (!sentencia.endsWith(QLatin1String("ORDER BY ID")))
        QVERIFY2(!texto.contains(QLatin1String("TEMP B-TREE")), qPrintable(texto));
}

// Only comparisons change: a value assigned or inserted keeps its blanks.
void TstMotorSqlite::asignacionGuardaLosBlancos() {
    QVERIFY2(Abrir(), qPrintable(Descripciones(errores_)));
    long afectados = 0;
    QVERIFY(motor_->Ejecutar("INSERT INTO V_MV_TARJETAS (ID,CUENTA,NROSOCIO) VALUES "
                             "(1,'abc','4500 ')",
                             afectados, errores_));
    // '4500' finds the row stored as '4500 ' (comparison trims), while the assignment keeps both
    // blanks of 'def  '.
    QVERIFY(motor_->Ejecutar("UPDATE V_MV_TARJETAS SET CUENTA = 'def  ' WHERE NROSOCIO = '4500'",
                             afectados, errores_));
    QCOMPARE(afectados, 1L);
    const auto r = Consultar("SELECT '[' || CUENTA || ']', '[' || NROSOCIO || ']' FROM "
                             "V_MV_TARJETAS");
    // The brackets expose the stored blanks: both values kept their trailing spaces.
    QCOMPARE(r->Filas[0][0].toString(), QStringLiteral("[def  ]"));
    QCOMPARE(r->Filas[0][1].toString(), QStringLiteral("[4500 ]"));
}

void TstMotorSqlite::loteSigueTrasUnaFalla() {
    QVERIFY(Abrir());
    long afectados = 0;
    // Inside the script's transaction, the DELETE on a missing table fails but the script goes on.
    // Both INSERTs run and the COMMIT keeps them.
    const bool ok = motor_->Ejecutar(
        "BEGIN TRANSACTION\r\nINSERT INTO V_MV_TARJETAS (CUENTA) VALUES ('a')\r\n"
        "DELETE NO_EXISTE WHERE ID = 1\r\nINSERT INTO V_MV_TARJETAS (CUENTA) VALUES ('b')\r\n"
        "COMMIT TRANSACTION",
        afectados, errores_);
    // The script reports failure because one statement failed, yet its work is committed.
    QVERIFY(!ok);
    QCOMPARE(errores_.Count(), 1);
    QCOMPARE(errores_.Primero().NativeError, CodigoNativo::ObjetoInvalido);
    // Only the two INSERTs count: 1 + 1.
    QCOMPARE(afectados, 2L);
    const auto r = Consultar("SELECT CUENTA FROM V_MV_TARJETAS ORDER BY ID");
    QCOMPARE(r->Filas.size(), size_t(2));
}

void TstMotorSqlite::loteDeshecho() {
    Cargar();
    long afectados = 0;
    // The script opens a transaction and ends without committing, so it stays open for the next
    // call. The second DELETE matches no row.
    QVERIFY(motor_->Ejecutar("BEGIN TRANSACTION\r\nDELETE V_MV_TARJETAS WHERE ID = 1\r\n"
                             "DELETE MV_ASIENTOS WHERE TC='' AND NUMERO=''",
                             afectados, errores_));
    // A separate call rolls back the open transaction, restoring row 1.
    QVERIFY(motor_->Ejecutar("ROLLBACK TRANSACTION", afectados, errores_));
    const auto r = Consultar("SELECT COUNT(*) FROM V_MV_TARJETAS WHERE ID = 1");
    QCOMPARE(r->Filas[0][0].toLongLong(), 1);
}

void TstMotorSqlite::codigosNativos_data() {
    // Each row has a failing statement and its expected native code, SQLSTATE and error number.
    // Row 1 already exists after loading. 'fc' clashes with 'FC' through NOCASE on `TC`.
    // '12345678901' has 11 characters, over the CHECK limit of 10.
    QTest::addColumn<QString>("sentencia");
    QTest::addColumn<long>("nativo");
    QTest::addColumn<QString>("estado");
    QTest::addColumn<long>("numero");
    QTest::newRow("clave duplicada")
        << "INSERT INTO V_MV_TARJETAS (ID, CUENTA) VALUES (1, 'x')" << CodigoNativo::ClaveDuplicada
        << "23000" << CodigoError::Integridad;
    QTest::newRow("clave compuesta duplicada")
        << "INSERT INTO MV_ASIENTOS (TC, NUMERO) VALUES ('fc', '1')" << CodigoNativo::ClaveDuplicada
        << "23000" << CodigoError::Integridad;
    QTest::newRow("texto largo") << "UPDATE V_MV_TARJETAS SET CUENTA = '12345678901' WHERE ID = 1"
                                 << CodigoNativo::TextoDemasiadoLargo << "22001"
                                 << CodigoError::DesbordeDatos;
    QTest::newRow("columna invalida")
        << "SELECT NOEXISTE FROM V_MV_TARJETAS" << CodigoNativo::ColumnaInvalida << "42S22"
        << CodigoError::Comando;
    QTest::newRow("tabla invalida") << "SELECT * FROM NOEXISTE" << CodigoNativo::ObjetoInvalido
                                    << "42S02" << CodigoError::TablaInexistente;
    QTest::newRow("sintaxis") << "SELEC * FROM V_MV_TARJETAS" << CodigoNativo::ErrorSintaxis
                              << "42000" << CodigoError::Comando;
    QTest::newRow("rollback sin transaccion")
        << "ROLLBACK TRANSACTION" << CodigoNativo::SinTransaccion << "25000"
        << CodigoError::NoEspecificado;
}

void TstMotorSqlite::codigosNativos() {
    QFETCH(QString, sentencia);
    QFETCH(long, nativo);
    QFETCH(QString, estado);
    QFETCH(long, numero);
    Cargar();
    long afectados = 0;
    // The row that the composite-key case collides with.
    QVERIFY(motor_->Ejecutar("INSERT INTO MV_ASIENTOS (TC, NUMERO) VALUES ('FC', '1')", afectados,
                             errores_));
    QVERIFY(!motor_->Ejecutar(sentencia, afectados, errores_));
    // Exactly one error per failed statement.
    QCOMPARE(errores_.Count(), 1);
    const ErrorAdo& error = errores_.Primero();
    QCOMPARE(error.NativeError, nativo);
    QCOMPARE(error.SQLState, estado);
    QCOMPARE(error.Number, numero);
    // The source name is fixed for every error from this engine.
    QCOMPARE(error.Source, QStringLiteral("Fendral SQLite"));
    QVERIFY2(error.Description.endsWith(QLatin1Char(')')), qPrintable(error.Description));
}

void TstMotorSqlite::tiposDeColumnas() {
    Cargar();
    // GROUP BY ID makes COUNT(*) 1 for each row and gives an integer column. The CONVERT column is
    // text.
    const auto r = Consultar("SELECT IMPORTE, FECHAHORA, OBSERVACIONES, ID, COUNT(*) AS N, "
                             "CONVERT(NVARCHAR,FECHAHORA,103) AS DIA FROM V_MV_TARJETAS WHERE "
                             "ID IN (3, 5) GROUP BY ID ORDER BY ID");
    QVERIFY(r);
    const QVector<int> tipos = {TipoAdo::Currency, TipoAdo::DBTimeStamp, TipoAdo::VarWChar,
                                TipoAdo::Integer,  TipoAdo::Integer,     TipoAdo::VarWChar};
    for (int c = 0; c < tipos.size(); ++c)
        QCOMPARE(r->Columnas[c].Tipo, tipos[c]);
    // The declared `VARCHAR(30)` becomes the column size.
    QCOMPARE(r->Columnas[2].Tamano, 30);
    QCOMPARE(r->Columnas[4].Nombre, QStringLiteral("N"));
    // Row 3's 1.2345 is 12345 ten-thousandths.
    QCOMPARE(r->Filas[0][0].value<Moneda>(), Moneda::DesdeDiezmilesimos(12345));
    // A date stored without a time reads as midnight.
    QCOMPARE(r->Filas[0][1].toDateTime(), QDateTime(QDate(2008, 1, 1), QTime(0, 0)));
    QCOMPARE(r->Filas[0][5].toString(), QStringLiteral("01/01/2008"));
    // Row 5's NULL amount comes back as an invalid variant.
    QVERIFY(!r->Filas[1][0].isValid());
}

void TstMotorSqlite::filaActualizable() {
    Cargar();
    // With the updatable flag set, a result from one table reports that table and each row's ID
    // (row 3 holds 4502). SELECT * puts ID first.
    auto r = motor_->Consultar("SELECT TOP 1 * FROM V_MV_TARJETAS WHERE NROSOCIO = '4502'", true,
                               errores_);
    QVERIFY(r);
    QCOMPARE(r->TablaBase, QStringLiteral("V_MV_TARJETAS"));
    QCOMPARE(r->Claves, std::vector<qint64>{3});
    QCOMPARE(r->Columnas[0].Nombre, QStringLiteral("ID"));

    // An existing key updates row 3 with text, a date and money; -25 ten-thousandths is -0.0025.
    QVERIFY(
        motor_->GrabarFila(r->TablaBase, r->Claves[0], {"CUENTA", "FECHAHORA", "IMPORTE"},
                           {QStringLiteral("nueva"), QDateTime(QDate(2009, 3, 4), QTime(5, 6, 7)),
                            QVariant::fromValue(Moneda::DesdeDiezmilesimos(-25))},
                           errores_, nullptr));
    qint64 nueva = 0;
    // No key inserts a new row and returns its ID through the pointer. After five rows it is 6,
    // and the date text '02/03/2004' is read day-first.
    QVERIFY(motor_->GrabarFila(r->TablaBase, std::nullopt, {"CUENTA", "FECHAHORA"},
                               {QStringLiteral("otra"), QStringLiteral("02/03/2004")}, errores_,
                               &nueva));
    QCOMPARE(nueva, 6);
    const auto leida = Consultar("SELECT CUENTA, FECHAHORA, IMPORTE FROM V_MV_TARJETAS WHERE ID "
                                 "IN (3, 6) ORDER BY ID");
    QCOMPARE(Texto(leida->Filas[0][0]), QStringLiteral("nueva"));
    QCOMPARE(Texto(leida->Filas[0][1]), QStringLiteral("2009-03-04 05:06:07"));
    QCOMPARE(Texto(leida->Filas[0][2]), QStringLiteral("-0.0025"));
    QCOMPARE(Texto(leida->Filas[1][1]), QStringLiteral("2004-03-02 00:00:00"));

    // A view names no base table, so its result cannot be written back.
    const auto vista = motor_->Consultar("SELECT * FROM VT_TARJETAS", true, errores_);
    QVERIFY(vista);
    QVERIFY(vista->TablaBase.isEmpty());
}

void TstMotorSqlite::tablasYColumnas() {
    QVERIFY(Abrir());
    // Tables and views sorted by name; 'T' sorts before '_', so `VT_TARJETAS` comes before
    // `V_MV_TARJETAS`. SQLite's `sqlite_sequence`, created by AUTOINCREMENT, is not listed.
    QCOMPARE(motor_->Tablas(), (QStringList{"MV_ASIENTOS", "VT_TARJETAS", "V_MV_TARJETAS"}));
    // The name is matched regardless of case, and the columns come in the view's order.
    QCOMPARE(motor_->Columnas("vt_tarjetas"), (QStringList{"ID", "CUENTA", "FECHAHORA"}));
}

void TstMotorSqlite::formaReutilizadaDaLoMismo_data() {
    // Statements within a row differ only in their literals, so after the first one the engine can
    // reuse a kept prepared form. The rows cover text against numbers, 100.0 against 100, literals
    // in the select list, ORDER BY positions, a bracket-escaped percent in LIKE and quoted quotes.
    QTest::addColumn<QStringList>("sentencias");
    QTest::newRow("texto contra numero")
        << QStringList{"SELECT ID FROM V_MV_TARJETAS WHERE NROSOCIO = 4501",
                       "SELECT ID FROM V_MV_TARJETAS WHERE NROSOCIO = '4503'",
                       "SELECT ID FROM V_MV_TARJETAS WHERE NROSOCIO = 4504"};
    QTest::newRow("importes") << QStringList{
        "SELECT TOP 1 * FROM V_MV_TARJETAS WHERE CUENTA = 'abc' AND IMPORTE = 7",
        "SELECT TOP 1 * FROM V_MV_TARJETAS WHERE CUENTA = 'XYZ' AND IMPORTE = 1.2345",
        "SELECT TOP 1 * FROM V_MV_TARJETAS WHERE CUENTA = 'xyz' AND IMPORTE = 100.0"};
    QTest::newRow("literales de la lista y posiciones")
        << QStringList{"SELECT 'C' AS T, 5, CUENTA FROM V_MV_TARJETAS ORDER BY 3 DESC, 1",
                       "SELECT 'D' AS T, 6, CUENTA FROM V_MV_TARJETAS ORDER BY 3 DESC, 1"};
    QTest::newRow("like e in") << QStringList{
        "SELECT ID FROM V_MV_TARJETAS WHERE OBSERVACIONES LIKE '%50[%]%'",
        "SELECT ID FROM V_MV_TARJETAS WHERE OBSERVACIONES LIKE 'o''%'",
        "SELECT ID FROM V_MV_TARJETAS WHERE ID IN (1, 3) AND NROSOCIO LIKE '45%'"};
    QTest::newRow("fechas") << QStringList{
        "SELECT ID FROM V_MV_TARJETAS WHERE FECHAHORA > '31/12/2007 10:22'",
        "SELECT ID FROM V_MV_TARJETAS WHERE FECHAHORA > '30/12/2007'"};
}

// Each statement runs twice through the engine (the second run on the kept
// prepared form) and once as plain text on a separate connection.
void TstMotorSqlite::formaReutilizadaDaLoMismo() {
    QFETCH(QStringList, sentencias);
    Cargar();
    sqlite3* directa = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(ruta_).constData(), &directa), SQLITE_OK);
    // The counter is read before the loop, since loading the rows may already have reused
    // statements.
    const long reutilizadasAntes = motor_->SentenciasReutilizadas();
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        for (const QString& sentencia : sentencias) {
            const auto r = Consultar(sentencia);
            QVERIFY(r);
            QStringList obtenido;
            // Column names first, then every cell row by row. The direct side is built in the same
            // order.
            for (const auto& columna : r->Columnas)
                obtenido.append(columna.Nombre);
            for (const auto& fila : r->Filas) {
                for (const QVariant& valor : fila)
                    obtenido.append(Texto(valor));
            }
            QStringList esperado;
            const QByteArray texto = motor_->Traducir(sentencia).toUtf8();
            sqlite3_stmt* st = nullptr;
            QCOMPARE(sqlite3_prepare_v2(directa, texto.constData(), -1, &st, nullptr), SQLITE_OK);
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                esperado.append(QString::fromUtf8(sqlite3_column_name(st, c)));
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(st); ++c) {
                    const auto* valor = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                    QString celda = valor ? QString::fromUtf8(valor) : QStringLiteral("<NULL>");
                    // Decimal columns are read as doubles and printed through `Moneda`, matching
                    // the currency text from the engine; NULL stays "<NULL>".
                    if (QByteArray(sqlite3_column_decltype(st, c)) == "DECIMAL(19,4)" && valor)
                        celda = Moneda::DesdeDouble(sqlite3_column_double(st, c)).Texto();
                    esperado.append(celda);
                }
            }
            sqlite3_finalize(st);
            QCOMPARE(obtenido, esperado);
        }
    }
    sqlite3_close(directa);
    // Across two rounds every statement is met again at least once, so reuse grows by at least the
    // number of statements.
    QVERIFY(motor_->SentenciasReutilizadas() - reutilizadasAntes >= sentencias.size());
}

// A statement met before its table existed was translated with no date
// column in sight; once the table is created, the same shape must convert.
void TstMotorSqlite::tablaNuevaCambiaLaFormaDeSusFechas() {
    QVERIFY(Abrir());
    long afectados = 0;
    // This fails because the table does not exist, but the engine has now met this statement's
    // shape.
    QVERIFY(!motor_->Ejecutar("INSERT INTO NUEVA (F, T) VALUES ('01/02/2026', 'a')", afectados,
                              errores_));
    // Cleared so that a later failure shows only its own errors.
    errores_.Clear();
    QVERIFY(motor_->Ejecutar("CREATE TABLE NUEVA (F DATETIME, T TEXT)", afectados, errores_));
    // The same shape with another date must now be converted, which a form kept from before the
    // table existed would not do.
    QVERIFY2(motor_->Ejecutar("INSERT INTO NUEVA (F, T) VALUES ('03/02/2026', 'b')", afectados,
                              errores_),
             qPrintable(Descripciones(errores_)));
    const auto r = Consultar("SELECT F FROM NUEVA");
    QCOMPARE(r->Filas.size(), 1);
    // '03/02/2026' read day-first is 3 February 2026.
    QCOMPARE(r->Filas[0][0].toDateTime(), QDateTime(QDate(2026, 2, 3), QTime(0, 0)));
}

void TstMotorSqlite::consultaDeVariasSentenciasNoEjecutaNada_data() {
    // Each text hides a second statement after a semicolon, behind a quote inside a comment, after
    // literals, or after a repeated clause.
    QTest::addColumn<QString>("texto");
    QTest::newRow("comentario con comilla")
        << "SELECT * FROM V_MV_TARJETAS /* ' */; DELETE FROM V_MV_TARJETAS --'";
    QTest::newRow("dos sentencias") << "SELECT ID FROM V_MV_TARJETAS; DELETE FROM V_MV_TARJETAS";
    // Literals become parameters: the second statement must not be dropped
    // silently nor run.
    QTest::newRow("con literales")
        << "SELECT ID FROM V_MV_TARJETAS WHERE CUENTA = 'abc'; DELETE FROM V_MV_TARJETAS";
    QTest::newRow("clave inyectada") << "SELECT ID FROM V_MV_TARJETAS ORDER BY ID FROM "
                                        "V_MV_TARJETAS; DELETE FROM V_MV_TARJETAS; SELECT 1";
}

void TstMotorSqlite::consultaDeVariasSentenciasNoEjecutaNada() {
    QFETCH(QString, texto);
    Cargar();
    errores_.Clear();
    // The whole text is refused with errors, and the count after shows that the DELETE never ran.
    QVERIFY(!motor_->Consultar(texto, false, errores_));
    QVERIFY(errores_.Count() > 0);
    QCOMPARE(Consultar("SELECT COUNT(*) FROM V_MV_TARJETAS")->Filas[0][0].toLongLong(), 5);
    // Blanks and comments after the one statement are nothing more.
    const auto una = Consultar("SELECT ID FROM V_MV_TARJETAS WHERE CUENTA = 'abc'; -- fin\n ");
    QVERIFY(una);
    QCOMPARE(una->Filas.size(), size_t(2));
}

void TstMotorSqlite::soloLee_data() {
    QTest::addColumn<QString>("sentencia");
    QTest::addColumn<bool>("lee");
    QTest::newRow("select") << "SELECT TOP 2 ID FROM V_MV_TARJETAS WHERE CUENTA = 'a;b'" << true;
    QTest::newRow("with") << "WITH T AS (SELECT ID FROM V_MV_TARJETAS) SELECT ID FROM T" << true;
    QTest::newRow("delete") << "DELETE FROM V_MV_TARJETAS" << false;
    QTest::newRow("segunda sentencia")
        << "SELECT * FROM V_MV_TARJETAS /* ' */; DELETE FROM V_MV_TARJETAS --'" << false;
    QTest::newRow("transaccion") << "BEGIN TRANSACTION" << false;
    QTest::newRow("pragma") << "PRAGMA journal_mode=DELETE" << false;
    QTest::newRow("tabla inexistente") << "SELECT * FROM NO_EXISTE" << false;
}

void TstMotorSqlite::soloLee() {
    QFETCH(QString, sentencia);
    QFETCH(bool, lee);
    Cargar();
    errores_.Clear();
    // Errors are reported exactly when the answer is no, and the row count shows that nothing was
    // run.
    QCOMPARE(motor_->SoloLee(sentencia, errores_), lee);
    QCOMPARE(errores_.Count() > 0, !lee);
    QCOMPARE(Consultar("SELECT COUNT(*) FROM V_MV_TARJETAS")->Filas[0][0].toLongLong(), 5);
}

void TstMotorSqlite::transaccionTomaElBloqueoAlComenzar() {
    Cargar();
    sqlite3* otra = OtraEstacion();
    QVERIFY(otra);
    // Taking the write lock at the start means another connection cannot begin writing even before
    // anything is written.
    QVERIFY(motor_->IniciarTransaccion(errores_));
    // Nothing written yet, and another station already cannot write.
    const int rc = sqlite3_exec(otra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // Rolled back before the check, so the lock is released even if the check fails.
    QVERIFY(motor_->DeshacerTransaccion(errores_));
    // Only the low byte is compared, so an extended busy code still counts as `SQLITE_BUSY`.
    QCOMPARE(rc & 0xff, SQLITE_BUSY);
    // The same for a transaction begun by a script.
    long afectados = 0;
    // A transaction started by a script takes the lock at once too.
    QVERIFY(motor_->Ejecutar("BEGIN TRANSACTION", afectados, errores_));
    const int enGuion = sqlite3_exec(otra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    QVERIFY(motor_->Ejecutar("ROLLBACK TRANSACTION", afectados, errores_));
    sqlite3_close(otra);
    QCOMPARE(enGuion & 0xff, SQLITE_BUSY);
}

void TstMotorSqlite::bloqueoAjenoSeEsperaYSeInforma() {
    Cargar();
    sqlite3* otra = OtraEstacion();
    QVERIFY(otra);
    // The other connection holds the write lock for the rest of the test.
    QCOMPARE(sqlite3_exec(otra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    errores_.Clear();
    const bool comenzada = motor_->IniciarTransaccion(errores_);
    // Errors are copied after each step because `errores_` is cleared before the next step.
    const ColeccionErrores alComenzar = errores_;
    // A script whose transaction cannot begin runs nothing of the rest, not
    // even once the lock is free: it would run outside any transaction.
    errores_.Clear();
    long afectados = 0;
    const bool guion = motor_->Ejecutar(
        "BEGIN TRANSACTION\r\nDELETE V_MV_TARJETAS WHERE ID = 1\r\nCOMMIT TRANSACTION", afectados,
        errores_);
    const ColeccionErrores enGuion = errores_;
    errores_.Clear();
    const bool escrita = motor_->Ejecutar("DELETE V_MV_TARJETAS WHERE ID = 2", afectados, errores_);
    const ColeccionErrores suelta = errores_;
    // The other lock is released before the checks, so a failing check cannot leave it held.
    sqlite3_exec(otra, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(otra);

    QVERIFY(!comenzada);
    QCOMPARE(alComenzar.Count(), 1);
    QVERIFY(EsBloqueo(alComenzar.Primero()));
    // After the short wait the failure is reported as a timeout and recognised as a lock.
    QCOMPARE(alComenzar.Primero().Number, CodigoError::TiempoAgotado);
    QVERIFY(!guion);
    QCOMPARE(enGuion.Count(), 1);
    QVERIFY(enGuion.HayBloqueo());
    QVERIFY(!escrita);
    QVERIFY(suelta.HayBloqueo());
    // Neither the script's DELETE nor the separate DELETE ran: all five rows remain.
    QCOMPARE(Consultar("SELECT COUNT(*) FROM V_MV_TARJETAS")->Filas[0][0].toLongLong(), 5);
}

void TstMotorSqlite::puntoDeRetornoDeshaceSoloLoQueSigue() {
    Cargar();
    long afectados = 0;
    QVERIFY(motor_->IniciarTransaccion(errores_));
    // Row 1 is deleted before the first savepoint, so it stays deleted.
    QVERIFY(motor_->Ejecutar("DELETE V_MV_TARJETAS WHERE ID = 1", afectados, errores_));
    QVERIFY(motor_->MarcarPunto(QStringLiteral("pareja_1"), errores_));
    QVERIFY(motor_->Ejecutar("DELETE V_MV_TARJETAS WHERE ID = 2", afectados, errores_));
    // Going back to `pareja_1` restores row 2.
    QVERIFY(motor_->VolverAlPunto(QStringLiteral("pareja_1"), errores_));
    QVERIFY(motor_->MarcarPunto(QStringLiteral("pareja_2"), errores_));
    QVERIFY(motor_->Ejecutar("DELETE V_MV_TARJETAS WHERE ID = 3", afectados, errores_));
    // Releasing `pareja_2` keeps the deletion of row 3 in the transaction.
    QVERIFY(motor_->LiberarPunto(QStringLiteral("pareja_2"), errores_));
    // A name that is not a plain identifier is refused, and its DELETE does not run.
    QVERIFY(!motor_->MarcarPunto(QStringLiteral("x; DELETE FROM V_MV_TARJETAS"), errores_));
    QVERIFY(motor_->ConfirmarTransaccion(errores_));
    const auto r = Consultar("SELECT ID FROM V_MV_TARJETAS ORDER BY ID");
    // After commit, rows 2, 4 and 5 remain: three rows, the first being 2.
    QCOMPARE(r->Filas.size(), size_t(3));
    QCOMPARE(r->Filas[0][0].toLongLong(), 2);
}

// Runs the tests without a GUI application. The moc include is needed because a class with
// `Q_OBJECT` is defined in this source file.
QTEST_GUILESS_MAIN(TstMotorSqlite)
#include "tst_motorsqlite.moc"
