// The main window's shell: captions, tool tips, filter fields, keys.

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "DialogosGuion.h"
#include "FrmCupones.h"
#include "Sesion.h"

// Each slot builds its own scripted dialogs, session and window, so no state carries from one
// check to the next.
class PruebaFrmCupones : public QObject {
    Q_OBJECT
private slots:
    void botones_data();
    void botones();
    void camposDeFiltro();
    void teclasDeFuncionPulsanSuBoton();
    void escCierraLaVentana();
    void ayudaSeAlternaYColorDeFoco();
    void focoVuelveTrasUnDialogo_data();
    void focoVuelveTrasUnDialogo();
};

// Each key's row names the button's objectName, its caption and its tool tip. Captions and tips
// differ in some rows, such as F2, F4, the double space of F5 and the case of Esc, so each is
// compared exactly as written here.
void PruebaFrmCupones::botones_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("ayuda");
    QTest::newRow("F1") << "cmdCargar"
                        << "[F1] Cargar"
                        << "Cargar Grilla";
    QTest::newRow("F2") << "cmdManual"
                        << "[F2] Manual"
                        << "[F2] Carga Manual";
    QTest::newRow("F3") << "cmdInterface"
                        << "[F3] Recepción de Locales"
                        << "[F3] Recepción de Locales";
    QTest::newRow("F4") << "cmdInterLiq"
                        << "[F4] Recpción de Liquidación"
                        << "[F4] Recepción de Liquidaciones";
    QTest::newRow("F5") << "cmdConsultar"
                        << "[F5]  Consultar"
                        << "[F5] Consultar";
    QTest::newRow("F6") << "CmdConciliar"
                        << "[F6] Conciliación Automática"
                        << "[F6] Conciliación Automática";
    QTest::newRow("F7") << "cmdConcManual"
                        << "[F7] Conciliación Manual"
                        << "[F7] Conciliación Manual";
    QTest::newRow("F8") << "cmdConcManualMult"
                        << "[F8] Conciliación Múltiple"
                        << "[F8] Conciliación Múltiple";
    QTest::newRow("F9") << "cmdReporte"
                        << "[F9] Reportes"
                        << "[F9] Reportes";
    QTest::newRow("Esc") << "cmdSalir"
                         << "[ESC] Salir"
                         << "[Esc] Salir";
}

// findChild looks the button up by objectName. QTEST compares its text and tool tip with the
// columns of the current row.
void PruebaFrmCupones::botones() {
    QFETCH(QString, nombre);
    DialogosGuion dialogos;
    Sesion sesion(dialogos);
    FrmCupones ventana(sesion);
    QCOMPARE(ventana.windowTitle(), QStringLiteral("Fendral de Tarjetas"));
    auto* boton = ventana.findChild<QPushButton*>(nombre);
    QVERIFY(boton);
    QTEST(boton->text(), "texto");
    QTEST(boton->toolTip(), "ayuda");
}

// The five filter fields come in a fixed order: date from, date to, account from, account to,
// business unit. Their DataField and Tag properties and their lengths are checked by index. A date
// in dd/MM/yyyy takes 10 characters, and a unit takes 4.
void PruebaFrmCupones::camposDeFiltro() {
    DialogosGuion dialogos;
    Sesion sesion(dialogos);
    FrmCupones ventana(sesion);
    const QStringList campos = {"FechaDesde", "FechaHasta", "CuentaDesde", "CuentaHasta",
                                "UNegocio"};
    const QStringList tags = {"Fecha", "Fecha", "MA_CUENTAS", "MA_CUENTAS", "V_TA_UNIDADNEGOCIO"};
    const QList<int> largos = {10, 10, 15, 15, 4};
    QCOMPARE(ventana.txtFields.size(), 5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(ventana.txtFields[i]->property("DataField").toString(), campos[i]);
        QCOMPARE(ventana.txtFields[i]->property("Tag").toString(), tags[i]);
        QCOMPARE(ventana.txtFields[i]->maxLength(), largos[i]);
    }
    // By default reconciled rows are left out and the help frame is hidden.
    QCOMPARE(ventana.ChkConciliados->text(), QStringLiteral("Inc. Conciliados"));
    QVERIFY(!ventana.ChkConciliados->isChecked());
    QVERIFY(ventana.frmHelp->isHidden());
}

