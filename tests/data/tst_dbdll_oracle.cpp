// Oracle: statement translation, and scripts cut into statements and
// transactions, observed on a recording engine (no Oracle server here).

#include <QtTest>
#include <memory>

#include "DB_Dll.h"
#include "DialogosGuion.h"
#include "MotorGrabador.h"
#include "TraductorOracle.h"
#include "Vb.h"

namespace {

// The provider names Oracle. SesionOracle uses this string by default, both for opening and as
// gConnString.
const QString CadenaOracle =
    QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=PROD;User Id=U;Password=P;");

// A DB_Dll whose connection is open on a recording Oracle engine.
struct SesionOracle {
    // Records each call the recording engine receives, as text such as "Execute: ..." or
    // "BeginTrans".
    QStringList llamadas;
    DialogosGuion dialogos;
    // Declared after dialogos so that dialogos is constructed before db, which is built with it.
    DB_Dll db{dialogos};
    // Points to the engine after the connection takes ownership of it, so tests can still set
    // failures and warnings on it.
    MotorGrabador* motor = nullptr;

    // The dialect and connection string can be overridden to build non-Oracle sessions on the same
    // recorder.
    explicit SesionOracle(const QString& dialecto = QStringLiteral("ORACLE"),
                          const QString& cadena = CadenaOracle) {
        auto propio = std::make_unique<MotorGrabador>(llamadas, dialecto);
        motor = propio.get();
        // After the move, "propio" is empty; only "motor" still reaches the engine.
        db.gCnn().UsarMotor(std::move(propio));
        db.gConnString = cadena;
        // The engine is installed before Open so that the open goes to the recorder.
        db.gCnn().Open(cadena);
        // Clearing drops the calls made while opening, so tests see only their own calls.
        llamadas.clear();
    }
};

} // namespace

