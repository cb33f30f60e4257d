// The embedded schema, read straight through SQLite (no dialect translation):
// what the program names exists, sizes and case rules hold, the balance view
// adds up; and the demo builder writes a database whose rows agree with each
// other the way the program expects.

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <sqlite3.h>

namespace {

// Path of the demo builder, given by demo/CMakeLists.txt to this test.
constexpr const char* ConstructorDemo = FENDRAL_DEMO_DB;

// One SQLite file with the few calls these tests need.
class Base {
public:
    // Opens the file read-write and creates it when it does not exist yet; the handle stays in
    // base_ for every later call and is closed only by the destructor.
    explicit Base(const QString& ruta) {
        sqlite3_open_v2(ruta.toUtf8().constData(), &base_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    ~Base() { sqlite3_close(base_); }
    // Copying is disabled because each copy would close the same handle in its own destructor.
    Base(const Base&) = delete;
    Base& operator=(const Base&) = delete;

    // Empty text when the script ran; SQLite's message otherwise.
    QString Ejecutar(const QString& script) {
        // sqlite3_exec fills this with a message allocated by SQLite only when a statement fails;
        // it is released with sqlite3_free below.
        char* mensaje = nullptr;
        // sqlite3_exec runs the statements of the script one after another and stops at the first
        // error. No callback is passed because result rows are not read here; queries go through
        // Filas.
        if (sqlite3_exec(base_, script.toUtf8().constData(), nullptr, nullptr, &mensaje) ==
            SQLITE_OK)
            return {};
        // The fallback text keeps a failure from ever looking like success, since callers test
        // only whether the returned text is empty.
        const QString texto = QString::fromUtf8(mensaje ? mensaje : "error sin texto");
        sqlite3_free(mensaje);
        return texto;
    }

    // Every row as texts (NULL as a null QString).
    QList<QStringList> Filas(const QString& consulta) {
        // Only the first statement of the query is prepared, because the tail pointer is not kept.
        // A length of -1 makes SQLite read up to the terminating nul of the UTF-8 copy.
        QList<QStringList> filas;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(base_, consulta.toUtf8().constData(), -1, &s, nullptr) !=
            SQLITE_OK) {
            // A query that does not prepare is reported and yields no rows, so callers such as
            // Columnas see an empty list.
            qWarning() << consulta << sqlite3_errmsg(base_);
            return filas;
        }
        // Stepping stops at the first result that is not a row, whether the statement finished or
        // failed; rows read up to then are returned.
        while (sqlite3_step(s) == SQLITE_ROW) {
            QStringList fila;
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                // sqlite3_column_text converts numbers to text, so count(*) arrives as "0". A NULL
                // value gives a null pointer, which becomes a null QString that isNull() can tell
                // apart from the empty text ''.
                const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                fila << (texto ? QString::fromUtf8(texto) : QString());
            }
            filas << fila;
        }
        // Finalizing releases the statement after the last row is read.
        sqlite3_finalize(s);
        return filas;
    }

    // Returns the first column of the first row, or a null QString when there is no row. For
    // example, "SELECT count(*) FROM V_MV_TARJETAS" on an empty table gives "0".
    QString Valor(const QString& consulta) {
        const auto filas = Filas(consulta);
        return filas.isEmpty() || filas.front().isEmpty() ? QString() : filas.front().front();
    }

    QStringList Columnas(const QString& tabla) {
        QStringList nombres;
        for (const auto& fila : Filas(QStringLiteral("PRAGMA table_info(\"%1\")").arg(tabla)))
            nombres << fila.at(1).toUpper();
        return nombres;
    }

private:
    // Handle of the open database, owned by this object and closed in the destructor.
    sqlite3* base_ = nullptr;
};

// Reads the schema script from the Qt resource. It returns empty text when the resource cannot be
// opened, which initTestCase reports. Q_INIT_RESOURCE(esquema) must have run before the first
// call.
QString Esquema() {
    QFile archivo(QStringLiteral(":/sql/esquema.sql"));
    if (!archivo.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(archivo.readAll());
}

// Splits a '|'-separated list of movement IDs into a set. For example, "12|15|12" gives {12, 15},
// because a set keeps duplicates once.
QSet<qint64> Ids(const QString& lista) {
    QSet<qint64> ids;
    for (const QString& parte : lista.split(QLatin1Char('|')))
        ids.insert(parte.toLongLong());
    return ids;
}

// Runs the demo builder; its exit code, or -1 when it could not start.
int Construir(const QStringList& argumentos) {
    // Starts the builder and waits up to 120000 ms. A builder that never starts makes
    // waitForFinished return false, so it counts as -1, as do a timeout and a crash.
    QProcess proceso;
    proceso.start(QString::fromUtf8(ConstructorDemo), argumentos);
    if (!proceso.waitForFinished(120000))
        return -1;
    return proceso.exitStatus() == QProcess::NormalExit ? proceso.exitCode() : -1;
}

} // namespace

// Qt Test runs initTestCase once and init before every test function and every data row. Each
// schema test therefore gets a fresh database with the schema loaded, while all demo* tests share
// one demo database that Demo builds on first use.
class TstEsquema : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void esquemaCargaEnArchivoNuevo();
    void columnasUsadas_data();
    void columnasUsadas();
    void largoDeclaradoIgualAlControlado();
    void largoExcedido_data();
    void largoExcedido();
    void textoSinDistinguirMayusculas_data();
    void textoSinDistinguirMayusculas();
    void claveDeParametroUnicaSinMayusculas();
    void identidadNoSeReutiliza_data();
    void identidadNoSeReutiliza();
    void saldosPorCuentaUnidadYDia();
    void sinonimosLeenSusTablas_data();
    void sinonimosLeenSusTablas();

    void demoUnSoloAdministrador();
    void demoCuentasYUnidades();
    void demoImportesConDosDecimales();
    void demoConciliacionesConsistentes();
    void demoEstadosParaTrabajar();
    void demoRecepcionesRegistradas();
    void demoLiquidacionesPendientes();
    void demoParametros_data();
    void demoParametros();
    void demoReferenciasDeParametros();
    void demoDeterminista();
    void demoNoPisaArchivoExistente();

private:
    // Returns the shared demo database and builds it on the first call.
    Base& Demo();

