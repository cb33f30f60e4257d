// The movement list of the main window on a real database: the statement
// for the filters, the colouring, Enter and Delete on editable and other
// rows, and the multi-row delete with one row that the database refuses.

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include "FixtureCupones.h"
#include "FrmCupones.h"
#include "GrillaFlex.h"
#include "Lib_ClsCons3.h"
#include "ListaCupones.h"
#include "TsDbGrid.h"
#include "Vb.h"

// Registered so that FiltrosCupones can serve as a column of the data-driven tests.
Q_DECLARE_METATYPE(FiltrosCupones)

namespace {

// The fixed select list the statement must start with. The expected WHERE part is appended after
// it and then ORDER BY FECHAHORA.
const QString Cabeza = QStringLiteral(
    "SELECT CUENTA,FECHAHORA ,NROSOCIO AS TARJETA,NROCUPON AS CUPON,CUOTAS,IMPORTE,AUTORIZO AS "
    "AUTORIZACION,UNEGOCIO,NROLOTE AS LOTE,TIPO,OBSERVACIONES, AST_TC, "
    "AST_IDCOMPROBANTE,CONCILIACION,RECEPCION FROM V_MV_TARJETAS ");
// In the main list a row is open when CONCILIACION is 0, null or 2. A row marked by hand (2) stays
// visible here, unlike in the ageing report.
const QString Abiertos =
    QStringLiteral(" (CONCILIACION=0 OR CONCILIACION IS NULL OR CONCILIACION =2)");
// CONVERT style 103 is dd/mm/yyyy, so the comparison is on the day alone and a bound covers the
// whole of that day.
const QString Dia = QStringLiteral("CONVERT(DATETIME,CONVERT(NVARCHAR,FECHAHORA,103)) ");

// The arguments come in the order of the window's five filter fields.
FiltrosCupones Filtros(const QString& fd, const QString& fh, const QString& cd, const QString& ch,
                       const QString& un) {
    return {fd, fh, cd, ch, un};
}

// The window is shown and made active in the constructor. Q_ASSERT stands in for QVERIFY, which
// cannot be used outside a test slot.
struct Principal : RegistroDePrueba {
    FrmCupones ventana{sesion};
    Principal() {
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        const bool activa = QTest::qWaitForWindowActive(&ventana);
        Q_ASSERT(activa);
    }
    GrillaFlex& Grilla() { return *ventana.MsFlexGrid(); }
    // Row 0 holds the headers, so data starts at row 1. The last column carries each row's ID.
    QStringList Ids() {
        QStringList ids;
        GrillaFlex& g = Grilla();
        for (int fila = 1; fila < g.Rows(); ++fila)
            ids << g.TextMatrix(fila, g.Cols() - 1);
        return ids;
    }
    // indexOf gives -1 for an id that is not listed, so FilaDe returns 0, which is the header row.
    int FilaDe(const QString& id) { return static_cast<int>(Ids().indexOf(id)) + 1; }
    // The ids are taken from Sentencias in the order the deletes were issued. 32 is the length of
    // the "DELETE V_MV_TARJETAS WHERE ID = " prefix, and the id ends at the first carriage return.
    QStringList Borrados() const {
        QStringList ids;
        for (const QString& s : Sentencias) {
            const qsizetype i = s.indexOf(QLatin1String("DELETE V_MV_TARJETAS WHERE ID = "));
            if (i >= 0)
                ids << s.mid(i + 32).section(QLatin1Char('\r'), 0, 0).trimmed();
        }
        return ids;
    }
};

} // namespace

class PruebaListaCupones : public QObject {
    Q_OBJECT
private slots:
    void sentencia_data();
    void sentencia();
    void cargaConF1_data();
    void cargaConF1();
    void colores();
    void enterSoloEnFilasEditables();
    void suprimirFilaNoEditable();
    void suprimirSinConfirmar();
    void suprimirVariasHaciaArribaConUnaFallida();
    void idsElegidos();
    void filtroDeFechaIncorrecta();
    void cuentaPorCodigoOpcionalYComilla();
    void consultarCuentaYFecha();
};

