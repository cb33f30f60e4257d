// The accounting-entry look-up, the operating period and the shared date
// formats.

#include <QtTest>

#include "ExisteAsiento.h"
#include "FechaOperativa.h"
#include "FormatosFecha.h"
#include "SesionPrueba.h"
#include "Vb.h"

namespace {

// Exact texts expected when the first or the last date of the operating period is missing or
// cannot be read.
const QString AvisoDesde =
    QStringLiteral("Verifique la configuración FECHA DESDE en Fechas Operativas Posibles");
const QString AvisoHasta =
    QStringLiteral("Verifique la configuración FECHA HASTA en Fechas Operativas Posibles");

} // namespace

class PruebaAsientosYFechas : public QObject {
    Q_OBJECT
private slots:
    void fechaOperativa_data();
    void fechaOperativa();
    void fechaOperativaSinLimites_data();
    void fechaOperativaSinLimites();
    void existeAsiento();
    void ordenDeCompraNuncaTieneAsiento();
    void formatos();
};

// Period 01/01/2007 to 31/12/2007: the last day counts only up to its midnight, so 31/12 at
// 00:00:00 is accepted and one second later is not, and 31/12/2006 at 23:59 falls before the
// start.
void PruebaAsientosYFechas::fechaOperativa_data() {
    QTest::addColumn<QDateTime>("momento");
    QTest::addColumn<bool>("valida");
    QTest::newRow("primer dia") << QDateTime(QDate(2007, 1, 1), QTime(0, 0)) << true;
    QTest::newRow("ultimo dia") << QDateTime(QDate(2007, 12, 31), QTime(0, 0)) << true;
    QTest::newRow("ultimo dia pasada la medianoche")
        << QDateTime(QDate(2007, 12, 31), QTime(0, 0, 1)) << false;
    QTest::newRow("dia siguiente") << QDateTime(QDate(2008, 1, 1), QTime(0, 0)) << false;
    QTest::newRow("dia anterior") << QDateTime(QDate(2006, 12, 31), QTime(23, 59)) << false;
}

void PruebaAsientosYFechas::fechaOperativa() {
    QFETCH(QDateTime, momento);
    SesionPrueba p;
    p.Parametro(QStringLiteral("FECHAOPERDESDE"), QStringLiteral("01/01/2007"));
    p.Parametro(QStringLiteral("FECHAOPERHASTA"), QStringLiteral("31/12/2007"));
    QTEST(FechaOperativaValida(p.sesion, momento), "valida");
    // With both bounds readable the check shows no message at all.
    QCOMPARE(p.base.dialogos.Mensajes().size(), 0);
}

void PruebaAsientosYFechas::fechaOperativaSinLimites_data() {
    QTest::addColumn<QString>("desde");
    QTest::addColumn<QString>("hasta");
    QTest::addColumn<QString>("aviso");
    QTest::addColumn<bool>("aceptaAntigua");
    // A missing or unreadable last date (month 13) rejects even a 2020 moment with the start in
    // 1990; a missing first date still accepts moments up to the last date.
    QTest::newRow("sin fecha hasta") << "01/01/1990" << QString() << AvisoHasta << false;
    QTest::newRow("fecha hasta ilegible") << "01/01/1990"
                                          << "31/13/2007" << AvisoHasta << false;
    QTest::newRow("sin fecha desde") << QString() << "31/12/2030" << AvisoDesde << true;
}

void PruebaAsientosYFechas::fechaOperativaSinLimites() {
    QFETCH(QString, desde);
    QFETCH(QString, hasta);
    QFETCH(QString, aviso);
    QFETCH(bool, aceptaAntigua);
    SesionPrueba p;
    if (!desde.isEmpty())
        p.Parametro(QStringLiteral("FECHAOPERDESDE"), desde);
    if (!hasta.isEmpty())
        p.Parametro(QStringLiteral("FECHAOPERHASTA"), hasta);
    QCOMPARE(FechaOperativaValida(p.sesion, QDateTime(QDate(2020, 5, 5), QTime(0, 0))),
             aceptaAntigua);
    // Messages are counted after the first call only; the later call is not checked for a second
    // notice.
    const auto mensajes = p.base.dialogos.Mensajes();
    QCOMPARE(mensajes.size(), 1);
    QCOMPARE(mensajes[0].Texto, aviso);
    QCOMPARE(mensajes[0].Titulo, QStringLiteral("AVISO AL OPERADOR"));
    // Only the icon bits of the button word are compared, so the notice must carry the critical
    // icon whatever buttons come with it.
    QCOMPARE(mensajes[0].Botones & Vb::MascaraIcono, int(Vb::Critico));
    // Without a first date the period starts at the zero date.
    QCOMPARE(FechaOperativaValida(p.sesion, QDateTime(QDate(1900, 1, 1), QTime(0, 0))),
             aceptaAntigua);
}

