/*
 * Builds the command bar from one constant table of key text, caption, standard icon and key, and
 * serves every lookup from that table or from the hash it fills. The constructor creates one tool
 * button per table entry, left to right, and stores each under its upper-case key text. Boton,
 * HabilitarBoton and BotonHabilitado find a button through that hash; TeclaDe and TeclaPresionada
 * walk the table itself. A click emits Click with the entry's key text; a forwarded key clicks the
 * button, so both paths end in the same signal.
 */
#include "UtilKiv.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QStyle>
#include <QToolButton>

namespace {

struct DefinicionBoton {
    const char* clave;
    const char* titulo;
    QStyle::StandardPixmap icono;
    Qt::Key tecla;
};

// Left to right, in the order the windows use them most.
constexpr DefinicionBoton Definiciones[] = {
    {"NUEVO", "Nuevo", QStyle::SP_FileIcon, Qt::Key_F3},
    {"GRABAR", "Grabar", QStyle::SP_DialogSaveButton, Qt::Key_F2},
    {"BORRAR", "Borrar", QStyle::SP_TrashIcon, Qt::Key_F4},
    {"CONSULTAR", "Consultar", QStyle::SP_FileDialogContentsView, Qt::Key_F5},
    {"PLANILLA", "Planilla", QStyle::SP_FileDialogDetailedView, Qt::Key_F6},
    {"REPORTE", "Reporte", QStyle::SP_FileDialogInfoView, Qt::Key_F7},
    {"CANCELAR", "Cancelar", QStyle::SP_DialogCancelButton, Qt::Key_F8},
    {"CERRAR", "Cerrar", QStyle::SP_DialogCloseButton, Qt::Key_Escape},
};

} // namespace

UtilKiv::UtilKiv(QWidget* padre) : QWidget(padre), disposicion_(new QHBoxLayout(this)) {
    setObjectName(QStringLiteral("UtilKiv1"));
    disposicion_->setContentsMargins(2, 2, 2, 2);
    disposicion_->setSpacing(2);
    // Table order is the order on screen; the stretch added afterwards pushes every button to the
    // left.
    for (const DefinicionBoton& definicion : Definiciones)
        AgregarBoton(QString::fromLatin1(definicion.clave), QString::fromLatin1(definicion.titulo),
                     definicion.icono, definicion.tecla);
    disposicion_->addStretch(1);
    // Applies the initial estilo_ of 1.0, so the buttons start flat (auto-raised) before any host
    // sets StyleBar.
    setStyleBar(estilo_);
}

void UtilKiv::AgregarBoton(const QString& clave, const QString& titulo, int icono, int tecla) {
    auto* boton = new QToolButton(this);
    // The object name is "cmd" plus the caption, such as "cmdGrabar" for the GRABAR entry.
    boton->setObjectName(QStringLiteral("cmd") + titulo);
    boton->setText(titulo);
    boton->setIcon(style()->standardIcon(static_cast<QStyle::StandardPixmap>(icono)));
    boton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The tooltip shows the key before the caption, for example "[F2] Grabar".
    boton->setToolTip(QStringLiteral("[%1] %2").arg(
        QKeySequence(tecla).toString(QKeySequence::NativeText), titulo));
    // Keys come from the window through TeclaPresionada; the bar itself never
    // takes the focus away from the field being typed in.
    boton->setFocusPolicy(Qt::NoFocus);
    // The lambda holds its own copy of the key text, so Click carries the upper-case table key,
    // such as "GRABAR", whatever case a caller later uses to look the button up.
    connect(boton, &QToolButton::clicked, this, [this, clave] { emit Click(clave); });
    disposicion_->addWidget(boton);
    botones_.insert(clave, boton);
}

QToolButton* UtilKiv::Boton(const QString& clave) const {
    // Trimming and upper-casing let " grabar " find the button stored under "GRABAR"; an unknown
    // key returns nullptr.
    return botones_.value(clave.trimmed().toUpper(), nullptr);
}

void UtilKiv::HabilitarBoton(const QString& clave, bool habilitado) {
    if (QToolButton* boton = Boton(clave))
        boton->setEnabled(habilitado);
}

bool UtilKiv::BotonHabilitado(const QString& clave) const {
    const QToolButton* boton = Boton(clave);
    // isEnabledTo(this) reports only the button's own state, leaving out whether the bar itself or
    // a window above it is disabled.
    return boton != nullptr && boton->isEnabledTo(this);
}

void UtilKiv::setStyleBar(double estilo) {
    estilo_ = estilo;
    for (QToolButton* boton : std::as_const(botones_))
        boton->setAutoRaise(estilo != 0.0);
}

int UtilKiv::TeclaDe(const QString& clave) {
    const QString buscada = clave.trimmed().toUpper();
    for (const DefinicionBoton& definicion : Definiciones) {
        if (buscada == QLatin1String(definicion.clave))
            return definicion.tecla;
    }
    return 0;
}

// The first table entry whose key matches decides; TeclaDe returns 0 for an unknown key text.
void UtilKiv::TeclaPresionada(int& codigoTecla) {
    for (const DefinicionBoton& definicion : Definiciones) {
        if (codigoTecla != definicion.tecla)
            continue;
        QToolButton* boton = Boton(QString::fromLatin1(definicion.clave));
        // A key whose button is disabled, including when the bar or an ancestor is disabled,
        // returns with the code untouched, so the window still handles it.
        if (boton == nullptr || !boton->isEnabled())
            return;
        // The code is zeroed before the click, so the caller already sees the key as consumed when
        // the Click handlers run.
        codigoTecla = 0;
        boton->click();
        return;
    }
}
