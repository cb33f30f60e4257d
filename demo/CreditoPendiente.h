#pragma once
// A credit the issuer has settled but whose file the company has not received
// yet: the demo writes it into a sample settlement file instead of the table.

#include <QDate>
#include <QString>

struct CreditoPendiente {
    QString Cuenta;
    QDate Venta;
    QDate Acreditacion;
    QString Socio;
    QString Cupon;
    QString Autorizo;
    QString Lote;
    int Cuotas = 1;
    qint64 Centavos = 0;
};
