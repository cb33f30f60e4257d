/*
 * A modal progress dialog whose Cancelar button, Escape key and close box all lead to
 * PedirCancelacion, which only sets a flag. The running loop calls MostrarTextos to update the
 * three lines and TomarCancelacion on each step to consume that flag. Activar disables the whole
 * dialog, and while it is disabled no request is recorded. The dialog never closes itself.
 */
#include "VentanaProgreso.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

VentanaProgreso::VentanaProgreso(const QString& titulo, bool permiteCancelar, QWidget* padre)
    : QDialog(padre), texto1_(new QLabel(this)), texto2_(new QLabel(this)),
      texto3_(new QLabel(this)), barra_(new QProgressBar(this)),
      cancelar_(new QPushButton(QStringLiteral("Cancelar"), this)),
      permiteCancelar_(permiteCancelar) {
    setObjectName(QStringLiteral("frmProgreso"));
    setWindowTitle(titulo);
    // Modal while shown, so the operator cannot start other work from the
    // windows behind while the loop lets events through.
    setModal(true);
    texto1_->setObjectName(QStringLiteral("lblTexto1"));
    texto2_->setObjectName(QStringLiteral("lblTexto2"));
    texto3_->setObjectName(QStringLiteral("lblTexto3"));
    cancelar_->setObjectName(QStringLiteral("cmdCancelar"));
    // A range of 0 to 0 makes the bar an endless busy indicator rather than a percentage.
    barra_->setRange(0, 0);
    barra_->setTextVisible(false);
    // When the loop does not allow cancelling, the button is hidden and PedirCancelacion ignores
    // Escape and the close box.
    cancelar_->setVisible(permiteCancelar);
    // With auto-default off, the button cannot become the dialog's default button, so Enter does
    // not press Cancelar.
    cancelar_->setAutoDefault(false);

    auto* disposicion = new QVBoxLayout(this);
    for (QLabel* etiqueta : {texto1_, texto2_, texto3_}) {
        etiqueta->setMinimumWidth(320);
        disposicion->addWidget(etiqueta);
    }
    disposicion->addWidget(barra_);
    disposicion->addWidget(cancelar_, 0, Qt::AlignHCenter);
    connect(cancelar_, &QPushButton::clicked, this, &VentanaProgreso::PedirCancelacion);
}

void VentanaProgreso::MostrarTextos(const QString& texto1, const QString& texto2,
                                    const QString& texto3) {
    texto1_->setText(texto1);
    texto2_->setText(texto2);
    texto3_->setText(texto3);
}

bool VentanaProgreso::TomarCancelacion() {
    // Reading and clearing together means a single request is reported once; a second call returns
    // false until the operator asks again.
    const bool pedida = cancelacionPendiente_;
    cancelacionPendiente_ = false;
    return pedida;
}

void VentanaProgreso::Activar(bool activo) {
    setEnabled(activo);
}

// Escape reaches reject(); overriding it turns the key into a cancel request instead of closing
// the dialog.
void VentanaProgreso::reject() {
    PedirCancelacion();
}

void VentanaProgreso::closeEvent(QCloseEvent* evento) {
    // The window goes away only when the loop closes it.
    evento->ignore();
    PedirCancelacion();
}

void VentanaProgreso::PedirCancelacion() {
    // Both conditions are needed: a non-cancellable loop never gets a request, and a window paused
    // by Activar(false) drops any request made meanwhile.
    if (permiteCancelar_ && isEnabled())
        cancelacionPendiente_ = true;
}
