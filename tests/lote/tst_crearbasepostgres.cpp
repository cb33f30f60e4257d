// fendral-lote crear-base on an empty database of the test run's PostgreSQL
// server: the schema, the demo rows, and the refusal to touch a database
// that already has the tables.

#include <QtTest>

#include "ArgumentosLote.h"
#include "DialogosConsola.h"
#include "ProgramaLote.h"
#include "Recordset.h"
#include "ServidorDePrueba.h"
#include "Sesion.h"

namespace {

// Outcome of one in-process run: everything the console operator wrote, and the exit code, which
// stays -1 until Ejecutar returns.
struct Corrida {
    QString errores;
    int codigo = -1;
};

// Parses the words as a command line and runs them with a console operator that draws no progress
// and answers yes to every question. Only the error text is kept; anything written to standard
// output is discarded.
Corrida Correr(const QStringList& palabras) {
    Corrida c;
    const ArgumentosLote a = ArgumentosLote::Analizar(palabras);
    DialogosConsola dialogos([&c](const QString& t) { c.errores += t; }, false, true);
    ProgramaLote programa(dialogos, [](const QString&) {});
    c.codigo = programa.Ejecutar(a);
    return c;
}

// An empty database, dropped when the test ends.
struct BaseVacia {
    // initTestCase has already checked that the server exists, since QtTest runs it before any
    // test function builds a BaseVacia.
    ServidorDePrueba servidor = *ServidorDePrueba::Leer();
    // The process id plus the current milliseconds keeps names apart across runs and across test
    // functions, each of which creates and drops its own database.
    QString nombre = QStringLiteral("vacia_%1_%2")
                         .arg(QCoreApplication::applicationPid())
                         .arg(QDateTime::currentMSecsSinceEpoch());
    BaseVacia() { servidor.Administrar(QStringLiteral("CREATE DATABASE ") + nombre); }
    ~BaseVacia() { servidor.BorrarBase(nombre); }
    // The --conexion text for the command line, pointing at this database with the test server's
    // credentials.
    QString Conexion() const {
        return QStringLiteral("@Server=%1;@DbName=%2;@Usuario=%3;@Password=%4;")
            .arg(servidor.NombreServidor(), nombre, servidor.Usuario, servidor.Clave);
    }
    // Opens a fresh connection of its own for each query and returns the first column of the first
    // row as text. On failure it returns a sentence that no expected count equals, so the failed
    // comparison shows why.
    QString Valor(const QString& consulta) const {
        DialogosConsola dialogos([](const QString&) {}, false, true);
        DB_Dll db(dialogos);
        if (!db.gCnn().Open(servidor.Cadena(nombre)))
            return QStringLiteral("sin conexión");
        Recordset rs;
        if (!rs.Open(consulta, db.gCnn()) || rs.Eof())
            return QStringLiteral("sin fila");
        return rs.Valor(0).toString();
    }
};

} // namespace

class TstCrearBasePostgres : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(ServidorDePrueba::Leer(),
                 "esta prueba necesita el servidor PostgreSQL de la corrida de pruebas");
        // The temporary folder becomes the current folder, so any file a run writes lands there
        // and goes away with it.
        QVERIFY(carpeta_.isValid());
        QDir::setCurrent(carpeta_.path());
    }

    void creaElEsquemaYNoLoReemplaza() {
        BaseVacia base;
        Corrida c =
            Correr({QStringLiteral("--conexion"), base.Conexion(), QStringLiteral("crear-base")});
        QVERIFY2(c.codigo == 0, qPrintable(c.errores));
        QCOMPARE(base.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS")),
                 QStringLiteral("0"));
        QCOMPARE(base.Valor(QStringLiteral("SELECT COUNT(*) FROM VT_SALDOSCUPONES")),
                 QStringLiteral("0"));
        // Exactly one index of this name must exist once the schema is built.
        QCOMPARE(base.Valor(QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = "
                                           "'ix_v_mv_tarjetas_tipo_fechahora_rtrim'")),
                 QStringLiteral("1"));

        // The same order on the now populated database must be refused with code 1 and this
        // message.
        c = Correr({QStringLiteral("--conexion"), base.Conexion(), QStringLiteral("crear-base")});
        QCOMPARE(c.codigo, 1);
        QVERIFY2(c.errores.contains(QStringLiteral("ya tiene las tablas: no se reemplaza")),
                 qPrintable(c.errores));
    }

    void baseDeDemostracion() {
        BaseVacia base;
        const Corrida c = Correr({QStringLiteral("--conexion"), base.Conexion(),
                                  QStringLiteral("crear-base"), QStringLiteral("--demo")});
        QVERIFY2(c.codigo == 0, qPrintable(c.errores));
        // More than 100 movements and at least one account show that the demo rows were copied.
        QVERIFY(base.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS")).toInt() > 100);
        QVERIFY(base.Valor(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS")).toInt() > 0);
        // The identity goes on after the copied keys.
        const int mayor = base.Valor(QStringLiteral("SELECT MAX(ID) FROM V_MV_TARJETAS")).toInt();
        // nextval must give one past the largest copied key. If MAX(ID) is 250, the next identity
        // must be 251, so new rows cannot collide with the demo ones.
        QCOMPARE(base.Valor(QStringLiteral("SELECT nextval(pg_get_serial_sequence("
                                           "'v_mv_tarjetas', 'id'))"))
                     .toInt(),
                 mayor + 1);
    }

private:
    QTemporaryDir carpeta_;
};

QTEST_GUILESS_MAIN(TstCrearBasePostgres)
#include "tst_crearbasepostgres.moc"