    // Temporary folder holding every database file of the run; it is removed with its contents
    // when the test object is destroyed.
    QTemporaryDir carpeta_;
    // Per-test database with the schema loaded. Assigning a new one in init destroys and closes
    // the previous one.
    std::unique_ptr<Base> base_;
    // Demo database, null until Demo builds it successfully, then reused by every demo test.
    std::unique_ptr<Base> demo_;
    // Counter that gives each init a new file name (e1.sqlite, e2.sqlite, ...), so the schema
    // always runs on an empty file.
    int numeroBase_ = 0;
};

void TstEsquema::initTestCase() {
    // Registers the resource file named esquema, so that ":/sql/esquema.sql" resolves in
    // Esquema().
    Q_INIT_RESOURCE(esquema);
    // These checks run once. When the folder, the schema or the builder is missing, the run stops
    // here with a clear message instead of failing in every test.
    QVERIFY(carpeta_.isValid());
    QVERIFY2(!Esquema().isEmpty(), "el esquema no está embebido como :/sql/esquema.sql");
    QVERIFY2(QFileInfo(QString::fromUtf8(ConstructorDemo)).isExecutable(),
             "no se encuentra fendral-demo-db");
}

void TstEsquema::init() {
    // The counter is incremented before it is used, so the first file is e1.sqlite.
    base_ =
        std::make_unique<Base>(carpeta_.filePath(QStringLiteral("e%1.sqlite").arg(++numeroBase_)));
    // One transaction: one sync to disk instead of one per table.
    const QString error =
        base_->Ejecutar(QStringLiteral("BEGIN;") + Esquema() + QStringLiteral(";COMMIT;"));
    // On failure SQLite's message becomes the failure text, and the test function stops before
    // using an incomplete schema.
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

Base& TstEsquema::Demo() {
    // The builder runs only once per test run. Later calls return the same database, including for
    // demoDeterminista, which builds a second copy of its own.
    if (!demo_) {
        const QString ruta = carpeta_.filePath(QStringLiteral("demo.sqlite"));
        // Exit code 0 is the only success; any other code, including -1 from Construir, leaves
        // demo_ null.
        if (Construir({ruta}) == 0)
            demo_ = std::make_unique<Base>(ruta);
    }
    // qFatal aborts the whole run because there is no object to return a reference to, and no demo
    // test could proceed without it.
    if (!demo_)
        qFatal("fendral-demo-db no pudo crear la base de demostración");
    return *demo_;
}

void TstEsquema::esquemaCargaEnArchivoNuevo() {
    // init() loaded it; a second run on the same file must fail: the schema
    // creates, never replaces, so it cannot silently wipe a company's data.
    QVERIFY(!base_->Ejecutar(Esquema()).isEmpty());
    // The movement table is still there and empty. The failed second run stopped at its first
    // statement, because sqlite3_exec stops at the first error.
    QCOMPARE(base_->Valor(QStringLiteral("SELECT count(*) FROM V_MV_TARJETAS")),
             QStringLiteral("0"));
}

// Each row names a table, view or synonym and the columns looked up in it. Spellings are mixed
// because columnasUsadas compares them uppercased.
void TstEsquema::columnasUsadas_data() {
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QStringList>("columnas");
    // Columns as the program's statements write them.
    QTest::newRow("movimientos") << "V_MV_TARJETAS"
                                 << QStringList{"ID",           "CUENTA",
                                                "FECHAHORA",    "NROSOCIO",
                                                "NROCUPON",     "AUTORIZO",
                                                "CUOTAS",       "IMPORTE",
                                                "UNEGOCIO",     "NROLOTE",
                                                "TIPO",         "OBSERVACIONES",
                                                "AST_TC",       "AST_IDCOMPROBANTE",
                                                "Recepcion",    "fhAcreditacion",
                                                "CONCILIACION", "FhConciliacion",
                                                "CONCILIADOCON"};
    QTest::newRow("cabecera") << "V_MV_TARJETAS_CONC"
                              << QStringList{"ID",      "CUENTA",        "FECHA",
                                             "USUARIO", "OBSERVACIONES", "FHFINALIZADA"};
    QTest::newRow("detalle") << "V_MV_TARJETASCON_DET"
                             << QStringList{"ID", "IDCONC", "SECUENCIA", "IZQUIERDA", "DERECHA"};
    QTest::newRow("recepciones") << "MV_TRANSMISIONES"
                                 << QStringList{"TIPO",
                                                "TRANSMISION",
                                                "FECHA",
                                                "HORA",
                                                "FECHA_DESDE",
                                                "REGISTROS_RECIBIDOS",
                                                "UBICACION_ARCHIVO",
                                                "RESPONSABLE_RECEPCION",
                                                "ANULADO"};
    QTest::newRow("cuentas") << "MA_CUENTAS"
                             << QStringList{"Codigo",   "CodigoOpcional", "Descripcion",
                                            "Titulo",   "MedioDePago",    "CodTarjeta_ConcAuto",
                                            "TipoVista"};
    QTest::newRow("unidades") << "V_TA_UNIDADNEGOCIO" << QStringList{"Codigo", "Descripcion"};
    QTest::newRow("usuarios") << "TA_USUARIOS"
                              << QStringList{"Nombre", "Unegocio", "Administrador"};
    QTest::newRow("asientos") << "MV_ASIENTOS"
                              << QStringList{"TC",        "SUCURSAL",      "NUMERO",
                                             "LETRA",     "MES_OPERATIVO", "NUMERO ASIENTO",
                                             "SECUENCIA", "CUENTA",        "UNEGOCIO",
                                             "IMPORTE"};
    // Only the columns read through the synonym are listed here; sinonimosLeenSusTablas checks
    // that it has all of the table's columns.
    QTest::newRow("sinonimo de asientos")
        << "SS_MV_ASIENTOS" << QStringList{"TC", "Mes_Operativo", "NUMERO ASIENTO"};
    QTest::newRow("series") << "V_TA_CPTE"
                            << QStringList{"CODIGO",
                                           "UNEGOCIO",
                                           "TALONARIO",
                                           "Letras",
                                           "A_SUC_DEFAULT",
                                           "A_ULTIMO_NRO",
                                           "A_NRO_HASTA",
                                           "AVence",
                                           "X_SUC_DEFAULT",
                                           "X_ULTIMO_NRO",
                                           "X_NRO_HASTA",
                                           "XVence",
                                           "Modificanumeracion"};
    QTest::newRow("tipos de comprobante") << "VT_TA_CPTE" << QStringList{"CODIGO", "DESCRIPCION"};
    QTest::newRow("comprobantes") << "TA_Comprobantes" << QStringList{"CODIGO", "DESCRIPCION"};
    QTest::newRow("reservas") << "V_MV_CTROL_CPTE"
                              << QStringList{"TC", "SUCURSAL", "NUMERO", "LETRA"};
    QTest::newRow("viajes") << "MV_VIAJES" << QStringList{"TC", "IDCOMPROBANTE"};
    QTest::newRow("stock") << "V_MV_STOCK" << QStringList{"TC", "IDCOMPROBANTE"};
    QTest::newRow("ventas") << "V_MV_CPTE" << QStringList{"TC", "IDCOMPROBANTE"};
    QTest::newRow("compras") << "C_MV_CPTE"
                             << QStringList{"TC", "IDCOMPROBANTE", "SUCURSAL", "NUMERO", "LETRA"};
    QTest::newRow("avisos") << "MV_AGENDAMEMO" << QStringList{"NombreAgenda", "De",     "Para",
                                                              "Fecha",        "Asunto", "Mensaje"};
    QTest::newRow("ejercicios") << "MV_EJERCICIOS"
                                << QStringList{"FECHA DESDE", "FECHA HASTA", "Periodo"};
    QTest::newRow("parametros") << "ta_configuracion"
                                << QStringList{"CLAVE", "VALOR", "ValorAux", "Grupo",
                                               "PoliticaNegocio"};
    QTest::newRow("conciliacion bancaria")
        << "MV_CONCILIACION" << QStringList{"IDCONCILIACION", "IDcpte"};
    QTest::newRow("conciliacion aux")
        << "MV_CONCILIACION_AUX" << QStringList{"IDCONCILIACION", "IDcpte"};
    QTest::newRow("conciliacion cpte aux")
        << "MV_CONCILIACION_Cpte_AUX" << QStringList{"IDCONCILIACION", "IDcpte"};
    QTest::newRow("saldos") << "VT_SALDOSCUPONES" << QStringList{"CUENTA", "UNEGOCIO", "FECHAHORA"};
    QTest::newRow("accesos") << "CONTROL_ACCESO" << QStringList{"ID", "EGRESO"};
    QTest::newRow("articulos") << "VT_MA_ARTICULOS"
                               << QStringList{"DESCRIPCION", "IDARTICULO", "SUSPENDIDO", "Stock",
                                              "PUNTOPEDIDO", "PRECIO1",    "PRECIO8"};
    QTest::newRow("articulos base") << "V_MA_ARTICULOS" << QStringList{"DESCRIPCION", "IDARTICULO"};
    QTest::newRow("faltantes") << "V_MV_FALTANTES"
                               << QStringList{"FechaHora", "IdArticulo", "Descripcion", "Usuario"};
    QTest::newRow("clientes") << "VT_CLIENTES"
                              << QStringList{"RAZON_SOCIAL", "CODIGO", "CONTACTO", "Dada_De_Baja"};
    QTest::newRow("proveedores") << "VT_PROVEEDORES"
                                 << QStringList{"RAZON_SOCIAL", "CODIGO", "Dada_De_Baja"};
    QTest::newRow("contactos") << "MA_CONTACTOS"
                               << QStringList{"Nombre_y_Apellido", "Domicilio", "Localidad",
                                              "Telefono"};
    QTest::newRow("vendedores") << "V_TA_VENDEDORES" << QStringList{"NOMBRE", "IDVENDEDOR"};
    QTest::newRow("tecnicos") << "V_TA_TECNICOS" << QStringList{"NOMBRE", "IDTECNICO"};
    QTest::newRow("mantenimientos")
        << "V_MA_MANTENIMIENTOS" << QStringList{"DESCRIPCION", "CODIGO"};
    QTest::newRow("depositos") << "V_TA_DEPOSITO"
                               << QStringList{"Descripcion", "IdDeposito", "UnidadNegocio"};
}

// An empty column list means the name does not exist at all, which is reported apart from a
// missing column.
void TstEsquema::columnasUsadas() {
    QFETCH(QString, tabla);
    QFETCH(QStringList, columnas);
    const QStringList existentes = base_->Columnas(tabla);
    QVERIFY2(!existentes.isEmpty(), qPrintable(QStringLiteral("falta ") + tabla));
    // The comparison is made uppercased on both sides, so "fhAcreditacion" matches however the
    // schema spells it.
    for (const QString& columna : columnas)
        QVERIFY2(existentes.contains(columna.toUpper()),
                 qPrintable(tabla + QStringLiteral(" no tiene ") + columna));
}

void TstEsquema::largoDeclaradoIgualAlControlado() {
    // A result reports the declared size (NVARCHAR(n)); the check enforces its
    // own. Both must say the same, column by column, in every table.
    static const QRegularExpression control(
        QStringLiteral(R"(CONSTRAINT largo_(\w+) CHECK \(length\((\w+)\) <= (\d+)\))"));
    // The anchors make only a type written exactly as NVARCHAR(n) count as declared. Other text
    // types stay out of the map and must then have no largo_ check either.
    static const QRegularExpression declarado(QStringLiteral(R"(^NVARCHAR\((\d+)\)$)"));
    // Internal tables such as sqlite_sequence are left out by the NOT LIKE 'sqlite%' filter.
    const auto tablas =
        base_->Filas(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' "
                                    "AND name NOT LIKE 'sqlite%'"));
    // The lower bound keeps an empty or wrongly filtered table list from letting the loop below
    // pass with nothing checked.
    QVERIFY(tablas.size() > 30);
    for (const QStringList& tabla : tablas) {
        QMap<QString, QString> controlados;
        // Scans the CREATE TABLE text that SQLite stores in sqlite_master for every size check.
        for (auto m = control.globalMatch(tabla[1]); m.hasNext();) {
            const auto c = m.next();
            // The constraint name must carry the column it checks. For example, largo_UNEGOCIO
            // must test length(UNEGOCIO); largoExcedido relies on this to find the column in the
            // error message.
            QCOMPARE(c.captured(1), c.captured(2));
            controlados.insert(c.captured(1).toUpper(), c.captured(3));
        }
        QMap<QString, QString> declarados;
        for (const auto& columna :
             base_->Filas(QStringLiteral("PRAGMA table_info(\"%1\")").arg(tabla[0]))) {
            const auto d = declarado.match(columna[2]);
            if (d.hasMatch())
                declarados.insert(columna[1].toUpper(), d.captured(1));
        }
        // The two maps are compared whole, so each of these fails the table: a check without an
        // NVARCHAR(n) declaration, a declaration without a check, or differing sizes. NVARCHAR(4)
        // with CHECK (length(UNEGOCIO) <= 4) gives UNEGOCIO -> "4" in both maps.
        QVERIFY2(controlados == declarados, qPrintable(tabla[0]));
    }
}