// Qt's codes for F1 to F9 are consecutive, so Key_F1 + i reaches each of the nine buttons in list
// order.
void PruebaFrmCupones::teclasDeFuncionPulsanSuBoton() {
    DialogosGuion dialogos;
    Sesion sesion(dialogos);
    FrmCupones ventana(sesion);
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    const QList<QPushButton*> botones = {
        ventana.cmdCargar,     ventana.cmdManual,         ventana.cmdInterface,
        ventana.cmdInterLiq,   ventana.cmdConsultar,      ventana.CmdConciliar,
        ventana.cmdConcManual, ventana.cmdConcManualMult, ventana.cmdReporte};
    ventana.txtFields[0]->setFocus();
    // F9 opens the report options modally: close them as they appear.
    QTimer cerrarModales;
    // Every 20 ms, any modal widget that is up gets closed, so the modal loop opened by F9 returns
    // and the loop over the keys can go on.
    connect(&cerrarModales, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    cerrarModales.start(20);
    for (int i = 0; i < botones.size(); ++i) {
        QSignalSpy pulsado(botones[i], &QPushButton::clicked);
        // The window sees the key before the focused filter field does.
        QTest::keyClick(ventana.txtFields[2], static_cast<Qt::Key>(Qt::Key_F1 + i));
        // Each function key clicks its own button exactly once.
        QCOMPARE(pulsado.count(), 1);
    }
    // The focused field stays empty, so none of the keys reached it as typed text.
    QCOMPARE(ventana.txtFields[2]->text(), QString());
}

// Esc clicks cmdSalir even while a filter field has the focus, and the window is hidden
// afterwards.
void PruebaFrmCupones::escCierraLaVentana() {
    DialogosGuion dialogos;
    Sesion sesion(dialogos);
    FrmCupones ventana(sesion);
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    QSignalSpy salir(ventana.cmdSalir, &QPushButton::clicked);
    QTest::keyClick(ventana.txtFields[0], Qt::Key_Escape);
    QCOMPARE(salir.count(), 1);
    QVERIFY(!ventana.isVisible());
}

void PruebaFrmCupones::ayudaSeAlternaYColorDeFoco() {
    DialogosGuion dialogos;
    Sesion sesion(dialogos);
    FrmCupones ventana(sesion);
    ventana.show();
    // The window is made active first, because setFocus on a field only takes effect, with its
    // focus events, in the active window.
    QApplication::setActiveWindow(&ventana);
    QVERIFY(QTest::qWaitForWindowActive(&ventana));
    QTest::mouseClick(ventana.ImgHelp, Qt::LeftButton);
    QVERIFY(ventana.frmHelp->isVisible());
    QTest::mouseClick(ventana.ImgHelp, Qt::LeftButton);
    QVERIFY(!ventana.frmHelp->isVisible());

    // Focus records the field in CampoActual and paints its base cyan. Moving on paints it white
    // again.
    ventana.txtFields[3]->setFocus();
    QCOMPARE(ventana.CampoActual, ventana.txtFields[3]);
    QCOMPARE(ventana.txtFields[3]->palette().color(QPalette::Base), QColor(Qt::cyan));
    ventana.txtFields[4]->setFocus();
    QCOMPARE(ventana.txtFields[3]->palette().color(QPalette::Base), QColor(Qt::white));
    QVERIFY(ventana.cmdConsultar->isEnabled());
}

// A dialog opened from a filter field (the date picker of F5, the message of
// a wrong date) takes the focus while it is up; once it closes the keyboard
// is back in the main window: in the field the wrong date was typed into,
// or, after F5 and its Enter, in the next field; cyan, its text selected.
void PruebaFrmCupones::focoVuelveTrasUnDialogo_data() {
    // tecleado is what gets typed into field 0 and tecla is the key pressed after it. destino is
    // the index of the field that must end up focused. texto is what field 0 must keep, or empty
    // when field 0 should hold the picker's date.
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("destino");
    QTest::addColumn<QString>("texto");
    // 32/13/2024 is not a valid date, so a message comes up and the focus returns to field 0 with
    // the typed text kept.
    QTest::newRow("fecha errónea") << "32/13/2024" << int(Qt::Key_Return) << 0 << "32/13/2024";
    // F5 opens the picker, which returns the queued date. The Enter that follows moves the focus
    // on to field 1.
    QTest::newRow("F5 y su Enter") << "" << int(Qt::Key_F5) << 1 << "";
}

void PruebaFrmCupones::focoVuelveTrasUnDialogo() {
    QFETCH(QString, tecleado);
    QFETCH(int, tecla);
    QFETCH(int, destino);
    QFETCH(QString, texto);
    DialogosGuion dialogos;
    // This date is the one the scripted picker hands back.
    dialogos.Fechas << QDate(2024, 3, 5);
    // A real modal window stands where the message box or the picker would.
    const auto modal = [](const LlamadaDialogo&) {
        // The real dialog closes itself after 50 ms. While it is running the main window truly
        // loses activation, so the test sees the focus come back.
        QDialog dialogo;
        QTimer::singleShot(50, &dialogo, &QDialog::accept);
        dialogo.exec();
    };
    dialogos.AlMostrarMensaje = modal;
    dialogos.AlElegirFecha = modal;
    Sesion sesion(dialogos);
    FrmCupones ventana(sesion);
    // Field 1 gets a text, so in the F5 case the check that the whole text is selected compares a
    // non-empty string.
    ventana.txtFields[1]->setText(QStringLiteral("31/03/2024"));
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    QVERIFY(QTest::qWaitForWindowActive(&ventana));
    QLineEdit* campo = ventana.txtFields[0];
    campo->setFocus();
    QTest::keyClicks(campo, tecleado);
    QTest::keyClick(campo, static_cast<Qt::Key>(tecla));
    // Exactly one dialog was called, either the message or the picker.
    QCOMPARE(dialogos.Llamadas.size(), 1);
    // QTRY keeps polling, because activation and focus come back through events after the dialog
    // has closed.
    QTRY_VERIFY(QApplication::activeWindow() == &ventana);
    QLineEdit* esperado = ventana.txtFields[destino];
    QTRY_COMPARE(QApplication::focusWidget(), esperado);
    QCOMPARE(esperado->palette().color(QPalette::Base), QColor(Qt::cyan));
    QCOMPARE(esperado->selectedText(), esperado->text());
    if (!texto.isEmpty())
        QCOMPARE(campo->text(), texto);
    else
        QCOMPARE(campo->text(), QStringLiteral("05/03/2024"));
}

QTEST_MAIN(PruebaFrmCupones)
#include "tst_frmcupones.moc"
