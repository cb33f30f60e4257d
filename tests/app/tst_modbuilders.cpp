// The global module's builders: report range formulas, the default lookup
// definitions file and the exit time of the access log.

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "BaseDePrueba.h"
#include "MascarasConsultas.h"
#include "ModBuilders.h"
#include "Sesion.h"

// Lets a QTest data column hold a vector of RangoFormula.
Q_DECLARE_METATYPE(QVector<RangoFormula>)

namespace {

// Builds one range. sinTrim defaults to false and operador to empty, so most rows only give the
// bounds, the field and the type.
RangoFormula Rango(const QString& desde, const QString& hasta, const QString& campo, int tipo,
                   bool sinTrim = false, const QString& operador = {}) {
    RangoFormula r;
    r.Desde = desde;
    r.Hasta = hasta;
    r.CampoReporte = campo;
    r.TipoCampo = tipo;
    r.SinTrim = sinTrim;
    r.Operador = operador;
    return r;
}

const QString Cuenta = QStringLiteral("{V_MV_TARJETAS.CUENTA}");
const QString Unidad = QStringLiteral("{V_MV_TARJETAS.UNEGOCIO}");
// Recortada is the form Cuenta takes in the formula when SinTrim is false: the field wrapped in
// TrimLeft(TrimRight(...)).
const QString Recortada = QStringLiteral("TrimLeft(TrimRight({V_MV_TARJETAS.CUENTA}))");
// This type code is used for the text-field rows; the rows show that its values are written inside
// single quotes.
constexpr int Texto = 129;

} // namespace

class PruebaModBuilders : public QObject {
    Q_OBJECT
private slots:
    void armarFormula_data();
    void armarFormula();
    void armarFormulaErrores_data();
    void armarFormulaErrores();
    void armarFormulaSinMensaje();
    void mascarasEscritasYLeidas();
    void mascarasSeAgreganAlFinal();
    void mascarasConRellenoNulo();
    void registrarSalida();
};

