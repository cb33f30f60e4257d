// The list lookup window on a real database: accept, cancel, check boxes,
// in-list search while typing and the F5 database search in both modes.

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include "Lib_ClsCons3.h"
#include "Lib_FrmCons3.h"
#include "SesionDePrueba.h"
#include "Vb.h"

namespace {

// This is the window's default statement. It is also the key looked up in the saved widths file,
// and the statement restored by Nueva Busqueda.
const QString SentenciaCuentas = QStringLiteral(
    "SELECT TOP 1000 Descripcion,Codigo FROM MA_CUENTAS WHERE MedioDePago='TJ' ORDER BY "
    "Descripcion");

// Six rows with MedioDePago TJ pass the statement's filter and "2000|Caja|EF" does not. The
// underscore, the x and the apostrophe in the names are there for the LIKE escaping rows.
struct Ventana {
    SesionDePrueba p;
    PedidoConsulta pedido;

    Ventana() {
        const bool cargada = p.base.Cargar(QStringLiteral("MA_CUENTAS"),
                                           QStringLiteral("Codigo|Descripcion|MedioDePago\n"
                                                          "1010|Visa|TJ\n"
                                                          "1020|Mastercard|TJ\n"
                                                          "1030|Visa Debito|TJ\n"
                                                          "1040|Nar_anja|TJ\n"
                                                          "1050|Narxanja|TJ\n"
                                                          "1060|O'Higgins|TJ\n"
                                                          "2000|Caja|EF"));
        // The load runs outside `Q_ASSERT`, so it still happens in builds where the assert is
        // compiled out.
        Q_ASSERT(cargada);
        pedido.Sql = SentenciaCuentas;
        pedido.OrdenarPorLwv = false;
    }
    // Each call builds a new window from the current `pedido`, so tests change `pedido` before
    // opening. The window is shown non-modally so the test can drive it, and the pointer destroys
    // it when the test ends.
    std::unique_ptr<Lib_FrmCons3> Abrir() {
        auto v = std::make_unique<Lib_FrmCons3>(p.sesion, pedido);
        v->show();
        return v;
    }
};

// Returns the texts of one column in the order the list currently shows them.
QStringList Columna(const QTreeWidget* lista, int columna) {
    QStringList textos;
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        textos << lista->topLevelItem(i)->text(columna);
    return textos;
}

// Selects the first row whose first column equals the text exactly. On no match `QVERIFY` records
// the failure and returns from this helper.
void Elegir(QTreeWidget* lista, const QString& primeraColumna) {
    const auto items = lista->findItems(primeraColumna, Qt::MatchExactly, 0);
    QVERIFY(!items.isEmpty());
    lista->setCurrentItem(items.first());
}

} // namespace

class PruebaLibFrmCons3 : public QObject {
    Q_OBJECT
private slots:
    void cargaColumnasYFilas();
    void aceptarConEnter();
    void aceptarSinSeleccion();
    void cancelar();
    void casillasConValoresPorDefecto();
    void casillasSinCampoDevuelto();
    void busquedaEnLista();
    void busquedaEnBase_data();
    void busquedaEnBase();
    void filtroInicialYNuevaBusqueda();
    void ordenPorColumnaAlterna();
    void anchosGuardados();
    void columnasAjustadasAlContenido();
    void desdeElServicio();
    void articulosFaltantesConF12();
};

// Headers come from the statement's columns, with one search box per column. The rows are the six
// TJ accounts in Descripcion order.
void PruebaLibFrmCons3::cargaColumnasYFilas() {
    Ventana v;
    auto ventana = v.Abrir();
    QCOMPARE(ventana->windowTitle(), QStringLiteral("Consulta..."));
    QCOMPARE(ventana->ListView1->headerItem()->text(0), QStringLiteral("Descripcion"));
    QCOMPARE(ventana->ListView1->headerItem()->text(1), QStringLiteral("Codigo"));
    QCOMPARE(ventana->CmbSearch.size(), 2);
    QCOMPARE(ventana->CmbSearch[1]->toolTip(), QStringLiteral("F5 realiza nueva busqueda"));
    QCOMPARE(Columna(ventana->ListView1, 0), QStringList({"Mastercard", "Nar_anja", "Narxanja",
                                                          "O'Higgins", "Visa", "Visa Debito"}));
    QCOMPARE(ventana->CmdNueva->text(), QStringLiteral("&Nueva Busqueda"));
}