// Worked cases: empty filters give only the open condition, or no WHERE at all when reconciled
// rows are included. Blanks around the dates are trimmed. An invalid date from is dropped while
// its partner stays. Unit "1" becomes '   1', four characters wide. A quote in an account is
// doubled.
void PruebaListaCupones::sentencia_data() {
    QTest::addColumn<FiltrosCupones>("filtros");
    QTest::addColumn<bool>("conciliados");
    QTest::addColumn<QString>("condicion");

    QTest::newRow("todo vacío") << Filtros({}, {}, {}, {}, {}) << false << " WHERE " + Abiertos;
    QTest::newRow("todo vacío con conciliados") << Filtros({}, {}, {}, {}, {}) << true << "";
    QTest::newRow("fechas") << Filtros(" 01/03/2024", "04/03/2024 ", {}, {}, {}) << true
                            << " WHERE " + Dia + ">='01/03/2024' AND " + Dia + "<='04/03/2024'";
    QTest::newRow("fecha desde incorrecta") << Filtros("32/03/2024", "04/03/2024", {}, {}, {})
                                            << true << " WHERE " + Dia + "<='04/03/2024'";
    QTest::newRow("cuentas y unidad")
        << Filtros({}, {}, " 1010", "1020 ", "1") << false
        << " WHERE CUENTA >='1010' AND CUENTA <='1020' AND UNEGOCIO ='   1' AND " + Abiertos;
    QTest::newRow("solo cuenta hasta")
        << Filtros({}, {}, {}, "1020", {}) << true << " WHERE CUENTA <='1020'";
    QTest::newRow("comilla en la cuenta")
        << Filtros({}, {}, "10'1", {}, {}) << true << " WHERE CUENTA >='10''1'";
}

void PruebaListaCupones::sentencia() {
    QFETCH(FiltrosCupones, filtros);
    QFETCH(bool, conciliados);
    QFETCH(QString, condicion);
    QCOMPARE(ListaCupones::Sentencia(filtros, conciliados),
             Cabeza + condicion + QStringLiteral(" ORDER BY FECHAHORA"));
}

// Against the fixture, "abiertos" leaves out 3, which is reconciled. The date range 02-05 keeps 5,
// timed at 23:30 on the last day, and leaves 1 and 6 out. Accounts 1010-1020 with unit 1 leave 3
// and 4 (unit 2) and 6 (account 1030) out.
void PruebaListaCupones::cargaConF1_data() {
    QTest::addColumn<FiltrosCupones>("filtros");
    QTest::addColumn<bool>("conciliados");
    QTest::addColumn<QStringList>("ids");

    QTest::newRow("abiertos") << Filtros({}, {}, {}, {}, {}) << false
                              << QStringList{"1", "2", "4", "5", "6"};
    QTest::newRow("todos") << Filtros({}, {}, {}, {}, {}) << true
                           << QStringList{"1", "2", "3", "4", "5", "6"};
    QTest::newRow("el último día entero") << Filtros("02/03/2024", "05/03/2024", {}, {}, {}) << true
                                          << QStringList{"2", "3", "4", "5"};
    QTest::newRow("cuenta y unidad")
        << Filtros({}, {}, "1010", "1020", "1") << true << QStringList{"1", "2", "5"};
}

// F1 must run exactly the statement that Sentencia builds and feed it to the data grid with pages
// of 2000 and ID as key. Column 1 must be CUENTA and the one before the last must be RECEPCION,
// since the last column is ID.
void PruebaListaCupones::cargaConF1() {
    QFETCH(FiltrosCupones, filtros);
    QFETCH(bool, conciliados);
    Principal p;
    p.ventana.txtFields[0]->setText(filtros.FechaDesde);
    p.ventana.txtFields[1]->setText(filtros.FechaHasta);
    p.ventana.txtFields[2]->setText(filtros.CuentaDesde);
    p.ventana.txtFields[3]->setText(filtros.CuentaHasta);
    p.ventana.txtFields[4]->setText(filtros.UNegocio);
    p.ventana.ChkConciliados->setChecked(conciliados);
    QTest::keyClick(&p.ventana, Qt::Key_F1);
    QCOMPARE(p.ventana.UltimaSentencia(), ListaCupones::Sentencia(filtros, conciliados));
    QCOMPARE(p.ventana.TsDbGrid1->Sql().trimmed(), p.ventana.UltimaSentencia());
    QCOMPARE(p.ventana.TsDbGrid1->PageSize(), 2000);
    QCOMPARE(p.ventana.TsDbGrid1->PrimaryKey(), QStringLiteral("ID"));
    QTEST(p.Ids(), "ids");
    QCOMPARE(p.Grilla().TextMatrix(0, 1).toUpper(), QStringLiteral("CUENTA"));
    QCOMPARE(p.Grilla().TextMatrix(0, p.Grilla().Cols() - 2).toUpper(),
             QStringLiteral("RECEPCION"));
    QVERIFY(p.base.dialogos.Mensajes().isEmpty());
}

