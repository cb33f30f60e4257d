// The reception windows offscreen on a real database: the path grid's
// in-place editor, cell button and converter path writing their keys at
// once, the settlement path list read back and rewritten, the "-" and "."
// rows, and the windows' progress log and command bar.

#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "ArchivosDePrueba.h"
#include "FrmRecepcionCupon.h"
#include "FrmRecepcionCuponLiq.h"
#include "GrillaRutas.h"
#include "ListaRutas.h"
#include "ModGlobal.h"
#include "UtilKiv.h"

namespace {

// Fixture for the window tests with three business units and three accounts. The locales grid is
// expected to show only A001 and A002. Only the two accounts with MedioDePago TJ appear in the
// settlement grid, where 113003 comes before 113001.
struct Ventanas : SesionRecepcion {
    Ventanas() {
        base.Cargar(QStringLiteral("V_TA_UNIDADNEGOCIO"),
                    QStringLiteral("Codigo|Descripcion\nA001|CENTRO\nA002|PALERMO\nC001|CENTRAL"));
        base.Cargar(QStringLiteral("MA_CUENTAS"), QStringLiteral("Codigo|Descripcion|MedioDePago\n"
                                                                 "113001|TARJETA VISA|TJ\n"
                                                                 "113003|TARJETA NARANJA|TJ\n"
                                                                 "411001|VENTAS|"));
    }
    // Returns VALOR, ValorAux and Grupo of one configuration key joined by "|", or "<sin fila>"
    // when the key is absent. For example, "/loc/centr||DATOS" is a path in VALOR, an empty
    // ValorAux and the group DATOS.
    QString Clave(const QString& clave) {
        return Valor(
            QStringLiteral("SELECT VALOR, ValorAux, Grupo FROM ta_configuracion WHERE CLAVE = '") +
            clave + QLatin1Char('\''));
    }
    // Reads the settlement path list through ModGlobal::LeerParametro; the list is kept as
    // "account|path*" entries.
    QString Lista() {
        QString aux;
        ModGlobal::LeerParametro(sesion, QStringLiteral("RECEP_CUPON_UN_LIQ_Rutas"), &aux);
        return aux;
    }
};

// Texts of one column from top to bottom, with an empty string for a cell that has no item, so a
// row added empty shows as QString().
QStringList Columna(const QTableWidget* grilla, int columna) {
    QStringList textos;
    for (int fila = 0; fila < grilla->rowCount(); ++fila)
        textos << (grilla->item(fila, columna) ? grilla->item(fila, columna)->text() : QString());
    return textos;
}

// Gives the grid focus and makes the cell current, as a user's click would, before keys are sent
// to it.
void Elegir(QTableWidget* grilla, int fila, int columna) {
    grilla->setFocus();
    grilla->setCurrentCell(fila, columna);
}

} // namespace

// Offscreen tests of FrmRecepcionCupon and FrmRecepcionCuponLiq. Each window test builds its own
// Ventanas or SesionRecepcion fixture, so no database state passes from one test to the next.
class PruebaGrillaRutas : public QObject {
    Q_OBJECT
private slots:
    void listaDeRutas_data();
    void listaDeRutas();
    void localesCargaSusCarpetas();
    void localesEscribirYEnter();
    void localesEscapeNoCambiaLoGuardado();
    void dobleClicAbreConElTexto();
    void botonDeCeldaYConversor();
    void liquidacionIdaYVuelta();
    void liquidacionFilasConGuionYPunto();
    void liquidacionSinCuentasUnaFilaVacia();
    void botonDeCeldaSigueALaFilaActual();
    void nombresDeCuentaEnteros();
    void liquidacionRutasEnBlancoNoBorranLaLista();
    void registroSeVaciaCada500();
    void grabarConF2RecibeYAvisa();
    void fechaPropuestaYComillaFiltrada();
    void localesRecibeConLaVentana();
};

