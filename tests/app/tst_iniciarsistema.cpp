// The start sequence end to end, with the operator scripted.

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "DialogosGuion.h"
#include "InicioSistema.h"
#include "Sesion.h"
#include "Vb.h"

namespace {

// Builds a launcher line in the '@Key=value;' form that LineaComandos::Extraer reads, with the
// values in this order: server, database, user, password.
QString Linea(const QString& servidor, const QString& base, const QString& usuario,
              const QString& clave) {
    return QStringLiteral("@Server=%1;@DbName=%2;@Usuario=%3;@Password=%4;")
        .arg(servidor, base, usuario, clave);
}

// Returns true only when no recorded dialog call has the given text in its body or its title. It
// is used to check that a password never reaches a message.
bool NingunDialogoMuestra(const DialogosGuion& d, const QString& secreto) {
    for (const LlamadaDialogo& l : d.Llamadas) {
        if (l.Texto.contains(secreto) || l.Titulo.contains(secreto))
            return false;
    }
    return true;
}

} // namespace

class PruebaIniciarSistema : public QObject {
    Q_OBJECT
private slots:
    void lineaVaciaPideAccesoYCancelar();
    void baseLocalNuevaSeCreaYCarga();
    void archivoQueNoEsBaseNoSeToca();
    void oracleUsaElProveedorDeOracle();
    void servidorInalcanzableReintentaConLaBaseLocal();
};

void PruebaIniciarSistema::lineaVaciaPideAccesoYCancelar() {
    DialogosGuion dialogos;
    Sesion sesion(dialogos);
    // A queued nullopt makes the scripted access dialog act as if the operator cancelled it.
    dialogos.Accesos.enqueue(std::nullopt);
    // An empty line leaves every access field blank, so the start sequence asks for access. The
    // test expects one dialog, pre-filled with blanks and platform 0, and no open connection after
    // the cancel.
    QVERIFY(!InicioSistema::IniciarSistema(sesion, QString()));
    QCOMPARE(dialogos.AccesosMostrados.size(), 1);
    const DatosAcceso& mostrado = dialogos.AccesosMostrados.front();
    QCOMPARE(mostrado.Usuario, QString());
    QCOMPARE(mostrado.Contrasena, QString());
    QCOMPARE(mostrado.BaseDatos, QString());
    QCOMPARE(mostrado.Servidor, QString());
    QCOMPARE(mostrado.Plataforma, 0);
    QVERIFY(!sesion.db.gOpenFlag);
}

void PruebaIniciarSistema::baseLocalNuevaSeCreaYCarga() {
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("empresa.sqlite"));
    DialogosGuion dialogos;
    Sesion sesion(dialogos);
    // The server is given in lower case with blanks around it. The test expects it to be
    // recognised anyway as a local file, and expects the file to be created at ruta.
    QVERIFY(InicioSistema::IniciarSistema(sesion, Linea(QStringLiteral(" sqlite "), ruta,
                                                        QStringLiteral("ADMIN"),
                                                        QStringLiteral("Secreto99"))));
    QVERIFY(QFile::exists(ruta));
    // Creating and loading a new local base must raise no dialog at all.
    QCOMPARE(dialogos.Llamadas.size(), 0);
    QCOMPARE(sesion.gUsuarioLogeado, QStringLiteral("ADMIN"));
    QCOMPARE(sesion.gConnReportes,
             QStringLiteral("DSN=") + ruta + QStringLiteral("; UID=ADMIN; PWD=Secreto99"));
    QCOMPARE(sesion.db.gCnn().CommandTimeout, 360);
    QCOMPARE(sesion.db.gCnn().IsolationLevel, 256);
    QCOMPARE(sesion.db.gCnn().DefaultDatabase, ruta);
    QCOMPARE(sesion.gTablaParametros, QStringLiteral("ta_configuracion"));
    QCOMPARE(sesion.gColorFondoFoco, quint32(0xFFFF00));
    // No row in the users' table: not an administrator.
    QVERIFY(!sesion.db.gEsAdmin);
    QVERIFY(!sesion.gSeccionEstacion.isEmpty());
    // The workstation section is capped at 50 characters, because SeccionEstacion cuts longer
    // names (see tst_lineacomandos).
    QVERIFY(sesion.gSeccionEstacion.size() <= 50);
    QCOMPARE(sesion.gFlatToolbars, 1.0);
}

