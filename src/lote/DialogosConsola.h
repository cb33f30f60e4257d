#pragma once
// The operator of a scheduled run: every message becomes one line
// "TITLE | TEXT" on standard error, questions take the answer chosen on the
// command line, and a progress window becomes a bar when standard error is a
// terminal. Whether an error was shown decides the exit code.

#include <QRegularExpression>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "Dialogos.h"

class DialogosConsola : public Dialogos {
public:
    using Escritor = std::function<void(const QString&)>;

    // `escribir` receives the text to put on standard error as it is: lines
    // with their line end and, when `terminal`, the progress bar's
    // carriage-return redraws.
    DialogosConsola(Escritor escribir, bool terminal, bool responderSi = true);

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

    // Questions whose text matches `pregunta` get `respuesta` (a Vb answer)
    // instead of the command line's general one.
    void Responder(const QRegularExpression& pregunta, int respuesta);
    // A line of a routine's progress log, as "TITLE | TEXT".
    void Registro(const QString& titulo, const QString& linea);

    // An error message (critical icon, or the error dialog's button set) was
    // shown, or a question the run could not answer was asked.
    bool HuboError() const { return huboError_; }
    bool ResponderNo() const { return !responderSi_; }

    // "TITLE | TEXT" with the text's line breaks as " / ".
    static QString Linea(const QString& titulo, const QString& texto);

private:
    int Respuesta(int botones) const;
    void TerminarBarra();

    Escritor escribir_;
    bool terminal_;
    bool responderSi_;
    bool huboError_ = false;
    bool barraAbierta_ = false;
    int avances_ = 0;
    QString tituloProgreso_;
    std::vector<std::pair<QRegularExpression, int>> respuestas_;
};
