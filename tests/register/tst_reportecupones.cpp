// The coupon reports: the request built from the main window's filters, the
// options window, and each layout written as a PDF whose text shows the
// rows and totals of a small register.

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "EjecutorReportesPdf.h"
#include "FilasReporte.h"
#include "FixtureCupones.h"
#include "FormulaReporte.h"
#include "FrmCupones.h"
#include "FrmCuponesReportes.h"
#include "ReporteCupones.h"
#include "Vb.h"

// Checks how the coupon and credit reports are requested, written and shown, from the formula text
// up to what an operator reads on paper. ReporteCupones::Armar turns a FiltrosCupones, a layout
// index and a coupons-or-credits flag into a report name, a formula and heading formulas.
// EjecutorReportesPdf runs that request into a PDF, and pdftotext turns the PDF back into text for
// line-by-line checks. Window tests put EjecutorGrabador behind sesion.Reportes so that F8 or the
// report button can be inspected without writing files. Each test builds its own Empresa, so no
// register change or locale switch carries over to the next test.
Q_DECLARE_METATYPE(FiltrosCupones)

namespace {

// Fixture that adds a key/value ta_configuracion table to the test register. The name, street,
// number and town loaded here are what the heading formulas and the first PDF lines are compared
// against.
struct Empresa : RegistroDePrueba {
    Empresa() {
        const bool cargada =
            base.Cargar(QStringLiteral("ta_configuracion"), QStringLiteral("CLAVE|VALOR\n"
                                                                           "NOMBRE|Fendral S.A.\n"
                                                                           "CALLE|San Martin\n"
                                                                           "NUMERO|123\n"
                                                                           "LOCALIDAD|Rosario"));
        // The load must succeed, since every heading check depends on these rows.
        Q_ASSERT(cargada);
        // The C locale makes amounts print with a dot and no grouping, as in "650.50" in pdf_data.
        // legibleParaUnContador switches to Spanish (Argentina) and then back.
        QLocale::setDefault(QLocale::c());
    }
};

// Records what the main window hands to the runner.
class EjecutorGrabador : public EjecutorReportes {
public:
    // One recorded call: the four arguments EjecutarReporte received.
    struct Llamada {
        QString nombre, formula, conexion;
        FormulasReporte formulas;
    };
    // Kept in arrival order; tests read its size and its first entry.
    QList<Llamada> llamadas;
    // Failures to report, one per call, before succeeding.
    QList<ErrorEjecucion> fallas;
    // The report folder is ignored because this runner writes nothing.
    void RutaReportes(const QString&) override {}
    ErrorEjecucion EjecutarReporte(const QString& nombre, const QString& formula,
                                   const QString& conexion,
                                   const FormulasReporte& formulas) override {
        // The call is recorded before its result is chosen, so failing calls are counted too. With
        // `fallas` empty, every call succeeds with a default ErrorEjecucion. Otherwise the oldest
        // queued failure is removed and returned. For example, fallas = {f, f} makes calls 1 and 2
        // fail and call 3 succeed.
        llamadas.append({nombre, formula, conexion, formulas});
        return fallas.isEmpty() ? ErrorEjecucion{} : fallas.takeFirst();
    }
};

// Runs pdftotext with -layout, which keeps column positions (FinEnLinea relies on this), and with
// "-" so the text goes to standard output.
QString TextoPdf(const QString& ruta) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    // A timeout or a nonzero exit gives a marker string, so the comparisons fail and show that
    // marker instead of an empty text.
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0)
        return QStringLiteral("<pdftotext falló>");
    // Ligatures ("fi") come out as one character: compatibility form.
    return QString::fromUtf8(pdftotext.readAllStandardOutput())
        .normalized(QString::NormalizationForm_KC);
}

// The line of the text that contains `marca`, blanks collapsed.
QString Linea(const QString& texto, const QString& marca) {
    // The first line that contains the mark wins. simplified() trims the line and collapses runs
    // of blanks, so the padded layout "Total   cuenta  1010     350.50" becomes "Total cuenta 1010
    // 350.50".
    for (const QString& linea : texto.split(QLatin1Char('\n')))
        if (linea.contains(marca))
            return linea.simplified();
    // A readable marker, so a failed QCOMPARE shows which mark had no line.
    return QStringLiteral("<sin línea con %1>").arg(marca);
}

// All five fields empty. Judging by the pedido rows, the fields run: date from, date to, account
// from, account to, business unit.
const FiltrosCupones SinFiltros{};

} // namespace

// Each private slot is one test, and each *_data slot feeds rows to the slot of the same name.
class PruebaReporteCupones : public QObject {
    Q_OBJECT
private slots:
    void pedido_data();
    void pedido();
    void pedidoConCuentasAlReves();
    void pdf_data();
    void pdf();
    void formulaIlegibleNombraElReporte_data();
    void formulaIlegibleNombraElReporte();
    void valoresQuedanLiterales();
    void ventanaDeOpciones();
    void sinVisorSeDiceDondeQuedo_data();
    void sinVisorSeDiceDondeQuedo();
    void ventanaDeOpcionesConCuentasAlReves();
    void fallaDelEjecutorSeReintenta();
    void legibleParaUnContador_data();
    void legibleParaUnContador();
    void cadaPaginaDiceCuandoYQuien();
    void filtrosLargosSeParten();
    void lineasPasanPorElArchivoIntactas();
};

