#pragma once
// "Sugerir": for one movement checked on one side of the workbench, the
// movements of the other side, same account, whose amounts add up to its
// amount within the rounding tolerance. Amounts are summed exactly (Moneda);
// only the movements nearest in date take part, so that the answer stays
// within a second. Among several groups that add up, the one whose dates lie
// nearest wins. Nothing here writes: the operator decides with "Aplicar".

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "Moneda.h"

class SugerenciaGrupo {
public:
    // Candidates beyond this many, by date nearness, are left out.
    static constexpr int MaximoCandidatos = 30;

    struct Movimiento {
        QString Cuenta;
        QDateTime Fecha; // invalid: counted as the farthest of all
        Moneda Importe;
    };

    // A group found. Filas are indices into the movements given, nearest
    // date first; Distancia is the sum of their distances in seconds to the
    // checked movement's date.
    struct Grupo {
        std::vector<int> Filas;
        Moneda Suma;
        std::int64_t Distancia = 0;
    };

    // Distance in seconds between two dates, the farthest for a missing one.
    static std::int64_t DistanciaEntre(const QDateTime& a, const QDateTime& b);

    // The movements of `otros` that may take part: same account (letter case
    // ignored), the MaximoCandidatos nearest in date (ties: list order),
    // nearest first.
    static std::vector<int> Candidatos(const Movimiento& marcado,
                                       const std::vector<Movimiento>& otros);

    // The group of at least one candidate whose sum differs from the checked
    // amount by at most `tolerancia` and whose dates are nearest: the
    // smallest sum of distances, then the fewest movements, then the one
    // that leaves out the farthest candidate where two groups differ.
    // Nothing when no group adds up.
    static std::optional<Grupo> Buscar(const Movimiento& marcado,
                                       const std::vector<Movimiento>& otros, Moneda tolerancia);
};
