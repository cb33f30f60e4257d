#pragma once
// The automatic pass (F6): every open sale coupon is paired with one open
// collection of the same account, card number and amount; the pairs of one
// account share one reconciliation number.

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <deque>
#include <functional>
#include <limits>

class Sesion;
class Recordset;

class ConciliacionAutomatica {
public:
    // `recargar` reloads the main list once the pass has finished.
    ConciliacionAutomatica(Sesion& sesion, std::function<void()> recargar);

    void Ejecutar();

    // Pairs written by the last run.
    int Conciliados() const { return conciliados_; }

    // A transaction is committed after this long, so that a crash loses at
    // most one stretch of pairs (never half a pair). Each commit writes again
    // every page its stretch touched (a pass over many rows touches most of
    // the movement indexes), so stretches are long; but a stretch holds the
    // write lock, and another station waits for it five seconds at most, so
    // each stretch ends well before that.
    static constexpr int MilisegundosPorTransaccion = 3000;
    // A shorter stretch, for a run that must cross commits with few pairs.
    void ParesPorTramo(int pares) { paresPorTramo_ = pares; }

private:
    bool Confirmar() const;
    long NumeroSiguiente() const;
    bool Cancelado(const QString& cuenta);
    void BuscarYGrabar(const Recordset& venta, const QString& cuenta);
    void LeerCobros(const QString& cuenta);
    static QString TarjetaComparable(const QString& tarjeta);
    enum class Par { Grabado, VentaTomada, CobroTomado, Fallido };
    Par GrabarPar(const QString& cuenta, const QString& idVenta, const QString& idCobro);
    bool IniciarTramo();
    // Commits the stretch under way; false when none is open or the commit
    // failed.
    bool Comprometer();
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
    int paresPorTramo_ = std::numeric_limits<int>::max();
    QElapsedTimer tramo_;
    bool enTransaccion_ = false;
    // A write failed (other than a movement another station took): the
    // stretch under way is not committed and the pass ends in failure.
    bool fallaGrabacion_ = false;
    // The open collections of one account, by card and amount, oldest first;
    // read again in each transaction so that they are what it sees.
    QHash<std::pair<QString, qint64>, std::deque<qint64>> cobros_;
    // Where the sale's fields are in each row, found once.
    struct CamposVenta {
        int Cuenta = -1;
        int Socio = -1;
        int Importe = -1;
        int Id = -1;
    };
    CamposVenta campos_;
    QString cuentaDeCobros_;
    bool cobrosLeidos_ = false;
};
