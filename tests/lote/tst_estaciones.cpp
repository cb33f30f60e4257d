// Several stations on one database: fendral-lote processes run side by side
// on one database of the engine the tests run on, then the register's
// invariants are checked. Who wins each race differs from run to run; what
// must hold never does.

#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>
#include <map>
#include <optional>
#include <set>
#include <sqlite3.h>

#include "BaseDePrueba.h"
#include "BaseNueva.h"
#include "ConciliacionAutomatica.h"
#include "Conexion.h"
#include "Corvane2.h"
#include "Recordset.h"
#include "SesionDePrueba.h"
#include "Vb.h"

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
    // `conexion` as the command line gives it; `carpeta`, the working folder.
    Estacion(const QString& conexion, const QStringList& orden,
             const QProcessEnvironment& entorno = Entorno(5), const QString& carpeta = {}) {
        proceso_.setProcessEnvironment(entorno);
        if (!carpeta.isEmpty())
            proceso_.setWorkingDirectory(carpeta);
        proceso_.start(QStringLiteral(FENDRAL_LOTE),
                       QStringList{QStringLiteral("--conexion"), conexion} + orden);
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
    // As a power cut or a killed task leaves it: no chance to roll back.
    void Matar() {
        proceso_.kill();
        proceso_.waitForFinished();
    }
    bool Corriendo() const { return proceso_.state() != QProcess::NotRunning; }

private:
    QProcess proceso_;
};

// Every row of a query, its fields as ValorCampo gives them.
std::vector<QStringList> Leer(Conexion& conexion, const QString& consulta) {
    std::vector<QStringList> filas;
    Recordset rs;
    if (!rs.Open(consulta, conexion))
        return filas;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList campos;
        for (int c = 0; c < rs.FieldCount(); ++c)
            campos << Corvane2::ValorCampo(rs.Valor(c));
        filas.push_back(campos);
    }
    return filas;
}

// The register as stored, read through a connection of the test's own.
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

    explicit Registro(Conexion& conexion) {
        for (const QStringList& f : Leer(conexion, QStringLiteral("SELECT ID, CONCILIACION, "
                                                                  "CONCILIADOCON FROM "
                                                                  "V_MV_TARJETAS")))
            Movimientos[f[0].toLongLong()] = {f[1], f[2]};
        for (const QStringList& f :
             Leer(conexion, QStringLiteral("SELECT ID, IDCONC, IZQUIERDA, DERECHA FROM "
                                           "V_MV_TARJETASCON_DET")))
            Detalles[f[0].toLongLong()] = {f[1].toLongLong(), f[2].split(QLatin1Char('|')) +
                                                                  f[3].split(QLatin1Char('|'))};
        for (const QStringList& f : Leer(conexion, QStringLiteral("SELECT ID FROM "
                                                                  "V_MV_TARJETAS_CONC")))
            Cabeceras.insert(f[0].toLongLong());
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
int ParesSinConciliar(Conexion& conexion, qint64 hastaVenta, qint64 hastaCobro) {
    const auto filas =
        Leer(conexion,
             QStringLiteral(
                 "SELECT COUNT(*) FROM V_MV_TARJETAS V WHERE V.TIPO = 'RTA' AND V.ID <= %1 AND "
                 "(V.CONCILIACION IS NULL OR V.CONCILIACION IN (0, 2)) AND EXISTS (SELECT 1 FROM "
                 "V_MV_TARJETAS C WHERE C.TIPO = 'COBR' AND C.ID <= %2 AND (C.CONCILIACION IS NULL "
                 "OR C.CONCILIACION IN (0, 2)) AND C.CUENTA = V.CUENTA AND C.NROSOCIO = V.NROSOCIO "
                 "AND C.IMPORTE = V.IMPORTE)")
                 .arg(hastaVenta)
                 .arg(hastaCobro));
    return filas.empty() ? -1 : filas.front().front().toInt();
}

qint64 UltimoId(Conexion& conexion) {
    const auto filas = Leer(conexion, QStringLiteral("SELECT MAX(ID) FROM V_MV_TARJETAS"));
    return filas.empty() ? -1 : filas.front().front().toLongLong();
}

// Groups of two sales and two collections alike (account, card, amount):
// sales 1.., collections 10001.., all dated today.
constexpr int Grupos = 300;

bool Cargar(BaseDePrueba& base) {
    const QString fecha = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    QString lote =
        QStringLiteral("BEGIN TRANSACTION\n"
                       "INSERT INTO MA_CUENTAS (Codigo, Descripcion, Titulo, MedioDePago) "
                       "VALUES ('TJ01','Visa',0,'TJ')\n"
                       "INSERT INTO MA_CUENTAS (Codigo, Descripcion, Titulo, MedioDePago) "
                       "VALUES ('TJ02','Naranja',0,'TJ')\n");
    for (int g = 0; g < Grupos; ++g) {
        for (int k = 0; k < 4; ++k) {
            const bool venta = k < 2;
            lote += QStringLiteral("INSERT INTO V_MV_TARJETAS (ID,CUENTA,FECHAHORA,NROSOCIO,"
                                   "IMPORTE,TIPO) VALUES (%1,'%2','%3 10:00:00','%4',%5,'%6')\n")
                        .arg((venta ? 1 : 10001) + 2 * g + k % 2)
                        .arg(g % 2 ? QStringLiteral("TJ02") : QStringLiteral("TJ01"), fecha)
                        .arg(4500 + g)
                        .arg(10 + g)
                        .arg(venta ? QStringLiteral("RTA") : QStringLiteral("COBR"));
        }
    }
    lote += QStringLiteral("COMMIT TRANSACTION");
    if (!base.db->gCnn().Execute(lote)) {
        qWarning() << "no se cargaron los movimientos:"
                   << base.db->gCnn().UltimoError().Descripcion;
        return false;
    }
    // Rows written with their key leave the server's identity behind them.
    return !base.EsPostgres() ||
           base.Nativo({}, QStringLiteral("SELECT setval(pg_get_serial_sequence('v_mv_tarjetas', "
                                          "'id'), (SELECT max(id) + 1 FROM v_mv_tarjetas), "
                                          "false)"));
}

} // namespace