// Each row gives a column and the largest length it must accept; one more character must be
// rejected.
void TstEsquema::largoExcedido_data() {
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("columna");
    QTest::addColumn<int>("largo");
    QTest::newRow("unidad del cupon") << "V_MV_TARJETAS"
                                      << "UNEGOCIO" << 4;
    QTest::newRow("referencia del asiento") << "V_MV_TARJETAS"
                                            << "AST_IDCOMPROBANTE" << 13;
    QTest::newRow("tipo de comprobante") << "V_MV_TARJETAS"
                                         << "AST_TC" << 4;
    QTest::newRow("observaciones") << "V_MV_TARJETAS"
                                   << "OBSERVACIONES" << 255;
    QTest::newRow("tarjeta") << "V_MV_TARJETAS"
                             << "NROSOCIO" << 20;
    QTest::newRow("tipo de recepcion") << "MV_TRANSMISIONES"
                                       << "TIPO" << 1;
    QTest::newRow("codigo de unidad") << "V_TA_UNIDADNEGOCIO"
                                      << "Codigo" << 4;
    QTest::newRow("asunto del aviso") << "MV_AGENDAMEMO"
                                      << "Asunto" << 50;
    QTest::newRow("mensaje del aviso") << "MV_AGENDAMEMO"
                                       << "Mensaje" << 255;
    QTest::newRow("usuario que retiene") << "V_MV_TARJETAS_CONC"
                                         << "USUARIO" << 30;
    QTest::newRow("numero de conciliacion bancaria") << "MV_CONCILIACION_AUX"
                                                     << "IDCONCILIACION" << 15;
}

