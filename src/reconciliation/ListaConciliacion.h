#pragma once
// One list of the workbench (sale coupons on the left, collections on the
// right) without any widget: its rows, their check marks and group numbers,
// and the two running totals shown under it.

#include <QString>
#include <array>
#include <vector>

#include "Moneda.h"

// Group number of a row that belongs to no pairing.
constexpr int GrupoLibre = 64;

struct FilaConciliacion {
    // Cells in column order: 0 group, 1 date, 2 card, 3 coupon, 4 authorisation,
    // 5 amount as shown, 6 batch, 7 business unit, 8 ID, 9 CONCILIADOCON.
    std::array<QString, 10> Celdas;
    // The amount of cell 5 as read back from its text, kept so that totals
    // need not parse it again.
    Moneda Importe;
    bool Marcada = false;
    bool Roja = false;

    int Grupo() const { return grupo_; }
    void FijarGrupo(int grupo) {
        grupo_ = grupo;
        Celdas[0] = QString::number(grupo);
    }
    bool Emparejada() const { return Grupo() != GrupoLibre; }
    const QString& Id() const { return Celdas[8]; }
    // Picture of the group: its number, 1 past the 64 pictures there are.
    int Icono() const { return Grupo() > GrupoLibre ? 1 : Grupo(); }

private:
    int grupo_ = GrupoLibre;
};

class ListaConciliacion {
public:
    enum Columna : int {
        ColGrupo = 0,
        ColFecha,
        ColSocio,
        ColCupon,
        ColAutorizacion,
        ColImporte,
        ColLote,
        ColUNegocio,
        ColId,
        ColConciliadoCon,
    };
    static const std::array<QString, 10>& Encabezados();

    std::vector<FilaConciliacion> Filas;
    // Texts of "Conciliado:" and "No Conciliado:".
    QString TotalConciliado;
    QString TotalNoConciliado;
    // The same sums, exact.
    Moneda SumaConciliado;
    Moneda SumaNoConciliado;

    // Recomputes both sums from the rows' check marks.
    void Totalizar();
    // Moves one row's amount between the sums as its check mark changes.
    void CambiarMarca(int fila, bool marcada);

    // Sorts by the text of one column (letter case ignored); rows that tie
    // keep their order.
    void Ordenar(int columna, bool ascendente);
    // Indices of the rows of a group.
    std::vector<int> FilasDelGrupo(int grupo) const;
};
