// Paths and the configuration file.

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "Corvane2.h"

namespace {

// Latin-1 bytes, as the file is written on the workstations.
const QByteArray ContenidoIni = QByteArray("; configuracion de prueba\r\n"
                                           "[Iconos]\r\n"
                                           "IconoDelSistema = MIICONO\r\n"
                                           "\r\n"
                                           "[PC01|OPERADOR]\r\n"
                                           ";FlatToolbars=5\r\n"
                                           "FlatToolbars=0\r\n"
                                           "Vacia=\r\n"
                                           "Comillas=\"con blancos \"\r\n"
                                           "Igualdad=a=b\r\n"
                                           "Acento=Configuraci") +
                                char(0xF3) +
                                QByteArray("n\r\n[Otra]\r\nFlatToolbars=7\r\nSolo=aqui\n");

// This is true only when the file opened and every byte was written; QFile closes the file when it
// goes out of scope.
bool Escribir(const QString& ruta, const QByteArray& contenido) {
    QFile archivo(ruta);
    return archivo.open(QIODevice::WriteOnly) && archivo.write(contenido) == contenido.size();
}

} // namespace

class PruebaRutas : public QObject {
    Q_OBJECT

private slots:
    void RutaConBarra_data() {
        QTest::addColumn<QString>("carpeta");
        QTest::addColumn<QString>("esperado");

        QTest::newRow("sin barra") << "/opt/fendral"
                                   << "/opt/fendral/";
        QTest::newRow("con barra") << "/opt/fendral/"
                                   << "/opt/fendral/";
        // Extra trailing separators collapse into one.
        QTest::newRow("barras de mas") << "/opt/fendral//"
                                       << "/opt/fendral/";
        // The appended separator matches the style already in use, here a backslash.
        QTest::newRow("invertida") << "C:\\LIQ"
                                   << "C:\\LIQ\\";
        QTest::newRow("invertidas de mas") << "C:\\LIQ\\\\"
                                           << "C:\\LIQ\\";
        // The root stays a single slash.
        QTest::newRow("raiz") << "/"
                              << "/";
        // An empty folder stays empty instead of becoming the root.
        QTest::newRow("vacia") << ""
                               << "";
    }

    void RutaConBarra() {
        QFETCH(QString, carpeta);
        QFETCH(QString, esperado);
        QCOMPARE(Corvane2::RutaConBarra(carpeta), esperado);
    }

    void PartesRuta_data() {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("carpeta");
        QTest::addColumn<QString>("archivo");

        // The path splits at the last separator, and the folder part keeps that separator.
        QTest::newRow("completa") << "/opt/conv/impo_kiv"
                                  << "/opt/conv/"
                                  << "impo_kiv";
        QTest::newRow("invertidas") << "C:\\LIQ\\VISA.DBF"
                                    << "C:\\LIQ\\"
                                    << "VISA.DBF";
        // Without any separator, the folder is empty and the whole text is the file name.
        QTest::newRow("solo archivo") << "Visa.txt"
                                      << ""
                                      << "Visa.txt";
        // A trailing separator leaves an empty file name.
        QTest::newRow("solo carpeta") << "/opt/conv/"
                                      << "/opt/conv/"
                                      << "";
        QTest::newRow("vacia") << ""
                               << ""
                               << "";
    }

    void PartesRuta() {
        QFETCH(QString, ruta);
        QFETCH(QString, carpeta);
        QFETCH(QString, archivo);
        // Both outputs start as non-empty text, so the comparisons also prove that each one is
        // overwritten even when the expected value is empty.
        QString carpetaLeida = QStringLiteral("x");
        QString archivoLeido = QStringLiteral("y");
        Corvane2::PartesRuta(ruta, carpetaLeida, archivoLeido);
        QCOMPARE(carpetaLeida, carpeta);
        QCOMPARE(archivoLeido, archivo);
    }

    void LeerIni_data() {
        QTest::addColumn<QString>("seccion");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("esperado");

        // Section and key names match regardless of case.
        QTest::newRow("sin mayusculas") << "iconos"
                                        << "iconodelsistema"
                                        << "MIICONO";
        QTest::newRow("seccion de la estacion") << "pc01|operador"
                                                << "FLATTOOLBARS"
                                                << "0";
        // The line starting with ';' is a comment, so the value comes from the FlatToolbars=0 line
        // after it.
        QTest::newRow("comentario no cuenta") << "PC01|OPERADOR"
                                              << "FlatToolbars"
                                              << "0";
        // A key with nothing after '=' gives an empty string, not the default.
        QTest::newRow("clave vacia") << "PC01|OPERADOR"
                                     << "Vacia"
                                     << "";
        // The surrounding double quotes are removed, and the blank inside them is kept.
        QTest::newRow("comillas") << "PC01|OPERADOR"
                                  << "Comillas"
                                  << "con blancos ";
        // Only the first '=' separates key from value.
        QTest::newRow("igual en el valor") << "PC01|OPERADOR"
                                           << "Igualdad"
                                           << "a=b";
        // Byte 0xF3 in the file is read as Latin-1, giving ó.
        QTest::newRow("latin1") << "PC01|OPERADOR"
                                << "Acento" << QStringLiteral("Configuración");
        QTest::newRow("otra seccion") << "Otra"
                                      << "FlatToolbars"
                                      << "7";
        // Solo exists only under [Otra], so a lookup in this section does not find it and falls
        // back to the default.
        QTest::newRow("clave de otra seccion") << "PC01|OPERADOR"
                                               << "Solo"
                                               << "POR DEFECTO";
        QTest::newRow("clave que falta") << "Iconos"
                                         << "Otro"
                                         << "POR DEFECTO";
        QTest::newRow("seccion que falta") << "PC02|OPERADOR"
                                           << "FlatToolbars"
                                           << "POR DEFECTO";
        // A key spelled with a leading ';' does not match the commented-out line.
        QTest::newRow("comentario como clave") << "PC01|OPERADOR"
                                               << ";FlatToolbars"
                                               << "POR DEFECTO";
    }

