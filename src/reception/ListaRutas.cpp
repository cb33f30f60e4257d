/*
 * Writes and reads the settlement window's list of account and path pairs, in the same order as
 * the rows.
 */
#include "ListaRutas.h"

namespace ListaRutas {

QString Armar(const std::vector<Entrada>& filas) {
    QString lista;
    for (const auto& [cuenta, ruta] : filas) {
        if (ruta.trimmed().isEmpty())
            continue;
        lista += cuenta + QLatin1Char('|') + ruta + QLatin1Char('*');
    }
    return lista;
}

std::vector<Entrada> Leer(const QString& lista) {
    std::vector<Entrada> entradas;
    qsizetype desde = 0;
    while (desde < lista.size()) {
        // For example, "101|C:\A*102|D:\B*" gives (101, C:\A) and then (102, D:\B), with desde
        // moving past each "*".
        const qsizetype barra = lista.indexOf(QLatin1Char('|'), desde);
        if (barra < 0)
            break;
        const qsizetype estrella = lista.indexOf(QLatin1Char('*'), barra + 1);
        if (estrella < 0)
            break;
        entradas.emplace_back(lista.mid(desde, barra - desde),
                              lista.mid(barra + 1, estrella - barra - 1));
        desde = estrella + 1;
    }
    return entradas;
}

} // namespace ListaRutas
