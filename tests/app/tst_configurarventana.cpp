// Window set-up: the command bar of a secondary window takes the
// workstation's toolbar style.

#include <QtTest>

#include "DialogosGuion.h"
#include "InicioSistema.h"
#include "Sesion.h"
#include "UtilKiv.h"

class PruebaConfigurarVentana : public QObject {
    Q_OBJECT
private slots:
    void estiloDeLaBarra_data();
    void estiloDeLaBarra();
    void ventanaSinBarraNiVentana();
};

void PruebaConfigurarVentana::estiloDeLaBarra_data() {
    QTest::addColumn<double>("estilo");
    QTest::newRow("plana") << 1.0;
    QTest::newRow("en relieve") << 0.0;
}

void PruebaConfigurarVentana::estiloDeLaBarra() {
    QFETCH(double, estilo);
    DialogosGuion dialogos;
    Sesion sesion(dialogos);
    sesion.gFlatToolbars = estilo;
    QWidget ventana;
    auto* barra = new UtilKiv(&ventana);
    // The set-up finds the bar by this object name; the second test shows that a bar with any
    // other name is left as it was.
    barra->setObjectName(QStringLiteral("UtilKiv1"));
    // The bar starts at the opposite style (a row with 0 starts it at 1, a row with 1 starts it at
    // 0), so the comparison only passes if ConfigurarVentana overwrote the style from
    // gFlatToolbars.
    barra->setStyleBar(estilo == 0 ? 1 : 0);
    InicioSistema::ConfigurarVentana(sesion, &ventana);
    QCOMPARE(barra->StyleBar(), estilo);
}

void PruebaConfigurarVentana::ventanaSinBarraNiVentana() {
    DialogosGuion dialogos;
    Sesion sesion(dialogos);
    QWidget ventana;
    auto* otra = new UtilKiv(&ventana);
    otra->setObjectName(QStringLiteral("OtraBarra"));
    otra->setStyleBar(0);
    sesion.gFlatToolbars = 1;
    InicioSistema::ConfigurarVentana(sesion, &ventana);
    // A null window must be accepted with no effect. Together with the call above, the test
    // expects the bar named OtraBarra to keep style 0 even though gFlatToolbars is 1, and expects
    // no dialog call from either call.
    InicioSistema::ConfigurarVentana(sesion, nullptr);
    QCOMPARE(otra->StyleBar(), 0.0);
    QCOMPARE(dialogos.Llamadas.size(), 0);
}

QTEST_MAIN(PruebaConfigurarVentana)
#include "tst_configurarventana.moc"