void PruebaListaCupones::colores() {
    Principal p;
    p.ventana.ChkConciliados->setChecked(true);
    p.ventana.cmdCargar_Click();
    // The highlight colour is a stored colour value that ColorVb turns into a QColor.
    const QColor celeste = ColorVb(ListaCupones::ColorResaltado);
    // ID: whether CUENTA and FECHAHORA are coloured.
    const QList<std::tuple<QString, bool, bool>> esperado = {
        {"1", true, true},   {"2", true, true},  {"3", false, false},
        {"4", false, false}, {"5", false, true}, {"6", true, true}};
    // From the fixture: 1, 2 and 6 colour both cells. The reconciled row 3 and the hand-marked row
    // 4 colour neither. The received row 5 colours only its date.
    for (const auto& [id, cuenta, fecha] : esperado) {
        const int fila = p.FilaDe(id);
        QCOMPARE(p.Grilla().CellBackColor(fila, 1) == celeste, cuenta);
        QCOMPARE(p.Grilla().CellBackColor(fila, 2) == celeste, fecha);
    }
    // After loading, the cursor is back on the first data row and the first data column.
    QCOMPARE(p.Grilla().Row(), 1);
    QCOMPARE(p.Grilla().Col(), 1);
}

// Of rows 3, 4, 5 and 2, only 2 is editable. Enter emits EdicionPedida with its numeric id and
// calls AbrirDatosCupones once. Replacing that callback keeps the data window from opening during
// the test.
void PruebaListaCupones::enterSoloEnFilasEditables() {
    Principal p;
    p.ventana.ChkConciliados->setChecked(true);
    p.ventana.cmdCargar_Click();
    QSignalSpy edicion(&p.ventana, &FrmCupones::EdicionPedida);
    QStringList abiertos;
    p.ventana.AbrirDatosCupones = [&abiertos](const QString& id) { abiertos << id; };
    for (const char* id : {"3", "4", "5", "2"}) {
        p.Grilla().SetRow(p.FilaDe(QLatin1String(id)));
        p.Grilla().setFocus();
        QTest::keyClick(&p.Grilla(), Qt::Key_Return);
    }
    QCOMPARE(edicion.count(), 1);
    QCOMPARE(edicion.first().first().toLongLong(), 2);
    QCOMPARE(abiertos, QStringList{QStringLiteral("2")});
}

// Row 5 was received, so even a Yes to the confirmation issues no delete and all six rows stay.
// The question text and title are compared exactly as shown.
void PruebaListaCupones::suprimirFilaNoEditable() {
    Principal p;
    p.ventana.cmdCargar_Click();
    p.Grilla().SetRow(p.FilaDe(QStringLiteral("5")));
    p.base.dialogos.Respuestas.enqueue(Vb::Si);
    QTest::keyClick(&p.Grilla(), Qt::Key_Delete);
    const LlamadaDialogo pregunta = p.base.dialogos.Mensajes().first();
    QCOMPARE(pregunta.Texto,
             QStringLiteral("¿Está seguro de eliminar el/los registro/s seleccinado/s?"));
    QCOMPARE(pregunta.Titulo, QStringLiteral("TS - ATENCION"));
    QCOMPARE(pregunta.Botones, int(Vb::Pregunta | Vb::SiNo));
    QVERIFY(p.Borrados().isEmpty());
    QCOMPARE(p.Filas(QStringLiteral("1=1")), 6);
}

// A No to the confirmation leaves the row in place.
void PruebaListaCupones::suprimirSinConfirmar() {
    Principal p;
    p.ventana.cmdCargar_Click();
    p.Grilla().SetRow(p.FilaDe(QStringLiteral("1")));
    p.base.dialogos.Respuestas.enqueue(Vb::No);
    QTest::keyClick(&p.Grilla(), Qt::Key_Delete);
    QCOMPARE(p.Filas(QStringLiteral("ID = 1")), 1);
}

