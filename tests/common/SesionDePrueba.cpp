/*
 * Copies the test database's server, provider, name, user and connection text into the session's
 * DB_Dll, opens it there, and records each statement it sends.
 */
#include "SesionDePrueba.h"

SesionDePrueba::SesionDePrueba() {
    DB_Dll& db = sesion.db;
    db.gServidor = base.db->gServidor;
    db.gProveedor = base.db->gProveedor;
    db.gDBName = base.db->gDBName;
    db.gUsuario = base.db->gUsuario;
    db.gConnString = base.db->gConnString;
    db.gCnn().Open(base.db->gConnString);
    db.gCnn().AgregarObservador([this](const QString& s) { Sentencias << s; });
    db.gOpenFlag = db.gCnn().State() == 1;
    db.gEsAdmin = true;
    sesion.CarpetaPrograma = base.Carpeta() + QLatin1Char('/');
}
