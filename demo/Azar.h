#pragma once
// A small generator with a fixed algorithm (splitmix64), so that the same
// seed gives the same demo database on every compiler and platform; the
// standard distributions are not specified bit for bit.

#include <cstdint>

class Azar {
public:
    explicit Azar(std::uint64_t semilla) : estado_(semilla) {}

    std::uint64_t Siguiente();
    // Whole number in [desde, hasta].
    std::int64_t Entre(std::int64_t desde, std::int64_t hasta);
    // True with the given chance in percent.
    bool Porcentaje(int probabilidad) { return Entre(1, 100) <= probabilidad; }

private:
    std::uint64_t estado_;
};