class PruebaOracle : public QObject {
    Q_OBJECT

private slots:
    // Translation rules shown by the rows: TOP n is removed and "ROWNUM <= n" is added, joined
    // with AND to an existing WHERE or as a new WHERE placed before GROUP BY or ORDER BY. LEN with
    // optional blanks becomes LENGTH, while a longer word like LENX stays. Brackets become double
    // quotes, and quoted d/m/yyyy dates become zero-padded TO_DATE calls. CONVERT with style 103
    // becomes TO_CHAR, and CONVERT to INT becomes TO_NUMBER.
    void traduccion_data() {
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("TOP con WHERE y ORDER BY")
            << "SELECT TOP 1 * FROM T WHERE A = 1 ORDER BY B"
            << "SELECT * FROM T WHERE A = 1 AND ROWNUM <= 1 ORDER BY B";
        QTest::newRow("TOP sin WHERE") << "SELECT TOP 10 CODIGO FROM MA_CUENTAS"
                                       << "SELECT CODIGO FROM MA_CUENTAS WHERE ROWNUM <= 10";
        QTest::newRow("TOP con GROUP BY")
            << "SELECT TOP 5 CUENTA, COUNT(*) FROM T GROUP BY CUENTA"
            << "SELECT CUENTA, COUNT(*) FROM T WHERE ROWNUM <= 5 GROUP BY CUENTA";
        QTest::newRow("top en minusculas") << "select top 1 * from t where x = 2"
                                           << "select * from t where x = 2 AND ROWNUM <= 1";
        QTest::newRow("LEN con blancos") << "SELECT LEN (NOMBRE), len(X) FROM T"
                                         << "SELECT LENGTH(NOMBRE), LENGTH(X) FROM T";
        QTest::newRow("LEN sola") << "LEN"
                                  << "LENGTH";
        QTest::newRow("una palabra") << "LENX"
                                     << "LENX";
        QTest::newRow("corchetes") << "SELECT [Nro Socio] FROM T"
                                   << "SELECT \"Nro Socio\" FROM T";
        QTest::newRow("fecha entre comillas")
            << "SELECT * FROM T WHERE F >= '1/2/2024' AND G = 'ABC' AND H < '1/2/2024'"
            << "SELECT * FROM T WHERE F >= TO_DATE('01/02/2024','DD/MM/YYYY') AND G = 'ABC' AND "
               "H < TO_DATE('01/02/2024','DD/MM/YYYY')";
        // A date already inside TO_DATE is not wrapped a second time.
        QTest::newRow("fecha ya convertida")
            << "SELECT * FROM T WHERE F = TO_DATE('01/02/2024','DD/MM/YYYY')"
            << "SELECT * FROM T WHERE F = TO_DATE('01/02/2024','DD/MM/YYYY')";
        QTest::newRow("CONVERT con estilo 103") << "SELECT CONVERT(NVARCHAR,FECHA,103) FROM T"
                                                << "SELECT TO_CHAR(FECHA,'DD/MM/YYYY') FROM T";
        QTest::newRow("CONVERT a entero") << "SELECT CONVERT(INT,CODIGO) FROM T"
                                          << "SELECT TO_NUMBER(CODIGO) FROM T";
        // 103 is only rewritten as part of CONVERT; a plain 103 in a comparison stays.
        QTest::newRow("103 fuera de TO_CHAR") << "SELECT * FROM T WHERE CODIGO = 103"
                                              << "SELECT * FROM T WHERE CODIGO = 103";
        // "= ''" is replaced by " IS NULL ", so "OBS = ''" ends with two blanks before IS and a
        // trailing blank.
        QTest::newRow("vacio es nulo") << "SELECT * FROM T WHERE OBS = '' AND X=''"
                                       << "SELECT * FROM T WHERE OBS  IS NULL  AND X IS NULL ";
        // Only comparisons after WHERE change; the SET assignment keeps its empty string.
        QTest::newRow("vacio antes de WHERE") << "UPDATE T SET OBS = '' WHERE X=''"
                                              << "UPDATE T SET OBS = '' WHERE X IS NULL ";
        QTest::newRow("SUBSTRING ISNULL CHARINDEX")
            << "SELECT SUBSTRING(A,1,2), ISNULL(B,0), CHARINDEX('x',C) FROM T"
            << "SELECT SUBSTR(A,1,2), NVL(B,0), InStr('x',C) FROM T";
    }

    // The static translator and ORACLE_Dicc on an Oracle session must give the same result.
    void traduccion() {
        QFETCH(QString, sentencia);
        QFETCH(QString, esperada);
        QCOMPARE(TraductorOracle::Traducir(sentencia), esperada);
        SesionOracle sesion;
        QCOMPARE(sesion.db.ORACLE_Dicc(sentencia), esperada);
    }

    // The dialect of the open engine decides, not the text: "oracle" in a file path, with or
    // without a provider, does not make a connection Oracle.
    void soloEnConexionOracle_data() {
        QTest::addColumn<QString>("dialecto");
        QTest::addColumn<QString>("cadena");
        QTest::newRow("archivo local con oracle en la ruta")
            << "SQLITE"
            << "PROVIDER=SQLITE;Data Source=/datos/oracle/base.sqlite;";
        QTest::newRow("motor local con ruta oracle sin proveedor")
            << "SQLITE"
            << "Data Source=/datos/ORACLE.sqlite;";
        QTest::newRow("SQL Server") << "SQLSERVER"
                                    << "PROVIDER=SQLOLEDB;Server=S;Database =D;";
    }

    // Off Oracle, ORACLE_Dicc returns the statement unchanged and EsOracle reports false.
    void soloEnConexionOracle() {
        QFETCH(QString, dialecto);
        QFETCH(QString, cadena);
        SesionOracle sesion(dialecto, cadena);
        const QString sentencia = QStringLiteral("SELECT TOP 1 * FROM T WHERE X = ''");
        QCOMPARE(sesion.db.ORACLE_Dicc(sentencia), sentencia);
        QVERIFY(!sesion.db.EsOracle());
    }