void TstEsquema::largoExcedido() {
    QFETCH(QString, tabla);
    QFETCH(QString, columna);
    QFETCH(int, largo);
    const QString insertar =
        QStringLiteral("INSERT INTO %1 (\"%2\") VALUES ('%3')").arg(tabla, columna);
    // With UNEGOCIO and 4, 'xxxx' must be stored, and the next insert tries 'xxxxx'.
    QCOMPARE(base_->Ejecutar(insertar.arg(QString(largo, u'x'))), QString());
    // SQLite reports a failed check as "CHECK constraint failed: " followed by the constraint's
    // name, so the error names the largo_ check of the column.
    const QString error = base_->Ejecutar(insertar.arg(QString(largo + 1, u'x')));
    // The engine recognises the size check by this name.
    QVERIFY2(error.contains(QStringLiteral("largo_") + columna), qPrintable(error));
}

// Each row names a text column whose equality comparisons must ignore case.
void TstEsquema::textoSinDistinguirMayusculas_data() {
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("columna");
    QTest::newRow("cuenta del cupon") << "V_MV_TARJETAS"
                                      << "CUENTA";
    QTest::newRow("tarjeta") << "V_MV_TARJETAS"
                             << "NROSOCIO";
    QTest::newRow("tipo") << "V_MV_TARJETAS"
                          << "TIPO";
    QTest::newRow("medio de pago") << "MA_CUENTAS"
                                   << "MedioDePago";
    QTest::newRow("codigo de tarjeta") << "MA_CUENTAS"
                                       << "CodTarjeta_ConcAuto";
    QTest::newRow("usuario") << "TA_USUARIOS"
                             << "Nombre";
    QTest::newRow("retenida por") << "V_MV_TARJETAS_CONC"
                                  << "USUARIO";
    QTest::newRow("clave") << "ta_configuracion"
                           << "CLAVE";
}

// One row is stored as 'Tj', and each of three other spellings must find exactly that row. A
// case-sensitive comparison would find none of them.
void TstEsquema::textoSinDistinguirMayusculas() {
    QFETCH(QString, tabla);
    QFETCH(QString, columna);
    QCOMPARE(
        base_->Ejecutar(QStringLiteral("INSERT INTO %1 (%2) VALUES ('Tj')").arg(tabla, columna)),
        QString());
    for (const char* buscado : {"TJ", "tj", "tJ"}) {
        QCOMPARE(base_->Valor(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = '%3'")
                                  .arg(tabla, columna, QLatin1String(buscado))),
                 QStringLiteral("1"));
    }
}

void TstEsquema::claveDeParametroUnicaSinMayusculas() {
    // One row per key whatever its case: reading a key must not depend on
    // which of two spellings the database happens to return first.
    QCOMPARE(base_->Ejecutar(QStringLiteral(
                 "INSERT INTO ta_configuracion (CLAVE,VALOR) VALUES ('NOMBRE','A')")),
             QString());
    // The second key differs from the first only in case, so it must be rejected as the same key.
    QVERIFY(!base_
                 ->Ejecutar(QStringLiteral(
                     "INSERT INTO ta_configuracion (CLAVE,VALOR) VALUES ('Nombre','B')"))
                 .isEmpty());
}

// Each row names a table and any column that accepts the text 'x', so rows can be added while ID
// is filled by the engine.
void TstEsquema::identidadNoSeReutiliza_data() {
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("columna");
    QTest::newRow("movimientos") << "V_MV_TARJETAS"
                                 << "CUENTA";
    QTest::newRow("detalle de conciliacion") << "V_MV_TARJETASCON_DET"
                                             << "IZQUIERDA";
}

void TstEsquema::identidadNoSeReutiliza() {
    // Movements keep pointing at a deleted detail (CONCILIADOCON); a new
    // detail must never take that ID, as the server's identity never does.
    QFETCH(QString, tabla);
    QFETCH(QString, columna);
    // The same insert is reused three times; only the ID assigned by the engine changes.
    const QString insertar = QStringLiteral("INSERT INTO %1 (%2) VALUES ('x')").arg(tabla, columna);
    // Two rows are added so the deleted one is the highest of several IDs, not the only row.
    QCOMPARE(base_->Ejecutar(insertar + QLatin1Char(';') + insertar), QString());
    const QString mayor = base_->Valor(QStringLiteral("SELECT MAX(ID) FROM ") + tabla);
    QCOMPARE(base_->Ejecutar(QStringLiteral("DELETE FROM %1 WHERE ID = %2").arg(tabla, mayor)),
             QString());
    QCOMPARE(base_->Ejecutar(insertar), QString());
    // With IDs 1 and 2, deleting 2 and inserting again must give 3. Plain rowid allocation in
    // SQLite would hand out 2 again.
    QCOMPARE(base_->Valor(QStringLiteral("SELECT MAX(ID) FROM ") + tabla),
             QString::number(mayor.toLongLong() + 1));
}

