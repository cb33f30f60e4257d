#pragma once
// The automatic pass (F6): every open sale coupon is paired with one open
// collection of the same account, card number and amount; the pairs of one
// account share one reconciliation number.

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class Sesion;
class Recordset;
class EleccionCobro;
class RegistroPases;

class ConciliacionAutomatica {
public:
    // `recargar` reloads the main list once the pass has finished.
    ConciliacionAutomatica(Sesion& sesion, std::function<void()> recargar);
    ~ConciliacionAutomatica();

    void Ejecutar();

    // Pairs written by the last run.
    int Conciliados() const { return conciliados_; }

    // Pairs are committed a stretch at a time, so that a crash loses at most
    // one stretch of pairs (never half a pair). Each commit writes again
    // every page its stretch touched, and a pass walks the register account
    // by account, whose rows share its pages: short stretches write the
    // same pages many times over. So a stretch lasts while nobody else wants
    // the lock, up to the longest below; when another station waits (the
    // engine tells, looked at this often), the stretch ends and the pass
    // pauses before the next one, so that the other station gets in well
    // within its wait of five seconds.
    static constexpr int MilisegundosMaximosPorTransaccion = 60000;
    static constexpr int MilisegundosEntreRevisiones = 50;
    static constexpr int MilisegundosParaCeder = 200;
    // On an engine that cannot tell whether anyone waits, a stretch ends
    // after this long, well within the other station's wait.
    static constexpr int MilisegundosPorTransaccion = 3000;
    // A shorter stretch, for a run that must cross commits with few pairs.
    void ParesPorTramo(int pares) { paresPorTramo_ = pares; }

    // On an engine that writes in groups, the pairs found are written a
    // group at a time: their detail rows together, then their movements,
    // each group whole or not at all.
    static constexpr int ParesPorGrupo = 1000;
    // A smaller group, for a run that must cross several with few pairs.
    void ParesPorGrupoDe(int pares) { paresPorGrupo_ = pares; }
    // Each pair with its own statements, as on an engine without groups
    // (SQL Server), whatever the engine.
    void UnoAUno() { unoAUno_ = true; }

    // One account's open sales are read this many at a time, in key order:
    // what the pass holds is one stretch, the keys of one account's open
    // sales and that account's collections. When the choice judges the
    // account, it holds the account's sales whole, as the choice does.
    static constexpr int VentasPorTramo = 2000;
    void VentasPorTramoDe(int ventas) { ventasPorTramo_ = ventas; }

private:
    friend class EleccionCobro;
    bool Confirmar() const;
    std::vector<QStringList> CuentasConVentas() const;
    // When the choice judges the account, the read that hands it the
    // account's open sales keeps what the pass needs of each, and the pass
    // walks them from there rather than reading them all again: a sale that
    // another station paired meanwhile is met by the write, which only takes
    // open movements.
    struct VentaLeida {
        qint64 Id = 0;
        QString Cuenta;
        std::pair<QString, qint64> Clave;
    };
    // The keys of the account's open sales; when the choice judges it, none,
    // and the sales themselves in `leidas`.
    std::vector<qint64> VentasDeCuenta(const QStringList& variantes,
                                       std::vector<VentaLeida>& leidas);
    void TramoDeVentas(const std::vector<qint64>& ids, size_t desde, Recordset& ventas) const;
    bool RecorrerCuenta(const QStringList& variantes);
    // Stands for a missing (NULL) account among an account's spellings.
    static inline const QString CuentaNula = QStringLiteral("\x01NULL");
    long NumeroSiguiente() const;
    std::optional<bool> EscribirCabecera(const QString& cuenta);
    bool Cancelado(const QString& cuenta);
    using ClaveCobro = std::pair<QString, qint64>;
    // One sale of the account under way; false when the operator cancelled.
    bool PasarVenta(const QString& idVenta, const QString& cuenta, const ClaveCobro& clave);
    void BuscarYGrabar(const QString& idVenta, const ClaveCobro& clave, const QString& cuenta);
    // Pairs one sale with the oldest open collection of its key, writing
    // each try on its own (the path of the embedded engine).
    void GrabarUnoAUno(const QString& cuenta, const ClaveCobro& clave, const QString& idVenta);
    void LeerCobros(const QString& cuenta);
    static QString TarjetaComparable(const QString& tarjeta);
    // Writes the pairs held for the group; a movement of it that another
    // station took meanwhile undoes the group, whose pairs are then written
    // one by one as on the embedded engine.
    void VolcarGrupo();
    enum class Grupo { Grabado, Tomado, Fallido };
    Grupo GrabarGrupo(const QString& cuenta);
    enum class Par { Grabado, VentaTomada, CobroTomado, Fallido };
    Par GrabarPar(const QString& cuenta, const QString& idVenta, const QString& idCobro);
    bool IniciarTramo();
    bool TramoCumplido();
    // Commits the stretch under way; false when none is open or the commit
    // failed.
    bool Comprometer();
    void ConfirmarTramo(int pares = 1);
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
    qint64 inicioTramo_ = 0;
    qint64 revisarEn_ = 0;
    // The stretch ended because another station waits: let it in first.
    bool ceder_ = false;
    // Once the stretch is found due it stays due until it ends: a check
    // made again right after (the group just written) must not undo it.
    bool tramoCumplido_ = false;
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
    // The account's sales were handed to the choice; its collections go
    // with the first read of them.
    bool juzgarCuenta_ = false;
    // The pairs found and not yet written, in the order found (grouped
    // writes only), with the account they belong to.
    struct ParPendiente {
        QString Venta;
        qint64 Cobro = 0;
        ClaveCobro Clave;
    };
    std::vector<ParPendiente> pendientes_;
    QString cuentaPendiente_;
    bool enGrupo_ = false;
    int paresPorGrupo_ = ParesPorGrupo;
    bool unoAUno_ = false;
    std::unique_ptr<EleccionCobro> eleccion_;
    std::unique_ptr<RegistroPases> registro_;
    int ventasPorTramo_ = VentasPorTramo;
    // The condition on the account under way (its spellings).
    QString condicionCuenta_;
};
