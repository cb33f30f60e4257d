#pragma once
// A session over the connection of a fresh test database, as the start-up
// leaves it (administrator, connection open).

#include <QString>
#include <QStringList>

#include "BaseDePrueba.h"
#include "Sesion.h"

struct SesionDePrueba {
    BaseDePrueba base;
    Sesion sesion{base.dialogos};
    // Every statement the session's connection was given, as the caller wrote it.
    QStringList Sentencias;

    SesionDePrueba() {
        sesion.db.gServidor = base.db->gServidor;
        sesion.db.gDBName = base.db->gDBName;
        sesion.db.gUsuario = base.db->gUsuario;
        sesion.db.gConnString = base.db->gConnString;
        sesion.db.gCnn().Open(base.db->gConnString);
        sesion.db.gCnn().AgregarObservador([this](const QString& s) { Sentencias << s; });
        sesion.db.gOpenFlag = true;
        sesion.db.gEsAdmin = true;
        sesion.CarpetaPrograma = base.Carpeta() + QLatin1Char('/');
    }
};