class PruebaEstaciones : public QObject {
    Q_OBJECT
private slots:
    void paseJuntoAPase() {
        BaseDePrueba base;
        QVERIFY(Cargar(base));
        Estacion a(base.LineaConexion(), {QStringLiteral("conciliar-automatico")});
        Estacion b(base.LineaConexion(), {QStringLiteral("conciliar-automatico")});
        const Corrida ca = a.Esperar();
        const Corrida cb = b.Esperar();
        const Registro r(base.db->gCnn());
        QVERIFY2(r.Faltas().isEmpty(), qPrintable(r.Faltas().mid(0, 10).join(QLatin1Char('\n'))));
        QVERIFY2(JuzgarPase(ca, r).isEmpty(), qPrintable(JuzgarPase(ca, r) + ca.errores));
        QVERIFY2(JuzgarPase(cb, r).isEmpty(), qPrintable(JuzgarPase(cb, r) + cb.errores));
        // Between them every sale found its collection.
        QVERIFY2(ca.codigo == 0 || cb.codigo == 0, qPrintable(ca.errores + cb.errores));
        QCOMPARE(r.Conciliados(), 4 * Grupos);
    }

    void paseJuntoAMarcarManual() {
        BaseDePrueba base;
        QVERIFY(Cargar(base));
        QStringList orden{QStringLiteral("marcar-manual")};
        for (int id = 1; id <= 2 * Grupos; id += 7)
            orden << QString::number(id);
        Estacion pase(base.LineaConexion(), {QStringLiteral("conciliar-automatico")});
        Estacion manual(base.LineaConexion(), orden);
        const Corrida cp = pase.Esperar();
        const Corrida cm = manual.Esperar();
        const Registro r(base.db->gCnn());
        QVERIFY2(r.Faltas().isEmpty(), qPrintable(r.Faltas().mid(0, 10).join(QLatin1Char('\n'))));
        QVERIFY2(JuzgarPase(cp, r).isEmpty(), qPrintable(JuzgarPase(cp, r) + cp.errores));
        QCOMPARE(cp.codigo, 0);
        QCOMPARE(ParesSinConciliar(base.db->gCnn(), 2 * Grupos, 10000 + 2 * Grupos), 0);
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
        QVERIFY(Cargar(base));
        // Sale 1 with the second collection of its group: the pass would pair
        // it with the first.
        Estacion pase(base.LineaConexion(), {QStringLiteral("conciliar-automatico")});
        Estacion mesa(base.LineaConexion(),
                      {QStringLiteral("aplicar"), QStringLiteral("--conciliacion"),
                       QStringLiteral("900"), QStringLiteral("--cuenta"), QStringLiteral("TJ01"),
                       QStringLiteral("--izquierda"), QStringLiteral("1"),
                       QStringLiteral("--derecha"), QStringLiteral("10002")});
        const Corrida cp = pase.Esperar();
        const Corrida cm = mesa.Esperar();
        const Registro r(base.db->gCnn());
        QVERIFY2(r.Faltas().isEmpty(), qPrintable(r.Faltas().mid(0, 10).join(QLatin1Char('\n'))));
        QVERIFY2(JuzgarPase(cp, r).isEmpty(), qPrintable(JuzgarPase(cp, r) + cp.errores));
        QCOMPARE(cp.codigo, 0);
        QCOMPARE(ParesSinConciliar(base.db->gCnn(), 2 * Grupos, 10000 + 2 * Grupos), 0);
        // aplicar ends well only when its pairing is the one stored.
        const bool suya =
            r.Movimientos.at(1).ConciliadoCon == r.Movimientos.at(10002).ConciliadoCon &&
            r.Detalles.count(r.Movimientos.at(1).ConciliadoCon.toLongLong()) &&
            r.Detalles.at(r.Movimientos.at(1).ConciliadoCon.toLongLong()).Conciliacion == 900;
        QVERIFY2((cm.codigo == 0) == suya, qPrintable(cm.errores));
    }

