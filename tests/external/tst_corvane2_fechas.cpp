// Day-first dates, report-formula dates and month lengths.

#include <QtTest>

#include "Corvane2.h"

// An invalid expected QDateTime marks the rows whose text must be rejected.
class PruebaFechas : public QObject {
    Q_OBJECT

private slots:
    void LeerFecha_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QDateTime>("esperado");

        // Missing time parts default to zero, so a date alone means midnight.
        const auto fh = [](int a, int m, int d, int h = 0, int mi = 0, int s = 0) {
            return QDateTime(QDate(a, m, d), QTime(h, mi, s));
        };
        QTest::newRow("completa") << "31/12/2007" << fh(2007, 12, 31);
        QTest::newRow("un digito y anio corto") << "1/2/24" << fh(2024, 2, 1);
        // Together with the rows around it, this shows the two-digit year pivot: 24 and 29 go to
        // the 2000s, while 30 goes to the 1900s.
        QTest::newRow("anio corto del siglo pasado") << "1/2/30" << fh(1930, 2, 1);
        QTest::newRow("ultimo anio corto de este siglo") << "1/2/29" << fh(2029, 2, 1);
        QTest::newRow("bisiesto") << "29/02/2024" << fh(2024, 2, 29);
        QTest::newRow("no bisiesto") << "29/02/2023" << QDateTime();
        QTest::newRow("febrero 31") << "31/02/2024" << QDateTime();
        // Month-first text is rejected because 31 is not a month.
        QTest::newRow("mes primero no vale") << "12/31/2007" << QDateTime();
        QTest::newRow("con hora y minutos") << "31/12/07 10:22" << fh(2007, 12, 31, 10, 22);
        QTest::newRow("con segundos") << "31/12/2007 23:59:59" << fh(2007, 12, 31, 23, 59, 59);
        QTest::newRow("hora imposible") << "31/12/2007 24:00" << QDateTime();
        QTest::newRow("minutos imposibles") << "31/12/2007 10:61" << QDateTime();
        QTest::newRow("hora que no es hora") << "31/12/2007 x" << QDateTime();
        // Dashes are accepted as separators, but dots and mixed separators are not.
        QTest::newRow("guiones") << "31-12-2007" << fh(2007, 12, 31);
        QTest::newRow("puntos no separan") << "31.12.2007" << QDateTime();
        QTest::newRow("separadores mezclados") << "31/12-2007" << QDateTime();
        // Year-first ISO text is also accepted.
        QTest::newRow("iso") << "2007-12-31 08:05" << fh(2007, 12, 31, 8, 5);
        QTest::newRow("blancos alrededor") << "  05/03/2024  " << fh(2024, 3, 5);
        QTest::newRow("anio de tres cifras") << "5/3/202" << QDateTime();
        QTest::newRow("dia cero") << "00/03/2024" << QDateTime();
        QTest::newRow("vacio") << "" << QDateTime();
        QTest::newRow("texto") << "hoy" << QDateTime();
    }

    void LeerFecha() {
        QFETCH(QString, texto);
        QFETCH(QDateTime, esperado);
        // One row checks all three readers: an invalid QDateTime gives a null QDate, so LeerFecha
        // must fail along with the others and EsFecha must be false.
        QCOMPARE(Corvane2::LeerFechaHora(texto), esperado);
        QCOMPARE(Corvane2::LeerFecha(texto), esperado.date());
        QCOMPARE(Corvane2::EsFecha(texto), esperado.isValid());
    }

    void FechaFormula_data() {
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<QString>("esperado");

        // Month and day keep their leading zeros inside Date(year,month,day).
        QTest::newRow("con ceros") << "05/03/2024"
                                   << "Date(2024,03,05)";
        QTest::newRow("anio corto") << "31/12/07"
                                    << "Date(2007,12,31)";
        // A date that does not exist gives an empty string.
        QTest::newRow("invalida") << "31/02/2024"
                                  << "";
    }

    void FechaFormula() {
        QFETCH(QString, fecha);
        QFETCH(QString, esperado);
        QCOMPARE(Corvane2::FechaFormula(fecha), esperado);
    }

    void UltimoDiaMes_data() {
        QTest::addColumn<int>("mes");
        QTest::addColumn<int>("anio");
        QTest::addColumn<int>("dia");

        QTest::newRow("febrero bisiesto") << 2 << 2024 << 29;
        QTest::newRow("febrero comun") << 2 << 2023 << 28;
        // Century years are leap years only when divisible by 400, as 2000 is and 1900 is not.
        QTest::newRow("secular no bisiesto") << 2 << 1900 << 28;
        QTest::newRow("secular bisiesto") << 2 << 2000 << 29;
        QTest::newRow("abril") << 4 << 2023 << 30;
        QTest::newRow("diciembre") << 12 << 2023 << 31;
        // Months outside 1 to 12 give 0.
        QTest::newRow("mes 13") << 13 << 2023 << 0;
        QTest::newRow("mes 0") << 0 << 2023 << 0;
    }

    void UltimoDiaMes() {
        QFETCH(int, mes);
        QFETCH(int, anio);
        QFETCH(int, dia);
        QCOMPARE(Corvane2::UltimoDiaMes(mes, anio), dia);
    }

    void UltimoDiaMes_sin_anio_usa_el_actual() {
        const QDate hoy = QDate::currentDate();
        // Without a year, the current one is used, checked here against Qt's own count of days for
        // February.
        QCOMPARE(Corvane2::UltimoDiaMes(2), QDate(hoy.year(), 2, 1).daysInMonth());
    }
};

QTEST_GUILESS_MAIN(PruebaFechas)
#include "tst_corvane2_fechas.moc"