// `CampoDevuelto` is "CODIGO" while the column is "Codigo". The expected 1020 shows the column is
// matched without regard to case. `Valores` follow the order of `CmpsDevueltos`.
void PruebaLibFrmCons3::aceptarConEnter() {
    Ventana v;
    v.pedido.CampoDevuelto = QStringLiteral("CODIGO");
    v.pedido.CmpsDevueltos = {QStringLiteral("Descripcion"), QStringLiteral("Codigo")};
    auto ventana = v.Abrir();
    Elegir(ventana->ListView1, QStringLiteral("Mastercard"));
    QTest::keyClick(ventana->ListView1, Qt::Key_Return);
    const EleccionConsulta r = ventana->Resultado();
    QVERIFY(r.Aceptada);
    QVERIFY(!ventana->isVisible());
    QCOMPARE(r.ValorDevuelto.toString(), QStringLiteral("1020"));
    QCOMPARE(r.Valores, QVariantList({QStringLiteral("Mastercard"), QStringLiteral("1020")}));
}

// Accepting with no current row closes the window and returns neither a value nor `Valores`.
void PruebaLibFrmCons3::aceptarSinSeleccion() {
    Ventana v;
    v.pedido.CampoDevuelto = QStringLiteral("Codigo");
    auto ventana = v.Abrir();
    ventana->ListView1->clearSelection();
    ventana->ListView1->setCurrentItem(nullptr);
    QTest::mouseClick(ventana->CmdAceptar, Qt::LeftButton);
    QVERIFY(!ventana->isVisible());
    QCOMPARE(ventana->Resultado().ValorDevuelto.toString(), QString());
    QVERIFY(ventana->Resultado().Valores.isEmpty());
}

// Cancelling ignores the selected row: nothing is returned and `Aceptada` is false.
void PruebaLibFrmCons3::cancelar() {
    Ventana v;
    v.pedido.CampoDevuelto = QStringLiteral("Codigo");
    auto ventana = v.Abrir();
    Elegir(ventana->ListView1, QStringLiteral("Visa"));
    QTest::mouseClick(ventana->CmdCancelar, Qt::LeftButton);
    QVERIFY(!ventana->isVisible());
    QVERIFY(!ventana->Resultado().Aceptada);
    QCOMPARE(ventana->Resultado().ValorDevuelto.toString(), QString());
}

void PruebaLibFrmCons3::casillasConValoresPorDefecto() {
    Ventana v;
    v.pedido.CheckBoxes = true;
    v.pedido.CampoDevuelto = QStringLiteral("Codigo");
    // Whole values only: "10" checks no row although "1010" contains it.
    v.pedido.ValoresDefault = QStringLiteral("1010|1060|10");
    auto ventana = v.Abrir();
    // Space toggles the current row: Mastercard on, Visa off.
    Elegir(ventana->ListView1, QStringLiteral("Mastercard"));
    QTest::keyClick(ventana->ListView1, Qt::Key_Space);
    Elegir(ventana->ListView1, QStringLiteral("Visa"));
    QTest::keyClick(ventana->ListView1, Qt::Key_Space);
    // Trace: the defaults check 1010 and 1060. The toggles turn on 1020 and turn off 1010. The
    // checked codes come back in list order, Mastercard before O'Higgins.
    QTest::mouseClick(ventana->CmdAceptar, Qt::LeftButton);
    QVERIFY(ventana->Resultado().Aceptada);
    QCOMPARE(ventana->Resultado().Valores,
             QVariantList({QStringLiteral("1020"), QStringLiteral("1060")}));
}

// With no `CampoDevuelto`, each checked row returns its first column, the description.
void PruebaLibFrmCons3::casillasSinCampoDevuelto() {
    Ventana v;
    v.pedido.CheckBoxes = true;
    auto ventana = v.Abrir();
    Elegir(ventana->ListView1, QStringLiteral("Narxanja"));
    QTest::keyClick(ventana->ListView1, Qt::Key_Space);
    QTest::keyClick(ventana->ListView1, Qt::Key_Return);
    QCOMPARE(ventana->Resultado().Valores, QVariantList({QStringLiteral("Narxanja")}));
}