void PruebaModBuilders::armarFormula_data() {
    QTest::addColumn<QVector<RangoFormula>>("rangos");
    QTest::addColumn<QString>("esperada");

    // Empty or blank-only bounds add no condition, so the whole formula comes out empty.
    QTest::newRow("todo vacío") << QVector<RangoFormula>{Rango({}, {}, Cuenta, Texto),
                                                         Rango(" ", " ", Unidad, Texto)}
                                << QString();
    // Both bounds give two comparisons joined by AND. The double space before AND and the trailing
    // space are part of the exact expected text.
    QTest::newRow("texto sin trim")
        << QVector<RangoFormula>{Rango(QStringLiteral("1010"), QStringLiteral("1020"), Cuenta,
                                       Texto, true)}
        << Cuenta + " >= '1010'  AND " + Cuenta + " <= '1020' ";
    QTest::newRow("texto con trim")
        << QVector<RangoFormula>{Rango(QStringLiteral("1010"), QStringLiteral("1020"), Cuenta,
                                       Texto)}
        << Recortada + " >= '1010'  AND " + Recortada + " <= '1020' ";
    QTest::newRow("solo desde") << QVector<RangoFormula>{Rango(QStringLiteral("1010"), {}, Cuenta,
                                                               Texto, true)}
                                << Cuenta + " >= '1010' ";
    QTest::newRow("solo hasta") << QVector<RangoFormula>{Rango({}, QStringLiteral("1020"), Cuenta,
                                                               Texto, true)}
                                << Cuenta + " <= '1020' ";
    // A '*' in a bound turns the comparison into LIKE. Two patterns are joined by OR inside
    // parentheses; a pattern with a plain upper bound (next row) is joined by AND.
    QTest::newRow("dos patrones")
        << QVector<RangoFormula>{Rango(QStringLiteral("A*"), QStringLiteral("B*"), Cuenta, Texto)}
        << " (" + Recortada + " LIKE 'A*'  OR " + Recortada + " LIKE 'B*' )";
    QTest::newRow("patrón desde y límite hasta")
        << QVector<RangoFormula>{Rango(QStringLiteral("A*"), QStringLiteral("B"), Cuenta, Texto,
                                       true)}
        << " (" + Cuenta + " LIKE 'A*'  AND " + Cuenta + " <= 'B' )";
    // A range's Operador joins it to the condition before it and is used as written, here ' or '.
    // The middle range has no bounds and adds nothing, so it needs no operator of its own.
    QTest::newRow("operador en minúsculas")
        << QVector<RangoFormula>{Rango(QStringLiteral("1"), {}, Cuenta, Texto, true),
                                 Rango({}, {}, Unidad, Texto, true),
                                 Rango({}, QStringLiteral("2"), Unidad, Texto, true,
                                       QStringLiteral(" or "))}
        << Cuenta + " >= '1'  or " + Unidad + " <= '2' ";
    // The test expects this pair to be accepted, not rejected as reversed bounds.
    QTest::newRow("minúscula hasta la misma mayúscula")
        << QVector<RangoFormula>{Rango(QStringLiteral("a"), QStringLiteral("A"), Cuenta, Texto,
                                       true)}
        << Cuenta + " >= 'a'  AND " + Cuenta + " <= 'A' ";
    // Type 5 wraps the field in tonumber() and leaves the values unquoted. Type 2 (next row) uses
    // the field as it stands.
    QTest::newRow("doble sin comillas")
        << QVector<RangoFormula>{Rango(QStringLiteral("10"), QStringLiteral("20"),
                                       QStringLiteral("{T.IMPORTE}"), 5)}
        << QStringLiteral("tonumber({T.IMPORTE}) >= 10  AND tonumber({T.IMPORTE}) <= 20 ");
    QTest::newRow("entero sin envoltura")
        << QVector<RangoFormula>{Rango(QStringLiteral("3"), QStringLiteral("12"),
                                       QStringLiteral("{T.CUOTAS}"), 2)}
        << QStringLiteral("{T.CUOTAS} >= 3  AND {T.CUOTAS} <= 12 ");
    // Bounds in dd/mm/yyyy become Date(yyyy,mm,dd). 29/02/2024 is valid because 2024 is a leap
    // year.
    QTest::newRow("fechas")
        << QVector<RangoFormula>{Rango(QStringLiteral("01/02/2024"), QStringLiteral("29/02/2024"),
                                       QStringLiteral("{T.FECHAHORA}"), 7)}
        << QStringLiteral(
               "{T.FECHAHORA} >= Date(2024,02,01)  AND {T.FECHAHORA} <= Date(2024,02,29) ");
    // Safe forms: a quote cannot end the literal, a number is written as a number.
    QTest::newRow("comilla duplicada")
        << QVector<RangoFormula>{Rango(QStringLiteral("O'B"), {}, Cuenta, Texto, true)}
        << Cuenta + " >= 'O''B' ";
    // Only the leading number, 10, is kept from '10) or (1=1'; the rest of the text is dropped.
    QTest::newRow("número con texto de más")
        << QVector<RangoFormula>{Rango(QStringLiteral("10) or (1=1"), {},
                                       QStringLiteral("{T.CUOTAS}"), 2)}
        << QStringLiteral("{T.CUOTAS} >= 10 ");
}

void PruebaModBuilders::armarFormula() {
    QFETCH(QVector<RangoFormula>, rangos);
    // Both strings start with marker values. The checks then show that success replaces the
    // formula and leaves the message untouched.
    QString formula = QStringLiteral("anterior");
    QString mensaje = QStringLiteral("sin tocar");
    QVERIFY(ModBuilders::ArmarFormulaRangos(rangos, formula, &mensaje));
    QTEST(formula, "esperada");
    QCOMPARE(mensaje, QStringLiteral("sin tocar"));
}