// The rows use layout indices 0 (detailed), 2 (pending), 4 (daily summary of conciliated items)
// and 6 (balances). `cupones` true selects TIPO='RTA' and "Reporte de Cupones"; false selects
// 'COBR' and the credits heading.
void PruebaReporteCupones::pedido_data() {
    QTest::addColumn<FiltrosCupones>("filtros");
    QTest::addColumn<int>("indice");
    QTest::addColumn<bool>("cupones");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("reparto");
    QTest::addColumn<QString>("parametros");

    // Fields are written as {TABLE.FIELD} in the report formula syntax.
    const QString cuenta = QStringLiteral("{V_MV_TARJETAS.CUENTA}");
    const QString fecha = QStringLiteral("{V_MV_TARJETAS.FECHAHORA}");
    // With no filters, only the type condition is left, with a blank on each side.
    QTest::newRow("sin filtros") << SinFiltros << 0 << true << "RP_CUPONES"
                                 << " {V_MV_TARJETAS.TIPO}='RTA' "
                                 << "Reparto = 'Reporte de Cupones'"
                                 << "Parametros = 'Cupones - Detallado'";
    // The "to" date gets 23,59,59, so the whole last day is included. Pending means CONCILIACION 0
    // or null. The joiners differ in case ("AND", "and") and in spacing, and the expected text
    // must match them exactly.
    QTest::newRow("pendientes con cuentas y fechas")
        << FiltrosCupones{"01/03/2024", "05/03/2024", "1010", "1020", ""} << 2 << false
        << "RP_CUPONESCon"
        << cuenta + " >= '1010'  AND " + cuenta + " <= '1020'  and " + fecha +
               " >= DATETIME(2024,3,1) and " + fecha +
               " <= DATETIME(2024,3,5,23,59,59) AND  {V_MV_TARJETAS.TIPO}='COBR'  AND "
               "({V_MV_TARJETAS.CONCILIACION}=0 OR IsNull({V_MV_TARJETAS.CONCILIACION}))"
        << "Reparto = 'Reporte de Acreditaciones'"
        << "Parametros = 'Acreditaciones - Detallado (Pendientes de Conciliar)'";
    // Unit "1" is compared as '   1', padded to four characters. The balances row compares a
    // trimmed '1' instead.
    QTest::newRow("resumen conciliados por unidad")
        << FiltrosCupones{"", "", "", "", "1"} << 4 << true << "RP_CUPONESREScon"
        << "{V_MV_TARJETAS.UNEGOCIO} >= '   1'  AND {V_MV_TARJETAS.UNEGOCIO} <= '   1'  AND  "
           "{V_MV_TARJETAS.TIPO}='RTA'  AND {V_MV_TARJETAS.CONCILIACION}=1 "
        << "Reparto = 'Reporte de Cupones'"
        << "Parametros = 'Cupones - Resumen Diario (Conciliados)'";
    // Balances read VT_SALDOSCUPONES, with no type condition and only the "from" date. Reparto is
    // empty and Parametros ends in a blank.
    QTest::newRow("saldos") << FiltrosCupones{"01/03/2024", "", "", "", "1"} << 6 << true
                            << "RP_CUPONESTOT"
                            << "TrimLeft(TrimRight({VT_SALDOSCUPONES.UNEGOCIO})) >= '1'  AND "
                               "TrimLeft(TrimRight({VT_SALDOSCUPONES.UNEGOCIO})) <= '1'  and "
                               "{VT_SALDOSCUPONES.FECHAHORA} >= DATETIME(2024,3,1)"
                            << ""
                            << "Parametros = 'Saldos Totales '";
}

// Armar gives an empty result on failure, and its message goes into `mensaje`. QTEST compares each
// value with the data column of the given name.
void PruebaReporteCupones::pedido() {
    QFETCH(FiltrosCupones, filtros);
    QFETCH(int, indice);
    QFETCH(bool, cupones);
    Empresa e;
    QString mensaje;
    const auto pedido = ReporteCupones::Armar(e.sesion, filtros, indice, cupones, mensaje);
    QVERIFY(pedido);
    QTEST(pedido->Nombre, "nombre");
    QTEST(pedido->Formula, "formula");
    QTEST(pedido->Formulas.Reparto, "reparto");
    QTEST(pedido->Formulas.Parametros, "parametros");
    QCOMPARE(pedido->Formulas.NombreEmpresa, QStringLiteral("NombreEmpresa = 'Fendral S.A.'"));
    // The trailing blank after the number is part of the expected text.
    QCOMPARE(pedido->Formulas.Direccion, QStringLiteral("Direccion = 'San Martin 123 '"));
    QCOMPARE(pedido->Formulas.Localidad, QStringLiteral("Localidad = 'Rosario'"));
}

