/*
 * Runs the program's start-up. It reads the station's settings, parses the launcher's text, picks
 * the server name, connection text and ODBC driver, and opens the connection. With a database name
 * it also prepares the report connection text, the queries and the company settings.
 * SeccionEstacion names the configuration section used for the station's reads. ConfigurarVentana
 * later gives windows their icon and command bar style from the same file.
 */
#include "InicioSistema.h"

#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QWidget>

#include "CadenaOdbc.h"
#include "Corvane2.h"
#include "LineaComandos.h"
#include "ModGlobal.h"
#include "Sesion.h"

namespace InicioSistema {

namespace {

constexpr int LargoSeccion = 50;
constexpr int TiempoComando = 360;
constexpr int LecturaNoConfirmada = 256;

QString ConexionOracle(const ParametrosLinea& p) {
    return QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + p.DbName +
           QStringLiteral(";User Id=") + p.Usuario + QStringLiteral(";Password=") + p.Password +
           QLatin1Char(';');
}

} // namespace

QString SeccionEstacion(const QString& equipo, const QString& usuario) {
    // The text is trimmed only after joining, so only blanks at the outer ends go. "pc1" and "ana"
    // give "PC1|ANA".
    QString seccion = (equipo.toUpper() + QLatin1Char('|') + usuario.toUpper()).trimmed();
    if (seccion.size() > LargoSeccion)
        seccion = seccion.left(LargoSeccion);
    return seccion;
}

bool IniciarSistema(Sesion& sesion, const QString& lineaComandos) {
    sesion.CarpetaPrograma = Corvane2::RutaConBarra(QCoreApplication::applicationDirPath());
    sesion.gColorLetraFoco = 0;
    sesion.gColorFondoFoco = 0xFFFFFF;

    sesion.gSeccionEstacion = SeccionEstacion(Corvane2::NombreEquipo(), Corvane2::UsuarioEquipo());
    sesion.gFlatToolbars = Corvane2::ValorDoble(
        Corvane2::LeerIni(sesion.ArchivoIni, sesion.gSeccionEstacion,
                          QStringLiteral("FlatToolbars"), QStringLiteral("1")));

    ParametrosLinea p = LineaComandos::Extraer(lineaComandos);
    QString servidor = p.Server;
    QString cadena;
    // A "#" prefix selects Oracle: it is stripped from the server name and an Oracle connection
    // text is built. Otherwise cadena stays empty.
    if (!servidor.trimmed().isEmpty() && servidor.trimmed().startsWith(QLatin1Char('#'))) {
        servidor = servidor.trimmed().mid(1);
        // ConexionOracle puts DbName in the Data Source item, with the user and password after it.
        cadena = ConexionOracle(p);
    }

    DB_Dll& db = sesion.db;
    db.gUsuario = p.Usuario;
    db.gDBName = p.DbName;
    db.gUserPassWord = p.Password;
    // "PG:host:port" names a PostgreSQL server whole: the colon is not the
    // port of a SQL Server name, which the normalisation would cut off.
    db.gServidor = CadenaOdbc::DireccionDe(servidor) ? servidor.trimmed()
                                                     : LineaComandos::NombreServidor(servidor);
    // The ODBC driver of a server, when the workstation (or every one) names it.
    QString driver = Corvane2::LeerIni(sesion.ArchivoIni, sesion.gSeccionEstacion,
                                       QStringLiteral("DriverODBC"), QString());
    // When the station's own section names no driver, the shared [Conexion] section is tried next.
    if (driver.isEmpty())
        driver = Corvane2::LeerIni(sesion.ArchivoIni, QStringLiteral("Conexion"),
                                   QStringLiteral("DriverODBC"), QString());
    db.gCnn().DriverOdbc = driver.trimmed();

    // The first argument is whether the launcher's @Server is blank. That uses p.Server as given,
    // not the name stripped of "#".
    db.OpenServerADODB(p.Server.trimmed().isEmpty(), 3, cadena, true, true);
    // A connection whose State is 0 is treated as not open, just like a cleared open flag.
    if (!db.gOpenFlag || db.gCnn().State() == 0)
        return false;

    sesion.gUsuarioLogeado = db.gUsuario;
    db.gCnn().CommandTimeout = TiempoComando;
    db.gCnn().IsolationLevel = LecturaNoConfirmada;
    // With no database name, the open connection is enough. The report text, the queries and the
    // company settings are skipped.
    if (db.gDBName.isEmpty())
        return true;

    sesion.gConnReportes = QStringLiteral("DSN=") + db.gDBName + QStringLiteral("; UID=") +
                           db.gUsuario + QStringLiteral("; PWD=") + db.gUserPassWord;
    // Reportes and PrepararConsultas are optional and are skipped when the session has none.
    if (sesion.Reportes)
        sesion.Reportes->RutaReportes(sesion.CarpetaPrograma);
    db.gCnn().DefaultDatabase = db.gDBName;
    if (sesion.PrepararConsultas)
        sesion.PrepararConsultas(sesion);
    // Set again after PrepararConsultas, so the default database is back to gDBName before the
    // settings load, whatever the callback did.
    db.gCnn().DefaultDatabase = db.gDBName;
    ModGlobal::CargarConfiguracion(sesion, sesion.CarpetaPrograma);
    return true;
}

void ConfigurarVentana(Sesion& sesion, QWidget* ventana) {
    if (!ventana)
        return;
    const QString nombreIcono =
        Corvane2::LeerIni(sesion.ArchivoIni, QStringLiteral("Iconos"),
                          QStringLiteral("IconoDelSistema"), QStringLiteral("ZIRAZEDUDOZED"));
    // The icon is looked up first by its lower-case name in the theme, then as a resource with the
    // name as written. tessaline.ico in the current folder is used only when the window still has
    // no icon.
    QIcon icono = QIcon::fromTheme(nombreIcono.toLower());
    if (icono.isNull())
        icono = QIcon(QStringLiteral(":/iconos/") + nombreIcono);
    if (!icono.isNull())
        ventana->setWindowIcon(icono);
    if (ventana->windowIcon().isNull() && QFile::exists(QStringLiteral("tessaline.ico")))
        ventana->setWindowIcon(QIcon(QStringLiteral("tessaline.ico")));
    if (auto* barra = ventana->findChild<QWidget*>(QStringLiteral("UtilKiv1")))
        barra->setProperty("StyleBar", sesion.gFlatToolbars);
    // Pending events are processed so the new icon and style are applied before control returns.
    QCoreApplication::processEvents();
}

} // namespace InicioSistema
