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
    // Right rows sharing one key, in list order, with two skip chains: past
    // checked rows, and past rows checked or already red.
    struct Cubeta {
        std::vector<int> filas;
        std::vector<int> sigVivas;
        std::vector<int> sigSinPintar;
    };
    // The keys of one row: per chosen field, and all of them joined.
    struct Claves {
        std::array<QString, CantidadCampos> PorCampo;
        QString Compuesta;
    };
    QString Clave(int campo, const QString& celda) const;
    void LeerClaves(const FilaConciliacion& fila, Claves& claves) const;
    int PrimeraViva(Cubeta& cubeta, int desde) const;
    int PrimeraSinPintar(Cubeta& cubeta, int desde) const;
    bool PintarParciales(int i, int limite);

    ListaConciliacion& izquierda_;
    ListaConciliacion& derecha_;
    Campos campos_;
    std::vector<int> elegidos_;
};