void PruebaReporteCupones::pedidoConCuentasAlReves() {
    Empresa e;
    QString mensaje;
    // With account "from" above account "to", nothing is built and the message names the field
    // that was reversed.
    QVERIFY(!ReporteCupones::Armar(e.sesion, FiltrosCupones{"", "", "1020", "1010", ""}, 0, true,
                                   mensaje));
    QCOMPARE(mensaje, QStringLiteral("Desde Mayor que Hasta, Campo : {V_MV_TARJETAS.CUENTA}"));
}

// `lineas` are searched in the whole text after collapsing blanks, so each entry must appear with
// single spaces between its words. `ausentes` are searched in the raw text, and any occurrence
// fails the row.
void PruebaReporteCupones::pdf_data() {
    QTest::addColumn<FiltrosCupones>("filtros");
    QTest::addColumn<int>("indice");
    QTest::addColumn<bool>("cupones");
    // Marks of lines and what each line must hold (blanks collapsed).
    QTest::addColumn<QStringList>("lineas");
    QTest::addColumn<QStringList>("ausentes");

    // The totals add up as follows: account 1010 gives 350.50, account 1020 gives 300.00, and the
    // general total is 650.50.
    QTest::newRow("detallado de cupones")
        << SinFiltros << 0 << true
        << QStringList{"Reporte de Cupones",
                       "Cupones - Detallado",
                       "01/03/2024 1010 4500 11 1 1 100.50 Pendiente",
                       "03/03/2024 1020 4502 13 3 2 300.00 Conciliado",
                       "Total cuenta 1010 350.50",
                       "Total cuenta 1020 300.00",
                       "Total general 650.50",
                       "Página 1 de 1"}
        << QStringList{"4503", "4505"};
    // Movements are born with CONCILIACION NULL: those are pending too.
    QTest::newRow("detallado pendientes: CONCILIACION 0 o NULL")
        << FiltrosCupones{"", "05/03/2024", "", "", ""} << 2 << true
        << QStringList{"Cupones - Detallado (Pendientes de Conciliar)", "4500", "4501", "4504",
                       "Total general 350.50"}
        << QStringList{"4502", "4503"};
    // With no conciliated credits, the layout prints its empty message and a zero total.
    QTest::newRow("acreditaciones conciliadas: ninguna")
        << SinFiltros << 1 << false
        << QStringList{"Reporte de Acreditaciones",
                       "No hay movimientos para los filtros aplicados.", "Total general 0.00"}
        << QStringList{"4503", "4505"};
    QTest::newRow("resumen diario")
        << FiltrosCupones{"01/03/2024", "02/03/2024", "", "", ""} << 3 << true
        << QStringList{"Cupones - Resumen Diario", "1010 01/03/2024 1 100.50",
                       "1010 02/03/2024 1 200.00", "Total cuenta 1010 2 300.50",
                       "Total general 2 300.50"}
        << QStringList{"1020"};
    // The credit dated 04/03/2024 must not appear among the pending ones. In legibleParaUnContador
    // its state prints as "Marcado".
    QTest::newRow("resumen de acreditaciones marcadas a mano fuera")
        << SinFiltros << 5 << false
        << QStringList{"Acreditaciones - Resumen Diario (Pendientes de Conciliar)",
                       "1030 06/03/2024 1 60.25", "Total general 1 60.25"}
        << QStringList{"04/03/2024"};
    // Balance per account is coupons minus credits, for example 1020: 300.00 − 400.00 = −100.00.
    // "Reporte de" must not appear, which matches the empty Reparto in pedido_data.
    QTest::newRow("saldos totales")
        << SinFiltros << 6 << true
        << QStringList{"Saldos Totales", "1010 1 350.50 0.00 350.50",
                       "1020 2 300.00 400.00 -100.00", "1030 1 0.00 60.25 -60.25",
                       "Total general 650.50 460.25 190.25"}
        << QStringList{"Reporte de"};
    // For unit 1 only account 1010 remains, and the total is 350.50 − 60.25 = 290.25.
    QTest::newRow("saldos de una unidad")
        << FiltrosCupones{"", "", "", "", "1"} << 6 << true
        << QStringList{"1010 1 350.50 0.00 350.50", "Total general 350.50 60.25 290.25"}
        << QStringList{"1020"};
}

