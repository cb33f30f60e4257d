/*
 * Picks the settlement reader for a configured path by the names it contains, ignoring letter
 * case, and builds that reader. FormatoDeRuta classifies the path and LectorPara creates the
 * reader. A null reader comes back for paths no layout reads, including dBase tables with other
 * names.
 */
#include "FabricaLectores.h"

#include "LectorArgencar.h"
#include "LectorArgencarDbf.h"
#include "LectorNaranja.h"
#include "LectorVisa.h"
#include "LectorVisaDbf.h"

namespace FabricaLectores {

namespace {
bool Nombra(const QString& ruta, const char* nombre) {
    // This is a substring test, so "C:/x/MiVisa.txt.bak" still names "Visa.txt".
    return ruta.contains(QLatin1String(nombre), Qt::CaseInsensitive);
}
} // namespace

Formato FormatoDeRuta(const QString& ruta) {
    // ".dbf" is tested before ".txt", so a path containing both is treated as a dBase table.
    if (Nombra(ruta, ".dbf")) {
        if (Nombra(ruta, "ARGENCAR.DBF"))
            return Formato::ArgencarDbf;
        if (Nombra(ruta, "VISA.DBF"))
            return Formato::VisaDbf;
        return Formato::DbfDesconocido;
    }
    if (!Nombra(ruta, ".txt"))
        return Formato::Ninguno;
    // The names are tried in this order, so a path naming both "Naranja.txt" and "Visa.txt" reads
    // as Naranja.
    if (Nombra(ruta, "Naranja.txt"))
        return Formato::Naranja;
    if (Nombra(ruta, "Visa.txt"))
        return Formato::Visa;
    if (Nombra(ruta, "Argencar.txt"))
        return Formato::Argencar;
    return Formato::Ninguno;
}

std::unique_ptr<LectorArchivo> LectorPara(Formato formato) {
    switch (formato) {
    case Formato::ArgencarDbf:
        return std::make_unique<LectorArgencarDbf>();
    case Formato::VisaDbf:
        return std::make_unique<LectorVisaDbf>();
    case Formato::Naranja:
        return std::make_unique<LectorNaranja>();
    case Formato::Visa:
        return std::make_unique<LectorVisa>();
    case Formato::Argencar:
        return std::make_unique<LectorArgencar>();
    // Ninguno and DbfDesconocido fall through to the null reader.
    case Formato::Ninguno:
    case Formato::DbfDesconocido:
        break;
    }
    return nullptr;
}

} // namespace FabricaLectores