// Entries are "account|path" closed by "*". The last two rows show that a trailing entry with no
// "*", or with no "|" either, is dropped: "101|/a/Visa.txt*102|/b" yields only 101.
void PruebaGrillaRutas::listaDeRutas_data() {
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QStringList>("entradas");
    QTest::newRow("dos") << QStringLiteral("101|C:\\LIQ\\VISA.DBF*102|C:\\LIQ\\Naranja.txt*")
                         << QStringList{QStringLiteral("101=C:\\LIQ\\VISA.DBF"),
                                        QStringLiteral("102=C:\\LIQ\\Naranja.txt")};
    QTest::newRow("vacia") << QString() << QStringList{};
    QTest::newRow("ultima sin estrella") << QStringLiteral("101|/a/Visa.txt*102|/b")
                                         << QStringList{QStringLiteral("101=/a/Visa.txt")};
    QTest::newRow("ultima sin barra")
        << QStringLiteral("101|/a/Visa.txt*102") << QStringList{QStringLiteral("101=/a/Visa.txt")};
}

void PruebaGrillaRutas::listaDeRutas() {
    QFETCH(QString, lista);
    QFETCH(QStringList, entradas);
    QStringList leidas;
    for (const auto& [cuenta, ruta] : ListaRutas::Leer(lista))
        leidas << cuenta + QLatin1Char('=') + ruta;
    QCOMPARE(leidas, entradas);
    // Armar is checked to rebuild the text only where every entry survived Leer, since a dropped
    // trailing entry cannot come back.
    if (lista.endsWith(QLatin1Char('*')) || lista.isEmpty())
        QCOMPARE(ListaRutas::Armar(ListaRutas::Leer(lista)), lista);
    // Armar leaves out an entry whose path is only blanks and keeps the other path's surrounding
    // spaces as they are.
    QCOMPARE(ListaRutas::Armar({{QStringLiteral("1"), QStringLiteral("  ")},
                                {QStringLiteral("2"), QStringLiteral(" /x ")}}),
             QStringLiteral("2| /x *"));
}

void PruebaGrillaRutas::localesCargaSusCarpetas() {
    Ventanas v;
    ModGlobal::GrabarParametro(v.sesion, QStringLiteral("RECEP_CUPON_UN_A002"),
                               QStringLiteral("/locales/palermo"));
    ModGlobal::GrabarParametro(v.sesion, QStringLiteral("RECEP_CUPON_UN_IMPO_EXE"),
                               QStringLiteral("/opt/impo_kiv"));
    FrmRecepcionCupon ventana(v.sesion);
    QTableWidget* grilla = ventana.FrmConfig->MSFlexGrid1;
    // A002's stored folder shows in its row, while A001, with no key, shows a single blank; C001
    // is not listed.
    QCOMPARE(Columna(grilla, 0), (QStringList{QStringLiteral("A001"), QStringLiteral("A002")}));
    QCOMPARE(Columna(grilla, 1),
             (QStringList{QStringLiteral(" "), QStringLiteral("/locales/palermo")}));
    QCOMPARE(ventana.FrmConfig->TxtImpo->text(), QStringLiteral("/opt/impo_kiv"));
    QCOMPARE(ventana.SSTab1->tabText(1), QStringLiteral("&Configuracion"));
    QCOMPARE(
        ventana.FrmConfig->Label3->text(),
        QStringLiteral("Ruta de Acceso a la Información de tarjetas por cada punto de venta."));
}

