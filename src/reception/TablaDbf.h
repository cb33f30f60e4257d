#pragma once
// A dBase table opened read-only with shapelib, fields found by name (letter
// case ignored). Texts are decoded from Windows-1252.

#include <QString>
#include <QVariant>
#include <shapefil.h>

class TablaDbf {
public:
    TablaDbf() = default;
    ~TablaDbf();
    TablaDbf(const TablaDbf&) = delete;
    TablaDbf& operator=(const TablaDbf&) = delete;

    bool Abrir(const QString& ruta);
    void Cerrar();
    bool Abierta() const { return dbf_ != nullptr; }
    int Registros() const;
    bool Borrado(int registro) const;
    // Index of a field, -1 when the table has none of that name.
    int Campo(const QString& nombre) const;
    // A record's value: invalid for NULL or a missing field; QDate for date
    // fields, double for numbers, bool for logicals, text otherwise.
    QVariant Valor(int registro, int campo) const;
    QVariant Valor(int registro, const QString& nombre) const;

private:
    DBFHandle dbf_ = nullptr;
};
