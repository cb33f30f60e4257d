// Which collection the automatic pass gives each sale under the company's
// parameters: only pairs that leave no doubt, a window of days around the
// purchase date (the nearest date, then the oldest row), both, or neither.

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QRandomGenerator>
#include <QTreeWidget>
#include <QtTest>
#include <map>
#include <set>

#include "ConciliacionAutomatica.h"
#include "EleccionCobro.h"
#include "FrmConcTarjetas.h"
#include "LiteralSql.h"
#include "ModGlobal.h"
#include "SesionConciliacion.h"
#include "Vb.h"

namespace {

// Writes the two parameters as the settings window would; -1 days and
// false leave each one absent.
void Parametros(SesionConciliacion& s, bool soloUnicos, int dias) {
    // Checks how the automatic reconciliation pass picks a collection for each sale under two
    // company parameters kept in ta_configuracion. Parametros rewrites both keys from scratch,
    // Pares reads back the sale-collection pairs as text, and each test loads movements, queues Si
    // for the confirmation, runs ConciliacionAutomatica and compares the pairs and the closing
    // message. A table-driven test covers the rules case by case. A seeded random test compares
    // the pass with a small reference rule written here. A last test opens FrmConcTarjetas and
    // checks that its doubtful-only menu filter agrees with the pass.
    s.sesion.db.EjecutaConsultaSQL(QStringLiteral(
        "DELETE FROM ta_configuracion WHERE CLAVE IN ('CONCAUTOSOLOUNICOS','CONCAUTODIASFECHA')"));
    // SI is written only when asked for; false leaves the key absent rather than writing another
    // value.
    if (soloUnicos)
        ModGlobal::GrabarParametro(s.sesion, QLatin1String(EleccionCobro::ClaveSoloUnicos),
                                   QStringLiteral("SI"), QString(), false, QStringLiteral("DATOS"));
    // 0 is a valid window (same day only), so only negative values leave the key out.
    if (dias >= 0)
        ModGlobal::GrabarParametro(s.sesion, QLatin1String(EleccionCobro::ClaveDiasFecha),
                                   QString::number(dias), QString(), false,
                                   QStringLiteral("DATOS"));
}

// Every pair written, "sale-collection", in sale order.
QString Pares(SesionConciliacion& s) {
    // CAST sorts sales numerically so 10 follows 2; Filas joins columns with | and rows with "; ",
    // and the replace turns that into text such as "1-10; 2-12".
    return s
        .Filas("SELECT IZQUIERDA, DERECHA FROM V_MV_TARJETASCON_DET ORDER BY "
               "CAST(IZQUIERDA AS INTEGER)")
        .replace(QLatin1Char('|'), QLatin1Char('-'));
}

// Owns one FrmConcTarjetas for a test's scope. QPointer clears itself if the form is destroyed
// first, so the destructor then deletes a null pointer, which does nothing. Copying is removed so
// two holders never delete the same form.
struct Ventana {
    QPointer<FrmConcTarjetas> v;
    explicit Ventana(Sesion& sesion) : v(new FrmConcTarjetas(sesion)) {}
    ~Ventana() { delete v; }
    Ventana(const Ventana&) = delete;
    Ventana& operator=(const Ventana&) = delete;
    FrmConcTarjetas* operator->() const { return v; }
};

// Reads column 8 of each top-level row, trimmed, in display order, so tests compare both which IDs
// the list shows and their order.
QStringList Ids(const QTreeWidget* lista) {
    QStringList ids;
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        ids << lista->topLevelItem(i)->text(8).trimmed();
    return ids;
}

} // namespace

class PruebaEleccionCobro : public QObject {
    Q_OBJECT
private slots:
    void eligeSegunLosParametros_data();
    void eligeSegunLosParametros();
    void sinParametrosElCierreNoCambia();
    void valorDeDiasInvalidoNoConcilia();
    void coincideConUnaReferenciaSencilla();
    void mesaMuestraSoloLosDudosos_data();
    void mesaMuestraSoloLosDudosos();
};

