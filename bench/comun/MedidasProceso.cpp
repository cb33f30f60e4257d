#include "MedidasProceso.h"

#include <cstdio>
#include <cstring>
#include <malloc.h>

namespace MedidasProceso {

namespace {

long long Campo(const char* archivo, const char* nombre) {
    std::FILE* f = std::fopen(archivo, "r");
    if (!f)
        return -1;
    char linea[256];
    long long valor = -1;
    const size_t largo = std::strlen(nombre);
    while (std::fgets(linea, sizeof linea, f)) {
        if (std::strncmp(linea, nombre, largo) == 0) {
            std::sscanf(linea + largo, "%lld", &valor);
            break;
        }
    }
    std::fclose(f);
    return valor;
}

} // namespace

void ReiniciarPico() {
    // What earlier stretches freed goes back to the system first, so that
    // the new peak starts from what is really held.
    malloc_trim(0);
    // "5" resets the peak resident set size (Linux 4.0 and later).
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

double PicoMiB() {
    const long long kib = Campo("/proc/self/status", "VmHWM:");
    return kib < 0 ? -1.0 : static_cast<double>(kib) / 1024.0;
}

long long BytesEscritos() {
    return Campo("/proc/self/io", "write_bytes:");
}

bool Opcion(int argc, char** argv, const char* nombre) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], nombre) == 0)
            return true;
    return false;
}

} // namespace MedidasProceso
