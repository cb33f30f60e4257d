#pragma once
// The progress window of long loops: a caption, three lines of text, a busy
// bar and, when the loop allows it, a "Cancelar" button. It only records a
// cancel request; the loop asks for it on its next step.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class VentanaProgreso : public QDialog {
    Q_OBJECT

public:
    VentanaProgreso(const QString& titulo, bool permiteCancelar, QWidget* padre = nullptr);

    void MostrarTextos(const QString& texto1, const QString& texto2, const QString& texto3);
    // True once after the operator asked to cancel; the request is then spent.
    bool TomarCancelacion();
    // A paused window takes no input, so a question asked meanwhile is not
    // answered behind the operator's back by a click on "Cancelar".
    void Activar(bool activo);

protected:
    void reject() override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void PedirCancelacion();

    QLabel* texto1_;
    QLabel* texto2_;
    QLabel* texto3_;
    QProgressBar* barra_;
    QPushButton* cancelar_;
    bool permiteCancelar_;
    bool cancelacionPendiente_ = false;
};
