#pragma once
// A statement of a floor's own, run through SQLite's C API: a floor that
// could not set itself up measures nothing, so a failure ends the benchmark.

struct sqlite3;

void EjecutarC(sqlite3* base, const char* sql);
