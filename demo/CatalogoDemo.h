#pragma once
// The demo company's fixed catalogue: card accounts, stores and users. Both
// the master tables and the generated movements are built from it.

#include <array>

namespace CatalogoDemo {

struct Tarjeta {
    const char* Cuenta;
    const char* Descripcion;
    const char* CodigoOpcional;
    const char* CodigoTarjeta; // card code in the stores' files
    const char* Prefijo;       // first digits of its card numbers
    int Digitos;
    int CuotasMaximas;
    int Peso;         // share of the sales, in percent
    int DemoraMinima; // days from sale to credit
    int DemoraMaxima;
};

inline constexpr std::array<Tarjeta, 6> Tarjetas{{
    {"113001", "TARJETA VISA", "VISA", "VI", "4", 16, 12, 35, 2, 9},
    {"113002", "TARJETA MASTERCARD", "MASTER", "MC", "5", 16, 12, 25, 2, 9},
    {"113003", "TARJETA NARANJA", "NARANJA", "NA", "589562", 16, 12, 18, 5, 16},
    {"113004", "TARJETA ARGENCARD", "ARGENCARD", "AR", "501105", 16, 6, 7, 3, 12},
    {"113005", "TARJETA AMERICAN EXPRESS", "AMEX", "AX", "37", 15, 1, 8, 4, 14},
    {"113006", "TARJETA CABAL", "CABAL", "CB", "6042", 16, 6, 7, 3, 12},
}};

struct Local {
    const char* Codigo;
    const char* Descripcion;
};

inline constexpr std::array<Local, 4> Locales{{
    {"A001", "LOCAL CENTRO - FLORIDA 520"},
    {"A002", "LOCAL PALERMO - SANTA FE 3253"},
    {"A003", "LOCAL QUILMES - RIVADAVIA 140"},
    {"A004", "LOCAL ROSARIO - CORDOBA 1147"},
}};

// The unit of the head office, which is not a store.
inline constexpr const char* UnidadCentral = "C001";

// The one administrator; scripts/demo signs in as this user.
inline constexpr const char* Administrador = "SUPERVISOR";

struct Usuario {
    const char* Nombre;
    const char* Unegocio;
    int Administrador;
};

inline constexpr std::array<Usuario, 5> Usuarios{{
    {"SUPERVISOR", "C001", 1},
    {"OPERADOR", "C001", 0},
    {"MGONZALEZ", "A001", 0},
    {"JPEREZ", "A002", 0},
    {"LFERNANDEZ", "A004", 0},
}};

// Voucher type the coupon window proposes, and its counter-account.
inline constexpr const char* TipoComprobanteCupones = "CPTJ";
inline constexpr const char* CuentaVentas = "411001";

} // namespace CatalogoDemo
