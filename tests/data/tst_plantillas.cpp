// Statements of one shape share a template: the second statement of each
// pair must come out exactly as the translator alone would write it, and the
// shapes whose translation reads a literal's value must not share one.

#include <QHash>
#include <QTest>

#include "CachePlantillas.h"
#include "TraductorSqlite.h"

namespace {

// Looks up both names upper-cased, so "fechahora" and "FECHAHORA" find the same entry. The result
// is empty when the table or the column is unknown. Otherwise it is the column's flag, which is
// true only for FECHAHORA and FHCONCILIACION, the columns the rows below treat as dates.
std::optional<bool> Catalogo(const QString& tabla, const QString& columna) {
    static const QHash<QString, QHash<QString, bool>> tablas = {
        {QStringLiteral("V_MV_TARJETAS"),
         {{QStringLiteral("ID"), false},
          {QStringLiteral("CUENTA"), false},
          {QStringLiteral("FECHAHORA"), true},
          {QStringLiteral("OBSERVACIONES"), false},
          {QStringLiteral("FHCONCILIACION"), true},
          {QStringLiteral("IMPORTE"), false}}}};
    const auto tabla_ = tablas.constFind(tabla.toUpper());
    // The contains() check keeps an unknown column apart from a known one whose flag is false,
    // since value() on a missing key would also give false.
    if (tabla_ == tablas.constEnd() || !tabla_->contains(columna.toUpper()))
        return std::nullopt;
    return tabla_->value(columna.toUpper());
}

// One static translator serves every call of Traducir. The cache's translation and the expected
// one in each row therefore come from the same instance and the same catalogue.
const TraductorSqlite& Traductor() {
    static const TraductorSqlite traductor(Catalogo);
    return traductor;
}

// Has the callback shape that CachePlantillas::Formar takes. It wraps the translator's text
// through FormaParametrizada::Desde and leaves the second member default-built with {}. The
// enFecha list is passed straight through; the expected translations pass nullptr.
std::optional<CachePlantillas::Traduccion> Traducir(const QString& texto, QStringList* enFecha) {
    return CachePlantillas::Traduccion{
        FormaParametrizada::Desde(Traductor().Traducir(texto, enFecha)), {}};
}

// Writes the text, then each parameter as type name and value joined by " | ". QCOMPARE on two
// descriptions therefore also fails when only a parameter's type differs, as with 10 against 10.5.
// For example, a text T with one int parameter 10 gives "T <- int:10".
QString Describir(const FormaParametrizada& forma) {
    QStringList parametros;
    for (const QVariant& p : forma.Parametros)
        parametros << QStringLiteral("%1:%2").arg(QString::fromLatin1(p.typeName()), p.toString());
    return forma.Texto + QStringLiteral(" <- ") + parametros.join(QStringLiteral(" | "));
}

} // namespace

class TstPlantillas : public QObject {
    Q_OBJECT

private slots:
    void segundaIgualAlTraductor_data();
    void segundaIgualAlTraductor();
};

