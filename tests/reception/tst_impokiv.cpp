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
        // FENDRAL_IMPO_KIV expands to a string literal with the path of the built converter. The
        // copy is put inside the temporary folder because the converter works relative to the
        // folder it runs in.
        QFile::copy(QStringLiteral(FENDRAL_IMPO_KIV), programa);
    }
    // Runs the copy with the folder as its working directory and the switch as its only argument,
    // so "AlasNNN" tables and paq_kiv.TXT are found relative to the folder. The wait is limited to
    // 60 seconds. A hung converter returns -1, which no test expects, so the comparison fails
    // instead of the test blocking. Otherwise the exit code is returned.
    int Correr(const QString& modo) {
        QProcess proceso;
        proceso.setWorkingDirectory(carpeta.path());
        proceso.start(programa, {modo});
        if (!proceso.waitForFinished(60000))
            return -1;
        // Standard error is decoded with the local 8-bit encoding and kept, so a test can search
        // it for the expected message.
        error = QString::fromLocal8Bit(proceso.readAllStandardError());
        return proceso.exitCode();
    }
    // A missing output file reads as "<sin salida>" rather than as empty bytes. This lets a test
    // that expects an empty output tell a written empty file from no file at all.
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
    void tablaQueNoSeArchivaRetiraLaSalida();
};

// A single record in store folder Alas002 is converted with "/A". It becomes one 100-character
// Windows-1252 line ended by CRLF. The leading field holds "2", the same store number as Alas002
// and P002260315. IMPORTE 1234.5 is right-aligned in nine characters with two decimals, giving "
// 1234.50". CUOTAS 12 is zero-filled to three, giving "012". The Ñ in AUTORIZ survives the
// encoding.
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
    // After a successful run the table has left its work folder and sits in that folder's "back"
    // subfolder, so a later run does not convert it again.
    QVERIFY(!QFile::exists(c.carpeta.filePath(QStringLiteral("Alas002/P002260315"))));
    QVERIFY(QFile::exists(c.carpeta.filePath(QStringLiteral("Alas002/back/P002260315"))));
    // A "/T" run on a folder whose only table is already archived also ends with code 0.
    QCOMPARE(c.Correr(QStringLiteral("/T")), 0);
}

// A previous output exists and there is no table to convert. The lower-case switch "/a" is
// accepted, and the output is rewritten as an empty file. Salida would show "<sin salida>" if the
// file were deleted, so the empty comparison proves it is present and empty.
void PruebaImpoKiv::sinArchivosDejaSalidaVacia() {
    Conversor c;
    QVERIFY(EscribirTexto(c.carpeta.filePath(QStringLiteral("paq_kiv.TXT")),
                          {QStringLiteral("de ayer")}));
    QCOMPARE(c.Correr(QStringLiteral("/a")), 0);
    QCOMPARE(c.Salida(), QByteArray());
}

// Each row gives the switch, a key telling falla which table to build (empty means none), the
// expected exit code, and a substring of the expected standard error. An unknown switch ends with
// 2; every data failure ends with 1.
void PruebaImpoKiv::falla_data() {
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QString>("archivo");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("otro modo") << QStringLiteral("/X") << QString() << 2
                               << QStringLiteral("uso: impo_kiv");
    QTest::newRow("no es dBase") << QStringLiteral("/A") << QStringLiteral("basura") << 1
                                 << QStringLiteral("P001260315 está dañado: ");
    // "cortada" is a one-record table with 30 bytes cut from its end, so the header's record count
    // is more than the file holds.
    QTest::newRow("registros de menos")
        << QStringLiteral("/A") << QStringLiteral("cortada") << 1
        << QStringLiteral("está dañado: el encabezado anuncia 1 registros");
    QTest::newRow("falta un campo") << QStringLiteral("/A") << QStringLiteral("sin campo") << 1
                                    << QStringLiteral("le falta el campo AUTORIZ");
    // "largo" declares IMPORTE twelve wide in the table. 1234567 with two decimals is
    // "1234567.00", ten characters, which is one more than the nine the output column has.
    QTest::newRow("no cabe") << QStringLiteral("/A") << QStringLiteral("largo") << 1
                             << QStringLiteral(
                                    "el campo IMPORTE (\"1234567.00\") no cabe en 9 caracteres");
    // Values wider than their columns, or not whole numbers, end the run:
    // none is written cut or rounded.
    const auto cuotas = [](const char* valor) { return QStringLiteral("cuotas=") + valor; };
    QTest::newRow("cuotas 1e20") << QStringLiteral("/A") << cuotas("1e20") << 1
                                 << QStringLiteral("las cuotas \"1e20\" no son un número entero");
    // 4294967299 is above 2^32. The value is refused as not a whole number rather than being cut
    // down to fit.
    QTest::newRow("cuotas de diez cifras") << QStringLiteral("/A") << cuotas("4294967299") << 1
                                           << QStringLiteral("las cuotas \"4294967299\" no son");
    QTest::newRow("cuotas negativas")
        << QStringLiteral("/A") << cuotas("-5") << 1 << QStringLiteral("las cuotas \"-5\" no son");
    QTest::newRow("cuotas con decimales") << QStringLiteral("/A") << cuotas("3.7") << 1
                                          << QStringLiteral("las cuotas \"3.7\" no son");
    QTest::newRow("importe con exponente")
        << QStringLiteral("/A") << QStringLiteral("importe=1e15") << 1
        << QStringLiteral("el importe \"1e15\" no es un número de dos decimales");
    QTest::newRow("NUL en la tarjeta") << QStringLiteral("/A") << QStringLiteral("nul") << 1
                                       << QStringLiteral("el campo NUMTARJ tiene el carácter de "
                                                         "control 0x00");
}

