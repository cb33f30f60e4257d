// Services for windows: bound fields, clearing, Enter as Tab, key filter.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QtTest>
#include <vector>

#include "Corvane2.h"

namespace {

// A window with bound text boxes in this tab order: Cuenta, Fecha, Hora,
// then a check box, a remarks box and an editable combo box.
struct Ventana {
    // The layout reparents every box, check box, remarks box and combo box to this widget, so they
    // are all deleted with it.
    QWidget ventana;
    // These are the bound boxes in creation order. Some tests reorder this list or the tab chain.
    QList<QLineEdit*> txtFields;
    QCheckBox* chk = new QCheckBox(QStringLiteral("Ver"));
    QPlainTextEdit* observaciones = new QPlainTextEdit;
    QComboBox* combo = new QComboBox;

    Ventana() {
        auto* disposicion = new QVBoxLayout(&ventana);
        for (const char* campo : {"Cuenta", "Fecha", "Hora"}) {
            auto* caja = new QLineEdit;
            // IndiceCampo matches its name argument against this property.
            caja->setProperty(Corvane2::PropiedadCampo, QString::fromLatin1(campo));
            // Each box starts with "valor <field>", so the tests can tell a cleared box from one
            // that was kept.
            caja->setText(QStringLiteral("valor ") + QString::fromLatin1(campo));
            disposicion->addWidget(caja);
            txtFields.append(caja);
        }
        chk->setChecked(true);
        observaciones->setPlainText(QStringLiteral("nota"));
        combo->setEditable(true);
        combo->addItems({QStringLiteral("uno"), QStringLiteral("dos")});
        // The edit text matches neither item, so clearing the text can be told apart from removing
        // the items.
        combo->setEditText(QStringLiteral("escrito"));
        disposicion->addWidget(chk);
        disposicion->addWidget(observaciones);
        disposicion->addWidget(combo);
    }
};

} // namespace

class PruebaVentanas : public QObject {
    Q_OBJECT

private slots:
    // The rows expect the field name to match regardless of case and surrounding blanks, and -1
    // when no box carries it.
    void IndiceCampo_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("indice");

