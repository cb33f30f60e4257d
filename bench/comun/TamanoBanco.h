#pragma once
// The size of a benchmark's data from its first argument: a small number is
// a scale of the default (scripts/bench 0.1), a larger one the number of
// rows itself; nothing, a flag or a non-positive value keeps the default.

int TamanoBanco(int argc, char** argv, int porDefecto);
