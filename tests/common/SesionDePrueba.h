#pragma once
// A session over the connection of a fresh test database, as the start-up
// leaves it: administrator, connection open, the program folder inside the
// test's own folder, and every statement the session sent recorded as the
// caller wrote it. Tests of one subsystem derive from it for their settings
// and read-back helpers.

#include <QString>
#include <QStringList>

#include "BaseDePrueba.h"
#include "Sesion.h"

struct SesionDePrueba {
    BaseDePrueba base;
    Sesion sesion{base.dialogos};
    QStringList Sentencias;

    SesionDePrueba();
};
