#pragma once
// One movement read from a store or issuer file, before it becomes a row of
// the movement table. Texts are kept as the statement will carry them.

#include <QString>

#include "Moneda.h"

struct RegistroRecibido {
    QString FechaHora; // day first: dd/mm/yyyy, dd/mm/yy or "dd/mm/yyyy hh:mm:ss"
    QString FhAcreditacion;
    QString NroSocio;
    QString NroCupon;
    QString Autorizo;
    QString Cuotas = QStringLiteral("0"); // digits only: it goes unquoted
    QString NroLote;
    Moneda Importe;
    // Store files only.
    QString Tipo;
    QString Unegocio;
    QString CodTarjeta;
};