void PruebaGrillaRutas::localesEscribirYEnter() {
    Ventanas v;
    FrmRecepcionCupon ventana(v.sesion);
    ventana.show();
    ventana.SSTab1->setCurrentIndex(1);
    QTableWidget* grilla = ventana.FrmConfig->MSFlexGrid1;
    Elegir(grilla, 0, 1);
    // A printable key typed on the path cell opens TxtEdit already holding that character, so the
    // path begins with "/".
    QTest::keyClicks(grilla, QStringLiteral("/"));
    QLineEdit* editor = ventana.FrmConfig->TxtEdit;
    QVERIFY(editor->isVisible());
    QTest::keyClicks(editor, QStringLiteral("loc/centr"));
    // Each key writes what the editor held before it.
    QCOMPARE(v.Clave(QStringLiteral("RECEP_CUPON_UN_A001")), QStringLiteral("/loc/cent||DATOS"));
    // Return closes the editor and stores the complete text in both the cell and the key.
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(!editor->isVisible());
    QCOMPARE(grilla->item(0, 1)->text(), QStringLiteral("/loc/centr"));
    QCOMPARE(v.Clave(QStringLiteral("RECEP_CUPON_UN_A001")), QStringLiteral("/loc/centr||DATOS"));

    // Leaving by the arrow keys keeps the last character too.
    Elegir(grilla, 1, 1);
    QTest::keyClicks(grilla, QStringLiteral("/"));
    QTest::keyClicks(editor, QStringLiteral("p"));
    // Up leaves the editor and moves to row 0, while A002 keeps the whole "/p".
    QTest::keyClick(editor, Qt::Key_Up);
    QCOMPARE(grilla->currentRow(), 0);
    QCOMPARE(v.Clave(QStringLiteral("RECEP_CUPON_UN_A002")), QStringLiteral("/p||DATOS"));
}

void PruebaGrillaRutas::localesEscapeNoCambiaLoGuardado() {
    Ventanas v;
    ModGlobal::GrabarParametro(v.sesion, QStringLiteral("RECEP_CUPON_UN_A001"),
                               QStringLiteral("/antes"));
    FrmRecepcionCupon ventana(v.sesion);
    ventana.show();
    ventana.SSTab1->setCurrentIndex(1);
    QTableWidget* grilla = ventana.FrmConfig->MSFlexGrid1;
    Elegir(grilla, 0, 1);
    // Typing opens the editor. Escape then hides it without closing the window, and neither the
    // cell nor the stored key changes.
    QTest::keyClicks(grilla, QStringLiteral("xyz"));
    QTest::keyClick(ventana.FrmConfig->TxtEdit, Qt::Key_Escape);
    QVERIFY(!ventana.FrmConfig->TxtEdit->isVisible());
    QVERIFY(ventana.isVisible());
    QCOMPARE(grilla->item(0, 1)->text(), QStringLiteral("/antes"));
    QCOMPARE(v.Clave(QStringLiteral("RECEP_CUPON_UN_A001")), QStringLiteral("/antes||DATOS"));
}

void PruebaGrillaRutas::dobleClicAbreConElTexto() {
    Ventanas v;
    // The settlement list is written into ValorAux with an empty VALOR, as the later Clave check
    // of RECEP_CUPON_UN_LIQ_RUTAS shows.
    ModGlobal::GrabarParametro(v.sesion, QStringLiteral("RECEP_CUPON_UN_LIQ_Rutas"), QString(),
                               QStringLiteral("113001|/liq/Visa.txt*"));
    FrmRecepcionCuponLiq ventana(v.sesion);
    ventana.show();
    ventana.SSTab1->setCurrentIndex(1);
    QTableWidget* grilla = ventana.FrmConfig->MSFlexGrid1;
    // Accounts by description: NARANJA before VISA.
    Elegir(grilla, 1, 2);
    const QRect celda = grilla->visualRect(grilla->model()->index(1, 2));
    // A single click comes first, then the double click on the same cell's centre. The editor
    // opens holding the stored path with the cursor after its last character, and the cell button
    // shows beside it.
    QTest::mouseClick(grilla->viewport(), Qt::LeftButton, {}, celda.center());
    QTest::mouseDClick(grilla->viewport(), Qt::LeftButton, {}, celda.center());
    QLineEdit* editor = ventana.FrmConfig->TxtEdit;
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->text(), QStringLiteral("/liq/Visa.txt"));
    QCOMPARE(editor->cursorPosition(), editor->text().size());
    QVERIFY(ventana.FrmConfig->CmdBuscar2->isVisible());
}

