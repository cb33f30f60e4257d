// fendral-lote run in process: its command line, its console operator and
// the orders that need no window, on real database files.

#include <QtTest>

#include "ArgumentosLote.h"
#include "BaseDePrueba.h"
#include "DialogosConsola.h"
#include "ProgramaLote.h"
#include "Vb.h"

namespace {

struct Corrida {
    QString errores; // what went to standard error
    QString salida;  // what went to standard output
    int codigo = -1;
};

Corrida Correr(const QStringList& palabras) {
    Corrida c;
    const ArgumentosLote a = ArgumentosLote::Analizar(palabras);
    DialogosConsola dialogos([&c](const QString& t) { c.errores += t; }, false, !a.ResponderNo);
    ProgramaLote programa(dialogos, [&c](const QString& t) { c.salida += t; });
    c.codigo = programa.Ejecutar(a);
    return c;
}

const QString Movimientos = QStringLiteral(R"(
    ID | CUENTA | NROSOCIO | IMPORTE | TIPO | CONCILIACION
    1  | A1     | 111      | 100.5   | RTA  | NULL
    2  | A1     | 222      | 50      | RTA  | 2
    3  | A1     | 333      | 70      | RTA  | NULL
    10 | A1     | 111      | 100.5   | COBR | NULL
)");

QString LineaConexion(const QString& archivo) {
    return QStringLiteral("@Server=SQLITE;@DbName=%1;@Usuario=SUPERVISOR;@Password=x;")
        .arg(archivo);
}

} // namespace

class PruebaFendralLote : public QObject {
    Q_OBJECT
private slots:
    void lineaDeOrdenes_data() {
        QTest::addColumn<QStringList>("palabras");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensaje");
        const QString c = QStringLiteral("--conexion");
        const QString x = QStringLiteral("@Server=SQLITE;@DbName=/nonexistent/x.sqlite;");
        QTest::newRow("sin orden") << QStringList{c, x} << 2 << "Falta la orden.";
        QTest::newRow("sin conexion") << QStringList{"parametro", "A"} << 2 << "Falta --conexion";
        QTest::newRow("orden desconocida")
            << QStringList{c, x, "volar"} << 2 << "Orden desconocida: volar";
        QTest::newRow("opcion sin valor")
            << QStringList{c, x, "parametro", "A", "--fecha"} << 2 << "Falta el valor de --fecha.";
        QTest::newRow("opcion ajena") << QStringList{c, x, "crear-base", "--fecha", "1"} << 2
                                      << "La orden crear-base no admite --fecha.";
        QTest::newRow("faltan argumentos") << QStringList{c, x, "parametro"} << 2
                                           << "Uso: fendral-lote --conexion \"...\" parametro";
        QTest::newRow("sobran argumentos")
            << QStringList{c, x, "parametro", "A", "B", "C"} << 2 << "Argumentos incorrectos.";
    }
    void lineaDeOrdenes() {
        QFETCH(QStringList, palabras);
        QFETCH(int, codigo);
        QFETCH(QString, mensaje);
        const Corrida c = Correr(palabras);
        QCOMPARE(c.codigo, codigo);
        QVERIFY2(c.errores.contains(mensaje), qPrintable(c.errores));
        QVERIFY(c.errores.startsWith(QStringLiteral("fendral-lote | ")));
    }

    void ayudaListaLasOrdenes() {
        const Corrida c = Correr({QStringLiteral("--help")});
        QCOMPARE(c.codigo, 0);
        QVERIFY(c.salida.contains(QStringLiteral("crear-base [--demo]")));
        QVERIFY(c.salida.contains(QStringLiteral("parametro CLAVE [VALOR]")));
    }

