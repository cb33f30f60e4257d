// The program's icon: every size the window system asks for, and the one a
// secondary window takes from the configuration file's default icon name.

#include <QtTest>

#include "DialogosGuion.h"
#include "IconoPrograma.h"
#include "InicioSistema.h"
#include "Sesion.h"

class PruebaIconoPrograma : public QObject {
    Q_OBJECT
private slots:
    void todosLosTamanos() {
        const QIcon icono = IconoPrograma::Icono();
        QVERIFY(!icono.isNull());
        const QList<QSize> tamanos = icono.availableSizes();
        for (const int lado : {16, 22, 24, 32, 48, 64, 128, 256}) {
            QVERIFY2(tamanos.contains(QSize(lado, lado)), qPrintable(QString::number(lado)));
            QCOMPARE(icono.pixmap(lado).size(), QSize(lado, lado));
        }
    }

    // With no configuration file, the icon name is "ZIRAZEDUDOZED": a window
    // set up without an application icon still gets the program's own.
    void ventanaSecundariaConElIconoDelPrograma() {
        IconoPrograma::Icono();
        QVERIFY(QApplication::windowIcon().isNull());
        DialogosGuion dialogos;
        Sesion sesion(dialogos);
        sesion.ArchivoIni = QStringLiteral("no_existe_fendral.INI");
        QWidget ventana;
        InicioSistema::ConfigurarVentana(sesion, &ventana);
        QVERIFY(!ventana.windowIcon().isNull());
        const QImage esperado =
            QIcon(QStringLiteral(":/iconos/fendral-256.png")).pixmap(256).toImage();
        QCOMPARE(ventana.windowIcon().pixmap(256).toImage(), esperado);
    }
};

QTEST_MAIN(PruebaIconoPrograma)
#include "tst_iconoprograma.moc"