    void paseJuntoARecepcion() {
        const BaseNueva base(QStringLiteral("demo.sqlite"));
        const QString carpeta = base.Carpeta();
        QCOMPARE(Estacion(base.Linea(), {QStringLiteral("crear-base"), QStringLiteral("--demo")},
                          Entorno(5), carpeta)
                     .Esperar()
                     .codigo,
                 0);
        Conexion conexion;
        QVERIFY(base.Abrir(conexion));
        const qint64 previo = UltimoId(conexion);
        QVERIFY(ParesSinConciliar(conexion, previo, previo) > 0);
        Estacion pase(base.Linea(), {QStringLiteral("conciliar-automatico")}, Entorno(5), carpeta);
        Estacion recepcion(base.Linea(), {QStringLiteral("recibir-liquidaciones")}, Entorno(5),
                           carpeta);
        const Corrida cp = pase.Esperar();
        const Corrida cr = recepcion.Esperar();
        const Registro r(conexion);
        QVERIFY2(r.Faltas().isEmpty(), qPrintable(r.Faltas().mid(0, 10).join(QLatin1Char('\n'))));
        QVERIFY2(JuzgarPase(cp, r).isEmpty(), qPrintable(JuzgarPase(cp, r) + cp.errores));
        QCOMPARE(cp.codigo, 0);
        QCOMPARE(ParesSinConciliar(conexion, previo, previo), 0);
        QVERIFY2(cr.codigo != 1 && cr.codigo >= 0, qPrintable(cr.errores));
    }

    // The pass holds the write lock for as long as nobody else wants it: a
    // station that comes to write meanwhile gets in within its wait, however
    // long the pass would have gone on.
    void paseCedeElBloqueoAQuienEspera() {
        SesionDePrueba s;
        QVERIFY(Cargar(s.base));
        QProcessEnvironment entorno = Entorno(0);
        entorno.insert(QStringLiteral("FENDRAL_ESPERA_BLOQUEO"), QStringLiteral("1500"));
        const QString ultimaVenta = QString::number(2 * Grupos);
        const QString conexion = s.base.LineaConexion();
        std::optional<Estacion> manual;
        // Once the pass holds the lock the other station comes; the pass
        // then takes four seconds for what follows, far beyond that wait.
        s.base.dialogos.AlAvanzar = [&](int avance) {
            if (avance == 10)
                manual.emplace(conexion, QStringList{QStringLiteral("marcar-manual"), ultimaVenta},
                               entorno);
            if (avance > 10 && avance <= 410)
                QThread::msleep(10);
        };
        s.base.dialogos.Respuestas << Vb::Si;
        ConciliacionAutomatica pase(s.sesion, {});
        pase.Ejecutar();
        QVERIFY(manual);
        const Corrida cm = manual->Esperar();
        QVERIFY2(cm.codigo == 0, qPrintable(cm.errores));
        QCOMPARE(pase.Conciliados(), 2 * Grupos);
        const Registro r(s.base.db->gCnn());
        QVERIFY2(r.Faltas().isEmpty(), qPrintable(r.Faltas().mid(0, 10).join(QLatin1Char('\n'))));
        QCOMPARE(r.Conciliados(), 4 * Grupos);
    }

