// Several stations on one database: fendral-lote processes run side by side
// on one SQLite file, then the register's invariants are checked. Who wins
// each race differs from run to run; what must hold never does.

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <map>
#include <set>
#include <sqlite3.h>

#include "BaseDePrueba.h"

namespace {

struct Corrida {
    int codigo = -1;
    QString errores;
};

// A second station's wait for the lock is long here: the lock itself is
// tried elsewhere, these runs must not fail for a busy machine.
QProcessEnvironment Entorno(int paresPorTramo) {
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.insert(QStringLiteral("FENDRAL_ESPERA_BLOQUEO"), QStringLiteral("120000"));
    if (paresPorTramo > 0)
        entorno.insert(QStringLiteral("FENDRAL_PARES_POR_TRAMO"), QString::number(paresPorTramo));
    return entorno;
}

class Estacion {
public:
    Estacion(const QString& archivo, const QStringList& orden,
             const QProcessEnvironment& entorno = Entorno(5)) {
        proceso_.setProcessEnvironment(entorno);
        proceso_.start(QStringLiteral(FENDRAL_LOTE),
                       QStringList{QStringLiteral("--conexion"),
                                   QStringLiteral("@Server=SQLITE;@DbName=%1;@Usuario=SUPERVISOR;"
                                                  "@Password=x;")
                                       .arg(archivo)} +
                           orden);
    }
    Corrida Esperar() {
        Corrida c;
        if (!proceso_.waitForFinished(240000)) {
            proceso_.kill();
            proceso_.waitForFinished();
            c.errores = QStringLiteral("<no terminó>");
            return c;
        }
        c.codigo = proceso_.exitStatus() == QProcess::NormalExit ? proceso_.exitCode() : -2;
        c.errores = QString::fromUtf8(proceso_.readAllStandardError());
        return c;
    }

private:
    QProcess proceso_;
};

QString Texto(sqlite3_stmt* st, int columna) {
    const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(st, columna));
    return texto ? QString::fromUtf8(texto) : QString();
}

// The register as stored, read straight from the file.
struct Registro {
    struct Movimiento {
        QString Conciliacion;
        QString ConciliadoCon;
    };
    struct Detalle {
        qint64 Conciliacion = 0;
        QStringList Ids;
    };
    std::map<qint64, Movimiento> Movimientos;
    std::map<qint64, Detalle> Detalles;
    std::set<qint64> Cabeceras;

