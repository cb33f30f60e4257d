/*
 * Answers message boxes without a window, printing them first when asked, and runs pending Qt
 * events on request.
 */
#include "DialogosBanco.h"

#include <QCoreApplication>
#include <cstdio>

#include "Vb.h"

int DialogosBanco::Mensaje(const QString& texto, int botones, const QString& titulo) {
    if (mostrar_)
        std::fprintf(stderr, "mensaje: %s: %s\n", qPrintable(titulo), qPrintable(texto));
    const int conjunto = botones & Vb::MascaraBotones;
    // Any Yes/No set, with or without Cancel, answers Yes; every other set answers Ok.
    return conjunto == Vb::SiNo || conjunto == Vb::SiNoCancelar ? Vb::Si : Vb::Ok;
}

void DialogosBanco::ProcesarEventos() {
    QCoreApplication::processEvents();
}
