// Voucher numbering on a real database: the series walk of V_TA_CPTE and the
// checks against the documents already stored.

#include <QtTest>

#include "Numeracion.h"
#include "ServidorDePrueba.h"
#include "SesionPrueba.h"

namespace {

// One series row: letters served, and for letter A and B branch, next
// number and last number.
struct Serie {
    QString Codigo;
    QString UNegocio;
    // Series order number; the series of a type are walked by it, as the ORDER BY TALONARIO
    // statement shows.
    int Talonario;
    QString Letras;
    // For letter A: branch, the number proposed next, and the last number the series may use.
    int SucA, UltimoA, HastaA;
    int SucB = 0, UltimoB = 0, HastaB = 0;
    // Expiry date of the A numbering; when not given it is written as an empty text literal, and
    // such series are not skipped.
    QString VenceA = {};
    // Written to Modificanumeracion; a 1 comes back as Propuesta::Modifica true.
    int Modifica = 0;
};

// Twelve placeholders are filled in order: each arg call replaces the lowest-numbered marker still
// present, so after the two-string call the next fills %3, and so on up to %12; a rejected insert
// is only logged by Ejecutar, not reported here.
void Cargar(SesionPrueba& p, const Serie& s) {
    p.Ejecutar(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, UNEGOCIO, TALONARIO, Letras, "
                              "Modificanumeracion, A_SUC_DEFAULT, A_ULTIMO_NRO, A_NRO_HASTA, "
                              "AVence, B_SUC_DEFAULT, B_ULTIMO_NRO, B_NRO_HASTA) VALUES "
                              "(%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12)")
                   .arg(LiteralSql::Texto(s.Codigo), LiteralSql::Texto(s.UNegocio))
                   .arg(s.Talonario)
                   .arg(LiteralSql::Texto(s.Letras))
                   .arg(s.Modifica)
                   .arg(s.SucA)
                   .arg(s.UltimoA)
                   .arg(s.HastaA)
                   .arg(LiteralSql::Texto(s.VenceA))
                   .arg(s.SucB)
                   .arg(s.UltimoB)
                   .arg(s.HastaB));
}

struct Propuesta {
    QString Sucursal, Numero, Letra;
    bool Modifica = false;
};

// The letter goes in through r.Letra and comes back possibly changed, as the served and unserved
// letter cases show.
Propuesta Proponer(SesionPrueba& p, const QString& tc, const QString& letra = {},
                   const QString& unegocio = {}, bool verificar = true) {
    Propuesta r;
    r.Letra = letra;
    Numeracion(p.sesion).Obtener_Nro_Comprobante(tc, r.Sucursal, r.Numero, r.Letra, r.Modifica,
                                                 verificar, QString(), unegocio);
    return r;
}

// Exact notice for a type whose series are all used up.
const QString Agotados = QStringLiteral(
    "Todos los talonarios del comprobante CUPT se encuentran utilizados, debe dar de alta un "
    "nuevo talonario para el comprobante CUPT");

} // namespace

class PruebaNumeracion : public QObject {
    Q_OBJECT
private slots:
    void esVerdadero_data();
    void esVerdadero();
    void tcNumeracion();
    void recorridoDeTalonarios_data();
    void recorridoDeTalonarios();
    void talonariosAgotadosAvisanUnaVez();
    void talonarioDeLaUnidadDeNegocio();
    void sucursalPedidaConAsterisco();
    void talonarioVencidoSeSaltea();
    void numeroUsadoPorUnAsiento();
    void aliasNumUsaOtrosTalonarios();
    void cbfpTambienMiraLosComprobantes();
    void viajesYStock_data();
    void viajesYStock();
    void ordenDeCompra();
    void otrosTiposLiberanLaReserva();
    void tiposListadosNoLiberan();
    void tipoVacioNoHaceNada();
};

