#pragma once
// The settlement window keeps its paths in one parameter as a list:
// account "|" path "*" for every account that has a path, in grid order,
// for example "101|C:\LIQ\VISA.DBF*102|C:\LIQ\Naranja.txt*".

#include <QString>
#include <utility>
#include <vector>

namespace ListaRutas {

using Entrada = std::pair<QString, QString>; // account, path

// Rows whose path is blank after trimming are left out; the path is kept as shown.
QString Armar(const std::vector<Entrada>& filas);
// The entries of a stored list. An entry that lacks its "|" or its "*" is
// never written by the program: it and whatever follows it are ignored.
std::vector<Entrada> Leer(const QString& lista);

} // namespace ListaRutas
