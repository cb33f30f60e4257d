// The automatic pass: pairs of open sale coupons and collections by account,
// card and amount, one reconciliation number per account, detail rows and
// movement states, the closing list, and cancelling midway.

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <set>
#include <sqlite3.h>

#include "LiteralSql.h"
#include "ServidorDePrueba.h"

#include "ConciliacionAutomatica.h"
#include "ModGlobal.h"
#include "SesionConciliacion.h"
#include "Vb.h"

namespace {

const QString Pregunta = QStringLiteral("Se realizará la conciliación automática.\r\n"
                                        "Valores a Comparar: Tarjeta-Fecha compra-Importe\r\n"
                                        "¿Confirma?");

// Two accounts with pairs (A1, D4) around one without (B2); a duplicate
// collection, hand-marked rows on both sides, rows already paired, and an
// amount one cent off. Header 5 already exists, so numbering starts at 6.
void CargarEscenario(SesionConciliacion& s) {
    QVERIFY(s.Movimientos(QStringLiteral(R"(
        ID | CUENTA | NROSOCIO | IMPORTE | TIPO | CONCILIACION | CONCILIADOCON
        1  | A1     | 111      | 100.5   | RTA  | NULL         | NULL
        2  | A1     | 222      | 50      | RTA  | 2            | NULL
        3  | A1     | 333      | 70      | RTA  | 0            | NULL
        4  | A1     | 444      | 20      | RTA  | NULL         | NULL
        6  | B2     | 666      | 40      | RTA  | NULL         | NULL
        7  | D4     | 777      | 30      | RTA  | NULL         | NULL
        8  | A1     | 111      | 100.5   | RTA  | 1            | 1
        9  | D4     | 888      | 5       | RTA  | NULL         | NULL
        10 | A1     | 111      | 100.5   | COBR | NULL         | NULL
        11 | A1     | 111      | 100.5   | COBR | NULL         | NULL
        12 | A1     | 222      | 50      | COBR | 2            | NULL
        13 | A1     | 444      | 20      | COBR | 1            | 1
        14 | D4     | 777      | 30      | COBR | NULL         | NULL
        15 | D4     | 888      | 5.01    | COBR | NULL         | NULL
        16 | B2     | 667      | 40      | COBR | NULL         | NULL
    )")));
    QVERIFY(s.base.Cargar(QStringLiteral("V_MV_TARJETAS_CONC"), QStringLiteral(R"(
        ID | CUENTA | FECHA
        5  | Z9     | 01/12/2026
    )")));
    QVERIFY(s.base.Cargar(QStringLiteral("V_MV_TARJETASCON_DET"), QStringLiteral(R"(
        ID | IDCONC | SECUENCIA | IZQUIERDA | DERECHA
        1  | 5      | 1         | 8         | 13
    )")));
}

} // namespace

class PruebaConciliacionAutomatica : public QObject {
    Q_OBJECT
private slots:
    void emparejaPorCuentaTarjetaEImporte_data();
    void emparejaPorCuentaTarjetaEImporte();
    void sinConfirmacionNoEscribeNada();
    void sinCuponesPendientesMuestraListaVacia();
    void cancelarConservaLosParesEscritos();
    void fallaAlConfirmarNoSeAnunciaComoExito();
    void tomaElCobroAbiertoMasAntiguoQueCoincide();
    void parTomadoPorOtraEstacionSeDeshaceEntero_data();
    void parTomadoPorOtraEstacionSeDeshaceEntero();
    void bloqueoDeOtraEstacionNoSeAnunciaComoExito();
};

// Grouped, as the engine writes when it can; one pair at a time, with the
// statements an engine without groups (SQL Server) is sent.
void PruebaConciliacionAutomatica::emparejaPorCuentaTarjetaEImporte_data() {
    QTest::addColumn<bool>("unoAUno");
    QTest::newRow("en grupos") << false;
    QTest::newRow("uno a uno") << true;
}

void PruebaConciliacionAutomatica::emparejaPorCuentaTarjetaEImporte() {
    QFETCH(bool, unoAUno);
    SesionConciliacion s;
    CargarEscenario(s);
    s.base.dialogos.Respuestas << Vb::Si;
    int recargas = 0;
    ConciliacionAutomatica pase(s.sesion, [&recargas]() { ++recargas; });
    if (unoAUno)
        pase.UnoAUno();
    pase.Ejecutar();

    QCOMPARE(pase.Conciliados(), 3);
    QCOMPARE(recargas, 1);
    const auto mensajes = s.base.dialogos.Mensajes();
    QCOMPARE(mensajes.size(), 2);
    QCOMPARE(mensajes[0].Titulo, QStringLiteral("TS - ATENCION"));
    QCOMPARE(mensajes[0].Texto, Pregunta);
    QCOMPARE(mensajes[0].Botones, Vb::SiNo | Vb::Pregunta);
    QCOMPARE(mensajes[1].Titulo, QStringLiteral("Aviso al Usuario"));
    QCOMPARE(
        mensajes[1].Texto,
        QStringLiteral("Se generaron los siguientes números de conciliación: \r\n-> 6\r\n-> 7"));

    // One number per account with pairs; B2 found none and consumed none.
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    QCOMPARE(s.Filas("SELECT ID, CUENTA, FECHA, USUARIO, FHFINALIZADA FROM V_MV_TARJETAS_CONC "
                     "WHERE ID > 5 ORDER BY ID"),
             QStringLiteral("6|A1|%1||; 7|D4|%1||").arg(hoy));
    // A1's two pairs in sequence 1 and 2 (hand-marked ones included); the
    // first of the duplicate collections is taken.
    QCOMPARE(s.Filas("SELECT IDCONC, IZQUIERDA, DERECHA FROM V_MV_TARJETASCON_DET WHERE ID > 1 "
                     "ORDER BY IDCONC, IZQUIERDA"),
             QStringLiteral("6|1|10; 6|2|12; 7|7|14"));
    QCOMPARE(s.Filas("SELECT SECUENCIA FROM V_MV_TARJETASCON_DET WHERE IDCONC = 6 ORDER BY 1"),
             QStringLiteral("1; 2"));
    QCOMPARE(s.Valor("SELECT SECUENCIA FROM V_MV_TARJETASCON_DET WHERE IDCONC = 7"),
             QStringLiteral("1"));
    for (const auto& [venta, cobro] : {std::pair{1, 10}, {2, 12}, {7, 14}}) {
        const QString detalle =
            s.Valor(QStringLiteral("SELECT ID FROM V_MV_TARJETASCON_DET WHERE IZQUIERDA = '%1'")
                        .arg(venta));
        QCOMPARE(s.Estado(venta), QStringLiteral("1|") + detalle);
        QCOMPARE(s.Estado(cobro), QStringLiteral("1|") + detalle);
        QVERIFY(!s.Valor(QStringLiteral("SELECT FhConciliacion FROM V_MV_TARJETAS WHERE ID = %1")
                             .arg(venta))
                     .isEmpty());
    }
    for (const int abierto : {3, 4, 6, 9, 11, 15, 16})
        QVERIFY2(!s.Estado(abierto).startsWith(QLatin1Char('1')),
                 qPrintable(QString::number(abierto)));
    QCOMPARE(s.Estado(13), QStringLiteral("1|1"));
    QCOMPARE(s.Estado(8), QStringLiteral("1|1"));

    // The statements as the system writes them.
    // The open sales are read account by account, a stretch at a time.
    QVERIFY(s.Sentencias.contains(QStringLiteral(
        "SELECT DISTINCT CUENTA FROM V_MV_TARJETAS WHERE TIPO = 'RTA' AND (CONCILIACION=0 OR "
        "CONCILIACION IS NULL OR CONCILIACION =2) ORDER BY CUENTA")));
    QVERIFY(s.Sentencias.contains(
        QStringLiteral("SELECT ID FROM V_MV_TARJETAS WHERE TIPO = 'RTA' AND (CONCILIACION=0 OR "
                       "CONCILIACION IS NULL OR CONCILIACION =2) AND (CUENTA IN ('D4')) ORDER BY "
                       "ID")));
    QVERIFY(s.Sentencias.contains(QStringLiteral(
        "SELECT ID, CUENTA, NROSOCIO, IMPORTE FROM V_MV_TARJETAS WHERE TIPO = 'RTA' AND "
        "(CONCILIACION=0 OR CONCILIACION IS NULL OR CONCILIACION =2) AND (CUENTA "
        "IN ('D4')) AND ID >= 7 AND ID <= 9 ORDER BY ID")));
    QVERIFY(s.Sentencias.contains(
        QStringLiteral("INSERT INTO V_MV_TARJETAS_CONC (ID,CUENTA,FECHA) VALUES(7,'D4','%1')")
            .arg(hoy)));
    // Each account's open collections are read once, not once per sale.
    const QStringList busquedas = s.Sentencias.filter(QStringLiteral("Tipo='COBR'"));
    QCOMPARE(busquedas.size(), 3);
    QVERIFY(busquedas.contains(QStringLiteral(
        "SELECT ID, NROSOCIO, IMPORTE FROM V_MV_TARJETAS WHERE CUENTA = 'D4' AND Tipo='COBR' AND "
        "(CONCILIACION=0 OR CONCILIACION IS NULL OR CONCILIACION=2) ORDER BY ID")));
    if (!unoAUno && s.sesion.db.EscribeEnGrupo()) {
        // Each account's pairs go as one group: their details in one
        // statement, their movements in another, each movement only while
        // it is still open.
        QCOMPARE(
            s.Sentencias.filter(QStringLiteral("v_mv_tarjetascon_det"), Qt::CaseInsensitive).size(),
            2);
        const QStringList marcas = s.Sentencias.filter(QStringLiteral("UPDATE"));
        QCOMPARE(marcas.size(), 2);
        for (const QString& marca : marcas)
            QVERIFY2(marca.contains(QStringLiteral(
                         "AND ((CONCILIACION=0 OR CONCILIACION IS NULL OR CONCILIACION=2))")),
                     qPrintable(marca));
        if (s.sesion.db.gCnn().Dialecto().compare(QStringLiteral("POSTGRESQL"),
                                                  Qt::CaseInsensitive) == 0) {
            // A server gets the rows' values in the statement.
            QVERIFY(s.Sentencias.filter(QStringLiteral("VALUES (7, 1, '7', '14')")).size() == 1);
            QVERIFY(marcas.last().contains(QStringLiteral("(7, ")) &&
                    marcas.last().contains(QStringLiteral("(14, ")));
        }
        return;
    }
    QVERIFY(s.Sentencias.contains(
        QStringLiteral("INSERT INTO V_MV_TARJETASCON_DET (IDCONC,SECUENCIA,IZQUIERDA,DERECHA) "
                       "VALUES(7,1,'7','14')")));
    QVERIFY(s.Sentencias
                .filter(QRegularExpression(
                    QStringLiteral("^UPDATE V_MV_TARJETAS SET CONCILIACION  = 1, "
                                   "FhConciliacion = '\\d\\d/\\d\\d/\\d\\d "
                                   "\\d\\d:\\d\\d', CONCILIADOCON=\\d+ WHERE \\(ID = "
                                   "7 OR ID = 14\\) AND \\(CONCILIACION=0 OR CONCILIACION IS "
                                   "NULL OR CONCILIACION=2\\)$")))
                .size() == 1);
}

void PruebaConciliacionAutomatica::sinConfirmacionNoEscribeNada() {
    SesionConciliacion s;
    CargarEscenario(s);
    s.base.dialogos.Respuestas << Vb::No;
    int recargas = 0;
    ConciliacionAutomatica(s.sesion, [&recargas]() { ++recargas; }).Ejecutar();
    QVERIFY(s.Sentencias.isEmpty());
    QCOMPARE(recargas, 0);
    QCOMPARE(s.base.dialogos.Mensajes().size(), 1);
}

void PruebaConciliacionAutomatica::sinCuponesPendientesMuestraListaVacia() {
    SesionConciliacion s;
    QVERIFY(s.Movimientos(QStringLiteral(R"(
        ID | CUENTA | NROSOCIO | IMPORTE | TIPO | CONCILIACION
        1  | A1     | 111      | 10      | COBR | NULL
    )")));
    s.base.dialogos.Respuestas << Vb::Si;
    ConciliacionAutomatica(s.sesion, {}).Ejecutar();
    QCOMPARE(
        s.Mensajes().last(),
        QStringLiteral("Aviso al Usuario: Se generaron los siguientes números de conciliación: "));
    QVERIFY(s.Sentencias.filter(QStringLiteral("INSERT")).isEmpty());
    QCOMPARE(s.Valor("SELECT COUNT(*) FROM V_MV_TARJETAS_CONC"), QStringLiteral("0"));
}

void PruebaConciliacionAutomatica::cancelarConservaLosParesEscritos() {
    SesionConciliacion s;
    QVERIFY(s.Movimientos(QStringLiteral(R"(
        ID | CUENTA | NROSOCIO | IMPORTE | TIPO
        1  | A1     | 111      | 10      | RTA
        2  | A1     | 222      | 20      | RTA
        3  | A1     | 333      | 30      | RTA
        11 | A1     | 111      | 10      | COBR
        12 | A1     | 222      | 20      | COBR
        13 | A1     | 333      | 30      | COBR
    )")));
    s.base.dialogos.Respuestas << Vb::Si;
    s.base.dialogos.CancelarTrasAvances = 2;
    int recargas = 0;
    ConciliacionAutomatica pase(s.sesion, [&recargas]() { ++recargas; });
    pase.Ejecutar();

    QCOMPARE(pase.Conciliados(), 2);
    QCOMPARE(recargas, 0);
    QCOMPARE(s.Mensajes().last(),
             QStringLiteral("Aviso al Usuario: La conciliación no se concretó en su totalidad.\r\n"
                            "Se ha cancelado la conciliación."));
    QVERIFY(s.Mensajes().filter(QStringLiteral("Se generaron")).isEmpty());
    // What was written before the cancel is committed: another connection sees it.
    QCOMPARE(s.Valor("SELECT COUNT(*) FROM V_MV_TARJETASCON_DET"), QStringLiteral("2"));
    QCOMPARE(s.Valor("SELECT COUNT(*) FROM V_MV_TARJETAS WHERE CONCILIACION = 1"),
             QStringLiteral("4"));
    QCOMPARE(s.Estado(3), QStringLiteral("|"));
}

void PruebaConciliacionAutomatica::fallaAlConfirmarNoSeAnunciaComoExito() {
    SesionConciliacion s;
    QVERIFY(s.Movimientos(QStringLiteral(R"(
        ID | CUENTA | NROSOCIO | IMPORTE | TIPO
        1  | A1     | 111      | 10      | RTA
        11 | A1     | 111      | 10      | COBR
    )")));
    QVERIFY(s.ConfirmacionQueFalla());
    s.base.dialogos.Respuestas << Vb::Si;
    int recargas = 0;
    ConciliacionAutomatica(s.sesion, [&recargas]() { ++recargas; }).Ejecutar();
    QCOMPARE(recargas, 0);
    QVERIFY(s.Mensajes().filter(QStringLiteral("Se generaron")).isEmpty());
    QCOMPARE(s.Mensajes().last(),
             QStringLiteral("TS - ATENCION: No se pudo grabar la conciliación automática.\r\n"
                            "Se conservan los pares grabados antes de la falla."));
    QCOMPARE(s.Valor("SELECT COUNT(*) FROM V_MV_TARJETASCON_DET"), QStringLiteral("0"));
    QCOMPARE(s.Estado(1), QStringLiteral("|"));
}

// Random movements with look-alike cards and accounts (case apart), missing
// cards and amounts, and more pairs than one transaction holds, so that the
// collections are read again midway: every sale must get the oldest open
// collection of its account, card and amount that no earlier sale took.
void PruebaConciliacionAutomatica::tomaElCobroAbiertoMasAntiguoQueCoincide() {
    struct Movimiento {
        qint64 Id;
        QString Cuenta;
        QVariant Tarjeta;
        QVariant Importe;
        int Conciliacion;
    };
    // A store's card keeps the blanks of its fixed column; trailing blanks
    // do not count, as on the suite's server. An account stored with a
    // trailing blank is left to the embedded engine: PostgreSQL's citext
    // counts the blanks of a stored value in `=` (only the literal's are
    // dropped), so its collections would be read as another account's.
    const QStringList cuentas = {QStringLiteral("A1"), QStringLiteral("a1"),
                                 ServidorDePrueba::EsPostgres() ? QStringLiteral("a1")
                                                                : QStringLiteral("A1 "),
                                 QStringLiteral("B2")};
    const QVariantList tarjetas = {QStringLiteral("4500"),
                                   QStringLiteral("4500 "),
                                   QStringLiteral("4501"),
                                   QStringLiteral("45ab  "),
                                   QStringLiteral("4502"),
                                   QStringLiteral("45AB"),
                                   QStringLiteral("45ab"),
                                   QString(),
                                   QVariant()};
    const QVariantList importes = {10.0, 10.5, 20.25, 33.33, 0.0, QVariant()};
    QRandomGenerator azar(5);
    constexpr int Tramo = 250;
    std::vector<Movimiento> ventas;
    std::vector<Movimiento> cobros;
    const int porLado = 1500;
    const auto alAzar = [&](qint64 id) {
        return Movimiento{id, cuentas[azar.bounded(cuentas.size())],
                          tarjetas[azar.bounded(tarjetas.size())],
                          importes[azar.bounded(importes.size())], azar.bounded(10) == 0 ? 1 : 0};
    };
    // Most collections repeat a sale (its account maybe in other case), in
    // another order; the rest are random.
    for (qint64 id = 1; id <= porLado; ++id)
        ventas.push_back(alAzar(id));
    for (qint64 id = porLado + 1; id <= 2 * porLado; ++id) {
        Movimiento c = alAzar(id);
        if (azar.bounded(10) < 9) {
            const Movimiento& v = ventas[azar.bounded(porLado)];
            c.Cuenta = azar.bounded(2) ? v.Cuenta.toLower() : v.Cuenta;
            c.Tarjeta = v.Tarjeta;
            c.Importe = v.Importe;
        }
        cobros.push_back(c);
    }
    SesionConciliacion s;
    QVERIFY(s.sesion.db.IniciarTransaccion());
    for (const auto* lista : {&ventas, &cobros}) {
        for (const Movimiento& m : *lista) {
            const QString tarjeta = m.Tarjeta.isValid() ? LiteralSql::Texto(m.Tarjeta.toString())
                                                        : QStringLiteral("NULL");
            const QString importe = m.Importe.isValid() ? QString::number(m.Importe.toDouble())
                                                        : QStringLiteral("NULL");
            s.sesion.db.EjecutaConsultaSQL(
                QStringLiteral("INSERT INTO V_MV_TARJETAS (ID,CUENTA,NROSOCIO,IMPORTE,TIPO,"
                               "CONCILIACION) VALUES (%1,%2,%3,%4,'%5',%6)")
                    .arg(m.Id)
                    .arg(LiteralSql::Texto(m.Cuenta), tarjeta, importe,
                         lista == &ventas ? QStringLiteral("RTA") : QStringLiteral("COBR"))
                    .arg(m.Conciliacion));
            QCOMPARE(s.sesion.db.gCnn().Errors.Count(), 0);
        }
    }
    QVERIFY(s.sesion.db.gCnn().CommitTrans());
    s.Sentencias.clear();
    const auto igual = [](const QString& a, const QString& b) {
        const auto sinBlancos = [](QString t) {
            while (t.endsWith(QLatin1Char(' ')))
                t.chop(1);
            return t;
        };
        return sinBlancos(a).compare(sinBlancos(b), Qt::CaseInsensitive) == 0;
    };
    // The sales in the order the pass reads them: account by account (the
    // engine's order of accounts, spellings of one account together), each
    // account's sales by key.
    std::vector<std::vector<qint64>> porCuenta;
    QString cuentaAnterior;
    for (const QString& fila :
         s.Filas("SELECT ID, CUENTA FROM V_MV_TARJETAS WHERE TIPO = 'RTA' AND (CONCILIACION=0 OR "
                 "CONCILIACION IS NULL OR CONCILIACION =2) ORDER BY CUENTA")
             .split(QStringLiteral("; "))) {
        const QString cuenta = fila.section(QLatin1Char('|'), 1);
        if (porCuenta.empty() || !igual(cuenta, cuentaAnterior))
            porCuenta.emplace_back();
        porCuenta.back().push_back(fila.section(QLatin1Char('|'), 0, 0).toLongLong());
        cuentaAnterior = cuenta;
    }
    std::vector<qint64> orden;
    for (std::vector<qint64>& ids : porCuenta) {
        std::sort(ids.begin(), ids.end());
        orden.insert(orden.end(), ids.begin(), ids.end());
    }

    std::map<qint64, const Movimiento*> ventaPorId;
    for (const Movimiento& v : ventas)
        ventaPorId[v.Id] = &v;
    std::set<qint64> tomados;
    QStringList esperados;
    for (const qint64 id : orden) {
        const Movimiento& v = *ventaPorId.at(id);
        const QString tarjeta = v.Tarjeta.toString();
        const double importe = v.Importe.isValid() ? v.Importe.toDouble() : 0.0;
        for (const Movimiento& c : cobros) {
            if (c.Conciliacion == 1 || tomados.count(c.Id) || !c.Tarjeta.isValid() ||
                !c.Importe.isValid() || !igual(c.Cuenta, v.Cuenta) ||
                !igual(c.Tarjeta.toString(), tarjeta) || c.Importe.toDouble() != importe)
                continue;
            tomados.insert(c.Id);
            esperados << QStringLiteral("%1>%2").arg(v.Id).arg(c.Id);
            break;
        }
    }
    QVERIFY(esperados.size() > 3 * Tramo);

    s.base.dialogos.Respuestas << Vb::Si;
    ConciliacionAutomatica pase(s.sesion, {});
    pase.ParesPorTramo(Tramo);
    // Groups that end inside a stretch and at its end.
    pase.ParesPorGrupoDe(37);
    // Stretches of sales that end inside an account.
    pase.VentasPorTramoDe(101);
    pase.Ejecutar();
    QCOMPARE(pase.Conciliados(), esperados.size());
    QStringList obtenidos = s.Filas("SELECT IZQUIERDA + '>' + DERECHA FROM V_MV_TARJETASCON_DET")
                                .split(QStringLiteral("; "));
    obtenidos.sort();
    esperados.sort();
    QCOMPARE(obtenidos, esperados);
}

// Triggers stand for another station that pairs a movement between the
// moment the pass chose it and its update: the first attempt of collection
// 10 and the sale 2. Each pair so met is undone whole (its detail row, its
// header, the other station's change that came with it) and the pass goes
// on: sale 1 takes the next matching collection. On a server the pairs are
// written in groups: the group that meets a taken movement is undone whole
// and its pairs are written again one by one. With a date window the pass
// walks the sales it read once for the choice, so a sale taken after that
// read is met by the write alone.
void PruebaConciliacionAutomatica::parTomadoPorOtraEstacionSeDeshaceEntero_data() {
    QTest::addColumn<int>("paresPorGrupo");
    QTest::addColumn<bool>("ventanaDeFechas");
    const int todos = ConciliacionAutomatica::ParesPorGrupo;
    QTest::newRow("un par por grupo") << 1 << false;
    QTest::newRow("todos en un grupo") << todos << false;
    QTest::newRow("ventana de fechas, un par por grupo") << 1 << true;
    QTest::newRow("ventana de fechas, todos en un grupo") << todos << true;
}

void PruebaConciliacionAutomatica::parTomadoPorOtraEstacionSeDeshaceEntero() {
    SesionConciliacion s;
    QVERIFY(s.Movimientos(QStringLiteral(R"(
        ID | CUENTA | FECHAHORA  | NROSOCIO | IMPORTE | TIPO
        1  | A1     | 10/03/2026 | 111      | 10      | RTA
        2  | A1     | 10/03/2026 | 222      | 20      | RTA
        10 | A1     | 10/03/2026 | 111      | 10      | COBR
        11 | A1     | 11/03/2026 | 111      | 10      | COBR
        12 | A1     | 10/03/2026 | 222      | 20      | COBR
    )")));
    QFETCH(bool, ventanaDeFechas);
    if (ventanaDeFechas)
        ModGlobal::GrabarParametro(s.sesion, QStringLiteral("ConcAutoDiasFecha"),
                                   QStringLiteral("3"), QString(), false, QStringLiteral("DATOS"));
    QVERIFY(
        s.OtraEstacionAlInsertarDetalle(QStringLiteral("DERECHA"), QStringLiteral("10"), 10, 99));
    QVERIFY(
        s.OtraEstacionAlInsertarDetalle(QStringLiteral("IZQUIERDA"), QStringLiteral("2"), 2, 98));
    QFETCH(int, paresPorGrupo);
    s.base.dialogos.Respuestas << Vb::Si;
    ConciliacionAutomatica pase(s.sesion, {});
    pase.ParesPorGrupoDe(paresPorGrupo);
    pase.Ejecutar();

    QCOMPARE(pase.Conciliados(), 1);
    QCOMPARE(s.Filas("SELECT IDCONC, SECUENCIA, IZQUIERDA, DERECHA FROM V_MV_TARJETASCON_DET"),
             QStringLiteral("1|1|1|11"));
    QCOMPARE(s.Valor("SELECT COUNT(*) FROM V_MV_TARJETAS_CONC"), QStringLiteral("1"));
    const QString detalle = s.Valor("SELECT ID FROM V_MV_TARJETASCON_DET");
    QCOMPARE(s.Estado(1), QStringLiteral("1|") + detalle);
    QCOMPARE(s.Estado(11), QStringLiteral("1|") + detalle);
    for (const int abierto : {2, 10, 12})
        QCOMPARE(s.Estado(abierto), QStringLiteral("|"));
    QCOMPARE(s.Mensajes().last(),
             QStringLiteral("Aviso al Usuario: Se generaron los siguientes números de "
                            "conciliación: \r\n-> 1"));
}

// Another station holds the write lock for longer than the wait: the
// operator sees it, cancels, and the pass reports that nothing was stored.
void PruebaConciliacionAutomatica::bloqueoDeOtraEstacionNoSeAnunciaComoExito() {
    if (ServidorDePrueba::EsPostgres())
        QSKIP("un servidor no tiene un bloqueo de escritura de toda la base");
    qputenv("FENDRAL_ESPERA_BLOQUEO", "200");
    SesionConciliacion s;
    qunsetenv("FENDRAL_ESPERA_BLOQUEO");
    QVERIFY(s.Movimientos(QStringLiteral(R"(
        ID | CUENTA | NROSOCIO | IMPORTE | TIPO
        1  | A1     | 111      | 10      | RTA
        11 | A1     | 111      | 10      | COBR
    )")));
    sqlite3* otra = nullptr;
    QCOMPARE(sqlite3_open(s.base.Ruta().toUtf8().constData(), &otra), SQLITE_OK);
    QCOMPARE(sqlite3_exec(otra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    s.base.dialogos.Respuestas << Vb::Si << Vb::Cancelar;
    int recargas = 0;
    ConciliacionAutomatica pase(s.sesion, [&recargas]() { ++recargas; });
    pase.Ejecutar();
    sqlite3_exec(otra, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(otra);

    QCOMPARE(pase.Conciliados(), 0);
    QCOMPARE(recargas, 0);
    const auto mensajes = s.base.dialogos.Mensajes();
    QCOMPARE(mensajes.size(), 3);
    QCOMPARE(mensajes[1].Botones, Vb::ReintentarCancelar | Vb::Exclamacion);
    QCOMPARE(mensajes[2].Texto,
             QStringLiteral("No se pudo grabar la conciliación automática.\r\n"
                            "Se conservan los pares grabados antes de la falla."));
    QCOMPARE(s.Valor("SELECT COUNT(*) FROM V_MV_TARJETASCON_DET"), QStringLiteral("0"));
    QCOMPARE(s.Estado(1), QStringLiteral("|"));
}

QTEST_MAIN(PruebaConciliacionAutomatica)
#include "tst_conciliacionautomatica.moc"