    explicit Registro(const QString& archivo) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(archivo.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT ID, CONCILIACION, CONCILIADOCON FROM V_MV_TARJETAS", -1, &st,
                           nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            Movimientos[sqlite3_column_int64(st, 0)] = {Texto(st, 1), Texto(st, 2)};
        sqlite3_finalize(st);
        sqlite3_prepare_v2(db, "SELECT ID, IDCONC, IZQUIERDA, DERECHA FROM V_MV_TARJETASCON_DET",
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            Detalles[sqlite3_column_int64(st, 0)] = {sqlite3_column_int64(st, 1),
                                                     Texto(st, 2).split(QLatin1Char('|')) +
                                                         Texto(st, 3).split(QLatin1Char('|'))};
        sqlite3_finalize(st);
        sqlite3_prepare_v2(db, "SELECT ID FROM V_MV_TARJETAS_CONC", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            Cabeceras.insert(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(db);
    }

    // Every paired movement names an existing detail row that holds it; no
    // movement is in two detail rows; every movement a detail row holds is
    // paired with that row; every detail row has its header.
    QStringList Faltas() const {
        QStringList faltas;
        std::map<qint64, qint64> detalleDe;
        for (const auto& [id, detalle] : Detalles) {
            if (!Cabeceras.count(detalle.Conciliacion))
                faltas << QStringLiteral("detalle %1 sin cabecera %2")
                              .arg(id)
                              .arg(detalle.Conciliacion);
            for (const QString& texto : detalle.Ids) {
                const qint64 movimiento = texto.toLongLong();
                if (detalleDe.count(movimiento))
                    faltas << QStringLiteral("movimiento %1 en los detalles %2 y %3")
                                  .arg(movimiento)
                                  .arg(detalleDe[movimiento])
                                  .arg(id);
                detalleDe[movimiento] = id;
                const auto m = Movimientos.find(movimiento);
                if (m == Movimientos.end() || m->second.Conciliacion != QLatin1String("1") ||
                    m->second.ConciliadoCon != QString::number(id))
                    faltas << QStringLiteral("movimiento %1 del detalle %2 no apunta a él")
                                  .arg(movimiento)
                                  .arg(id);
            }
        }
        for (const auto& [id, m] : Movimientos)
            if (m.Conciliacion == QLatin1String("1") && !detalleDe.count(id))
                faltas << QStringLiteral("movimiento %1 conciliado con %2, que no lo tiene")
                              .arg(id)
                              .arg(m.ConciliadoCon);
        return faltas;
    }

    int Conciliados() const {
        int n = 0;
        for (const auto& [id, m] : Movimientos)
            n += m.Conciliacion == QLatin1String("1") ? 1 : 0;
        return n;
    }
};

// A pass that ends well says so and names only reconciliations it stored,
// each with its pairs; one that does not, says why.
QString JuzgarPase(const Corrida& c, const Registro& r) {
    if (c.codigo != 0)
        return c.errores.contains(QStringLiteral(" | ")) ? QString()
                                                         : QStringLiteral("falló sin mensaje");
    static const QRegularExpression lista(
        QStringLiteral("Aviso al Usuario \\| Se generaron los siguientes números de conciliación:"
                       "([^\\n]*)"));
    const QRegularExpressionMatch m = lista.match(c.errores);
    if (!m.hasMatch())
        return QStringLiteral("terminó bien sin su lista de números");
    static const QRegularExpression numero(QStringLiteral("-> (\\d+)"));
    for (auto it = numero.globalMatch(m.captured(1)); it.hasNext();) {
        const qint64 n = it.next().captured(1).toLongLong();
        const bool conPares =
            std::any_of(r.Detalles.cbegin(), r.Detalles.cend(),
                        [n](const auto& d) { return d.second.Conciliacion == n; });
        if (!r.Cabeceras.count(n) || !conPares)
            return QStringLiteral("anunció la conciliación %1, que no tiene pares").arg(n);
    }
    return {};
}

// The open sales among `previas` that still have an open collection among
// them of the same account, card and amount: a pass that ended well leaves
// none of the movements that were there when it began.
int ParesSinConciliar(const QString& archivo, qint64 hastaVenta, qint64 hastaCobro) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(archivo.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray sql =
        QStringLiteral(
            "SELECT COUNT(*) FROM V_MV_TARJETAS V WHERE V.TIPO = 'RTA' AND V.ID <= %1 AND "
            "(V.CONCILIACION IS NULL OR V.CONCILIACION IN (0, 2)) AND EXISTS (SELECT 1 FROM "
            "V_MV_TARJETAS C WHERE C.TIPO = 'COBR' AND C.ID <= %2 AND (C.CONCILIACION IS NULL "
            "OR C.CONCILIACION IN (0, 2)) AND C.CUENTA = V.CUENTA AND C.NROSOCIO = V.NROSOCIO "
            "AND C.IMPORTE = V.IMPORTE)")
            .arg(hastaVenta)
            .arg(hastaCobro)
            .toUtf8();
    sqlite3_stmt* st = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

qint64 UltimoId(const QString& archivo) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(archivo.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    qint64 id = -1;
    if (sqlite3_prepare_v2(db, "SELECT MAX(ID) FROM V_MV_TARJETAS", -1, &st, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        id = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return id;
}

QString Hoy() {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// Groups of two sales and two collections alike (account, card, amount):
// sales 1.., collections 10001.., all dated today.
constexpr int Grupos = 300;

bool Cargar(const QString& archivo) {
    sqlite3* db = nullptr;
    if (sqlite3_open(archivo.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    bool ok =
        sqlite3_exec(db,
                     "BEGIN;INSERT INTO MA_CUENTAS (Codigo, Descripcion, Titulo, MedioDePago) "
                     "VALUES ('TJ01','Visa',0,'TJ'),('TJ02','Naranja',0,'TJ')",
                     nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO V_MV_TARJETAS (ID,CUENTA,FECHAHORA,NROSOCIO,IMPORTE,TIPO) "
                       "VALUES (?,?,?,?,?,?)",
                       -1, &st, nullptr);
    const QByteArray fecha = (Hoy() + QStringLiteral(" 10:00:00")).toUtf8();
    for (int g = 0; g < Grupos && ok; ++g) {
        const QByteArray cuenta = g % 2 ? "TJ02" : "TJ01";
        const QByteArray tarjeta = QByteArray::number(4500 + g);
        for (int k = 0; k < 4; ++k) {
            const bool venta = k < 2;
            sqlite3_bind_int64(st, 1, (venta ? 1 : 10001) + 2 * g + k % 2);
            sqlite3_bind_text(st, 2, cuenta.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, fecha.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 4, tarjeta.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 5, 10 + g);
            sqlite3_bind_text(st, 6, venta ? "RTA" : "COBR", -1, SQLITE_STATIC);
            ok = sqlite3_step(st) == SQLITE_DONE;
            sqlite3_reset(st);
        }
    }
    sqlite3_finalize(st);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

} // namespace

class PruebaEstaciones : public QObject {
    Q_OBJECT
private slots:
    void paseJuntoAPase() {
        BaseDePrueba base;
        QVERIFY(Cargar(base.Ruta()));
        Estacion a(base.Ruta(), {QStringLiteral("conciliar-automatico")});
        Estacion b(base.Ruta(), {QStringLiteral("conciliar-automatico")});
        const Corrida ca = a.Esperar();
        const Corrida cb = b.Esperar();
        const Registro r(base.Ruta());
        QVERIFY2(r.Faltas().isEmpty(), qPrintable(r.Faltas().mid(0, 10).join(QLatin1Char('\n'))));
        QVERIFY2(JuzgarPase(ca, r).isEmpty(), qPrintable(JuzgarPase(ca, r) + ca.errores));
        QVERIFY2(JuzgarPase(cb, r).isEmpty(), qPrintable(JuzgarPase(cb, r) + cb.errores));
        // Between them every sale found its collection.
        QVERIFY2(ca.codigo == 0 || cb.codigo == 0, qPrintable(ca.errores + cb.errores));
        QCOMPARE(r.Conciliados(), 4 * Grupos);
    }

    void paseJuntoAMarcarManual() {
        BaseDePrueba base;
        QVERIFY(Cargar(base.Ruta()));
        QStringList orden{QStringLiteral("marcar-manual")};
        for (int id = 1; id <= 2 * Grupos; id += 7)
            orden << QString::number(id);
        Estacion pase(base.Ruta(), {QStringLiteral("conciliar-automatico")});
        Estacion manual(base.Ruta(), orden);
        const Corrida cp = pase.Esperar();
        const Corrida cm = manual.Esperar();
        const Registro r(base.Ruta());
        QVERIFY2(r.Faltas().isEmpty(), qPrintable(r.Faltas().mid(0, 10).join(QLatin1Char('\n'))));
        QVERIFY2(JuzgarPase(cp, r).isEmpty(), qPrintable(JuzgarPase(cp, r) + cp.errores));
        QCOMPARE(cp.codigo, 0);
        QCOMPARE(ParesSinConciliar(base.Ruta(), 2 * Grupos, 10000 + 2 * Grupos), 0);
        // The marking either found them open (and the pass may have paired
        // them after), or names what it could not mark.
        for (int i = 1; i < orden.size(); ++i) {
            const QString& estado = r.Movimientos.at(orden[i].toLongLong()).Conciliacion;
            QVERIFY2(estado == QLatin1String("1") || estado == QLatin1String("2") || cm.codigo != 0,
                     qPrintable(orden[i] + QLatin1Char(' ') + cm.errores));
        }
        QVERIFY2(cm.codigo == 0 || cm.errores.contains(QStringLiteral(" | ")),
                 qPrintable(cm.errores));
    }

    void aplicarJuntoAlPase() {
        BaseDePrueba base;
        QVERIFY(Cargar(base.Ruta()));
        // Sale 1 with the second collection of its group: the pass would pair
        // it with the first.
        Estacion pase(base.Ruta(), {QStringLiteral("conciliar-automatico")});
        Estacion mesa(base.Ruta(),
                      {QStringLiteral("aplicar"), QStringLiteral("--conciliacion"),
                       QStringLiteral("900"), QStringLiteral("--cuenta"), QStringLiteral("TJ01"),
                       QStringLiteral("--izquierda"), QStringLiteral("1"),
                       QStringLiteral("--derecha"), QStringLiteral("10002")});
        const Corrida cp = pase.Esperar();
        const Corrida cm = mesa.Esperar();
        const Registro r(base.Ruta());
        QVERIFY2(r.Faltas().isEmpty(), qPrintable(r.Faltas().mid(0, 10).join(QLatin1Char('\n'))));
        QVERIFY2(JuzgarPase(cp, r).isEmpty(), qPrintable(JuzgarPase(cp, r) + cp.errores));
        QCOMPARE(cp.codigo, 0);
        QCOMPARE(ParesSinConciliar(base.Ruta(), 2 * Grupos, 10000 + 2 * Grupos), 0);
        // aplicar ends well only when its pairing is the one stored.
        const bool suya =
            r.Movimientos.at(1).ConciliadoCon == r.Movimientos.at(10002).ConciliadoCon &&
            r.Detalles.count(r.Movimientos.at(1).ConciliadoCon.toLongLong()) &&
            r.Detalles.at(r.Movimientos.at(1).ConciliadoCon.toLongLong()).Conciliacion == 900;
        QVERIFY2((cm.codigo == 0) == suya, qPrintable(cm.errores));
    }

    void paseJuntoARecepcion() {
        QTemporaryDir carpeta;
        const QString archivo = carpeta.filePath(QStringLiteral("demo.sqlite"));
        QCOMPARE(Estacion(archivo, {QStringLiteral("crear-base"), QStringLiteral("--demo")})
                     .Esperar()
                     .codigo,
                 0);
        const qint64 previo = UltimoId(archivo);
        QVERIFY(ParesSinConciliar(archivo, previo, previo) > 0);
        Estacion pase(archivo, {QStringLiteral("conciliar-automatico")});
        Estacion recepcion(archivo, {QStringLiteral("recibir-liquidaciones")});
        const Corrida cp = pase.Esperar();
        const Corrida cr = recepcion.Esperar();
        const Registro r(archivo);
        QVERIFY2(r.Faltas().isEmpty(), qPrintable(r.Faltas().mid(0, 10).join(QLatin1Char('\n'))));
        QVERIFY2(JuzgarPase(cp, r).isEmpty(), qPrintable(JuzgarPase(cp, r) + cp.errores));
        QCOMPARE(cp.codigo, 0);
        QCOMPARE(ParesSinConciliar(archivo, previo, previo), 0);
        QVERIFY2(cr.codigo != 1 && cr.codigo >= 0, qPrintable(cr.errores));
    }

    // Another program holds the file: one clear message, exit 1.
    void archivoBloqueadoUnSoloMensaje() {
        BaseDePrueba base;
        QVERIFY(Cargar(base.Ruta()));
        sqlite3* otra = nullptr;
        QCOMPARE(sqlite3_open(base.Ruta().toUtf8().constData(), &otra), SQLITE_OK);
        QCOMPARE(sqlite3_exec(otra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        QProcessEnvironment entorno = Entorno(0);
        entorno.insert(QStringLiteral("FENDRAL_ESPERA_BLOQUEO"), QStringLiteral("300"));
        const Corrida c =
            Estacion(base.Ruta(), {QStringLiteral("conciliar-automatico")}, entorno).Esperar();
        sqlite3_exec(otra, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(otra);
        QCOMPARE(c.codigo, 1);
        const QStringList mensajes =
            c.errores.split(QLatin1Char('\n')).filter(QStringLiteral(" | "));
        QCOMPARE(mensajes.size(), 1);
        QVERIFY2(c.errores.contains(QStringLiteral("está bloqueado por otro programa")),
                 qPrintable(c.errores));
        QVERIFY(!c.errores.contains(QStringLiteral("Faltan datos")));
        QCOMPARE(Registro(base.Ruta()).Conciliados(), 0);
    }
};

QTEST_GUILESS_MAIN(PruebaEstaciones)
#include "tst_estaciones.moc"