// Only the five listed texts are false; anything else, including the empty text and "nada", counts
// as true, and the empty row gets the tag "vacio".
void PruebaNumeracion::esVerdadero_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("verdadero");
    for (const char* falso : {"FALSE", "falso", "0", "No", "n"})
        QTest::newRow(falso) << QString::fromLatin1(falso) << false;
    for (const char* cierto : {"", "1", "SI", "TRUE", "-1", "nada"})
        QTest::newRow(cierto[0] ? cierto : "vacio") << QString::fromLatin1(cierto) << true;
}

void PruebaNumeracion::esVerdadero() {
    QFETCH(QString, texto);
    QTEST(EsVerdadero(texto), "verdadero");
}

// NUM_<type> names the type whose series are borrowed; its value is trimmed, so " FACT " gives
// FACT, and a type without the parameter maps to itself.
void PruebaNumeracion::tcNumeracion() {
    SesionPrueba p;
    p.Parametro(QStringLiteral("NUM_CUPT"), QStringLiteral(" FACT "));
    QCOMPARE(TCNumeracion(p.sesion, QStringLiteral("CUPT")), QStringLiteral("FACT"));
    QCOMPARE(TCNumeracion(p.sesion, QStringLiteral("OTRO")), QStringLiteral("OTRO"));
}

void PruebaNumeracion::recorridoDeTalonarios_data() {
    QTest::addColumn<QList<int>>("serie"); // letters AB? suc, ultimo, hasta; 0 = no row
    QTest::addColumn<QString>("letras");
    QTest::addColumn<QString>("letraPedida");
    QTest::addColumn<QString>("esperado"); // branch|number|letter

    // With no series row the proposal is the unpadded 1|1 with letter X.
    QTest::newRow("sin talonario") << QList<int>{} << QString() << QString() << "1|1|X";
    // A zero next number starts at 1; branch and number are zero-padded to four and eight digits,
    // 3 becoming 0003 and 1 becoming 00000001.
    QTest::newRow("ultimo en cero") << QList<int>{3, 0, 500} << "A"
                                    << "A"
                                    << "0003|00000001|A";
    // A_ULTIMO_NRO is proposed as it stands: 41 gives 00000041, not 42.
    QTest::newRow("numero propuesto") << QList<int>{12, 41, 500} << "A"
                                      << "A"
                                      << "0012|00000041|A";
    // C is not among the served letters AB, so letter A and its values are used; B is served and
    // takes the B branch 9 and number 20 fixed in the test below.
    QTest::newRow("letra no servida") << QList<int>{5, 7, 500} << "AB"
                                      << "C"
                                      << "0005|00000007|A";
    QTest::newRow("letra servida") << QList<int>{5, 7, 500} << "AB"
                                   << "B"
                                   << "0009|00000020|B";
    QTest::newRow("letra vacia") << QList<int>{5, 7, 500} << "A" << QString() << "0005|00000007|A";
}

void PruebaNumeracion::recorridoDeTalonarios() {
    QFETCH(QList<int>, serie);
    QFETCH(QString, letras);
    QFETCH(QString, letraPedida);
    SesionPrueba p;
    // The B columns are always 9, 20 and 900 here, so only the A values and the letters vary by
    // row.
    if (!serie.isEmpty())
        Cargar(p, {QStringLiteral("CUPT"), QStringLiteral("A001"), 1, letras, serie[0], serie[1],
                   serie[2], 9, 20, 900});
    const Propuesta r = Proponer(p, QStringLiteral("CUPT"), letraPedida, QString(), false);
    QTEST(r.Sucursal + QLatin1Char('|') + r.Numero + QLatin1Char('|') + r.Letra, "esperado");
    QCOMPARE(p.base.dialogos.Mensajes().size(), 0);
}

