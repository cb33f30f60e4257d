#pragma once
// Reading the lookup definitions file: fixed 1202-byte Latin-1 records of
// name, key, field list and condition.

#include <QList>
#include <QString>
#include <optional>

struct MascaraConsulta {
    QString Nombre;
    QString Clave;
    QString Campos;
    QString Condicion;
};

namespace MascarasConsultas {

// Every whole record of the file, texts cleaned of NUL and of character 255
// and trimmed; empty when the file cannot be read.
QList<MascaraConsulta> Leer(const QString& ruta);

// The first record whose key equals `clave` (letter case ignored).
std::optional<MascaraConsulta> Buscar(const QString& ruta, const QString& clave);

} // namespace MascarasConsultas
