#pragma once
// The automatic pass (F6): every open sale coupon is paired with one open
// collection of the same account, card number and amount; the pairs of one
// account share one reconciliation number.

#include <QHash>
#include <QString>
#include <deque>
#include <functional>

class Sesion;
class Recordset;

class ConciliacionAutomatica {
public:
    // `recargar` reloads the main list once the pass has finished.
    ConciliacionAutomatica(Sesion& sesion, std::function<void()> recargar);

    void Ejecutar();

    // Pairs written by the last run.
    int Conciliados() const { return conciliados_; }

    // Pairs kept in one transaction before it is committed, so that a crash
    // loses at most this many and never half a pair.
    static constexpr int ParesPorTransaccion = 2000;

private:
    bool Confirmar() const;
    long NumeroSiguiente() const;
    bool Cancelado(const QString& cuenta);
    void BuscarYGrabar(const Recordset& venta, const QString& cuenta);
    void LeerCobros(const QString& cuenta);
    static QString ClaveCobro(const QString& tarjeta, qint64 diezmilesimos);
    bool GrabarPar(const QString& cuenta, const QString& idVenta, const QString& idCobro);
    void ConfirmarTramo();
    void AvisarFalla();

    Sesion& sesion_;
    std::function<void()> recargar_;

    long numero_ = 0;
    long numeroConCabecera_ = 0;
    int secuencia_ = 0;
    int conciliados_ = 0;
    QString listaNumeros_;
    int largoBarra_ = 0;
    int paresEnTransaccion_ = 0;
    bool fallaGrabacion_ = false;
    // The open collections of one account, by card and amount, oldest first;
    // read again in each transaction so that they are what it sees.
    QHash<QString, std::deque<QString>> cobros_;
    QString cuentaDeCobros_;
    bool cobrosLeidos_ = false;
};
