#pragma once
// The floors' write-back of a pass, straight on the SQLite C API: a header
// per account, then per pair its detail row and its two movements, each by a
// single-row prepared statement. The caller holds the transaction.

#include <sqlite3.h>

class EscrituraParesPiso {
public:
    explicit EscrituraParesPiso(sqlite3* base);
    ~EscrituraParesPiso();
    EscrituraParesPiso(const EscrituraParesPiso&) = delete;
    EscrituraParesPiso& operator=(const EscrituraParesPiso&) = delete;

    // A new reconciliation number for `cuenta`; the pairs after it go under it.
    void Cabecera(const char* cuenta);
    // One pair under the current number: its detail row and both movements.
    void Par(sqlite3_int64 venta, sqlite3_int64 cobro);

private:
    void Marcar(sqlite3_int64 detalle, sqlite3_int64 id);

    sqlite3* base_;
    sqlite3_stmt* cabecera_ = nullptr;
    sqlite3_stmt* detalle_ = nullptr;
    sqlite3_stmt* marcar_ = nullptr;
    int numero_ = 0;
    int secuencia_ = 0;
};
