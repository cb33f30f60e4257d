// --help and --version of fendral and fendral-lote: which arguments ask for
// them, and what is printed. The programs themselves are run, installed and
// without a display, by the installation tests.

#include <QtTest>

#include "AyudaPrograma.h"
#include "VersionFendral.h"

namespace {

// Every expected version text is built from this value, so the tests follow the version header.
const QString Version = QString::fromLatin1(VersionFendral);

} // namespace

// Checks only the text functions of AyudaPrograma; nothing here starts either program.
class PruebaAyudaPrograma : public QObject {
    Q_OBJECT
private slots:
    void pedidoFendral_data() {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("comienzo"); // empty: the program starts
        const QString ayuda = QStringLiteral("Uso: fendral [OPCIONES]");
        const QString version = QStringLiteral("fendral (Fendral de Tarjetas) ") + Version + "\n";
        QTest::newRow("--help") << QStringList{"--help"} << ayuda;
        QTest::newRow("-h") << QStringList{"-h"} << ayuda;
        QTest::newRow("--ayuda") << QStringList{"--ayuda"} << ayuda;
        QTest::newRow("--version") << QStringList{"--version"} << version;
        QTest::newRow("-v") << QStringList{"-v"} << version;
        // The first request among the arguments decides: -v comes before --help, so the version is
        // printed, and the unrelated option before both is passed over.
        QTest::newRow("la primera gana")
            << QStringList{"--salir-al-abrir", "-v", "--help"} << version;
        // A launcher string is a single argument, so --help inside it, here as a password value,
        // must not be taken as a request.
        QTest::newRow("texto del lanzador")
            << QStringList{"@Server=SQLITE;@DbName=x.sqlite;@Usuario=A;@Password=--help;"}
            << QString();
        QTest::newRow("sin argumentos") << QStringList{} << QString();
        QTest::newRow("otra opcion") << QStringList{"--salir-al-abrir"} << QString();
    }
    void pedidoFendral() {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, comienzo);
        const auto texto = AyudaPrograma::PedidoFendral(argumentos);
        // A row with an empty start expects no text, meaning the program goes on to start;
        // otherwise the text must begin with that start.
        QCOMPARE(texto.has_value(), !comienzo.isEmpty());
        if (texto)
            QVERIFY2(texto->startsWith(comienzo), qPrintable(*texto));
    }

    // The help names the files an operator looks for on an installed system.
    void ayudaNombraLosArchivos_data() {
        QTest::addColumn<QString>("nombre");
        for (const char* nombre : {"DI000ve.INI", "consultas.tsl", "TSERR.LOG",
                                   "~/.local/share/Fendral/fendral/", "fendral-lote(1)"})
            QTest::newRow(nombre) << QString::fromLatin1(nombre);
    }
    void ayudaNombraLosArchivos() {
        QFETCH(QString, nombre);
        // Each name is looked for anywhere in the help text, not at a fixed place.
        QVERIFY(AyudaPrograma::AyudaFendral().contains(nombre));
    }

    // fendral-lote's own words may be orders' values: only the long form asks.
    void pedidoVersionDelLote_data() {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<bool>("pide");
        QTest::newRow("--version") << QStringList{"--version"} << true;
        // The request is found even after an order and its value.
        QTest::newRow("tras una orden") << QStringList{"--conexion", "x", "--version"} << true;
        // Neither -v nor --help gives text for fendral-lote, unlike for fendral.
        QTest::newRow("-v") << QStringList{"-v"} << false;
        QTest::newRow("--help") << QStringList{"--help"} << false;
    }
    void pedidoVersionDelLote() {
        QFETCH(QStringList, argumentos);
        QFETCH(bool, pide);
        const auto texto = AyudaPrograma::PedidoVersion(QStringLiteral("fendral-lote"), argumentos);
        QCOMPARE(texto.has_value(), pide);
        if (texto)
            QCOMPARE(*texto,
                     QStringLiteral("fendral-lote (Fendral de Tarjetas) ") + Version + "\n");
    }

    // argv[0] is dropped and the count leaves out the trailing null. The two-byte sequence must
    // come back as the single character ó, so the arguments are read as UTF-8.
    void argumentosSinElNombreDelPrograma() {
        char programa[] = "fendral";
        char primero[] = "--versi\xc3\xb3n";
        char segundo[] = "@Server=SQLITE;";
        char* argv[] = {programa, primero, segundo, nullptr};
        QCOMPARE(AyudaPrograma::Argumentos(3, argv),
                 (QStringList{QStringLiteral("--versión"), QStringLiteral("@Server=SQLITE;")}));
    }
};

// Runs the tests with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(PruebaAyudaPrograma)
#include "tst_ayudaprograma.moc"
