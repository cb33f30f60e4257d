// Opening the session: connection strings, the access dialog, the connection
// error dialog and its retry, reopening, and who counts as administrator.

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "BaseDePrueba.h"
#include "DB_Dll.h"
#include "DialogosGuion.h"
#include "MotorGrabador.h"
#include "Vb.h"

namespace {

// Builds one scripted answer of the access dialog, to be queued in DialogosGuion::Accesos.
DatosAcceso Acceso(const QString& usuario, const QString& clave, const QString& base,
                   const QString& servidor, int plataforma) {
    DatosAcceso datos;
    datos.Usuario = usuario;
    datos.Contrasena = clave;
    datos.BaseDatos = base;
    datos.Servidor = servidor;
    datos.Plataforma = plataforma;
    return datos;
}

} // namespace

class PruebaConexion : public QObject {
    Q_OBJECT

private slots:
    // Rows for building the connection text without opening it: the server name, the extended
    // text, the expected text and the expected provider.
    void cadenas_data() {
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("extendido");
        QTest::addColumn<QString>("cadena");
        QTest::addColumn<QString>("proveedor");
        QTest::newRow("SQL Server")
            << "SRVDATOS"
            << ""
            << "PROVIDER=SQLOLEDB;Server=SRVDATOS;Database =CONTA;UId=juan;Pwd=secreto;"
            << "SQLOLEDB";
        // The extended text is appended verbatim after the password.
        QTest::newRow("SQL Server con extra") << "SRVDATOS"
                                              << "Connect Timeout=5;"
                                              << "PROVIDER=SQLOLEDB;Server=SRVDATOS;Database "
                                                 "=CONTA;UId=juan;Pwd=secreto;Connect Timeout=5;"
                                              << "SQLOLEDB";
        // A trailing '#' on the server selects the Oracle form, with the database name as Data
        // Source; in this row gProveedor is still expected to be SQLOLEDB.
        QTest::newRow("Oracle por #")
            << "ORCL#"
            << "Connect Timeout=5;"
            << "Provider=OraOLEDB.Oracle.1;Data Source=CONTA;User Id=juan;Password=secreto;"
            << "SQLOLEDB";
    }

    void cadenas() {
        QFETCH(QString, servidor);
        QFETCH(QString, extendido);
        QFETCH(QString, cadena);
        QFETCH(QString, proveedor);
        DialogosGuion dialogos;
        DB_Dll db(dialogos);
        db.gServidor = servidor;
        db.gDBName = QStringLiteral("CONTA");
        db.gUsuario = QStringLiteral("juan");
        db.gUserPassWord = QStringLiteral("secreto");
        db.gExtended = extendido;
        // With the last argument false the test expects the text and cursor location to be set,
        // gOpenFlag to stay false and no dialog to appear.
        db.OpenServerADODB(false, 3, {}, true, false);
        QCOMPARE(db.gConnString, cadena);
        QCOMPARE(db.gProveedor, proveedor);
        QCOMPARE(db.gCnn().CursorLocation, 3);
        QCOMPARE(db.gOpenFlag, false);
        QVERIFY(dialogos.Llamadas.isEmpty());
    }

    void baseLocalPorServidor() {
        QTemporaryDir carpeta;
        const QString archivo = carpeta.filePath(QStringLiteral("local.sqlite"));
        DialogosGuion dialogos;
        DB_Dll db(dialogos);
        // Blanks and case around the server name are ignored and SQLite is chosen; user and
        // password stay out of its connection text, and without validation the user counts as
        // administrator.
        db.gServidor = QStringLiteral(" sqlite ");
        db.gDBName = archivo;
        db.gUsuario = QStringLiteral("juan");
        db.gUserPassWord = QStringLiteral("secreto");
        db.OpenServerADODB(false, 3, {}, false, true);
        QCOMPARE(db.gConnString, QStringLiteral("PROVIDER=SQLITE;Data Source=") + archivo + ";");
        QCOMPARE(db.gProveedor, DB_Dll::pSQLITE);
        QVERIFY(db.gOpenFlag);
        QCOMPARE(db.gCnn().State(), 1);
        QVERIFY(db.gEsAdmin);
        QVERIFY(dialogos.Llamadas.isEmpty());
    }