    void consolaUnaLineaPorMensajeYRespuestas_data() {
        QTest::addColumn<int>("botones");
        QTest::addColumn<bool>("responderSi");
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<bool>("error");
        QTest::newRow("pregunta si")
            << int(Vb::SiNo | Vb::Pregunta) << true << int(Vb::Si) << false;
        QTest::newRow("pregunta --no")
            << int(Vb::SiNo | Vb::Pregunta) << false << int(Vb::No) << false;
        QTest::newRow("aceptar cancelar") << int(Vb::OkCancelar) << true << int(Vb::Ok) << false;
        QTest::newRow("aviso") << int(Vb::Informacion) << true << int(Vb::Ok) << false;
        QTest::newRow("critico") << int(Vb::Critico) << true << int(Vb::Ok) << true;
        // Retrying unattended would loop forever: the routine is stopped.
        QTest::newRow("error del sistema")
            << int(Vb::AbortarReintentarIgnorar | Vb::Critico) << true << int(Vb::Abortar) << true;
    }
    void consolaUnaLineaPorMensajeYRespuestas() {
        QFETCH(int, botones);
        QFETCH(bool, responderSi);
        QFETCH(int, respuesta);
        QFETCH(bool, error);
        QString texto;
        DialogosConsola d([&texto](const QString& t) { texto += t; }, false, responderSi);
        QCOMPARE(d.Mensaje(QStringLiteral("Primera línea\r\nSegunda\n\nTercera "), botones,
                           QStringLiteral(" Título ")),
                 respuesta);
        QCOMPARE(texto, QStringLiteral("Título | Primera línea / Segunda / Tercera\n"));
        QCOMPARE(d.HuboError(), error);
    }

    void progresoSoloEnTerminal() {
        QString texto;
        DialogosConsola d([&texto](const QString& t) { texto += t; }, false);
        bool cancelar = false;
        d.MostrarProgreso(QStringLiteral("Procesando"), true);
        d.AvanzarProgreso(cancelar, QStringLiteral("1"), {}, {});
        d.CerrarProgreso();
        QVERIFY(texto.isEmpty());

        DialogosConsola t([&texto](const QString& s) { texto += s; }, true);
        t.MostrarProgreso(QStringLiteral("Procesando"), true);
        t.AvanzarProgreso(cancelar, QStringLiteral("Registro 1"), {}, {});
        QVERIFY(texto.startsWith(QStringLiteral("\rProcesando")));
        QVERIFY(texto.contains(QStringLiteral("Registro 1")));
        t.Mensaje(QStringLiteral("Listo"), Vb::Informacion, QStringLiteral("Aviso"));
        QVERIFY(texto.endsWith(QStringLiteral("\r\x1b[KAviso | Listo\n")));
        QVERIFY(!cancelar);
    }

    void crearBaseYParametros() {
        QTemporaryDir carpeta;
        const QString archivo = carpeta.filePath(QStringLiteral("nueva.sqlite"));
        const QString conexion = LineaConexion(archivo);
        Corrida c = Correr({QStringLiteral("--conexion"), conexion, QStringLiteral("crear-base")});
        QCOMPARE(c.codigo, 0);
        QVERIFY2(c.errores.isEmpty(), qPrintable(c.errores));
        QVERIFY(QFileInfo::exists(archivo));

        c = Correr({QStringLiteral("--conexion"), conexion, QStringLiteral("parametro"),
                    QStringLiteral("RUTA_X"), QStringLiteral("C:\\it's here")});
        QCOMPARE(c.codigo, 0);
        c = Correr({QStringLiteral("--conexion"), conexion, QStringLiteral("parametro"),
                    QStringLiteral("RUTA_X")});
        QCOMPARE(c.codigo, 0);
        QCOMPARE(c.salida, QStringLiteral("C:\\it's here\n"));

        // An existing file is never replaced.
        const QByteArray antes = [&] {
            QFile f(archivo);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        c = Correr({QStringLiteral("--conexion"), conexion, QStringLiteral("crear-base"),
                    QStringLiteral("--demo")});
        QCOMPARE(c.codigo, 1);
        QVERIFY(c.errores.contains(QStringLiteral("ya existe")));
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().size(), antes.size());
    }

    void crearBaseDeDemostracion() {
        QTemporaryDir carpeta;
        const QString archivo = carpeta.filePath(QStringLiteral("demo.sqlite"));
        const Corrida c = Correr({QStringLiteral("--conexion"), LineaConexion(archivo),
                                  QStringLiteral("crear-base"), QStringLiteral("--demo")});
        QCOMPARE(c.codigo, 0);
        QVERIFY2(c.errores.isEmpty(), qPrintable(c.errores));
        const Corrida p =
            Correr({QStringLiteral("--conexion"), LineaConexion(archivo),
                    QStringLiteral("parametro"), QStringLiteral("RECEP_CUPON_UN_LIQ_RUTAS")});
        QCOMPARE(p.codigo, 0);
    }

