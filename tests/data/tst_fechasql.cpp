// Date texts as the database keeps them: what is read as a date, and what
// is stored for it.

#include <QTest>
#include <ctime>

#include "FechaSql.h"

class TstFechaSql : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void iso_data();
    void iso();
    void leidaComoSeGuardo_data();
    void leidaComoSeGuardo();
    void lecturaExactaIgualALaGeneral_data();
    void lecturaExactaIgualALaGeneral();
};

// Buenos Aires moved its clocks at midnight on 30/12/2007: that midnight
// never happened there, yet a typed date of that day must be stored as typed.
void TstFechaSql::initTestCase() {
    // Sets the zone for the whole process before any test row runs, so the skipped midnight in the
    // rows below exists in the local time used by the readers.
    qputenv("TZ", "America/Argentina/Buenos_Aires");
    // The C library reads TZ again only on tzset; without this call, local time would stay in the
    // zone read at process start.
    tzset();
}

void TstFechaSql::iso_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado"); // empty: not a date

    // Day first: 31/12/2007 is December 31. A date with no time is stored at 00:00:00.
    QTest::newRow("dia primero") << "31/12/2007"
                                 << "2007-12-31 00:00:00";
    QTest::newRow("con hora") << "31/12/2007 10:22"
                              << "2007-12-31 10:22:00";
    // Dashes are accepted as date separators, and single-digit day and month fields are padded, so
    // 1-2-2007 is the first of February.
    QTest::newRow("con segundos y guiones") << "1-2-2007 23:59:59"
                                            << "2007-02-01 23:59:59";
    // These two rows pin both centuries for two-digit years: 07 gives 2007 and 85 gives 1985.
    QTest::newRow("anio de dos cifras") << "31.12.07"
                                        << "2007-12-31 00:00:00";
    QTest::newRow("anio de dos cifras del siglo pasado") << "01/01/85"
                                                         << "1985-01-01 00:00:00";
    // Blanks around an ISO text are dropped, and the text is passed on unchanged.
    QTest::newRow("iso") << " 2007-12-31 10:22:05 "
                         << "2007-12-31 10:22:05";
    // The T separator is read like a blank. The fraction is dropped, so .250 leaves 10:22:05.
    QTest::newRow("iso con T y fracciones") << "2007-12-31T10:22:05.250"
                                            << "2007-12-31 10:22:05";
    // The midnight and the half hour that never happened locally are stored as typed, not moved to
    // the first hour that did.
    QTest::newRow("medianoche que el reloj salto") << "30/12/2007"
                                                   << "2007-12-30 00:00:00";
    QTest::newRow("hora que el reloj salto") << "30/12/2007 00:30"
                                             << "2007-12-30 00:30:00";
    // Out-of-range fields such as February 31 or hour 24 are rejected, not rolled over into the
    // next day or month.
    QTest::newRow("dia inexistente") << "31/02/2026"
                                     << "";
    QTest::newRow("hora inexistente") << "01/02/2026 24:10"
                                      << "";
    QTest::newRow("texto") << "mañana"
                           << "";
    QTest::newRow("vacio") << ""
                           << "";
}

void TstFechaSql::iso() {
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    // value_or turns a rejected text into the empty string, so the rows with an empty expected
    // value check rejection.
    QCOMPARE(FechaSql::Iso(texto).value_or(QString()), esperado);
}

void TstFechaSql::leidaComoSeGuardo_data() {
    QTest::addColumn<QString>("guardado");
    QTest::newRow("comun") << "2026-12-13 10:22:05";
    QTest::newRow("medianoche que el reloj salto") << "2007-12-30 00:00:00";
}

void TstFechaSql::leidaComoSeGuardo() {
    QFETCH(QString, guardado);
    // A value that was just stored must give back the same text. The second row makes this fail if
    // the reader moved the skipped midnight.
    const auto fecha = FechaSql::LeerIso(guardado);
    QVERIFY(fecha && fecha->isValid());
    QCOMPARE(fecha->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), guardado);
}

// The engine's bytes of a stored date are read without a text of their
// own: the same date and time, in the same zone, as the general reader
// gives; anything else is left to it.
void TstFechaSql::lecturaExactaIgualALaGeneral_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("exacta");
    QTest::newRow("guardada") << QByteArray("2026-12-13 10:22:05") << true;
    QTest::newRow("solo el dia") << QByteArray("2026-12-13") << true;
    QTest::newRow("medianoche que el reloj salto") << QByteArray("2007-12-30 00:00:00") << true;
    QTest::newRow("dia que el reloj salto, sin hora") << QByteArray("2007-12-30") << true;
    QTest::newRow("con T") << QByteArray("2026-12-13T10:22:05") << false;
    QTest::newRow("con fracciones") << QByteArray("2026-12-13 10:22:05.250") << false;
    QTest::newRow("sin segundos") << QByteArray("2026-12-13 10:22") << false;
    QTest::newRow("con blancos") << QByteArray(" 2026-12-13") << false;
    QTest::newRow("dia inexistente") << QByteArray("2026-02-30 00:00:00") << false;
    QTest::newRow("hora inexistente") << QByteArray("2026-02-01 24:00:00") << false;
    QTest::newRow("separador ajeno") << QByteArray("2026/12/13 10:22:05") << false;
    QTest::newRow("cifra ajena") << QByteArray("2026-1x-13 10:22:05") << false;
}

void TstFechaSql::lecturaExactaIgualALaGeneral() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, exacta);
    // The exact reader works on a byte pointer and a length, with no QString built. Only the rows
    // marked true may give a value.
    const auto leida = FechaSql::LeerIsoExacta(bytes.constData(), bytes.size());
    QCOMPARE(leida.has_value(), exacta);
    if (!leida)
        return;
    // The general reader gets the same bytes as Latin-1 text, so both readers see identical
    // characters.
    const auto general = FechaSql::LeerIso(QString::fromLatin1(bytes));
    QVERIFY(general);
    // QDateTime equality compares instants. Two values in different specs for the same moment
    // would pass, so the spec is compared on the next line.
    QCOMPARE(*leida, *general);
    QCOMPARE(leida->timeSpec(), general->timeSpec());
}

// Runs under QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(TstFechaSql)
#include "tst_fechasql.moc"
