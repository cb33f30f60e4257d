/*
 * Advances a 64-bit state by a fixed step and mixes it, so each value depends only on the seed and
 * the number of calls.
 */
#include "Azar.h"

std::uint64_t Azar::Siguiente() {
    estado_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = estado_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::int64_t Azar::Entre(std::int64_t desde, std::int64_t hasta) {
    // Entre(1, 100) makes ancho 100 and returns 1 plus the mixed value modulo 100.
    const auto ancho = static_cast<std::uint64_t>(hasta - desde) + 1;
    return desde + static_cast<std::int64_t>(Siguiente() % ancho);
}
