#pragma once
// Opens (creating it with the schema when missing) the embedded database
// file of a benchmark as the program would, logged in as administrator.

#include <QString>

class Sesion;

bool AbrirBaseBanco(Sesion& sesion, const QString& ruta);