// Series 1 has reached its limit (100 of 100) and is passed over without a message, so series 2
// gives branch 2 and number 7.
void PruebaNumeracion::talonariosAgotadosAvisanUnaVez() {
    SesionPrueba p;
    Cargar(p,
           {QStringLiteral("CUPT"), QStringLiteral("A001"), 1, QStringLiteral("A"), 1, 100, 100});
    Cargar(p, {QStringLiteral("CUPT"), QStringLiteral("A001"), 2, QStringLiteral("A"), 2, 7, 300});
    Propuesta r = Proponer(p, QStringLiteral("CUPT"), QStringLiteral("A"), QString(), false);
    QCOMPARE(r.Sucursal + r.Numero, QStringLiteral("000200000007"));
    QCOMPARE(p.base.dialogos.Mensajes().size(), 0);

    // Now series 2 is at its limit too: the notice appears once and the values passed in are left
    // as they were.
    p.Ejecutar(QStringLiteral("UPDATE V_TA_CPTE SET A_ULTIMO_NRO = 300 WHERE TALONARIO = 2"));
    r = Propuesta{QStringLiteral("0002"), QStringLiteral("00000007"), QStringLiteral("A")};
    Numeracion(p.sesion).Obtener_Nro_Comprobante(QStringLiteral("CUPT"), r.Sucursal, r.Numero,
                                                 r.Letra, r.Modifica, false, QString(), QString());
    QCOMPARE(p.base.dialogos.UnicoMensaje(), Agotados);
    QCOMPARE(r.Sucursal + r.Numero + r.Letra, QStringLiteral("000200000007A"));
}

// The unit's own series is looked up first, with a statement compared word for word including its
// double space; unit A002 takes series 2 and its Modificanumeracion of 1.
void PruebaNumeracion::talonarioDeLaUnidadDeNegocio() {
    SesionPrueba p;
    Cargar(p, {QStringLiteral("CUPT"), QStringLiteral("A001"), 1, QStringLiteral("A"), 1, 10, 99});
    Cargar(p, {QStringLiteral("CUPT"), QStringLiteral("A002"), 2, QStringLiteral("A"), 2, 20, 99, 0,
               0, 0, QString(), 1});
    Propuesta r =
        Proponer(p, QStringLiteral("CUPT"), QStringLiteral("A"), QStringLiteral("A002"), false);
    QCOMPARE(r.Sucursal + r.Numero, QStringLiteral("000200000020"));
    QVERIFY(r.Modifica);
    QVERIFY(p.Enviadas(QStringLiteral("SELECT * FROM V_TA_CPTE"))
                .contains(QStringLiteral("SELECT * FROM V_TA_CPTE WHERE CODIGO = 'CUPT' AND "
                                         "UNEGOCIO = 'A002'  ORDER BY TALONARIO")));
    // A unit without series of its own takes the type's series in order.
    r = Proponer(p, QStringLiteral("CUPT"), QStringLiteral("A"), QStringLiteral("A009"), false);
    QCOMPARE(r.Sucursal + r.Numero, QStringLiteral("000100000010"));
    QVERIFY(!r.Modifica);
}

// A branch written as "*7" selects the series serving branch 7; the last argument returns that
// series' limit, 99 padded to 00000099.
void PruebaNumeracion::sucursalPedidaConAsterisco() {
    SesionPrueba p;
    Cargar(p, {QStringLiteral("CUPT"), QStringLiteral("A001"), 1, QStringLiteral("A"), 1, 10, 99});
    Cargar(p, {QStringLiteral("CUPT"), QStringLiteral("A001"), 2, QStringLiteral("A"), 7, 70, 99});
    Propuesta r;
    r.Sucursal = QStringLiteral("*7");
    r.Letra = QStringLiteral("A");
    QString ultimo;
    Numeracion(p.sesion).Obtener_Nro_Comprobante_Contable(QStringLiteral("CUPT"), r.Sucursal,
                                                          r.Numero, r.Letra, r.Modifica, QString(),
                                                          QString(), ultimo);
    QCOMPARE(r.Sucursal + r.Numero, QStringLiteral("000700000070"));
    QCOMPARE(ultimo, QStringLiteral("00000099"));
    // A branch no series serves is not a filter.
    r.Sucursal = QStringLiteral("*5");
    Numeracion(p.sesion).Obtener_Nro_Comprobante_Contable(QStringLiteral("CUPT"), r.Sucursal,
                                                          r.Numero, r.Letra, r.Modifica, QString(),
                                                          QString(), ultimo);
    QCOMPARE(r.Sucursal + r.Numero, QStringLiteral("000100000010"));
}

