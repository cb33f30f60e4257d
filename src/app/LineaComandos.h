#pragma once
// The launcher's command line: one text of items "@Nombre=valor;".

#include <QString>

struct ParametrosLinea {
    QString ParametroAdicional;
    QString Menu;
    QString Server;
    QString DbName;
    QString Usuario;
    QString Password;
    QString UsuarioLogeado;
    QString Caja;
};

namespace LineaComandos {

// The value of one item: the text after the first occurrence of `nombre`
// (letter case ignored) up to the next ";" (or the end of the line), without
// any "=" and without blanks at both ends; empty when the name is absent.
QString ExtraerParametro(const QString& linea, const QString& nombre);

// The eight items, in the order the start-up extracts them ("@Caja" is "1"
// when absent).
ParametrosLinea Extraer(const QString& linea);

// Server-name normalisation: the part after the first "/", then the part
// before the first ":" (TCP/SRVDATOS:1433 gives SRVDATOS).
QString NombreServidor(const QString& servidor);

} // namespace LineaComandos