void PruebaEleccionCobro::eligeSegunLosParametros_data() {
    QTest::addColumn<QString>("movimientos");
    QTest::addColumn<bool>("soloUnicos");
    QTest::addColumn<int>("dias");
    QTest::addColumn<QString>("pares");
    QTest::addColumn<int>("ambiguos");

    // One sale with two equal collections. By default the first row, 10, is taken. With only sure
    // pairs nothing is written and the sale counts as one doubtful.
    const QString dosCobros = QStringLiteral(R"(
        ID | CUENTA | FECHAHORA        | NROSOCIO | IMPORTE | TIPO
        1  | A1     | 10/03/2026       | 111      | 10      | RTA
        10 | A1     | 10/03/2026       | 111      | 10      | COBR
        11 | A1     | 10/03/2026       | 111      | 10      | COBR
    )");
    // Two sales with one collection. By default sale 1 gets it and 2 stays unpaired with no
    // notice. With only sure pairs both sales are doubtful.
    const QString dosVentas = QStringLiteral(R"(
        ID | CUENTA | FECHAHORA        | NROSOCIO | IMPORTE | TIPO
        1  | A1     | 10/03/2026       | 111      | 10      | RTA
        2  | A1     | 10/03/2026       | 111      | 10      | RTA
        10 | A1     | 10/03/2026       | 111      | 10      | COBR
    )");
    QTest::newRow("dos cobros iguales, como siempre")
        << dosCobros << false << -1 << QStringLiteral("1-10") << 0;
    QTest::newRow("dos cobros iguales, solo seguros") << dosCobros << true << -1 << QString() << 1;
    QTest::newRow("dos ventas iguales, como siempre")
        << dosVentas << false << -1 << QStringLiteral("1-10") << 0;
    QTest::newRow("dos ventas iguales, solo seguros") << dosVentas << true << -1 << QString() << 2;
    // Sale 1 has two collections and is the single doubtful one. Sale 2, though at 2, still pairs
    // with 12 at 0. Sale 3's only match, 13, is already at 1, so 3 has no candidate and is not
    // counted.
    QTest::newRow("un par seguro junto a uno dudoso") << QStringLiteral(R"(
        ID | CUENTA | FECHAHORA  | NROSOCIO | IMPORTE | TIPO | CONCILIACION
        1  | A1     | 10/03/2026 | 111      | 10      | RTA  | NULL
        2  | A1     | 10/03/2026 | 222      | 20      | RTA  | 2
        3  | A1     | 10/03/2026 | 222      | 30      | RTA  | NULL
        10 | A1     | 10/03/2026 | 111      | 10      | COBR | NULL
        11 | A1     | 10/03/2026 | 111      | 10      | COBR | NULL
        12 | A1     | 10/03/2026 | 222      | 20      | COBR | 0
        13 | A1     | 10/03/2026 | 222      | 30      | COBR | 1
    )") << true << -1 << QStringLiteral("2-12") << 1;

    // The sale is at 10/03 09:00 and the rows show the window counts calendar days, not hours:
    // with 3 days, 13/03 23:00 and 07/03 00:00 are inside, while 14/03 00:00 and 06/03 23:59 are
    // outside.
    const QString aDias = QStringLiteral(R"(
        ID | CUENTA | FECHAHORA        | NROSOCIO | IMPORTE | TIPO
        1  | A1     | 10/03/2026 09:00 | 111      | 10      | RTA
        10 | A1     | %1               | 111      | 10      | COBR
    )");
    QTest::newRow("a N dias, despues") << aDias.arg(QStringLiteral("13/03/2026 23:00")) << false
                                       << 3 << QStringLiteral("1-10") << 0;
    QTest::newRow("a N dias, antes") << aDias.arg(QStringLiteral("07/03/2026 00:00")) << false << 3
                                     << QStringLiteral("1-10") << 0;
    QTest::newRow("a N+1 dias, despues")
        << aDias.arg(QStringLiteral("14/03/2026 00:00")) << false << 3 << QString() << 0;
    QTest::newRow("a N+1 dias, antes")
        << aDias.arg(QStringLiteral("06/03/2026 23:59")) << false << 3 << QString() << 0;
    QTest::newRow("cero dias, el mismo dia") << aDias.arg(QStringLiteral("10/03/2026 23:00"))
                                             << false << 0 << QStringLiteral("1-10") << 0;
    QTest::newRow("cero dias, el dia siguiente")
        << aDias.arg(QStringLiteral("11/03/2026 00:00")) << false << 0 << QString() << 0;
    // With a window, a collection without a date never matches; with none (-1), even a 2020 date
    // pairs.
    QTest::newRow("cobro sin fecha")
        << aDias.arg(QStringLiteral("NULL")) << false << 3 << QString() << 0;
    QTest::newRow("sin ventana la fecha no cuenta")
        << aDias.arg(QStringLiteral("01/01/2020")) << false << -1 << QStringLiteral("1-10") << 0;
    // The collections are 3, 2 and 1 days from the 10th, so 12 on the 9th wins.
    QTest::newRow("la fecha mas cercana entre tres") << QStringLiteral(R"(
        ID | CUENTA | FECHAHORA  | NROSOCIO | IMPORTE | TIPO
        1  | A1     | 10/03/2026 | 111      | 10      | RTA
        10 | A1     | 07/03/2026 | 111      | 10      | COBR
        11 | A1     | 12/03/2026 | 111      | 10      | COBR
        12 | A1     | 09/03/2026 | 111      | 10      | COBR
    )") << false << 5 << QStringLiteral("1-12") << 0;
    // 10 is 10 days away, outside 5. 11 and 12 are both 2 days away, and the lower ID, 11, wins.
    QTest::newRow("igual de cercanas: la fila mas antigua") << QStringLiteral(R"(
        ID | CUENTA | FECHAHORA  | NROSOCIO | IMPORTE | TIPO
        1  | A1     | 10/03/2026 | 111      | 10      | RTA
        10 | A1     | 20/03/2026 | 111      | 10      | COBR
        11 | A1     | 12/03/2026 | 111      | 10      | COBR
        12 | A1     | 08/03/2026 | 111      | 10      | COBR
    )") << false << 5 << QStringLiteral("1-11") << 0;
    // Sale 2 on the 20th is 18 days from collection 10, outside 3, so it does not compete and 1-10
    // is sure.
    QTest::newRow("seguro dentro de la ventana") << QStringLiteral(R"(
        ID | CUENTA | FECHAHORA  | NROSOCIO | IMPORTE | TIPO
        1  | A1     | 01/03/2026 | 111      | 10      | RTA
        2  | A1     | 20/03/2026 | 111      | 10      | RTA
        10 | A1     | 02/03/2026 | 111      | 10      | COBR
    )") << true << 3 << QStringLiteral("1-10") << 0;
    // The first sale has one collection only, but that one could be the
    // second sale's as well.
    QTest::newRow("cadena dudosa dentro de la ventana") << QStringLiteral(R"(
        ID | CUENTA | FECHAHORA  | NROSOCIO | IMPORTE | TIPO
        1  | A1     | 01/03/2026 | 111      | 10      | RTA
        2  | A1     | 04/03/2026 | 111      | 10      | RTA
        10 | A1     | 02/03/2026 | 111      | 10      | COBR
        11 | A1     | 07/03/2026 | 111      | 10      | COBR
    )") << true << 3 << QString() << 2;
}

