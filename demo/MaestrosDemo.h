#pragma once
// The suite's masters and settings of the demo company: accounts, business
// units, users, parameters, fiscal years, voucher types and series, and a few
// rows for every default look-up.

class BaseSqlite;

class MaestrosDemo {
public:
    explicit MaestrosDemo(BaseSqlite& base) : base_(base) {}
    void Escribir();

private:
    void Cuentas();
    void Unidades();
    void Usuarios();
    void Parametros();
    void Ejercicios();
    void Comprobantes();
    void Asientos();
    void Consultas();
    void Sinonimos();

    BaseSqlite& base_;
};