// Each row is a pair of statements plus "compartida", which says whether the second must reuse the
// template the first one left in the cache.
void TstPlantillas::segundaIgualAlTraductor_data() {
    QTest::addColumn<QString>("primera");
    QTest::addColumn<QString>("segunda");
    QTest::addColumn<bool>("compartida");

    // Both date literals go into FECHAHORA and the same date text into OBSERVACIONES, and only the
    // second carries a time. They still share one template.
    QTest::newRow("fechas en columna de fecha, texto igual en columna de texto")
        << "INSERT INTO V_MV_TARJETAS (CUENTA,FECHAHORA,OBSERVACIONES) VALUES ('A','01/02/2026',"
           "'01/02/2026')"
        << "INSERT INTO V_MV_TARJETAS (CUENTA,FECHAHORA,OBSERVACIONES) VALUES ('B','13/12/2026 "
           "10:22','13/12/2026')"
        << true;
    // An empty or impossible date ('' or '31/02/2026') on either side of the pair does not stop
    // the sharing.
    QTest::newRow("la primera sin fecha valida")
        << "INSERT INTO V_MV_TARJETAS (CUENTA,FECHAHORA) VALUES ('A','')"
        << "INSERT INTO V_MV_TARJETAS (CUENTA,FECHAHORA) VALUES ('A','13/12/2026')" << true;
    QTest::newRow("la segunda sin fecha valida")
        << "INSERT INTO V_MV_TARJETAS (CUENTA,FECHAHORA) VALUES ('A','13/12/2026')"
        << "INSERT INTO V_MV_TARJETAS (CUENTA,FECHAHORA) VALUES ('A','31/02/2026')" << true;
    QTest::newRow("fecha a la izquierda y entre limites")
        << "SELECT * FROM V_MV_TARJETAS WHERE '01/02/2026' <= FECHAHORA AND FHCONCILIACION "
           "BETWEEN '01/01/2026' AND '02/01/2026'"
        << "SELECT * FROM V_MV_TARJETAS WHERE '05/06/2026' <= FECHAHORA AND FHCONCILIACION "
           "BETWEEN '07/01/2026' AND 'x'"
        << true;
    QTest::newRow("lista de fechas con alias")
        << "SELECT T.ID FROM V_MV_TARJETAS T WHERE T.FECHAHORA IN ('01/02/2026', '02/02/2026')"
        << "SELECT T.ID FROM V_MV_TARJETAS T WHERE T.FECHAHORA IN ('03/02/2026', 'no')" << true;
    QTest::newRow("marca de conciliacion")
        << "UPDATE V_MV_TARJETAS SET CONCILIACION  = 1, FhConciliacion = '01/12/2026 "
           "10:00:00', CONCILIADOCON=5 WHERE ID = 7 OR ID = 8"
        << "UPDATE V_MV_TARJETAS SET CONCILIACION  = 1, FhConciliacion = '13/12/2026 "
           "23:59:59', CONCILIADOCON=6 WHERE ID = 9 OR ID = 10"
        << true;
    QTest::newRow("comillas dobladas y prefijo N")
        << "SELECT * FROM V_MV_TARJETAS WHERE CUENTA = 'O''Brien' AND OBSERVACIONES = N'a'"
        << "SELECT * FROM V_MV_TARJETAS WHERE CUENTA = 'D''''Angelo' AND OBSERVACIONES = N'b''c'"
        << true;
    QTest::newRow("entero y decimal") << "SELECT * FROM V_MV_TARJETAS WHERE IMPORTE = 10"
                                      << "SELECT * FROM V_MV_TARJETAS WHERE IMPORTE = 10.5" << true;
    QTest::newRow("top que cambia")
        << "SELECT TOP 1 * FROM V_MV_TARJETAS WHERE CUENTA = 'A'"
        << "SELECT TOP 5 * FROM V_MV_TARJETAS WHERE CUENTA = 'B'" << true;
    QTest::newRow("literales de la lista y del orden")
        << "SELECT 'x' AS A, ID FROM V_MV_TARJETAS WHERE ID = 1 ORDER BY 2"
        << "SELECT 'y''z' AS A, ID FROM V_MV_TARJETAS WHERE ID = 2 ORDER BY 1" << true;
    QTest::newRow("concatenacion")
        << "SELECT * FROM V_MV_TARJETAS WHERE CUENTA = 'T' + 'J' + CUENTA"
        << "SELECT * FROM V_MV_TARJETAS WHERE CUENTA = 'X' + 'Y' + CUENTA" << true;
    QTest::newRow("literales que escribe el traductor")
        << "SELECT * FROM V_MV_TARJETAS WHERE FECHAHORA < GETDATE() AND ID = 3"
        << "SELECT * FROM V_MV_TARJETAS WHERE FECHAHORA < GETDATE() AND ID = 4" << true;
    QTest::newRow("literal repetido por el traductor")
        << "SELECT * FROM V_MV_TARJETAS WHERE CHARINDEX('a', CUENTA, 3) > 0"
        << "SELECT * FROM V_MV_TARJETAS WHERE CHARINDEX('b', CUENTA, 4) > 0" << true;
    // From here on no pair may share. Aprovechadas must stay 0, and the second Formar must come
    // back empty.
    QTest::newRow("patron like") << "SELECT * FROM V_MV_TARJETAS WHERE CUENTA LIKE 'a%'"
                                 << "SELECT * FROM V_MV_TARJETAS WHERE CUENTA LIKE 'a[%]b%'"
                                 << false;
    QTest::newRow("convert con estilo")
        << "SELECT * FROM V_MV_TARJETAS WHERE CONVERT(NVARCHAR, FECHAHORA, 103) = '01/02/2026'"
        << "SELECT * FROM V_MV_TARJETAS WHERE CONVERT(NVARCHAR, FECHAHORA, 112) = '20260201'"
        << false;
    QTest::newRow("fecha entre almohadillas")
        << "SELECT * FROM V_MV_TARJETAS WHERE FECHAHORA = #01/02/2026#"
        << "SELECT * FROM V_MV_TARJETAS WHERE FECHAHORA = #03/02/2026#" << false;
    QTest::newRow("caracter de control en un literal")
        << QStringLiteral("SELECT * FROM V_MV_TARJETAS WHERE CUENTA = '\x01s'")
        << QStringLiteral("SELECT * FROM V_MV_TARJETAS WHERE CUENTA = '\x02'") << false;
}

// Each row gets a fresh cache, so Aprovechadas counts only this pair. The first Formar fills the
// cache, and the second is checked both against the counter and against a direct translation.
void TstPlantillas::segundaIgualAlTraductor() {
    QFETCH(QString, primera);
    QFETCH(QString, segunda);
    QFETCH(bool, compartida);

    CachePlantillas cache;
    // Both Formar calls get the same QLatin1Char('C') first argument, so only the statement text
    // differs between them.
    const auto primeraForma = cache.Formar(QLatin1Char('C'), primera, Traducir);
    // For a shared shape, the template-built first form must already match the translator's own
    // output. Otherwise a faulty template could hide behind the second comparison.
    if (compartida)
        QCOMPARE(Describir(primeraForma->Forma), Describir(Traducir(primera, nullptr)->Forma));
    const auto segundaForma = cache.Formar(QLatin1Char('C'), segunda, Traducir);
    // The expected form is translated outside the cache, with no date list.
    const auto esperada = Traducir(segunda, nullptr);
    QCOMPARE(cache.Aprovechadas(), compartida ? 1L : 0L);
    if (compartida)
        QCOMPARE(Describir(segundaForma->Forma), Describir(esperada->Forma));
    else
        QVERIFY(!segundaForma);
}

// QTEST_GUILESS_MAIN builds a QCoreApplication and runs every private slot.
QTEST_GUILESS_MAIN(TstPlantillas)
#include "tst_plantillas.moc"
