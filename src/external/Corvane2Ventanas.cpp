// Services the component gives to windows: placement, clearing, bound
// fields and key handling.

#include "Corvane2.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QWidget>

namespace {

// Line edits and both kinds of text edit always count; a combo box only when editable. Spin boxes
// are not input controls here.
bool EsControlDeEntrada(const QWidget* control) {
    if (qobject_cast<const QLineEdit*>(control) || qobject_cast<const QTextEdit*>(control) ||
        qobject_cast<const QPlainTextEdit*>(control))
        return true;
    const auto* combo = qobject_cast<const QComboBox*>(control);
    return combo != nullptr && combo->isEditable();
}

// The line edit inside a combo box or a spin box belongs to that control.
bool EsParteDeOtroControl(const QWidget* control) {
    // Only the direct parent is examined.
    const QWidget* padre = control->parentWidget();
    return qobject_cast<const QLineEdit*>(control) &&
           (qobject_cast<const QComboBox*>(padre) || qobject_cast<const QAbstractSpinBox*>(padre));
}

// The input controls of the window in tab order; an editable combo box is
// cleared through its own text, not its inner line edit.
QList<QWidget*> ControlesEnOrden(QWidget* ventana) {
    QList<QWidget*> controles;
    // Walks the focus chain from the window round until it comes back to the window; widgets of
    // other windows met on the chain fail the ancestor test and are skipped.
    for (QWidget* w = ventana->nextInFocusChain(); w != nullptr && w != ventana;
         w = w->nextInFocusChain()) {
        if (!ventana->isAncestorOf(w) || !EsControlDeEntrada(w))
            continue;
        if (EsParteDeOtroControl(w))
            continue;
        if (!controles.contains(w))
            controles.append(w);
    }
    return controles;
}

bool PuedeTomarFoco(const QWidget* w, const QWidget* ventana) {
    // A widget that hands its focus to a proxy is passed over.
    return w->window() == ventana && w->isEnabled() && w->isVisible() &&
           (w->focusPolicy() & Qt::TabFocus) != 0 && w->focusProxy() == nullptr;
}

} // namespace

namespace Corvane2 {

void PrepararVentana(QWidget* ventana) {
    // A title already set is kept; only an empty one takes the application's display name.
    if (ventana == nullptr || !ventana->windowTitle().isEmpty())
        return;
    ventana->setWindowTitle(QApplication::applicationDisplayName());
}

void AbrirVentana(QWidget* ventana, int opcion) {
    // Only top-level windows with option 0 are placed; any other option leaves the window where it
    // is.
    if (ventana == nullptr || !ventana->isWindow() || opcion != 0)
        return;
    const QWidget* padre = ventana->parentWidget() ? ventana->parentWidget()->window() : nullptr;
    // A window with a parent is centred over that parent's whole window frame, otherwise over the
    // available area of its screen; with neither, or an empty area, it stays put.
    QRect area;
    if (padre != nullptr)
        area = padre->frameGeometry();
    else if (const QScreen* pantalla = ventana->screen())
        area = pantalla->availableGeometry();
    if (area.isEmpty())
        return;
    QRect marco = ventana->frameGeometry();
    marco.moveCenter(area.center());
    ventana->move(marco.topLeft());
}

void LimpiarControl(QWidget* control) {
    // A non-editable combo box keeps its selection, and any other widget type is left untouched.
    if (auto* linea = qobject_cast<QLineEdit*>(control))
        linea->clear();
    else if (auto* texto = qobject_cast<QTextEdit*>(control))
        texto->clear();
    else if (auto* plano = qobject_cast<QPlainTextEdit*>(control))
        plano->clear();
    else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->isEditable())
        combo->clearEditText();
}

void LimpiarControles(QWidget* ventana, int opcion) {
    if (ventana == nullptr)
        return;
    const QList<QWidget*> controles = ControlesEnOrden(ventana);
    // MantenerPrimeros keeps the first two controls in tab order: with five controls only the
    // third to fifth are cleared, and with two or fewer none are.
    const qsizetype conservados = opcion == MantenerPrimeros ? 2 : 0;
    for (qsizetype i = conservados; i < controles.size(); ++i)
        LimpiarControl(controles[i]);
}

bool EsCampo(const QObject* control, const QString& campo) {
    if (control == nullptr)
        return false;
    // The bound field name is compared trimmed and without regard to case, so " Cuenta" matches
    // "cuenta"; a null control never matches.
    return control->property(PropiedadCampo)
               .toString()
               .trimmed()
               .compare(campo.trimmed(), Qt::CaseInsensitive) == 0;
}

bool EsTeclaEnter(int codigoTecla) {
    // Besides Qt's two Enter key codes, 13 also accepts a carriage-return character code.
    return codigoTecla == Qt::Key_Return || codigoTecla == Qt::Key_Enter || codigoTecla == 13;
}

void EnterComoTab(QWidget* actual) {
    if (actual == nullptr)
        return;
    const QWidget* ventana = actual->window();
    // Tries each widget after the current one along the focus chain, wrapping round; if it gets
    // back to the current widget, focus stays where it was.
    for (QWidget* w = actual->nextInFocusChain(); w != nullptr && w != actual;
         w = w->nextInFocusChain()) {
        if (PuedeTomarFoco(w, ventana)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

int FiltrarTecla(int caracter) {
    constexpr int Comilla = 0x27;
    constexpr int AcentoAgudo = 0xB4;
    // An apostrophe is handed back as the acute accent character.
    if (caracter == Comilla)
        return AcentoAgudo;
    // Control characters and DEL become 0, except backspace, tab, carriage return and Esc: 10
    // gives 0, 65 stays 65.
    const bool esControl = caracter < 0x20 || caracter == 0x7F;
    const bool permitido = caracter == 8 || caracter == 9 || caracter == 13 || caracter == 27;
    return esControl && !permitido ? 0 : caracter;
}

} // namespace Corvane2
