#pragma once
// The coupon row behind the entry window: loading it with its accounting
// entry, the business units offered, and saving it in one transaction.

#include <QString>
#include <QStringList>
#include <optional>

class Sesion;

// The values of one coupon as the window shows them (texts as typed).
struct DatosCupon {
    QString Cuenta;
    QString Fecha;
    QString Hora;
    QString Tarjeta;
    QString Cupon;
    QString Cuotas;
    QString Autorizacion;
    QString Observaciones;
    QString Lote;
    QString Importe;
    QString Tipo = QStringLiteral("RTA"); // "RTA" sale, "COBR" brand credit
    QString UNegocio;
    // Voucher reference of the stored row (only read; saving writes it empty).
    QString AstTC;
    QString Sucursal;
    QString Numero;
    QString Letra;
};

// The accounting entry found for a loaded coupon.
struct AsientoCupon {
    bool Encontrado = false;
    int MesOperativo = 0;
    double NumeroAsiento = 0;
    QString CuentaContra;
};

enum class ResultadoGrabacion { Grabado, Duplicado, Fallido };

class RegistroCupon {
public:
    explicit RegistroCupon(Sesion& sesion) : sesion_(sesion) {}

    // The row of V_MV_TARJETAS with that ID; nothing when it does not exist
    // (or the ID is not a row number).
    std::optional<DatosCupon> Cargar(const QString& id);
    // The entry of the coupon by its voucher reference, account, unit and
    // amount, then without the amount.
    AsientoCupon BuscarAsiento(const DatosCupon& cupon);

    // Business units offered: the given unit (or, without one, the user's),
    // then every unit whose code starts with "A"; each item reads the code
    // fitted to four characters, a blank and the description.
    QStringList UNegocios(const QString& codigo);

    // The batch that saves the coupon: an insert for a new one (`id` empty);
    // for an edited one the removal of the entry found when loading (only
    // when one was found) and the update.
    QString Lote(const DatosCupon& cupon, const QString& id, int mesOperativo,
                 double numeroAsiento);
    // Runs the batch in one transaction, committed only when no statement
    // failed. `descripcion` receives the first error's text.
    ResultadoGrabacion Grabar(const DatosCupon& cupon, const QString& id, int mesOperativo,
                              double numeroAsiento, QString& descripcion);

private:
    Sesion& sesion_;
};