    void falloDeServidorPreguntaReintentar() {
        DialogosGuion dialogos;
        DB_Dll db(dialogos);
        db.gServidor = QStringLiteral("SRVDATOS");
        db.gDBName = QStringLiteral("CONTA");
        db.gUsuario = QStringLiteral("juan");
        db.gUserPassWord = QStringLiteral("secreto");
        // No engine is swapped in, so the real open of SRVDATOS fails. With no scripted answer
        // DialogosGuion answers No, so exactly one Yes/No critical message appears and there is no
        // retry.
        db.OpenServerADODB(false, 3, {}, true, true);
        const QList<LlamadaDialogo> mensajes = dialogos.Mensajes();
        QCOMPARE(mensajes.size(), 1);
        QCOMPARE(mensajes[0].Titulo, QStringLiteral(" Error de Conexion a Base de Datos"));
        QCOMPARE(mensajes[0].Botones, int(Vb::SiNo | Vb::Critico));
        QVERIFY(mensajes[0].Texto.startsWith(
            QStringLiteral(" Estado de Sql: 08001\rNumero de Error: -2147467259\rDescripcion: ")));
        QVERIFY(mensajes[0].Texto.endsWith(QStringLiteral(" - Desea Intentarlo Nuevamente??? ")));
        // The message reports the error but must not include the password.
        QVERIFY(!mensajes[0].Texto.contains(QStringLiteral("secreto")));
        QCOMPARE(db.gOpenFlag, false);
    }

    void reintentoConNuevosDatos() {
        QStringList llamadas;
        DialogosGuion dialogos;
        dialogos.Respuestas << Vb::Si;
        dialogos.Accesos << Acceso("ana", "clave2", "CONTA2", "SRV2", 0);
        DB_Dll db(dialogos);
        auto motor = std::make_unique<MotorGrabador>(llamadas, QStringLiteral("SQLSERVER"));
        // The first Abrir fails with the scripted timeout; the Yes answer opens the access dialog,
        // whose new data rebuild the connection text for a second Abrir, which succeeds.
        motor->AperturasFallidas = 1;
        motor->ErrorApertura = ErrorAdo{5, QStringLiteral("Tiempo de espera agotado"),
                                        QStringLiteral("SQLOLEDB"), QStringLiteral("HYT00"), 258};
        db.gCnn().UsarMotor(std::move(motor));
        db.gServidor = QStringLiteral("SRV1");
        db.gDBName = QStringLiteral("CONTA");
        db.OpenServerADODB(false, 3, {}, false, true);

        // The fields are joined with \r in the order state, number, description and native code,
        // followed by the question.
        QCOMPARE(dialogos.UnicoMensaje(),
                 QStringLiteral(" Estado de Sql: HYT00\rNumero de Error: 5\rDescripcion: Tiempo de "
                                "espera agotado\rCodigo Nativo: 258\r - Desea Intentarlo "
                                "Nuevamente??? "));
        QCOMPARE(dialogos.AccesosMostrados.size(), 1);
        // The access dialog opens prefilled with the server and database of the failed attempt.
        QCOMPARE(dialogos.AccesosMostrados[0].Servidor, QStringLiteral("SRV1"));
        QCOMPARE(dialogos.AccesosMostrados[0].BaseDatos, QStringLiteral("CONTA"));
        // Two opens with no Cerrar between them, since the first one never connected.
        QCOMPARE(llamadas, (QStringList{"Abrir", "Abrir"}));
        QCOMPARE(
            db.gConnString,
            QStringLiteral("PROVIDER=SQLOLEDB;Server=SRV2;Database =CONTA2;UId=ana;Pwd=clave2;"));
        QVERIFY(db.gOpenFlag);
        QCOMPARE(db.gCnn().State(), 1);
        QCOMPARE(db.gCnn().Errors.Count(), 0);
    }

    void reintentoCanceladoEnElDialogo() {
        QStringList llamadas;
        DialogosGuion dialogos;
        dialogos.Respuestas << Vb::Si;
        dialogos.Accesos << std::nullopt;
        DB_Dll db(dialogos);
        auto motor = std::make_unique<MotorGrabador>(llamadas, QStringLiteral("SQLSERVER"));
        motor->AperturasFallidas = 1;
        motor->ErrorApertura.Number = 5;
        db.gCnn().UsarMotor(std::move(motor));
        db.gServidor = QStringLiteral("SRV1");
        db.OpenServerADODB(false, 3, {}, false, true);
        // Cancelling the access dialog ends the retry after the single failed open.
        QCOMPARE(llamadas, QStringList{"Abrir"});
        QCOMPARE(db.gOpenFlag, false);
    }

