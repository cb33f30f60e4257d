#pragma once
// Finds, for each unchecked left row in list order, the first unchecked right
// row that coincides on every chosen field, and paints red the rows that
// coincide on some fields only: the outcome of comparing every left row with
// every right row, reached through hashes of the fields instead.
//
// Check marks only grow while it runs (a pair found is checked by the
// caller), which is what lets each bucket skip dead rows for good.

#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "ListaConciliacion.h"

class ComparadorListas {
public:
    static constexpr int CantidadCampos = 6;
    using Campos = std::array<bool, CantidadCampos>;

    // The list cell each comparison field reads.
    static int CeldaDelCampo(int campo);
    // Whether two cells are equal for a field (text ignoring case; the batch
    // as a number).
    static bool Coinciden(int campo, const QString& a, const QString& b);

    ComparadorListas(ListaConciliacion& izquierda, ListaConciliacion& derecha,
                     const Campos& campos);

    // `cancelado(i)` is asked before each left row; `pareja(i, j)` must check
    // both rows. False when the run was cancelled.
    bool Ejecutar(const std::function<bool(int)>& cancelado,
                  const std::function<void(int, int)>& pareja);

private:
    // Right rows grouped by one key (all chosen fields, or one field), laid
    // out flat: each key's rows in list order, then one sentinel slot. Two
    // skip chains over the slots jump past checked rows, and past rows
    // checked or already red.
    struct Indice {
        std::vector<int> Base;  // bucket -> first slot; one more at the end
        std::vector<int> Filas; // slot -> right row, -1 at the sentinels
        std::vector<int> SigVivas;
        std::vector<int> SigSinPintar;
        // First and sentinel slot of a bucket; an empty range for none (-1).
        std::pair<int, int> Rango(int cubeta) const;
    };
    // Builds the index from the bucket of each right row.
    static void Indexar(Indice& indice, const std::vector<int>& cubetaDe, int cubetas);
    int PrimeraViva(Indice& indice, int desde, int fin) const;
    int PrimeraSinPintar(Indice& indice, int desde, int fin) const;

    ListaConciliacion& izquierda_;
    ListaConciliacion& derecha_;
    Campos campos_;
    std::vector<int> elegidos_;
};