void PruebaReporteCupones::pdf() {
    QFETCH(FiltrosCupones, filtros);
    QFETCH(int, indice);
    QFETCH(bool, cupones);
    QFETCH(QStringList, lineas);
    QFETCH(QStringList, ausentes);
    Empresa e;
    QTemporaryDir salida;
    EjecutorReportesPdf ejecutor(e.sesion);
    ejecutor.SetCarpetaSalida(salida.path());
    QString mensaje;
    const auto pedido = ReporteCupones::Armar(e.sesion, filtros, indice, cupones, mensaje);
    QVERIFY(pedido);
    const ErrorEjecucion error =
        ejecutor.EjecutarReporte(pedido->Nombre, pedido->Formula, {}, pedido->Formulas);
    QVERIFY2(!error.HayError(), qPrintable(error.Descripcion));
    // Exactly one document is opened, and it is the one just written inside the temporary folder.
    QCOMPARE(e.base.dialogos.DocumentosAbiertos, QStringList{ejecutor.UltimoDocumento()});
    QVERIFY(ejecutor.UltimoDocumento().startsWith(salida.path()));

    const QString texto = TextoPdf(ejecutor.UltimoDocumento());
    // Heading lines are compared after blanks are collapsed by Linea.
    QCOMPARE(Linea(texto, QStringLiteral("Fendral")), QStringLiteral("Fendral S.A."));
    QCOMPARE(Linea(texto, QStringLiteral("San Martin")), QStringLiteral("San Martin 123"));
    QCOMPARE(Linea(texto, QStringLiteral("Rosario")), QStringLiteral("Rosario"));
    QVERIFY(texto.contains(QLatin1String("Filtros:")));
    for (const QString& linea : lineas) {
        // On failure the missing line is printed together with the whole text.
        QVERIFY2(texto.simplified().contains(linea),
                 qPrintable(linea + QStringLiteral("\n") + texto));
    }
    for (const QString& ausente : ausentes)
        QVERIFY2(!texto.contains(ausente), qPrintable(ausente + QStringLiteral("\n") + texto));
}

void PruebaReporteCupones::formulaIlegibleNombraElReporte_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("formula");
    // Each formula must be rejected: one is incomplete, one uses another table, one uses an
    // unknown function, and one adds a second statement after a semicolon.
    QTest::newRow("incompleta") << "RP_CUPONES"
                                << "{V_MV_TARJETAS.CUENTA} >= ";
    QTest::newRow("otra tabla") << "RP_CUPONESRES"
                                << "{MA_CUENTAS.Codigo} = '1010'";
    QTest::newRow("función desconocida") << "RP_CUPONESTOT"
                                         << "Borrar({VT_SALDOSCUPONES.CUENTA}) = 1";
    QTest::newRow("punto y coma") << "RP_CUPONESCon"
                                  << "{V_MV_TARJETAS.CUENTA} = '1'; DELETE V_MV_TARJETAS";
}

void PruebaReporteCupones::formulaIlegibleNombraElReporte() {
    QFETCH(QString, nombre);
    QFETCH(QString, formula);
    Empresa e;
    QTemporaryDir salida;
    EjecutorReportesPdf ejecutor(e.sesion);
    ejecutor.SetCarpetaSalida(salida.path());
    // The heading formulas are left default, because only the formula is under test.
    const ErrorEjecucion error = ejecutor.EjecutarReporte(nombre, formula, {}, {});
    QVERIFY(error.HayError());
    QVERIFY2(error.Descripcion.contains(nombre), qPrintable(error.Descripcion));
    // No file is written, no document is opened, and the register still holds its six rows, so
    // nothing in the formula ran against it.
    QVERIFY(QDir(salida.path()).entryList(QDir::Files).isEmpty());
    QVERIFY(e.base.dialogos.DocumentosAbiertos.isEmpty());
    QCOMPARE(e.Filas(QStringLiteral("1=1")), 6);
}

void PruebaReporteCupones::valoresQuedanLiterales() {
    // Traducir turns a report formula into SQL for one table. Braces become bare columns,
    // TrimLeft/TrimRight become LTRIM/RTRIM, the '*' wildcard becomes '%', tonumber becomes a CAST
    // to FLOAT, DATETIME becomes a quoted timestamp, and the bare RTA becomes 'RTA'. The doubled
    // quotes stay inside one literal, so 'x'' OR ''1''=''1' stays a value and does not become a
    // condition.
    const CondicionReporte c = FormulaReporte::Traducir(
        QStringLiteral("TrimLeft(TrimRight({V_MV_TARJETAS.CUENTA})) LIKE '10*' AND "
                       "({V_MV_TARJETAS.CUENTA} = 'x'' OR ''1''=''1' OR "
                       "tonumber({V_MV_TARJETAS.IMPORTE}) >= 10) AND {V_MV_TARJETAS.FECHAHORA} "
                       "<= DATETIME(2024,3,5,23,59,59) AND {V_MV_TARJETAS.TIPO}=RTA"),
        QStringLiteral("V_MV_TARJETAS"));
    QVERIFY2(c.Valida, qPrintable(c.Error));
    QCOMPARE(c.Sql, QStringLiteral("LTRIM(RTRIM(CUENTA)) LIKE '10%' AND (CUENTA = 'x'' OR "
                                   "''1''=''1' OR CAST(IMPORTE AS FLOAT) >= 10) AND FECHAHORA <= "
                                   "'2024-03-05 23:59:59' AND TIPO = 'RTA'"));
    // IsNull(x) becomes "x IS NULL", and the outer parentheses are kept.
    const CondicionReporte nulo = FormulaReporte::Traducir(
        QStringLiteral("({V_MV_TARJETAS.CONCILIACION}=0 OR IsNull({V_MV_TARJETAS.CONCILIACION}))"),
        QStringLiteral("V_MV_TARJETAS"));
    QVERIFY2(nulo.Valida, qPrintable(nulo.Error));
    QCOMPARE(nulo.Sql, QStringLiteral("(CONCILIACION = 0 OR CONCILIACION IS NULL)"));
}