    void eleccionOracle() {
        DialogosGuion dialogos;
        dialogos.Accesos << Acceso("u", "c", "PROD", "SRV", 1)
                         << Acceso("u", "c", "PROD", "SRV#", 1);
        DB_Dll db(dialogos);
        // With the first argument true the access dialog is shown. A fresh DB_Dll shows platform 0
        // and an empty server; the scripted answer "SRV" with platform 1 is stored as "SRV#".
        db.OpenServerADODB(true, 3, {}, true, false);
        QCOMPARE(dialogos.AccesosMostrados[0].Plataforma, 0);
        QCOMPARE(dialogos.AccesosMostrados[0].Servidor, QString());
        QCOMPARE(db.gServidor, QStringLiteral("SRV#"));
        QCOMPARE(db.gProveedor, QStringLiteral("OraOLEDB.Oracle.1"));
        QCOMPARE(
            db.gConnString,
            QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=PROD;User Id=u;Password=c;"));
        db.OpenServerADODB(true, 3, {}, true, false);
        // The second dialog is prefilled with the stored "SRV#", and answering "SRV#" keeps it as
        // is, so the '#' is not added twice.
        QCOMPARE(dialogos.AccesosMostrados[1].Servidor, QStringLiteral("SRV#"));
        QCOMPARE(db.gServidor, QStringLiteral("SRV#"));
        QVERIFY(dialogos.Mensajes().isEmpty());
    }

    void dialogoManda_data() {
        QTest::addColumn<QString>("cadenaDada");
        // Whether a connection text for another server is passed or none at all, the dialog's
        // answer decides the connection.
        QTest::newRow("cadena de otro servidor") << "PROVIDER=SQLOLEDB;Server=OTRO;Database =X;";
        QTest::newRow("sin cadena") << "";
    }

    void dialogoManda() {
        QFETCH(QString, cadenaDada);
        QTemporaryDir carpeta;
        const QString archivo = carpeta.filePath(QStringLiteral("elegida.sqlite"));
        DialogosGuion dialogos;
        // Platform 2 with the server "cualquiera" ends with gServidor set to pSQLITE and the
        // chosen file as Data Source; an empty password is accepted.
        dialogos.Accesos << Acceso("ana", "", archivo, "cualquiera", 2);
        DB_Dll db(dialogos);
        db.gServidor = QStringLiteral("SQLite");
        db.OpenServerADODB(true, 3, cadenaDada, false, true);
        QCOMPARE(dialogos.AccesosMostrados[0].Plataforma, 2);
        QCOMPARE(db.gServidor, DB_Dll::pSQLITE);
        QCOMPARE(db.gProveedor, DB_Dll::pSQLITE);
        QCOMPARE(db.gConnString, QStringLiteral("PROVIDER=SQLITE;Data Source=") + archivo + ";");
        QVERIFY(db.gOpenFlag);
        QCOMPARE(db.gCnn().State(), 1);
    }

    // Cancelling leaves the connection closed, shows no message and leaves gEsAdmin as it was.
    void dialogoCancelado() {
        DialogosGuion dialogos;
        dialogos.Accesos << std::nullopt;
        DB_Dll db(dialogos);
        db.gEsAdmin = false;
        db.OpenServerADODB(true, 3, {}, false, true);
        QCOMPARE(db.gOpenFlag, false);
        QCOMPARE(db.gCnn().State(), 0);
        QCOMPARE(db.gEsAdmin, false);
        QVERIFY(dialogos.Mensajes().isEmpty());
    }

    void segundaAperturaReabre() {
        QStringList llamadas;
        DialogosGuion dialogos;
        DB_Dll db(dialogos);
        db.gCnn().UsarMotor(std::make_unique<MotorGrabador>(llamadas, QStringLiteral("SQLSERVER")));
        const QString cadena = QStringLiteral("PROVIDER=SQLOLEDB;Server=S;Database =D;");
        db.OpenServerADODB(false, 3, cadena, false, true);
        db.OpenServerADODB(false, 3, cadena, false, true);
        // A second OpenServerADODB closes the open connection before opening again.
        QCOMPARE(llamadas, (QStringList{"Abrir", "Cerrar", "Abrir"}));
        QVERIFY(dialogos.Llamadas.isEmpty());
        QVERIFY(db.gOpenFlag);
        QCOMPARE(db.gCnn().State(), 1);
    }

    void archivoLocalSinElegir() {
        DialogosGuion dialogos;
        DB_Dll db(dialogos);
        db.gProveedor = DB_Dll::pJETOLEDB40;
        // With the Jet provider and no file given, a file picker opens. DialogosGuion has no
        // queued file to return, so the connection stays closed; the filter is recorded in Texto.
        db.OpenLocalADODB({}, QStringLiteral("User ID"), QStringLiteral("Password"));
        QCOMPARE(dialogos.Llamadas.size(), 1);
        QCOMPARE(dialogos.Llamadas[0].Tipo, QStringLiteral("Archivo"));
        QCOMPARE(dialogos.Llamadas[0].Titulo, QStringLiteral("Buscar Base de Datos"));
        QCOMPARE(dialogos.Llamadas[0].Texto,
                 QStringLiteral("Base de Datos de Microsoft Access |*.MDB"));
        QCOMPARE(db.gCnn().State(), 0);
    }

    // Rows give the user table's contents, whether validation runs, and the expected administrator
    // flag. Only a row whose trimmed name equals the user and whose Administrador is exactly 1
    // grants it; 0, NULL, 2 or no matching row deny it, and skipping validation grants it whatever
    // the table holds.
    void administrador_data() {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("filas");
        QTest::addColumn<bool>("validar");
        QTest::addColumn<bool>("esAdmin");
        const QString cabecera = QStringLiteral("nombre | Administrador\n");
        QTest::newRow("administrador") << "JUAN" << cabecera + "JUAN | 1" << true << true;
        QTest::newRow("nombre con blancos") << "JUAN" << cabecera + " JUAN  | 1" << true << true;
        QTest::newRow("no administrador") << "JUAN" << cabecera + "JUAN | 0" << true << false;
        QTest::newRow("valor nulo") << "JUAN" << cabecera + "JUAN | NULL" << true << false;
        QTest::newRow("otro numero") << "JUAN" << cabecera + "JUAN | 2" << true << false;
        QTest::newRow("sin fila") << "JUAN" << cabecera + "PEDRO | 1" << true << false;
        // The quote in O'HARA is doubled in the query, as the expected statement below builds it.
        QTest::newRow("comilla en el nombre")
            << "O'HARA" << cabecera + "O'HARA | 1" << true << true;
        QTest::newRow("sin validar") << "JUAN" << cabecera + "PEDRO | 0" << false << true;
    }

    void administrador() {
        QFETCH(QString, usuario);
        QFETCH(QString, filas);
        QFETCH(bool, validar);
        QFETCH(bool, esAdmin);
        BaseDePrueba base;
        // The table is created if needed and emptied, so it holds only this row's data.
        base.db->gCnn().Execute(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS TA_USUARIOS (nombre VARCHAR(30), Administrador INT)"));
        base.db->gCnn().Execute(QStringLiteral("DELETE FROM TA_USUARIOS"));
        QVERIFY(base.Cargar(QStringLiteral("TA_USUARIOS"), filas));

        DialogosGuion dialogos;
        DB_Dll db(dialogos);
        QStringList enviadas;
        // The observer is attached before the open so that the validation query is captured.
        db.gCnn().AgregarObservador([&enviadas](const QString& s) { enviadas << s; });
        db.gServidor = DB_Dll::pSQLITE;
        db.gDBName = base.Ruta();
        db.gUsuario = usuario;
        db.OpenServerADODB(false, 3, {}, validar, true);
        QVERIFY(db.gOpenFlag);
        QCOMPARE(db.gEsAdmin, esAdmin);
        QVERIFY(dialogos.Llamadas.isEmpty());
        if (validar) {
            // Validation sends exactly one statement, comparing the trimmed name, with a trailing
            // blank after the closing quote; rows without validation do not check the statements
            // sent.
            QCOMPARE(enviadas,
                     QStringList{QStringLiteral("SELECT TOP 1 * FROM ta_usuarios WHERE "
                                                "LTRIM(RTRIM(nombre)) ='") +
                                 QString(usuario).replace("'", "''") + QStringLiteral("' ")});
        }
    }
};

QTEST_GUILESS_MAIN(PruebaConexion)
#include "tst_dbdll_conexion.moc"
