// The real dialogs, driven offscreen: message box buttons and answers, the
// progress window's cancel request, the date picker and file filters.

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "DialogoFecha.h"
#include "DialogosQt.h"
#include "Vb.h"

namespace {

// Runs `accion` on the modal dialog as soon as the dialog's own event loop
// starts, so a test can answer it like an operator would.
void AlAbrirse(std::function<void(QWidget*)> accion) {
    // A zero-delay timer fires only once an event loop runs. While the dialog is open, that loop
    // is the dialog's own, so activeModalWidget returns the dialog.
    QTimer::singleShot(0, [accion] { accion(QApplication::activeModalWidget()); });
}

// The progress window is found by its object name among the top-level widgets, and nullptr once it
// has closed.
QWidget* VentanaDeProgreso() {
    for (QWidget* ventana : QApplication::topLevelWidgets()) {
        if (ventana->objectName() == QLatin1String("frmProgreso"))
            return ventana;
    }
    return nullptr;
}

} // namespace

class PruebaDialogosQt : public QObject {
    Q_OBJECT

private slots:
    // Column meanings: botones is the flags passed to Mensaje, mostrados the standard buttons
    // expected, and porDefecto and icono the expected default button and icon. pulsado is the
    // button the lambda clicks, and respuesta the value Mensaje must return.
    void Mensaje_data() {
        QTest::addColumn<int>("botones");
        QTest::addColumn<QList<int>>("mostrados");
        QTest::addColumn<int>("porDefecto");
        QTest::addColumn<int>("icono");
        QTest::addColumn<int>("pulsado");
        QTest::addColumn<int>("respuesta");

        using B = QMessageBox;
        // Without a default flag the first button is the default (Ok, Abort). BotonDefecto2 and
        // BotonDefecto3 select the second and third.
        QTest::newRow("aceptar solo, informacion")
            << (Vb::OkSolo | Vb::Informacion) << QList<int>{B::Ok} << int(B::Ok)
            << int(B::Information) << int(B::Ok) << int(Vb::Ok);
        QTest::newRow("error atrapado, reintentar")
            << (Vb::AbortarReintentarIgnorar | Vb::Critico)
            << QList<int>{B::Abort, B::Retry, B::Ignore} << int(B::Abort) << int(B::Critical)
            << int(B::Retry) << int(Vb::Reintentar);
        QTest::newRow("error atrapado, ignorar")
            << (Vb::AbortarReintentarIgnorar | Vb::Critico | Vb::BotonDefecto3)
            << QList<int>{B::Abort, B::Retry, B::Ignore} << int(B::Ignore) << int(B::Critical)
            << int(B::Ignore) << int(Vb::Ignorar);
        QTest::newRow("pregunta si no, defecto no")
            << (Vb::SiNo | Vb::Pregunta | Vb::BotonDefecto2) << QList<int>{B::Yes, B::No}
            << int(B::No) << int(B::Question) << int(B::Yes) << int(Vb::Si);
        QTest::newRow("si no cancelar, advertencia")
            << (Vb::SiNoCancelar | Vb::Exclamacion | Vb::BotonDefecto3)
            << QList<int>{B::Yes, B::No, B::Cancel} << int(B::Cancel) << int(B::Warning)
            << int(B::No) << int(Vb::No);
        // Without an icon flag the box shows NoIcon.
        QTest::newRow("aceptar cancelar")
            << int(Vb::OkCancelar) << QList<int>{B::Ok, B::Cancel} << int(B::Ok) << int(B::NoIcon)
            << int(B::Cancel) << int(Vb::Cancelar);
        QTest::newRow("reintentar cancelar")
            << int(Vb::ReintentarCancelar) << QList<int>{B::Retry, B::Cancel} << int(B::Retry)
            << int(B::NoIcon) << int(B::Retry) << int(Vb::Reintentar);
    }