void PruebaAsientosYFechas::existeAsiento() {
    SesionPrueba p;
    // Two entry lines for the same voucher differ only in sequence and account, which lets the
    // optional account argument pick one of them.
    QVERIFY(p.Filas(
        QStringLiteral("MV_ASIENTOS"),
        QStringLiteral("TC|SUCURSAL|NUMERO|LETRA|MES_OPERATIVO|[NUMERO ASIENTO]|SECUENCIA|CUENTA\n"
                       "CUPT|0001|00000010|A|3|120|1|1.1.01\n"
                       "CUPT|0001|00000010|A|3|120|2|2.1.05")));
    QString asiento;
    QVERIFY(ExisteAsiento(p.sesion, QStringLiteral("CUPT"), QStringLiteral("0001"),
                          QStringLiteral("00000010"), QStringLiteral("A"), asiento));
    // MES_OPERATIVO 3 and NUMERO ASIENTO 120 come back zero-padded to two and six digits and
    // joined by " - ".
    QCOMPARE(asiento, QStringLiteral("03 - 000120"));
    // The statement is compared exactly as sent, so any change to its wording or spacing fails
    // here; each value arrives as a quoted literal.
    QCOMPARE(p.Sentencias.last(),
             QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = 'CUPT' AND SUCURSAL = '0001' AND "
                            "NUMERO = '00000010' AND LETRA = 'A'"));
    // With an account the entry line must match it too: 2.1.05 exists for this voucher, 9.9.99
    // does not.
    QVERIFY(ExisteAsiento(p.sesion, QStringLiteral("CUPT"), QStringLiteral("0001"),
                          QStringLiteral("00000010"), QStringLiteral("A"), asiento,
                          QStringLiteral("2.1.05")));
    QVERIFY(!ExisteAsiento(p.sesion, QStringLiteral("CUPT"), QStringLiteral("0001"),
                           QStringLiteral("00000010"), QStringLiteral("A"), asiento,
                           QStringLiteral("9.9.99")));
    QVERIFY(!ExisteAsiento(p.sesion, QStringLiteral("CUPT"), QStringLiteral("0001"),
                           QStringLiteral("00000011"), QStringLiteral("A"), asiento));
    // A quote in a value cannot end its literal.
    QVERIFY(!ExisteAsiento(p.sesion, QStringLiteral("CUPT"), QStringLiteral("0001"),
                           QStringLiteral("x' OR '1'='1"), QStringLiteral("A"), asiento));
}

// The row exists, yet the lowercase type "oc" returns false before any query is sent, so the OC
// case ignores letter case.
void PruebaAsientosYFechas::ordenDeCompraNuncaTieneAsiento() {
    SesionPrueba p;
    QVERIFY(p.Filas(QStringLiteral("MV_ASIENTOS"),
                    QStringLiteral("TC|SUCURSAL|NUMERO|LETRA|MES_OPERATIVO|[NUMERO ASIENTO]\n"
                                   "OC|0001|00000010|A|3|1")));
    QString asiento;
    QVERIFY(!ExisteAsiento(p.sesion, QStringLiteral("oc"), QStringLiteral("0001"),
                           QStringLiteral("00000010"), QStringLiteral("A"), asiento));
    QVERIFY(p.Sentencias.isEmpty());
}

// All three formats use "mm" both for the month and for minutes; 9 March 2007 at 07:05:33 gives
// 09/03/07 and 07:05, with a two-digit year and no seconds.
void PruebaAsientosYFechas::formatos() {
    QCOMPARE(FormatoFechaHora(), QStringLiteral("dd/mm/yy hh:mm"));
    QCOMPARE(FormatoFecha(), QStringLiteral("dd/mm/yy"));
    QCOMPARE(FormatoHora(), QStringLiteral("hh:mm"));
    const QDateTime momento(QDate(2007, 3, 9), QTime(7, 5, 33));
    QCOMPARE(AplicarFormato(momento, FormatoFechaHora()), QStringLiteral("09/03/07 07:05"));
    QCOMPARE(AplicarFormato(momento, FormatoFecha()), QStringLiteral("09/03/07"));
    QCOMPARE(AplicarFormato(momento, FormatoHora()), QStringLiteral("07:05"));
}

QTEST_GUILESS_MAIN(PruebaAsientosYFechas)
#include "tst_asientosyfechas.moc"
