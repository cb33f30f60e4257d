// Statement execution: rewriting, which failures reach the operator, and the
// recordset trap.

#include <QtTest>
#include <memory>
#include <sqlite3.h>

#include "BaseDePrueba.h"
#include "LiteralSql.h"
#include "Moneda.h"
#include "MotorGrabador.h"
#include "Vb.h"

namespace {

// A SQL Server session on the recording engine: statements are seen exactly
// as sent, failures are chosen by the test.
struct SesionServidor {
    // The recording engine writes each call here, for example "Execute: <text>" for a statement,
    // and the tests read the list afterwards.
    QStringList llamadas;
    DialogosGuion dialogos;
    // db takes dialogos, whose Respuestas script the answers to db's dialogs and whose Mensajes
    // the tests read. Both llamadas and dialogos are declared before db, so they are built before
    // it and outlive it.
    DB_Dll db{dialogos};
    // This pointer does not own the engine, because ownership passes to the connection in
    // UsarMotor. Tests use it to set FallaSi and NumeroFalla after construction.
    MotorGrabador* motor = nullptr;

    SesionServidor() {
        // The engine reports itself as SQLSERVER. The raw pointer is taken before std::move leaves
        // propio empty.
        auto propio = std::make_unique<MotorGrabador>(llamadas, QStringLiteral("SQLSERVER"));
        motor = propio.get();
        db.gCnn().UsarMotor(std::move(propio));
        db.gConnString = QStringLiteral("PROVIDER=SQLOLEDB;Server=S;Database =D;UId=u;Pwd=p;");
        db.gCnn().Open(db.gConnString);
        // Clears the calls made while opening, so each test counts only its own statements.
        llamadas.clear();
    }
};

} // namespace