void PruebaGrillaRutas::botonDeCeldaYConversor() {
    Ventanas v;
    FrmRecepcionCupon locales(v.sesion);
    locales.show();
    Elegir(locales.FrmConfig->MSFlexGrid1, 1, 1);
    // The test dialogs hand back the queued file as the user's choice. On the locales grid only
    // its folder is kept, with a trailing "/", and PAQU0101.DBF is dropped.
    v.base.dialogos.Archivos.enqueue(QStringLiteral("/locales/palermo/PAQU0101.DBF"));
    QTest::mouseClick(locales.FrmConfig->CmdBuscar2, Qt::LeftButton);
    QCOMPARE(v.Clave(QStringLiteral("RECEP_CUPON_UN_A002")),
             QStringLiteral("/locales/palermo/||DATOS"));
    QCOMPARE(locales.FrmConfig->MSFlexGrid1->item(1, 1)->text(),
             QStringLiteral("/locales/palermo/"));
    v.base.dialogos.Archivos.enqueue(QStringLiteral("/opt/kiv/impo_kiv"));
    // CmdBuscar1 keeps the whole chosen path as the converter.
    QTest::mouseClick(locales.FrmConfig->CmdBuscar1, Qt::LeftButton);
    QCOMPARE(v.Clave(QStringLiteral("RECEP_CUPON_UN_IMPO_EXE")),
             QStringLiteral("/opt/kiv/impo_kiv||DATOS"));
    // Llamadas records each dialog opened; the first was the file dialog titled "Buscar Archivos".
    const auto llamadas = v.base.dialogos.Llamadas;
    QCOMPARE(llamadas.first().Tipo, QStringLiteral("Archivo"));
    QCOMPARE(llamadas.first().Titulo, QStringLiteral("Buscar Archivos"));

    FrmRecepcionCuponLiq liquidacion(v.sesion);
    liquidacion.show();
    Elegir(liquidacion.FrmConfig->MSFlexGrid1, 0, 2);
    v.base.dialogos.Archivos.enqueue(QStringLiteral("/liq/ARGENCAR.DBF"));
    // On the settlement grid the chosen file is kept whole, under row 0's account 113003.
    QTest::mouseClick(liquidacion.FrmConfig->CmdBuscar2, Qt::LeftButton);
    QCOMPARE(v.Lista(), QStringLiteral("113003|/liq/ARGENCAR.DBF*"));
    QLineEdit* impo = liquidacion.FrmConfig->TxtImpo;
    impo->setFocus();
    impo->setText(QStringLiteral("/opt/kiv/impo_kiv"));
    // Return in TxtImpo stores the settlement window's converter path under its own key,
    // RECEP_CUPON_UN_LIQ_PAQUEDBF.
    QTest::keyClick(impo, Qt::Key_Return);
    QCOMPARE(v.Clave(QStringLiteral("RECEP_CUPON_UN_LIQ_PAQUEDBF")),
             QStringLiteral("/opt/kiv/impo_kiv||DATOS"));
}

void PruebaGrillaRutas::liquidacionIdaYVuelta() {
    Ventanas v;
    ModGlobal::GrabarParametro(v.sesion, QStringLiteral("RECEP_CUPON_UN_LIQ_Rutas"), QString(),
                               QStringLiteral("113001|/liq/VISA.DBF*999|/liq/vieja.txt*"));
    FrmRecepcionCuponLiq ventana(v.sesion);
    ventana.show();
    ventana.SSTab1->setCurrentIndex(1);
    QTableWidget* grilla = ventana.FrmConfig->MSFlexGrid1;
    // Column 0 holds the account code and is hidden, column 1 the description, and column 2 the
    // path, which is empty for NARANJA because it had no entry.
    QCOMPARE(Columna(grilla, 0), (QStringList{QStringLiteral("113003"), QStringLiteral("113001")}));
    QCOMPARE(Columna(grilla, 1),
             (QStringList{QStringLiteral("TARJETA NARANJA"), QStringLiteral("TARJETA VISA")}));
    QCOMPARE(Columna(grilla, 2), (QStringList{QString(), QStringLiteral("/liq/VISA.DBF")}));
    QVERIFY(grilla->isColumnHidden(0));
    Elegir(grilla, 0, 2);
    QTest::keyClicks(grilla, QStringLiteral("/"));
    QTest::keyClicks(ventana.FrmConfig->TxtEdit, QStringLiteral("liq/Naranja.txt"));
    QTest::keyClick(ventana.FrmConfig->TxtEdit, Qt::Key_Return);
    // The account that is no longer a card account is dropped.
    QCOMPARE(v.Lista(), QStringLiteral("113003|/liq/Naranja.txt*113001|/liq/VISA.DBF*"));
    // The upper-case key finds the same list, with VALOR empty and the list in ValorAux.
    QCOMPARE(v.Clave(QStringLiteral("RECEP_CUPON_UN_LIQ_RUTAS")),
             QStringLiteral("|113003|/liq/Naranja.txt*113001|/liq/VISA.DBF*|DATOS"));

    FrmRecepcionCuponLiq otra(v.sesion);
    // A second window, built without being shown, reads the rewritten list back into its grid.
    QCOMPARE(Columna(otra.FrmConfig->MSFlexGrid1, 2),
             (QStringList{QStringLiteral("/liq/Naranja.txt"), QStringLiteral("/liq/VISA.DBF")}));
}

