// The error dialog of the data layer and its log TSERR.LOG.

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "DB_Dll.h"
#include "DialogosGuion.h"
#include "RegistroErrores.h"
#include "Vb.h"

namespace {

// Returns an empty array when the file cannot be opened, so a log that was never created reads as
// empty content rather than failing the test here.
QByteArray Leer(const QString& ruta) {
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
}

} // namespace

// Tests the error log line format, the log path helpers and the dialog-then-log path of
// DB_Dll::TratamientoErrores, using a scripted dialog source and a temporary log file.
class PruebaErrores : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the routine, error number, description, scripted button code and the exact
    // line expected from a fixed moment. The rows show the rules Linea keeps: a non-empty routine
    // is written as "- name", an empty one leaves two blanks before "Mensaje", the description is
    // trimmed, and the answer is written by name.
    void linea_data() {
        QTest::addColumn<QString>("rutina");
        QTest::addColumn<long>("numero");
        QTest::addColumn<QString>("descripcion");
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("ejemplo con rutina")
            << "Obtener_Nro_Comprobante" << 3021L << "X" << int(Vb::Reintentar)
            << "03-14-2024 09:05:12 Rutina: - Obtener_Nro_Comprobante Mensaje Ha ocurrido el "
               "Siguiente Error (3021) X Respondió : Reintentar";
        // The description "  falla  " is trimmed to "falla", and the empty routine leaves "Rutina:
        // Mensaje" with two blanks between.
        QTest::newRow("sin rutina, descripcion con blancos")
            << "" << -2147467259L << "  falla  " << int(Vb::Abortar)
            << "03-14-2024 09:05:12 Rutina:  Mensaje Ha ocurrido el Siguiente Error (-2147467259) "
               "falla Respondió : Abortar";
        // An Ok answer writes nothing after "Respondió : ", so the line ends in the colon and a
        // blank.
        QTest::newRow("OK no escribe nombre") << "R" << 5L << "d" << int(Vb::Ok)
                                              << "03-14-2024 09:05:12 Rutina: - R Mensaje Ha "
                                                 "ocurrido el Siguiente Error (5) d Respondió : ";
        // The Si answer is written with its accent, "Sí".
        QTest::newRow("Si") << "R" << 5L << "d" << int(Vb::Si)
                            << "03-14-2024 09:05:12 Rutina: - R Mensaje Ha ocurrido el Siguiente "
                               "Error (5) d Respondió : Sí";
        QTest::newRow("Cancelar") << "R" << 5L << "d" << int(Vb::Cancelar)
                                  << "03-14-2024 09:05:12 Rutina: - R Mensaje Ha ocurrido el "
                                     "Siguiente Error (5) d Respondió : Cancelar";
    }

    void linea() {
        QFETCH(QString, rutina);
        QFETCH(long, numero);
        QFETCH(QString, descripcion);
        QFETCH(int, respuesta);
        QFETCH(QString, esperada);
        // A fixed moment makes the timestamp deterministic: 14 March 2024 09:05:12 is written
        // month first as "03-14-2024 09:05:12".
        const QDateTime momento(QDate(2024, 3, 14), QTime(9, 5, 12));
        // Mensaje builds "Ha ocurrido el Siguiente Error (n) description", and Linea places it
        // between the routine part and the answer.
        QCOMPARE(RegistroErrores::Linea(momento, rutina,
                                        RegistroErrores::Mensaje(numero, descripcion), respuesta),
                 esperada);
    }

    // A folder with or without a trailing separator yields exactly one separator before TSERR.LOG.
    // A trailing backslash is kept as the separator, so "C:\TS\" becomes "C:\TS\TSERR.LOG".
    void rutaEnCarpeta_data() {
        QTest::addColumn<QString>("carpeta");
        QTest::addColumn<QString>("ruta");
        QTest::newRow("con separador") << "/opt/fendral/"
                                       << "/opt/fendral/TSERR.LOG";
        QTest::newRow("sin separador") << "/opt/fendral"
                                       << "/opt/fendral/TSERR.LOG";
        QTest::newRow("barra invertida") << "C:\\TS\\"
                                         << "C:\\TS\\TSERR.LOG";
    }

    void rutaEnCarpeta() {
        QFETCH(QString, carpeta);
        QFETCH(QString, ruta);
        QCOMPARE(RegistroErrores::RutaEnCarpeta(carpeta), ruta);
        // Ruta returns an explicitly chosen path unchanged, whatever its file name.
        QCOMPARE(RegistroErrores::Ruta(QStringLiteral("/elegida/x.log")),
                 QStringLiteral("/elegida/x.log"));
    }

    void dialogoYRegistro() {
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("TSERR.LOG"));
        DialogosGuion dialogos;
        // Answers are consumed in order: the first call gets Reintentar and the second gets
        // Ignorar.
        dialogos.Respuestas << Vb::Reintentar << Vb::Ignorar;
        DB_Dll db(dialogos);
        db.SetArchivoErrores(ruta);
        QCOMPARE(db.ArchivoErrores(), ruta);

        const QDateTime antes = QDateTime::currentDateTime();
        const ErrorEjecucion error{3021, QStringLiteral("  Sin registro actual  "),
                                   QStringLiteral("Fendral")};
        // The button answer comes back as its numeric code: 4 for Reintentar here and 5 for
        // Ignorar below. With -1 as the buttons argument, the dialog receives button code 18, as
        // asserted further down.
        QCOMPARE(db.TratamientoErrores(error, -1, QStringLiteral("Obtener_Nro_Comprobante")), 4);
        // With no routine given, the title and the log line carry no routine part.
        QCOMPARE(db.TratamientoErrores(error), 5);
        const QDateTime despues = QDateTime::currentDateTime();

        const QList<LlamadaDialogo> mensajes = dialogos.Mensajes();
        QCOMPARE(mensajes.size(), 2);
        // The title is the error source, then " - routine" when one is given, then " Aviso al
        // operador!!! " with a trailing blank.
        QCOMPARE(mensajes[0].Titulo,
                 QStringLiteral("Fendral - Obtener_Nro_Comprobante Aviso al operador!!! "));
        // The dialog text carries the trimmed description, the same message that is written to the
        // log.
        QCOMPARE(mensajes[0].Texto,
                 QStringLiteral("Ha ocurrido el Siguiente Error (3021) Sin registro actual"));
        QCOMPARE(mensajes[0].Botones, 18);
        QCOMPARE(mensajes[1].Titulo, QStringLiteral("Fendral Aviso al operador!!! "));

        const QByteArray bytes = Leer(ruta);
        // Windows-1252 bytes: "ó" is one byte, lines end in CR LF.
        QVERIFY(bytes.contains("Respondi\xF3 : Reintentar\r\n"));
        // Latin-1 decoding reads the single 0xF3 byte back as "ó". Because every line ends in CR
        // LF, two written lines split into three pieces, the last one empty.
        const QStringList lineas = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
        QCOMPARE(lineas.size(), 3);
        QCOMPARE(lineas[2], QString());
        // The captures are, in order: the timestamp, the routine part, the message and the answer
        // name.
        static const QRegularExpression forma(QStringLiteral(
            R"(^(\d\d-\d\d-\d{4} \d\d:\d\d:\d\d) Rutina: (.*) Mensaje (.*) Respondió : (.*)$)"));
        // The second call passed no routine, so its routine capture is empty.
        const QStringList rutinas{QStringLiteral("- Obtener_Nro_Comprobante"), QString()};
        const QStringList respuestas{QStringLiteral("Reintentar"), QStringLiteral("Ignorar")};
        for (int i = 0; i < 2; ++i) {
            const QRegularExpressionMatch m = forma.match(lineas[i]);
            QVERIFY2(m.hasMatch(), qPrintable(lineas[i]));
            const QDateTime cuando =
                QDateTime::fromString(m.captured(1), QStringLiteral("MM-dd-yyyy HH:mm:ss"));
            // The log keeps whole seconds only. Dropping the milliseconds from "antes" keeps a
            // line written within the same second from comparing earlier than "antes".
            QVERIFY(cuando >= antes.addMSecs(-antes.time().msec()) && cuando <= despues);
            QCOMPARE(m.captured(2), rutinas[i]);
            QCOMPARE(m.captured(3),
                     QStringLiteral("Ha ocurrido el Siguiente Error (3021) Sin registro actual"));
            QCOMPARE(m.captured(4), respuestas[i]);
        }
    }

    // Error number 0 shows no dialog, creates no log file and returns 0.
    void sinErrorNoMuestraNiRegistra() {
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("TSERR.LOG"));
        DialogosGuion dialogos;
        DB_Dll db(dialogos);
        db.SetArchivoErrores(ruta);
        QCOMPARE(db.TratamientoErrores(ErrorEjecucion{0, QStringLiteral("nada"), {}}, -1,
                                       QStringLiteral("R")),
                 0);
        QVERIFY(dialogos.Llamadas.isEmpty());
        QVERIFY(!QFile::exists(ruta));
    }

    // Vb::OkSolo is passed through unchanged as the button code. With no scripted answer the call
    // returns 1, and the log line ends with an empty answer.
    void soloAceptar() {
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("TSERR.LOG"));
        DialogosGuion dialogos;
        DB_Dll db(dialogos);
        db.SetArchivoErrores(ruta);
        QCOMPARE(db.TratamientoErrores(ErrorEjecucion{7, QStringLiteral("d"), {}}, Vb::OkSolo), 1);
        QCOMPARE(dialogos.Mensajes().at(0).Botones, int(Vb::OkSolo));
        QVERIFY(Leer(ruta).endsWith(" Respondi\xF3 : \r\n"));
    }

    // The log folder does not exist, so writing fails, yet the scripted answer Ignorar (5) is
    // still returned.
    void registroInaccesibleNoImpideLaRespuesta() {
        QTemporaryDir carpeta;
        DialogosGuion dialogos;
        dialogos.Respuestas << Vb::Ignorar;
        DB_Dll db(dialogos);
        db.SetArchivoErrores(carpeta.filePath(QStringLiteral("no/existe/TSERR.LOG")));
        QCOMPARE(db.TratamientoErrores(ErrorEjecucion{7, QStringLiteral("d"), {}}), 5);
    }

    // The Pwd value taken from gConnString and a separate "Password=" value inside the description
    // must appear neither in the dialog text nor in the log.
    void claveNuncaLlegaAlRegistro() {
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("TSERR.LOG"));
        DialogosGuion dialogos;
        DB_Dll db(dialogos);
        db.SetArchivoErrores(ruta);
        db.gConnString =
            QStringLiteral("PROVIDER=SQLOLEDB;Server=S;Database =D;UId=u;Pwd=Secreto9;");
        db.TratamientoErrores(ErrorEjecucion{7,
                                             QStringLiteral("No se pudo abrir ") + db.gConnString +
                                                 QStringLiteral(" ni Password=Otra9;"),
                                             {}});
        QVERIFY(!dialogos.Mensajes().at(0).Texto.contains(QStringLiteral("Secreto9")));
        QVERIFY(!Leer(ruta).contains("Secreto9"));
        QVERIFY(!Leer(ruta).contains("Otra9"));
    }
};

QTEST_GUILESS_MAIN(PruebaErrores)
#include "tst_dbdll_errores.moc"
