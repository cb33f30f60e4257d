#pragma once
// Sample settlement files in the issuers' text layouts ("Visa.txt",
// "Naranja.txt", "Argencar.txt"), holding the credits not yet received, so
// that the settlement reception has something to read in the demo.

#include <QString>
#include <vector>

#include "CreditoPendiente.h"

class ArchivosLiquidacion {
public:
    // Writes the files into `carpeta` and returns the path list the
    // settlement window keeps ("cuenta|ruta*..."), empty when none was written.
    static QString Escribir(const QString& carpeta, const std::vector<CreditoPendiente>& creditos);

private:
    static QByteArray LineaVisa(const CreditoPendiente& c);
    static QByteArray LineaNaranja(const CreditoPendiente& c);
    static QByteArray LineaArgencar(const CreditoPendiente& c);
};
