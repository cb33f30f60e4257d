// "Sugerir": the group search on small fixtures (a unique group, several
// groups where the nearest dates win, none, the tolerance's edge, other
// accounts, the nearest thirty) and against a plain search of every subset
// on random fixtures; then on the workbench over a real database, where it
// checks the rows and writes nothing until "Aplicar".

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <tuple>

#include "MesaConciliacion.h"
#include "SesionConciliacion.h"
#include "SugerenciaGrupo.h"

namespace {

using Movimiento = SugerenciaGrupo::Movimiento;

// Checks SugerenciaGrupo's group search against a brute-force reference on fixed and seeded random
// cases, then MesaConciliacion's Sugerir on a loaded database. Mov and Movs turn short text into
// movements dated in minutes from Base. Referencia tries every subset of the nearest same-account
// candidates and keeps the smallest key of total distance, then count, then mask. Texto renders
// either result the same way so they can be compared. The workbench tests check the rows first
// with MarcarFila, call Sugerir, and confirm that only Aplicar writes.
const QDateTime Base(QDate(2026, 12, 1), QTime(12, 0));

// "minutes from the checked movement's date : amount", the account TJ01
// unless written "TJ02@..." in front.
Movimiento Mov(const QString& texto) {
    // For example, "TJ02@-60:100" gives account TJ02, Base minus one hour and amount 100. A "?"
    // date leaves Fecha unset. The text is trimmed, so spaces after the commas are fine.
    QString resto = texto.trimmed();
    QString cuenta = QStringLiteral("TJ01");
    if (const qsizetype arroba = resto.indexOf(QLatin1Char('@')); arroba >= 0) {
        cuenta = resto.left(arroba);
        resto = resto.mid(arroba + 1);
    }
    const QStringList partes = resto.split(QLatin1Char(':'));
    Movimiento m;
    m.Cuenta = cuenta;
    if (partes.at(0) != QLatin1String("?"))
        m.Fecha = Base.addSecs(partes.at(0).toLongLong() * 60);
    m.Importe = *Moneda::Leer(partes.at(1));
    return m;
}

// Empty pieces are skipped, so "" yields no movements.
std::vector<Movimiento> Movs(const QString& texto) {
    std::vector<Movimiento> movimientos;
    for (const QString& m : texto.split(QLatin1Char(','), Qt::SkipEmptyParts))
        movimientos.push_back(Mov(m));
    return movimientos;
}

// Every subset of the candidates, tried one by one with the same rule.
std::optional<SugerenciaGrupo::Grupo>
Referencia(const Movimiento& marcado, const std::vector<Movimiento>& otros, Moneda tolerancia) {
    // Keeps only the marked movement's account (case-insensitive) and sorts by distance. The
    // stable sort keeps input order among ties. The list is then cut to MaximoCandidatos, as the
    // search does.
    std::vector<std::pair<std::int64_t, int>> orden;
    for (int i = 0; i < static_cast<int>(otros.size()); ++i)
        if (otros[i].Cuenta.compare(marcado.Cuenta, Qt::CaseInsensitive) == 0)
            orden.emplace_back(SugerenciaGrupo::DistanciaEntre(marcado.Fecha, otros[i].Fecha), i);
    std::stable_sort(orden.begin(), orden.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (static_cast<int>(orden.size()) > SugerenciaGrupo::MaximoCandidatos)
        orden.resize(SugerenciaGrupo::MaximoCandidatos);
    const int n = static_cast<int>(orden.size());
    std::optional<std::tuple<std::int64_t, int, std::uint64_t>> mejor;
    // The mask starts at 1, so the empty group is never proposed, even when the marked amount is
    // zero.
    for (std::uint64_t mascara = 1; mascara < (std::uint64_t(1) << n); ++mascara) {
        Moneda suma;
        std::int64_t distancia = 0;
        int cantidad = 0;
        for (int bit = 0; bit < n; ++bit)
            if (mascara & (std::uint64_t(1) << bit)) {
                suma += otros[orden[bit].second].Importe;
                distancia += orden[bit].first;
                ++cantidad;
            }
        // Absolute difference, computed by subtracting whichever side is smaller.
        const Moneda diferencia =
            suma > marcado.Importe ? suma - marcado.Importe : marcado.Importe - suma;
        if (diferencia > tolerancia)
            continue;
        // Tuples compare in order: smaller total distance wins, then fewer movements, then the
        // smaller mask. Between equal candidates, the smaller mask leaves out the one sorted
        // later. With "-60:10, 60:10" both distances are 60, so mask 1 (row 0) wins.
        const auto clave = std::make_tuple(distancia, cantidad, mascara);
        if (!mejor || clave < *mejor)
            mejor = clave;
    }
    if (!mejor)
        return std::nullopt;
    // Filas holds indexes into otros, not positions in orden.
    SugerenciaGrupo::Grupo grupo;
    grupo.Distancia = std::get<0>(*mejor);
    for (int bit = 0; bit < n; ++bit)
        if (std::get<2>(*mejor) & (std::uint64_t(1) << bit)) {
            grupo.Filas.push_back(orden[bit].second);
            grupo.Suma += otros[orden[bit].second].Importe;
        }
    return grupo;
}

// Sorting the rows makes the text independent of the order in which each search lists them.
QString Texto(const std::optional<SugerenciaGrupo::Grupo>& grupo) {
    if (!grupo)
        return QStringLiteral("ninguno");
    QStringList filas;
    std::vector<int> ordenadas = grupo->Filas;
    std::sort(ordenadas.begin(), ordenadas.end());
    for (const int f : ordenadas)
        filas << QString::number(f);
    return filas.join(QLatin1Char(',')) + QStringLiteral(" = ") + grupo->Suma.Texto();
}

QString Hoy() {
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// Position of a row by its ID, or -1 when the list does not hold it.
int Fila(const ListaConciliacion& lista, const QString& id) {
    for (int i = 0; i < static_cast<int>(lista.Filas.size()); ++i)
        if (lista.Filas[i].Id() == id)
            return i;
    return -1;
}

QStringList Marcadas(const ListaConciliacion& lista) {
    QStringList ids;
    for (const FilaConciliacion& f : lista.Filas)
        if (f.Marcada)
            ids << f.Id();
    return ids;
}

// Sale 1 (100 at 12:00) and collections that add up to it three ways: 11+12
// (seven hours away in all), 13+14 (one hour), 15 (eight hours); 16 is of
// another reconciliation's group, paired already.
void CargarMesa(SesionConciliacion& s) {
    // A single card account, so every collection is a candidate for sale 1. Grouped by distance
    // from 12:00: 11 and 12 are four plus three hours away, 13 and 14 are half an hour each, and
    // 15 is eight hours away.
    QVERIFY(s.base.Cargar(QStringLiteral("MA_CUENTAS"), QStringLiteral(R"(
        Codigo | Descripcion | Titulo | MedioDePago
        TJ01   | Visa        | 0      | TJ
    )")));
    // Sale 2 (33.33) has no exact combination among the collections; the 30 of row 14 is within
    // 3.33 of it.
    QVERIFY(s.Movimientos(QStringLiteral(R"(
        ID | CUENTA | FECHAHORA | NROSOCIO | IMPORTE | TIPO
        1  | TJ01   | %1 12:00  | 4540     | 100     | RTA
        2  | TJ01   | %1 12:10  | 4541     | 33.33   | RTA
        11 | TJ01   | %1 08:00  | 4540     | 60      | COBR
        12 | TJ01   | %1 09:00  | 4540     | 40      | COBR
        13 | TJ01   | %1 11:30  | 4540     | 70      | COBR
        14 | TJ01   | %1 12:30  | 4540     | 30      | COBR
        15 | TJ01   | %1 20:00  | 4540     | 100     | COBR
    )")
                              .arg(Hoy())));
}

// The account must be set and validated before EjecutarConsulta fills the left and right lists.
void Abrir(MesaConciliacion& m) {
    m.Abrir();
    m.Campos[MesaConciliacion::Cuenta] = QStringLiteral("TJ01");
    QVERIFY(m.CampoValida(MesaConciliacion::Cuenta));
    m.EjecutarConsulta();
}

} // namespace

class PruebaSugerenciaGrupo : public QObject {
    Q_OBJECT
private slots:
    void fijas_data();
    void fijas();
    void treintaMasCercanos();
    void comoLaBusquedaCompleta_data();
    void comoLaBusquedaCompleta();
    void mesaMarcaElGrupoMasCercanoSinGrabar();
    void mesaSinGrupoOSinUnaSolaMarca();
    void mesaDesdeLaListaDerecha();
};

// Each row is checked against both Buscar and Referencia. In "el de fechas más cercanas", 60+40
// costs 420 minutes, 70+30 costs 60 and the single 100 costs 480, so rows 2 and 3 win. In "con una
// devolución", 80 and -30 at 10+20 minutes beat 50 at 500.
void PruebaSugerenciaGrupo::fijas_data() {
    QTest::addColumn<QString>("marcado");
    QTest::addColumn<QString>("otros");
    QTest::addColumn<QString>("tolerancia");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("un solo grupo") << "0:100"
                                   << "-60:60, 30:25, 90:40, 10:7"
                                   << "0"
                                   << "0,2 = 100";
    QTest::newRow("el de fechas más cercanas") << "0:100"
                                               << "-240:60, -180:40, -30:70, 30:30, 480:100"
                                               << "0"
                                               << "2,3 = 100";
    QTest::newRow("uno lejano contra dos cercanos") << "0:100"
                                                    << "-300:100, -20:50, 20:50"
                                                    << "0"
                                                    << "1,2 = 100";
    QTest::newRow("misma distancia: menos movimientos") << "0:100"
                                                        << "-60:100, -30:50, 30:50"
                                                        << "0"
                                                        << "0 = 100";
    QTest::newRow("empate total: deja fuera el más lejano") << "0:10"
                                                            << "-60:10, 60:10"
                                                            << "0"
                                                            << "0 = 10";
    QTest::newRow("ninguno") << "0:100"
                             << "-60:60, 30:25, 90:30"
                             << "0"
                             << "ninguno";
    QTest::newRow("lista vacía") << "0:100"
                                 << ""
                                 << "0"
                                 << "ninguno";
    // 60+40.05 is 0.05 over, which is equal to the tolerance and accepted; 40.06 is 0.06 over and
    // is refused.
    QTest::newRow("diferencia igual a la tolerancia") << "0:100"
                                                      << "-60:60, 30:40.05"
                                                      << "0.05"
                                                      << "0,1 = 100.05";
    QTest::newRow("un centavo más que la tolerancia") << "0:100"
                                                      << "-60:60, 30:40.06"
                                                      << "0.05"
                                                      << "ninguno";
    // Sums are done in Moneda, so three 0.1 make exactly 0.3.
    QTest::newRow("exacto en diezmilésimos") << "0:0.3"
                                             << "-1:0.1, -2:0.1, -3:0.1"
                                             << "0"
                                             << "0,1,2 = 0.3";
    QTest::newRow("con una devolución") << "0:50"
                                        << "-10:80, -20:-30, 500:50"
                                        << "0"
                                        << "0,1 = 50";
    QTest::newRow("otra cuenta no entra") << "0:100"
                                          << "TJ02@-1:100, 400:60, 410:40"
                                          << "0"
                                          << "1,2 = 100";
    // A movement with no date counts as farther than one 2000 minutes away.
    QTest::newRow("sin fecha: la más lejana") << "0:100"
                                              << "?:100, 2000:100"
                                              << "0"
                                              << "1 = 100";
    // Zero is reached by 10 and -10, not by the empty group.
    QTest::newRow("importe cero no propone el grupo vacío") << "0:0"
                                                            << "-5:10, 5:-10, 7:3"
                                                            << "0"
                                                            << "0,1 = 0";
}

void PruebaSugerenciaGrupo::fijas() {
    QFETCH(QString, marcado);
    QFETCH(QString, otros);
    QFETCH(QString, tolerancia);
    QFETCH(QString, esperado);
    const std::vector<Movimiento> movimientos = Movs(otros);
    const Moneda margen = *Moneda::Leer(tolerancia);
    const auto grupo = SugerenciaGrupo::Buscar(Mov(marcado), movimientos, margen);
    QCOMPARE(Texto(grupo), esperado);
    QCOMPARE(Texto(Referencia(Mov(marcado), movimientos, margen)), esperado);
}

// Only the thirty nearest take part: a group that needs a farther movement
// is not found, one among the nearest is.
void PruebaSugerenciaGrupo::treintaMasCercanos() {
    // Thirty movements of 1000 at minutes 1 to 30 fill the candidate list, so 7 and 5 at minutes
    // 31 and 32 are dropped, and 12 cannot be reached.
    std::vector<Movimiento> otros;
    for (int i = 0; i < 30; ++i)
        otros.push_back(Mov(QStringLiteral("%1:1000").arg(i + 1)));
    otros.push_back(Mov(QStringLiteral("31:7")));
    otros.push_back(Mov(QStringLiteral("32:5")));
    QCOMPARE(
        static_cast<int>(SugerenciaGrupo::Candidatos(Mov(QStringLiteral("0:12")), otros).size()),
        SugerenciaGrupo::MaximoCandidatos);
    QCOMPARE(Texto(SugerenciaGrupo::Buscar(Mov(QStringLiteral("0:12")), otros, Moneda())),
             QStringLiteral("ninguno"));
    // Now the two small ones are nearer than the last two of a thousand.
    otros[30].Fecha = Base.addSecs(-60 * 5);
    otros[31].Fecha = Base.addSecs(60 * 6);
    QCOMPARE(Texto(SugerenciaGrupo::Buscar(Mov(QStringLiteral("0:12")), otros, Moneda())),
             QStringLiteral("30,31 = 12"));
    QCOMPARE(Texto(SugerenciaGrupo::Buscar(Mov(QStringLiteral("0:3012")), otros, Moneda())),
             QStringLiteral("0,1,2,30,31 = 3012"));
}

// Seeds 1 to 40 give between 1 and 14 movements (1 + seed % 14); the last row uses 20.
void PruebaSugerenciaGrupo::comoLaBusquedaCompleta_data() {
    QTest::addColumn<int>("semilla");
    QTest::addColumn<int>("cantidad");
    for (int semilla = 1; semilla <= 40; ++semilla)
        QTest::addRow("semilla %d", semilla) << semilla << 1 + semilla % 14;
    // Both halves of the search well filled.
    QTest::newRow("veinte movimientos") << 41 << 20;
}

// Random amounts (some negative, many repeated) and dates (many tied), with
// and without tolerance: the same answer as trying every subset.
void PruebaSugerenciaGrupo::comoLaBusquedaCompleta() {
    QFETCH(int, semilla);
    QFETCH(int, cantidad);
    QRandomGenerator azar(static_cast<quint32>(semilla));
    // One movement in eight goes to TJ02. Dates are whole minutes within ±20, so ties are common.
    // Amounts are from -0.08 to 0.51 in cents (100 ten-thousandths each), so repeats are common
    // too.
    const auto movimiento = [&azar]() {
        Movimiento m;
        m.Cuenta = azar.bounded(8) == 0 ? QStringLiteral("TJ02") : QStringLiteral("TJ01");
        m.Fecha = Base.addSecs(60 * (azar.bounded(41) - 20));
        m.Importe = Moneda::DesdeDiezmilesimos(100 * (azar.bounded(60) - 8));
        return m;
    };
    std::vector<Movimiento> otros;
    for (int i = 0; i < cantidad; ++i)
        otros.push_back(movimiento());
    for (int vuelta = 0; vuelta < 12; ++vuelta) {
        Movimiento marcado = movimiento();
        marcado.Cuenta = QStringLiteral("TJ01");
        // The marked movement is always TJ01, between 0 and 1.49, with a tolerance of 0, 0.01 or
        // 0.02, and 12 such checks run per fixture.
        marcado.Importe = Moneda::DesdeDiezmilesimos(100 * azar.bounded(150));
        const Moneda tolerancia = Moneda::DesdeDiezmilesimos(100 * azar.bounded(3));
        const auto grupo = SugerenciaGrupo::Buscar(marcado, otros, tolerancia);
        const auto referencia = Referencia(marcado, otros, tolerancia);
        QCOMPARE(Texto(grupo), Texto(referencia));
        // Distancia is compared only when a group is found; Texto has already matched the rows and
        // the sum.
        if (grupo)
            QCOMPARE(grupo->Distancia, referencia->Distancia);
    }
}

// Sale 1 checked on the left: 13 and 14 (one hour in total) beat 11 and 12 and beat 15. The right
// list's 300 splits into 100 checked and 200 not.
void PruebaSugerenciaGrupo::mesaMarcaElGrupoMasCercanoSinGrabar() {
    SesionConciliacion s;
    CargarMesa(s);
    MesaConciliacion m(s.sesion);
    Abrir(m);
    const QString detalles = QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETASCON_DET");
    const QString cabeceras = QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS_CONC");
    const QString antesCabeceras = s.Valor(cabeceras);
    m.MarcarFila(true, Fila(m.Izquierda, QStringLiteral("1")), true);
    // Cleared after the marking, so the check below sees only the statements Sugerir ran.
    s.base.Sentencias.clear();
    QVERIFY(m.Sugerir());
    QCOMPARE(Marcadas(m.Derecha), (QStringList{"13", "14"}));
    QCOMPARE(Marcadas(m.Izquierda), QStringList{"1"});
    QCOMPARE(m.Derecha.TotalConciliado, QStringLiteral("100.00"));
    QCOMPARE(m.Derecha.TotalNoConciliado, QStringLiteral("200.00"));
    QVERIFY(!m.SugeridasEnIzquierda);
    // Nothing written: no statement but reads, the register as it was.
    for (const QString& sentencia : s.base.Sentencias)
        QVERIFY2(sentencia.trimmed().startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive),
                 qPrintable(sentencia));
    QCOMPARE(s.Valor(detalles), QStringLiteral("0"));
    QCOMPARE(s.Valor(cabeceras), antesCabeceras);
    // Both fields empty: movement 13 is not yet paired.
    QCOMPARE(s.Estado(13), QStringLiteral("|"));
    // The operator decides: "Aplicar" stores the group as proposed.
    m.Aplicar();
    QCOMPARE(s.Filas(QStringLiteral("SELECT IZQUIERDA, DERECHA FROM V_MV_TARJETASCON_DET")),
             QStringLiteral("1|13|14"));
    QCOMPARE(s.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS WHERE CONCILIACION = 1")),
             QStringLiteral("3"));
}

// Sugerir needs exactly one checked row, in one list, and its messages go to s.Mensajes.
void PruebaSugerenciaGrupo::mesaSinGrupoOSinUnaSolaMarca() {
    SesionConciliacion s;
    CargarMesa(s);
    MesaConciliacion m(s.sesion);
    Abrir(m);
    // Nothing checked, then two rows checked.
    QVERIFY(!m.Sugerir());
    m.MarcarFila(true, Fila(m.Izquierda, QStringLiteral("1")), true);
    m.MarcarFila(false, Fila(m.Derecha, QStringLiteral("15")), true);
    // The refusal leaves the existing marks as they were.
    QVERIFY(!m.Sugerir());
    QCOMPARE(Marcadas(m.Derecha), QStringList{"15"});
    // One row whose amount nothing adds up to.
    m.MarcarFila(true, Fila(m.Izquierda, QStringLiteral("1")), false);
    m.MarcarFila(false, Fila(m.Derecha, QStringLiteral("15")), false);
    m.MarcarFila(true, Fila(m.Izquierda, QStringLiteral("2")), true);
    QVERIFY(!m.Sugerir());
    QCOMPARE(Marcadas(m.Derecha), QStringList());
    QCOMPARE(
        s.Mensajes(),
        (QStringList{"Aviso al Operador: Para sugerir un grupo marque un solo movimiento, en una "
                     "sola de las listas.",
                     "Aviso al Operador: Para sugerir un grupo marque un solo movimiento, en una "
                     "sola de las listas.",
                     "Aviso al Operador: No se encontró ningún grupo de cobros de la cuenta TJ01 "
                     "cuyo importe sume 33.33 (tolerancia 0.00)."}));
    // Within the tolerance the nearest single collection is enough.
    m.Tolerancia = 3.33;
    s.base.dialogos.Llamadas.clear();
    m.MarcarFila(true, Fila(m.Izquierda, QStringLiteral("2")), true);
    QVERIFY(m.Sugerir());
    QCOMPARE(Marcadas(m.Derecha), QStringList{"14"});
}

// A collection checked on the right: the sales of the left that make it up.
void PruebaSugerenciaGrupo::mesaDesdeLaListaDerecha() {
    SesionConciliacion s;
    CargarMesa(s);
    MesaConciliacion m(s.sesion);
    Abrir(m);
    m.MarcarFila(false, Fila(m.Derecha, QStringLiteral("15")), true);
    QVERIFY(m.Sugerir());
    QVERIFY(m.SugeridasEnIzquierda);
    QCOMPARE(Marcadas(m.Izquierda), QStringList{"1"});
    QCOMPARE(m.Izquierda.TotalConciliado, QStringLiteral("100.00"));
}

QTEST_GUILESS_MAIN(PruebaSugerenciaGrupo)
#include "tst_sugerenciagrupo.moc"
