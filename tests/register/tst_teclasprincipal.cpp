// The main window's keys open the other windows: the entry window (F2 and
// Enter), the receptions (F3, F4) modally, the automatic pass (F6), the
// manual marking (F7) and the workbench (F8) beside the list.

#include <QScopeGuard>
#include <QTreeWidget>
#include <QtTest>

#include "FixtureCupones.h"
#include "FrmConcTarjetas.h"
#include "FrmCupones.h"
#include "FrmDatosCupones.h"
#include "FrmRecepcionCupon.h"
#include "FrmRecepcionCuponLiq.h"
#include "GrillaFlex.h"
#include "Lib_FrmCons3.h"
#include "Vb.h"

namespace {

struct Principal : RegistroDePrueba {
    FrmCupones ventana{sesion};
    Principal() {
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        const bool activa = QTest::qWaitForWindowActive(&ventana);
        Q_ASSERT(activa);
    }
};

// Presses `tecla` on the main window; the modal window it opens is noted
// and closed as soon as it shows.
QString VentanaModal(Principal& p, Qt::Key tecla) {
    QString abierta;
    QTimer cerrador;
    QObject::connect(&cerrador, &QTimer::timeout, [&abierta] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        abierta = modal->metaObject()->className();
        modal->hide();
    });
    cerrador.start(20);
    QTest::keyClick(&p.ventana, tecla);
    return abierta;
}

// The lookup list's column headed `nombre`, -1 when it has none.
int ColumnaDeLista(const QTreeWidget* lista, const QString& nombre) {
    for (int c = 0; c < lista->columnCount(); ++c)
        if (lista->headerItem()->text(c).compare(nombre, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

} // namespace

class PruebaTeclasPrincipal : public QObject {
    Q_OBJECT
private slots:
    void teclasAbrenSusVentanas_data() {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("ventana");
        QTest::newRow("F2") << int(Qt::Key_F2) << "FrmDatosCupones";
        QTest::newRow("F3") << int(Qt::Key_F3) << "FrmRecepcionCupon";
        QTest::newRow("F4") << int(Qt::Key_F4) << "FrmRecepcionCuponLiq";
    }
    void teclasAbrenSusVentanas() {
        QFETCH(int, tecla);
        QFETCH(QString, ventana);
        Principal p;
        QCOMPARE(VentanaModal(p, static_cast<Qt::Key>(tecla)), ventana);
    }

    // A settlement received through F4 is listed at once, also when the list
    // had not been loaded.
    void liquidacionRecibidaCargaLaLista() {
        Principal p;
        QVERIFY(p.ventana.UltimaSentencia().isEmpty());
        QTimer::singleShot(0, [] {
            auto* ventana = qobject_cast<FrmRecepcionCuponLiq*>(QApplication::activeModalWidget());
            QVERIFY(ventana);
            emit ventana->LiquidacionRecibida();
            ventana->hide();
        });
        QTest::keyClick(&p.ventana, Qt::Key_F4);
        QVERIFY(!p.ventana.UltimaSentencia().isEmpty());
        QVERIFY(p.ventana.MsFlexGrid()->Rows() > 1);
    }

    void enterEnFilaEditableAbreElCupon() {
        Principal p;
        p.ventana.cmdCargar_Click();
        QStringList abiertos;
        p.ventana.AbrirDatosCupones = [&abiertos](const QString& id) { abiertos << id; };
        p.ventana.EditarCupon(2);
        QTest::keyClick(&p.ventana, Qt::Key_F2);
        QCOMPARE(abiertos, (QStringList{QStringLiteral("2"), QString()}));
    }

    void conciliacionAutomaticaPreguntaYRecargaLaLista() {
        Principal p;
        p.ventana.cmdCargar_Click();
        const int cargas = p.Sentencias.filter(QStringLiteral("FROM V_MV_TARJETAS")).size();
        p.base.dialogos.Respuestas << Vb::Si;
        QTest::keyClick(&p.ventana, Qt::Key_F6);
        const auto mensajes = p.base.dialogos.Mensajes();
        QVERIFY(!mensajes.isEmpty());
        QVERIFY(mensajes.first().Texto.startsWith(
            QStringLiteral("Se realizará la conciliación automática.")));
        QVERIFY(p.Sentencias.filter(QStringLiteral("FROM V_MV_TARJETAS")).size() > cargas);
    }

    // F7 through the real lookup list: two coupons ticked with Space, Enter
    // accepts, the question is answered Yes, both are marked by hand and the
    // list is loaded again.
    void conciliacionManualMarcaLasFilasTildadas() {
        Principal p;
        p.ventana.cmdCargar_Click();
        const int cargas = p.Sentencias.filter(QStringLiteral("FROM V_MV_TARJETAS ")).size();
        p.base.dialogos.Respuestas << Vb::Si;
        QStringList vistas;
        bool idVisible = true;
        QTimer::singleShot(0, [&] {
            auto* lista = qobject_cast<Lib_FrmCons3*>(QApplication::activeModalWidget());
            QVERIFY(lista);
            // A failed check below must not leave the list open.
            const auto cerrar = qScopeGuard([lista] {
                if (lista->isVisible())
                    lista->reject();
            });
            QTreeWidget* filas = lista->ListView1;
            const int id = ColumnaDeLista(filas, QStringLiteral("ID"));
            QVERIFY(id >= 0);
            idVisible = !filas->isColumnHidden(id);
            for (int i = 0; i < filas->topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = filas->topLevelItem(i);
                vistas << item->text(id).trimmed();
                if (vistas.last() == QLatin1String("1") || vistas.last() == QLatin1String("5")) {
                    filas->setCurrentItem(item);
                    QTest::keyClick(filas, Qt::Key_Space);
                }
            }
            QTest::keyClick(filas, Qt::Key_Return);
        });
        QTest::keyClick(&p.ventana, Qt::Key_F7);

        vistas.sort();
        QCOMPARE(vistas, (QStringList{"1", "2", "5"}));
        QVERIFY(!idVisible);
        const auto mensajes = p.base.dialogos.Mensajes();
        QVERIFY(!mensajes.isEmpty());
        QCOMPARE(mensajes.first().Texto,
                 QStringLiteral("¿Desea conciliar los registros seleccionados?"));
        QCOMPARE(p.Filas(QStringLiteral("CONCILIACION = 2 AND ID IN (1, 5)")), 2);
        QCOMPARE(p.Filas(QStringLiteral("ID = 2 AND CONCILIACION IS NULL")), 1);
        QVERIFY(p.Sentencias.filter(QStringLiteral("FROM V_MV_TARJETAS ")).size() > cargas);
        QCOMPARE(mensajes.last().Texto, QStringLiteral("Conciliación finalizada con éxito"));
    }

    void mesaDeConciliacionQuedaAbiertaYEsUnaSola() {
        Principal p;
        QTest::keyClick(&p.ventana, Qt::Key_F8);
        QVERIFY(p.ventana.Mesa);
        QVERIFY(qobject_cast<FrmConcTarjetas*>(p.ventana.Mesa.data()));
        QVERIFY(p.ventana.Mesa->isVisible());
        QVERIFY(!p.ventana.Mesa->isModal());
        QWidget* primera = p.ventana.Mesa;
        QTest::keyClick(&p.ventana, Qt::Key_F8);
        QCOMPARE(p.ventana.Mesa.data(), primera);
        p.ventana.Mesa->close();
        QTRY_VERIFY(!p.ventana.Mesa);
    }
};

QTEST_MAIN(PruebaTeclasPrincipal)
#include "tst_teclasprincipal.moc"
