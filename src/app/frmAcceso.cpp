/*
 * Builds the access dialog in code: four boxes and a platform list in a grid inside a frame, with
 * Aceptar and Cancelar below. Callers read the boxes and the Aceptar flag after exec. Both buttons
 * and Esc end the dialog through paths that set that flag. Each showing centres the window and
 * puts the cursor in the user box.
 */
#include "frmAcceso.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QLineEdit* Caja(QWidget* padre, const char* nombre) {
    auto* caja = new QLineEdit(padre);
    caja->setObjectName(QLatin1String(nombre));
    return caja;
}

QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto, QWidget* asociado) {
    auto* etiqueta = new QLabel(texto, padre);
    etiqueta->setObjectName(QLatin1String(nombre));
    // The buddy lets the label's & shortcut, such as Alt+U for Usuario, move the focus to its box.
    etiqueta->setBuddy(asociado);
    return etiqueta;
}

} // namespace

frmAcceso::frmAcceso(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAcceso"));
    setWindowTitle(QStringLiteral("Control de Acceso"));
    setModal(true);

    framAcceso = new QGroupBox(this);
    framAcceso->setObjectName(QStringLiteral("framAcceso"));

    TxtUserId = Caja(framAcceso, "TxtUserId");
    TxtUserPassword = Caja(framAcceso, "TxtUserPassword");
    TxtUserPassword->setEchoMode(QLineEdit::Password);
    // The suite's dialogs mask passwords with "*".
    TxtUserPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    TxtDbName = Caja(framAcceso, "TxtDbName");
    TxtServidor = Caja(framAcceso, "TxtServidor");
    CboPlataformaDB = new QComboBox(framAcceso);
    CboPlataformaDB->setObjectName(QStringLiteral("CboPlataformaDB"));
    CboPlataformaDB->addItems({QStringLiteral("SQL Server"), QStringLiteral("ORACLE"),
                               QStringLiteral("SQLite (archivo local)"),
                               QStringLiteral("PostgreSQL")});

    lbUsuario = Etiqueta(framAcceso, "lbUsuario", QStringLiteral("&Usuario"), TxtUserId);
    lbcontrasena =
        Etiqueta(framAcceso, "lbcontrasena", QStringLiteral("&Contraseña"), TxtUserPassword);
    Label1 = Etiqueta(framAcceso, "Label1", QStringLiteral("&Base de Datos"), TxtDbName);
    Label2 = Etiqueta(framAcceso, "Label2", QStringLiteral("&Servidor"), TxtServidor);

    auto* grilla = new QGridLayout(framAcceso);
    grilla->addWidget(lbUsuario, 0, 0);
    grilla->addWidget(TxtUserId, 0, 1);
    grilla->addWidget(lbcontrasena, 1, 0);
    grilla->addWidget(TxtUserPassword, 1, 1);
    grilla->addWidget(Label1, 2, 0);
    grilla->addWidget(TxtDbName, 2, 1);
    grilla->addWidget(Label2, 3, 0);
    grilla->addWidget(TxtServidor, 3, 1);
    grilla->addWidget(CboPlataformaDB, 4, 1);

    bcAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    bcAceptar->setObjectName(QStringLiteral("bcAceptar"));
    // As the default button, Aceptar is pressed by Enter in any box.
    bcAceptar->setDefault(true);
    bcAceptar->setAutoDefault(true);
    bcCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bcCancelar->setObjectName(QStringLiteral("bcCancelar"));
    bcCancelar->setAutoDefault(false);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(bcAceptar);
    botones->addWidget(bcCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(framAcceso);
    principal->addLayout(botones);
    // The fixed size makes the dialog exactly as large as its contents and stops resizing.
    principal->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(TxtUserId, TxtUserPassword);
    setTabOrder(TxtUserPassword, TxtDbName);
    setTabOrder(TxtDbName, TxtServidor);
    setTabOrder(TxtServidor, CboPlataformaDB);
    setTabOrder(CboPlataformaDB, bcAceptar);
    setTabOrder(bcAceptar, bcCancelar);

    connect(bcAceptar, &QPushButton::clicked, this, [this] {
        // The flag is set before done, so it is already true when exec returns to the caller.
        Aceptar = true;
        hide();
        done(QDialog::Accepted);
    });
    connect(bcCancelar, &QPushButton::clicked, this, [this] { reject(); });
}

// Esc and the window's close button both reach this override, as Cancelar does, so the flag is
// false after any of them.
void frmAcceso::reject() {
    Aceptar = false;
    QDialog::reject();
}

void frmAcceso::showEvent(QShowEvent* evento) {
    // Centring runs on every showing, after the base handler, and the user box gets the focus each
    // time.
    QDialog::showEvent(evento);
    CentrarEnPantalla();
    TxtUserId->setFocus();
}

void frmAcceso::CentrarEnPantalla() {
    // A window not yet on a screen uses the primary one; with no screen at all the position is
    // left alone.
    const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    QRect marco = frameGeometry();
    // The whole frame, title bar included, is centred in the screen's available area, which
    // excludes task bars.
    marco.moveCenter(pantalla->availableGeometry().center());
    move(marco.topLeft());
}