// The expiry 2007-06-30 is before the 2007-07-01 voucher date, so series 1 is passed over silently
// and TalonarioActual reports series 2.
void PruebaNumeracion::talonarioVencidoSeSaltea() {
    SesionPrueba p;
    Cargar(p, {QStringLiteral("CUPT"), QStringLiteral("A001"), 1, QStringLiteral("A"), 1, 10, 99, 0,
               0, 0, QStringLiteral("2007-06-30")});
    Cargar(p, {QStringLiteral("CUPT"), QStringLiteral("A001"), 2, QStringLiteral("A"), 2, 20, 99});
    Propuesta r;
    r.Letra = QStringLiteral("A");
    QString ultimo;
    Numeracion numeracion(p.sesion);
    numeracion.Obtener_Nro_Comprobante_Contable(QStringLiteral("CUPT"), r.Sucursal, r.Numero,
                                                r.Letra, r.Modifica, QStringLiteral("2007-07-01"),
                                                QString(), ultimo);
    QCOMPARE(r.Sucursal + r.Numero, QStringLiteral("000200000020"));
    QCOMPARE(numeracion.TalonarioActual(), 2);
    QCOMPARE(p.base.dialogos.Mensajes().size(), 0);
}

// Number 10 is taken by an entry of branch 0001 letter A, so the proposal moves past the highest
// such number, 42, to 43; the letter B and branch 0002 entries are not counted.
void PruebaNumeracion::numeroUsadoPorUnAsiento() {
    SesionPrueba p;
    Cargar(p, {QStringLiteral("CUPT"), QStringLiteral("A001"), 1, QStringLiteral("A"), 1, 10, 999});
    QVERIFY(p.Filas(QStringLiteral("MV_ASIENTOS"),
                    QStringLiteral("TC|SUCURSAL|NUMERO|LETRA|MES_OPERATIVO|[NUMERO ASIENTO]\n"
                                   "CUPT|0001|00000010|A|3|1\n"
                                   "CUPT|0001|00000042|A|3|2\n"
                                   "CUPT|0001|00000500|B|3|3\n"
                                   "CUPT|0002|00000900|A|3|4")));
    const Propuesta r = Proponer(p, QStringLiteral("CUPT"), QStringLiteral("A"));
    QCOMPARE(r.Sucursal + QLatin1Char('|') + r.Numero + QLatin1Char('|') + r.Letra,
             QStringLiteral("0001|00000043|A"));
    // A number in use is not released from the reservations.
    QCOMPARE(p.Enviadas(QStringLiteral("DELETE")).size(), 0);
}

// FACT lends its series, branch 4 from 15; CUPT entries hold 15 and 16 there, so 17 is proposed,
// while FACT's own 77 on the same branch is not counted.
void PruebaNumeracion::aliasNumUsaOtrosTalonarios() {
    SesionPrueba p;
    p.Parametro(QStringLiteral("NUM_CUPT"), QStringLiteral("FACT"));
    Cargar(p, {QStringLiteral("FACT"), QStringLiteral("A001"), 1, QStringLiteral("A"), 4, 15, 999});
    Cargar(p, {QStringLiteral("CUPT"), QStringLiteral("A001"), 1, QStringLiteral("A"), 1, 1, 999});
    // The entry that uses the number is one of the requested type, not of the lender.
    QVERIFY(p.Filas(QStringLiteral("MV_ASIENTOS"),
                    QStringLiteral("TC|SUCURSAL|NUMERO|LETRA|MES_OPERATIVO|[NUMERO ASIENTO]\n"
                                   "FACT|0004|00000077|A|3|1\n"
                                   "CUPT|0004|00000015|A|3|2\n"
                                   "CUPT|0004|00000016|A|3|3")));
    const Propuesta r = Proponer(p, QStringLiteral("CUPT"), QStringLiteral("A"));
    QCOMPARE(r.Sucursal + QLatin1Char('|') + r.Numero + QLatin1Char('|') + r.Letra,
             QStringLiteral("0004|00000017|A"));
}

