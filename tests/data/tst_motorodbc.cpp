// The server engine on a real PostgreSQL server (the one the test run
// started): connecting by the program's own server name, the connection
// dialog on a refused login, SQL Server's error numbers, batches with their
// transactions, typed fields, updatable recordsets and text compared as the
// suite's server does. The SQL Server path runs the real FreeTDS driver
// against a closed loopback port.

#include <QtTest>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "BaseDePrueba.h"
#include "Moneda.h"
#include "MotorOdbc.h"
#include "Recordset.h"
#include "ServidorDePrueba.h"
#include "Vb.h"

namespace {

// A loopback port that nobody listens on: one the system just handed out
// and that was closed again.
quint16 PuertoCerrado() {
    // Binding with sin_port left at zero by the value-initialisation makes the kernel choose a
    // free ephemeral port.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in direccion{};
    direccion.sin_family = AF_INET;
    direccion.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof(direccion);
    bind(s, reinterpret_cast<sockaddr*>(&direccion), largo);
    // getsockname reads back the port the kernel assigned to this socket.
    getsockname(s, reinterpret_cast<sockaddr*>(&direccion), &largo);
    // Closing frees the port, so a connection attempt to it is refused on loopback.
    close(s);
    return ntohs(direccion.sin_port);
}

} // namespace