void PruebaReporteCupones::ventanaDeOpciones() {
    Empresa e;
    auto grabador = std::make_shared<EjecutorGrabador>();
    e.sesion.Reportes = grabador;
    // The connection sent to the runner is taken from this session value.
    e.sesion.gConnReportes = QStringLiteral("DSN=prueba");
    FrmCupones principal(e.sesion);
    // Main-window fields 0 to 4 follow the order of FiltrosCupones. Field 3 (account "to") is left
    // empty here.
    principal.txtFields[0]->setText(QStringLiteral("01/03/2024"));
    principal.txtFields[1]->setText(QStringLiteral("05/03/2024"));
    principal.txtFields[2]->setText(QStringLiteral("1010"));
    principal.txtFields[4]->setText(QStringLiteral("1"));
    FrmCuponesReportes opciones(e.sesion, principal);
    opciones.show();
    // The window opens with coupons and OptTipoRep[1] selected. The filter label joins its lines
    // with "\r\n" and shows nothing after an empty "hasta".
    QCOMPARE(opciones.windowTitle(), QStringLiteral("Reporte de Cupones/Acreditaciones"));
    QVERIFY(opciones.optCup->isChecked());
    QVERIFY(opciones.OptTipoRep[1]->isChecked());
    QCOMPARE(opciones.OptTipoRep[3]->text(), QStringLiteral("Resumen Diario "));
    QCOMPARE(opciones.lblFiltros->text(),
             QStringLiteral("Fecha...: 01/03/2024 hasta 05/03/2024\r\nCuenta..: 1010 hasta "
                            "\r\nUNegocio: 1"));
    // After layout 2 is chosen, the label says that no date filters apply.
    QTest::mouseClick(opciones.OptTipoRep[2], Qt::LeftButton);
    QVERIFY(opciones.lblFiltros->text().startsWith(
        QLatin1String("Fecha...: No se aplican filtros de fecha\r\n")));
    QTest::mouseClick(opciones.OptAcr, Qt::LeftButton);
    // With credits and layout 2 selected, F8 sends one request whose name matches pedido_data's
    // pending-credits row. Only the end of the formula is compared.
    QTest::keyClick(&opciones, Qt::Key_F8);
    QCOMPARE(grabador->llamadas.size(), 1);
    QCOMPARE(opciones.NombreReporte(), QStringLiteral("RP_CUPONESCon"));
    const auto& llamada = grabador->llamadas.first();
    QCOMPARE(llamada.nombre, QStringLiteral("RP_CUPONESCon"));
    QCOMPARE(llamada.conexion, QStringLiteral("DSN=prueba"));
    QVERIFY(llamada.formula.endsWith(
        QLatin1String("{V_MV_TARJETAS.TIPO}='COBR'  AND ({V_MV_TARJETAS.CONCILIACION}=0 OR "
                      "IsNull({V_MV_TARJETAS.CONCILIACION}))")));
    QCOMPARE(llamada.formulas.Parametros,
             QStringLiteral("Parametros = 'Acreditaciones - Detallado (Pendientes de Conciliar)'"));
    // The window stays open for another report; Esc closes it.
    QVERIFY(opciones.isVisible());
    QTest::keyClick(&opciones, Qt::Key_Escape);
    QVERIFY(!opciones.isVisible());
    QCOMPARE(opciones.NombreReporte(), QString());
}

// F8 in the options window writes the report; when no viewer starts the
// operator is told where it went and may open its folder. With a viewer,
// nothing more is said.
void PruebaReporteCupones::sinVisorSeDiceDondeQuedo_data() {
    // `respuesta` is the queued answer to the question about opening the folder. The row with a
    // viewer never asks that question.
    QTest::addColumn<bool>("hayVisor");
    QTest::addColumn<int>("respuesta");
    QTest::newRow("con visor") << true << int(Vb::No);
    QTest::newRow("sin visor, abre la carpeta") << false << int(Vb::Si);
    QTest::newRow("sin visor, no abre nada") << false << int(Vb::No);
}