void PruebaGrillaRutas::liquidacionFilasConGuionYPunto() {
    Ventanas v;
    FrmRecepcionCuponLiq ventana(v.sesion);
    ventana.show();
    ventana.SSTab1->setCurrentIndex(1);
    QTableWidget* grilla = ventana.FrmConfig->MSFlexGrid1;
    Elegir(grilla, 0, 2);
    // "-" inserts an empty row below the current one without opening the editor, giving three rows
    // with the middle one empty.
    QTest::keyClick(grilla, Qt::Key_Minus);
    QCOMPARE(Columna(grilla, 0),
             (QStringList{QStringLiteral("113003"), QString(), QStringLiteral("113001")}));
    QVERIFY(!ventana.FrmConfig->TxtEdit->isVisible());
    Elegir(grilla, 0, 2);
    // "." on row 0 deletes that row, NARANJA, which leaves the empty row first.
    QTest::keyClick(grilla, Qt::Key_Period);
    QCOMPARE(Columna(grilla, 0), (QStringList{QString(), QStringLiteral("113001")}));
    // Neither key writes any configuration row, so the count stays 0.
    QCOMPARE(v.Valor(QStringLiteral("SELECT COUNT(*) FROM ta_configuracion")), QStringLiteral("0"));
    // The description column takes no typed keys.
    Elegir(grilla, 1, 1);
    QTest::keyClicks(grilla, QStringLiteral("x"));
    QVERIFY(!ventana.FrmConfig->TxtEdit->isVisible());
    QCOMPARE(grilla->item(1, 1)->text(), QStringLiteral("TARJETA VISA"));
}

// "." removes the current row: ".." stands beside the row that is current
// now, and goes away with the last row of all.
void PruebaGrillaRutas::botonDeCeldaSigueALaFilaActual() {
    Ventanas v;
    FrmRecepcionCuponLiq ventana(v.sesion);
    ventana.show();
    ventana.SSTab1->setCurrentIndex(1);
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    GrillaRutas* config = ventana.FrmConfig;
    QTableWidget* grilla = config->MSFlexGrid1;
    QCOMPARE(grilla->rowCount(), 2);
    // Maps the centre of CmdBuscar2 from the config widget's coordinates into the viewport and
    // asks which row lies there, so the test sees which row the button stands beside.
    const auto filaDelBoton = [&] {
        const QPoint centro = config->CmdBuscar2->geometry().center();
        return grilla->rowAt(grilla->viewport()->mapFrom(config, centro).y());
    };
    Elegir(grilla, 0, 2);
    QVERIFY(config->CmdBuscar2->isVisible());
    QCOMPARE(filaDelBoton(), 0);
    QTest::keyClick(grilla, Qt::Key_Minus);
    QCOMPARE(grilla->rowCount(), 3);
    Elegir(grilla, 1, 2);
    QCOMPARE(filaDelBoton(), 1);
    // With three rows and row 1 current, "." leaves two rows; row 1 stays current and the button
    // follows it.
    QTest::keyClick(grilla, Qt::Key_Period);
    QCOMPARE(grilla->rowCount(), 2);
    QCOMPARE(grilla->currentRow(), 1);
    QCOMPARE(filaDelBoton(), 1);
    Elegir(grilla, 0, 2);
    QTest::keyClick(grilla, Qt::Key_Period);
    QCOMPARE(grilla->rowCount(), 1);
    QCOMPARE(grilla->currentRow(), 0);
    QVERIFY(config->CmdBuscar2->isVisible());
    QCOMPARE(filaDelBoton(), 0);
    // Deleting the last remaining row leaves no row, and the button is hidden.
    QTest::keyClick(grilla, Qt::Key_Period);
    QCOMPARE(grilla->rowCount(), 0);
    QVERIFY(!config->CmdBuscar2->isVisible());
}