// Sample rows cover two times on the same day, a row at midnight, the next day, another unit and
// another account, so the view's grouping by account, unit and day is exercised.
void TstEsquema::saldosPorCuentaUnidadYDia() {
    QCOMPARE(base_->Ejecutar(QStringLiteral(
                 "INSERT INTO V_MV_TARJETAS (CUENTA,UNEGOCIO,FECHAHORA,TIPO,IMPORTE) VALUES "
                 "('113001','A001','2026-11-05 09:10:00','RTA',100.10),"
                 "('113001','A001','2026-11-05 20:45:30','RTA',50),"
                 "('113001','A001','2026-11-05 00:00:00','COBR',30.05),"
                 "('113001','A001','2026-11-06 10:00:00','RTA',7.77),"
                 "('113001','A002','2026-11-05 10:00:00','RTA',1000),"
                 "('113002','A001','2026-11-05 10:00:00','COBR',5)")),
             QString());
    // printf('%.4f', ...) turns the floating sums into fixed text, so exact list comparison works
    // despite binary rounding.
    const auto filas = base_->Filas(QStringLiteral(
        "SELECT CUENTA, UNEGOCIO, FECHAHORA, printf('%.4f', VENTAS), printf('%.4f', COBRANZAS), "
        "printf('%.4f', SALDO) FROM VT_SALDOSCUPONES ORDER BY CUENTA, UNEGOCIO, FECHAHORA"));
    // For account 113001 and unit A001 on 11-05, sales are 100.10 + 50 = 150.10, collections are
    // 30.05, and the balance is 150.10 - 30.05 = 120.05. Account 113002 has only a 5.00
    // collection, so its balance is -5. FECHAHORA is cut to midnight.
    const QList<QStringList> esperadas{
        {"113001", "A001", "2026-11-05 00:00:00", "150.1000", "30.0500", "120.0500"},
        {"113001", "A001", "2026-11-06 00:00:00", "7.7700", "0.0000", "7.7700"},
        {"113001", "A002", "2026-11-05 00:00:00", "1000.0000", "0.0000", "1000.0000"},
        {"113002", "A001", "2026-11-05 00:00:00", "0.0000", "5.0000", "-5.0000"},
    };
    // QCOMPARE on the lists also checks row order, which the ORDER BY fixes.
    QCOMPARE(filas, esperadas);
}

// Each row pairs a synonym with the table it must read and a column that accepts text.
void TstEsquema::sinonimosLeenSusTablas_data() {
    QTest::addColumn<QString>("sinonimo");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("columna");
    QTest::newRow("cuentas") << "SS_MA_CUENTAS"
                             << "MA_CUENTAS"
                             << "Codigo";
    QTest::newRow("depositos") << "SS_V_TA_DEPOSITO"
                               << "V_TA_DEPOSITO"
                               << "IdDeposito";
    QTest::newRow("asientos") << "SS_MV_ASIENTOS"
                              << "MV_ASIENTOS"
                              << "TC";
    QTest::newRow("familias") << "SS_V_TA_FAMILIAS"
                              << "V_TA_FAMILIAS"
                              << "Codigo";
    QTest::newRow("cajas") << "SS_V_TA_CAJAS"
                           << "V_TA_CAJAS"
                           << "Codigo";
    QTest::newRow("cuentas del diario") << "SS_AC_CUENTASDIARIO"
                                        << "AC_CUENTASDIARIO"
                                        << "Cuenta";
    QTest::newRow("centros de costo") << "SS_AC_CUENTAS_DIARIO_CCOSTO"
                                      << "AC_CUENTASDIARIO_CCOSTO"
                                      << "Cuenta";
}

void TstEsquema::sinonimosLeenSusTablas() {
    QFETCH(QString, sinonimo);
    QFETCH(QString, tabla);
    QFETCH(QString, columna);
    // The synonym must expose the same columns, in the same order, as its table.
    QCOMPARE(base_->Columnas(sinonimo), base_->Columnas(tabla));
    QCOMPARE(
        base_->Ejecutar(QStringLiteral("INSERT INTO %1 (%2) VALUES ('K1')").arg(tabla, columna)),
        QString());
    // A row inserted into the table must be readable through the synonym.
    QCOMPARE(base_->Valor(QStringLiteral("SELECT %1 FROM %2").arg(columna, sinonimo)),
             QStringLiteral("K1"));
}

void TstEsquema::demoUnSoloAdministrador() {
    // scripts/demo signs in as SUPERVISOR and must get the administrator's view.
    QCOMPARE(Demo().Filas(QStringLiteral("SELECT Nombre FROM TA_USUARIOS WHERE Administrador = 1")),
             (QList<QStringList>{{"SUPERVISOR"}}));
    // At least one ordinary user must exist besides the administrator.
    QVERIFY(Demo()
                .Valor(QStringLiteral("SELECT count(*) FROM TA_USUARIOS WHERE Administrador = 0"))
                .toInt() > 0);
}

