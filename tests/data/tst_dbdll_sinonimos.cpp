// Restricted synonyms for users who are not administrators.

#include <QtTest>
#include <memory>

#include "DB_Dll.h"
#include "DialogosGuion.h"
#include "MotorGrabador.h"
#include "Sinonimos.h"

// Tests how statements are rewritten to SS_ synonyms for non-administrators, both through
// Sinonimos::Aplicar and through DB_Dll when opening a recordset.
class PruebaSinonimos : public QObject {
    Q_OBJECT

private slots:
    // For non-administrators, seven table names are prefixed with SS_, in any case, and written in
    // upper case. A name is rewritten when it follows a blank, comma, parenthesis or brace and is
    // followed by a blank, comma, parenthesis or dot. An "@Admin_" prefix in any case is removed,
    // leaving the real table, for administrators too. AC_CUENTASDIARIO_CCOSTO maps to
    // SS_AC_CUENTAS_DIARIO_CCOSTO.
    void reemplazos_data() {
        QTest::addColumn<bool>("esAdmin");
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("tabla seguida de blanco") << false << "SELECT * FROM MA_CUENTAS WHERE A=1"
                                                 << "SELECT * FROM SS_MA_CUENTAS WHERE A=1";
        QTest::newRow("administrador sin cambios") << true << "SELECT * FROM MA_CUENTAS WHERE A=1"
                                                   << "SELECT * FROM MA_CUENTAS WHERE A=1";
        // No blank follows the name at the end of the text, and none precedes it at the start, so
        // neither case is rewritten.
        QTest::newRow("al final del texto") << false << "SELECT * FROM MA_CUENTAS"
                                            << "SELECT * FROM MA_CUENTAS";
        QTest::newRow("al principio del texto") << false << "MA_CUENTAS X"
                                                << "MA_CUENTAS X";
        // A longer name that only begins with MA_CUENTAS is left alone.
        QTest::newRow("nombre mas largo") << false << "SELECT * FROM MA_CUENTASX WHERE 1=1"
                                          << "SELECT * FROM MA_CUENTASX WHERE 1=1";
        QTest::newRow("columnas calificadas")
            << false
            << "SELECT MA_CUENTAS.Codigo,MA_CUENTAS.Nombre FROM (MA_CUENTAS INNER JOIN X ON "
               "(MA_CUENTAS.Codigo = X.C))"
            << "SELECT SS_MA_CUENTAS.Codigo,SS_MA_CUENTAS.Nombre FROM (SS_MA_CUENTAS INNER JOIN X "
               "ON (SS_MA_CUENTAS.Codigo = X.C))";
        // After a brace, only MA_CUENTAS is rewritten; V_TA_CAJAS after a brace stays as is.
        QTest::newRow("formula con llave") << false << "{MA_CUENTAS.Codigo} = 'A'"
                                           << "{SS_MA_CUENTAS.Codigo} = 'A'";
        QTest::newRow("llave solo en MA_CUENTAS") << false << "{V_TA_CAJAS.Codigo} = 'A'"
                                                  << "{V_TA_CAJAS.Codigo} = 'A'";
        // For a non-administrator, "@Admin_" yields the real table instead of the synonym.
        QTest::newRow("@Admin_ pide la tabla")
            << false << "SELECT * FROM @Admin_MA_CUENTAS WHERE A=1"
            << "SELECT * FROM MA_CUENTAS WHERE A=1";
        QTest::newRow("@Admin_ de otra tabla")
            << false << "SELECT * FROM @ADMIN_MV_ASIENTOS WHERE A=1"
            << "SELECT * FROM MV_ASIENTOS WHERE A=1";
        QTest::newRow("minusculas") << false << "select * from ma_cuentas where a=1"
                                    << "select * from SS_MA_CUENTAS where a=1";
        QTest::newRow("las siete tablas")
            << false
            << "SELECT 1 FROM MA_CUENTAS , V_TA_DEPOSITO , MV_ASIENTOS , V_TA_FAMILIAS , "
               "V_TA_CAJAS "
               ", AC_CUENTASDIARIO , AC_CUENTASDIARIO_CCOSTO WHERE 1=1"
            << "SELECT 1 FROM SS_MA_CUENTAS , SS_V_TA_DEPOSITO , SS_MV_ASIENTOS , SS_V_TA_FAMILIAS "
               ", "
               "SS_V_TA_CAJAS , SS_AC_CUENTASDIARIO , SS_AC_CUENTAS_DIARIO_CCOSTO WHERE 1=1";
        QTest::newRow("otras tablas no") << false << "SELECT * FROM MV_TARJETAS WHERE 1=1"
                                         << "SELECT * FROM MV_TARJETAS WHERE 1=1";
        QTest::newRow("administrador quita @Admin_")
            << true << "SELECT * FROM @Admin_MA_CUENTAS WHERE A=1"
            << "SELECT * FROM MA_CUENTAS WHERE A=1";
    }

    void reemplazos() {
        QFETCH(bool, esAdmin);
        QFETCH(QString, sentencia);
        QFETCH(QString, esperada);
        QCOMPARE(Sinonimos::Aplicar(sentencia, esAdmin), esperada);
    }

    // AbrirRecordset rewrites the caller's string in place and sends the rewritten text to the
    // engine. The statement needs the blank after MA_CUENTAS for the rewrite to apply.
    void recordsetDeNoAdministrador() {
        QStringList llamadas;
        DialogosGuion dialogos;
        DB_Dll db(dialogos);
        db.gCnn().UsarMotor(std::make_unique<MotorGrabador>(llamadas, QStringLiteral("SQLSERVER")));
        db.gCnn().Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=S;"));
        llamadas.clear();
        db.gEsAdmin = false;
        QString sentencia = QStringLiteral("SELECT * FROM MA_CUENTAS WHERE MedioDePago = 'TJ'");
        Recordset rs;
        db.AbrirRecordset(sentencia, rs);
        const QString rescrita =
            QStringLiteral("SELECT * FROM SS_MA_CUENTAS WHERE MedioDePago = 'TJ'");
        QCOMPARE(sentencia, rescrita);
        QCOMPARE(llamadas, QStringList{QStringLiteral("Open: ") + rescrita});
        // SS_TSinonimos gives the same rewrite; the trailing blank is what lets the final name
        // match.
        QCOMPARE(db.SS_TSinonimos(QStringLiteral("SELECT * FROM MA_CUENTAS ")),
                 QStringLiteral("SELECT * FROM SS_MA_CUENTAS "));
    }
};

QTEST_GUILESS_MAIN(PruebaSinonimos)
#include "tst_dbdll_sinonimos.moc"