// Typed text is appended to the box and matched as a case-insensitive prefix of the column. Trace:
// "vISA" finds Visa, then "vISA d" finds Visa Debito, and "vISA dzz" finds nothing.
void PruebaLibFrmCons3::busquedaEnLista() {
    Ventana v;
    auto ventana = v.Abrir();
    QTreeWidget* lista = ventana->ListView1;
    QTest::keyClicks(ventana->CmbSearch[0], QStringLiteral("vISA"));
    QCOMPARE(lista->currentItem()->text(0), QStringLiteral("Visa"));
    QTest::keyClicks(ventana->CmbSearch[0], QStringLiteral(" d"));
    QCOMPARE(lista->currentItem()->text(0), QStringLiteral("Visa Debito"));
    // No match: the selection stays where it was.
    QTest::keyClicks(ventana->CmbSearch[0], QStringLiteral("zz"));
    QCOMPARE(lista->currentItem()->text(0), QStringLiteral("Visa Debito"));
    // In the second column; the database is not asked again.
    const int sentencias = v.p.Sentencias.size();
    QTest::keyClicks(ventana->CmbSearch[1], QStringLiteral("103"));
    QCOMPARE(lista->currentItem()->text(0), QStringLiteral("Visa Debito"));
    QCOMPARE(v.p.Sentencias.size(), sentencias);
    // A printable key in the list goes to the search box of its column.
    ventana->CmbSearch[0]->clear();
    lista->setCurrentItem(lista->topLevelItem(0), 0);
    QTest::keyClicks(lista, QStringLiteral("O"));
    QCOMPARE(ventana->CmbSearch[0]->text(), QStringLiteral("O"));
    QCOMPARE(lista->currentItem()->text(0), QStringLiteral("O'Higgins"));
}

// In starts-with mode a trailing % is added, and in contains mode the text is wrapped in %. An
// operator's * becomes % in the box, _ becomes [_], and a quote is doubled. The condition is
// appended to the existing WHERE with `  and `.
void PruebaLibFrmCons3::busquedaEnBase_data() {
    QTest::addColumn<bool>("contiene");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("caja");
    QTest::addColumn<QString>("condicion");
    QTest::addColumn<QStringList>("filas");

    const QString base = QStringLiteral(
        "SELECT TOP 1000 Descripcion,Codigo FROM MA_CUENTAS WHERE MedioDePago='TJ'  and ");
    QTest::newRow("comienza") << false << "Vi"
                              << "Vi" << base + "Descripcion like 'Vi%' "
                              << QStringList{"Visa", "Visa Debito"};
    QTest::newRow("asterisco del operador")
        << false << "*deb"
        << "%deb" << base + "Descripcion like '%deb%' " << QStringList{"Visa Debito"};
    QTest::newRow("guion bajo literal")
        << false << "Nar_"
        << "Nar_" << base + "Descripcion like 'Nar[_]%' " << QStringList{"Nar_anja"};
    QTest::newRow("comilla") << false << "O'H"
                             << "O'H" << base + "Descripcion like 'O''H%' "
                             << QStringList{"O'Higgins"};
    // `like '%'` lists only rows whose description has a value, which here is all six.
    QTest::newRow("vacía: toda fila con valor")
        << false << ""
        << "" << base + "Descripcion like '%' "
        << QStringList{"Mastercard", "Nar_anja", "Narxanja", "O'Higgins", "Visa", "Visa Debito"};
    QTest::newRow("contiene") << true << "isa"
                              << "isa" << base + "Descripcion like '%isa%' "
                              << QStringList{"Visa", "Visa Debito"};
    QTest::newRow("contiene con comodines literales")
        << true << "r_a"
        << "r_a" << base + "Descripcion like '%r[_]a%' " << QStringList{"Nar_anja"};
    QTest::newRow("contiene, vacía")
        << true << ""
        << "" << base + "Descripcion like '%%' "
        << QStringList{"Mastercard", "Nar_anja", "Narxanja", "O'Higgins", "Visa", "Visa Debito"};
}