// The trigger is given in both engines' dialects, SQLite's RAISE(ABORT) first and then a
// PostgreSQL function with its trigger. It aborts only the delete of voucher number 00000099,
// which is coupon 6's entry.
void PruebaListaCupones::suprimirVariasHaciaArribaConUnaFallida() {
    Principal p;
    // The suite refuses to delete the entry of coupon 6 (a closed period).
    QVERIFY(p.base.Nativo(
        QStringLiteral("CREATE TRIGGER asiento_cerrado BEFORE DELETE ON MV_ASIENTOS "
                       "WHEN OLD.NUMERO = '00000099' BEGIN SELECT RAISE(ABORT, 'Periodo cerrado'); "
                       "END"),
        QStringLiteral("CREATE FUNCTION asiento_cerrado() RETURNS trigger LANGUAGE plpgsql AS "
                       "$$ BEGIN RAISE EXCEPTION 'Periodo cerrado'; END $$;"
                       "CREATE TRIGGER asiento_cerrado BEFORE DELETE ON mv_asientos FOR EACH ROW "
                       "WHEN (OLD.numero = '00000099') EXECUTE FUNCTION asiento_cerrado();")));
    p.ventana.cmdCargar_Click();
    QCOMPARE(p.Ids(), QStringList({"1", "2", "4", "5", "6"}));
    // From the last row up to the first.
    p.Grilla().SetRow(5);
    // Rows 5 down to 1 are selected and the deletes run bottom up. 6 is tried first, then 2 and 1,
    // while 5 and 4 are skipped because they cannot be edited.
    p.Grilla().SetRowSel(1);
    p.base.dialogos.Respuestas.enqueue(Vb::Si);
    QTest::keyClick(&p.Grilla(), Qt::Key_Delete);

    QCOMPARE(p.Borrados(), QStringList({"6", "2", "1"}));
    // 6 rolled back, 4 and 5 not editable, 3 not listed.
    QCOMPARE(p.Filas(QStringLiteral("ID IN (3,4,5,6)")), 4);
    // The entry of coupon 2 went with it. Coupon 6's entry was kept, since its delete was refused.
    QCOMPARE(p.Filas(QStringLiteral("ID IN (1,2)")), 0);
    QCOMPARE(p.base.Valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE NUMERO = "
                                         "'00000012'")),
             QStringLiteral("0"));
    QCOMPARE(p.base.Valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE NUMERO = "
                                         "'00000099'")),
             QStringLiteral("1"));
    // The coupon without entry leaves the lines without reference alone.
    QCOMPARE(p.base.Valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE DETALLE LIKE "
                                         "'%referencia%'")),
             QStringLiteral("2"));
    // Two messages come up: first the confirmation, then the critical error carrying the
    // database's text.
    const QList<LlamadaDialogo> mensajes = p.base.dialogos.Mensajes();
    QCOMPARE(mensajes.size(), 2);
    QVERIFY(mensajes[1].Texto.contains(QLatin1String("Periodo cerrado")));
    QCOMPARE(mensajes[1].Titulo, QStringLiteral("ATENCIÓN"));
    QCOMPARE(mensajes[1].Botones, int(Vb::Critico));
    // The progress window named each row it worked on, then the list was reloaded.
    QStringList avances;
    // There is one progress line per row attempted, namely 6, 2 and 1. The first names coupon 6 by
    // its card 4505 and coupon 16.
    for (const LlamadaDialogo& l : p.base.dialogos.Llamadas)
        if (l.Tipo == QLatin1String("Avance"))
            avances << l.Texto;
    QCOMPARE(avances.size(), 3);
    QVERIFY(avances.first().contains(QLatin1String("4505 - 16")));
    QCOMPARE(p.Ids(), QStringList({"4", "5", "6"}));
}

// Grid rows 2 to 4 of the open list 1, 2, 4, 5, 6 hold ids 2, 4 and 5.
void PruebaListaCupones::idsElegidos() {
    Principal p;
    p.ventana.cmdCargar_Click();
    p.Grilla().SetRow(2);
    p.Grilla().SetRowSel(4);
    QCOMPARE(p.ventana.IdsSeleccionados(), QList<qlonglong>({2, 4, 5}));
}