void TstEsquema::demoCuentasYUnidades() {
    Base& demo = Demo();
    // The LEFT JOIN with IS NULL catches movements whose account is missing from MA_CUENTAS. The
    // other conditions require every movement account to be a card account (MedioDePago 'TJ') that
    // is not a heading (Titulo 0).
    QCOMPARE(
        demo.Valor(QStringLiteral(
            "SELECT count(*) FROM V_MV_TARJETAS t LEFT JOIN MA_CUENTAS c ON c.Codigo = t.CUENTA "
            "WHERE c.Codigo IS NULL OR c.MedioDePago <> 'TJ' OR c.Titulo <> 0")),
        QStringLiteral("0"));
    // In '%%1%' the outer percent signs are LIKE wildcards and %1 is filled by arg, giving
    // '%VISA%'. Each brand must match exactly one card account with an automatic reconciliation
    // code.
    for (const char* marca : {"VISA", "MASTERCARD", "NARANJA", "ARGENCARD", "AMERICAN EXPRESS"})
        QVERIFY2(
            demo.Valor(QStringLiteral("SELECT count(*) FROM MA_CUENTAS WHERE MedioDePago = 'TJ' "
                                      "AND CodTarjeta_ConcAuto <> '' AND Descripcion LIKE '%%1%'")
                           .arg(QLatin1String(marca))) == QLatin1String("1"),
            marca);
    // At least one postable account must exist that is not a card account.
    QVERIFY(demo.Valor(QStringLiteral("SELECT count(*) FROM MA_CUENTAS WHERE MedioDePago <> 'TJ' "
                                      "AND Titulo = 0"))
                .toInt() > 0);
    // Stores 'A...' plus at least one unit that is not a store, all four wide.
    QCOMPARE(demo.Valor(QStringLiteral(
                 "SELECT count(*) FROM V_TA_UNIDADNEGOCIO WHERE length(Codigo) <> 4")),
             QStringLiteral("0"));
    // At least two units must be stores (codes starting with 'A').
    QVERIFY(
        demo.Valor(QStringLiteral("SELECT count(*) FROM V_TA_UNIDADNEGOCIO WHERE Codigo LIKE 'A%'"))
            .toInt() >= 2);
    QVERIFY(demo.Valor(QStringLiteral(
                           "SELECT count(*) FROM V_TA_UNIDADNEGOCIO WHERE Codigo NOT LIKE 'A%'"))
                .toInt() >= 1);
    // An empty unit on a movement is allowed; any other value must name an existing unit.
    QCOMPARE(demo.Valor(QStringLiteral(
                 "SELECT count(*) FROM V_MV_TARJETAS WHERE UNEGOCIO <> '' AND UNEGOCIO NOT IN "
                 "(SELECT Codigo FROM V_TA_UNIDADNEGOCIO)")),
             QStringLiteral("0"));
    // Every user must belong to an existing unit.
    QCOMPARE(demo.Valor(QStringLiteral("SELECT count(*) FROM TA_USUARIOS WHERE Unegocio NOT IN "
                                       "(SELECT Codigo FROM V_TA_UNIDADNEGOCIO)")),
             QStringLiteral("0"));
}

void TstEsquema::demoImportesConDosDecimales() {
    Base& demo = Demo();
    // At least 300 movements, so the demo has enough rows to work with.
    QVERIFY(demo.Valor(QStringLiteral("SELECT count(*) FROM V_MV_TARJETAS")).toInt() >= 300);
    // Amounts must be positive and whole cents. The 0.000001 margin absorbs binary rounding:
    // 100.10 * 100 gives 10010.000000000002, which still passes.
    QCOMPARE(demo.Valor(QStringLiteral(
                 "SELECT count(*) FROM V_MV_TARJETAS WHERE IMPORTE IS NULL OR IMPORTE <= 0 "
                 "OR abs(IMPORTE * 100 - round(IMPORTE * 100)) > 0.000001")),
             QStringLiteral("0"));
    // The pattern fixes both the text layout and months starting with 1. Since this layout sorts
    // like the dates it holds, the text bounds keep every movement from 2026-10-01 up to, but not
    // including, 2026-12-13.
    QCOMPARE(
        demo.Valor(QStringLiteral(
            "SELECT count(*) FROM V_MV_TARJETAS WHERE FECHAHORA NOT LIKE '2026-1_-__ __:__:__' "
            "OR FECHAHORA < '2026-10-01' OR FECHAHORA >= '2026-12-13'")),
        QStringLiteral("0"));
}

void TstEsquema::demoConciliacionesConsistentes() {
    Base& demo = Demo();
    const double tolerancia = demo.Valor(QStringLiteral("SELECT VALOR FROM ta_configuracion "
                                                        "WHERE CLAVE = 'ToleranciaRedondeoConc'"))
                                  .toDouble();
    // The LEFT JOIN keeps details whose header is missing; their CUENTA is null and is reported
    // below.
    const auto detalles = demo.Filas(QStringLiteral(
        "SELECT d.ID, d.IDCONC, d.IZQUIERDA, d.DERECHA, c.CUENTA FROM V_MV_TARJETASCON_DET d "
        "LEFT JOIN V_MV_TARJETAS_CONC c ON c.ID = d.IDCONC ORDER BY d.ID"));
    QVERIFY(detalles.size() > 10);
    QSet<qint64> listados;
    bool hayVariosContraUno = false;
    for (const QStringList& d : detalles) {
        QVERIFY2(!d[4].isNull(), qPrintable(QStringLiteral("detalle sin cabecera ") + d[0]));
        // sumas[0] adds the left side (sales, RTA) and sumas[1] the right side (collections,
        // COBR).
        double sumas[2] = {0, 0};
        for (int lado = 0; lado < 2; ++lado) {
            // lado 0 reads IZQUIERDA and lado 1 reads DERECHA, the '|'-separated ID lists of the
            // detail.
            const QSet<qint64> ids = Ids(d[2 + lado]);
            // Records whether any side pairs several movements, so the demo is required to include
            // such a case.
            hayVariosContraUno |= ids.size() > 1;
            for (const qint64 id : ids) {
                const auto mov = demo.Filas(
                    QStringLiteral("SELECT TIPO, CUENTA, CONCILIACION, CONCILIADOCON, IMPORTE "
                                   "FROM V_MV_TARJETAS WHERE ID = %1")
                        .arg(id));
                QCOMPARE(mov.size(), 1);
                // Each listed movement must have its side's type, the header's account,
                // CONCILIACION 1 and CONCILIADOCON equal to this detail's ID. IMPORTE is left out
                // of the comparison and summed instead.
                const QStringList esperado{lado == 0 ? "RTA" : "COBR", d[4], "1", d[0]};
                QCOMPARE(mov.front().mid(0, 4), esperado);
                sumas[lado] += mov.front()[4].toDouble();
                listados.insert(id);
            }
        }
        // The 1e-9 absorbs float error at the edge. With tolerance 0.01, 100.00 against 99.99
        // differs by 0.010000000000005 and still passes.
        QVERIFY2(qAbs(sumas[0] - sumas[1]) <= tolerancia + 1e-9,
                 qPrintable(QStringLiteral("detalle desbalanceado ") + d[0]));
    }
    QVERIFY(hayVariosContraUno);
    // Every paired movement is listed by the detail it points at.
    QCOMPARE(demo.Valor(QStringLiteral("SELECT count(*) FROM V_MV_TARJETAS WHERE CONCILIACION = 1"))
                 .toInt(),
             listados.size());
    // Sequences run 1..n inside each reconciliation; no header without pairs.
    QCOMPARE(demo.Valor(QStringLiteral(
                 "SELECT count(*) FROM (SELECT IDCONC FROM V_MV_TARJETASCON_DET GROUP BY IDCONC "
                 "HAVING MIN(SECUENCIA) <> 1 OR MAX(SECUENCIA) <> count(*) "
                 "OR count(DISTINCT SECUENCIA) <> count(*))")),
             QStringLiteral("0"));
    // Every reconciliation header must have at least one detail row.
    QCOMPARE(demo.Valor(QStringLiteral("SELECT count(*) FROM V_MV_TARJETAS_CONC WHERE ID NOT IN "
                                       "(SELECT IDCONC FROM V_MV_TARJETASCON_DET)")),
             QStringLiteral("0"));
}

