#pragma once
// The one way logic reaches the operator. Windows install the Qt dialogs;
// tests install a scripted implementation that records every call; a headless
// run answers from its flags.

#include <QDate>
#include <QString>
#include <optional>

#include "ErrorEjecucion.h"

// Values exchanged with the access dialog "Control de Acceso".
struct DatosAcceso {
    QString Usuario;
    QString Contrasena;
    QString BaseDatos;
    QString Servidor;
    int Plataforma = 0; // 0 SQL Server, 1 ORACLE, 2 SQLite (archivo local), 3 PostgreSQL
};

class Dialogos {
public:
    virtual ~Dialogos() = default;

    // Message box: the button set and icon are the Vb:: values; returns the
    // Vb::Respuesta of the button chosen.
    virtual int Mensaje(const QString& texto, int botones, const QString& titulo) = 0;

    // Input box: empty optional when the operator cancels.
    virtual std::optional<QString> Entrada(const QString& indicacion, const QString& titulo,
                                           const QString& inicial = {}) = 0;

    // The access dialog; true when the operator pressed "Aceptar".
    virtual bool PedirDatosAcceso(DatosAcceso& datos) = 0;

    // Progress window. AvanzarProgreso sets `cancelar` when the operator asked
    // to stop; it is left untouched otherwise.
    virtual void MostrarProgreso(const QString& titulo, bool permiteCancelar) = 0;
    virtual void AvanzarProgreso(bool& cancelar, const QString& texto1, const QString& texto2,
                                 const QString& texto3) = 0;
    virtual void ActivarProgreso(bool activo) = 0;
    virtual void CerrarProgreso() = 0;

    // Pickers: empty optional / empty text when nothing was chosen.
    virtual std::optional<QDate> ElegirFecha(const QDate& inicial) = 0;
    virtual QString ElegirArchivo(const QString& titulo, const QString& filtro) = 0;

    // Report and spreadsheet viewers: the desktop's viewer for the file (or
    // its file manager for a folder); false when none could be started.
    virtual bool AbrirDocumento(const QString& ruta) = 0;

    // A file the program just wrote, in its viewer; when no viewer starts,
    // the operator is told where it went ("Se generó " + `queSeGenero` + the
    // path) and offered its folder.
    void MostrarDocumento(const QString& ruta, const QString& queSeGenero);

    // Lets pending window events run (long loops call it once per row).
    virtual void ProcesarEventos() {}

    // The component's error dialog: same contract as TratamientoErrores.
    // `botones` < 0 means none given (Abort/Retry/Ignore + critical). Returns
    // the answer, or 0 when the error object holds no error.
    int DialogoError(const ErrorEjecucion& error, int botones = -1, const QString& rutina = {});
};

// What a trapped routine does after the error dialog answered.
enum class Continuacion { Siguiente, Abandonar };

// Runs one step under the system's trap convention: the step returns an error
// object (Numero 0 when it succeeded); on failure the dialog is asked, 4 runs
// the step again, 5 goes on with the next step, anything else abandons.
template <typename Paso>
Continuacion EjecutarPaso(Dialogos& dialogos, const QString& rutina, Paso&& paso) {
    for (;;) {
        const ErrorEjecucion error = paso();
        if (!error.HayError())
            return Continuacion::Siguiente;
        const int respuesta = dialogos.DialogoError(error, -1, rutina);
        if (respuesta == 4)
            continue;
        return respuesta == 5 ? Continuacion::Siguiente : Continuacion::Abandonar;
    }
}