// The text is set directly, so no in-list search runs. F5 is then sent to the focused first box.
void PruebaLibFrmCons3::busquedaEnBase() {
    QFETCH(bool, contiene);
    QFETCH(QString, tecleado);
    QFETCH(QString, condicion);
    Ventana v;
    v.pedido.CfgUsaConsultaLIKE = contiene;
    auto ventana = v.Abrir();
    QLineEdit* caja = ventana->CmbSearch[0];
    caja->setFocus();
    caja->setText(tecleado);
    QTest::keyClick(caja, Qt::Key_F5);
    QTEST(caja->text(), "caja");
    // The ordering tail is kept after the added condition.
    QCOMPARE(ventana->SentenciaActual(), condicion + QStringLiteral("ORDER BY Descripcion"));
    QTEST(Columna(ventana->ListView1, 0), "filas");
}

// The initial filter is placed in the first box and already narrows the database query, so only
// Mastercard is listed. Nueva Busqueda restores the original statement and all six rows, and
// clears the box.
void PruebaLibFrmCons3::filtroInicialYNuevaBusqueda() {
    Ventana v;
    v.pedido.FiltroInicial = QStringLiteral("Mas");
    auto ventana = v.Abrir();
    QCOMPARE(ventana->CmbSearch[0]->text(), QStringLiteral("Mas"));
    QCOMPARE(Columna(ventana->ListView1, 0), QStringList{"Mastercard"});
    QTest::mouseClick(ventana->CmdNueva, Qt::LeftButton);
    QCOMPARE(ventana->SentenciaActual(), SentenciaCuentas);
    QCOMPARE(ventana->ListView1->topLevelItemCount(), 6);
    QCOMPARE(ventana->CmbSearch[0]->text(), QString());
}

// Emitting `sectionClicked` skips the mouse but runs the same sorting. Trace: sorting column 1
// puts 1010 first. The next click on column 0 sorts descending (Visa Debito first), and another
// click sorts ascending (Mastercard first).
void PruebaLibFrmCons3::ordenPorColumnaAlterna() {
    Ventana v;
    auto ventana = v.Abrir();
    QHeaderView* encabezado = ventana->ListView1->header();
    emit encabezado->sectionClicked(1);
    QCOMPARE(Columna(ventana->ListView1, 1).first(), QStringLiteral("1010"));
    emit encabezado->sectionClicked(0);
    QCOMPARE(Columna(ventana->ListView1, 0).first(), QStringLiteral("Visa Debito"));
    emit encabezado->sectionClicked(0);
    QCOMPARE(Columna(ventana->ListView1, 0).first(), QStringLiteral("Mastercard"));
}

// Each line of the widths file is a quoted statement and quoted pipe-separated widths, ending in
// CRLF. Only the line whose statement equals the window's SQL applies, so "OTRA" is skipped.
void PruebaLibFrmCons3::anchosGuardados() {
    Ventana v;
    QFile archivo(v.p.sesion.CarpetaPrograma + QStringLiteral("CONSULTASLEN.TSL"));
    QVERIFY(archivo.open(QIODevice::WriteOnly));
    archivo.write("\"OTRA\",\"10|10|\"\r\n\"" + SentenciaCuentas.toLatin1() + "\",\"150|70|\"\r\n");
    archivo.close();
    auto ventana = v.Abrir();
    QCOMPARE(ventana->ListView1->columnWidth(0), 150);
    QCOMPARE(ventana->ListView1->columnWidth(1), 70);
}

// Descriptions, dates and amounts are shown whole, and a wide window uses
// its width.
void PruebaLibFrmCons3::columnasAjustadasAlContenido() {
    Ventana v;
    QVERIFY(v.p.base.Cargar(QStringLiteral("V_MV_TARJETAS"),
                            QStringLiteral("ID|OBSERVACIONES|FECHAHORA|IMPORTE\n"
                                           "1|Cupón de la sucursal Rosario centro, cuotas sin "
                                           "interés|31/12/2024 23:59:58|1234567.89")));
    v.pedido.Sql =
        QStringLiteral("SELECT OBSERVACIONES, FECHAHORA, IMPORTE FROM V_MV_TARJETAS ORDER BY ID");
    v.pedido.OrdenarPorLwv = false;
    auto ventana = v.Abrir();
    // Widths are settled only once the window is laid out on screen, so measuring waits for it to
    // be exposed.
    QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
    QTreeWidget* lista = ventana->ListView1;
    QCOMPARE(lista->topLevelItemCount(), 1);
    const QFontMetrics metrica(lista->font());
    for (int c = 0; c < 3; ++c) {
        const QString texto = lista->topLevelItem(0)->text(c).trimmed();
        QVERIFY2(lista->columnWidth(c) > metrica.horizontalAdvance(texto), qPrintable(texto));
    }
    int total = 0;
    for (int c = 0; c < 3; ++c)
        total += lista->columnWidth(c);
    // The columns together must fill the visible width, allowing 2 pixels of slack.
    QVERIFY(total >= lista->viewport()->width() - 2);
}

