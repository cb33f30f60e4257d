#pragma once
// The record of every automatic pass (its number, user, start and end, the
// parameters it ran with, the pairs it wrote and under which reconciliation
// numbers), so that a wrong run can be listed and undone whole.

#include <QDateTime>
#include <QMap>
#include <QString>
#include <vector>

class Sesion;

class RegistroPases {
public:
    static constexpr const char* Tabla = "MV_PASES_CONCILIACION";

    explicit RegistroPases(Sesion& sesion);

    // While a pass runs: its start, each pairing it wrote, and the record
    // written inside the transaction that commits those pairings, so that
    // the record and the pairs are kept or lost together. Nothing is
    // written before the first pairing.
    void Iniciar(const QString& parametros);
    // `desde` and `hasta`: the detail rows written (their IDs only grow).
    void Anotar(long numero, qint64 desde, qint64 hasta, int pares = 1);
    bool Guardar();
    long Numero() const { return numero_; }

    // One recorded run, as listed.
    struct Pase {
        long Numero = 0;
        QString Usuario;
        QString Inicio;
        QString Fin;
        QString Parametros;
        long Pares = 0;
        QString Conciliaciones;
        QString Deshecho;
    };
    // Every run, oldest first; false when the record could not be read.
    bool Listar(std::vector<Pase>& pases, QString& error);

    // Undoes every pairing of run `numero` in one transaction: refused,
    // with the reason in `mensaje`, when the run does not exist, was undone
    // already or any of its reconciliations is finalised. On success
    // `mensaje` says what was undone.
    enum class Resultado { Deshecho, Rechazado, Fallido, NoConfirmado };
    Resultado Deshacer(long numero, QString& mensaje);
    // The same, as the operator orders it: asked first, answered with a
    // message.
    Resultado DeshacerConfirmado(long numero);

    // The reconciliation numbers of a recorded list, "6:101-103 7:104-104"
    // (number: first and last detail row written), for a reader.
    static QString Numeros(const QString& conciliaciones);

private:
    struct Tramo {
        qint64 Desde = 0;
        qint64 Hasta = 0;
    };
    static QString Ahora();
    QString Texto() const;
    static QMap<long, Tramo> Leer(const QString& conciliaciones);

    Sesion& sesion_;
    long numero_ = 0;
    QString usuario_;
    QString inicio_;
    QString parametros_;
    long pares_ = 0;
    QMap<long, Tramo> tramos_;
};