void TstEsquema::demoEstadosParaTrabajar() {
    Base& demo = Demo();
    // Marked by hand: no counterpart, with the time it was marked.
    QVERIFY(demo.Valor(QStringLiteral("SELECT count(*) FROM V_MV_TARJETAS WHERE CONCILIACION = 2 "
                                      "AND TIPO = 'RTA' AND FhConciliacion IS NOT NULL "
                                      "AND CONCILIADOCON IS NULL"))
                .toInt() > 0);
    // Typed by hand and still open: editable in the main window.
    QVERIFY(demo.Valor(QStringLiteral("SELECT count(*) FROM V_MV_TARJETAS WHERE Recepcion IS NULL "
                                      "AND CONCILIACION IS NULL AND AST_TC = ''"))
                .toInt() > 0);
    // Work left for the automatic pass: open coupons with an open exact credit.
    QVERIFY(demo.Valor(QStringLiteral("SELECT count(*) FROM V_MV_TARJETAS v JOIN V_MV_TARJETAS c "
                                      "ON c.CUENTA = v.CUENTA AND c.NROSOCIO = v.NROSOCIO "
                                      "AND c.IMPORTE = v.IMPORTE AND c.TIPO = 'COBR' "
                                      "AND c.CONCILIACION IS NULL "
                                      "WHERE v.TIPO = 'RTA' AND v.CONCILIACION IS NULL"))
                .toInt() > 10);
    // One reconciliation finalized, one held by a user.
    QCOMPARE(demo.Valor(QStringLiteral(
                 "SELECT count(*) FROM V_MV_TARJETAS_CONC WHERE FHFINALIZADA IS NOT NULL")),
             QStringLiteral("1"));
    // The held reconciliation must name a user who exists.
    QVERIFY(demo.Valor(QStringLiteral("SELECT count(*) FROM V_MV_TARJETAS_CONC WHERE USUARIO <> '' "
                                      "AND USUARIO IN (SELECT Nombre FROM TA_USUARIOS)"))
                .toInt() > 0);
}

void TstEsquema::demoRecepcionesRegistradas() {
    Base& demo = Demo();
    // For each reception number used by movements there must be a transmission of type 'C' whose
    // REGISTROS_RECIBIDOS equals that number's movement count. IS NOT is used because a missing
    // transmission gives NULL, which IS NOT 'C' counts while <> would not.
    QCOMPARE(demo.Valor(QStringLiteral(
                 "SELECT count(*) FROM (SELECT Recepcion, count(*) AS n FROM V_MV_TARJETAS "
                 "WHERE Recepcion IS NOT NULL GROUP BY Recepcion) r "
                 "LEFT JOIN MV_TRANSMISIONES t ON t.TRANSMISION = r.Recepcion "
                 "WHERE t.TIPO IS NOT 'C' OR t.REGISTROS_RECIBIDOS <> r.n")),
             QStringLiteral("0"));
    // Transmission numbers must be unique: the total count minus the distinct count must be zero.
    QCOMPARE(demo.Valor(QStringLiteral("SELECT count(*) - count(DISTINCT TRANSMISION) "
                                       "FROM MV_TRANSMISIONES")),
             QStringLiteral("0"));
    // Settlement rows: collections with the date the issuer credits them.
    QVERIFY(demo.Valor(QStringLiteral("SELECT count(*) FROM V_MV_TARJETAS WHERE TIPO = 'COBR' "
                                      "AND Recepcion IS NOT NULL AND fhAcreditacion IS NOT NULL"))
                .toInt() > 0);
    // The next store reception proposed is the day after the last one.
    QCOMPARE(demo.Valor(QStringLiteral("SELECT FECHA_DESDE FROM MV_TRANSMISIONES WHERE TIPO = 'C' "
                                       "ORDER BY FECHA_DESDE DESC LIMIT 1")),
             QStringLiteral("2026-12-11 00:00:00"));
    // The administrator must have at least one notice addressed to him.
    QVERIFY(demo.Valor(QStringLiteral("SELECT count(*) FROM MV_AGENDAMEMO WHERE Para IN "
                                      "(SELECT Nombre FROM TA_USUARIOS WHERE Administrador = 1)"))
                .toInt() > 0);
}

