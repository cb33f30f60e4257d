/*
 * Free functions that keep no state of their own; the key rule keeps its memory in the caller's
 * ultimaTecla, which each call updates.
 */
#include "VentanaRecepcion.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#include "Corvane2.h"
#include "UtilKiv.h"

namespace VentanaRecepcion {

QPlainTextEdit* CrearRegistro(QWidget* padre) {
    auto* registro = new QPlainTextEdit(padre);
    registro->setObjectName(QStringLiteral("TxtInfo"));
    registro->setReadOnly(true);
    // No wrapping, so each progress line stays on one row and long lines scroll sideways.
    registro->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Nothing typed into it can be undone: a run's thousands of lines are
    // not kept a second time as undo steps.
    registro->setUndoRedoEnabled(false);
    return registro;
}

void DetalleOn(UtilKiv* barra, bool OnOff) {
    barra->setcerrarenabled(true);
    barra->setgrabarenabled(OnOff);
    barra->setnuevoenabled(false);
    barra->setborrarenabled(false);
    barra->setreporteenabled(false);
    barra->setconsultaenabled(false);
    barra->setplanillaenabled(false);
    barra->setcancelarenabled(false);
}

bool TeclaDeVentana(UtilKiv* barra, int& ultimaTecla, int tecla) {
    // The key right after F2 never reaches the bar and is reported as used up.
    if (ultimaTecla == Qt::Key_F2) {
        ultimaTecla = tecla;
        return true;
    }
    int codigo = tecla;
    // A zero left in codigo by the bar means the bar took the key.
    barra->TeclaPresionada(codigo);
    ultimaTecla = tecla;
    return codigo == 0;
}

bool FiltrarTexto(QLineEdit* campo, const QKeyEvent* evento) {
    const QString texto = evento->text();
    // Only a single printable character is filtered; control keys, empty text and multi-unit text
    // pass through untouched.
    if (texto.size() != 1 || !texto.front().isPrint())
        return false;
    const int original = texto.front().unicode();
    const int filtrado = Corvane2::FiltrarTecla(original);
    if (filtrado == original)
        return false;
    // A filtered result of 0 swallows the key without inserting anything.
    if (filtrado != 0)
        campo->insert(QString(QChar(filtrado)));
    return true;
}

} // namespace VentanaRecepcion
