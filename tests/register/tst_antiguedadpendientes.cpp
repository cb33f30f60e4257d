// "Antigüedad de Pendientes": the buckets at their edges (7/8, 30/31, 60/61,
// 90/91 days), and the layout written as a PDF from the options' request and
// from fendral-lote reporte, pending movements only, sales and collections
// apart.

#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "AntiguedadPendientes.h"
#include "ArgumentosLote.h"
#include "DialogosConsola.h"
#include "EjecutorReportesPdf.h"
#include "FrmCupones.h"
#include "FrmCuponesReportes.h"
#include "ProgramaLote.h"
#include "ReporteCupones.h"
#include "SesionDePrueba.h"

namespace {

// Runs pdftotext with -layout and writes to "-", which sends the text to standard output. It waits
// up to 60 seconds. On a timeout or a non-zero exit it returns a marker that matches no expected
// line, so the checks fail and print the marker. NFKC folds compatibility characters, and
// simplified() turns each run of blanks and line breaks into one space, so the columns of the
// layout compare with the single-spaced lines of LineasEsperadas.
QString TextoPdf(const QString& ruta) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0)
        return QStringLiteral("<pdftotext falló>");
    return QString::fromUtf8(pdftotext.readAllStandardOutput())
        .normalized(QString::NormalizationForm_KC)
        .simplified();
}

// Counts back from the machine's current date rather than a fixed day, so each movement keeps its
// age in days whenever the suite runs. The fixed 10:00 keeps the time of day away from both ends
// of the day.
QString HaceDias(int dias) {
    return QDate::currentDate().addDays(-dias).toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral(" 10:00");
}

// Account 1010: sales 7, 8, 30 and 31 days old, collections 60, 61, 90 and
// 91 days old, each amount a power of two so that every bucket's sum tells
// which movements it took. Account 1020: a pending sale of today; a
// reconciled one and one marked by hand, both left out.
bool Cargar(BaseDePrueba& base) {
    // The header row names the columns being filled. Each movement below adds one pipe-separated
    // row under it.
    QString filas = QStringLiteral("ID | CUENTA | FECHAHORA | NROSOCIO | IMPORTE | TIPO | "
                                   "CONCILIACION\n");
    // estado is written as it stands into CONCILIACION. "NULL" and "0" are the pending states the
    // report keeps, and "1" and "2" are the ones it leaves out.
    const struct {
        int id;
        const char* cuenta;
        int dias;
        int importe;
        const char* tipo;
        const char* estado;
    } movimientos[] = {
        {1, "1010", 7, 1, "RTA", "NULL"},    {2, "1010", 8, 2, "RTA", "0"},
        {3, "1010", 30, 4, "RTA", "NULL"},   {4, "1010", 31, 8, "RTA", "0"},
        {5, "1010", 60, 16, "COBR", "NULL"}, {6, "1010", 61, 32, "COBR", "0"},
        {7, "1010", 90, 64, "COBR", "NULL"}, {8, "1010", 91, 128, "COBR", "NULL"},
        {9, "1020", 0, 1000, "RTA", "NULL"}, {10, "1020", 10, 500, "RTA", "1"},
        {11, "1020", 100, 700, "COBR", "2"},
    };
    // QString::arg with two arguments fills the two lowest placeholders still left. So %2/%3 and
    // %5/%6 are each filled in one call, after %1 takes the id. NROSOCIO is the same 45 on every
    // row.
    for (const auto& m : movimientos)
        filas += QStringLiteral("%1 | %2 | %3 | 45 | %4 | %5 | %6\n")
                     .arg(m.id)
                     .arg(QLatin1String(m.cuenta), HaceDias(m.dias))
                     .arg(m.importe)
                     .arg(QLatin1String(m.tipo), QLatin1String(m.estado));
    // The load result is returned so that each caller can wrap it in QVERIFY.
    return base.Cargar(QStringLiteral("V_MV_TARJETAS"), filas);
}