void TstEsquema::demoLiquidacionesPendientes() {
    // The settlement window is configured with sample files beside the demo;
    // they hold credits of open coupons that the database does not have yet.
    Base& demo = Demo();
    // Entries in ValorAux are separated by '*'. Everything after the first '|' of an entry is
    // taken as a file path, so "X|/dir/Visa.txt" gives "/dir/Visa.txt".
    const QString lista = demo.Valor(QStringLiteral(
        "SELECT ValorAux FROM ta_configuracion WHERE CLAVE = 'RECEP_CUPON_UN_LIQ_RUTAS'"));
    QStringList rutas;
    for (const QString& entrada : lista.split(QLatin1Char('*'), Qt::SkipEmptyParts))
        rutas << entrada.section(QLatin1Char('|'), 1);
    // Exactly three sample files are configured, and each must exist.
    QCOMPARE(rutas.size(), 3);
    for (const QString& ruta : rutas)
        QVERIFY2(QFileInfo(ruta).isFile(), qPrintable(ruta));

    // The first path containing "Visa.txt" is used. If there is none, value(0) gives an empty name
    // and the open below fails.
    QFile visa(rutas.filter(QStringLiteral("Visa.txt")).value(0));
    QVERIFY(visa.open(QIODevice::ReadOnly));
    const QList<QByteArray> lineas = visa.readAll().split('\n');
    int leidas = 0;
    for (const QByteArray& crudo : lineas) {
        // Latin-1 maps each byte to one character, so the mid offsets below are byte columns of
        // the file.
        const QString linea = QString::fromLatin1(crudo);
        // Blank lines, including the empty piece after the final newline, are skipped.
        if (linea.trimmed().isEmpty())
            continue;
        ++leidas;
        // Card in columns 57-72; amount: whole part 97-102, hundredths 104-105.
        const QString socio = linea.mid(56, 16).trimmed();
        const QString importe = linea.mid(96, 6) + QLatin1Char('.') + linea.mid(103, 2);
        // The amount is written with two decimals so it forms a valid SQL number that matches how
        // amounts are stored.
        const QString condicion =
            QStringLiteral("CUENTA = '113001' AND NROSOCIO = '%1' AND IMPORTE = %2")
                .arg(socio, QString::number(importe.toDouble(), 'f', 2));
        // The credit must not be in the database yet; that is what keeps the file pending.
        QCOMPARE(demo.Valor(QStringLiteral("SELECT count(*) FROM V_MV_TARJETAS WHERE TIPO = 'COBR' "
                                           "AND ") +
                            condicion),
                 QStringLiteral("0"));
        // At least one open coupon must exist that the credit can be matched with.
        QVERIFY2(demo.Valor(QStringLiteral("SELECT count(*) FROM V_MV_TARJETAS WHERE TIPO = 'RTA' "
                                           "AND CONCILIACION IS NULL AND ") +
                            condicion)
                         .toInt() >= 1,
                 qPrintable(linea));
    }
    QVERIFY(leidas > 0);
}

void TstEsquema::demoParametros_data() {
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("valor"); // empty: any non-blank value
    QTest::newRow("decimales") << "CantidadDecimales"
                               << "2";
    QTest::newRow("valida tarjeta") << "ValidaCodigoDeTJCredito"
                                    << "NO";
    QTest::newRow("tolerancia") << "ToleranciaRedondeoConc"
                                << "";
    // These keys only need a non-blank value.
    for (const char* clave :
         {"CFondo", "CLetra", "NOMBRE", "CALLE", "NUMERO", "PISO", "LOCALIDAD", "FECHAOPERDESDE",
          "FECHAOPERHASTA", "CuponesTCDefault", "CuponesCuentaDefault"})
        QTest::newRow(clave) << clave << "";
}

void TstEsquema::demoParametros() {
    QFETCH(QString, clave);
    QFETCH(QString, valor);
    // A missing key gives a null value, so it fails like a blank one; whitespace-only values also
    // count as blank because of trimmed().
    const QString leido = Demo().Valor(
        QStringLiteral("SELECT VALOR FROM ta_configuracion WHERE CLAVE = '%1'").arg(clave));
    QVERIFY2(!leido.trimmed().isEmpty(), qPrintable(clave));
    if (!valor.isEmpty())
        QCOMPARE(leido, valor);
}

void TstEsquema::demoReferenciasDeParametros() {
    // The coupon window's defaults must name a voucher type and an account
    // that exist, and a fiscal year must cover the demo's dates.
    Base& demo = Demo();
    // The default voucher type must match exactly one entry in VT_TA_CPTE.
    QCOMPARE(
        demo.Valor(QStringLiteral(
            "SELECT count(*) FROM VT_TA_CPTE WHERE CODIGO = (SELECT VALOR FROM ta_configuracion "
            "WHERE CLAVE = 'CuponesTCDefault')")),
        QStringLiteral("1"));
    // Square brackets quote the column names that contain spaces. The fiscal year covering
    // 2026-11-05 must be 2026.
    QCOMPARE(demo.Valor(QStringLiteral(
                 "SELECT Periodo FROM MV_EJERCICIOS WHERE [FECHA DESDE] <= '2026-11-05 00:00:00' "
                 "AND [FECHA HASTA] >= '2026-11-05 00:00:00'")),
             QStringLiteral("2026"));
    // The default account must exist and be postable (Titulo 0).
    QCOMPARE(demo.Valor(QStringLiteral(
                 "SELECT count(*) FROM MA_CUENTAS WHERE Titulo = 0 AND Codigo = (SELECT VALOR "
                 "FROM ta_configuracion WHERE CLAVE = 'CuponesCuentaDefault')")),
             QStringLiteral("1"));
}

void TstEsquema::demoDeterminista() {
    // The shared demo is built first, so two separate runs of the builder are compared.
    Base& demo = Demo();
    const QString otra = carpeta_.filePath(QStringLiteral("demo-otra.sqlite"));
    QCOMPARE(Construir({otra}), 0);
    Base segunda(otra);
    for (const char* tabla :
         {"V_MV_TARJETAS", "V_MV_TARJETAS_CONC", "V_MV_TARJETASCON_DET", "MV_TRANSMISIONES"}) {
        // ORDER BY 1, 2 fixes the row order, so equal lists mean both runs wrote the same rows.
        const QString todo =
            QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(tabla));
        QVERIFY2(demo.Filas(todo) == segunda.Filas(todo), tabla);
    }
}

void TstEsquema::demoNoPisaArchivoExistente() {
    // A file that is not a database stands in for data the builder must not overwrite.
    const QString ruta = carpeta_.filePath(QStringLiteral("ocupado.sqlite"));
    QFile ocupado(ruta);
    QVERIFY(ocupado.open(QIODevice::WriteOnly));
    ocupado.write("datos de la empresa");
    ocupado.close();

    // Without --reemplazar the builder must fail and leave the file's bytes as they were.
    QVERIFY(Construir({ruta}) != 0);
    QVERIFY(ocupado.open(QIODevice::ReadOnly));
    QCOMPARE(ocupado.readAll(), QByteArray("datos de la empresa"));
    ocupado.close();

    // With --reemplazar the same path must become a full demo database with movements.
    QCOMPARE(Construir({QStringLiteral("--reemplazar"), ruta}), 0);
    Base reemplazada(ruta);
    QVERIFY(reemplazada.Valor(QStringLiteral("SELECT count(*) FROM V_MV_TARJETAS")).toInt() > 0);
}

// QTEST_GUILESS_MAIN creates a QCoreApplication without GUI support and runs every private slot of
// TstEsquema as a test.
QTEST_GUILESS_MAIN(TstEsquema)
#include "tst_esquema.moc"
