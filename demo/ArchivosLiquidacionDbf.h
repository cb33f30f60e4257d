#pragma once
// The same pending credits of Visa and Argencard in the issuers' dBase
// layouts ("VISA.DBF", "ARGENCAR.DBF"), for an operator who points the
// settlement window at them instead of the text files.

#include <QString>
#include <vector>

#include "CreditoPendiente.h"

class ArchivosLiquidacionDbf {
public:
    static void Escribir(const QString& carpeta, const std::vector<CreditoPendiente>& creditos);
};