class PruebaEjecucion : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the admin flag, the statement passed in and the text that must reach the
    // engine, which must also be written back into the caller's string.
    void reescritura_data() {
        QTest::addColumn<bool>("esAdmin");
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<QString>("enviada");
        QTest::newRow("update comun sin sinonimos") << false << "update CLIENTES set X=1"
                                                    << "update CLIENTES set X=1";
        // An UPDATE is expected to go unchanged for a non-administrator, even on MA_CUENTAS.
        QTest::newRow("update con tabla restringida") << false << "UPDATE MA_CUENTAS SET X=1"
                                                      << "UPDATE MA_CUENTAS SET X=1";
        // The @ADMIN_ prefix is removed regardless of case, as the @Admin_ and @admin_ rows below
        // also show.
        QTest::newRow("@Admin_ se quita") << false << "SELECT * FROM @ADMIN_MA_CUENTAS WHERE 1=1"
                                          << "SELECT * FROM MA_CUENTAS WHERE 1=1";
        // In a DROP and CREATE script run by a non-administrator, MA_CUENTAS is expected to become
        // SS_MA_CUENTAS.
        QTest::newRow("DROP y CREATE van por sinonimos")
            << false << "DROP VIEW V1 CREATE VIEW V1 AS SELECT * FROM MA_CUENTAS "
            << "DROP VIEW V1 CREATE VIEW V1 AS SELECT * FROM SS_MA_CUENTAS ";
        // An administrator's script is sent unchanged.
        QTest::newRow("DROP y CREATE de administrador")
            << true << "DROP VIEW V1 CREATE VIEW V1 AS SELECT * FROM MA_CUENTAS "
            << "DROP VIEW V1 CREATE VIEW V1 AS SELECT * FROM MA_CUENTAS ";
        // When the script carries @Admin_, only the prefix is removed, and no table, MV_ASIENTOS
        // included, gains SS_.
        QTest::newRow("DROP y CREATE con @Admin_")
            << false
            << "drop view V1 create view V1 AS SELECT * FROM @Admin_MA_CUENTAS , MV_ASIENTOS "
            << "drop view V1 create view V1 AS SELECT * FROM MA_CUENTAS , MV_ASIENTOS ";
        // With a DELETE in the script, MA_CUENTAS is expected to stay as written.
        QTest::newRow("DROP CREATE y DELETE sin @Admin_")
            << false << "DROP TABLE X CREATE TABLE X (A INT) DELETE FROM MA_CUENTAS "
            << "DROP TABLE X CREATE TABLE X (A INT) DELETE FROM MA_CUENTAS ";
        QTest::newRow("DROP CREATE y DELETE con @admin_")
            << false << "DROP TABLE X CREATE TABLE X (A INT) DELETE FROM @admin_MA_CUENTAS "
            << "DROP TABLE X CREATE TABLE X (A INT) DELETE FROM MA_CUENTAS ";
    }

    // texto is passed by reference and must end up equal to the text sent. filas must come back as
    // 1 in every row.
    void reescritura() {
        QFETCH(bool, esAdmin);
        QFETCH(QString, sentencia);
        QFETCH(QString, enviada);
        SesionServidor sesion;
        sesion.db.gEsAdmin = esAdmin;
        QString texto = sentencia;
        long filas = 0;
        sesion.db.EjecutaConsultaSQL(texto, filas);
        QCOMPARE(sesion.llamadas, QStringList{QStringLiteral("Execute: ") + enviada});
        QCOMPARE(texto, enviada);
        QCOMPARE(filas, 1L);
    }

    // numero is the error code the engine is made to report, and mensaje says whether the operator
    // sees a dialog. Only DesbordeDatos and ConexionCerrada are expected to show one, and a script
    // containing TRANS stays silent even for DesbordeDatos.
    void quienVeLaFalla_data() {
        QTest::addColumn<long>("numero");
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<bool>("mensaje");
        const QString simple = QStringLiteral("INSERT INTO T VALUES ('abcdef')");
        QTest::newRow("no especificado") << CodigoError::NoEspecificado << simple << false;
        QTest::newRow("integridad") << CodigoError::Integridad << simple << false;
        QTest::newRow("tabla inexistente") << CodigoError::TablaInexistente << simple << false;
        QTest::newRow("comando") << CodigoError::Comando << simple << false;
        QTest::newRow("truncado se ve") << CodigoError::DesbordeDatos << simple << true;
        QTest::newRow("conexion cerrada") << CodigoError::ConexionCerrada << simple << true;
        QTest::newRow("guion con TRANS calla")
            << CodigoError::DesbordeDatos
            << "BEGIN TRANSACTION\r\nINSERT INTO T VALUES ('abcdef')\r\nCOMMIT TRANSACTION"
            << false;
    }

    // The engine fails any statement containing FallaSi, using NumeroFalla as its error number.
    // The dialog text is "falla grabada: " followed by FallaSi.
    void quienVeLaFalla() {
        QFETCH(long, numero);
        QFETCH(QString, sentencia);
        QFETCH(bool, mensaje);
        SesionServidor sesion;
        sesion.motor->FallaSi = QStringLiteral("INSERT INTO T");
        sesion.motor->NumeroFalla = numero;
        sesion.db.EjecutaConsultaSQL(sentencia);
        QCOMPARE(sesion.dialogos.Mensajes().size(), mensaje ? 1 : 0);
        if (mensaje) {
            QCOMPARE(sesion.dialogos.Mensajes()[0].Titulo, QStringLiteral("Aviso al operador!!!"));
            QCOMPARE(sesion.dialogos.Mensajes()[0].Texto,
                     QStringLiteral("falla grabada: INSERT INTO T"));
        }
        // Whether or not a dialog appears, exactly one error is left in Errors, carrying the
        // chosen number.
        QCOMPARE(sesion.db.gCnn().Errors.Count(), 1);
        QCOMPARE(sesion.db.gCnn().Errors.Primero().Number, numero);
    }

    // The real database rejects six characters in a VARCHAR(3) column with TextoDemasiadoLargo.
    // The operator sees one dialog, and no row is kept.
    void truncadoEnArchivoReal() {
        BaseDePrueba base;
        base.db->gCnn().Execute(QStringLiteral("CREATE TABLE PRUEBA_CORTA (C VARCHAR(3))"));
        base.db->EjecutaConsultaSQL(
            QStringLiteral("INSERT INTO PRUEBA_CORTA (C) VALUES ('abcdef')"));
        QCOMPARE(base.dialogos.Mensajes().size(), 1);
        QCOMPARE(base.dialogos.Mensajes()[0].Titulo, QStringLiteral("Aviso al operador!!!"));
        QCOMPARE(base.db->gCnn().Errors.Count(), 1);
        QCOMPARE(base.db->gCnn().Errors.Primero().NativeError, CodigoNativo::TextoDemasiadoLargo);
        QCOMPARE(base.Valor(QStringLiteral("SELECT COUNT(*) FROM PRUEBA_CORTA")),
                 QStringLiteral("0"));
    }

    // An empty guardado means the insert is expected to be refused.
    void insertarFilaComoSuTexto_data() {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("guardado"); // empty: refused
        QTest::newRow("cabe") << "abc"
                              << "abc";
        QTest::newRow("demasiado largo") << "abcdef"
                                         << "";
        // The synonyms take @Admin_ out of the text: the row goes as its text.
        QTest::newRow("con @Admin_") << "a@Admin_b"
                                     << "ab";
    }

    // A row inserted by its values ends as its INSERT text would: stored the
    // same, or refused with the same error and the same message, and the
    // text offered to the observers.
    void insertarFilaComoSuTexto() {
        QFETCH(QString, valor);
        QFETCH(QString, guardado);
        BaseDePrueba base;
        base.db->gCnn().Execute(QStringLiteral("CREATE TABLE PRUEBA_CORTA (C VARCHAR(3))"));
        // LiteralSql::Texto quotes the value, so texto is the INSERT statement the row is expected
        // to be equivalent to.
        const QString texto = QStringLiteral("INSERT INTO PRUEBA_CORTA (C) VALUES (") +
                              LiteralSql::Texto(valor) + QLatin1Char(')');
        // InsertarFila takes the table, the column names, the values and a callable that produces
        // the equivalent statement text.
        base.db->InsertarFila(QStringLiteral("PRUEBA_CORTA"), {QStringLiteral("C")}, {valor},
                              [&] { return texto; });
        // Whether the row is stored or refused, the last statement recorded starts as this table's
        // INSERT.
        QVERIFY(base.Sentencias.last().startsWith(QStringLiteral("INSERT INTO PRUEBA_CORTA")));
        if (guardado.isEmpty()) {
            QCOMPARE(base.dialogos.Mensajes().size(), 1);
            QCOMPARE(base.dialogos.Mensajes()[0].Titulo, QStringLiteral("Aviso al operador!!!"));
            QCOMPARE(base.db->gCnn().Errors.Count(), 1);
            QCOMPARE(base.db->gCnn().Errors.Primero().NativeError,
                     CodigoNativo::TextoDemasiadoLargo);
            QCOMPARE(base.Valor(QStringLiteral("SELECT COUNT(*) FROM PRUEBA_CORTA")),
                     QStringLiteral("0"));
            return;
        }
        QCOMPARE(base.dialogos.Mensajes().size(), 0);
        QCOMPARE(base.db->gCnn().Errors.Count(), 0);
        // "a@Admin_b" is expected to be stored as "ab", just as its INSERT text would be once
        // @Admin_ is removed.
        QCOMPARE(base.Valor(QStringLiteral("SELECT C FROM PRUEBA_CORTA")), guardado);
    }

    // The second INSERT fails on a missing table inside a TRANSACTION script. Errors must record
    // it, but no dialog is shown.
    void guionConTransEnArchivoReal() {
        BaseDePrueba base;
        base.db->gCnn().Execute(QStringLiteral("CREATE TABLE PRUEBA_CORTA (C VARCHAR(3))"));
        base.db->EjecutaConsultaSQL(
            QStringLiteral("BEGIN TRANSACTION\r\nINSERT INTO PRUEBA_CORTA (C) VALUES ('a')\r\n"
                           "INSERT INTO NO_EXISTE (C) VALUES ('b')\r\nCOMMIT TRANSACTION"));
        QVERIFY(base.dialogos.Llamadas.isEmpty());
        QVERIFY(base.db->gCnn().Errors.Count() > 0);
    }

    // respuestas are the scripted answers in order. intentos is both the number of statements sent
    // and the number of dialogs shown.
    void recordsetFallidoUsaElDialogoDeError_data() {
        QTest::addColumn<QList<int>>("respuestas");
        QTest::addColumn<int>("intentos");
        QTest::newRow("reintentar y abortar") << QList<int>{Vb::Reintentar, Vb::Abortar} << 2;
        QTest::newRow("ignorar") << QList<int>{Vb::Ignorar} << 1;
    }

    void recordsetFallidoUsaElDialogoDeError() {
        QFETCH(QList<int>, respuestas);
        QFETCH(int, intentos);
        SesionServidor sesion;
        sesion.db.gEsAdmin = true;
        sesion.motor->FallaSi = QStringLiteral("NO_EXISTE");
        for (const int r : respuestas)
            sesion.dialogos.Respuestas << r;
        Recordset rs;
        sesion.db.AbrirRecordset(QStringLiteral("SELECT * FROM NO_EXISTE"), rs);
        // Each Reintentar sends the statement once more, while Abortar or Ignorar ends the loop.
        // rs is left closed, with State 0.
        QCOMPARE(sesion.llamadas.size(), intentos);
        QCOMPARE(rs.State(), 0);
        const QList<LlamadaDialogo> mensajes = sesion.dialogos.Mensajes();
        QCOMPARE(mensajes.size(), intentos);
        // The title starts with the engine's name and the calling method. NumeroFalla is not set
        // in this test, and the expected number in the text is CodigoError::Comando.
        QCOMPARE(mensajes[0].Titulo,
                 QStringLiteral("MotorGrabador - AbrirRecordset Aviso al operador!!! "));
        QCOMPARE(mensajes[0].Texto,
                 QStringLiteral("Ha ocurrido el Siguiente Error (%1) falla grabada: NO_EXISTE")
                     .arg(CodigoError::Comando));
    }

    // The trace variable is set only while SesionServidor is built and is cleared right after, yet
    // tracing still happens. Each statement is logged as "SQL: " plus its text, with the Password
    // value masked as ****.
    void trazaPorVariableDeEntorno() {
        qputenv("FENDRAL_TRAZA", "1");
        SesionServidor sesion;
        qunsetenv("FENDRAL_TRAZA");
        // ignoreMessage also makes the test fail if these debug messages are not emitted, in this
        // order.
        QTest::ignoreMessage(QtDebugMsg, "SQL: UPDATE T SET A = 1");
        QTest::ignoreMessage(QtDebugMsg, "SQL: UPDATE USUARIOS SET Password=****");
        sesion.db.EjecutaConsultaSQL(QStringLiteral("UPDATE T SET A = 1"));
        sesion.db.EjecutaConsultaSQL(QStringLiteral("UPDATE USUARIOS SET Password='x1'"));
    }

    // Another station holds the write lock past the wait: the operator is
    // told and may retry; retrying once the lock is free does the work.
    void bloqueoDeOtraEstacion_data() {
        // transaccion chooses between wrapping the DELETE in IniciarTransaccion/CommitTrans and
        // sending it alone. hecho says whether the row ends up deleted.
        QTest::addColumn<bool>("transaccion");
        QTest::addColumn<QList<int>>("respuestas");
        QTest::addColumn<bool>("hecho");
        const QList<int> cancelar{Vb::Cancelar};
        const QList<int> reintentar{Vb::Reintentar};
        QTest::newRow("transaccion, cancelar") << true << cancelar << false;
        QTest::newRow("transaccion, reintentar") << true << reintentar << true;
        QTest::newRow("sentencia, cancelar") << false << cancelar << false;
        QTest::newRow("sentencia, reintentar") << false << reintentar << true;
    }
    void bloqueoDeOtraEstacion() {
        QFETCH(bool, transaccion);
        QFETCH(QList<int>, respuestas);
        QFETCH(bool, hecho);
        // The lock wait variable is set only while BaseDePrueba is built and is cleared right
        // after.
        qputenv("FENDRAL_ESPERA_BLOQUEO", "200");
        BaseDePrueba base;
        qunsetenv("FENDRAL_ESPERA_BLOQUEO");
        if (base.EsPostgres())
            QSKIP("un servidor no tiene un bloqueo de escritura de toda la base: dos estaciones "
                  "se encuentran en las filas, separadas por las condiciones de estado abierto");
        QVERIFY(
            base.Cargar(QStringLiteral("V_MV_TARJETAS"), QStringLiteral("ID | CUENTA\n 1 | A1")));
        sqlite3* otra = nullptr;
        // A second sqlite3 connection on the same file plays the other station. BEGIN IMMEDIATE
        // takes the write lock, so db's write cannot proceed.
        QCOMPARE(sqlite3_open(base.Ruta().toUtf8().constData(), &otra), SQLITE_OK);
        QCOMPARE(sqlite3_exec(otra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        for (const int r : respuestas)
            base.dialogos.Respuestas << r;
        // The other station ends its work while the operator reads.
        base.dialogos.AlMostrarMensaje = [otra](const LlamadaDialogo&) {
            // The rollback releases the lock while the dialog is up, so a Reintentar answer
            // succeeds on the next attempt.
            sqlite3_exec(otra, "ROLLBACK", nullptr, nullptr, nullptr);
        };
        bool ok = false;
        if (transaccion) {
            ok = base.db->IniciarTransaccion();
            if (ok)
                base.db->EjecutaConsultaSQL(QStringLiteral("DELETE V_MV_TARJETAS WHERE ID = 1"));
            if (ok)
                ok = base.db->gCnn().CommitTrans();
        } else {
            base.db->EjecutaConsultaSQL(QStringLiteral("DELETE V_MV_TARJETAS WHERE ID = 1"));
            // Without a transaction, success is judged by Errors being empty.
            ok = base.db->gCnn().Errors.Count() == 0;
        }
        // Closes the other connection before any check, so that a failing QCOMPARE does not leave
        // it open.
        sqlite3_close(otra);
        QCOMPARE(ok, hecho);
        const QList<LlamadaDialogo> mensajes = base.dialogos.Mensajes();
        // Exactly one dialog is expected in every row: after the rollback, the retry is not
        // blocked again.
        QCOMPARE(mensajes.size(), 1);
        QCOMPARE(mensajes[0].Titulo, QStringLiteral("Aviso al Operador"));
        QCOMPARE(mensajes[0].Botones, Vb::ReintentarCancelar | Vb::Exclamacion);
        QVERIFY(mensajes[0].Texto.startsWith(
            QStringLiteral("La base de datos está ocupada: otra estación está grabando")));
        // After Cancelar, the recorded error must be recognised as a lock by HayBloqueo.
        if (!hecho)
            QVERIFY(base.db->gCnn().Errors.HayBloqueo());
        // The one loaded row is gone only when the work was done.
        QCOMPARE(base.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS")),
                 hecho ? QStringLiteral("0") : QStringLiteral("1"));
    }

    // Many rows written by one group: the new keys and the rows changed come
    // back, a row no longer open is left alone, values keep their quotes,
    // NULLs, dates and amounts.
    void escrituraEnGrupo() {
        BaseDePrueba base;
        QVERIFY(base.Cargar(QStringLiteral("V_MV_TARJETAS"), QStringLiteral(R"(
            ID | CUENTA | TIPO | CONCILIACION
            1  | A1     | RTA  | NULL
            2  | A1     | COBR | 1
            3  | A1     | COBR | 0
        )")));
        DB_Dll& db = *base.db;
        // The test requires that db writes groups on this engine.
        QVERIFY(db.EscribeEnGrupo());
        // With Tipo left unset, the group inserts its rows. Devueltas lists the columns handed
        // back for each written row, here the new ID and the SECUENCIA.
        GrupoFilas detalles;
        detalles.Tabla = QStringLiteral("V_MV_TARJETASCON_DET");
        detalles.Columnas = {QStringLiteral("IDCONC"), QStringLiteral("SECUENCIA"),
                             QStringLiteral("IZQUIERDA"), QStringLiteral("DERECHA")};
        detalles.Filas = {{7, 1, QStringLiteral("1"), QStringLiteral("O'Brien")},
                          {7, 2, QStringLiteral("x"), QVariant()}};
        detalles.Devueltas = {QStringLiteral("ID"), QStringLiteral("SECUENCIA")};
        const auto escritos = db.EscribirGrupo(detalles);
        QVERIFY(escritos);
        // One returned row is expected for each inserted row.
        QCOMPARE(escritos->Filas.size(), size_t(2));
        QCOMPARE(base.Valor(QStringLiteral("SELECT DERECHA FROM V_MV_TARJETASCON_DET WHERE "
                                           "SECUENCIA = 1")),
                 QStringLiteral("O'Brien"));
        QCOMPARE(base.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETASCON_DET WHERE "
                                           "DERECHA IS NULL")),
                 QStringLiteral("1"));

        // An update group: the first column, ID, selects the row and the others are set. Fijas
        // take the same ValoresFijos in every row, and Condicion further limits which rows change.
        GrupoFilas marcas;
        marcas.Tipo = GrupoFilas::Orden::Actualizar;
        marcas.Tabla = QStringLiteral("V_MV_TARJETAS");
        marcas.Columnas = {QStringLiteral("ID"), QStringLiteral("CONCILIADOCON")};
        marcas.Fijas = {QStringLiteral("CONCILIACION"), QStringLiteral("FhConciliacion"),
                        QStringLiteral("IMPORTE")};
        marcas.ValoresFijos = {1, QStringLiteral("2026-12-13 10:22:00"),
                               QVariant::fromValue(*Moneda::Leer(QStringLiteral("12.3456")))};
        marcas.Condicion =
            QStringLiteral("(CONCILIACION=0 OR CONCILIACION IS NULL OR CONCILIACION=2)");
        marcas.Devueltas = {QStringLiteral("ID")};
        // Row 1 (CONCILIACION NULL) and row 3 (CONCILIACION 0) pass the condition, but row 2
        // (CONCILIACION 1) does not, so only IDs 1 and 3 come back.
        marcas.Filas = {{1, 50}, {2, 50}, {3, 51}};
        const auto marcados = db.EscribirGrupo(marcas);
        QVERIFY(marcados);
        QStringList ids;
        for (const auto& fila : marcados->Filas)
            ids << fila.value(0).toString();
        // The IDs are sorted because the returned order is not fixed.
        ids.sort();
        QCOMPARE(ids, QStringList({QStringLiteral("1"), QStringLiteral("3")}));
        // Row 3 must hold 51, the amount with its four decimals and the date in style 103.
        QCOMPARE(base.Valor(QStringLiteral("SELECT CONVERT(NVARCHAR, CONCILIADOCON) + '|' + "
                                           "CONVERT(NVARCHAR, IMPORTE) + '|' + "
                                           "CONVERT(NVARCHAR, FhConciliacion, 103) FROM "
                                           "V_MV_TARJETAS WHERE ID = 3")),
                 QStringLiteral("51|12.3456|13/12/2026"));
        // Row 2 was left alone, so its CONCILIADOCON stays null and reads as empty.
        QCOMPARE(base.Valor(QStringLiteral("SELECT CONCILIADOCON FROM V_MV_TARJETAS WHERE ID = 2")),
                 QString());
        // Offered to observers as the engine runs it: a server gets the
        // rows in the statement, the embedded engine one row's statement,
        // stepped once per row.
        QCOMPARE(base.Sentencias
                     .filter(base.EsPostgres()
                                 ? QStringLiteral("FROM (VALUES (1, 50), (2, 50), (3, 51))")
                                 : QStringLiteral("UPDATE \"V_MV_TARJETAS\" SET \"CONCILIACION\" "
                                                  "= ?, \"FhConciliacion\" = ?, \"IMPORTE\" = ?, "
                                                  "\"CONCILIADOCON\" = ? WHERE \"ID\" = ? AND "
                                                  "((CONCILIACION=0 OR CONCILIACION IS NULL OR "
                                                  "CONCILIACION=2))"))
                     .size(),
                 1);

        // A value handed back that is neither one of the row's nor the new
        // key is read back from the row written.
        GrupoFilas nuevos;
        // CONCILIACION is neither in Columnas nor the new key, so the group reads its value back
        // from each inserted row.
        nuevos.Tabla = QStringLiteral("V_MV_TARJETAS");
        nuevos.Columnas = {QStringLiteral("CUENTA"), QStringLiteral("TIPO")};
        nuevos.Filas = {{QStringLiteral("C3"), QStringLiteral("RTA")},
                        {QStringLiteral("C3"), QStringLiteral("COBR")}};
        nuevos.Devueltas = {QStringLiteral("ID"), QStringLiteral("CONCILIACION")};
        const auto nuevas = db.EscribirGrupo(nuevos);
        QVERIFY(nuevas);
        QStringList devueltas;
        for (const auto& fila : nuevas->Filas)
            devueltas << fila.value(0).toString() + QLatin1Char('|') + fila.value(1).toString();
        devueltas.sort();
        // The returned pairs must equal what the table actually holds for the C3 rows.
        QCOMPARE(devueltas, base.Filas(QStringLiteral("SELECT ID, CONCILIACION FROM V_MV_TARJETAS "
                                                      "WHERE CUENTA = 'C3' ORDER BY ID")));

        // A group refused at its last row is written not at all.
        GrupoFilas repetida;
        // ID 3 already exists, so the third row is refused. None of the group is kept, not even
        // IDs 10 and 11.
        repetida.Tabla = QStringLiteral("V_MV_TARJETAS");
        repetida.Columnas = {QStringLiteral("ID"), QStringLiteral("CUENTA")};
        repetida.Filas = {
            {10, QStringLiteral("B2")}, {11, QStringLiteral("B2")}, {3, QStringLiteral("B2")}};
        QVERIFY(!db.EscribirGrupo(repetida));
        QVERIFY(db.gCnn().Errors.Count() > 0);
        QCOMPARE(base.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS WHERE CUENTA = "
                                           "'B2'")),
                 QStringLiteral("0"));
        // This part runs only on Postgres. A non-numeric value in the second row makes the group
        // fail. With the condition cleared, row 1 would otherwise be eligible, yet it keeps the 50
        // written earlier.
        if (base.EsPostgres()) {
            marcas.Filas = {{1, 60}, {3, QStringLiteral("no es un número")}};
            marcas.Condicion.clear();
            QVERIFY(!db.EscribirGrupo(marcas));
            QVERIFY(db.gCnn().Errors.Count() > 0);
            QCOMPARE(
                base.Valor(QStringLiteral("SELECT CONCILIADOCON FROM V_MV_TARJETAS WHERE ID = 1")),
                QStringLiteral("50"));
        }
    }

    // Closing a recordset that was never opened must cause no dialog. Opening sets State to 1, and
    // closing sets it back to 0.
    void cierraRecordset() {
        SesionServidor sesion;
        Recordset rs;
        sesion.db.CierraRecordset(rs);
        sesion.db.AbrirRecordset(QStringLiteral("SELECT X FROM T"), rs);
        QCOMPARE(rs.State(), 1);
        sesion.db.CierraRecordset(rs);
        QCOMPARE(rs.State(), 0);
        QVERIFY(sesion.dialogos.Llamadas.isEmpty());
    }
};

// Generates a main without a GUI application that runs every private slot of PruebaEjecucion in
// order.
QTEST_GUILESS_MAIN(PruebaEjecucion)
#include "tst_dbdll_ejecucion.moc"