void PruebaReporteCupones::sinVisorSeDiceDondeQuedo() {
    QFETCH(bool, hayVisor);
    QFETCH(int, respuesta);
    Empresa e;
    QTemporaryDir salida;
    auto ejecutor = std::make_shared<EjecutorReportesPdf>(e.sesion);
    ejecutor->SetCarpetaSalida(salida.path());
    e.sesion.Reportes = ejecutor;
    // HayVisor sets how the fixture's dialog recorder behaves when a document is opened, and the
    // checks below show the two outcomes.
    e.base.dialogos.HayVisor = hayVisor;
    e.base.dialogos.Respuestas << respuesta;
    FrmCupones principal(e.sesion);
    FrmCuponesReportes opciones(e.sesion, principal);
    opciones.show();
    QTest::keyClick(&opciones, Qt::Key_F8);
    const QString ruta = ejecutor->UltimoDocumento();
    QVERIFY(QFileInfo::exists(ruta));
    // With a viewer, the document is opened and nothing is said.
    if (hayVisor) {
        QVERIFY(e.base.dialogos.Mensajes().isEmpty());
        QCOMPARE(e.base.dialogos.DocumentosAbiertos, QStringList{ruta});
        return;
    }
    // Without a viewer, the open attempt is still recorded, and a notice gives the path with
    // native separators and lines joined by "\r\n".
    const auto mensajes = e.base.dialogos.Mensajes();
    QCOMPARE(mensajes.front().Texto,
             QStringLiteral("Se generó el reporte ") + QDir::toNativeSeparators(ruta) +
                 QStringLiteral(".\r\n¿Desea abrir la carpeta que lo contiene?"));
    QCOMPARE(mensajes.front().Titulo, QStringLiteral("Aviso al Usuario"));
    QStringList abiertos{ruta};
    if (respuesta == Vb::Si) {
        // No file manager either: that is said too.
        const QString carpeta = QFileInfo(ruta).absolutePath();
        // Answering Yes also records an attempt to open the folder, after the document. That
        // attempt fails too, which adds a second message naming the folder.
        abiertos << carpeta;
        QCOMPARE(mensajes.size(), 2);
        QCOMPARE(mensajes.last().Texto, QStringLiteral("No se pudo abrir la carpeta ") +
                                            QDir::toNativeSeparators(carpeta) + QLatin1Char('.'));
    } else {
        QCOMPARE(mensajes.size(), 1);
    }
    QCOMPARE(e.base.dialogos.DocumentosAbiertos, abiertos);
}

void PruebaReporteCupones::ventanaDeOpcionesConCuentasAlReves() {
    Empresa e;
    auto grabador = std::make_shared<EjecutorGrabador>();
    e.sesion.Reportes = grabador;
    FrmCupones principal(e.sesion);
    principal.txtFields[2]->setText(QStringLiteral("1020"));
    principal.txtFields[3]->setText(QStringLiteral("1010"));
    FrmCuponesReportes opciones(e.sesion, principal);
    opciones.show();
    // The report button takes the same check as Armar: the runner is never called, and the
    // operator gets the one message about the reversed account.
    QTest::mouseClick(opciones.cmdReporte, Qt::LeftButton);
    QVERIFY(grabador->llamadas.isEmpty());
    QCOMPARE(e.base.dialogos.UnicoMensaje(),
             QStringLiteral("Desde Mayor que Hasta, Campo : {V_MV_TARJETAS.CUENTA}"));
}

void PruebaReporteCupones::fallaDelEjecutorSeReintenta() {
    Empresa e;
    auto grabador = std::make_shared<EjecutorGrabador>();
    ErrorEjecucion falla;
    falla.Numero = 20545;
    falla.Descripcion = QStringLiteral("El reporte RP_CUPONES no puede leer su fórmula");
    // Two failures are queued. Call 1 fails and the operator answers Reintentar, then call 2 fails
    // and the operator answers Abortar. That makes two calls and two messages, and no third call.
    grabador->fallas = {falla, falla};
    e.sesion.Reportes = grabador;
    FrmCupones principal(e.sesion);
    // Retry once, then give up.
    e.base.dialogos.Respuestas << Vb::Reintentar << Vb::Abortar;
    // ShowReport is called on the main window directly, without the options window.
    principal.ShowReport(0, true);
    QCOMPARE(grabador->llamadas.size(), 2);
    const QList<LlamadaDialogo> mensajes = e.base.dialogos.Mensajes();
    QCOMPARE(mensajes.size(), 2);
    // The first message carries the runner's description, which names the report.
    QVERIFY(mensajes.first().Texto.contains(QLatin1String("RP_CUPONES")));
}

namespace {

// Where `texto` ends in the line of the layout text that holds `marca`.
qsizetype FinEnLinea(const QString& texto, const QString& marca, const QString& buscado) {
    // Returns the column just past the last occurrence of `buscado`, in the first line holding
    // both strings, or -1. For example, "60,25" starting at column 10 gives 15.
    for (const QString& linea : texto.split(QLatin1Char('\n')))
        if (linea.contains(marca) && linea.contains(buscado))
            return linea.lastIndexOf(buscado) + buscado.size();
    return -1;
}

// Writes the report of a request and gives its text.
QString Reporte(Empresa& e, const FiltrosCupones& filtros, int indice, bool cupones,
                const QString& carpeta) {
    EjecutorReportesPdf ejecutor(e.sesion);
    ejecutor.SetCarpetaSalida(carpeta);
    QString mensaje;
    // On failure, the result is the text of the Armar message or of the runner error. Callers then
    // see the problem printed in place of the missing lines.
    const auto pedido = ReporteCupones::Armar(e.sesion, filtros, indice, cupones, mensaje);
    if (!pedido)
        return mensaje;
    const ErrorEjecucion error =
        ejecutor.EjecutarReporte(pedido->Nombre, pedido->Formula, {}, pedido->Formulas);
    return error.HayError() ? error.Descripcion : TextoPdf(ejecutor.UltimoDocumento());
}

} // namespace

