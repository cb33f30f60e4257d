// The converter program run as the receptions run it: in its own folder,
// with one switch. Its output replaces the last one, converted files move to
// "back", and whatever it cannot do ends it with a message and a non-zero code.

#include <QtTest>

#include "ArchivosDePrueba.h"

namespace {

const std::vector<CampoDbf> CamposLocal{
    {"TIPO", 'C', 3},     {"NUMTARJ", 'C', 16}, {"IMPORTE", 'N', 9, 2},
    {"FECHA", 'D', 8},    {"HORA", 'C', 8},     {"NUMCUPON", 'C', 6},
    {"CODTARJ", 'C', 10}, {"CUOTAS", 'N', 3},   {"AUTORIZ", 'C', 6}};

struct Conversor {
    QTemporaryDir carpeta;
    QString programa;
    QString error;

    Conversor() {
        programa = carpeta.filePath(QStringLiteral("impo_kiv"));
        QFile::copy(QStringLiteral(FENDRAL_IMPO_KIV), programa);
    }
    int Correr(const QString& modo) {
        QProcess proceso;
        proceso.setWorkingDirectory(carpeta.path());
        proceso.start(programa, {modo});
        if (!proceso.waitForFinished(60000))
            return -1;
        error = QString::fromLocal8Bit(proceso.readAllStandardError());
        return proceso.exitCode();
    }
    QByteArray Salida() {
        QFile archivo(carpeta.filePath(QStringLiteral("paq_kiv.TXT")));
        return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray("<sin salida>");
    }
};

} // namespace

class PruebaImpoKiv : public QObject {
    Q_OBJECT
private slots:
    void convierteYArchiva();
    void sinArchivosDejaSalidaVacia();
    void falla_data();
    void falla();
};

void PruebaImpoKiv::convierteYArchiva() {
    Conversor c;
    QVERIFY(EscribirDbf(c.carpeta.filePath(QStringLiteral("Alas002/P002260315")), CamposLocal,
                        {{"RTA", "5895620012345678", "1234.5", "20260315", "18:05:00", "777", "NA",
                          "12", "Ñ123"}}));
    QCOMPARE(c.Correr(QStringLiteral("/A")), 0);
    const QByteArray esperada =
        Windows1252::Codificar(LineaFija(100, {{1, QStringLiteral("2")},
                                               {9, QStringLiteral("RTA")},
                                               {12, QStringLiteral("5895620012345678")},
                                               {34, QStringLiteral("  1234.50")},
                                               {43, QStringLiteral("20260315")},
                                               {51, QStringLiteral("18:05:00")},
                                               {59, QStringLiteral("777")},
                                               {74, QStringLiteral("NA")},
                                               {84, QStringLiteral("012")},
                                               {95, QStringLiteral("Ñ123")}})) +
        "\r\n";
    QCOMPARE(c.Salida(), esperada);
    QVERIFY(!QFile::exists(c.carpeta.filePath(QStringLiteral("Alas002/P002260315"))));
    QVERIFY(QFile::exists(c.carpeta.filePath(QStringLiteral("Alas002/back/P002260315"))));
    QCOMPARE(c.Correr(QStringLiteral("/T")), 0);
}

void PruebaImpoKiv::sinArchivosDejaSalidaVacia() {
    Conversor c;
    QVERIFY(EscribirTexto(c.carpeta.filePath(QStringLiteral("paq_kiv.TXT")),
                          {QStringLiteral("de ayer")}));
    QCOMPARE(c.Correr(QStringLiteral("/a")), 0);
    QCOMPARE(c.Salida(), QByteArray());
}

void PruebaImpoKiv::falla_data() {
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QString>("archivo");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("otro modo") << QStringLiteral("/X") << QString() << 2
                               << QStringLiteral("uso: impo_kiv");
    QTest::newRow("no es dBase") << QStringLiteral("/A") << QStringLiteral("basura") << 1
                                 << QStringLiteral("no se puede leer la tabla dBase");
    QTest::newRow("falta un campo") << QStringLiteral("/A") << QStringLiteral("sin campo") << 1
                                    << QStringLiteral("le falta el campo AUTORIZ");
    QTest::newRow("no cabe") << QStringLiteral("/A") << QStringLiteral("largo") << 1
                             << QStringLiteral(
                                    "el campo IMPORTE (\"1234567.00\") no cabe en 9 caracteres");
}

void PruebaImpoKiv::falla() {
    QFETCH(QString, modo);
    QFETCH(QString, archivo);
    QFETCH(int, codigo);
    QFETCH(QString, mensaje);
    Conversor c;
    const QString ruta = c.carpeta.filePath(QStringLiteral("Alas001/P001260315"));
    if (archivo == QLatin1String("basura"))
        QVERIFY(EscribirTexto(ruta, {QStringLiteral("no es una tabla")}));
    if (archivo == QLatin1String("sin campo"))
        QVERIFY(EscribirDbf(ruta, {CamposLocal.begin(), CamposLocal.end() - 1}, {}));
    if (archivo == QLatin1String("largo"))
        QVERIFY(EscribirDbf(ruta,
                            {{"TIPO", 'C', 3},
                             {"NUMTARJ", 'C', 16},
                             {"IMPORTE", 'N', 12, 2},
                             {"FECHA", 'D', 8},
                             {"HORA", 'C', 8},
                             {"NUMCUPON", 'C', 6},
                             {"CODTARJ", 'C', 10},
                             {"CUOTAS", 'N', 3},
                             {"AUTORIZ", 'C', 6}},
                            {{"RTA", "1", "1234567", "20260315", "", "", "VI", "1", ""}}));
    QVERIFY(EscribirTexto(c.carpeta.filePath(QStringLiteral("paq_kiv.TXT")),
                          {QStringLiteral("anterior")}));
    QCOMPARE(c.Correr(modo), codigo);
    QVERIFY2(c.error.contains(mensaje), qPrintable(c.error));
    // The last output is left as it was, and so is the store file.
    QCOMPARE(c.Salida(), QByteArray("anterior\r\n"));
    if (!archivo.isEmpty())
        QVERIFY(QFile::exists(ruta));
}

QTEST_GUILESS_MAIN(PruebaImpoKiv)
#include "tst_impokiv.moc"
