// The date picker speaks Spanish: month and day names, whatever the
// workstation's language.

#include <QLocale>
#include <QToolButton>
#include <QtTest>

#include "DialogoFecha.h"

class PruebaDialogoFecha : public QObject {
    Q_OBJECT
private slots:
    void nombresEnCastellano();
};

// The default locale is English while the dialog is built, so a Spanish month name shows the
// dialog chooses its own language. The locale is restored before the QCOMPARE lines, because a
// failed comparison returns early and would otherwise leave English set.
void PruebaDialogoFecha::nombresEnCastellano() {
    const QLocale anterior;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    DialogoFecha dialogo(QDate(2026, 12, 13));
    dialogo.show();
    // This is the object name QCalendarWidget gives the button that shows the month name.
    auto* mes = dialogo.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    QVERIFY(mes);
    const QString texto = mes->text();
    QLocale::setDefault(anterior);
    QCOMPARE(texto.toLower(), QStringLiteral("diciembre"));
    QCOMPARE(dialogo.FechaElegida(), QDate(2026, 12, 13));
}

QTEST_MAIN(PruebaDialogoFecha)
#include "tst_dialogofecha.moc"
