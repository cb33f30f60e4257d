// fendral-lote sugerir, in process, on the engine the tests run on: the rows
// it prints, its exit code when nothing adds up, the command lines it
// refuses, and that it writes nothing at all.

#include <QtTest>

#include "ArgumentosLote.h"
#include "BaseDePrueba.h"
#include "DialogosConsola.h"
#include "ProgramaLote.h"

namespace {

// One in-process run: everything sent to the dialog channel, everything printed as output, and the
// exit code, which stays -1 until Ejecutar returns.
struct Corrida {
    QString errores;
    QString salida;
    int codigo = -1;
};

// Parses the words with ArgumentosLote::Analizar, as a real command line would be, and builds new
// dialog and program objects for every call.
Corrida Correr(const QStringList& palabras) {
    Corrida c;
    const ArgumentosLote a = ArgumentosLote::Analizar(palabras);
    // Both lambdas capture c by reference; dialogos and programa are locals destroyed before c is
    // returned, so nothing writes to c afterwards.
    DialogosConsola dialogos([&c](const QString& t) { c.errores += t; }, false, !a.ResponderNo);
    ProgramaLote programa(dialogos, [&c](const QString& t) { c.salida += t; });
    c.codigo = programa.Ejecutar(a);
    return c;
}

// The same dd/MM/yyyy text goes into the fixture's FECHAHORA values and into the expected printed
// date, so the two agree on the day the test runs.
QString Hoy() {
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// Collection 11 (100 at 10:30) is made of sales 1 and 2 (half an hour
// each way) or of 1, 3 and 4 (farther); nothing makes 35 on the right.
void Cargar(BaseDePrueba& base) {
    QVERIFY(base.Cargar(QStringLiteral("MA_CUENTAS"), QStringLiteral(R"(
        Codigo | Descripcion | Titulo | MedioDePago
        TJ01   | Visa        | 0      | TJ
    )")));
    // RTA rows are the side picked with --izquierda and COBR rows the side picked with --derecha:
    // asking from collection 11 yields sales, and asking from sale 3 yields collection 12, both 5
    // at 12:00.
    QVERIFY(base.Cargar(QStringLiteral("V_MV_TARJETAS"), QStringLiteral(R"(
        ID | CUENTA | FECHAHORA | NROSOCIO | IMPORTE | TIPO
        1  | TJ01   | %1 10:00  | 4540     | 60      | RTA
        2  | TJ01   | %1 11:00  | 4541     | 40      | RTA
        3  | TJ01   | %1 12:00  | 4542     | 5       | RTA
        4  | TJ01   | %1 13:00  | 4543     | 35      | RTA
        11 | TJ01   | %1 10:30  | 4540     | 100     | COBR
        12 | TJ01   | %1 12:00  | 4542     | 5       | COBR
    )")
                                                             .arg(Hoy())));
}

// Splits the output into non-empty lines and keeps what comes before the first tab of each, the
// movement id; a line without a tab is kept whole.
QStringList PrimeraColumna(const QString& salida) {
    QStringList ids;
    for (const QString& linea : salida.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        ids << linea.section(QLatin1Char('\t'), 0, 0);
    return ids;
}

} // namespace

class PruebaLoteSugerir : public QObject {
    Q_OBJECT
private slots:
    // Makes the temporary folder the working directory, so any file the program writes by relative
    // path lands there and is removed together with carpeta_.
    void initTestCase() {
        QVERIFY(carpeta_.isValid());
        QDir::setCurrent(carpeta_.path());
    }

    void muestraElGrupoYNoGraba() {
        BaseDePrueba base;
        Cargar(base);
        const QStringList comun{QStringLiteral("--conexion"), base.LineaConexion(),
                                QStringLiteral("sugerir"),    QStringLiteral("--conciliacion"),
                                QStringLiteral("1"),          QStringLiteral("--cuenta"),
                                QStringLiteral("TJ01")};
        // 60 + 40 = 100 and 60 + 5 + 35 = 100 both match collection 11; the expected ids 1 and 2
        // show that the group nearer in time is the one printed.
        Corrida c = Correr(comun + QStringList{QStringLiteral("--derecha"), QStringLiteral("11")});
        QVERIFY2(c.codigo == ProgramaLote::Bien, qPrintable(c.errores));
        QCOMPARE(PrimeraColumna(c.salida), (QStringList{"1", "2"}));
        // The first output line has four tab-separated fields: id, date and time with seconds,
        // NROSOCIO, and the amount, which is checked only by its leading "60" so any decimal
        // formatting passes.
        const QStringList primera = c.salida.section(QLatin1Char('\n'), 0, 0).split('\t');
        QCOMPARE(primera.size(), 4);
        QCOMPARE(primera.at(1), Hoy() + QStringLiteral(" 10:00:00"));
        QCOMPARE(primera.at(2), QStringLiteral("4540"));
        QVERIFY2(primera.at(3).startsWith(QStringLiteral("60")), qPrintable(primera.at(3)));

        c = Correr(comun + QStringList{QStringLiteral("--izquierda"), QStringLiteral("3")});
        QVERIFY2(c.codigo == ProgramaLote::Bien, qPrintable(c.errores));
        QCOMPARE(PrimeraColumna(c.salida), QStringList{"12"});

        // Sale 4 is 35 and the collections are 100 and 5, so no group exists: exit code
        // SinSugerencia, empty output, and the notice goes to the error text.
        c = Correr(comun + QStringList{QStringLiteral("--izquierda"), QStringLiteral("4")});
        QCOMPARE(c.codigo, int(ProgramaLote::SinSugerencia));
        QCOMPARE(c.salida, QString());
        QVERIFY2(c.errores.contains(QStringLiteral("Aviso al Operador | No se encontró ningún "
                                                   "grupo de cobros de la cuenta TJ01")),
                 qPrintable(c.errores));

        // Neither the header nor any pairing was written.
        QCOMPARE(base.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS_CONC")),
                 QStringLiteral("0"));
        QCOMPARE(base.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETASCON_DET")),
                 QStringLiteral("0"));
        // After three runs no sale has CONCILIACION set.
        QCOMPARE(base.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS WHERE "
                                           "CONCILIACION IS NOT NULL")),
                 QStringLiteral("0"));
    }

    // Each row gives the options appended to the common command line, the expected exit code and a
    // text the error output must contain; the four malformed selections share code 2 and one
    // message, while the id 99, a number absent from the fixture, gets code 1 and is named.
    void lineaRechazada_data() {
        QTest::addColumn<QStringList>("opciones");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensaje");
        const QString uno = QStringLiteral("un solo movimiento");
        QTest::newRow("ningún lado") << QStringList{} << 2 << uno;
        QTest::newRow("ambos lados")
            << QStringList{"--derecha", "11", "--izquierda", "1"} << 2 << uno;
        QTest::newRow("dos movimientos") << QStringList{"--derecha", "11,12"} << 2 << uno;
        QTest::newRow("no es un número") << QStringList{"--derecha", "11 OR 1=1"} << 2 << uno;
        QTest::newRow("fuera de la lista") << QStringList{"--derecha", "99"} << 1
                                           << QStringLiteral("No están en la lista de "
                                                             "cobros: 99.");
    }

    // Every rejected line must leave standard output empty, whatever the exit code.
    void lineaRechazada() {
        QFETCH(QStringList, opciones);
        QFETCH(int, codigo);
        QFETCH(QString, mensaje);
        BaseDePrueba base;
        Cargar(base);
        const Corrida c = Correr(QStringList{QStringLiteral("--conexion"), base.LineaConexion(),
                                             QStringLiteral("sugerir"),
                                             QStringLiteral("--conciliacion"), QStringLiteral("1"),
                                             QStringLiteral("--cuenta"), QStringLiteral("TJ01")} +
                                 opciones);
        QCOMPARE(c.codigo, codigo);
        QVERIFY2(c.errores.contains(mensaje), qPrintable(c.errores));
        QCOMPARE(c.salida, QString());
    }

private:
    QTemporaryDir carpeta_;
};

QTEST_GUILESS_MAIN(PruebaLoteSugerir)
#include "tst_lotesugerir.moc"