void PruebaEleccionCobro::eligeSegunLosParametros() {
    QFETCH(QString, movimientos);
    QFETCH(bool, soloUnicos);
    QFETCH(int, dias);
    QFETCH(QString, pares);
    QFETCH(int, ambiguos);
    SesionConciliacion s;
    QVERIFY(s.Movimientos(movimientos));
    Parametros(s, soloUnicos, dias);
    s.base.dialogos.Respuestas << Vb::Si;
    ConciliacionAutomatica pase(s.sesion, {});
    pase.Ejecutar();

    QCOMPARE(Pares(s), pares);
    // The last message shown is the closing one; each row checks that it opens with the numbers
    // list.
    const QString cierre = s.Mensajes().last();
    QVERIFY2(
        cierre.startsWith(QStringLiteral("Aviso al Usuario: Se generaron los siguientes números de "
                                         "conciliación: ")),
        qPrintable(cierre));
    const QString aviso =
        QStringLiteral("\r\nQuedaron %1 cupones con más de una contrapartida posible: revíselos "
                       "en la Conciliación Múltiple (F8).")
            .arg(ambiguos);
    // The notice with the exact count must end the message when there are doubtful coupons, and no
    // "Quedaron" may appear when the count is 0.
    QCOMPARE(cierre.endsWith(aviso), ambiguos > 0);
    QCOMPARE(cierre.contains(QStringLiteral("Quedaron")), ambiguos > 0);
}

