#pragma once
// What a stretch of a benchmark cost the process beyond its time: the peak
// of its resident memory (VmHWM, reset between stretches) and the bytes it
// made the kernel write to disk (/proc/self/io).

namespace MedidasProceso {

// Starts a new peak at the memory resident now.
void ReiniciarPico();
// The peak since the last reset, in MiB; negative when it cannot be read.
double PicoMiB();
// The bytes written to storage so far; negative when it cannot be read.
long long BytesEscritos();
// The flag `nombre` among the arguments.
bool Opcion(int argc, char** argv, const char* nombre);

} // namespace MedidasProceso