void PruebaModBuilders::armarFormulaErrores_data() {
    QTest::addColumn<QVector<RangoFormula>>("rangos");
    QTest::addColumn<QString>("mensaje");

    // An unknown operator is rejected even on a range with no values, which would add no
    // condition.
    QTest::newRow("operador desconocido con valores vacíos")
        << QVector<RangoFormula>{Rango(QStringLiteral("1"), {}, Cuenta, Texto),
                                 Rango({}, {}, Unidad, Texto, false, QStringLiteral("XOR"))}
        << QStringLiteral("Operador logico incorrecto");
    QTest::newRow("texto al revés")
        << QVector<RangoFormula>{Rango(QStringLiteral("B"), QStringLiteral("A"), Cuenta, Texto)}
        << "Desde Mayor que Hasta, Campo : " + Cuenta;
    QTest::newRow("número al revés")
        << QVector<RangoFormula>{Rango(QStringLiteral("20"), QStringLiteral("3"),
                                       QStringLiteral("{T.CUOTAS}"), 2)}
        << QStringLiteral("Desde Mayor que Hasta, Campo : {T.CUOTAS}");
    QTest::newRow("fecha al revés")
        << QVector<RangoFormula>{Rango(QStringLiteral("02/01/2024"), QStringLiteral("01/01/2024"),
                                       QStringLiteral("{T.FECHAHORA}"), 7)}
        << QStringLiteral("Fecha Desde Mayor que Hasta , Campo : {T.FECHAHORA}");
    // An invalid upper date (day 32) is expected to give the same 'Fecha Desde Incorrecta' text as
    // an invalid lower date.
    QTest::newRow("fecha hasta incorrecta")
        << QVector<RangoFormula>{Rango(QStringLiteral("01/01/2024"), QStringLiteral("32/01/2024"),
                                       QStringLiteral("{T.FECHAHORA}"), 7)}
        << QStringLiteral("Fecha Desde Incorrecta , Campo : {T.FECHAHORA}");
    // 31/02/2024 does not exist. With only Hasta set, the message still names Desde.
    QTest::newRow("solo hasta incorrecta")
        << QVector<RangoFormula>{Rango({}, QStringLiteral("31/02/2024"),
                                       QStringLiteral("{T.FECHAHORA}"), 7)}
        << QStringLiteral("Fecha Desde Incorrecta , Campo : {T.FECHAHORA}");
    QTest::newRow("solo desde incorrecta")
        << QVector<RangoFormula>{Rango(QStringLiteral("ayer"), {}, QStringLiteral("{T.FECHAHORA}"),
                                       7)}
        << QStringLiteral("Fecha Desde Incorrecta , Campo : {T.FECHAHORA}");
}

void PruebaModBuilders::armarFormulaErrores() {
    QFETCH(QVector<RangoFormula>, rangos);
    QString formula = QStringLiteral("anterior");
    QString mensaje;
    QVERIFY(!ModBuilders::ArmarFormulaRangos(rangos, formula, &mensaje));
    QTEST(mensaje, "mensaje");
    // On failure the earlier formula must stay as it was.
    QCOMPARE(formula, QStringLiteral("anterior"));
}

void PruebaModBuilders::armarFormulaSinMensaje() {
    QString formula = QStringLiteral("anterior");
    const QVector<RangoFormula> rangos{
        Rango(QStringLiteral("B"), QStringLiteral("A"), Cuenta, Texto)};
    // The message pointer may be left out; a failure still returns false and keeps the formula.
    QVERIFY(!ModBuilders::ArmarFormulaRangos(rangos, formula));
    QCOMPARE(formula, QStringLiteral("anterior"));
}

void PruebaModBuilders::mascarasEscritasYLeidas() {
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("consultas.tsl"));
    // An empty returned string means the file was written.
    QCOMPARE(ModBuilders::CrearMascarasConsultas(ruta), QString());

    QFile archivo(ruta);
    QVERIFY(archivo.open(QIODevice::ReadOnly));
    const QByteArray bytes = archivo.readAll();
    // The file holds seven fixed-length records. Each is 1202 bytes: 100 + 100 + 500 + 500 bytes
    // of space-padded fields, plus CR LF.
    QCOMPARE(bytes.size(), 7 * 1202);
    // The fourth record, byte for byte.
    QByteArray esperado =
        QByteArray("CONTACTOS").leftJustified(100, ' ') +
        QByteArray("MA_CONTACTOS").leftJustified(100, ' ') +
        QByteArray("|Nombre_y_Apellido|Domicilio|Localidad|Telefono|").leftJustified(500, ' ') +
        QByteArray(500, ' ') + QByteArray("\r\n");
    // The fourth record starts at offset 3 × 1202 = 3606.
    QCOMPARE(bytes.mid(3 * 1202, 1202), esperado);

    const QList<MascaraConsulta> leidas = MascarasConsultas::Leer(ruta);
    // Records are read back in file order, and each key comes from the record's second field.
    const QStringList claves = {"V_MA_ARTICULOS",     "VT_CLIENTES",     "VT_PROVEEDORES",
                                "MA_CONTACTOS",       "V_TA_VENDEDORES", "V_TA_TECNICOS",
                                "V_MA_MANTENIMIENTOS"};
    QCOMPARE(leidas.size(), claves.size());
    for (int i = 0; i < claves.size(); ++i)
        QCOMPARE(leidas[i].Clave, claves[i]);
    QCOMPARE(leidas[1].Nombre, QStringLiteral("CLIENTES"));
    QCOMPARE(leidas[1].Campos, QStringLiteral("|RAZON_SOCIAL|CODIGO|CONTACTO|"));
    // A field holding only padding reads back as an empty string.
    QCOMPARE(leidas[1].Condicion, QString());
    // Buscar matches the key whatever its case, so 'v_ta_tecnicos' finds V_TA_TECNICOS.
    QCOMPARE(MascarasConsultas::Buscar(ruta, QStringLiteral("v_ta_tecnicos"))->Campos,
             QStringLiteral("|NOMBRE|IDTECNICO|"));
}