// The case's table is built as Alas001/P001260315, and a previous output "anterior" is written
// beside it. After the converter runs, the code and message are checked. Then the test checks that
// the previous output is byte for byte unchanged and that the table was not archived.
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
    if (archivo == QLatin1String("cortada")) {
        QVERIFY(EscribirDbf(ruta, CamposLocal,
                            {{"RTA", "1", "10", "20260315", "", "", "VI", "1", ""}}));
        QFile tabla(ruta);
        // Shrinking the file after writing keeps the header's record count of 1 while the record
        // bytes run short.
        QVERIFY(tabla.resize(tabla.size() - 30));
    }
    if (archivo.startsWith(QLatin1String("cuotas=")) ||
        archivo.startsWith(QLatin1String("importe=")) || archivo == QLatin1String("nul")) {
        // IMPORTE and CUOTAS are widened to twenty characters so the table itself can hold values
        // such as 4294967299 or 1e15. The converter, not the dBase writer, then has to refuse
        // them.
        std::vector<CampoDbf> campos = CamposLocal;
        campos[2] = {"IMPORTE", 'N', 20, 2};
        campos[7] = {"CUOTAS", 'N', 20};
        QStringList registro{
            "RTA", "5895620012345678", "10", "20260315", "18:05:00", "777", "NA", "1", "123"};
        if (archivo.startsWith(QLatin1String("cuotas=")))
            registro[7] = QLatin1Char('=') + archivo.mid(7);
        if (archivo.startsWith(QLatin1String("importe=")))
            registro[2] = QLatin1Char('=') + archivo.mid(8);
        if (archivo == QLatin1String("nul"))
            registro[1] = QStringLiteral("58956200~2345678");
        QVERIFY(EscribirDbf(ruta, campos, {registro}));
        if (archivo == QLatin1String("nul"))
            QVERIFY(ReemplazarBytes(ruta, "~", QByteArray(1, '\0')));
    }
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
    // EscribirTexto ends each line with CRLF, which is why the untouched output compares equal to
    // "anterior\r\n" below.
    QVERIFY(EscribirTexto(c.carpeta.filePath(QStringLiteral("paq_kiv.TXT")),
                          {QStringLiteral("anterior")}));
    QCOMPARE(c.Correr(modo), codigo);
    QVERIFY2(c.error.contains(mensaje), qPrintable(c.error));
    // The last output is left as it was, and so is the store file.
    QCOMPARE(c.Salida(), QByteArray("anterior\r\n"));
    // The "otro modo" row writes no table, so the table's presence is checked only when one was
    // written.
    if (!archivo.isEmpty())
        QVERIFY(QFile::exists(ruta));
}

// A table left in its work folder would be converted again by the next run
// and its coupons received twice: the run ends with an error, the output is
// withdrawn and every table stays where the next run will find it.
void PruebaImpoKiv::tablaQueNoSeArchivaRetiraLaSalida() {
    Conversor c;
    const QString primera = c.carpeta.filePath(QStringLiteral("Alas001/P001260315"));
    const QString segunda = c.carpeta.filePath(QStringLiteral("Alas002/P002260315"));
    for (const QString& ruta : {primera, segunda})
        QVERIFY(EscribirDbf(ruta, CamposLocal,
                            {{"RTA", "1", "10", "20260315", "", "", "VI", "1", ""}}));
    // "back" taken by a file: no folder can be made there, not even by root.
    QVERIFY(EscribirTexto(c.carpeta.filePath(QStringLiteral("Alas002/back")), {"ocupado"}));
    QVERIFY(EscribirTexto(c.carpeta.filePath(QStringLiteral("paq_kiv.TXT")), {"anterior"}));

    // The run fails with 1 and names the second table, the one whose "back" is a regular file.
    QCOMPARE(c.Correr(QStringLiteral("/A")), 1);
    QVERIFY2(c.error.contains(QStringLiteral("no se pudo archivar la tabla %1").arg(segunda)),
             qPrintable(c.error));
    // The previous output is removed, not left as "anterior", so nothing stale is read as this
    // run's result.
    QVERIFY(!QFile::exists(c.carpeta.filePath(QStringLiteral("paq_kiv.TXT"))));
    QVERIFY(QFile::exists(primera));
    QVERIFY(QFile::exists(segunda));
    // The first table's "back" could have been made, yet it was not archived either: every table
    // stays in place once any one cannot be archived.
    QVERIFY(!QFile::exists(c.carpeta.filePath(QStringLiteral("Alas001/back/P001260315"))));

    // Once the folder can be made, both are converted once and archived.
    QVERIFY(QFile::remove(c.carpeta.filePath(QStringLiteral("Alas002/back"))));
    QCOMPARE(c.Correr(QStringLiteral("/A")), 0);
    // Both one-record tables end up in the single output, one CRLF-terminated line each.
    QCOMPARE(c.Salida().count("\r\n"), 2);
    QVERIFY(!QFile::exists(primera));
    QVERIFY(!QFile::exists(segunda));
}

QTEST_GUILESS_MAIN(PruebaImpoKiv)
#include "tst_impokiv.moc"
