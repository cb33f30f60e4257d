#pragma once
// Files from stores and issuers are written in the Windows-1252 code page.

#include <QByteArray>
#include <QString>

namespace Windows1252 {

QString Decodificar(const QByteArray& bytes);
// Characters outside the code page become "?".
QByteArray Codificar(const QString& texto);

} // namespace Windows1252
