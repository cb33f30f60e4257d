#pragma once
// The progress log of a reception window. A run adds a line for every
// received row, far more often than a screen can show, and each line put in
// the text box on its own costs more than receiving the row: lines wait and
// go in together, some sixty times a second, whenever the window gets to
// draw itself (a message shown over it included) and when the run ends.

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>

class QPlainTextEdit;

class RegistroRecepcion {
public:
    explicit RegistroRecepcion(QPlainTextEdit* caja);

    // A line break and the message at the end of the log.
    void Agregar(const QString& mensaje);
    // Empties the log, waiting lines included.
    void Vaciar();
    // Puts the waiting lines in the text box now.
    void Volcar();

private:
    QPlainTextEdit* caja_;
    QStringList pendientes_;
    QElapsedTimer volcado_;
    QTimer pendiente_;
};
