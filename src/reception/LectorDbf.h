#pragma once
// The common part of the issuers' dBase layouts: records are visited in
// order, those marked deleted are skipped, fields are read by name.

#include "LectorArchivo.h"
#include "TablaDbf.h"

class LectorDbf : public LectorArchivo {
public:
    bool Abrir(const QString& ruta) override;
    ResultadoLectura Siguiente(RegistroRecibido& registro) override;
    void Cerrar() override { tabla_.Cerrar(); }
    QString NombrePosicion() const override { return QStringLiteral("Registro"); }

protected:
    virtual ResultadoLectura Interpretar(int registro, RegistroRecibido& destino) = 0;
    // The field's value as the program reads fields: NULL is empty text.
    QString Texto(int registro, const QString& campo) const;
    // A date field written with the pattern "dd/mm/yy"; false (with the
    // reason in motivo_) when the field holds no date.
    bool FechaCorta(int registro, const QString& campo, QString& destino);
    // The field's value as an amount; false (with the reason) when it is not one.
    bool Importe(int registro, const QString& campo, Moneda& destino);
    bool Cuotas(int registro, const QString& campo, QString& destino);

private:
    TablaDbf tabla_;
};