// With neither parameter the pass sends what it always sent.
void PruebaEleccionCobro::sinParametrosElCierreNoCambia() {
    SesionConciliacion s;
    QVERIFY(s.Movimientos(QStringLiteral(R"(
        ID | CUENTA | FECHAHORA  | NROSOCIO | IMPORTE | TIPO
        1  | A1     | 10/03/2026 | 111      | 10      | RTA
        2  | A1     | 10/03/2026 | 111      | 10      | RTA
        10 | A1     | 01/01/2020 | 111      | 10      | COBR
    )")));
    s.base.dialogos.Respuestas << Vb::Si;
    ConciliacionAutomatica(s.sesion, {}).Ejecutar();
    // One number, 1, is reported: sale 1 takes collection 10 despite its 2020 date, and sale 2
    // finds nothing free.
    QCOMPARE(s.Mensajes().last(),
             QStringLiteral("Aviso al Usuario: Se generaron los siguientes números de "
                            "conciliación: \r\n-> 1"));
    // No statement mentions FECHAHORA, so without a window no date condition reaches the database.
    QVERIFY(s.Sentencias.filter(QStringLiteral("FECHAHORA")).isEmpty());
}

void PruebaEleccionCobro::valorDeDiasInvalidoNoConcilia() {
    SesionConciliacion s;
    QVERIFY(s.Movimientos(QStringLiteral(R"(
        ID | CUENTA | NROSOCIO | IMPORTE | TIPO
        1  | A1     | 111      | 10      | RTA
        10 | A1     | 111      | 10      | COBR
    )")));
    // This is written directly because Parametros skips negative values; -2 must be refused before
    // any pairing.
    ModGlobal::GrabarParametro(s.sesion, QLatin1String(EleccionCobro::ClaveDiasFecha),
                               QStringLiteral("-2"), QString(), false, QStringLiteral("DATOS"));
    s.base.dialogos.Respuestas << Vb::Si;
    ConciliacionAutomatica(s.sesion, {}).Ejecutar();
    QCOMPARE(s.Mensajes().last(),
             QStringLiteral("TS - ATENCION: El parámetro ConcAutoDiasFecha tiene el valor \"-2\": "
                            "debe ser un número entero de días, 0 o mayor, o quedar vacío.\r\n"
                            "No se realizó la conciliación automática."));
    // The refusal leaves no pair rows behind.
    QCOMPARE(s.Valor("SELECT COUNT(*) FROM V_MV_TARJETASCON_DET"), QStringLiteral("0"));
}

// Random accounts, cards, amounts and dates (some missing), under each
// setting of the two parameters: the pairs written are those of a plain
// reference.
void PruebaEleccionCobro::coincideConUnaReferenciaSencilla() {
    struct Movimiento {
        qint64 Id;
        QString Cuenta;
        QString Tarjeta;
        int Importe;
        int Dia; // day of March 2026; 0 without a date
        bool Venta;
    };
    SesionConciliacion s;
    // Fixed seed 15, so each run draws the same movements and a failing round can be replayed.
    QRandomGenerator azar(15);
    const QStringList cuentas = {QStringLiteral("A1"), QStringLiteral("B2")};
    const QStringList tarjetas = {QStringLiteral("4500"), QStringLiteral("4501"),
                                  QStringLiteral("4502")};
    for (int vuelta = 0; vuelta < 24; ++vuelta) {
        const bool soloUnicos = vuelta % 2 == 1;
        // Rounds run (-1,no) (-1,yes) (0,no) (0,yes) (2,no) (2,yes) and repeat, covering each of
        // the six settings four times in 24 rounds.
        const int dias = (vuelta / 2) % 3 == 0 ? -1 : (vuelta / 2) % 3 == 1 ? 0 : 2;
        // The session is reused across rounds, so all three tables are emptied before each one.
        for (const char* tabla : {"V_MV_TARJETAS", "V_MV_TARJETASCON_DET", "V_MV_TARJETAS_CONC"})
            s.sesion.db.EjecutaConsultaSQL(QStringLiteral("DELETE FROM ") + QLatin1String(tabla));
        Parametros(s, soloUnicos, dias);
        std::vector<Movimiento> movimientos;
        // Builds 40 movements: amount 10 or 20, day 1 to 6 with one chance in 12 of no date, and
        // sale or collection at even odds. A braced list evaluates left to right, so the draws
        // keep this order.
        for (qint64 id = 1; id <= 40; ++id)
            movimientos.push_back(
                {id, cuentas[azar.bounded(cuentas.size())], tarjetas[azar.bounded(tarjetas.size())],
                 10 * (1 + azar.bounded(2)), azar.bounded(12) == 0 ? 0 : 1 + azar.bounded(6),
                 azar.bounded(2) == 0});
        // The inserts go in one transaction, and each is checked for connection errors before the
        // commit.
        QVERIFY(s.sesion.db.IniciarTransaccion());
        for (const Movimiento& m : movimientos) {
            // The hour is drawn here and reaches only the database; the reference compares days,
            // so random hours also test that the pass ignores them.
            const QString fecha = m.Dia == 0 ? QStringLiteral("NULL")
                                             : QStringLiteral("'%1/03/2026 %2:00'")
                                                   .arg(m.Dia, 2, 10, QLatin1Char('0'))
                                                   .arg(azar.bounded(24), 2, 10, QLatin1Char('0'));
            s.sesion.db.EjecutaConsultaSQL(
                QStringLiteral("INSERT INTO V_MV_TARJETAS (ID,CUENTA,FECHAHORA,NROSOCIO,IMPORTE,"
                               "TIPO) VALUES (%1,'%2',%3,'%4',%5,'%6')")
                    .arg(m.Id)
                    .arg(m.Cuenta, fecha, m.Tarjeta)
                    .arg(m.Importe)
                    .arg(m.Venta ? QStringLiteral("RTA") : QStringLiteral("COBR")));
            QCOMPARE(s.sesion.db.gCnn().Errors.Count(), 0);
        }
        QVERIFY(s.sesion.db.gCnn().CommitTrans());
        // The reference: candidates of a sale are the collections of its
        // account, card and amount (within the days when they count).
        const auto coinciden = [&](const Movimiento& v, const Movimiento& c) {
            // Without a window (dias < 0) dates are ignored, even missing ones. With one, both
            // need a day within dias of each other: days 3 and 5 match at 2 but not at 0.
            if (v.Cuenta != c.Cuenta || v.Tarjeta != c.Tarjeta || v.Importe != c.Importe)
                return false;
            return dias < 0 || (v.Dia != 0 && c.Dia != 0 && std::abs(v.Dia - c.Dia) <= dias);
        };
        s.base.dialogos.Respuestas << Vb::Si;
        ConciliacionAutomatica pase(s.sesion, {});
        pase.Ejecutar();

        // The order of the sales within an account is the engine's; a sale
        // takes nothing from those after it, so the reference walks the
        // paired ones in the order they were written, then the others.
        std::vector<qint64> orden;
        for (const QString& id :
             s.Filas("SELECT IZQUIERDA FROM V_MV_TARJETASCON_DET ORDER BY IDCONC, SECUENCIA")
                 .split(QStringLiteral("; "), Qt::SkipEmptyParts))
            orden.push_back(id.toLongLong());
        // Unpaired sales follow in ID order; they took nothing, so their place cannot change what
        // the others got.
        for (const Movimiento& m : movimientos)
            if (m.Venta && std::find(orden.begin(), orden.end(), m.Id) == orden.end())
                orden.push_back(m.Id);

        std::map<qint64, Movimiento> porId;
        for (const Movimiento& m : movimientos)
            porId.emplace(m.Id, m);
        // Collections not yet taken, used only by the default greedy branch below.
        std::set<qint64> libres;
        for (const Movimiento& m : movimientos)
            if (!m.Venta)
                libres.insert(m.Id);
        QStringList esperados;
        int dudosos = 0;
        std::map<qint64, qint64> pares;
        for (const qint64 idVenta : orden) {
            const Movimiento& v = porId.at(idVenta);
            std::vector<qint64> candidatos;
            for (const Movimiento& c : movimientos)
                if (!c.Venta && coinciden(v, c))
                    candidatos.push_back(c.Id);
            // Sure-pairs mode: a sale with no candidates is neither paired nor doubtful. With one
            // candidate it pairs only if that collection matches no other sale; otherwise it
            // counts as doubtful. Sure pairs never share a collection, so libres is not needed.
            if (soloUnicos) {
                if (candidatos.empty())
                    continue;
                // The count is decisive only when there is exactly one candidate; with more, the
                // sale is doubtful anyway.
                int ventasDelCobro = 0;
                for (const Movimiento& otra : movimientos)
                    if (otra.Venta && coinciden(otra, porId.at(candidatos.front())))
                        ++ventasDelCobro;
                if (candidatos.size() == 1 && ventasDelCobro == 1)
                    pares[idVenta] = candidatos.front();
                else
                    ++dudosos;
                continue;
            }
            std::optional<qint64> elegido;
            // Default mode takes the nearest free candidate. Strict < keeps the earlier one on
            // ties, and candidatos are in ascending ID, so the lower ID wins. Without a window
            // every distance is 0 and the first free one is taken.
            for (const qint64 c : candidatos) {
                if (!libres.count(c))
                    continue;
                const auto distancia = [&](qint64 id) {
                    return dias < 0 ? 0 : std::abs(porId.at(id).Dia - v.Dia);
                };
                if (!elegido || distancia(c) < distancia(*elegido))
                    elegido = c;
            }
            if (elegido) {
                libres.erase(*elegido);
                pares[idVenta] = *elegido;
            }
        }
        // std::map iterates by ascending sale ID, the same order as Pares' numeric sort.
        for (const auto& [venta, cobro] : pares)
            esperados << QStringLiteral("%1-%2").arg(venta).arg(cobro);

        const QString caso = QStringLiteral("vuelta %1").arg(vuelta);
        QVERIFY2(Pares(s) == esperados.join(QStringLiteral("; ")),
                 qPrintable(caso + QStringLiteral(": ") + Pares(s) + QStringLiteral(" / ") +
                            esperados.join(QStringLiteral("; "))));
        // Only sure-pairs mode counts doubts here, and the notice must appear exactly when dudosos
        // is above 0.
        QVERIFY2(s.Mensajes().last().contains(QStringLiteral("Quedaron %1 ").arg(dudosos)) ==
                     (dudosos > 0),
                 qPrintable(caso + QStringLiteral(": ") + s.Mensajes().last()));
    }
}

void PruebaEleccionCobro::mesaMuestraSoloLosDudosos_data() {
    QTest::addColumn<int>("dias");
    QTest::addColumn<QStringList>("dudosos");
    // Sales 1 and 2 share card and amount with collections 11 and 12;
    // 4 has one collection only, 5 none.
    QTest::newRow("sin ventana") << -1 << QStringList{"1", "2"};
    // With a day's window, 1 (the 10th) may still be either; 2 (the 14th)
    // is too far from both.
    QTest::newRow("con un dia") << 1 << QStringList{"1"};
}

void PruebaEleccionCobro::mesaMuestraSoloLosDudosos() {
    QFETCH(int, dias);
    QFETCH(QStringList, dudosos);
    SesionConciliacion s;
    QVERIFY(s.base.Cargar(QStringLiteral("MA_CUENTAS"), QStringLiteral(R"(
        Codigo | Descripcion | Titulo | MedioDePago
        TJ01   | Visa        | 0      | TJ
    )")));
    // Dates use the current month and year, so the rows' dates follow the day the test runs.
    const QString mes = QDate::currentDate().toString(QStringLiteral("MM/yyyy"));
    QVERIFY(s.Movimientos(QStringLiteral(R"(
        ID | CUENTA | FECHAHORA     | NROSOCIO | IMPORTE | TIPO
        1  | TJ01   | 10/%1 10:00   | 111      | 10      | RTA
        2  | TJ01   | 14/%1 11:00   | 111      | 10      | RTA
        4  | TJ01   | 12/%1 12:00   | 444      | 40      | RTA
        5  | TJ01   | 12/%1 12:00   | 555      | 50      | RTA
        11 | TJ01   | 10/%1 10:00   | 111      | 10      | COBR
        12 | TJ01   | 11/%1 10:00   | 111      | 10      | COBR
        14 | TJ01   | 12/%1 10:00   | 444      | 40      | COBR
    )")
                              .arg(mes)));
    // The doubt is the pass's, with its parameters; the filter needs none.
    Parametros(s, false, dias);
    Ventana v(s.sesion);
    QLineEdit* cuenta = v->txtFields[MesaConciliacion::Cuenta];
    cuenta->setFocus();
    // The account is typed in lower case and confirmed with Return; F9 in the Obs field then fills
    // the list.
    QTest::keyClicks(cuenta, QStringLiteral("tj01"));
    QTest::keyClick(cuenta, Qt::Key_Return);
    QTest::keyClick(v->txtFields[MesaConciliacion::Obs], Qt::Key_F9);
    // The list holds sales only, by date: 1 (10th), 4 and 5 (12th), 2 (14th); collections 11, 12
    // and 14 are not rows.
    const QStringList todos{"1", "4", "5", "2"};
    QCOMPARE(Ids(v->Lvw), todos);
    auto* accion = v->findChild<QAction*>(QStringLiteral("mnuSoloDudosos"));
    QVERIFY(accion && accion->isCheckable());
    // Checking the action keeps only doubtful sales, never 4 (one collection) or 5 (none).
    // Unchecking restores the full list in its first order.
    accion->setChecked(true);
    QCOMPARE(Ids(v->Lvw), dudosos);
    accion->setChecked(false);
    QCOMPARE(Ids(v->Lvw), todos);
}

QTEST_MAIN(PruebaEleccionCobro)
#include "tst_eleccioncobro.moc"
