#pragma once
// A scripted Dialogos for tests: records every call and answers from queues,
// so a test can state "the operator saw this title and this text, answered Yes".
// Without a scripted answer it takes the safe way out (No, Cancel, Abort).

#include <QDate>
#include <QList>
#include <QQueue>
#include <QString>
#include <functional>
#include <optional>

#include "Dialogos.h"

struct LlamadaDialogo {
    QString Tipo; // "Mensaje", "Entrada", "Acceso", "Progreso", "Avance", "Fecha", "Archivo", ...
    QString Titulo;
    QString Texto;
    int Botones = 0;
};

class DialogosGuion : public Dialogos {
public:
    // Answers, consumed in order.
    QQueue<int> Respuestas;
    QQueue<std::optional<QString>> Entradas;
    QQueue<std::optional<DatosAcceso>> Accesos; // nullopt = "Cancelar"
    QQueue<std::optional<QDate>> Fechas;
    QQueue<QString> Archivos;
    // Set to make AvanzarProgreso report a cancel after this many calls (-1 never).
    int CancelarTrasAvances = -1;
    // Runs at each step of a progress window, with the count of steps so far
    // (what happens elsewhere, or how slow the machine is, while it runs).
    std::function<void(int)> AlAvanzar;
    // Runs when a message is shown, before it is answered (what happens
    // elsewhere while the operator reads it).
    std::function<void(const LlamadaDialogo&)> AlMostrarMensaje;

    QList<LlamadaDialogo> Llamadas;
    // What the access dialog showed each time it opened.
    QList<DatosAcceso> AccesosMostrados;
    QStringList DocumentosAbiertos;
    // False: no viewer can be started (the paths are still recorded).
    bool HayVisor = true;
    // Runs while the date picker would be on screen, as AlMostrarMensaje
    // does for a message: a test may show a real modal dialog in its place.
    std::function<void(const LlamadaDialogo&)> AlElegirFecha;

    QList<LlamadaDialogo> Mensajes() const;
    // The text of the only message shown (fails the test helper-side when
    // there was not exactly one: returns "<n mensajes>").
    QString UnicoMensaje() const;

    int Mensaje(const QString& texto, int botones, const QString& titulo) override;
    std::optional<QString> Entrada(const QString& indicacion, const QString& titulo,
                                   const QString& inicial) override;
    bool PedirDatosAcceso(DatosAcceso& datos) override;
    void MostrarProgreso(const QString& titulo, bool permiteCancelar) override;
    void AvanzarProgreso(bool& cancelar, const QString& texto1, const QString& texto2,
                         const QString& texto3) override;
    void ActivarProgreso(bool activo) override;
    void CerrarProgreso() override;
    std::optional<QDate> ElegirFecha(const QDate& inicial) override;
    QString ElegirArchivo(const QString& titulo, const QString& filtro) override;
    bool AbrirDocumento(const QString& ruta) override;

private:
    int avances_ = 0;
};