        QTest::newRow("primero") << "Cuenta" << 0;
        QTest::newRow("sin mayusculas") << "fecha" << 1;
        QTest::newRow("con blancos") << " HORA " << 2;
        QTest::newRow("ninguno") << "Importe" << -1;
    }

    void IndiceCampo() {
        QFETCH(QString, campo);
        QFETCH(int, indice);
        Ventana v;
        QCOMPARE(Corvane2::IndiceCampo(campo, v.txtFields), indice);
        // The same lookup must work on a std::vector of plain QWidget pointers.
        const std::vector<QWidget*> comoVector(v.txtFields.begin(), v.txtFields.end());
        QCOMPARE(Corvane2::IndiceCampo(campo, comoVector), indice);
    }

    // After swapping, Cuenta sits at index 2. The result is its position in the list passed in,
    // found through the property.
    void IndiceCampo_no_depende_de_la_posicion() {
        Ventana v;
        std::swap(v.txtFields[0], v.txtFields[2]);
        QCOMPARE(Corvane2::IndiceCampo(QStringLiteral("Cuenta"), v.txtFields), 2);
        QCOMPARE(Corvane2::IndiceCampo(QStringLiteral("Hora"), v.txtFields), 0);
    }

    // Option 0 clears every box. MantenerPrimeros keeps the first two boxes, which are Cuenta and
    // Fecha in the default tab order.
    void LimpiarControles_data() {
        QTest::addColumn<int>("opcion");
        QTest::addColumn<QStringList>("textos");

        QTest::newRow("todos") << 0 << QStringList{"", "", ""};
        QTest::newRow("conserva los dos primeros")
            << Corvane2::MantenerPrimeros << QStringList{"valor Cuenta", "valor Fecha", ""};
    }

    void LimpiarControles() {
        QFETCH(int, opcion);
        QFETCH(QStringList, textos);
        Ventana v;
        Corvane2::LimpiarControles(&v.ventana, opcion);
        QStringList leidos;
        for (const QLineEdit* caja : std::as_const(v.txtFields))
            leidos << caja->text();
        QCOMPARE(leidos, textos);
        // The remarks and the combo box's edit text are always cleared. The combo box keeps its
        // two items, and the check box stays checked.
        QVERIFY(v.observaciones->toPlainText().isEmpty());
        QVERIFY(v.combo->currentText().isEmpty());
        QCOMPARE(v.combo->count(), 2);
        QVERIFY(v.chk->isChecked());
    }

    void LimpiarControles_sigue_el_orden_de_tabulacion() {
        Ventana v;
        // These two calls make the tab chain Hora, Cuenta, Fecha, so the first two in tab order
        // are Hora and Cuenta. That differs from the layout order and shows which order
        // LimpiarControles follows.
        QWidget::setTabOrder(v.txtFields[2], v.txtFields[0]);
        QWidget::setTabOrder(v.txtFields[0], v.txtFields[1]);
        Corvane2::LimpiarControles(&v.ventana, Corvane2::MantenerPrimeros);
        QCOMPARE(v.txtFields[2]->text(), QStringLiteral("valor Hora"));
        QCOMPARE(v.txtFields[0]->text(), QStringLiteral("valor Cuenta"));
        QVERIFY(v.txtFields[1]->text().isEmpty());
    }

    // Only the listed boxes are cleared, so the remarks box outside the list keeps "nota".
    void LimpiarControlesDe_un_arreglo() {
        Ventana v;
        Corvane2::LimpiarControlesDe(v.txtFields);
        for (const QLineEdit* caja : std::as_const(v.txtFields))
            QVERIFY(caja->text().isEmpty());
        QCOMPARE(v.observaciones->toPlainText(), QStringLiteral("nota"));
    }

    // The window must be shown and exposed before focus can move. From Cuenta, the disabled Fecha
    // is skipped and focus lands on Hora. From Hora, focus leaves the boxes for the check box.
    void EnterComoTab_salta_lo_deshabilitado() {
        Ventana v;
        v.txtFields[1]->setEnabled(false);
        v.ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v.ventana));
        v.txtFields[0]->setFocus();
        Corvane2::EnterComoTab(v.txtFields[0]);
        QCOMPARE(v.ventana.focusWidget(), v.txtFields[2]);
        Corvane2::EnterComoTab(v.txtFields[2]);
        QCOMPARE(v.ventana.focusWidget(), v.chk);
    }

    // Both Qt key codes for Enter are accepted, and so is the raw character code 13.
    void EsTeclaEnter_data() {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<bool>("esEnter");

        QTest::newRow("retorno") << int(Qt::Key_Return) << true;
        QTest::newRow("enter numerico") << int(Qt::Key_Enter) << true;
        QTest::newRow("caracter 13") << 13 << true;
        QTest::newRow("tab") << int(Qt::Key_Tab) << false;
        QTest::newRow("letra") << int(Qt::Key_A) << false;
    }

    void EsTeclaEnter() {
        QFETCH(int, tecla);
        QFETCH(bool, esEnter);
        QCOMPARE(Corvane2::EsTeclaEnter(tecla), esEnter);
    }

    // Printable characters pass through unchanged, and the apostrophe comes back as a different
    // code. Backspace (8), CR (13) and Escape (27) pass through. Other control codes and 0x7F come
    // back as 0.
    void FiltrarTecla_data() {
        QTest::addColumn<int>("caracter");
        QTest::addColumn<int>("esperado");

        QTest::newRow("letra") << int('a') << int('a');
        QTest::newRow("enie") << 0xF1 << 0xF1;
        QTest::newRow("comilla") << int('\'') << 0xB4;
        QTest::newRow("retroceso") << 8 << 8;
        QTest::newRow("retorno") << 13 << 13;
        QTest::newRow("escape") << 27 << 27;
        QTest::newRow("control") << 1 << 0;
        QTest::newRow("borrar ascii") << 0x7F << 0;
    }

    void FiltrarTecla() {
        QFETCH(int, caracter);
        QFETCH(int, esperado);
        QCOMPARE(Corvane2::FiltrarTecla(caracter), esperado);
    }

    // With option 0 the frame is centered on the screen's available area. A tolerance of one pixel
    // allows for halving an odd size.
    void AbrirVentana_centra_sobre_la_pantalla() {
        QWidget ventana;
        ventana.resize(200, 100);
        Corvane2::AbrirVentana(&ventana, 0);
        const QRect pantalla = ventana.screen()->availableGeometry();
        QVERIFY(qAbs(ventana.frameGeometry().center().x() - pantalla.center().x()) <= 1);
        QVERIFY(qAbs(ventana.frameGeometry().center().y() - pantalla.center().y()) <= 1);
    }
};

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(PruebaVentanas)
#include "tst_corvane2_ventanas.moc"