// Amounts grouped in the workstation's convention and right-aligned, the
// filters in words, the credits with their credit date.
void PruebaReporteCupones::legibleParaUnContador_data() {
    QTest::addColumn<int>("indice");
    QTest::addColumn<bool>("cupones");
    QTest::addColumn<QStringList>("lineas");
    // The amounts are written as "a|b" and split with section() in the test.
    QTest::addColumn<QString>("alineadas"); // two amounts that must end in one column
    const QString filtros =
        QStringLiteral("Filtros: Fecha: 01/03/2024 a 31/03/2024 · Cuenta: 1010 a 1030");
    // In Spanish (Argentina), '.' groups thousands and ',' marks decimals, so 1234567.89 prints as
    // "1.234.567,89". The total 1.235.028,14 is 400,00 + 60,25 + 1.234.567,89.
    QTest::newRow("detallado de acreditaciones")
        << 0 << false
        << QStringList{filtros,
                       "Fecha Acreditación Cuenta",
                       "04/03/2024 08/03/2024 1020 4503 14 1 2 400,00 Marcado",
                       "06/03/2024 10/03/2024 1030 4505 16 1 1 60,25 Pendiente",
                       "06/03/2024 12/03/2024 1030 4599 1 1 1.234.567,89 Pendiente",
                       "Total general 1.235.028,14"}
        << "60,25|1.234.567,89";
    // Account 1030 sums 60,25 + 1.234.567,89 = 1.234.628,14.
    QTest::newRow("resumen diario de acreditaciones")
        << 3 << false
        << QStringList{filtros, "Cuenta Día Acreditación Cantidad Total",
                       "1030 06/03/2024 10/03/2024 1 60,25",
                       "1030 06/03/2024 12/03/2024 1 1.234.567,89",
                       "Total cuenta 1030 2 1.234.628,14"}
        << "60,25|1.234.567,89";
    // The coupon layout has no credit-date column.
    QTest::newRow("detallado de cupones, sin acreditación")
        << 0 << true
        << QStringList{filtros, "Fecha Cuenta Tarjeta", "01/03/2024 1010 4500 11 1 1 100,50",
                       "Total general 650,50"}
        << "100,50|650,50";
    // The balance for 1030 is 0,00 − 1.234.628,14.
    QTest::newRow("saldos") << 6 << true
                            << QStringList{filtros, "1030 1 0,00 1.234.628,14 -1.234.628,14"}
                            << "350,50|1.234.628,14";
}

void PruebaReporteCupones::legibleParaUnContador() {
    QFETCH(int, indice);
    QFETCH(bool, cupones);
    QFETCH(QStringList, lineas);
    QFETCH(QString, alineadas);
    Empresa e;
    // Credit dates go on the rows with ID 4 and 6. A seventh pending credit is added, with an
    // empty coupon number and a seven-digit amount.
    e.Sql("UPDATE V_MV_TARJETAS SET fhAcreditacion = '2024-03-08 00:00:00' WHERE ID = 4");
    e.Sql("UPDATE V_MV_TARJETAS SET fhAcreditacion = '2024-03-10 00:00:00' WHERE ID = 6");
    e.Sql("INSERT INTO V_MV_TARJETAS (ID, CUENTA, FECHAHORA, NROSOCIO, NROCUPON, CUOTAS, IMPORTE, "
          "UNEGOCIO, TIPO, CONCILIACION, fhAcreditacion) VALUES (7, '1030', '2024-03-06 "
          "09:00:00', '4599', '', 1, 1234567.89, '   1', 'COBR', NULL, '2024-03-12 00:00:00')");
    // The locale is set only around Reporte, which contains no QVERIFY, so the reset below always
    // runs.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    QTemporaryDir salida;
    const QString texto = Reporte(e, FiltrosCupones{"01/03/2024", "31/03/2024", "1010", "1030", ""},
                                  indice, cupones, salida.path());
    QLocale::setDefault(QLocale::c());
    for (const QString& linea : lineas)
        QVERIFY2(texto.simplified().contains(linea),
                 qPrintable(linea + QStringLiteral("\n") + texto));
    const QString a = alineadas.section(QLatin1Char('|'), 0, 0);
    const QString b = alineadas.section(QLatin1Char('|'), 1, 1);
    // Right-aligned: both end in one column (the text layout may round by one).
    const qsizetype finA = FinEnLinea(texto, a, a);
    const qsizetype finB = FinEnLinea(texto, b, b);
    QVERIFY2(finA > 0 && qAbs(finA - finB) <= 1,
             qPrintable(QStringLiteral("%1 %2\n").arg(finA).arg(finB) + texto));
}