    void Mensaje() {
        QFETCH(int, botones);
        QFETCH(QList<int>, mostrados);
        QFETCH(int, porDefecto);
        QFETCH(int, icono);
        QFETCH(int, pulsado);
        QFETCH(int, respuesta);

        QList<int> vistos;
        int defectoVisto = -1;
        int iconoVisto = -1;
        QString titulo;
        QString texto;
        // The lambda runs inside Mensaje's modal loop, before Mensaje returns, which is why it
        // captures the results by reference.
        AlAbrirse([&](QWidget* ventana) {
            auto* caja = qobject_cast<QMessageBox*>(ventana);
            QVERIFY(caja != nullptr);
            for (QAbstractButton* boton : caja->buttons())
                vistos << caja->standardButton(boton);
            defectoVisto = caja->standardButton(caja->defaultButton());
            iconoVisto = caja->icon();
            titulo = caja->windowTitle();
            texto = caja->text();
            // Clicking the chosen button closes the box and lets Mensaje return.
            caja->button(QMessageBox::StandardButton(pulsado))->click();
        });
        DialogosQt dialogos;
        const int obtenida = dialogos.Mensaje(QStringLiteral("¿Continúa?"), botones,
                                              QStringLiteral("TS - ATENCION"));
        // Both lists are sorted, because the order of buttons inside a QMessageBox depends on the
        // platform's layout.
        std::sort(vistos.begin(), vistos.end());
        std::sort(mostrados.begin(), mostrados.end());
        QCOMPARE(vistos, mostrados);
        QCOMPARE(defectoVisto, porDefecto);
        QCOMPARE(iconoVisto, icono);
        QCOMPARE(titulo, QStringLiteral("TS - ATENCION"));
        QCOMPARE(texto, QStringLiteral("¿Continúa?"));
        QCOMPARE(obtenida, respuesta);
    }

    // Escape on a box that has a cancel button must return Cancelar.
    void Mensaje_Esc_cancela() {
        AlAbrirse([](QWidget* ventana) { QTest::keyClick(ventana, Qt::Key_Escape); });
        DialogosQt dialogos;
        QCOMPARE(dialogos.Mensaje(QStringLiteral("x"), Vb::SiNoCancelar, QString()),
                 int(Vb::Cancelar));
    }

    // Pressing Ignore is expected to return the error number, 5. The text holds the number and the
    // description without its trailing blank, and Fuente does not appear in it.
    void DialogoError_usa_la_caja_con_abortar_reintentar_ignorar() {
        ErrorEjecucion error;
        error.Numero = 5;
        error.Descripcion = QStringLiteral("Llamada no valida ");
        error.Fuente = QStringLiteral("Fendral");
        QString texto;
        AlAbrirse([&](QWidget* ventana) {
            auto* caja = qobject_cast<QMessageBox*>(ventana);
            QVERIFY(caja != nullptr);
            texto = caja->text();
            caja->button(QMessageBox::Ignore)->click();
        });
        DialogosQt dialogos;
        QCOMPARE(dialogos.DialogoError(error, -1, QStringLiteral("Inicializa")), 5);
        QCOMPARE(texto, QStringLiteral("Ha ocurrido el Siguiente Error (5) Llamada no valida"));
    }

    // Return accepts the edited text. Escape gives an empty optional, here on a call with no
    // initial value.
    void Entrada() {
        AlAbrirse([](QWidget* ventana) {
            auto* linea = ventana->findChild<QLineEdit*>();
            QVERIFY(linea != nullptr);
            QCOMPARE(linea->text(), QStringLiteral("inicial"));
            linea->setText(QStringLiteral("escrito"));
            QTest::keyClick(ventana, Qt::Key_Return);
        });
        DialogosQt dialogos;
        const std::optional<QString> texto = dialogos.Entrada(
            QStringLiteral("Valor"), QStringLiteral("Titulo"), QStringLiteral("inicial"));
        QCOMPARE(texto.value_or(QStringLiteral("<cancelado>")), QStringLiteral("escrito"));

        AlAbrirse([](QWidget* ventana) { QTest::keyClick(ventana, Qt::Key_Escape); });
        QVERIFY(!dialogos.Entrada(QStringLiteral("Valor"), QStringLiteral("Titulo")).has_value());
    }

