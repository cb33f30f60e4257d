#pragma once
// Small pure helpers over ADO type codes and object names, kept apart from
// DB_Dll so that grid and lookup code can use them without a connection.

#include <QString>

namespace NombresAdo {

// ADO type code families.
bool adodate(int Qtype);
bool ADOText(int Qtype);
// "'" for a date or text code, else empty text.
QString ADOComilla(int Qtype);
bool ADONumeric(int Qtype);
bool ADOCurrency(int Qtype);
bool ADOBoolean(int Qtype);

// Object names.
QString AddBrackets(const QString& rObjName);
QString StripBrackets(const QString& rsObjName);
// The text after the first "."; the caller's variable is set to it as well.
QString StripOwner(QString& rsTblName);
// One ".": the part after it (rnPart) or before it; more than one: StripOwner.
QString stSTF(QString rsName, bool rnPart);
// The text before the blank that precedes "->", when there is an arrow.
QString StripConnect(const QString& rsTblName);
// The folder of a path: the text before its last backslash.
QString StripFileName(const QString& rsFileName);

} // namespace NombresAdo