    // A pass killed once its first pairs are stored leaves every pair whole
    // (or not there at all), and the next pass pairs the rest.
    void paseInterrumpidoDejaParesEnteros() {
        BaseDePrueba base;
        QVERIFY(Cargar(base));
        Conexion& conexion = base.db->gCnn();
        const auto detalles = [&conexion] {
            const auto filas =
                Leer(conexion, QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETASCON_DET"));
            return filas.empty() ? 0 : filas.front().front().toInt();
        };
        Estacion pase(base.LineaConexion(), {QStringLiteral("conciliar-automatico")}, Entorno(1));
        QElapsedTimer reloj;
        reloj.start();
        while (pase.Corriendo() && detalles() < 3 && reloj.elapsed() < 120000)
            QTest::qWait(5);
        QVERIFY2(pase.Corriendo(), "el pase terminó antes de poder interrumpirlo");
        pase.Matar();

        const Registro cortado(conexion);
        QVERIFY2(cortado.Faltas().isEmpty(),
                 qPrintable(cortado.Faltas().mid(0, 10).join(QLatin1Char('\n'))));
        QVERIFY(cortado.Conciliados() > 0);
        QVERIFY(cortado.Conciliados() < 4 * Grupos);

        const Corrida otra =
            Estacion(base.LineaConexion(), {QStringLiteral("conciliar-automatico")}).Esperar();
        const Registro r(conexion);
        QVERIFY2(r.Faltas().isEmpty(), qPrintable(r.Faltas().mid(0, 10).join(QLatin1Char('\n'))));
        QVERIFY2(JuzgarPase(otra, r).isEmpty(), qPrintable(JuzgarPase(otra, r) + otra.errores));
        QCOMPARE(otra.codigo, 0);
        QCOMPARE(r.Conciliados(), 4 * Grupos);
    }

    // Another program holds the file: one clear message, exit 1.
    void archivoBloqueadoUnSoloMensaje() {
        BaseDePrueba base;
        if (base.EsPostgres())
            QSKIP("un servidor no tiene un bloqueo de escritura de toda la base");
        QVERIFY(Cargar(base));
        sqlite3* otra = nullptr;
        QCOMPARE(sqlite3_open(base.Ruta().toUtf8().constData(), &otra), SQLITE_OK);
        QCOMPARE(sqlite3_exec(otra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        QProcessEnvironment entorno = Entorno(0);
        entorno.insert(QStringLiteral("FENDRAL_ESPERA_BLOQUEO"), QStringLiteral("300"));
        const Corrida c =
            Estacion(base.LineaConexion(), {QStringLiteral("conciliar-automatico")}, entorno)
                .Esperar();
        sqlite3_exec(otra, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(otra);
        QCOMPARE(c.codigo, 1);
        const QStringList mensajes =
            c.errores.split(QLatin1Char('\n')).filter(QStringLiteral(" | "));
        QCOMPARE(mensajes.size(), 1);
        QVERIFY2(c.errores.contains(QStringLiteral("está bloqueado por otro programa")),
                 qPrintable(c.errores));
        QVERIFY(!c.errores.contains(QStringLiteral("Faltan datos")));
        QCOMPARE(Registro(base.db->gCnn()).Conciliados(), 0);
    }
};

QTEST_GUILESS_MAIN(PruebaEstaciones)
#include "tst_estaciones.moc"
