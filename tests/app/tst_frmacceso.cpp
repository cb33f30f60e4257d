// The access dialog "Control de Acceso", driven through its widgets.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "DialogosAplicacion.h"
#include "frmAcceso.h"

class PruebaFrmAcceso : public QObject {
    Q_OBJECT
private slots:
    void textosYOrden();
    void aceptarConEnter();
    void cancelarConEsc();
    void intercambioConLaSesion();
    void cancelarEnLaSesion();
};

void PruebaFrmAcceso::textosYOrden() {
    frmAcceso dialogo;
    QCOMPARE(dialogo.windowTitle(), QStringLiteral("Control de Acceso"));
    QCOMPARE(dialogo.lbUsuario->text(), QStringLiteral("&Usuario"));
    QCOMPARE(dialogo.lbcontrasena->text(), QStringLiteral("&Contraseña"));
    QCOMPARE(dialogo.Label1->text(), QStringLiteral("&Base de Datos"));
    QCOMPARE(dialogo.Label2->text(), QStringLiteral("&Servidor"));
    QCOMPARE(dialogo.bcAceptar->text(), QStringLiteral("Aceptar"));
    QCOMPARE(dialogo.bcCancelar->text(), QStringLiteral("Cancelar"));
    QCOMPARE(dialogo.TxtUserPassword->echoMode(), QLineEdit::Password);
    QCOMPARE(dialogo.CboPlataformaDB->count(), 4);
    QCOMPARE(dialogo.CboPlataformaDB->itemText(0), QStringLiteral("SQL Server"));
    QCOMPARE(dialogo.CboPlataformaDB->itemText(1), QStringLiteral("ORACLE"));
    QCOMPARE(dialogo.CboPlataformaDB->itemText(2), QStringLiteral("SQLite (archivo local)"));
    QCOMPARE(dialogo.CboPlataformaDB->itemText(3), QStringLiteral("PostgreSQL"));
    QVERIFY(dialogo.bcAceptar->isDefault());

    // The expected Tab chain starts at the user field. It runs through the four text fields, then
    // the platform combo, then the two buttons.
    const QList<QWidget*> orden = {dialogo.TxtUserId,   dialogo.TxtUserPassword, dialogo.TxtDbName,
                                   dialogo.TxtServidor, dialogo.CboPlataformaDB, dialogo.bcAceptar,
                                   dialogo.bcCancelar};
    dialogo.show();
    // Keyboard focus only moves inside the active window. The dialog is therefore activated and
    // awaited before setFocus; otherwise focusWidget() could be null and the loop would fail on
    // its first comparison.
    QApplication::setActiveWindow(&dialogo);
    QVERIFY(QTest::qWaitForWindowActive(&dialogo));
    dialogo.TxtUserId->setFocus();
    // Each step checks the current focus and then presses Tab from that widget. The loop therefore
    // checks that Tab out of each widget lands on the next one in the list.
    for (QWidget* esperado : orden) {
        QCOMPARE(QApplication::focusWidget(), esperado);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

void PruebaFrmAcceso::aceptarConEnter() {
    frmAcceso dialogo;
    dialogo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
    QTest::keyClicks(dialogo.TxtUserId, QStringLiteral("juan"));
    // Return in a line edit triggers the default button, and bcAceptar was checked above as the
    // default. The test expects that button to set Aceptar and hide the dialog.
    QTest::keyClick(dialogo.TxtUserId, Qt::Key_Return);
    QVERIFY(dialogo.Aceptar);
    QVERIFY(!dialogo.isVisible());
}

void PruebaFrmAcceso::cancelarConEsc() {
    frmAcceso dialogo;
    // Aceptar is preset to true, so the check below shows that Escape clears it rather than just
    // finding it false from the start.
    dialogo.Aceptar = true;
    dialogo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
    QTest::keyClick(dialogo.TxtDbName, Qt::Key_Escape);
    QVERIFY(!dialogo.Aceptar);
    QVERIFY(!dialogo.isVisible());
}

namespace {

// Acts on the modal access dialog once it is on screen.
void CuandoAparezca(std::function<void(frmAcceso*)> accion) {
    // A zero-delay timer fires once an event loop runs. That happens inside the modal loop that
    // PedirDatosAcceso starts, when activeModalWidget() is the access dialog. For that reason
    // CuandoAparezca must be called before the blocking call.
    QTimer::singleShot(0, [accion] {
        auto* dialogo = qobject_cast<frmAcceso*>(QApplication::activeModalWidget());
        QVERIFY(dialogo);
        accion(dialogo);
    });
}

} // namespace

void PruebaFrmAcceso::intercambioConLaSesion() {
    DialogosAplicacion dialogos;
    DatosAcceso datos{QStringLiteral("juan"), QStringLiteral("clave"), QStringLiteral("EMPRESA"),
                      QStringLiteral("SRV"), 0};
    QString mostrado;
    // The lambda records what the dialog shows on opening, then changes the server and the
    // platform and accepts. This covers both directions: the session data into the dialog, and the
    // dialog back into DatosAcceso.
    CuandoAparezca([&](frmAcceso* d) {
        mostrado = d->TxtUserId->text() + QLatin1Char('/') + d->TxtUserPassword->text() +
                   QLatin1Char('/') + d->TxtDbName->text() + QLatin1Char('/') +
                   d->TxtServidor->text() + QLatin1Char('/') + d->CboPlataformaDB->currentText();
        d->TxtServidor->setText(QStringLiteral("OTRO"));
        d->CboPlataformaDB->setCurrentIndex(1);
        QTest::mouseClick(d->bcAceptar, Qt::LeftButton);
    });
    QVERIFY(dialogos.PedirDatosAcceso(datos));
    // Plataforma 0 in DatosAcceso selects the first combo item, SQL Server.
    QCOMPARE(mostrado, QStringLiteral("juan/clave/EMPRESA/SRV/SQL Server"));
    QCOMPARE(datos.Servidor, QStringLiteral("OTRO"));
    QCOMPARE(datos.Plataforma, 1);
    // Fields the operator did not edit come back unchanged.
    QCOMPARE(datos.Usuario, QStringLiteral("juan"));
}

void PruebaFrmAcceso::cancelarEnLaSesion() {
    DialogosAplicacion dialogos;
    DatosAcceso datos{QStringLiteral("juan"), {}, QStringLiteral("EMPRESA"), {}, 0};
    CuandoAparezca([](frmAcceso* d) {
        d->TxtDbName->setText(QStringLiteral("CAMBIADA"));
        QTest::mouseClick(d->bcCancelar, Qt::LeftButton);
    });
    // On cancel the call returns false and the edited database name is not copied back, so datos
    // keeps its earlier value.
    QVERIFY(!dialogos.PedirDatosAcceso(datos));
    QCOMPARE(datos.BaseDatos, QStringLiteral("EMPRESA"));
}

QTEST_MAIN(PruebaFrmAcceso)
#include "tst_frmacceso.moc"