// For CBFP the entry at 10 sends the check on to the vouchers, read as four-digit branch,
// eight-digit number and letter: 000100000025A gives 26, and branch 0002's voucher is ignored.
void PruebaNumeracion::cbfpTambienMiraLosComprobantes() {
    SesionPrueba p;
    Cargar(p, {QStringLiteral("CBFP"), QStringLiteral("A001"), 1, QStringLiteral("A"), 1, 10, 999});
    QVERIFY(p.Filas(QStringLiteral("MV_ASIENTOS"),
                    QStringLiteral("TC|SUCURSAL|NUMERO|LETRA|MES_OPERATIVO|[NUMERO ASIENTO]\n"
                                   "CBFP|0001|00000010|A|3|1")));
    QVERIFY(p.Filas(QStringLiteral("V_MV_CPTE"), QStringLiteral("TC|IDCOMPROBANTE\n"
                                                                "CBFP|000100000025A\n"
                                                                "CBFP|000200000090A")));
    Propuesta r = Proponer(p, QStringLiteral("CBFP"), QStringLiteral("A"));
    QCOMPARE(r.Numero, QStringLiteral("00000026"));
    // Vouchers below the entries' number do not hold it back.
    p.Ejecutar(QStringLiteral("UPDATE V_MV_CPTE SET IDCOMPROBANTE = '000100000004A' WHERE "
                              "IDCOMPROBANTE = '000100000025A'"));
    // With the voucher moved to 4 the highest number is the entry's 10, giving 11.
    r = Proponer(p, QStringLiteral("CBFP"), QStringLiteral("A"));
    QCOMPARE(r.Numero, QStringLiteral("00000011"));
}

void PruebaNumeracion::viajesYStock_data() {
    QTest::addColumn<QString>("tc");
    QTest::addColumn<QString>("tabla");
    QTest::newRow("viajes") << "VJ"
                            << "MV_VIAJES";
    QTest::newRow("ajuste positivo") << "AJP"
                                     << "V_MV_STOCK";
    QTest::newRow("vale de salida") << "VS"
                                    << "V_MV_STOCK";
}

// VJ is checked against MV_VIAJES, AJP and VS against V_MV_STOCK, by the same IDCOMPROBANTE
// layout: 8 is taken and the highest on branch 0001 is 31, giving 32.
void PruebaNumeracion::viajesYStock() {
    QFETCH(QString, tc);
    QFETCH(QString, tabla);
    SesionPrueba p;
    // Series codes are kept right-aligned in four characters.
    Cargar(p, {Corvane2::AlinearDerecha(tc, 4), QStringLiteral("A001"), 1, QStringLiteral("A"), 1,
               8, 999});
    QVERIFY(p.Filas(
        tabla, QStringLiteral("TC|IDCOMPROBANTE\n") + tc + QStringLiteral("|000100000008A\n") + tc +
                   QStringLiteral("|000100000031A\n") + tc + QStringLiteral("|000200000090A")));
    Propuesta r = Proponer(p, tc, QStringLiteral("A"));
    QCOMPARE(r.Sucursal + r.Numero + r.Letra, QStringLiteral("000100000032A"));

    // A free number stays as proposed.
    p.Ejecutar(QStringLiteral("DELETE FROM ") + tabla +
               QStringLiteral(" WHERE IDCOMPROBANTE = '000100000008A'"));
    r = Proponer(p, tc, QStringLiteral("A"));
    QCOMPARE(r.Sucursal + r.Numero + r.Letra, QStringLiteral("000100000008A"));
}