    // A cancel request is held until AvanzarProgreso reports it, and is reported only once. The
    // second of the three texts goes to lblTexto2.
    void Progreso_informa_la_cancelacion_una_vez() {
        DialogosQt dialogos;
        dialogos.MostrarProgreso(QStringLiteral("Cargando Datos"), true);
        QWidget* ventana = VentanaDeProgreso();
        QVERIFY(ventana != nullptr);
        QCOMPARE(ventana->windowTitle(), QStringLiteral("Cargando Datos"));
        auto* cancelar = ventana->findChild<QPushButton*>(QStringLiteral("cmdCancelar"));
        QVERIFY(cancelar != nullptr && cancelar->isVisible());
        QCOMPARE(cancelar->text(), QStringLiteral("Cancelar"));

        bool cancelo = false;
        dialogos.AvanzarProgreso(cancelo, QStringLiteral("a"), QStringLiteral("b"),
                                 QStringLiteral("c"));
        QVERIFY(!cancelo);
        QCOMPARE(ventana->findChild<QLabel*>(QStringLiteral("lblTexto2"))->text(),
                 QStringLiteral("b"));

        QTest::mouseClick(cancelar, Qt::LeftButton);
        dialogos.AvanzarProgreso(cancelo, QStringLiteral("1"), QStringLiteral("2"),
                                 QStringLiteral("3"));
        QVERIFY(cancelo);
        // The request is spent once reported.
        cancelo = false;
        dialogos.AvanzarProgreso(cancelo, QStringLiteral("1"), QStringLiteral("2"),
                                 QStringLiteral("3"));
        QVERIFY(!cancelo);

        dialogos.CerrarProgreso();
        QVERIFY(VentanaDeProgreso() == nullptr);
        // Without a window, advancing does nothing.
        dialogos.AvanzarProgreso(cancelo, QString(), QString(), QString());
        QVERIFY(!cancelo);
    }

    void Progreso_Esc_cancela_solo_si_se_permite_data() {
        QTest::addColumn<bool>("permite");
        QTest::newRow("permite") << true;
        QTest::newRow("no permite") << false;
    }

    // Escape never closes the progress window. It counts as a cancel request only when cancelling
    // was allowed, and then the button is also visible.
    void Progreso_Esc_cancela_solo_si_se_permite() {
        QFETCH(bool, permite);
        DialogosQt dialogos;
        dialogos.MostrarProgreso(QStringLiteral("Comparando"), permite);
        QWidget* ventana = VentanaDeProgreso();
        QVERIFY(ventana != nullptr);
        QCOMPARE(ventana->findChild<QPushButton*>(QStringLiteral("cmdCancelar"))->isVisible(),
                 permite);
        QTest::keyClick(ventana, Qt::Key_Escape);
        QVERIFY(ventana->isVisible());
        bool cancelo = false;
        dialogos.AvanzarProgreso(cancelo, QString(), QString(), QString());
        QCOMPARE(cancelo, permite);
        dialogos.CerrarProgreso();
    }

    // A click on Cancelar while the window is deactivated is not recorded, so the next advance
    // reports nothing. The click made after reactivating is reported.
    void Progreso_en_pausa_no_toma_la_cancelacion() {
        DialogosQt dialogos;
        dialogos.MostrarProgreso(QStringLiteral("Cargando Datos"), true);
        auto* cancelar =
            VentanaDeProgreso()->findChild<QPushButton*>(QStringLiteral("cmdCancelar"));
        dialogos.ActivarProgreso(false);
        QTest::mouseClick(cancelar, Qt::LeftButton);
        dialogos.ActivarProgreso(true);
        bool cancelo = false;
        dialogos.AvanzarProgreso(cancelo, QString(), QString(), QString());
        QVERIFY(!cancelo);
        QTest::mouseClick(cancelar, Qt::LeftButton);
        dialogos.AvanzarProgreso(cancelo, QString(), QString(), QString());
        QVERIFY(cancelo);
        dialogos.CerrarProgreso();
    }