void PruebaModBuilders::mascarasSeAgreganAlFinal() {
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("consultas.tsl"));
    {
        QFile archivo(ruta);
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        // This record is in the file before the default set is written.
        archivo.write(ModBuilders::RegistroMascara(
            QStringLiteral("PROPIA"), QStringLiteral("MA_CUENTAS"),
            QStringLiteral("|Descripcion|Codigo|"), QStringLiteral("MedioDePago='TJ'")));
    }
    QCOMPARE(ModBuilders::CrearMascarasConsultas(ruta), QString());
    const QList<MascaraConsulta> leidas = MascarasConsultas::Leer(ruta);
    // The existing record stays first and the seven defaults follow it, giving 1 + 7 = 8 records.
    QCOMPARE(leidas.size(), 8);
    QCOMPARE(leidas[0].Condicion, QStringLiteral("MedioDePago='TJ'"));
    QCOMPARE(leidas[1].Clave, QStringLiteral("V_MA_ARTICULOS"));
}

void PruebaModBuilders::mascarasConRellenoNulo() {
    // Files written by other programs of the suite pad with NUL or 255.
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("consultas.tsl"));
    // The record starts as all NUL bytes. Fields are placed at offsets 0, 100, 200 and 700 (200 +
    // 500). The name ends in byte 255, and the key has a leading blank and a trailing 255; the
    // reader is expected to strip all of this padding.
    QByteArray registro(1202, '\0');
    registro.replace(0, 5, "OTRA\xff");
    registro.replace(100, 12, " MA_CUENTAS\xff");
    registro.replace(200, 8, "|Codigo|");
    registro.replace(700, 8, "Titulo=0");
    {
        QFile archivo(ruta);
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.write(registro);
    }
    const std::optional<MascaraConsulta> leida =
        MascarasConsultas::Buscar(ruta, QStringLiteral("ma_cuentas"));
    QVERIFY(leida);
    QCOMPARE(leida->Nombre, QStringLiteral("OTRA"));
    QCOMPARE(leida->Campos, QStringLiteral("|Codigo|"));
    QCOMPARE(leida->Condicion, QStringLiteral("Titulo=0"));
}

void PruebaModBuilders::registrarSalida() {
    BaseDePrueba base;
    // Both rows start with a NULL exit time; gIdAcceso below points at the second row.
    QVERIFY(base.Cargar(QStringLiteral("CONTROL_ACCESO"),
                        QStringLiteral("ID|USUARIO|INGRESO|EGRESO\n"
                                       "1|ANA|01/03/2024 08:00|NULL\n"
                                       "2|LUIS|01/03/2024 08:05|NULL")));
    Sesion sesion(base.dialogos);
    // The session connects to the same test database, so base.Valor sees its update.
    sesion.db.gCnn().Open(base.db->gConnString);
    sesion.db.gEsAdmin = true;
    sesion.gIdAcceso = 2;
    ModBuilders::RegistrarSalida(sesion);
    // Only the row whose ID equals gIdAcceso gets an exit time; the other row still compares as an
    // empty string.
    QCOMPARE(base.Valor(QStringLiteral("SELECT EGRESO FROM CONTROL_ACCESO WHERE ID = 1")),
             QString());
    QVERIFY(
        !base.Valor(QStringLiteral("SELECT EGRESO FROM CONTROL_ACCESO WHERE ID = 2")).isEmpty());
    // A successful exit may show no message.
    QVERIFY(base.dialogos.Mensajes().isEmpty());
}

QTEST_MAIN(PruebaModBuilders)
#include "tst_modbuilders.moc"