// F4's account names are shown whole, however long.
void PruebaGrillaRutas::nombresDeCuentaEnteros() {
    Ventanas v;
    // Adds a third card account whose long description must fit whole in column 1.
    QVERIFY(v.base.Cargar(QStringLiteral("MA_CUENTAS"),
                          QStringLiteral("Codigo|Descripcion|MedioDePago\n"
                                         "113009|TARJETA AMERICAN EXPRESS CORPORATE GOLD|TJ")));
    FrmRecepcionCuponLiq ventana(v.sesion);
    ventana.show();
    ventana.SSTab1->setCurrentIndex(1);
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    QTableWidget* grilla = ventana.FrmConfig->MSFlexGrid1;
    const QList<QTableWidgetItem*> items = grilla->findItems(
        QStringLiteral("TARJETA AMERICAN EXPRESS CORPORATE GOLD"), Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    // Column 1 is at least as wide as the font needs for the whole description.
    QVERIFY(grilla->columnWidth(1) >=
            grilla->fontMetrics().horizontalAdvance(items.first()->text()));
    // The path column takes the rest of the width.
    QVERIFY(grilla->columnViewportPosition(2) + grilla->columnWidth(2) >=
            grilla->viewport()->width() - 2);
}

void PruebaGrillaRutas::liquidacionSinCuentasUnaFilaVacia() {
    // No accounts are loaded here, yet the settlement grid still shows one row.
    SesionRecepcion p;
    FrmRecepcionCuponLiq ventana(p.sesion);
    QCOMPARE(ventana.FrmConfig->MSFlexGrid1->rowCount(), 1);
    // The label and title differ from those of the locales window checked in
    // localesCargaSusCarpetas and fechaPropuestaYComillaFiltrada.
    QCOMPARE(ventana.FrmConfig->Label3->text(),
             QStringLiteral("Ruta de Acceso a la Información de tarjetas de Crédito."));
    QCOMPARE(ventana.windowTitle(), QStringLiteral("Recepcion de Liquidación de cupones"));
}

void PruebaGrillaRutas::liquidacionRutasEnBlancoNoBorranLaLista() {
    Ventanas v;
    ModGlobal::GrabarParametro(v.sesion, QStringLiteral("RECEP_CUPON_UN_LIQ_Rutas"), QString(),
                               QStringLiteral("113001|/liq/VISA.DBF*"));
    FrmRecepcionCuponLiq ventana(v.sesion);
    ventana.show();
    ventana.SSTab1->setCurrentIndex(1);
    QTableWidget* grilla = ventana.FrmConfig->MSFlexGrid1;
    Elegir(grilla, 1, 2);
    QTest::keyClick(grilla, Qt::Key_Return);
    QLineEdit* editor = ventana.FrmConfig->TxtEdit;
    QVERIFY(editor->isVisible());
    editor->clear();
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(grilla->item(1, 2)->text(), QString());
    QCOMPARE(v.Lista(), QStringLiteral("113001|/liq/VISA.DBF*"));
}

void PruebaGrillaRutas::registroSeVaciaCada500() {
    SesionRecepcion p;
    FrmRecepcionCuponLiq ventana(p.sesion);
    // 500 lines fill the log as 501 blocks: an empty first block followed by one block per line.
    for (int i = 1; i <= 500; ++i)
        ventana.Info(QStringLiteral("linea %1").arg(i));
    // Lines reach the text box together, at the latest once events run.
    QTRY_COMPARE(ventana.TxtInfo->blockCount(), 501);
    QVERIFY(ventana.TxtInfo->toPlainText().endsWith(QStringLiteral("\nlinea 499\nlinea 500")));
    // The 501st line clears the box and starts it again with just that line after a newline.
    // Label2 shows the latest line, and the test expects LineasInfo back at 0.
    ventana.Info(QStringLiteral("linea 501"));
    QTRY_COMPARE(ventana.TxtInfo->toPlainText(), QStringLiteral("\nlinea 501"));
    QCOMPARE(ventana.Label2->text(), QStringLiteral("linea 501"));
    QCOMPARE(ventana.LineasInfo, 0);
}

void PruebaGrillaRutas::grabarConF2RecibeYAvisa() {
    Ventanas v;
    const QString ruta = v.base.Carpeta() + QStringLiteral("/Visa.txt");
    // One 113-character line with each text at its 1-based column. The checks below find its date
    // and card number in the log and an amount of 10 in V_MV_TARJETAS.
    QVERIFY(EscribirTexto(ruta, {LineaFija(113, {{6, QStringLiteral("20070622")},
                                                 {57, QStringLiteral("4509950012345678")},
                                                 {81, QStringLiteral("20070705")},
                                                 {97, QStringLiteral("000010,00")},
                                                 {112, QStringLiteral(" 1")}})}));
    // The list points account 113001 at that file, so F2 has one file to receive.
    ModGlobal::GrabarParametro(v.sesion, QStringLiteral("RECEP_CUPON_UN_LIQ_Rutas"), QString(),
                               QStringLiteral("113001|") + ruta + QLatin1Char('*'));
    FrmRecepcionCuponLiq ventana(v.sesion);
    ventana.show();
    QSignalSpy recibida(&ventana, &FrmRecepcionCuponLiq::LiquidacionRecibida);
    // F2 receives the list's file: the LiquidacionRecibida signal fires once and the single
    // message is "PROCESO FINALIZADO".
    QTest::keyClick(&ventana, Qt::Key_F2);
    QCOMPARE(recibida.size(), 1);
    QCOMPARE(v.base.dialogos.UnicoMensaje(), QStringLiteral("PROCESO FINALIZADO"));
    QCOMPARE(v.Valor(QStringLiteral("SELECT CUENTA, IMPORTE FROM V_MV_TARJETAS")),
             QStringLiteral("113001|10"));
    QVERIFY(ventana.TxtInfo->toPlainText().contains(
        QStringLiteral("Reg:1 22/06/2007 4509950012345678")));
    // The command bar still reports grabarenabled() true after the run.
    QVERIFY(ventana.UtilKiv1->grabarenabled());
    // Right after F2 the next key is only recorded: Esc does not close.
    QTest::keyClick(&ventana, Qt::Key_Escape);
    QVERIFY(ventana.isVisible());
    QTest::keyClick(&ventana, Qt::Key_Escape);
    QVERIFY(!ventana.isVisible());
}

void PruebaGrillaRutas::fechaPropuestaYComillaFiltrada() {
    Ventanas v;
    // The only transmission row, of type C, has FECHA_DESDE 28/02/2008, and the window proposes
    // 29/02/2008.
    QVERIFY(v.base.Cargar(QStringLiteral("MV_TRANSMISIONES"),
                          QStringLiteral("TIPO|TRANSMISION|FECHA_DESDE\nC|3|28/02/2008")));
    FrmRecepcionCupon ventana(v.sesion);
    QCOMPARE(ventana.txtFields[0]->text(), QStringLiteral("29/02/2008"));
    QCOMPARE(ventana.windowTitle(), QStringLiteral("Recepcion de cupones de Locales"));
    ventana.show();
    ventana.txtFields[0]->setFocus();
    ventana.txtFields[0]->clear();
    // A typed apostrophe is replaced by an acute accent as it is entered, so "1'2" shows as "1´2".
    QTest::keyClicks(ventana.txtFields[0], QStringLiteral("1'2"));
    QCOMPARE(ventana.txtFields[0]->text(), QStringLiteral("1´2"));
    // A wrong date stops before anything is prepared.
    QTest::mouseClick(ventana.UtilKiv1->Boton(QStringLiteral("GRABAR")), Qt::LeftButton);
    // The text "1´2" is rejected with the date message, and the first tab stays current.
    QCOMPARE(v.base.dialogos.UnicoMensaje(), QStringLiteral("La fecha ingresada es incorrecta"));
    QCOMPARE(ventana.SSTab1->currentIndex(), 0);
}

void PruebaGrillaRutas::localesRecibeConLaVentana() {
    Ventanas v;
    // Marks account 113001 with the card code VI, the same text the dBase record carries in
    // CODTARJ.
    v.sesion.db.EjecutaConsultaSQL(
        QStringLiteral("UPDATE MA_CUENTAS SET CodTarjeta_ConcAuto = 'VI' WHERE Codigo = '113001'"));
    const QString conversor = v.base.Carpeta() + QStringLiteral("/conv/impo_kiv");
    QDir().mkpath(v.base.Carpeta() + QStringLiteral("/conv"));
    // The program at the path the FENDRAL_IMPO_KIV macro gives is copied into the test folder, and
    // RECEP_CUPON_UN_IMPO_EXE points to that copy.
    QVERIFY(QFile::copy(QStringLiteral(FENDRAL_IMPO_KIV), conversor));
    const QString local = v.base.Carpeta() + QStringLiteral("/centro");
    // One dBase record in A001's folder. The numeric and date fields go through EscribirDbf's
    // typed writers, and the rest go as Windows-1252 text.
    QVERIFY(EscribirDbf(local + QStringLiteral("/PAQU0315.DBF"),
                        {{"TIPO", 'C', 3},
                         {"NUMTARJ", 'C', 16},
                         {"IMPORTE", 'N', 9, 2},
                         {"FECHA", 'D', 8},
                         {"HORA", 'C', 8},
                         {"NUMCUPON", 'C', 6},
                         {"CODTARJ", 'C', 10},
                         {"CUOTAS", 'N', 3},
                         {"AUTORIZ", 'C', 6}},
                        {{"RTA", "4509950012345678", "99.9", "20260315", "09:00:00", "000001", "VI",
                          "1", "123456"}}));
    ModGlobal::GrabarParametro(v.sesion, QStringLiteral("RECEP_CUPON_UN_IMPO_EXE"), conversor);
    ModGlobal::GrabarParametro(v.sesion, QStringLiteral("RECEP_CUPON_UN_A001"), local);
    FrmRecepcionCupon ventana(v.sesion);
    ventana.show();
    QSignalSpy recibidos(&ventana, &FrmRecepcionCupon::CuponesRecibidos);
    // The date field is filled with 15 March of the running year before GRABAR is pressed.
    ventana.txtFields[0]->setText(QStringLiteral("15/03/") +
                                  QString::number(QDate::currentDate().year()));
    QTest::mouseClick(ventana.UtilKiv1->Boton(QStringLiteral("GRABAR")), Qt::LeftButton);
    // The run is shown to go through by one CuponesRecibidos signal, the final message and label,
    // the record in the log, and one V_MV_TARJETAS row for account 113001 with amount 99.9.
    QCOMPARE(recibidos.size(), 1);
    QCOMPARE(v.base.dialogos.UnicoMensaje(), QStringLiteral("PROCESO FINALIZADO"));
    QCOMPARE(ventana.LblMensaje->text(), QStringLiteral("Proceso Finalizado..."));
    QVERIFY(ventana.TxtInfo->toPlainText().contains(QStringLiteral("4509950012345678 15/03/2026")));
    QCOMPARE(v.Valor(QStringLiteral("SELECT CUENTA, UNEGOCIO, IMPORTE FROM V_MV_TARJETAS")),
             QStringLiteral("113001|A1|99.9"));
}

// A full application main, since these tests build and show widgets.
QTEST_MAIN(PruebaGrillaRutas)
#include "tst_grillarutas.moc"