// 31/02 fails the date check. The warning sets HayError and keeps the focus in the field. A valid
// date clears HayError and moves the focus to the next field.
void PruebaListaCupones::filtroDeFechaIncorrecta() {
    Principal p;
    QLineEdit* fecha = p.ventana.txtFields[0];
    fecha->setFocus();
    QTest::keyClicks(fecha, QStringLiteral("31/02/2024"));
    QTest::keyClick(fecha, Qt::Key_Return);
    QCOMPARE(p.base.dialogos.UnicoMensaje(),
             QStringLiteral("Debe ingresar un formato de fecha válido"));
    QCOMPARE(p.base.dialogos.Mensajes().first().Titulo, QStringLiteral("TS - Aviso al Usuairo"));
    QVERIFY(p.ventana.HayError);
    QVERIFY(fecha->hasFocus());
    fecha->setText(QStringLiteral("28/02/2024"));
    QTest::keyClick(fecha, Qt::Key_Return);
    QVERIFY(!p.ventana.HayError);
    QVERIFY(p.ventana.txtFields[1]->hasFocus());
}

// "M" is the optional code of 1020 in MA_CUENTAS, and Enter turns it into the account code.
void PruebaListaCupones::cuentaPorCodigoOpcionalYComilla() {
    Principal p;
    QLineEdit* cuenta = p.ventana.txtFields[2];
    cuenta->setFocus();
    QTest::keyClicks(cuenta, QStringLiteral("M"));
    QTest::keyClick(cuenta, Qt::Key_Return);
    QCOMPARE(cuenta->text(), QStringLiteral("1020"));
    // A typed quote never reaches a statement.
    QLineEdit* hasta = p.ventana.txtFields[3];
    hasta->setFocus();
    // The field never takes the quote, and Enter afterwards raises no message.
    QTest::keyClicks(hasta, QStringLiteral("9'9"));
    QVERIFY(!hasta->text().contains(QLatin1Char('\'')));
    QTest::keyClick(hasta, Qt::Key_Return);
    QVERIFY(p.base.dialogos.Mensajes().isEmpty());
}

// The look-up presenter is replaced so that each request is recorded and answered with 1030.
void PruebaListaCupones::consultarCuentaYFecha() {
    Principal p;
    QList<PedidoConsulta> pedidos;
    Consultas(p.sesion).UsarPresentador([&pedidos](const PedidoConsulta& pedido) {
        pedidos << pedido;
        EleccionConsulta eleccion;
        eleccion.Aceptada = true;
        eleccion.ValorDevuelto = QStringLiteral("1030");
        return eleccion;
    });
    p.ventana.txtFields[3]->setFocus();
    QTest::keyClick(p.ventana.txtFields[3], Qt::Key_F5);
    QCOMPARE(pedidos.size(), 1);
    // The account look-up lists only TJ accounts and hands back CODIGO, which is written into the
    // field.
    QVERIFY(
        pedidos.first().Sql.contains(QLatin1String("FROM MA_CUENTAS WHERE  (MEDIODEPAGO='TJ')")));
    QCOMPARE(pedidos.first().CampoDevuelto, QStringLiteral("CODIGO"));
    QCOMPARE(p.ventana.txtFields[3]->text(), QStringLiteral("1030"));
    // Enter ran after the look-up: the focus moved on.
    QVERIFY(p.ventana.txtFields[4]->hasFocus());
    // In the unit field F5 queries V_TA_UNIDADNEGOCIO instead.
    QTest::keyClick(p.ventana.txtFields[4], Qt::Key_F5);
    QCOMPARE(pedidos.size(), 2);
    QVERIFY(pedidos.last().Sql.contains(QLatin1String("FROM V_TA_UNIDADNEGOCIO ORDER BY")));

    // In a date field F5 opens the date picker rather than a look-up, and the queued date is
    // written as dd/MM/yyyy.
    p.base.dialogos.Fechas.enqueue(QDate(2024, 3, 9));
    p.ventana.txtFields[0]->setFocus();
    QTest::keyClick(p.ventana.txtFields[0], Qt::Key_F5);
    QCOMPARE(p.ventana.txtFields[0]->text(), QStringLiteral("09/03/2024"));
}

QTEST_MAIN(PruebaListaCupones)
#include "tst_listacupones.moc"
