// fendral-lote run in process: its command line, its console operator and
// the orders that need no window, on real databases of the engine the tests
// run on.

#include <QtTest>

#include "ArgumentosLote.h"
#include "BaseDePrueba.h"
#include "BaseNueva.h"
#include "Corvane2.h"
#include "DialogosConsola.h"
#include "ProgramaLote.h"
#include "Recordset.h"
#include "Vb.h"

namespace {

// Outcome of one in-process run. codigo stays -1 until Ejecutar returns.
struct Corrida {
    QString errores; // what went to standard error
    QString salida;  // what went to standard output
    int codigo = -1;
};

// Parses the words first, because --no decides how the console answers: without it every question
// gets yes, with it no. No progress is drawn. Messages go to errores and the program's own output
// goes to salida.
Corrida Correr(const QStringList& palabras) {
    Corrida c;
    const ArgumentosLote a = ArgumentosLote::Analizar(palabras);
    DialogosConsola dialogos([&c](const QString& t) { c.errores += t; }, false, !a.ResponderNo);
    ProgramaLote programa(dialogos, [&c](const QString& t) { c.salida += t; });
    c.codigo = programa.Ejecutar(a);
    return c;
}

// Rows for base.Cargar: a header of column names, then one row per line, cells split by '|'. Sale
// 1 and collection 10 share account, card and amount. Row 2 is already marked 2, and sale 3 has no
// collection.
const QString Movimientos = QStringLiteral(R"(
    ID | CUENTA | NROSOCIO | IMPORTE | TIPO | CONCILIACION
    1  | A1     | 111      | 100.5   | RTA  | NULL
    2  | A1     | 222      | 50      | RTA  | 2
    3  | A1     | 333      | 70      | RTA  | NULL
    10 | A1     | 111      | 100.5   | COBR | NULL
)");

// The cell texts of the first sheet of an .xlsx file, row by row ("a|b").
QStringList CeldasPlanilla(const QString& ruta) {
    // Maps cells of type "s" through the shared strings and prints the other values as they are,
    // one output line per row with cells joined by '|'. A cell with no <v> element does not match
    // the pattern and is left out of its line.
    static const char* const guion = R"py(
import sys, zipfile, re
z = zipfile.ZipFile(sys.argv[1])
comunes = re.findall(r'<t[^>]*>([^<]*)</t>', z.read('xl/sharedStrings.xml').decode()) \
    if 'xl/sharedStrings.xml' in z.namelist() else []
hoja = z.read('xl/worksheets/sheet1.xml').decode()
for fila in re.findall(r'<row[^>]*>(.*?)</row>', hoja):
    celdas = []
    for atributos, valor in re.findall(r'<c([^>]*)><v>([^<]*)</v></c>', fila):
        celdas.append(comunes[int(valor)] if ' t="s"' in atributos else valor)
    print('|'.join(celdas))
)py";
    QProcess python;
    // The workbook path reaches the script as sys.argv[1].
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(guion), ruta});
    // On a timeout or a failing exit, the result is a single "error: ..." line, so the caller's
    // size check fails and shows the script's error text.
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return {QStringLiteral("error: ") + QString::fromUtf8(python.readAllStandardError())};
    // SkipEmptyParts drops the empty piece after the final newline, so the count equals the
    // sheet's rows.
    return QString::fromUtf8(python.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The first column of every row, as ValorCampo gives it, joined by ",".
QString Columna(BaseDePrueba& base, const QString& consulta) {
    // Returns "<error>" when the query cannot be opened. A query with no rows gives an empty
    // string, which aplicarYFinalizar compares against QString().
    Recordset rs;
    if (!rs.Open(consulta, base.db->gCnn()))
        return QStringLiteral("<error>");
    QStringList valores;
    for (; !rs.Eof(); rs.MoveNext())
        valores << Corvane2::ValorCampo(rs.Valor(0));
    return valores.join(QLatin1Char(','));
}

// Uses the same dd/MM/yyyy form that the loaded FECHAHORA cells use.
QString Hoy() {
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// A card account and, dated today (the workbench shows the current month),
// sales 1 (60), 2 (40), 3 (5) and collections 11 (100), 12 (5).
void CargarMesa(BaseDePrueba& base) {
    QVERIFY(base.Cargar(QStringLiteral("MA_CUENTAS"), QStringLiteral(R"(
        Codigo | Descripcion | Titulo | MedioDePago
        TJ01   | Visa        | 0      | TJ
    )")));
    // Sales 1 and 2 add up to 60 + 40 = 100, the amount of collection 11. Sale 3 and collection 12
    // agree on card, coupon and amount 5. aplicarYFinalizar and compararPorCamposElegidos rely on
    // these sums.
    QVERIFY(base.Cargar(QStringLiteral("V_MV_TARJETAS"), QStringLiteral(R"(
        ID | CUENTA | FECHAHORA | NROSOCIO | NROCUPON | IMPORTE | TIPO
        1  | TJ01   | %1 10:00  | 4540     | 7        | 60      | RTA
        2  | TJ01   | %1 11:00  | 4541     | 8        | 40      | RTA
        3  | TJ01   | %1 12:00  | 4542     | 9        | 5       | RTA
        11 | TJ01   | %1 09:00  | 4540     | 7        | 100     | COBR
        12 | TJ01   | %1 09:30  | 4542     | 9        | 5       | COBR
    )")
                                                             .arg(Hoy())));
}

// A Visa.txt line of 1234.56 dated as given.
QByteArray LineaVisa(const QString& fecha) {
    // A fixed-width line of 113 spaces; each field is written over it in place.
    QByteArray linea(113, ' ');
    // Columns are 1-based as in the file layout. Column 6 is byte index 5, so a field of n bytes
    // replaces bytes 5..5+n-1 and the length stays 113.
    const auto poner = [&linea](int columna, const QByteArray& texto) {
        linea.replace(columna - 1, texto.size(), texto);
    };
    // The date goes in as yyyyMMdd text. recepcionCodigoDeSalida expects "20070622" to appear as
    // 22/06/2007 in the log.
    poner(6, fecha.toLatin1());
    poner(57, "4509950012345678");
    poner(81, "20070705");
    poner(89, "00000777");
    // Spans 1-based columns 97..105, byte indexes 96..104. Overwriting index 97 therefore corrupts
    // this amount.
    poner(97, "001234,56");
    poner(112, " 6");
    return linea;
}

// Creates the parent folders first. Returns true only when the file opened and every byte was
// written.
bool Escribir(const QString& ruta, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile archivo(ruta);
    return archivo.open(QIODevice::WriteOnly) && archivo.write(bytes) == bytes.size();
}

// One card account whose settlement file is `ruta`, as the path grid saves it.
void ConfigurarLiquidacion(const BaseNueva& base, const QString& ruta) {
    // Both statements go in a single Ejecutar call. ValorAux joins the account code and the path
    // with '|', so recibir-liquidaciones finds this file for account TJ01.
    QVERIFY(
        base.Ejecutar(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion, Titulo, "
                                     "MedioDePago) VALUES ('TJ01', 'Visa', 0, 'TJ');"
                                     "INSERT INTO ta_configuracion (CLAVE, VALOR, ValorAux, Grupo) "
                                     "VALUES ('RECEP_CUPON_UN_LIQ_RUTAS', '', 'TJ01|%1*', 'DATOS')")
                          .arg(ruta)));
}

} // namespace

class PruebaFendralLote : public QObject {
    Q_OBJECT
private slots:
    // Every row expects exit code 2, a usage error, together with a fragment of its message.
    void lineaDeOrdenes_data() {
        QTest::addColumn<QStringList>("palabras");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensaje");
        const QString c = QStringLiteral("--conexion");
        // The database path cannot exist. A usage error is reported with code 2 before any
        // connection, which would fail with code 1, is tried.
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
        // Every error line carries the program name as its title, in the "Título | texto" form of
        // the console operator.
        QVERIFY(c.errores.startsWith(QStringLiteral("fendral-lote | ")));
    }

    // --help needs no --conexion. The usage goes to standard output and the exit code is 0.
    void ayudaListaLasOrdenes() {
        const Corrida c = Correr({QStringLiteral("--help")});
        QCOMPARE(c.codigo, 0);
        QVERIFY(c.salida.contains(QStringLiteral("crear-base [--demo]")));
        QVERIFY(c.salida.contains(QStringLiteral("parametro CLAVE [VALOR]")));
    }

    // error says whether HuboError must be set afterwards. It is set for critical messages and for
    // questions whose unattended answer stops the routine (Abortar, Cancelar, No).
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
        QTest::newRow("base ocupada")
            << int(Vb::ReintentarCancelar | Vb::Exclamacion) << true << int(Vb::Cancelar) << true;
        // "Desea Intentarlo Nuevamente???" after a failed connection.
        QTest::newRow("falla que pregunta")
            << int(Vb::SiNo | Vb::Critico) << true << int(Vb::No) << true;
    }
    void consolaUnaLineaPorMensajeYRespuestas() {
        QFETCH(int, botones);
        QFETCH(bool, responderSi);
        QFETCH(int, respuesta);
        QFETCH(bool, error);
        QString texto;
        DialogosConsola d([&texto](const QString& t) { texto += t; }, false, responderSi);
        // Each line is trimmed and empty lines are dropped. The lines are joined by " / " and
        // prefixed with the trimmed title, giving "Título | Primera línea / Segunda / Tercera" on
        // a single line.
        QCOMPARE(d.Mensaje(QStringLiteral("Primera línea\r\nSegunda\n\nTercera "), botones,
                           QStringLiteral(" Título ")),
                 respuesta);
        QCOMPARE(texto, QStringLiteral("Título | Primera línea / Segunda / Tercera\n"));
        QCOMPARE(d.HuboError(), error);
    }

    // With false as the second argument, progress calls write nothing at all.
    void progresoSoloEnTerminal() {
        QString texto;
        DialogosConsola d([&texto](const QString& t) { texto += t; }, false);
        bool cancelar = false;
        d.MostrarProgreso(QStringLiteral("Procesando"), true);
        d.AvanzarProgreso(cancelar, QStringLiteral("1"), {}, {});
        d.CerrarProgreso();
        QVERIFY(texto.isEmpty());

        // With true, progress is redrawn in place from a carriage return.
        DialogosConsola t([&texto](const QString& s) { texto += s; }, true);
        t.MostrarProgreso(QStringLiteral("Procesando"), true);
        t.AvanzarProgreso(cancelar, QStringLiteral("Registro 1"), {}, {});
        QVERIFY(texto.startsWith(QStringLiteral("\rProcesando")));
        QVERIFY(texto.contains(QStringLiteral("Registro 1")));
        t.Mensaje(QStringLiteral("Listo"), Vb::Informacion, QStringLiteral("Aviso"));
        // A message after a progress line first returns the cursor and erases the line with the
        // ANSI "\x1b[K" sequence, so the message does not mix with the bar.
        QVERIFY(texto.endsWith(QStringLiteral("\r\x1b[KAviso | Listo\n")));
        QVERIFY(!cancelar);
    }

    // Creates an empty database, stores a value holding a backslash and an apostrophe, and reads
    // it back unchanged. Then it checks that a second crear-base leaves both the data and the file
    // as they were.
    void crearBaseYParametros() {
        const BaseNueva base(QStringLiteral("nueva.sqlite"));
        const QString conexion = base.Linea();
        Corrida c = Correr({QStringLiteral("--conexion"), conexion, QStringLiteral("crear-base")});
        QCOMPARE(c.codigo, 0);
        QVERIFY2(c.errores.isEmpty(), qPrintable(c.errores));
        QCOMPARE(base.Contar(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS")), 0);

        c = Correr({QStringLiteral("--conexion"), conexion, QStringLiteral("parametro"),
                    QStringLiteral("RUTA_X"), QStringLiteral("C:\\it's here")});
        QCOMPARE(c.codigo, 0);
        c = Correr({QStringLiteral("--conexion"), conexion, QStringLiteral("parametro"),
                    QStringLiteral("RUTA_X")});
        QCOMPARE(c.codigo, 0);
        // Given only a key, parametro prints its value followed by a newline on standard output.
        QCOMPARE(c.salida, QStringLiteral("C:\\it's here\n"));

        // An existing database is never replaced.
        const QByteArray antes = [&] {
            QFile f(base.Archivo());
            return !base.EsPostgres() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // The database already exists, so the refusal (code 1) must come before any demo row is
        // written. The table still has 0 rows and RUTA_X keeps its value.
        c = Correr({QStringLiteral("--conexion"), conexion, QStringLiteral("crear-base"),
                    QStringLiteral("--demo")});
        QCOMPARE(c.codigo, 1);
        QVERIFY2(c.errores.contains(base.EsPostgres() ? QStringLiteral("ya tiene las tablas")
                                                      : QStringLiteral("ya existe")),
                 qPrintable(c.errores));
        QCOMPARE(base.Contar(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS")), 0);
        c = Correr({QStringLiteral("--conexion"), conexion, QStringLiteral("parametro"),
                    QStringLiteral("RUTA_X")});
        QCOMPARE(c.salida, QStringLiteral("C:\\it's here\n"));
        // A server has no file, so the size check is only made on SQLite.
        if (base.EsPostgres())
            return;
        QFile f(base.Archivo());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().size(), antes.size());
    }

    void crearBaseDeDemostracionYRecibirSusLiquidaciones() {
        const BaseNueva base(QStringLiteral("demo.sqlite"));
        // A server's demo keeps its sample files in the current folder.
        const QString anterior = QDir::currentPath();
        // The guard restores the previous folder even when a QCOMPARE returns early, so later
        // tests do not run in this folder.
        QDir::setCurrent(base.Carpeta());
        const auto volver = qScopeGuard([&anterior] { QDir::setCurrent(anterior); });
        const QStringList comun{QStringLiteral("--conexion"), base.Linea()};
        Corrida c =
            Correr(comun + QStringList{QStringLiteral("crear-base"), QStringLiteral("--demo")});
        QCOMPARE(c.codigo, 0);
        QVERIFY2(c.errores.isEmpty(), qPrintable(c.errores));

        // The demo keeps sample settlement files, configured for F4.
        const QDir muestras(base.EsPostgres() ? base.Carpeta() + QStringLiteral("/fendral_demo")
                                              : base.Carpeta());
        QVERIFY(QFileInfo::exists(muestras.filePath(QStringLiteral("liquidaciones/Visa.txt"))));
        const QString sql =
            QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS WHERE TIPO = 'COBR'");
        const qint64 antes = base.Contar(sql);
        c = Correr(comun + QStringList{QStringLiteral("recibir-liquidaciones")});
        QVERIFY2(c.codigo == 0, qPrintable(c.errores));
        QVERIFY(c.errores.contains(QStringLiteral("PROCESO FINALIZADO")));
        // Receiving the demo's sample settlements must add COBR rows.
        QVERIFY(base.Contar(sql) > antes);
    }

    // The refusal must point to the @Server=SQLITE form and must not echo the password it was
    // given.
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
        // Answering yes pairs sale 1 with collection 10 (same account, card and amount 100.5), so
        // both become 1. Row 2 keeps its 2, and sale 3 has no partner. Answering --no leaves every
        // row as loaded.
        QTest::newRow("si") << false << "1,2,NULL,1";
        QTest::newRow("--no") << true << "NULL,2,NULL,NULL";
    }
    void conciliarAutomatico() {
        QFETCH(bool, responderNo);
        QFETCH(QString, estados);
        BaseDePrueba base;
        QVERIFY(base.Cargar(QStringLiteral("V_MV_TARJETAS"), Movimientos));
        QStringList palabras{QStringLiteral("--conexion"), base.LineaConexion(),
                             QStringLiteral("conciliar-automatico")};
        if (responderNo)
            palabras << QStringLiteral("--no");
        const Corrida c = Correr(palabras);
        QCOMPARE(c.codigo, 0);
        // The confirmation question is the first thing written, whichever answer it gets.
        QVERIFY(c.errores.startsWith(QStringLiteral("TS - ATENCION | Se realizará la conciliación "
                                                    "automática. / ")));
        // NULL is printed as text, so the states read as one comma list in ID order.
        QCOMPARE(Columna(base, QStringLiteral("SELECT ISNULL(CONVERT(NVARCHAR, CONCILIACION), "
                                              "'NULL') FROM V_MV_TARJETAS ORDER BY ID")),
                 estados);
    }

    // Marking is all or nothing. In the first run a collection (10), an already marked sale (2)
    // and a non-number (1;DROP) make the whole order fail with code 1, and the failure names all
    // three. Only the row that was marked before stays at 2.
    void marcarManual() {
        BaseDePrueba base;
        QVERIFY(base.Cargar(QStringLiteral("V_MV_TARJETAS"), Movimientos));
        const QString conexion = base.LineaConexion();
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

        // Sales 1 and 3 are open, so both are marked 2 and stamped with FhConciliacion.
        c = Correr({QStringLiteral("--conexion"), conexion, QStringLiteral("marcar-manual"),
                    QStringLiteral("1"), QStringLiteral("3")});
        QCOMPARE(c.codigo, 0);
        QVERIFY(c.errores.contains(QStringLiteral("Conciliación finalizada con éxito")));
        QCOMPARE(Columna(base, QStringLiteral("SELECT ID FROM V_MV_TARJETAS WHERE CONCILIACION = 2 "
                                              "AND FhConciliacion IS NOT NULL ORDER BY ID")),
                 QStringLiteral("1,3"));
    }

    void exportarUnaPagina() {
        BaseDePrueba base;
        QVERIFY(base.Cargar(QStringLiteral("V_MV_TARJETAS"), Movimientos));
        QTemporaryDir carpeta;
        const QString destino = carpeta.filePath(QStringLiteral("pagina.xlsx"));
        const QStringList comun{QStringLiteral("--conexion"),
                                base.LineaConexion(),
                                QStringLiteral("exportar"),
                                QStringLiteral("--sql"),
                                QStringLiteral("SELECT ID, NROSOCIO FROM V_MV_TARJETAS"),
                                QStringLiteral("--tamano"),
                                QStringLiteral("3"),
                                QStringLiteral("--xlsx"),
                                destino};
        // Four rows with pages of 3 give page 1 IDs 1, 2, 3 and page 2 only ID 10. The sheet holds
        // a header line plus that one row, "10|111".
        Corrida c = Correr(comun + QStringList{QStringLiteral("--pagina"), QStringLiteral("2")});
        QCOMPARE(c.codigo, 0);
        const QStringList celdas = CeldasPlanilla(destino);
        QVERIFY2(celdas.size() == 2, qPrintable(celdas.join(QLatin1Char('\n'))));
        QVERIFY2(celdas.last().contains(QStringLiteral("10|111")),
                 qPrintable(celdas.join(QLatin1Char('/'))));

        // Each text is refused with code 2 because it is not exactly one SELECT. That includes a
        // ';' hidden after a comment holding a quote, and a quote opened inside a comment.
        for (const QString& otra :
             {QStringLiteral("DELETE FROM V_MV_TARJETAS"),
              QStringLiteral("SELECT ID FROM V_MV_TARJETAS; DELETE FROM V_MV_TARJETAS"),
              QStringLiteral("SELECT * FROM V_MV_TARJETAS /* ' */; DELETE FROM V_MV_TARJETAS --'"),
              QStringLiteral("SELECT ID, NROSOCIO FROM V_MV_TARJETAS WHERE NROSOCIO = '1' /* ' "
                             "*/; DELETE FROM V_MV_TARJETAS")}) {
            QStringList linea = comun;
            linea[linea.indexOf(QStringLiteral("--sql")) + 1] = otra;
            const Corrida rechazada = Correr(linea);
            QCOMPARE(rechazada.codigo, 2);
            QVERIFY2(rechazada.errores.contains(QStringLiteral("una sola sentencia SELECT")),
                     qPrintable(rechazada.errores));
        }
        // The key is a column name and nothing more.
        for (const QString& clave :
             {QStringLiteral("ID FROM V_MV_TARJETAS; DELETE FROM V_MV_TARJETAS; SELECT 1"),
              QStringLiteral("ID; DELETE FROM V_MV_TARJETAS"), QStringLiteral("[ID]]")}) {
            // Anything beyond a single column name, or a bracket left unbalanced like "[ID]]", is
            // refused with code 2, while "[ID]" is accepted.
            const Corrida rechazada = Correr(comun + QStringList{QStringLiteral("--clave"), clave});
            QCOMPARE(rechazada.codigo, 2);
            QVERIFY(rechazada.errores.contains(QStringLiteral("--clave")));
        }
        QCOMPARE(
            Correr(comun + QStringList{QStringLiteral("--clave"), QStringLiteral("[ID]")}).codigo,
            0);
        // None of the refused texts ran: the table still has its 4 rows.
        QCOMPARE(base.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS")),
                 QStringLiteral("4"));
        // A ";" inside a text is part of the text.
        QStringList conTexto = comun;
        conTexto[conTexto.indexOf(QStringLiteral("--sql")) + 1] =
            QStringLiteral("SELECT ID, NROSOCIO FROM V_MV_TARJETAS WHERE TIPO <> 'a;b'");
        QCOMPARE(Correr(conTexto).codigo, 0);

        // 4 rows in pages of 3 make ceil(4 / 3) = 2 pages, so page 3 fails with code 1 and names
        // the count.
        c = Correr(comun + QStringList{QStringLiteral("--pagina"), QStringLiteral("3")});
        QCOMPARE(c.codigo, 1);
        QVERIFY(c.errores.contains(QStringLiteral("La página 3 no existe: hay 2.")));
    }

    // Without --tamano the grid's default page applies; --tamano 0 is every row.
    void exportarTodasLasFilas() {
        BaseDePrueba base;
        QString filas = QStringLiteral("ID | CUENTA | NROSOCIO | IMPORTE | TIPO\n");
        for (int id = 1; id <= 120; ++id)
            filas += QStringLiteral("%1 | A1 | %2 | 1 | RTA\n").arg(id).arg(1000 + id);
        QVERIFY(base.Cargar(QStringLiteral("V_MV_TARJETAS"), filas));
        QTemporaryDir carpeta;
        const QString destino = carpeta.filePath(QStringLiteral("todo.xlsx"));
        const QStringList comun{QStringLiteral("--conexion"),
                                base.LineaConexion(),
                                QStringLiteral("exportar"),
                                QStringLiteral("--sql"),
                                QStringLiteral("SELECT ID, NROSOCIO FROM V_MV_TARJETAS"),
                                QStringLiteral("--xlsx"),
                                destino};
        // Size 0 exports every row: 1 header line plus 120 data lines gives 121.
        Corrida c = Correr(comun + QStringList{QStringLiteral("--tamano"), QStringLiteral("0")});
        QVERIFY2(c.codigo == 0, qPrintable(c.errores));
        QStringList celdas = CeldasPlanilla(destino);
        QCOMPARE(celdas.size(), 121);
        QVERIFY2(celdas.last().endsWith(QStringLiteral("|1120")), qPrintable(celdas.last()));

        // The default page size yields more than the header but fewer than all 120 rows.
        c = Correr(comun);
        QVERIFY2(c.codigo == 0, qPrintable(c.errores));
        celdas = CeldasPlanilla(destino);
        QVERIFY2(celdas.size() > 1 && celdas.size() < 121, qPrintable(celdas.join(u'/')));

        // A negative size is a usage error, code 2.
        c = Correr(comun + QStringList{QStringLiteral("--tamano"), QStringLiteral("-1")});
        QCOMPARE(c.codigo, 2);
    }

    void reporteEnPdf() {
        BaseDePrueba base;
        QVERIFY(base.Cargar(QStringLiteral("V_MV_TARJETAS"), QStringLiteral(R"(
            ID | CUENTA | FECHAHORA  | NROSOCIO | NROCUPON | IMPORTE | TIPO | UNEGOCIO
            1  | A1     | 02/12/2026 | 111      | 777001   | 100.5   | RTA  | A001
            2  | A1     | 03/12/2026 | 222      | 777002   | 50      | COBR | A001
        )")));
        QTemporaryDir carpeta;
        const QString destino = carpeta.filePath(QStringLiteral("cupones.pdf"));
        const QStringList comun{QStringLiteral("--conexion"), base.LineaConexion(),
                                QStringLiteral("reporte")};
        Corrida c = Correr(
            comun + QStringList{QStringLiteral("RP_CUPONES"), QStringLiteral("--cupones"),
                                QStringLiteral("--fecha-desde"), QStringLiteral("01/12/2026"),
                                QStringLiteral("--pdf"), destino});
        QVERIFY2(c.codigo == 0, qPrintable(c.errores));
        QFile pdf(destino);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // Checks only that the file starts with the PDF signature.
        QVERIFY(pdf.read(4) == "%PDF");

        // An unknown report is a usage error, and the message names RP_CUPONES as a valid report.
        c = Correr(comun + QStringList{QStringLiteral("RP_NADA"), QStringLiteral("--cupones"),
                                       QStringLiteral("--pdf"), destino});
        QCOMPARE(c.codigo, 2);
        QVERIFY(c.errores.contains(QStringLiteral("RP_CUPONES")));
        // 31/02/2026 is not a real date, so the run ends with code 1 and the date message.
        c = Correr(comun + QStringList{QStringLiteral("RP_CUPONES"), QStringLiteral("--cupones"),
                                       QStringLiteral("--fecha-hasta"),
                                       QStringLiteral("31/02/2026"), QStringLiteral("--pdf"),
                                       destino});
        QCOMPARE(c.codigo, 1);
        QVERIFY(c.errores.contains(QStringLiteral("Debe ingresar un formato de fecha válido")));
    }

    void aplicarYFinalizar() {
        BaseDePrueba base;
        CargarMesa(base);
        const QStringList comun{QStringLiteral("--conexion"), base.LineaConexion()};
        // Every call targets reconciliation 1 and account TJ01 with the given sale ids (left) and
        // collection ids (right).
        const auto aplicar = [&](const QString& izquierda, const QString& derecha) {
            return Correr(comun + QStringList{QStringLiteral("aplicar"),
                                              QStringLiteral("--conciliacion"), QStringLiteral("1"),
                                              QStringLiteral("--cuenta"), QStringLiteral("TJ01"),
                                              QStringLiteral("--izquierda"), izquierda,
                                              QStringLiteral("--derecha"), derecha});
        };
        const QString detalle = QStringLiteral(
            "SELECT IZQUIERDA + '>' + DERECHA FROM V_MV_TARJETASCON_DET ORDER BY ID");

        // Unbalanced, a row the list does not hold, or ids that are not a
        // list of numbers: refused before anything is written, the header
        // of the new reconciliation included.
        Corrida c = aplicar(QStringLiteral("3"), QStringLiteral("11"));
        QCOMPARE(c.codigo, 1);
        QVERIFY2(c.errores.contains(QStringLiteral("no coincide")), qPrintable(c.errores));
        c = aplicar(QStringLiteral("1,99"), QStringLiteral("11"));
        QCOMPARE(c.codigo, 1);
        QVERIFY2(c.errores.contains(QStringLiteral("No están en la lista de cupones: 99.")),
                 qPrintable(c.errores));
        // Ids that are not a plain comma list of positive numbers are refused with code 2 by the
        // argument check.
        for (const QString& lista : {QStringLiteral("3 OR 1=1"), QStringLiteral("1,,2"),
                                     QStringLiteral("1;2"), QStringLiteral("-1")}) {
            c = aplicar(lista, QStringLiteral("11"));
            QCOMPARE(c.codigo, 2);
            QVERIFY2(c.errores.contains(QStringLiteral("--izquierda debe ser una lista")),
                     qPrintable(c.errores));
        }
        // No detail row and no header exist yet: each refusal above happened before anything was
        // written.
        QCOMPARE(Columna(base, detalle), QString());
        QCOMPARE(base.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS_CONC")),
                 QStringLiteral("0"));

        // 60 + 40 = 100 balances collection 11. The detail stores the left ids joined by '|'
        // ("1|2>11"), and all three movements become CONCILIACION 1.
        c = aplicar(QStringLiteral("1,2"), QStringLiteral("11"));
        QVERIFY2(c.codigo == 0, qPrintable(c.errores));
        QCOMPARE(Columna(base, detalle), QStringLiteral("1|2>11"));
        QCOMPARE(Columna(base, QStringLiteral("SELECT ID FROM V_MV_TARJETAS WHERE CONCILIACION = 1 "
                                              "ORDER BY ID")),
                 QStringLiteral("1,2,11"));

        c = Correr(comun + QStringList{QStringLiteral("finalizar"),
                                       QStringLiteral("--conciliacion"), QStringLiteral("1")});
        QVERIFY2(c.codigo == 0, qPrintable(c.errores));
        // Finalizing stamps FHFINALIZADA on the header. A reconciliation that does not exist ends
        // with code 1.
        QVERIFY(!base.Valor(QStringLiteral("SELECT FHFINALIZADA FROM V_MV_TARJETAS_CONC "
                                           "WHERE ID = 1"))
                     .isEmpty());
        c = Correr(comun + QStringList{QStringLiteral("finalizar"),
                                       QStringLiteral("--conciliacion"), QStringLiteral("7")});
        QCOMPARE(c.codigo, 1);
        QVERIFY(c.errores.contains(QStringLiteral("La conciliación 7 no existe.")));
    }

    // The workbench's lists hold the current month unless told otherwise:
    // older movements are applied by giving their dates.
    void aplicarMovimientosDeOtroMes() {
        BaseDePrueba base;
        QVERIFY(base.Cargar(QStringLiteral("MA_CUENTAS"), QStringLiteral(R"(
            Codigo | Descripcion | Titulo | MedioDePago
            TJ01   | Visa        | 0      | TJ
        )")));
        QVERIFY(base.Cargar(QStringLiteral("V_MV_TARJETAS"), QStringLiteral(R"(
            ID | CUENTA | FECHAHORA        | NROSOCIO | IMPORTE | TIPO
            1  | TJ01   | 10/01/2020 10:00 | 4540     | 60      | RTA
            11 | TJ01   | 12/01/2020 09:00 | 4540     | 60      | COBR
        )")));
        const QStringList linea{QStringLiteral("--conexion"), base.LineaConexion(),
                                QStringLiteral("aplicar"),    QStringLiteral("--conciliacion"),
                                QStringLiteral("1"),          QStringLiteral("--cuenta"),
                                QStringLiteral("TJ01"),       QStringLiteral("--izquierda"),
                                QStringLiteral("1"),          QStringLiteral("--derecha"),
                                QStringLiteral("11")};
        // Both movements are dated January 2020, outside the current month the lists default to,
        // so sale 1 is not in the list and the run ends with code 1.
        Corrida c = Correr(linea);
        QCOMPARE(c.codigo, 1);
        QVERIFY2(c.errores.contains(QStringLiteral("No están en la lista de cupones: 1.")),
                 qPrintable(c.errores));
        // With the range covering January 2020 both movements are listed, and the pair is stored
        // as "1>11".
        c = Correr(linea + QStringList{QStringLiteral("--desde"), QStringLiteral("01/01/2020"),
                                       QStringLiteral("--hasta"), QStringLiteral("31/01/2020")});
        QVERIFY2(c.codigo == 0, qPrintable(c.errores));
        QCOMPARE(base.Valor(QStringLiteral("SELECT IZQUIERDA + '>' + DERECHA FROM "
                                           "V_MV_TARJETASCON_DET")),
                 QStringLiteral("1>11"));
    }

    void compararPorCamposElegidos() {
        BaseDePrueba base;
        CargarMesa(base);
        // With these fields only sale 3 and collection 12 end up paired.
        const Corrida c = Correr(
            {QStringLiteral("--conexion"), base.LineaConexion(), QStringLiteral("comparar"),
             QStringLiteral("--conciliacion"), QStringLiteral("1"), QStringLiteral("--cuenta"),
             QStringLiteral("TJ01"), QStringLiteral("--campos"), QStringLiteral("100100")});
        QVERIFY2(c.codigo == 0, qPrintable(c.errores));
        QVERIFY(c.errores.contains(QStringLiteral("Comparación Terminada!!!")));
        QCOMPARE(Columna(base, QStringLiteral("SELECT IZQUIERDA + '>' + DERECHA FROM "
                                              "V_MV_TARJETASCON_DET ORDER BY ID")),
                 QStringLiteral("3>12"));
        // A field value such as "12" is refused with code 2.
        const Corrida mal = Correr(
            {QStringLiteral("--conexion"), base.LineaConexion(), QStringLiteral("comparar"),
             QStringLiteral("--conciliacion"), QStringLiteral("1"), QStringLiteral("--cuenta"),
             QStringLiteral("TJ01"), QStringLiteral("--campos"), QStringLiteral("12")});
        QCOMPARE(mal.codigo, 2);
    }

    // A scheduled reception says how it went by its exit code, and every line
    // of its log goes to standard error.
    void recepcionCodigoDeSalida_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("enErrores");
        // Code 0 when every line is received; code 3 when the run finished but lines or files were
        // rejected. "%1" is replaced by the file's final path before searching.
        QTest::newRow("todo recibido") << "bien" << 0 << "Reg:1 22/06/2007 4509950012345678";
        QTest::newRow("una linea rechazada") << "linea" << 3 << "Línea 2 de %1: importe inválido";
        QTest::newRow("archivo ausente") << "ausente" << 3 << "No se pudo abrir el archivo";
        QTest::newRow("archivo que es una carpeta") << "carpeta" << 3 << "es una carpeta";
        QTest::newRow("enlace colgado") << "enlace" << 3 << "No se pudo abrir el archivo";
        QTest::newRow("todas las lineas rechazadas") << "todas" << 3 << "fecha inválida";
    }

    void recepcionCodigoDeSalida() {
        QFETCH(QString, caso);
        QFETCH(int, codigo);
        QFETCH(QString, enErrores);
        const BaseNueva base;
        const QDir carpeta(base.Carpeta());
        const QStringList comun{QStringLiteral("--conexion"), base.Linea()};
        QCOMPARE(Correr(comun + QStringList{QStringLiteral("crear-base")}).codigo, 0);
        QString visa = carpeta.filePath(QStringLiteral("liq/Visa.txt"));
        QDir().mkpath(carpeta.filePath(QStringLiteral("liq")));
        // One valid line dated 22/06/2007. Each case below changes this line or the file holding
        // it.
        const QByteArray buena = LineaVisa(QStringLiteral("20070622"));
        QByteArray contenido = buena + "\r\n";
        if (caso == QLatin1String("linea"))
            contenido += QByteArray(buena).replace(97, 1, "X") + "\r\n";
        // Index 5 is the date field at column 6. "20071340" has month 13, so the only line is
        // rejected as an invalid date.
        if (caso == QLatin1String("todas"))
            contenido = QByteArray(buena).replace(5, 8, "20071340") + "\r\n";
        // In the folder case a directory is created at the configured path. In the link case the
        // path is a symbolic link to a target that does not exist. visa is reassigned in each so
        // the configuration points at it.
        if (caso == QLatin1String("carpeta"))
            QDir().mkpath(visa = carpeta.filePath(QStringLiteral("dir/Visa.txt")));
        else if (caso == QLatin1String("enlace") &&
                 QDir().mkpath(carpeta.filePath(QStringLiteral("enlace"))))
            QFile::link(carpeta.filePath(QStringLiteral("no/esta")),
                        visa = carpeta.filePath(QStringLiteral("enlace/Visa.txt")));
        else if (caso != QLatin1String("ausente"))
            QVERIFY(Escribir(visa, contenido));
        // Confirms the dangling link was created, so the case tests what it names.
        if (caso == QLatin1String("enlace"))
            QVERIFY(QFileInfo(visa).isSymLink());
        ConfigurarLiquidacion(base, visa);

        const Corrida c = Correr(comun + QStringList{QStringLiteral("recibir-liquidaciones")});
        QVERIFY2(c.codigo == codigo, qPrintable(c.errores));
        if (enErrores.contains(QLatin1String("%1")))
            enErrores = enErrores.arg(visa);
        QVERIFY2(c.errores.contains(enErrores), qPrintable(c.errores));
        QVERIFY(c.errores.contains(
            QStringLiteral("Recepcion de Liquidación de cupones | Preparando Archivos...")));
        // Exit 3 always comes with the summary that lines or files were rejected.
        if (codigo == 3)
            QVERIFY(c.errores.contains(QStringLiteral("terminó con líneas o archivos rechazados")));
        // Only "bien" and "linea" store a movement, the one good line. In every case one
        // transmission row is recorded, even when the file could not be read.
        const qint64 filas = base.Contar(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS"));
        QCOMPARE(filas, caso == QLatin1String("bien") || caso == QLatin1String("linea") ? 1 : 0);
        QCOMPARE(base.Contar(QStringLiteral("SELECT COUNT(*) FROM MV_TRANSMISIONES")), 1);
    }

    void recepcionFallidaEsUnFallo() {
        const BaseNueva base;
        const QDir carpeta(base.Carpeta());
        const QStringList comun{QStringLiteral("--conexion"), base.Linea()};
        QCOMPARE(Correr(comun + QStringList{QStringLiteral("crear-base")}).codigo, 0);
        // The converter path points into a folder that does not exist.
        QVERIFY(base.Ejecutar(QStringLiteral("INSERT INTO ta_configuracion (CLAVE, VALOR) VALUES "
                                             "('RECEP_CUPON_UN_IMPO_EXE', '%1')")
                                  .arg(carpeta.filePath(QStringLiteral("no/impo_kiv")))));
        const Corrida c =
            Correr(comun + QStringList{QStringLiteral("recibir-locales"), QStringLiteral("--fecha"),
                                       QStringLiteral("15/03/2026")});
        // A converter that cannot be found fails the whole run with code 1, and no transmission
        // row is recorded. This differs from rejected lines, which give code 3 and keep a
        // transmission.
        QVERIFY2(c.codigo == 1, qPrintable(c.errores));
        QVERIFY(c.errores.contains(QStringLiteral("No se encuentra el archivo")));
        QCOMPARE(base.Contar(QStringLiteral("SELECT COUNT(*) FROM MV_TRANSMISIONES")), 0);
    }

    // A store line with a time that is not a time is left out and named; the
    // other line is kept, and the run says so by its code.
    void recibirLocalesConLineaRechazada() {
        const BaseNueva base;
        const QDir carpeta(base.Carpeta());
        const QStringList comun{QStringLiteral("--conexion"), base.Linea()};
        QCOMPARE(Correr(comun + QStringList{QStringLiteral("crear-base")}).codigo, 0);
        // A 100-byte fixed-width store line, written with the same 1-based column helper as
        // LineaVisa.
        QByteArray linea(100, ' ');
        const auto poner = [&linea](int columna, const QByteArray& texto) {
            linea.replace(columna - 1, texto.size(), texto);
        };
        poner(1, "1");
        poner(9, "RTA");
        poner(12, "4509950012345678");
        poner(34, "   150.25");
        poner(43, "20260315");
        poner(51, "10:22:05");
        poner(74, "VI");
        poner(84, "003");
        QByteArray mala = linea;
        // Byte index 50 is 1-based column 51, the time field, so "10:22:05" becomes "25:99:00".
        mala.replace(50, 8, "25:99:00");
        // A converter that leaves those two lines as its output.
        const QString conversor = carpeta.filePath(QStringLiteral("conv/impo_kiv"));
        QVERIFY(Escribir(carpeta.filePath(QStringLiteral("conv/salida.txt")),
                         linea + "\r\n" + mala + "\r\n"));
        // The script copies salida.txt by a relative name, so it produces paq_kiv.TXT only when
        // run from the folder that holds salida.txt.
        QVERIFY(Escribir(conversor, "#!/bin/sh\ncp salida.txt paq_kiv.TXT\n"));
        // Owner read and execute bits, so the shell script can be run as a program.
        QFile(conversor).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QVERIFY(base.Ejecutar(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion, Titulo, "
                                             "MedioDePago, CodTarjeta_ConcAuto) VALUES ('TJ01', "
                                             "'Visa', 0, 'TJ', 'VI');"
                                             "INSERT INTO ta_configuracion (CLAVE, VALOR) VALUES "
                                             "('RECEP_CUPON_UN_IMPO_EXE', '%1')")
                                  .arg(conversor)));
        const Corrida c =
            Correr(comun + QStringList{QStringLiteral("recibir-locales"), QStringLiteral("--fecha"),
                                       QStringLiteral("15/03/2026")});
        QVERIFY2(c.codigo == 3, qPrintable(c.errores));
        QVERIFY2(c.errores.contains(QStringLiteral(
                     "Recepcion de cupones de Locales | Línea 2 de paq_kiv.TXT: hora inválida")),
                 qPrintable(c.errores));
        QVERIFY(c.errores.contains(QStringLiteral("terminó con líneas o archivos rechazados")));
        QCOMPARE(base.Contar(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS")), 1);
    }

    // The same settlement file a second time: skipped unless --repetir.
    void archivoYaRecibido_data() {
        QTest::addColumn<bool>("repetir");
        QTest::addColumn<qint64>("filas");
        QTest::newRow("sin --repetir se omite") << false << qint64(1);
        QTest::newRow("con --repetir se recibe") << true << qint64(2);
    }

    void archivoYaRecibido() {
        QFETCH(bool, repetir);
        QFETCH(qint64, filas);
        const BaseNueva base;
        const QDir carpeta(base.Carpeta());
        const QStringList comun{QStringLiteral("--conexion"), base.Linea()};
        QCOMPARE(Correr(comun + QStringList{QStringLiteral("crear-base")}).codigo, 0);
        const QString visa = carpeta.filePath(QStringLiteral("Visa.txt"));
        QVERIFY(Escribir(visa, LineaVisa(QStringLiteral("20070622")) + "\r\n"));
        ConfigurarLiquidacion(base, visa);
        // The first reception stores the one line and records reception 1.
        QCOMPARE(Correr(comun + QStringList{QStringLiteral("recibir-liquidaciones")}).codigo, 0);

        QStringList orden = comun + QStringList{QStringLiteral("recibir-liquidaciones")};
        if (repetir)
            orden << QStringLiteral("--repetir");
        // Both runs exit 0 and show the warning with the earlier reception number. Only --repetir
        // stores the line again (2 rows); either way a second transmission row is recorded.
        const Corrida c = Correr(orden);
        QVERIFY2(c.codigo == 0, qPrintable(c.errores));
        QVERIFY2(c.errores.contains(
                     QStringLiteral("Atención | El archivo Visa.txt ya fue recibido el ")),
                 qPrintable(c.errores));
        QVERIFY(c.errores.contains(QStringLiteral("(recepción 1). ¿Desea recibirlo nuevamente?")));
        QCOMPARE(base.Contar(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS")), filas);
        QCOMPARE(base.Contar(QStringLiteral("SELECT COUNT(*) FROM MV_TRANSMISIONES")), 2);
    }

    // A file that is not a database; on a server, a database it does not have.
    void baseIlegibleEsUnFallo() {
        const BaseNueva base(QStringLiteral("basura.sqlite"));
        QString linea = base.Linea();
        // On PostgreSQL the database name is swapped for one the server does not have.
        if (base.EsPostgres()) {
            linea.replace(QRegularExpression(QStringLiteral("@DbName=[^;]*;")),
                          QStringLiteral("@DbName=no_hay_tal_base;"));
        } else {
            // On SQLite the file is overwritten with 4096 'x' bytes, so it is no longer a
            // database.
            QFile f(base.Archivo());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        const Corrida c = Correr({QStringLiteral("--conexion"), linea, QStringLiteral("parametro"),
                                  QStringLiteral("A")});
        // Both cases end with code 1 and an error message.
        QCOMPARE(c.codigo, 1);
        QVERIFY(!c.errores.isEmpty());
    }
};

QTEST_MAIN(PruebaFendralLote)
#include "tst_fendrallote.moc"
