#pragma once
// The progress log of a reception window. A run adds a line for every
// received row, far more often than a screen can show, and each line put in
// the text box on its own costs more than receiving the row: lines wait and
// go in together, some twenty-five times a second, whenever the window gets to
// draw itself (a message shown over it included) and when the run ends. The
// label that shows the last line is set then too: setting a label's text
// asks its window for a new layout, which costs more than the row as well.

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>

class QLabel;
class QPlainTextEdit;

class RegistroRecepcion {
public:
    // `ultima`, when given, shows the last line added.
    explicit RegistroRecepcion(QPlainTextEdit* caja, QLabel* ultima = nullptr);

    // A line break and the message at the end of the log; the message in
    // the label.
    void Agregar(const QString& mensaje);
    // Empties the log, waiting lines included.
    void Vaciar();
    // Puts the waiting lines in the text box now.
    void Volcar();

private:
    QPlainTextEdit* caja_;
    QLabel* ultima_;
    QString ultimaLinea_;
    bool ultimaPendiente_ = false;
    QStringList pendientes_;
    QElapsedTimer volcado_;
    QTimer pendiente_;
};
