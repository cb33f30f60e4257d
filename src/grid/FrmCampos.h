#pragma once
// The column chooser of the paged grid: the operator picks and orders the
// columns the grid shows. The grid fills the public members, shows the window
// modally and reads them back; Cancelar tells whether anything was chosen.

#include <QDialog>
#include <QString>

class QFrame;
class QListWidget;
class QToolButton;

class FrmCampos : public QDialog {
    Q_OBJECT
public:
    explicit FrmCampos(QWidget* parent = nullptr);

    // Every column, "|[A]|[B]|...", and the chosen ones, "[A], [B]".
    QString gCampos;
    QString gCamposSel;
    QString gOrdinalSel;
    // After "Aplicar": every column in the order the operator left them.
    QString gCamposOrden;
    // The grid's key column: always shown by the grid, never offered here.
    QString gClave;
    bool Cancelar = true;

    // Fills the list from gCamposSel (chosen, first) and gCampos (the rest).
    void Cargar();

    QListWidget* LstCampos() const { return lstCampos_; }
    void Subir();
    void Bajar();
    void Aplicar();
    void Todas();
    void Cerrar();

private:
    void Mover(int paso);
    QStringList Nombres(const QString& lista, QChar separador) const;

    QListWidget* lstCampos_ = nullptr;
    QFrame* shape_ = nullptr;
};
