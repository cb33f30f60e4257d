// The file dialog ("Buscar Archivos") and its path completer open on the
// folder of the embedded database while the program has it open. On POSIX a
// process loses every lock it holds on a file as soon as any of its code
// opens and closes that file: another process would then take the database
// as unused, remove its write-ahead log and hide the program's later writes.
// A second process checks that both its own write and the program's survive.

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>
#include <sqlite3.h>
#include <sys/stat.h>

#include "BaseDePrueba.h"
#include "DialogosQt.h"

namespace {

// The locks /proc/locks shows for process `pid` on the file at `ruta`.
int BloqueosDe(qint64 pid, const QString& ruta) {
    struct stat datos {};
    if (::stat(QFile::encodeName(ruta).constData(), &datos) != 0)
        return -1;
    QFile bloqueos(QStringLiteral("/proc/locks"));
    if (!bloqueos.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QString inodo = QLatin1Char(':') + QString::number(datos.st_ino);
    int cuantos = 0;
    for (const QByteArray& linea : bloqueos.readAll().split('\n')) {
        const QStringList campos =
            QString::fromLatin1(linea).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // "1: POSIX  ADVISORY  READ 1234 08:01:5678 ..." (blocked waiters add "->").
        const qsizetype base = campos.value(1) == QLatin1String("->") ? 1 : 0;
        if (campos.size() < base + 6)
            continue;
        if (campos[base + 4].toLongLong() == pid && campos[base + 5].endsWith(inodo))
            ++cuantos;
    }
    return cuantos;
}

// This same test program, run as the second process: it executes one
// statement on the database with SQLite alone and prints the first value.
QString OtroProceso(const QString& ruta, const QString& sentencia) {
    QProcess proceso;
    proceso.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--sentencia"), ruta, sentencia});
    if (!proceso.waitForFinished(30000) || proceso.exitCode() != 0)
        return QStringLiteral("<falló: %1>").arg(QString::fromUtf8(proceso.readAllStandardError()));
    return QString::fromUtf8(proceso.readAllStandardOutput()).trimmed();
}

int EjecutarSentencia(const char* ruta, const char* sentencia) {
    sqlite3* db = nullptr;
    if (sqlite3_open(ruta, &db) != SQLITE_OK)
        return 2;
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* paso = nullptr;
    int resultado = 0;
    if (sqlite3_prepare_v2(db, sentencia, -1, &paso, nullptr) != SQLITE_OK) {
        fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        resultado = 3;
    } else {
        const int r = sqlite3_step(paso);
        if (r == SQLITE_ROW)
            printf("%s\n", reinterpret_cast<const char*>(sqlite3_column_text(paso, 0)));
        else if (r != SQLITE_DONE) {
            fprintf(stderr, "%s\n", sqlite3_errmsg(db));
            resultado = 4;
        }
    }
    sqlite3_finalize(paso);
    sqlite3_close(db);
    return resultado;
}

} // namespace

class PruebaDialogoArchivo : public QObject {
    Q_OBJECT
private slots:
    void dialogoYCompletadorNoSueltanLaBase();
};

void PruebaDialogoArchivo::dialogoYCompletadorNoSueltanLaBase() {
    BaseDePrueba base;
    QVERIFY(base.db->gCnn().Execute(
        QStringLiteral("INSERT INTO ta_configuracion (CLAVE, VALOR) VALUES ('ANTES', '1')")));
    const qint64 pid = QCoreApplication::applicationPid();
    QVERIFY(BloqueosDe(pid, base.Ruta()) > 0);

    DialogosQt dialogos;
    bool visto = false;
    QTimer::singleShot(0, [&] {
        auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialogo);
        const auto cerrar = qScopeGuard([dialogo] { dialogo->reject(); });
        dialogo->setDirectory(base.Carpeta());
        auto* nombre = dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(nombre);
        // The completer lists the folder as the operator types its path.
        nombre->setFocus();
        QTest::keyClicks(nombre, base.Carpeta() + QStringLiteral("/pr"));
        // The folder is read, and its files' icons and types looked up, by a
        // thread of the dialog: give it time to go through every file.
        QTest::qWait(1500);
        visto = true;
    });
    dialogos.ElegirArchivo(QStringLiteral("Buscar Archivos"), QStringLiteral("*.*"));
    QVERIFY(visto);

    QVERIFY(BloqueosDe(pid, base.Ruta()) > 0);
    QCOMPARE(OtroProceso(base.Ruta(), QStringLiteral("INSERT INTO ta_configuracion (CLAVE, "
                                                     "VALOR) VALUES ('OTRO', '2')")),
             QString());
    QVERIFY(base.db->gCnn().Execute(
        QStringLiteral("INSERT INTO ta_configuracion (CLAVE, VALOR) VALUES ('PROGRAMA', '3')")));
    QCOMPARE(OtroProceso(base.Ruta(),
                         QStringLiteral("SELECT group_concat(CLAVE, ',') FROM (SELECT CLAVE FROM "
                                        "ta_configuracion ORDER BY CLAVE)")),
             QStringLiteral("ANTES,OTRO,PROGRAMA"));
    QCOMPARE(base.Valor(QStringLiteral("SELECT COUNT(*) FROM ta_configuracion")),
             QStringLiteral("3"));
}

int main(int argc, char** argv) {
    if (argc == 4 && qstrcmp(argv[1], "--sentencia") == 0)
        return EjecutarSentencia(argv[2], argv[3]);
    QApplication aplicacion(argc, argv);
    PruebaDialogoArchivo prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "tst_dialogoarchivo.moc"
