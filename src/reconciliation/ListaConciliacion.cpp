/*
 * Keeps a reconciliation list's rows and their totals: fixed column headings, sorting by one
 * column's text, finding the rows of a group, and the sums of marked and unmarked amounts.
 * Totalizar rebuilds both sums from scratch, and CambiarMarca then adjusts them row by row, so the
 * sums stay right only while marks change through CambiarMarca after a Totalizar.
 */
#include "ListaConciliacion.h"

#include <algorithm>

const std::array<QString, 10>& ListaConciliacion::Encabezados() {
    static const std::array<QString, 10> encabezados = {QString(),
                                                        QStringLiteral("Fecha"),
                                                        QStringLiteral("Socio"),
                                                        QStringLiteral("Cupon"),
                                                        QStringLiteral("Autorizacion"),
                                                        QStringLiteral("Importe"),
                                                        QStringLiteral("Lote"),
                                                        QStringLiteral("U.Neg."),
                                                        QStringLiteral("ID"),
                                                        QStringLiteral("ConciliadoCon")};
    return encabezados;
}

void ListaConciliacion::Ordenar(int columna, bool ascendente) {
    // A column outside the ten headings leaves the order untouched.
    if (columna < 0 || columna >= static_cast<int>(Encabezados().size()))
        return;
    // Comparison is on cell text, not value, so "10" sorts before "9". The stable sort keeps tied
    // rows in their previous order.
    std::stable_sort(Filas.begin(), Filas.end(),
                     [columna, ascendente](const FilaConciliacion& a, const FilaConciliacion& b) {
                         const int orden =
                             a.Celdas[columna].compare(b.Celdas[columna], Qt::CaseInsensitive);
                         return ascendente ? orden < 0 : orden > 0;
                     });
}

std::vector<int> ListaConciliacion::FilasDelGrupo(int grupo) const {
    std::vector<int> indices;
    for (int i = 0; i < static_cast<int>(Filas.size()); ++i)
        if (Filas[i].Grupo() == grupo)
            indices.push_back(i);
    return indices;
}

void ListaConciliacion::Totalizar() {
    SumaConciliado = Moneda();
    SumaNoConciliado = Moneda();
    for (const FilaConciliacion& fila : Filas)
        (fila.Marcada ? SumaConciliado : SumaNoConciliado) += fila.Importe;
}

void ListaConciliacion::CambiarMarca(int fila, bool marcada) {
    // at() throws std::out_of_range for a bad row index.
    FilaConciliacion& f = Filas.at(fila);
    // Returning here keeps an unchanged mark from moving the amount twice.
    if (f.Marcada == marcada)
        return;
    f.Marcada = marcada;
    if (marcada) {
        SumaConciliado += f.Importe;
        SumaNoConciliado -= f.Importe;
    } else {
        SumaConciliado -= f.Importe;
        SumaNoConciliado += f.Importe;
    }
}
