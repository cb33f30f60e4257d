/*
 * Writes reconciliation results with three statements prepared once and reused. Cabecera opens a
 * numbered header, and each Par after it adds a detail row numbered in sequence and marks its two
 * movements as reconciled against that row.
 */
#include "EscrituraParesPiso.h"

#include <cstdio>

EscrituraParesPiso::EscrituraParesPiso(sqlite3* base) : base_(base) {
    sqlite3_prepare_v2(base, "INSERT INTO V_MV_TARJETAS_CONC (ID,CUENTA,FECHA) VALUES (?,?,?)", -1,
                       &cabecera_, nullptr);
    sqlite3_prepare_v2(base,
                       "INSERT INTO V_MV_TARJETASCON_DET (IDCONC,SECUENCIA,IZQUIERDA,DERECHA) "
                       "VALUES (?,?,?,?)",
                       -1, &detalle_, nullptr);
    sqlite3_prepare_v2(base,
                       "UPDATE V_MV_TARJETAS SET CONCILIACION=1, FhConciliacion=?, "
                       "CONCILIADOCON=? WHERE ID=?",
                       -1, &marcar_, nullptr);
}

EscrituraParesPiso::~EscrituraParesPiso() {
    sqlite3_finalize(cabecera_);
    sqlite3_finalize(detalle_);
    sqlite3_finalize(marcar_);
}

void EscrituraParesPiso::Cabecera(const char* cuenta) {
    // Numbers start at 1, since numero_ starts at 0 and is raised before binding.
    sqlite3_bind_int(cabecera_, 1, ++numero_);
    sqlite3_bind_text(cabecera_, 2, cuenta, -1, SQLITE_STATIC);
    sqlite3_bind_text(cabecera_, 3, "2026-12-13 00:00:00", -1, SQLITE_STATIC);
    sqlite3_step(cabecera_);
    sqlite3_reset(cabecera_);
    // Each header restarts its detail sequence, so its first pair gets 1.
    secuencia_ = 0;
}

void EscrituraParesPiso::Par(sqlite3_int64 venta, sqlite3_int64 cobro) {
    // 24 bytes hold any 64-bit id in decimal, sign and terminator included.
    char izquierda[24];
    char derecha[24];
    std::snprintf(izquierda, sizeof izquierda, "%lld", static_cast<long long>(venta));
    std::snprintf(derecha, sizeof derecha, "%lld", static_cast<long long>(cobro));
    sqlite3_bind_int(detalle_, 1, numero_);
    sqlite3_bind_int(detalle_, 2, ++secuencia_);
    // SQLITE_STATIC is enough here because both buffers live until the step and reset below have
    // run.
    sqlite3_bind_text(detalle_, 3, izquierda, -1, SQLITE_STATIC);
    sqlite3_bind_text(detalle_, 4, derecha, -1, SQLITE_STATIC);
    sqlite3_step(detalle_);
    sqlite3_reset(detalle_);
    // The rowid of the detail row just inserted is what both movements point to.
    const sqlite3_int64 detalle = sqlite3_last_insert_rowid(base_);
    Marcar(detalle, venta);
    Marcar(detalle, cobro);
}

void EscrituraParesPiso::Marcar(sqlite3_int64 detalle, sqlite3_int64 id) {
    // Every marked movement gets the same fixed reconciliation time.
    sqlite3_bind_text(marcar_, 1, "2026-12-13 10:22:00", -1, SQLITE_STATIC);
    sqlite3_bind_int64(marcar_, 2, detalle);
    sqlite3_bind_int64(marcar_, 3, id);
    sqlite3_step(marcar_);
    sqlite3_reset(marcar_);
}
