#pragma once
// Which settlement layout reads a configured path: a ".dbf" path is a dBase
// table ("ARGENCAR.DBF", "VISA.DBF"), a ".txt" path a text layout (the first
// of "Naranja.txt", "Visa.txt", "Argencar.txt" it names). Letter case ignored.

#include <QString>
#include <memory>

#include "LectorArchivo.h"

namespace FabricaLectores {

enum class Formato { Ninguno, ArgencarDbf, VisaDbf, DbfDesconocido, Naranja, Visa, Argencar };

Formato FormatoDeRuta(const QString& ruta);
// Null for a path no layout reads.
std::unique_ptr<LectorArchivo> LectorPara(Formato formato);

} // namespace FabricaLectores