// The print date and time and the user on every page, beside its number.
void PruebaReporteCupones::cadaPaginaDiceCuandoYQuien() {
    Empresa e;
    QString lote =
        QStringLiteral("INSERT INTO V_MV_TARJETAS (CUENTA, FECHAHORA, NROSOCIO, IMPORTE, "
                       "TIPO) VALUES ");
    // Ninety extra coupon rows, numbered 5000 to 5089, go in one INSERT with no comma before the
    // first. They are enough to force at least three pages.
    for (int i = 0; i < 90; ++i)
        lote += QStringLiteral("%1('1010', '2024-03-02 10:00:00', '%2', 1, 'RTA')")
                    .arg(i ? QStringLiteral(", ") : QString())
                    .arg(5000 + i);
    e.Sql(lote.toUtf8().constData());
    e.sesion.gUsuarioLogeado = QStringLiteral("CONTADORA");
    // The date is taken before the report is written, so it is the print date each footer should
    // show.
    const QString antes = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    QTemporaryDir salida;
    const QString texto = Reporte(e, SinFiltros, 0, true, salida.path());
    // pdftotext separates pages with form feeds. SkipEmptyParts drops the empty piece after the
    // last one.
    const QStringList paginas = texto.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY2(paginas.size() >= 3, qPrintable(texto.left(300)));
    // Both %1 take the page count, for example "Página 3 de 3".
    QVERIFY(texto.contains(QStringLiteral("Página %1 de %1").arg(paginas.size())));
    for (const QString& pagina : paginas) {
        // Each page's footer line must start with "Impreso el <date>" and name the user before its
        // page number.
        const QString pie = Linea(pagina, QStringLiteral("Página"));
        QVERIFY2(pie.startsWith(QStringLiteral("Impreso el ") + antes) &&
                     pie.contains(QStringLiteral(" por CONTADORA Página")),
                 qPrintable(pie));
    }
}

// A filter line longer than the page goes on in the next lines, whole.
void PruebaReporteCupones::filtrosLargosSeParten() {
    // The document is built by hand, bypassing Armar, with one narrow column and five rows.
    DocumentoReporte d;
    d.Empresa = QStringLiteral("Fendral S.A.");
    QStringList palabras;
    // Sixty words, zero-padded to three digits ("Cuenta000" to "Cuenta059"), are joined by blanks
    // into a line wider than the page.
    for (int i = 0; i < 60; ++i)
        palabras << QStringLiteral("Cuenta%1").arg(i, 3, 10, QLatin1Char('0'));
    d.Filtros = palabras.join(QLatin1Char(' '));
    d.Columnas = {QStringLiteral("A")};
    d.Anchos = {1};
    d.Derecha = {false};
    for (int i = 0; i < 5; ++i)
        d.Filas << FilaReporte{FilaReporte::Clase::Detalle, {QStringLiteral("fila%1").arg(i)}};
    QTemporaryDir salida;
    const QString ruta = salida.filePath(QStringLiteral("filtros.pdf"));
    QString error;
    QVERIFY2(ImpresionPdf::Escribir(d, ruta, error), qPrintable(error));
    const QString texto = TextoPdf(ruta);
    // Every word appears whole, so breaks fall only between words. The last word comes before the
    // first row, so the filters are printed in the heading above the rows.
    for (const QString& palabra : palabras)
        QVERIFY2(texto.contains(palabra), qPrintable(palabra + QStringLiteral("\n") + texto));
    QVERIFY(texto.indexOf(QLatin1String("Cuenta059")) < texto.indexOf(QLatin1String("fila0")));
    QVERIFY(texto.contains(QLatin1String("fila4")));
}

// The lines wait in a temporary file until every page can be counted: they
// come back whole, in order, accents and empty cells included.
void PruebaReporteCupones::lineasPasanPorElArchivoIntactas() {
    // One row of each class: a detail row with an empty cell and accented letters, a subtotal
    // ending in an empty cell, and a total with no cells.
    const QList<FilaReporte> escritas{
        {FilaReporte::Clase::Grupo, {QStringLiteral("Cuenta 113001")}},
        {FilaReporte::Clase::Detalle,
         {QStringLiteral("01/06/2026"), QString(), QStringLiteral("Autorización ñandú"),
          QStringLiteral("1.234,56")}},
        {FilaReporte::Clase::Subtotal, {QStringLiteral("Total cuenta 113001"), QString()}},
        {FilaReporte::Clase::Total, {}}};
    FilasReporte filas;
    QString error;
    // The temporary file must open before any row is written.
    QVERIFY2(filas.Abrir(error), qPrintable(error));
    for (const FilaReporte& fila : escritas)
        filas << fila;
    // Cantidad counts the rows written.
    QCOMPARE(filas.Cantidad(), escritas.size());
    // Two passes show that Rebobinar goes back to the first row and that the same rows can be read
    // again. After the last row, Leer returns false.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        QVERIFY2(filas.Rebobinar(error), qPrintable(error));
        FilaReporte leida;
        for (const FilaReporte& escrita : escritas) {
            QVERIFY(filas.Leer(leida));
            QCOMPARE(leida.clase, escrita.clase);
            QCOMPARE(leida.celdas, escrita.celdas);
        }
        QVERIFY(!filas.Leer(leida));
    }
}

// Creates the application object that the window tests need and runs every slot.
QTEST_MAIN(PruebaReporteCupones)
#include "tst_reportecupones.moc"
