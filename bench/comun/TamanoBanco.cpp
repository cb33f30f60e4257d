/*
 * Below 50 the argument scales the default, never under 1 (0.1 of 1000 gives 100); from 50 on it
 * is the row count itself.
 */
#include "TamanoBanco.h"

#include <algorithm>
#include <cstdlib>

int TamanoBanco(int argc, char** argv, int porDefecto) {
    if (argc < 2 || argv[1][0] == '-')
        return porDefecto;
    const double valor = std::atof(argv[1]);
    if (valor <= 0)
        return porDefecto;
    return valor < 50 ? std::max(1, static_cast<int>(porDefecto * valor)) : static_cast<int>(valor);
}