    // A request left pending when the window closed must not carry over to the next
    // MostrarProgreso.
    void MostrarProgreso_de_nuevo_empieza_sin_cancelacion() {
        DialogosQt dialogos;
        dialogos.MostrarProgreso(QStringLiteral("Cargando Datos"), true);
        QTest::mouseClick(
            VentanaDeProgreso()->findChild<QPushButton*>(QStringLiteral("cmdCancelar")),
            Qt::LeftButton);
        dialogos.CerrarProgreso();
        dialogos.MostrarProgreso(QStringLiteral("Cargando Datos"), true);
        bool cancelo = false;
        dialogos.AvanzarProgreso(cancelo, QString(), QString(), QString());
        QVERIFY(!cancelo);
        dialogos.CerrarProgreso();
    }

    // 2024 is a leap year. Right moves one day, from 28 February to the 29th. Down moves one week:
    // 28 + 7 = 35, less 29 days in February, gives 6 March. Escape gives an empty optional,
    // compared as a null QDate.
    void ElegirFecha_data() {
        QTest::addColumn<QList<int>>("teclas");
        QTest::addColumn<QDate>("esperada");

        const QDate inicial(2024, 2, 28);
        QTest::newRow("enter toma la inicial") << QList<int>{Qt::Key_Return} << inicial;
        QTest::newRow("un dia despues")
            << QList<int>{Qt::Key_Right, Qt::Key_Return} << QDate(2024, 2, 29);
        QTest::newRow("una semana despues")
            << QList<int>{Qt::Key_Down, Qt::Key_Return} << QDate(2024, 3, 6);
        QTest::newRow("esc no elige") << QList<int>{Qt::Key_Right, Qt::Key_Escape} << QDate();
    }

    void ElegirFecha() {
        QFETCH(QList<int>, teclas);
        QFETCH(QDate, esperada);
        AlAbrirse([teclas](QWidget* ventana) {
            QVERIFY(qobject_cast<DialogoFecha*>(ventana) != nullptr);
            // The keys go to the calendar's inner table view, which handles the arrow keys.
            auto* vista = ventana->findChild<QCalendarWidget*>()->findChild<QTableView*>();
            QVERIFY(vista != nullptr);
            for (const int tecla : teclas)
                QTest::keyClick(vista, Qt::Key(tecla));
        });
        DialogosQt dialogos;
        const std::optional<QDate> elegida = dialogos.ElegirFecha(QDate(2024, 2, 28));
        QCOMPARE(elegida.value_or(QDate()), esperada);
    }

    void FiltroQt_data() {
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QString>("esperado");

        // Pairs of "description|patterns" become "description (patterns)". Pairs are joined with
        // ";;", and the ";" between patterns becomes a space. "*.*" becomes "*", and a bare
        // pattern stays as it is.
        QTest::newRow("descripcion y patron") << "Base de Datos de Microsoft Access |*.MDB"
                                              << "Base de Datos de Microsoft Access (*.MDB)";
        QTest::newRow("todos los archivos") << "*.*"
                                            << "*";
        QTest::newRow("solo patron") << "*.dbf"
                                     << "*.dbf";
        QTest::newRow("varios") << "Textos|*.txt;*.csv|Todos|*.*"
                                << "Textos (*.txt *.csv);;Todos (*)";
        QTest::newRow("vacio") << ""
                               << "";
    }

    void FiltroQt() {
        QFETCH(QString, filtro);
        QFETCH(QString, esperado);
        QCOMPARE(DialogosQt::FiltroQt(filtro), esperado);
    }

    // With a fresh DatosAcceso, PedirDatosAcceso is expected to return false.
    void PedirDatosAcceso_no_acepta() {
        DialogosQt dialogos;
        DatosAcceso datos;
        QVERIFY(!dialogos.PedirDatosAcceso(datos));
    }
};

QTEST_MAIN(PruebaDialogosQt)
#include "tst_dialogosqt.moc"