// Each line reads: account, bucket, sale count and sum, collection count and sum. Worked from
// Cargar: 8-30 takes the sales of 8 and 30 days (2+4=6.00), and 61-90 takes the collections of 61
// and 90 days (32+64=96.00). For 1010 the sales are 1+2+4+8=15.00 and the collections
// 16+32+64+128=240.00. Account 1020 keeps only its sale of today, 1000. Its 100-day collection is
// in state 2, so it is dropped and its "más de 90" line still prints with zeros. The grand total
// is 15+1000=1015.00.
const QStringList LineasEsperadas = {
    "Antigüedad de Pendientes",
    "1010 0-7 1 1.00 0 0.00",
    "1010 8-30 2 6.00 0 0.00",
    "1010 31-60 1 8.00 1 16.00",
    "1010 61-90 0 0.00 2 96.00",
    "1010 más de 90 0 0.00 1 128.00",
    "Total cuenta 1010 4 15.00 4 240.00",
    "1020 0-7 1 1000.00 0 0.00",
    "1020 más de 90 0 0.00 0 0.00",
    "Total cuenta 1020 1 1000.00 0 0.00",
    "Todas 0-7 2 1001.00 0 0.00",
    "Total general 5 1015.00 4 240.00",
};

} // namespace

class PruebaAntiguedadPendientes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // With the C locale the amounts print as written in the expected lines, such as 1015.00,
        // with a period and no grouping.
        QLocale::setDefault(QLocale::c());
        QVERIFY(carpeta_.isValid());
        // Files written with relative paths land in the temporary folder, which is removed
        // together with the test object.
        QDir::setCurrent(carpeta_.path());
    }

    // Both sides of each bucket edge. A negative age, meaning a future date, still falls in 0-7,
    // and any age past 90 falls in the open last bucket.
    void tramos_data() {
        QTest::addColumn<int>("dias");
        QTest::addColumn<QString>("tramo");
        const auto caso = [](int dias, const char* tramo) {
            QTest::addRow("%d días", dias) << dias << QString::fromUtf8(tramo);
        };
        caso(-3, "0-7");
        caso(0, "0-7");
        caso(7, "0-7");
        caso(8, "8-30");
        caso(30, "8-30");
        caso(31, "31-60");
        caso(60, "31-60");
        caso(61, "61-90");
        caso(90, "61-90");
        caso(91, "más de 90");
        caso(4000, "más de 90");
    }

    // Tramos() is indexed by TramoDe, so the bucket index for a number of days turns into the
    // label the report prints.
    void tramos() {
        QFETCH(int, dias);
        QFETCH(QString, tramo);
        QCOMPARE(AntiguedadPendientes::Tramos()[AntiguedadPendientes::TramoDe(dias)], tramo);
        // The same through a movement's date, counted on a given day.
        const QDate hoy(2026, 3, 1);
        // The counting day is fixed, so the result does not depend on the clock. The movement sits
        // at 23:59 of its day, which shows that age is counted in whole dates and not pushed by
        // the hour.
        AntiguedadPendientes a(hoy);
        a.Agregar(QStringLiteral("1010"), QStringLiteral("COBR"),
                  QDateTime(hoy.addDays(-dias), QTime(23, 59)), Moneda::DesdeEntero(3));
        // A single account gets a single entry. Because the type is COBR, the amount goes to
        // Cobros in that bucket and Cupones stays at zero.
        QCOMPARE(a.Cuentas().size(), std::size_t(1));
        const int t = AntiguedadPendientes::TramoDe(dias);
        QCOMPARE(a.Cuentas().front().Cobros[t].Cantidad, 1);
        QCOMPARE(a.Cuentas().front().Cobros[t].Importe, Moneda::DesdeEntero(3));
        QCOMPARE(a.Cuentas().front().Cupones[t].Cantidad, 0);
    }

    // With empty filters the request holds only the pending condition. CONCILIACION 0 or null
    // keeps movements 1-9 and drops 10 and 11.
    void pdfDesdeLasOpciones() {
        SesionDePrueba s;
        QVERIFY(Cargar(s.base));
        QTemporaryDir salida;
        EjecutorReportesPdf ejecutor(s.sesion);
        ejecutor.SetCarpetaSalida(salida.path());
        QString mensaje;
        const auto pedido = ReporteCupones::Armar(s.sesion, FiltrosCupones{},
                                                  ReporteCupones::IndiceAntiguedad, true, mensaje);
        QVERIFY(pedido);
        QCOMPARE(pedido->Nombre, QStringLiteral("RP_CUPONESANT"));
        QCOMPARE(pedido->Formula, QStringLiteral("({V_MV_TARJETAS.CONCILIACION}=0 OR "
                                                 "IsNull({V_MV_TARJETAS.CONCILIACION}))"));
        const ErrorEjecucion error =
            ejecutor.EjecutarReporte(pedido->Nombre, pedido->Formula, {}, pedido->Formulas);
        QVERIFY2(!error.HayError(), qPrintable(error.Descripcion));
        // UltimoDocumento gives the path of the PDF the executor last wrote into the output
        // folder.
        const QString texto = TextoPdf(ejecutor.UltimoDocumento());
        for (const QString& linea : LineasEsperadas)
            QVERIFY2(texto.contains(linea), qPrintable(linea + QStringLiteral("\n") + texto));
        // The heading carries the date the report was run.
        QVERIFY2(texto.contains(QStringLiteral("pendientes de conciliar al ") +
                                QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))),
                 qPrintable(texto));
    }

    // F9's options: the eighth layout, F8, the PDF of the main window's
    // account filter.
    void ventanaDeOpciones() {
        // Both account fields hold 1010, so the PDF from the options window has only that account.
        // The totals are 4 sales for 15.00 and 4 collections for 240.00, and 1020 does not appear
        // anywhere.
        SesionDePrueba s;
        QVERIFY(Cargar(s.base));
        QTemporaryDir salida;
        auto ejecutor = std::make_shared<EjecutorReportesPdf>(s.sesion);
        ejecutor->SetCarpetaSalida(salida.path());
        // The session shares the PDF executor, so the report the options window runs is written
        // there, and the test keeps its own handle to read UltimoDocumento.
        s.sesion.Reportes = ejecutor;
        FrmCupones principal(s.sesion);
        principal.txtFields[2]->setText(QStringLiteral("1010"));
        principal.txtFields[3]->setText(QStringLiteral("1010"));
        FrmCuponesReportes opciones(s.sesion, principal);
        opciones.show();
        // The eighth option, index 7, is the ageing layout. A click selects it and F8 runs it.
        QCOMPARE(opciones.OptTipoRep.size(), 8);
        QCOMPARE(opciones.OptTipoRep[7]->text(), QStringLiteral("Antigüedad de Pendientes"));
        QTest::mouseClick(opciones.OptTipoRep[7], Qt::LeftButton);
        QTest::keyClick(&opciones, Qt::Key_F8);
        QCOMPARE(opciones.NombreReporte(), QStringLiteral("RP_CUPONESANT"));
        const QString texto = TextoPdf(ejecutor->UltimoDocumento());
        QVERIFY2(texto.contains(QStringLiteral("Total general 4 15.00 4 240.00")),
                 qPrintable(texto));
        QVERIFY2(!texto.contains(QStringLiteral("1020")), qPrintable(texto));
    }

    // With an account filter the pending condition joins the others.
    void pdfConFiltroDesdeElLote() {
        // The lot program runs from command-line arguments against the connection line of a bare
        // test base, with no session or window. Only --cuenta-desde 1020 is given, so 1010 drops
        // out and just the pending sale of today remains: 1 for 1000.00.
        BaseDePrueba base;
        QVERIFY(Cargar(base));
        const QString destino = QDir(carpeta_.path()).filePath(QStringLiteral("antiguedad.pdf"));
        QString errores;
        const ArgumentosLote a = ArgumentosLote::Analizar(
            {QStringLiteral("--conexion"), base.LineaConexion(), QStringLiteral("reporte"),
             QStringLiteral("Antigüedad de Pendientes"), QStringLiteral("--cuenta-desde"),
             QStringLiteral("1020"), QStringLiteral("--pdf"), destino});
        // Whatever the console dialogs print is gathered in errores and added to the failure
        // message.
        DialogosConsola dialogos([&errores](const QString& t) { errores += t; }, false, true);
        ProgramaLote programa(dialogos, [](const QString&) {});
        // Bien is the exit code of a run that finished without error.
        QCOMPARE(programa.Ejecutar(a), int(ProgramaLote::Bien));
        const QString texto = TextoPdf(destino);
        QVERIFY2(texto.contains(QStringLiteral("Total general 1 1000.00 0 0.00")),
                 qPrintable(texto + errores));
        QVERIFY2(!texto.contains(QStringLiteral("1010")), qPrintable(texto));
    }

private:
    QTemporaryDir carpeta_;
};

QTEST_MAIN(PruebaAntiguedadPendientes)
#include "tst_antiguedadpendientes.moc"
