#pragma once
// The rule of each field of the coupon entry window, by the field's name
// (DataField, letter case ignored), without widgets: what the operator is told,
// how the field is rewritten and what its description label shows.

#include <QString>
#include <QTime>
#include <optional>

class Sesion;

struct ResultadoCampo {
    bool Valido = true;
    QString Mensaje;                 // shown when the field is refused
    std::optional<QString> Texto;    // the field rewritten (code, formatted amount)
    std::optional<QString> Etiqueta; // the field's description label
    bool Numerar = false;            // a new voucher number must be proposed
};

class ReglasCupon {
public:
    explicit ReglasCupon(Sesion& sesion) : sesion_(sesion) {}

    // `validandoTodo` is set while the whole window is checked before a
    // save: the voucher type then does not ask for a new number.
    ResultadoCampo Validar(const QString& campo, const QString& texto, bool validandoTodo);

    // The typed text as a number: optional sign, digits and either decimal
    // separator (grouping allowed); nothing else.
    static bool EsNumerico(const QString& texto);
    // A time of day, h:mm or h:mm:ss; anything else would make the stored
    // date and time unreadable.
    static bool EsHora(const QString& texto);
    // The time of day of the text; invalid when it is none.
    static QTime LeerHora(const QString& texto);

private:
    ResultadoCampo Tarjeta(const QString& texto);
    ResultadoCampo Fecha(const QString& texto);
    ResultadoCampo Cuenta(const QString& texto, bool soloTarjetas);
    ResultadoCampo Cuotas(const QString& texto);
    ResultadoCampo Importe(const QString& texto);
    ResultadoCampo TipoComprobante(const QString& texto, bool validandoTodo);

    Sesion& sesion_;
};