void PruebaIniciarSistema::archivoQueNoEsBaseNoSeToca() {
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("planilla.sqlite"));
    // The file holds 29 bytes × 200 = 5800 bytes of plain text, so it exists and is not empty, but
    // it is not a database.
    const QByteArray contenido = QByteArrayLiteral("esto no es una base de datos\n").repeated(200);
    {
        QFile archivo(ruta);
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.write(contenido);
    }
    DialogosGuion dialogos;
    Sesion sesion(dialogos);
    // Answering No to the retry question ends the attempts, so IniciarSistema returns false after
    // exactly one message.
    dialogos.Respuestas.enqueue(Vb::No);
    QVERIFY(!InicioSistema::IniciarSistema(
        sesion, Linea(QStringLiteral("SQLITE"), ruta, QStringLiteral("u"), QStringLiteral("x"))));
    QCOMPARE(dialogos.Mensajes().size(), 1);
    const LlamadaDialogo mensaje = dialogos.Mensajes().front();
    QCOMPARE(mensaje.Titulo, QStringLiteral(" Error de Conexion a Base de Datos"));
    QCOMPARE(mensaje.Botones, Vb::SiNo | Vb::Critico);
    QVERIFY(mensaje.Texto.endsWith(QStringLiteral(" - Desea Intentarlo Nuevamente??? ")));
    QFile archivo(ruta);
    QVERIFY(archivo.open(QIODevice::ReadOnly));
    // The file must stay byte-identical and no -wal side file may appear: a failed open must not
    // write to the file.
    QCOMPARE(archivo.readAll(), contenido);
    QVERIFY(!QFile::exists(ruta + QStringLiteral("-wal")));
}

void PruebaIniciarSistema::oracleUsaElProveedorDeOracle() {
    DialogosGuion dialogos;
    Sesion sesion(dialogos);
    dialogos.Respuestas.enqueue(Vb::No);
    QVERIFY(!InicioSistema::IniciarSistema(
        sesion, Linea(QStringLiteral("#ORCL"), QStringLiteral("PROD"), QStringLiteral("juan"),
                      QStringLiteral("Clave77"))));
    // The leading '#' is removed from the stored server name. The database name goes in as the
    // Data Source of the connection string.
    QCOMPARE(sesion.db.gServidor, QStringLiteral("ORCL"));
    QCOMPARE(sesion.db.gConnString,
             QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=PROD;User Id=juan;"
                            "Password=Clave77;"));
    QCOMPARE(dialogos.Mensajes().size(), 1);
    // The connection string carries the password, yet no dialog may show it.
    QVERIFY(NingunDialogoMuestra(dialogos, QStringLiteral("Clave77")));
}

void PruebaIniciarSistema::servidorInalcanzableReintentaConLaBaseLocal() {
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("local.sqlite"));
    DialogosGuion dialogos;
    Sesion sesion(dialogos);
    // The script answers Yes to the retry question, and the access dialog then returns a
    // local-file login, so the second attempt succeeds.
    dialogos.Respuestas.enqueue(Vb::Si);
    dialogos.Accesos.enqueue(DatosAcceso{QStringLiteral("ana"), QStringLiteral("Clave88"), ruta,
                                         QStringLiteral("SQLITE"), 2});
    QVERIFY(InicioSistema::IniciarSistema(
        sesion, Linea(QStringLiteral("TCP/SRVDATOS:1433"), QStringLiteral("EMPRESA"),
                      QStringLiteral("juan"), QStringLiteral("Clave77"))));
    QCOMPARE(dialogos.AccesosMostrados.size(), 1);
    // The access dialog is pre-filled with the server name stripped of its protocol and port, the
    // same result as NombreServidor, and with the original database.
    QCOMPARE(dialogos.AccesosMostrados.front().Servidor, QStringLiteral("SRVDATOS"));
    QCOMPARE(dialogos.AccesosMostrados.front().BaseDatos, QStringLiteral("EMPRESA"));
    QCOMPARE(sesion.gUsuarioLogeado, QStringLiteral("ana"));
    QVERIFY(QFile::exists(ruta));
    // The password from the first, failed attempt must not appear in any dialog.
    QVERIFY(NingunDialogoMuestra(dialogos, QStringLiteral("Clave77")));
}

QTEST_GUILESS_MAIN(PruebaIniciarSistema)
#include "tst_iniciarsistema.moc"
