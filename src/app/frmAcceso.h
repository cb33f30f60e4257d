#pragma once
// "Control de Acceso": asks for the user, password, database, server and
// platform when the launcher named no server.

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmAcceso : public QDialog {
    Q_OBJECT
public:
    explicit frmAcceso(QWidget* parent = nullptr);

    // True after "Aceptar", false after "Cancelar" (or Esc).
    bool Aceptar = false;

    QGroupBox* framAcceso;
    QLabel* lbUsuario;
    QLineEdit* TxtUserId;
    QLabel* lbcontrasena;
    QLineEdit* TxtUserPassword;
    QLabel* Label1;
    QLineEdit* TxtDbName;
    QLabel* Label2;
    QLineEdit* TxtServidor;
    QComboBox* CboPlataformaDB;
    QPushButton* bcAceptar;
    QPushButton* bcCancelar;

protected:
    void showEvent(QShowEvent* evento) override;
    void reject() override;

private:
    void CentrarEnPantalla();
};
