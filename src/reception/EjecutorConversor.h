#pragma once
// Starts the converter program in its own folder with one switch and waits
// for it, letting the window's events run meanwhile. The path is handed to
// the process as a program path, never as part of a command line.

#include <QString>
#include <functional>

struct ResultadoConversor {
    bool Iniciado = false;
    int Codigo = 0;
    // What went wrong, for the operator: why it did not start, or its own
    // error output when it ended badly.
    QString Detalle;

    bool Correcto() const { return Iniciado && Codigo == 0; }
};

class EjecutorConversor {
public:
    explicit EjecutorConversor(std::function<void()> procesarEventos)
        : procesarEventos_(std::move(procesarEventos)) {}

    // `modo` is "/A" (store files) or "/T" (settlements).
    ResultadoConversor Ejecutar(const QString& rutaPrograma, const QString& modo);

private:
    std::function<void()> procesarEventos_;
};
