// The command bar: clicks and keys raise the button's key text, disabled
// buttons stay silent, enabling properties and the bar's style.

#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include "UtilKiv.h"

namespace {

// The eight key texts, in the click order Click_da_la_clave expects. Every other test loops over
// this list to reach each button.
const QStringList Claves{"NUEVO",     "BORRAR",  "GRABAR", "PLANILLA",
                         "CONSULTAR", "REPORTE", "CERRAR", "CANCELAR"};

} // namespace

class PruebaUtilKiv : public QObject {
    Q_OBJECT

private slots:
    // One click per button. The spy's first argument per emission must list the keys in the same
    // order, one signal per click.
    void Click_da_la_clave() {
        UtilKiv barra;
        QSignalSpy clics(&barra, &UtilKiv::Click);
        for (const QString& clave : Claves) {
            QToolButton* boton = barra.Boton(clave);
            QVERIFY2(boton != nullptr, qPrintable(clave));
            QTest::mouseClick(boton, Qt::LeftButton);
        }
        QStringList recibidas;
        for (const QList<QVariant>& clic : std::as_const(clics))
            recibidas << clic.at(0).toString();
        QCOMPARE(recibidas, Claves);
    }

    // Maps each enabling property to the key of the one button it controls. The property names do
    // not always repeat the key, as with "consultaenabled" for CONSULTAR.
    void Propiedades_data() {
        QTest::addColumn<QString>("propiedad");
        QTest::addColumn<QString>("clave");

        QTest::newRow("nuevo") << "nuevoenabled"
                               << "NUEVO";
        QTest::newRow("borrar") << "borrarenabled"
                                << "BORRAR";
        QTest::newRow("reporte") << "reporteenabled"
                                 << "REPORTE";
        QTest::newRow("consulta") << "consultaenabled"
                                  << "CONSULTAR";
        QTest::newRow("planilla") << "planillaenabled"
                                  << "PLANILLA";
        QTest::newRow("cancelar") << "cancelarenabled"
                                  << "CANCELAR";
        QTest::newRow("grabar") << "grabarenabled"
                                << "GRABAR";
        QTest::newRow("cerrar") << "cerrarenabled"
                                << "CERRAR";
    }

    // setProperty returns true only for a declared Qt property, so the QVERIFY also proves the
    // property exists.
    void Propiedades() {
        QFETCH(QString, propiedad);
        QFETCH(QString, clave);
        UtilKiv barra;
        QSignalSpy clics(&barra, &UtilKiv::Click);
        QVERIFY(barra.setProperty(qPrintable(propiedad), false));
        QCOMPARE(barra.property(qPrintable(propiedad)).toBool(), false);
        // Only its own button is off.
        for (const QString& otra : Claves)
            QCOMPARE(barra.Boton(otra)->isEnabled(), otra != clave);

        // While the button is disabled, neither a click nor its key emits anything, and the key
        // code is left untouched for others to handle.
        QTest::mouseClick(barra.Boton(clave), Qt::LeftButton);
        int tecla = UtilKiv::TeclaDe(clave);
        barra.TeclaPresionada(tecla);
        QCOMPARE(tecla, UtilKiv::TeclaDe(clave));
        QCOMPARE(clics.count(), 0);

        // Once the button is enabled again, the same key emits the button's key text and is
        // consumed by being set to 0.
        QVERIFY(barra.setProperty(qPrintable(propiedad), true));
        barra.TeclaPresionada(tecla);
        QCOMPARE(tecla, 0);
        QCOMPARE(clics.count(), 1);
        QCOMPARE(clics.at(0).at(0).toString(), clave);
    }

    // F2 to F8 and Escape map to buttons. Any other key, such as F9, a letter or Return, gets an
    // empty key here and must pass through.
    void TeclaPresionada_data() {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("clave");

        QTest::newRow("F2 graba") << int(Qt::Key_F2) << "GRABAR";
        QTest::newRow("F3 nuevo") << int(Qt::Key_F3) << "NUEVO";
        QTest::newRow("F4 borra") << int(Qt::Key_F4) << "BORRAR";
        QTest::newRow("F5 consulta") << int(Qt::Key_F5) << "CONSULTAR";
        QTest::newRow("F6 planilla") << int(Qt::Key_F6) << "PLANILLA";
        QTest::newRow("F7 reporte") << int(Qt::Key_F7) << "REPORTE";
        QTest::newRow("F8 cancela") << int(Qt::Key_F8) << "CANCELAR";
        QTest::newRow("Esc cierra") << int(Qt::Key_Escape) << "CERRAR";
        QTest::newRow("F9 es de la ventana") << int(Qt::Key_F9) << "";
        QTest::newRow("letra") << int(Qt::Key_A) << "";
        QTest::newRow("Enter") << int(Qt::Key_Return) << "";
    }

    // TeclaPresionada takes the code by reference. A handled key becomes 0 and emits one Click,
    // and an unhandled one keeps its value.
    void TeclaPresionada() {
        QFETCH(int, tecla);
        QFETCH(QString, clave);
        UtilKiv barra;
        QSignalSpy clics(&barra, &UtilKiv::Click);
        int codigo = tecla;
        barra.TeclaPresionada(codigo);
        if (clave.isEmpty()) {
            QCOMPARE(codigo, tecla);
            QCOMPARE(clics.count(), 0);
            return;
        }
        QCOMPARE(codigo, 0);
        QCOMPARE(clics.count(), 1);
        QCOMPARE(clics.at(0).at(0).toString(), clave);
        // TeclaDe accepts the key in lower case and gives back the same key code.
        QCOMPARE(UtilKiv::TeclaDe(clave.toLower()), tecla);
    }

    // The bar is disabled only through its parent window. Its own property stays true, yet the F2
    // key is neither consumed nor signalled.
    void Barra_deshabilitada_conserva_sus_propiedades() {
        QWidget ventana;
        UtilKiv* barra = new UtilKiv(&ventana);
        QSignalSpy clics(barra, &UtilKiv::Click);
        ventana.setEnabled(false);
        QVERIFY(barra->grabarenabled());
        int tecla = Qt::Key_F2;
        barra->TeclaPresionada(tecla);
        QCOMPARE(tecla, int(Qt::Key_F2));
        QCOMPARE(clics.count(), 0);
    }

    void StyleBar_data() {
        QTest::addColumn<double>("estilo");
        QTest::addColumn<bool>("plano");

        QTest::newRow("plano") << 1.0 << true;
        QTest::newRow("relieve") << 0.0 << false;
    }

    // The opposite value is set first so that writing the row's value through the property is a
    // real change. A value of 1.0 makes every button flat (autoRaise), and 0.0 gives raised
    // buttons.
    void StyleBar() {
        QFETCH(double, estilo);
        QFETCH(bool, plano);
        UtilKiv barra;
        barra.setStyleBar(1.0 - estilo);
        QVERIFY(barra.setProperty("StyleBar", estilo));
        QCOMPARE(barra.StyleBar(), estilo);
        for (const QString& clave : Claves)
            QCOMPARE(barra.Boton(clave)->autoRaise(), plano);
    }
};

QTEST_MAIN(PruebaUtilKiv)
#include "tst_utilkiv.moc"
