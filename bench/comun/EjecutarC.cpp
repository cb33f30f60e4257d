/*
 * Runs one SQL text; on any error it prints the statement with SQLite's message and ends the
 * process with status 1.
 */
#include "EjecutarC.h"

#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

void EjecutarC(sqlite3* base, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(base, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, error);
        sqlite3_free(error);
        std::exit(1);
    }
}
