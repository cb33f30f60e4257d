/*
 * Points the session's connection at the SQLite file `ruta` as user BANCO with administrator
 * rights and two decimals, opens it, and returns whether it opened.
 */
#include "AbrirBaseBanco.h"

#include "Sesion.h"

bool AbrirBaseBanco(Sesion& sesion, const QString& ruta) {
    DB_Dll& db = sesion.db;
    db.gServidor = DB_Dll::pSQLITE;
    db.gProveedor = DB_Dll::pSQLITE;
    db.gDBName = ruta;
    db.gUsuario = QStringLiteral("BANCO");
    db.gConnString = QStringLiteral("PROVIDER=SQLITE;Data Source=") + ruta + QLatin1Char(';');
    db.gCnn().CursorLocation = 3;
    db.gOpenFlag = db.gCnn().Open(db.gConnString);
    db.gEsAdmin = true;
    sesion.gCantidadDecimales = QStringLiteral("2");
    sesion.gUsuarioLogeado = QStringLiteral("BANCO");
    return db.gOpenFlag;
}