    // Scripts are split on CR LF. BEGIN, COMMIT and ROLLBACK with TRANS or TRANSACTION, in any
    // case, become connection calls, while SET NOCOUNT, GO and bare SELECT lines are dropped. An
    // IF NOT EXISTS guard is removed and its INSERT run, and each executed statement is
    // translated. In every row "afectados" equals the number of Execute calls.
    void guion_data() {
        QTest::addColumn<QString>("guion");
        QTest::addColumn<QStringList>("llamadas");
        QTest::addColumn<long>("afectados");
        QTest::newRow("transaccion")
            << "BEGIN TRANSACTION\r\nINSERT INTO T VALUES (1)\r\nCOMMIT TRANSACTION"
            << QStringList{"BeginTrans", "Execute: INSERT INTO T VALUES (1)", "CommitTrans"} << 1L;
        QTest::newRow("minusculas y TRANS corto")
            << "begin trans\r\nupdate A set X = 1\r\nrollback trans"
            << QStringList{"BeginTrans", "Execute: update A set X = 1", "RollbackTrans"} << 1L;
        QTest::newRow("solo NOCOUNT") << "SET NOCOUNT ON" << QStringList{} << 0L;
        QTest::newRow("separadores GO")
            << "SET NOCOUNT ON\r\nGO\r\nUPDATE T SET A = 1\r\nGO\r\nDELETE FROM T WHERE B = ''"
            << QStringList{"Execute: UPDATE T SET A = 1",
                           "Execute: DELETE FROM T WHERE B  IS NULL "}
            << 2L;
        QTest::newRow("IF NOT EXISTS se descarta")
            << "IF NOT EXISTS (SELECT * FROM T) INSERT INTO T VALUES (2)"
            << QStringList{"Execute: INSERT INTO T VALUES (2)"} << 1L;
        QTest::newRow("traduce cada sentencia")
            << "UPDATE T SET F = '31/12/2023' WHERE ISNULL(A,0) = 0"
            << QStringList{"Execute: UPDATE T SET F = TO_DATE('31/12/2023','DD/MM/YYYY') "
                           "WHERE NVL(A,0) = 0"}
            << 1L;
        QTest::newRow("sin sentencias") << "SELECT 1" << QStringList{} << 0L;
    }

    void guion() {
        QFETCH(QString, guion);
        QFETCH(QStringList, llamadas);
        QFETCH(long, afectados);
        SesionOracle sesion;
        QString sentencia = guion;
        // Starting at 99 proves the count is written even when the expected value is 0.
        long filas = 99;
        sesion.db.EjecutaConsultaSQL(sentencia, filas);
        QCOMPARE(sesion.llamadas, llamadas);
        QCOMPARE(filas, afectados);
        QVERIFY(sesion.dialogos.Llamadas.isEmpty());
        // A clean script leaves no entries in the connection's Errors.
        QCOMPARE(sesion.db.gCnn().Errors.Count(), 0);
    }

    // Inside a transaction, a failing statement stops the script before COMMIT and shows no
    // dialog, leaving the error in Errors so the caller can roll back with a later script.
    void guionFallidoConTransaccion() {
        SesionOracle sesion;
        sesion.motor->FallaSi = QStringLiteral("T2");
        // T2 in a statement triggers the failure, with a data-overflow error number.
        sesion.motor->NumeroFalla = CodigoError::DesbordeDatos;
        sesion.db.EjecutaConsultaSQL(
            QStringLiteral("BEGIN TRANSACTION\r\nINSERT INTO T1 VALUES (1)\r\n"
                           "INSERT INTO T2 VALUES (1)\r\nCOMMIT TRANSACTION"));
        QCOMPARE(sesion.llamadas, (QStringList{"BeginTrans", "Execute: INSERT INTO T1 VALUES (1)",
                                               "Execute: INSERT INTO T2 VALUES (1)"}));
        QVERIFY(sesion.dialogos.Llamadas.isEmpty());
        QVERIFY(sesion.db.gCnn().Errors.Count() > 0);
        sesion.db.EjecutaConsultaSQL(QStringLiteral("ROLLBACK TRANSACTION"));
        QCOMPARE(sesion.llamadas.last(), QStringLiteral("RollbackTrans"));
    }

