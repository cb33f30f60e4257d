// Qt's standard buttons speak Spanish once the catalogue is installed.

#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

#include "TraduccionQt.h"

// Installs the Spanish catalogue through TraduccionQt::Instalar, which must report success, then
// checks that a QMessageBox built afterwards labels its standard Yes, No and Retry buttons in
// Spanish.
class PruebaTraduccionQt : public QObject {
    Q_OBJECT
private slots:
    void botonesEnCastellano();
};

void PruebaTraduccionQt::botonesEnCastellano() {
    QTranslator traductor;
    QVERIFY(TraduccionQt::Instalar(*QCoreApplication::instance(), traductor));
    QMessageBox caja;
    caja.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Retry);
    // The ampersand is removed first, so a translated label that carries a mnemonic marker still
    // compares equal.
    QCOMPARE(caja.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Sí"));
    QCOMPARE(caja.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("No"));
    QCOMPARE(caja.button(QMessageBox::Retry)->text().remove(QLatin1Char('&')),
             QStringLiteral("Reintentar"));
}

QTEST_MAIN(PruebaTraduccionQt)
#include "tst_traduccionqt.moc"