// `ConsultaSearch` opens the window modally and does not return until it closes. The zero-delay
// timer fires inside that modal loop, finds the window and accepts. The generic statement for
// MA_CUENTAS starts with Codigo, so "1010" is in the first column.
void PruebaLibFrmCons3::desdeElServicio() {
    Ventana v;
    Lib_ClsCons3& consultas = Consultas(v.p.sesion);
    QTimer::singleShot(0, [] {
        auto* ventana = qobject_cast<Lib_FrmCons3*>(QApplication::activeModalWidget());
        QVERIFY(ventana);
        Elegir(ventana->ListView1, QStringLiteral("1010"));
        QTest::keyClick(ventana->ListView1, Qt::Key_Return);
    });
    consultas.CampoDevuelto = QStringLiteral("CODIGO");
    consultas.ConsultaSearch(QStringLiteral("MA_CUENTAS"), QStringLiteral("MEDIODEPAGO='TJ'"));
    QCOMPARE(consultas.ValorDevuelto.toString(), QStringLiteral("1010"));
    QVERIFY(consultas.Valores.has_value());
}

// The third header takes its name from NOM_PCLASE1 in the configuration. The answer Si is queued
// before F12 because the question is asked while the key is handled. The apostrophe in the
// description checks that the text reaches the question and the missing-stock record intact.
void PruebaLibFrmCons3::articulosFaltantesConF12() {
    Ventana v;
    QVERIFY(v.p.base.Cargar(QStringLiteral("V_MA_ARTICULOS"),
                            QStringLiteral("IDARTICULO|DESCRIPCION|PRECIO1\n"
                                           "A1|Llave D'Angelo|10\n"
                                           "A2|Tornillo|2")));
    QVERIFY(v.p.base.Cargar(QStringLiteral("ta_configuracion"),
                            QStringLiteral("CLAVE|VALOR\nNOM_PCLASE1|Mayorista")));
    v.p.sesion.gUsuarioLogeado = QStringLiteral("ANA");
    v.pedido.Sql = QStringLiteral("SELECT TOP 1000 DESCRIPCION,IDARTICULO,PRECIO1 FROM "
                                  "VT_MA_ARTICULOS WHERE SUSPENDIDO = 0 ORDER BY DESCRIPCION");
    auto ventana = v.Abrir();
    QCOMPARE(ventana->ListView1->headerItem()->text(2), QStringLiteral("Mayorista"));
    Elegir(ventana->ListView1, QStringLiteral("Llave D'Angelo"));
    v.p.base.dialogos.Respuestas << Vb::Si;
    QTest::keyClick(ventana->ListView1, Qt::Key_F12);
    const LlamadaDialogo pregunta = v.p.base.dialogos.Mensajes().first();
    QCOMPARE(pregunta.Titulo, QStringLiteral("Atención!"));
    QCOMPARE(
        pregunta.Texto,
        QStringLiteral("Desea informar el articulo Llave D'Angelo \r\ncomo un faltante de stock?"));
    QCOMPARE(v.p.base.Valor(QStringLiteral("SELECT IdArticulo || '/' || Descripcion || '/' || "
                                           "Usuario FROM V_MV_FALTANTES")),
             QStringLiteral("A1/Llave D'Angelo/ANA"));
    // The window stays open: F12 is not a choice.
    QVERIFY(ventana->isVisible());
}

// Supplies `main` and runs each private slot in declaration order.
QTEST_MAIN(PruebaLibFrmCons3)
#include "tst_lib_frmcons3.moc"