    // Outside a transaction the same failure is shown once: title "Aviso al operador!!!", the
    // engine's text, and buttons OkSolo combined with Critico.
    void fallaSinTransaccionSeMuestra() {
        SesionOracle sesion;
        sesion.motor->FallaSi = QStringLiteral("T2");
        sesion.motor->NumeroFalla = CodigoError::DesbordeDatos;
        sesion.db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO T2 VALUES ('demasiado largo')"));
        const QList<LlamadaDialogo> mensajes = sesion.dialogos.Mensajes();
        QCOMPARE(mensajes.size(), 1);
        QCOMPARE(mensajes[0].Titulo, QStringLiteral("Aviso al operador!!!"));
        QCOMPARE(mensajes[0].Texto, QStringLiteral("falla grabada: T2"));
        QCOMPARE(mensajes[0].Botones, int(Vb::OkSolo | Vb::Critico));
    }

    // After a script, a lone warning numbered 265929 is cleared. Any other number, or two
    // warnings, stay in Errors.
    void avisoFinDeGuion_data() {
        QTest::addColumn<QList<long>>("avisos");
        QTest::addColumn<int>("quedan");
        QTest::newRow("solo 265929 se limpia") << QList<long>{265929} << 0;
        QTest::newRow("otro aviso queda") << QList<long>{1234} << 1;
        QTest::newRow("dos avisos quedan") << QList<long>{265929, 265929} << 2;
    }

    void avisoFinDeGuion() {
        QFETCH(QList<long>, avisos);
        QFETCH(int, quedan);
        SesionOracle sesion;
        // Warnings are queued on the engine before the script runs, so the UPDATE leaves them in
        // the connection's Errors.
        for (const long numero : avisos) {
            ErrorAdo aviso;
            aviso.Number = numero;
            sesion.motor->Avisos << aviso;
        }
        sesion.db.EjecutaConsultaSQL(QStringLiteral("UPDATE T SET A = 1"));
        QCOMPARE(sesion.db.gCnn().Errors.Count(), quedan);
        QVERIFY(sesion.dialogos.Llamadas.isEmpty());
    }

    void recordsetTraducido_data() {
        QTest::addColumn<bool>("convertir");
        QTest::addColumn<QString>("enviada");
        QTest::newRow("con conversion") << true << "Open: SELECT * FROM T WHERE ROWNUM <= 1";
        QTest::newRow("sin conversion") << false << "Open: SELECT TOP 1 * FROM T";
    }

    void recordsetTraducido() {
        QFETCH(bool, convertir);
        QFETCH(QString, enviada);
        SesionOracle sesion;
        // As administrator, synonym rewriting does not change the statement, so only the Oracle
        // translation is observed.
        sesion.db.gEsAdmin = true;
        QString sentencia = QStringLiteral("SELECT TOP 1 * FROM T");
        Recordset rs;
        // The last argument decides whether the statement sent to Open is translated.
        sesion.db.AbrirRecordset(sentencia, rs, nullptr, 0, 1, -1, convertir);
        QCOMPARE(sesion.llamadas, QStringList{enviada});
        // Translation works on what is sent, not on the caller's string, which keeps its TOP.
        QCOMPARE(sentencia, QStringLiteral("SELECT TOP 1 * FROM T"));
        // State 1 is what the opened recordset is expected to report.
        QCOMPARE(rs.State(), 1);
    }
};

QTEST_GUILESS_MAIN(PruebaOracle)
#include "tst_dbdll_oracle.moc"