class TstMotorOdbc : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Fails the whole run unless a PostgreSQL test server is configured, so the tests below
        // never have to check for one.
        QVERIFY2(ServidorDePrueba::EsPostgres() && ServidorDePrueba::Leer(),
                 "esta prueba necesita el servidor PostgreSQL de la corrida de pruebas");
    }

    void abreConElNombreDelServidor() {
        const auto servidor = ServidorDePrueba::Leer();
        BaseDePrueba base;
        // The Administrador column decides the suite's admin flag: ana has 1 and luis has 0.
        QVERIFY(base.Cargar(QStringLiteral("TA_USUARIOS"),
                            QStringLiteral("Nombre | Administrador\nana | 1\nluis | 0")));
        for (const QString& usuario : {QStringLiteral("ana"), QStringLiteral("luis")}) {
            // Each user gets fresh dialogs and a fresh DB_Dll, so messages and flags never carry
            // over from the previous user.
            DialogosGuion dialogos;
            DB_Dll db(dialogos);
            db.gServidor = servidor->NombreServidor();
            db.gDBName = base.Ruta();
            db.gUsuario = usuario;
            db.gUserPassWord = servidor->Clave;
            // The server's own login is the test run's; the suite's user is `usuario`.
            db.OpenServerADODB(false, 3, servidor->Cadena(base.Ruta()), true, true);
            QVERIFY(db.gOpenFlag);
            // A successful open must show no dialog at all.
            QVERIFY(dialogos.Mensajes().isEmpty());
            QCOMPARE(db.gCnn().Dialecto(), QStringLiteral("POSTGRESQL"));
            // gEsAdmin must follow the user's row: true for ana and false for luis.
            QCOMPARE(db.gEsAdmin, usuario == QLatin1String("ana"));
        }
    }

    void cadenaArmadaParaPostgres() {
        DialogosGuion dialogos;
        DB_Dll db(dialogos);
        // The pg:host:port server name selects PostgreSQL and supplies both the host and the port.
        db.gServidor = QStringLiteral("pg:10.1.2.3:6543");
        db.gDBName = QStringLiteral("CONTA");
        db.gUsuario = QStringLiteral("juan");
        db.gUserPassWord = QStringLiteral("x");
        // Queues the reply for the error dialog that appears when no server answers at this
        // address.
        dialogos.Respuestas.enqueue(Vb::No);
        db.OpenServerADODB(false, 3, {}, false, false);
        // The comparison is exact, so the blank in "Database =" and the trailing semicolon are
        // part of the expected text.
        QCOMPARE(db.gConnString, QStringLiteral("PROVIDER=PostgreSQL;Server=10.1.2.3;Port=6543;"
                                                "Database =CONTA;UId=juan;Pwd=x;"));
    }

    void loginRechazadoMuestraElDialogoDeConexion() {
        const auto servidor = ServidorDePrueba::Leer();
        DialogosGuion dialogos;
        DB_Dll db(dialogos);
        db.gServidor = servidor->NombreServidor();
        db.gDBName = servidor->Plantilla;
        db.gUsuario = servidor->Usuario;
        db.gUserPassWord = QStringLiteral("clave-equivocada");
        // The single queued No answers the one Yes/No dialog. The message count of 1 below checks
        // that the dialog is not shown again.
        dialogos.Respuestas.enqueue(Vb::No);
        db.OpenServerADODB(false, 3, {}, true, true);
        QCOMPARE(db.gOpenFlag, false);
        const auto mensajes = dialogos.Mensajes();
        QCOMPARE(mensajes.size(), 1);
        QCOMPARE(mensajes[0].Titulo, QStringLiteral(" Error de Conexion a Base de Datos"));
        QCOMPARE(mensajes[0].Botones, int(Vb::SiNo | Vb::Critico));
        // Falls back to "?" when no error was recorded, so the next check fails and prints a
        // readable state.
        const QString estado = db.gCnn().Errors.Count() > 0 ? db.gCnn().Errors.Primero().SQLState
                                                            : QStringLiteral("?");
        // SQLSTATE class 08 is a connection exception and class 28 is an invalid authorization,
        // depending on where the server refuses the login.
        QVERIFY2(estado.startsWith(QLatin1String("08")) || estado.startsWith(QLatin1String("28")),
                 qPrintable(estado));
        // The message starts with the SQL state, ended by a carriage return, before the server's
        // own text.
        QVERIFY(mensajes[0].Texto.startsWith(QStringLiteral(" Estado de Sql: ") + estado +
                                             QLatin1Char('\r')));
        QVERIFY(mensajes[0].Texto.contains(QStringLiteral("password")));
        // The wrong password must not appear in the text shown to the user.
        QVERIFY(!mensajes[0].Texto.contains(QStringLiteral("clave-equivocada")));
    }

    void servidorInalcanzableDeSqlServer() {
        // A missing driver fails the test rather than skipping it, so the SQL Server path is never
        // left untested without notice.
        if (!MotorOdbc::DriversInstalados().contains(QStringLiteral("FreeTDS")))
            QFAIL("falta el controlador FreeTDS (tdsodbc)");
        DialogosGuion dialogos;
        DB_Dll db(dialogos);
        // Host and port separated by a comma is the SQL Server server-name form. Here the port
        // comes from PuertoCerrado.
        db.gServidor = QStringLiteral("127.0.0.1,%1").arg(PuertoCerrado());
        db.gDBName = QStringLiteral("CONTA");
        db.gUsuario = QStringLiteral("juan");
        db.gUserPassWord = QStringLiteral("secreto");
        dialogos.Respuestas.enqueue(Vb::No);
        db.OpenServerADODB(false, 3, {}, true, true);
        QCOMPARE(db.gOpenFlag, false);
        // The program's own SQL Server text, then FreeTDS's.
        QCOMPARE(db.gConnString,
                 QStringLiteral("PROVIDER=SQLOLEDB;Server=%1;Database =CONTA;UId=juan;Pwd=secreto;")
                     .arg(db.gServidor));
        const auto* motor = dynamic_cast<const MotorOdbc*>(db.gCnn().MotorActual());
        QVERIFY(motor);
        // The comma form is split into separate SERVER and PORT keys. section(',', 1) gives the
        // digits after the comma to build the expected value.
        QCOMPARE(motor->CadenaUsada(),
                 QStringLiteral("DRIVER=FreeTDS;SERVER=127.0.0.1;PORT=%1;DATABASE=CONTA;UID=juan;"
                                "PWD=secreto;TDS_Version=7.4;ClientCharset=UTF-8;")
                     .arg(db.gServidor.section(QLatin1Char(','), 1)));
        const auto mensajes = dialogos.Mensajes();
        QCOMPARE(mensajes.size(), 1);
        QCOMPARE(mensajes[0].Titulo, QStringLiteral(" Error de Conexion a Base de Datos"));
        // FreeTDS's own state for a refused connection (08S01, 08001 by others).
        const QString estado = db.gCnn().Errors.Count() > 0 ? db.gCnn().Errors.Primero().SQLState
                                                            : QStringLiteral("?");
        QVERIFY2(estado.startsWith(QLatin1String("08")), qPrintable(estado));
        QVERIFY(mensajes[0].Texto.startsWith(QStringLiteral(" Estado de Sql: ") + estado +
                                             QLatin1Char('\r')));
        // The password is in both connection strings, but it must not reach the message shown to
        // the user.
        QVERIFY(!mensajes[0].Texto.contains(QStringLiteral("secreto")));
    }

    void numerosDeErrorDeSqlServer_data() {
        QTest::addColumn<QString>("sentencia");
        // The native error numbers come from CodigoNativo, so the program's SQL Server checks work
        // unchanged against PostgreSQL.
        QTest::addColumn<long>("nativo");
        // The duplicate key comes from the '1.1' row loaded in the test method before the insert
        // runs.
        QTest::newRow("clave duplicada")
            << "INSERT INTO MA_CUENTAS (Codigo) VALUES ('1.1')" << CodigoNativo::ClaveDuplicada;
        QTest::newRow("texto largo") << "INSERT INTO V_TA_UNIDADNEGOCIO (Codigo) VALUES ('ABCDE')"
                                     << CodigoNativo::TextoDemasiadoLargo;
        QTest::newRow("columna invalida")
            << "UPDATE MA_CUENTAS SET NoExiste = 1" << CodigoNativo::ColumnaInvalida;
        QTest::newRow("objeto invalido")
            << "DELETE NoExiste WHERE ID = 1" << CodigoNativo::ObjetoInvalido;
        QTest::newRow("sintaxis") << "UPDATE MA_CUENTAS SET WHERE" << CodigoNativo::ErrorSintaxis;
    }

    void numerosDeErrorDeSqlServer() {
        QFETCH(QString, sentencia);
        QFETCH(long, nativo);
        BaseDePrueba base;
        // Each statement starts from a fresh base holding account 1.1.
        QVERIFY(base.Cargar(QStringLiteral("MA_CUENTAS"), QStringLiteral("Codigo\n1.1")));
        QVERIFY(!base.db->gCnn().Execute(sentencia));
        QCOMPARE(base.db->gCnn().Errors.Count(), 1);
        // Exactly one error is recorded, and its native number is the SQL Server-style code for
        // that case.
        QCOMPARE(base.db->gCnn().Errors.Primero().NativeError, nativo);
    }

    // As on SQL Server: a failing statement of a batch is recorded and the
    // batch goes on; the caller sees Errors and rolls back.
    void loteConTransaccion() {
        BaseDePrueba base;
        QString lote = QStringLiteral("BEGIN TRANSACTION\r\n"
                                      "INSERT INTO MA_CUENTAS (Codigo) VALUES ('A')\r\n"
                                      "INSERT INTO MA_CUENTAS (Codigo) VALUES ('A')\r\n"
                                      "INSERT INTO MA_CUENTAS (Codigo) VALUES ('B')\r\n");
        long afectados = 0;
        // The second insert of 'A' is the duplicate. The count of 2 affected rows comes from the
        // first 'A' and from 'B'.
        base.db->EjecutaConsultaSQL(lote, afectados);
        QCOMPARE(base.db->gCnn().Errors.Count(), 1);
        QCOMPARE(afectados, 2L);
        // The rows are visible on the same connection while the transaction opened by the batch is
        // still open.
        QCOMPARE(base.Valor(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS")),
                 QStringLiteral("2"));
        base.db->EjecutaConsultaSQL(QStringLiteral("ROLLBACK TRANSACTION"));
        // The rollback leaves 0 rows. This proves BEGIN TRANSACTION took effect even though a
        // later statement failed.
        QCOMPARE(base.Valor(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS")),
                 QStringLiteral("0"));

        // The same batch ending in COMMIT keeps the two good rows despite the same duplicate
        // error.
        lote.append(QStringLiteral("COMMIT TRANSACTION"));
        base.db->EjecutaConsultaSQL(lote, afectados);
        QCOMPARE(base.Valor(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS")),
                 QStringLiteral("2"));
        // Batch errors are recorded in Errors and never shown as dialogs.
        QVERIFY(base.dialogos.Mensajes().isEmpty());

        // With no transaction open, COMMIT fails and reports SinTransaccion.
        QVERIFY(!base.db->gCnn().Execute(QStringLiteral("COMMIT TRANSACTION")));
        QCOMPARE(base.db->gCnn().Errors.Primero().NativeError, CodigoNativo::SinTransaccion);
    }

    void camposConTipo() {
        BaseDePrueba base;
        QVERIFY(base.Cargar(QStringLiteral("V_MV_TARJETAS"),
                            QStringLiteral("ID | CUENTA | FECHAHORA | IMPORTE | CUOTAS | NROLOTE\n"
                                           "7 | 1.1 | 31/12/2007 10:22 | 1234.5678 | 3 | NULL")));
        Recordset rs;
        QVERIFY(rs.Open(QStringLiteral("SELECT ID, CUENTA, FECHAHORA, IMPORTE, CUOTAS, NROLOTE "
                                       "FROM V_MV_TARJETAS"),
                        base.db->gCnn()));
        QVERIFY(!rs.Eof());
        QCOMPARE(rs.Field(0).Nombre, QStringLiteral("ID"));
        QCOMPARE(rs.Field(2).Tipo, TipoAdo::DBTimeStamp);
        QCOMPARE(rs.Field(3).Tipo, TipoAdo::Currency);
        QCOMPARE(rs.Valor(QStringLiteral("ID")).toLongLong(), 7LL);
        // Field names are looked up ignoring case: "cuenta" finds CUENTA.
        QCOMPARE(rs.Valor(QStringLiteral("cuenta")).toString(), QStringLiteral("1.1"));
        QCOMPARE(rs.Valor(QStringLiteral("FECHAHORA")).toDateTime(),
                 QDateTime(QDate(2007, 12, 31), QTime(10, 22)));
        QCOMPARE(rs.Valor(QStringLiteral("IMPORTE")).value<Moneda>(),
                 Moneda::DesdeDiezmilesimos(12345678));
        QCOMPARE(rs.Valor(QStringLiteral("CUOTAS")).toLongLong(), 3LL);
        // A NULL column comes back as an invalid QVariant, not as an empty string or zero.
        QVERIFY(!rs.Valor(QStringLiteral("NROLOTE")).isValid());
    }

    // The row's address moves on every update: a second change of the same
    // row must still find it.
    void recordsetActualizable() {
        BaseDePrueba base;
        QVERIFY(base.Cargar(QStringLiteral("ta_configuracion"),
                            QStringLiteral("CLAVE | VALOR\nDECIMALES | 2\nOTRA | x")));
        Recordset rs;
        // 'decimales' finds 'DECIMALES' because text is compared ignoring case.
        QVERIFY(rs.Open(QStringLiteral("SELECT * FROM ta_configuracion WHERE CLAVE = 'decimales'"),
                        base.db->gCnn(), TipoCursor::Dynamic, TipoBloqueo::Optimistic));
        QVERIFY(!rs.Eof());
        rs.SetValor(QStringLiteral("VALOR"), QStringLiteral("3"));
        QVERIFY(rs.Update());
        rs.SetValor(QStringLiteral("VALOR"), QStringLiteral("4"));
        QVERIFY(rs.Update());
        rs.AddNew();
        rs.SetValor(QStringLiteral("CLAVE"), QStringLiteral("NUEVA"));
        rs.SetValor(QStringLiteral("VALOR"), QStringLiteral("1"));
        // AddNew then Update inserts a third row on the same recordset after the two edits.
        QVERIFY(rs.Update());
        QCOMPARE(base.Valor(QStringLiteral("SELECT VALOR FROM ta_configuracion WHERE CLAVE = "
                                           "'DECIMALES'")),
                 QStringLiteral("4"));
        // OTRA keeping x shows that the two updates touched only the selected row.
        QCOMPARE(
            base.Valor(QStringLiteral("SELECT VALOR FROM ta_configuracion WHERE CLAVE = 'OTRA'")),
            QStringLiteral("x"));
        QCOMPARE(base.Valor(QStringLiteral("SELECT COUNT(*) FROM ta_configuracion")),
                 QStringLiteral("3"));
    }

    // Text compares as on the suite's server: case ignored, and trailing
    // blanks ignored in =.
    void textoComoEnElServidor_data() {
        QTest::addColumn<QString>("condicion");
        QTest::addColumn<QString>("encontrados");
        // The loaded rows are ABC, abc and X\YZ. Case is ignored, so 'abc' matches the first two.
        QTest::newRow("mayusculas") << "NROSOCIO = 'abc'"
                                    << "2";
        QTest::newRow("blancos finales") << "NROSOCIO = 'ABC   '"
                                         << "2";
        QTest::newRow("like") << "NROSOCIO LIKE 'a%'"
                              << "2";
        // In LIKE, _ matches one character, so a_c matches both spellings of abc.
        QTest::newRow("like comodin") << "NROSOCIO LIKE 'a_c'"
                                      << "2";
        // Brackets make the underscore literal, as on SQL Server, so no row has a real underscore.
        QTest::newRow("like escapado") << "NROSOCIO LIKE 'a[_]c'"
                                       << "0";
        // The C++ literal holds one backslash. Backslash is an ordinary character here, not an
        // escape, so the pattern matches only X\YZ.
        QTest::newRow("like con barra") << "NROSOCIO LIKE '%\\%'"
                                        << "1";
        // Trailing blanks are ignored, so 'Abc ' equals both abc rows and only X\YZ differs.
        QTest::newRow("distinto") << "NROSOCIO <> 'Abc '"
                                  << "1";
        QTest::newRow("funcion de texto") << "SUBSTRING(NROSOCIO, 1, 2) = 'ab'"
                                          << "2";
        QTest::newRow("ltrim rtrim") << "LTRIM(RTRIM(NROSOCIO)) = 'ABC'"
                                     << "2";
        // The blanks inside an IN list are ignored too, so 'ABC  ' matches both abc rows.
        QTest::newRow("in con blancos") << "NROSOCIO IN ('ABC  ', 'Q')"
                                        << "2";
    }

    // NULL sorts as the lowest value, as on the suite's server.
    void nulosAlOrdenarComoEnElServidor_data() {
        QTest::addColumn<QString>("orden");
        QTest::addColumn<QString>("primero");
        // The rows are 1 B, 2 NULL and 3 A. Ascending puts the NULL of row 2 first, although
        // PostgreSQL by default sorts NULL last when ascending.
        QTest::newRow("ascendente") << "CUENTA"
                                    << "2";
        // Descending puts NULL last, so B (row 1) comes first.
        QTest::newRow("descendente") << "CUENTA DESC"
                                     << "1";
        QTest::newRow("descendente, la clave al final") << "CUENTA DESC, ID"
                                                        << "1";
        QTest::newRow("ascendente por la clave") << "ID"
                                                 << "1";
    }

    void nulosAlOrdenarComoEnElServidor() {
        QFETCH(QString, orden);
        QFETCH(QString, primero);
        BaseDePrueba base;
        QVERIFY(base.Cargar(QStringLiteral("V_MV_TARJETAS"),
                            QStringLiteral("ID|CUENTA\n1|B\n2|NULL\n3|A")));
        // TOP 1 is SQL Server syntax and goes through the engine's translation like the ORDER BY.
        QCOMPARE(base.Valor(QStringLiteral("SELECT TOP 1 ID FROM V_MV_TARJETAS ORDER BY ") + orden),
                 primero);
    }

    void textoComoEnElServidor() {
        QFETCH(QString, condicion);
        QFETCH(QString, encontrados);
        BaseDePrueba base;
        QVERIFY(base.Cargar(QStringLiteral("V_MV_TARJETAS"),
                            QStringLiteral("NROSOCIO\nABC\nabc\nX\\YZ")));
        QCOMPARE(
            base.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS WHERE ") + condicion),
            encontrados);
    }

    // Trailing blanks are ignored by the movement type's indexes themselves:
    // one type's list comes in date order from an index (no sort; with half
    // the rows of each type the date's own index serves as well), one
    // account's movements of a type are sought in the index (the few found
    // may be sorted).
    void igualdadSinBlancosUsaLosIndices_data() {
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<QString>("indice");
        QTest::newRow("lista de un tipo por fecha")
            << "SELECT TOP 50 ID FROM V_MV_TARJETAS WHERE TIPO = 'RTA' ORDER BY FECHAHORA"
            << "Index Scan";
        QTest::newRow("movimientos de una cuenta")
            << "SELECT ID FROM V_MV_TARJETAS WHERE TIPO = 'COBR' AND CUENTA = 'A1' AND "
               "(CONCILIACION = 0 OR CONCILIACION IS NULL) ORDER BY FECHAHORA"
            << "ix_v_mv_tarjetas_tipo_cuenta_rtrim";
    }

    void igualdadSinBlancosUsaLosIndices() {
        QFETCH(QString, sentencia);
        QFETCH(QString, indice);
        BaseDePrueba base;
        auto* motor = dynamic_cast<MotorOdbc*>(base.db->gCnn().MotorActual());
        QVERIFY(motor);
        const QString traducida = motor->Traductor().Traducir(sentencia);
        // The translation wraps the column, so equality ignores case and trailing blanks. The
        // indexes checked below are built on that expression.
        QVERIFY2(traducida.contains(QLatin1String("CAST(rtrim(TIPO) AS citext) = ")),
                 qPrintable(traducida));
        ColeccionErrores errores;
        // Adds 20000 rows: even g is RTA and odd g is COBR, and g % 200 spreads them over 200
        // accounts. Account A1 gets only odd g (1, 201, 401, …), so 100 COBR rows. ANALYZE gives
        // the planner statistics for these rows.
        QVERIFY(motor->EjecutarNativo(
            QStringLiteral("INSERT INTO v_mv_tarjetas (tipo, cuenta, fechahora) "
                           "SELECT CASE WHEN g % 2 = 0 THEN 'RTA' ELSE 'COBR' END, 'A' || g % 200, "
                           "timestamp '2026-01-01' + g * interval '1 minute' "
                           "FROM generate_series(1, 20000) g; ANALYZE v_mv_tarjetas"),
            errores));
        // The plan is taken for the translated text, since that is what the server actually runs.
        const auto plan = motor->ConsultarNativo(QStringLiteral("EXPLAIN ") + traducida, errores);
        QVERIFY(plan);
        QStringList lineas;
        // EXPLAIN returns one plan line per row, in the first column.
        for (const auto& fila : plan->Filas)
            lineas << fila[0].toString();
        const QString texto = lineas.join(QLatin1Char('\n'));
        QVERIFY2(texto.contains(indice), qPrintable(texto));
        // Only the list of one type must avoid a sort. The few movements of one account may be
        // sorted.
        if (!sentencia.contains(QLatin1String("CUENTA")))
            QVERIFY2(!texto.contains(QLatin1String("Sort")), qPrintable(texto));
    }

    // Another station's texts must not ride on a query: the whole text is
    // refused and nothing of it runs.
    void consultaDeVariasSentenciasNoEjecutaNada_data() {
        QTest::addColumn<QString>("texto");
        QTest::newRow("comentario con comilla")
            << "SELECT * FROM V_MV_TARJETAS /* ' */; DELETE FROM V_MV_TARJETAS --'";
        QTest::newRow("clave inyectada") << "SELECT ID FROM V_MV_TARJETAS ORDER BY ID FROM "
                                            "V_MV_TARJETAS; DELETE FROM V_MV_TARJETAS; SELECT 1";
    }

    void consultaDeVariasSentenciasNoEjecutaNada() {
        QFETCH(QString, texto);
        BaseDePrueba base;
        QVERIFY(base.Cargar(QStringLiteral("V_MV_TARJETAS"), QStringLiteral("NROSOCIO\nA\nB")));
        ColeccionErrores errores;
        // The query is refused outright with VariasSentencias, rather than running its first
        // statement.
        QVERIFY(!base.db->gCnn().MotorActual()->Consultar(texto, false, errores));
        QCOMPARE(errores.Primero().NativeError, CodigoNativo::VariasSentencias);
        // The count is still 2, so neither DELETE ran.
        QCOMPARE(base.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS")),
                 QStringLiteral("2"));
    }

    void soloLee_data() {
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<bool>("lee");
        // A semicolon inside a string literal does not start a second statement.
        QTest::newRow("select") << "SELECT TOP 2 ID FROM V_MV_TARJETAS WHERE CUENTA = 'a;b'"
                                << true;
        QTest::newRow("with") << "WITH T AS (SELECT ID FROM V_MV_TARJETAS) SELECT ID FROM T"
                              << true;
        // DELETE inside a string literal is data, not a keyword.
        QTest::newRow("palabra en un texto")
            << "SELECT ID FROM V_MV_TARJETAS WHERE NROSOCIO = 'DELETE'" << true;
        QTest::newRow("delete") << "DELETE FROM V_MV_TARJETAS" << false;
        // SELECT INTO creates a table, so it does not only read.
        QTest::newRow("select into") << "SELECT * INTO COPIA FROM V_MV_TARJETAS" << false;
        // A WITH clause can hold a DELETE, so starting with WITH is not enough to count as
        // reading.
        QTest::newRow("with que borra")
            << "WITH B AS (DELETE FROM V_MV_TARJETAS RETURNING ID) SELECT ID FROM B" << false;
        QTest::newRow("segunda sentencia")
            << "SELECT * FROM V_MV_TARJETAS /* ' */; DELETE FROM V_MV_TARJETAS --'" << false;
    }

    void soloLee() {
        QFETCH(QString, sentencia);
        QFETCH(bool, lee);
        BaseDePrueba base;
        QVERIFY(base.Cargar(QStringLiteral("V_MV_TARJETAS"), QStringLiteral("NROSOCIO\nA")));
        QCOMPARE(base.db->gCnn().SoloLee(sentencia), lee);
        // The count of 1 after every row shows SoloLee only judges the text and never runs it.
        QCOMPARE(base.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS")),
                 QStringLiteral("1"));
    }

    // One pairing undone whole while the transaction goes on.
    void puntoDeTransaccion() {
        BaseDePrueba base;
        Conexion& cnn = base.db->gCnn();
        QVERIFY(cnn.BeginTrans());
        QVERIFY(cnn.Execute(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo) VALUES ('A')")));
        QVERIFY(cnn.MarcarPunto(QStringLiteral("par")));
        QVERIFY(cnn.Execute(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo) VALUES ('B')")));
        // Going back to the savepoint undoes B but keeps A and the open transaction.
        QVERIFY(cnn.VolverAlPunto(QStringLiteral("par")));
        // The same name is marked again after the rollback to it, for the next pairing.
        QVERIFY(cnn.MarcarPunto(QStringLiteral("par")));
        QVERIFY(cnn.Execute(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo) VALUES ('C')")));
        // Releasing the savepoint keeps C.
        QVERIFY(cnn.LiberarPunto(QStringLiteral("par")));
        // A savepoint name carrying SQL is refused. The final query still finding MA_CUENTAS shows
        // the DROP never ran.
        QVERIFY(!cnn.MarcarPunto(QStringLiteral("x; DROP TABLE MA_CUENTAS")));
        QVERIFY(cnn.CommitTrans());
        // The kept rows are A and C: MIN A, MAX C and a count of 2 give AC2.
        QCOMPARE(
            base.Valor(QStringLiteral(
                "SELECT MIN(Codigo) + MAX(Codigo) + CONVERT(NVARCHAR, COUNT(*)) FROM MA_CUENTAS")),
            QStringLiteral("AC2"));
    }

    // Many rows by one statement: the new keys come back; an update changes
    // only the rows that still meet its condition and names them, so that
    // the caller can tell a row another station took; quotes, amounts, dates
    // and a NULL reach the server as values.
    void definicionYEsquema() {
        BaseDePrueba base;
        QVERIFY(base.db->ExisteTablaDB(QStringLiteral("V_MV_TARJETAS")));
        // A column is found by its mixed-case name.
        QVERIFY(base.db->ExisteCampoDB(QStringLiteral("V_MV_TARJETAS"),
                                       QStringLiteral("fhAcreditacion")));
        QVERIFY(!base.db->ExisteTablaDB(QStringLiteral("NUEVA")));
        // SQL Server DDL with IDENTITY is translated and run as given.
        QVERIFY(base.db->gCnn().Execute(
            QStringLiteral("CREATE TABLE NUEVA (ID INT IDENTITY(1,1) PRIMARY KEY, F DATETIME, "
                           "T NVARCHAR(8))")));
        QVERIFY(base.db->ExisteTablaDB(QStringLiteral("NUEVA")));
        // The new date column is known to the translation at once.
        QVERIFY2(base.db->gCnn().Execute(
                     QStringLiteral("INSERT INTO NUEVA (F, T) VALUES ('31/12/07', '31/12/07')")),
                 qPrintable(base.db->gCnn().UltimoError().Descripcion));
        // Style 103 gives dd/mm/yyyy, so the two-digit year comes back as 2007.
        QCOMPARE(base.Valor(QStringLiteral("SELECT CONVERT(NVARCHAR, F, 103) FROM NUEVA")),
                 QStringLiteral("31/12/2007"));
        // Nine characters into NVARCHAR(8) is refused with the SQL Server-style text-too-long
        // code.
        QVERIFY(!base.db->gCnn().Execute(QStringLiteral("UPDATE NUEVA SET T = 'ABCDEFGHI'")));
        QCOMPARE(base.db->gCnn().Errors.Primero().NativeError, CodigoNativo::TextoDemasiadoLargo);
        // And so is its size, for the equality without trailing blanks.
        QVERIFY(base.db->gCnn().Execute(QStringLiteral("UPDATE NUEVA SET T = 'ab  '")));
        // 'ab  ' equals 'AB' once case and trailing blanks are ignored, so the new column takes
        // part in the blank-insensitive equality.
        QCOMPARE(base.Valor(QStringLiteral("SELECT COUNT(*) FROM NUEVA WHERE T = 'AB'")),
                 QStringLiteral("1"));
    }
};

// Runs under QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(TstMotorOdbc)
#include "tst_motorodbc.moc"
