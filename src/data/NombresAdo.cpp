/*
 * Sorts integer type codes into families by fixed membership lists. It also wraps or trims object
 * names given as text: brackets, owner prefixes, "->" suffixes and folder paths. Each function
 * works only on its arguments and keeps no state.
 */
#include "NombresAdo.h"

#include <algorithm>
#include <initializer_list>

namespace NombresAdo {

namespace {

bool EnLista(int codigo, std::initializer_list<int> lista) {
    return std::find(lista.begin(), lista.end(), codigo) != lista.end();
}

} // namespace

bool adodate(int Qtype) {
    return EnLista(Qtype, {7, 64, 133, 134, 135, 137});
}

bool ADOText(int Qtype) {
    return EnLista(Qtype, {8, 129, 130, 200, 201, 202, 203});
}

QString ADOComilla(int Qtype) {
    // Date and text codes both take a single quote. Numeric, currency, boolean and unlisted codes
    // get empty text, so their values go in bare.
    return adodate(Qtype) || ADOText(Qtype) ? QStringLiteral("'") : QString();
}

bool ADONumeric(int Qtype) {
    return EnLista(Qtype, {2, 3, 4, 5, 14, 16, 17, 18, 19, 20, 21, 131});
}

bool ADOCurrency(int Qtype) {
    return Qtype == 6;
}

bool ADOBoolean(int Qtype) {
    return Qtype == 11;
}

QString AddBrackets(const QString& rObjName) {
    // Only names that contain a blank get wrapped: "Mi Tabla" becomes "[Mi Tabla]", while "Tabla"
    // and "[Mi Tabla]" stay as they are.
    if (rObjName.contains(QLatin1Char(' ')) && !rObjName.startsWith(QLatin1Char('[')))
        return QLatin1Char('[') + rObjName + QLatin1Char(']');
    return rObjName;
}

QString StripBrackets(const QString& rsObjName) {
    if (!rsObjName.startsWith(QLatin1Char('[')))
        return rsObjName;
    // Drops the first and last characters, so "[Mi Tabla]" gives "Mi Tabla".
    return rsObjName.mid(1, rsObjName.size() - 2);
}

QString StripOwner(QString& rsTblName) {
    const qsizetype punto = rsTblName.indexOf(QLatin1Char('.'));
    if (punto >= 0)
        rsTblName = rsTblName.mid(punto + 1);
    return rsTblName;
}

QString stSTF(QString rsName, bool rnPart) {
    const qsizetype puntos = rsName.count(QLatin1Char('.'));
    // With two or more dots, StripOwner cuts only at the first one, so "srv.dbo.T" gives "dbo.T".
    if (puntos > 1)
        return StripOwner(rsName);
    if (puntos == 0)
        return rsName;
    const qsizetype punto = rsName.indexOf(QLatin1Char('.'));
    return rnPart ? rsName.mid(punto + 1) : rsName.left(punto);
}

QString StripConnect(const QString& rsTblName) {
    const qsizetype flecha = rsTblName.indexOf(QLatin1String("->"));
    if (flecha < 0)
        return rsTblName;
    // The arrow is written with a blank before it: "TABLA ->ORIGEN".
    return rsTblName.left(std::max<qsizetype>(flecha - 1, 0));
}

QString StripFileName(const QString& rsFileName) {
    // With no backslash the result is empty, not the input: "datos.mdb" gives empty text.
    const qsizetype barra = rsFileName.lastIndexOf(QLatin1Char('\\'));
    return barra < 0 ? QString() : rsFileName.left(barra);
}

} // namespace NombresAdo
