#pragma once
// Proposal of voucher numbers from the suite's number series (V_TA_CPTE):
// branch "0000", number "00000000" and letter, checked against the documents
// already stored so that a number in use is not offered again.

#include <QString>

class Sesion;

// False for "FALSE", "FALSO", "0", "NO" and "N" (any letter case); true for
// anything else, the empty text included.
bool EsVerdadero(const QString& texto);

// The voucher type whose series number `tc`: parameter "NUM_" + tc when it is
// set, else `tc` itself.
QString TCNumeracion(Sesion& sesion, const QString& tc);

class Numeracion {
public:
    explicit Numeracion(Sesion& sesion) : sesion_(sesion) {}

    // Proposes branch, number and letter (the letter passed in is the one
    // preferred) for `tc` in the business unit. With `verificar` the number
    // moves past numbers already used by the documents of the voucher's
    // family; for other types the reservation of the proposal is released.
    // `reservado` is accepted for callers of the suite and not used.
    void Obtener_Nro_Comprobante(const QString& tc, QString& sucursal, QString& numero,
                                 QString& letra, bool& modificaNumeracion, bool verificar,
                                 const QString& reservado, const QString& unegocio);

    // Reads the series only. A branch "*nnnn" asks for the series of that
    // default branch; a reference date skips series that expired before it.
    // Without any series: 1 / 1 / X. When every series is used up the
    // operator is told and the outputs keep their values.
    void Obtener_Nro_Comprobante_Contable(const QString& tc, QString& sucursal, QString& numero,
                                          QString& letra, bool& modificaNumeracion,
                                          const QString& fechaReferencia, const QString& unegocio,
                                          QString& ultimoNumero);

    // The series (TALONARIO) chosen by the last proposal.
    int TalonarioActual() const { return talonarioActual_; }

private:
    void VerificarNumero(const QString& tc, const QString& sucursal, QString& numero,
                         const QString& letra);
    void VerificarEnDocumentos(const QString& tabla, const QString& tc, const QString& sucursal,
                               QString& numero, const QString& letra);
    void VerificarEnAsientos(const QString& tc, const QString& sucursal, QString& numero,
                             const QString& letra);
    void VerificarOrdenDeCompra(const QString& tc, const QString& sucursal, QString& numero,
                                const QString& letra);
    void LiberarReserva(const QString& tc, const QString& sucursal, const QString& numero,
                        const QString& letra);
    QString FiltroSucursal(const QString& tcAjustado, const QString& sucursal);

    Sesion& sesion_;
    int talonarioActual_ = 0;
};