    void LeerIni() {
        QFETCH(QString, seccion);
        QFETCH(QString, clave);
        QFETCH(QString, esperado);
        // Each row gets a fresh folder and a fresh copy of the file.
        QTemporaryDir carpeta;
        QVERIFY(carpeta.isValid());
        const QString ruta = carpeta.filePath(QStringLiteral("DI000ve.INI"));
        QVERIFY(Escribir(ruta, ContenidoIni));
        const QString defecto = QStringLiteral("POR DEFECTO");
        QCOMPARE(Corvane2::LeerIniEn(ruta, seccion, clave, defecto), esperado);
        // A path given to LeerIni is used as it is.
        QCOMPARE(Corvane2::LeerIni(ruta, seccion, clave, defecto), esperado);
    }

    void LeerIni_sin_archivo_da_el_defecto() {
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("no_existe.ini"));
        QCOMPARE(Corvane2::LeerIniEn(ruta, QStringLiteral("Iconos"), QStringLiteral("X"),
                                     QStringLiteral("1")),
                 QStringLiteral("1"));
        // A bare name that exists nowhere gives the default; the unusual default text proves the
        // result came from that argument.
        QCOMPARE(Corvane2::LeerIni(QStringLiteral("fendral_no_existe_8123.INI"),
                                   QStringLiteral("Iconos"), QStringLiteral("X"),
                                   QStringLiteral("ZIRAZEDUDOZED")),
                 QStringLiteral("ZIRAZEDUDOZED"));
    }

    void LeerIni_busca_un_nombre_en_la_configuracion_del_usuario() {
        // Test mode points the standard locations at a test-only folder, so the user's real
        // configuration is not touched.
        QStandardPaths::setTestModeEnabled(true);
        const QString carpeta =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QVERIFY(QDir().mkpath(carpeta));
        // The process id in the name keeps concurrent runs from sharing the file.
        const QString nombre =
            QStringLiteral("fendral_prueba_%1.INI").arg(QCoreApplication::applicationPid());
        const QString ruta = QDir(carpeta).filePath(nombre);
        QVERIFY(Escribir(ruta, ContenidoIni));
        // Only the bare name is given, so the file has to be found in the generic configuration
        // folder; UbicarIni must report its full path.
        const QString leido = Corvane2::LeerIni(nombre, QStringLiteral("ICONOS"),
                                                QStringLiteral("IconoDelSistema"), QString());
        const QString ubicado = Corvane2::UbicarIni(nombre);
        // The file is removed before the comparisons because a failing QCOMPARE returns from the
        // function and would leave it behind.
        QFile::remove(ruta);
        QCOMPARE(leido, QStringLiteral("MIICONO"));
        QCOMPARE(ubicado, ruta);
    }

    // The program's own files stay beside a program built in place, and go to
    // the user's folder for an installed one, even when its bin/ is writable
    // (root).
    void CarpetaPropiaEscribible_data() {
        QTest::addColumn<QString>("carpeta");
        QTest::addColumn<bool>("escribible");
        QTest::newRow("compilado en su carpeta") << "build" << true;
        // A bin folder with share/fendral beside it counts as an installed program.
        QTest::newRow("bin de un prefijo instalado") << "prefijo/bin" << false;
        // A bin folder without share/fendral beside it counts as built in place, so it stays
        // writable.
        QTest::newRow("bin sin share/fendral al lado") << "otro/bin" << true;
        QTest::newRow("carpeta que no existe") << "falta" << false;
        QTest::newRow("vacia") << "" << false;
    }
    void CarpetaPropiaEscribible() {
        QFETCH(QString, carpeta);
        QFETCH(bool, escribible);
        QTemporaryDir raiz;
        // The layout is built under a temporary root; mkpath creates the intermediate folders.
        for (const char* creada : {"build", "prefijo/bin", "prefijo/share/fendral", "otro/bin"})
            QVERIFY(QDir(raiz.path()).mkpath(QString::fromLatin1(creada)));
        // Folders are passed with a trailing '/', and an empty row stays an empty QString rather
        // than becoming the root folder.
        const QString ruta =
            carpeta.isEmpty() ? QString() : raiz.filePath(carpeta) + QLatin1Char('/');
        QCOMPARE(Corvane2::CarpetaPropiaEscribible(ruta), escribible);
    }
};

QTEST_GUILESS_MAIN(PruebaRutas)
#include "tst_corvane2_rutas.moc"
