#pragma once
// Which open collection the automatic pass gives a sale, under the company's
// parameters: any of the same card and amount (the oldest, as always), only
// one within some days of the sale's purchase date (the nearest), or only a
// pair that leaves no doubt (one sale, one collection, each matching only
// the other).

#include <QHash>
#include <QSet>
#include <QString>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

class Sesion;
class QVariant;

class EleccionCobro {
public:
    // The parameters of the company that change the choice; both absent,
    // the pass pairs as it always did.
    struct Parametros {
        bool SoloUnicos = false;
        std::optional<int> DiasFecha;
        bool Activos() const { return SoloUnicos || DiasFecha.has_value(); }
        // As recorded with a run: "ConcAutoSoloUnicos=SI ConcAutoDiasFecha=3".
        QString Texto() const;
    };
    static constexpr const char* ClaveSoloUnicos = "ConcAutoSoloUnicos";
    static constexpr const char* ClaveDiasFecha = "ConcAutoDiasFecha";
    // False, with the operator's message in `error`, when a value is not
    // one the pass can use.
    static bool Leer(Sesion& sesion, Parametros& parametros, QString& error);

    // The card and amount of a movement as the pass compares them.
    using Clave = std::pair<QString, qint64>;
    static Clave ClaveDe(const QVariant& tarjeta, const QVariant& importe);
    // The same, none when the card or the amount is missing: such a
    // movement equals nothing.
    static std::optional<Clave> ClaveCompleta(const QVariant& tarjeta, const QVariant& importe);

    EleccionCobro(Sesion& sesion, Parametros parametros);

    const Parametros& Usados() const { return parametros_; }

    // What the choice needs of one account's open movements is handed over
    // by the pass from its own reads: whether it needs them for `cuenta`
    // (a parameter is on and that account is not the one judged already),
    // then each open movement, then the judgement. The account is judged as
    // it was first read: removing a sure pair leaves the others as they
    // were, and a movement another station adds meanwhile waits for the
    // next pass.
    bool Necesita(const QString& cuenta) const;
    void Iniciar(const QString& cuenta);
    // `clave` is the movement's card and amount as ClaveCompleta gives them.
    void Agregar(bool venta, qint64 id, const std::optional<Clave>& clave, const QVariant& fecha);
    void Juzgar();

    // The position in `cola` (open collections of the sale's card and
    // amount, oldest first) of the one the sale takes; none when it takes
    // none.
    std::optional<size_t> Elegir(const std::deque<qint64>& cola, qint64 venta);

    // Sales left open because more than one collection could be theirs, or
    // their only one could be another sale's too.
    int Ambiguos() const { return ambiguos_; }

    // The sales of an account that the pass leaves open for that doubt, as
    // it would judge them now.
    static QSet<qint64> VentasAmbiguas(Sesion& sesion, const QString& cuenta,
                                       const Parametros& parametros);

    // The closing line that counts the doubtful sales.
    static QString AvisoAmbiguos(int cantidad);

private:
    // The same judgement from a read of its own (for a reader outside the pass).
    void Preparar(const QString& cuenta);
    bool Coinciden(const std::optional<qint64>& venta, const std::optional<qint64>& cobro) const;

    Sesion& sesion_;
    Parametros parametros_;
    bool preparada_ = false;
    QString cuenta_;
    // Purchase day of each open movement of the account, when dates count.
    QHash<qint64, std::optional<qint64>> dias_;
    // Sale -> its only collection, when that collection is its only one too.
    QHash<qint64, qint64> unicos_;
    QSet<qint64> dudosos_;
    int ambiguos_ = 0;
    struct Lado {
        qint64 Id = 0;
        std::optional<qint64> Dia;
    };
    // Each open movement of the account handed over, while only sure pairs
    // count: gathered by card and amount when judged (sorted rather than
    // hashed into groups, which would cost two allocations for each).
    struct Entrada {
        size_t Hash = 0;
        Clave Llave;
        bool Venta = false;
        Lado Movimiento;
        int Coincidencias = 0;
        // The other side's entry it matched last.
        size_t Unica = 0;
    };
    std::vector<Entrada> entradas_;
    void JuzgarGrupo(size_t desde, size_t cobros, size_t hasta);
};