// The series code carries the same right alignment; order documents are checked in C_MV_CPTE,
// where 5 is taken and the proposal is 12, one past 11, with the 99999999 row not moving it, and
// MV_ASIENTOS is not queried for this type.
void PruebaNumeracion::ordenDeCompra() {
    SesionPrueba p;
    Cargar(p, {QStringLiteral("  OC"), QStringLiteral("A001"), 1, QStringLiteral("A"), 1, 5, 999});
    QVERIFY(p.Filas(QStringLiteral("C_MV_CPTE"),
                    QStringLiteral("TC|IDCOMPROBANTE|SUCURSAL|NUMERO|LETRA\n"
                                   "OC|000100000005A|0001|00000005|A\n"
                                   "OC|000100000011A|0001|00000011|A\n"
                                   "OC|000199999999A|0001|99999999|A")));
    const Propuesta r = Proponer(p, QStringLiteral("OC"), QStringLiteral("A"));
    QCOMPARE(r.Numero, QStringLiteral("00000012"));
    QCOMPARE(p.Enviadas(QStringLiteral("SELECT * FROM MV_ASIENTOS")).size(), 0);
}

// Proposing 10 sends one DELETE that removes only the reservation row for that type, branch,
// number and letter; the row for 11 remains.
void PruebaNumeracion::otrosTiposLiberanLaReserva() {
    if (ServidorDePrueba::EsPostgres())
        QSKIP("lee el resultado con group_concat, que solo tiene SQLite");
    SesionPrueba p;
    Cargar(p, {QStringLiteral("CUPT"), QStringLiteral("A001"), 1, QStringLiteral("A"), 1, 10, 999});
    QVERIFY(p.Filas(QStringLiteral("V_MV_CTROL_CPTE"), QStringLiteral("TC|SUCURSAL|NUMERO|LETRA\n"
                                                                      "CUPT|0001|00000010|A\n"
                                                                      "CUPT|0001|00000011|A")));
    const Propuesta r = Proponer(p, QStringLiteral("CUPT"), QStringLiteral("A"));
    QCOMPARE(r.Numero, QStringLiteral("00000010"));
    QCOMPARE(p.Enviadas(QStringLiteral("DELETE")),
             QStringList{QStringLiteral("DELETE V_MV_CTROL_CPTE WHERE TC = 'CUPT' AND SUCURSAL = "
                                        "'0001' AND NUMERO = '00000010' AND LETRA = 'A'")});
    QCOMPARE(p.Valor(QStringLiteral("SELECT group_concat(NUMERO) FROM V_MV_CTROL_CPTE")),
             QStringLiteral("00000011"));
}

// No DELETE is sent for FC, although a number was proposed.
void PruebaNumeracion::tiposListadosNoLiberan() {
    SesionPrueba p;
    Cargar(p, {QStringLiteral("  FC"), QStringLiteral("A001"), 1, QStringLiteral("A"), 1, 10, 999});
    const Propuesta r = Proponer(p, QStringLiteral("FC"), QStringLiteral("A"));
    QCOMPARE(r.Numero, QStringLiteral("00000010"));
    QCOMPARE(p.Enviadas(QStringLiteral("DELETE")).size(), 0);
}

// An empty type returns at once: the values passed in come back unchanged and no statement is
// sent.
void PruebaNumeracion::tipoVacioNoHaceNada() {
    SesionPrueba p;
    Propuesta r{QStringLiteral("0003"), QStringLiteral("00000004"), QStringLiteral("B")};
    Numeracion(p.sesion).Obtener_Nro_Comprobante(QString(), r.Sucursal, r.Numero, r.Letra,
                                                 r.Modifica, true, QString(), QString());
    QCOMPARE(r.Sucursal + r.Numero + r.Letra, QStringLiteral("000300000004B"));
    QVERIFY(p.Sentencias.isEmpty());
}

QTEST_GUILESS_MAIN(PruebaNumeracion)
#include "tst_numeracion.moc"