    void crearBaseSoloDelMotorEmbebido() {
        const Corrida c =
            Correr({QStringLiteral("--conexion"),
                    QStringLiteral("@Server=SRVDATOS;@DbName=EMPRESA;@Usuario=A;@Password=B;"),
                    QStringLiteral("crear-base")});
        QCOMPARE(c.codigo, 1);
        QVERIFY(c.errores.contains(QStringLiteral("@Server=SQLITE")));
        QVERIFY(!c.errores.contains(QStringLiteral("@Password=B")));
    }

    void conciliarAutomatico_data() {
        QTest::addColumn<bool>("responderNo");
        QTest::addColumn<QString>("estados");
        QTest::newRow("si") << false << "1,2,NULL,1";
        QTest::newRow("--no") << true << "NULL,2,NULL,NULL";
    }
    void conciliarAutomatico() {
        QFETCH(bool, responderNo);
        QFETCH(QString, estados);
        BaseDePrueba base;
        QVERIFY(base.Cargar(QStringLiteral("V_MV_TARJETAS"), Movimientos));
        QStringList palabras{QStringLiteral("--conexion"), LineaConexion(base.Ruta()),
                             QStringLiteral("conciliar-automatico")};
        if (responderNo)
            palabras << QStringLiteral("--no");
        const Corrida c = Correr(palabras);
        QCOMPARE(c.codigo, 0);
        QVERIFY(c.errores.startsWith(QStringLiteral("TS - ATENCION | Se realizará la conciliación "
                                                    "automática. / ")));
        QCOMPARE(base.Valor(QStringLiteral("SELECT GROUP_CONCAT(IFNULL(CONCILIACION,'NULL')) "
                                           "FROM (SELECT CONCILIACION FROM V_MV_TARJETAS "
                                           "ORDER BY ID)")),
                 estados);
    }

    void marcarManual() {
        BaseDePrueba base;
        QVERIFY(base.Cargar(QStringLiteral("V_MV_TARJETAS"), Movimientos));
        const QString conexion = LineaConexion(base.Ruta());
        // A collection, an already marked coupon or a non-number is not in the
        // window's list: nothing at all is marked.
        Corrida c = Correr({QStringLiteral("--conexion"), conexion, QStringLiteral("marcar-manual"),
                            QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("2"),
                            QStringLiteral("1;DROP")});
        QCOMPARE(c.codigo, 1);
        QVERIFY2(c.errores.contains(QStringLiteral("10, 2, 1;DROP")), qPrintable(c.errores));
        QCOMPARE(base.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS WHERE "
                                           "CONCILIACION = 2")),
                 QStringLiteral("1"));

        c = Correr({QStringLiteral("--conexion"), conexion, QStringLiteral("marcar-manual"),
                    QStringLiteral("1"), QStringLiteral("3")});
        QCOMPARE(c.codigo, 0);
        QVERIFY(c.errores.contains(QStringLiteral("Conciliación finalizada con éxito")));
        QCOMPARE(base.Valor(QStringLiteral("SELECT GROUP_CONCAT(ID) FROM V_MV_TARJETAS WHERE "
                                           "CONCILIACION = 2 AND FhConciliacion IS NOT NULL")),
                 QStringLiteral("1,3"));
    }

    void baseIlegibleEsUnFallo() {
        QTemporaryDir carpeta;
        const QString archivo = carpeta.filePath(QStringLiteral("basura.sqlite"));
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        f.close();
        const Corrida c = Correr({QStringLiteral("--conexion"), LineaConexion(archivo),
                                  QStringLiteral("parametro"), QStringLiteral("A")});
        QCOMPARE(c.codigo, 1);
        QVERIFY(!c.errores.isEmpty());
    }
};

QTEST_MAIN(PruebaFendralLote)
#include "tst_fendrallote.moc"
