// The spreadsheet export: a real .xlsx file, read back from its XML parts.

#include <QAction>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "DialogosGuion.h"
#include "GrillaDePrueba.h"
#include "GrillaFlex.h"
#include "ModExportarExcel.h"
#include "Vb.h"

namespace {

// Prints the first sheet: one line per row ("r<n>" then the cells as
// "<column letter>=<text>"), then per header cell its fill, font colour and
// border, then per column its width.
const char* const LectorXlsx = R"(
import sys, zipfile, xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
z = zipfile.ZipFile(sys.argv[1])
compartidos = []
if 'xl/sharedStrings.xml' in z.namelist():
    for si in ET.fromstring(z.read('xl/sharedStrings.xml')).findall('m:si', ns):
        compartidos.append(''.join(t.text or '' for t in si.iter('{%s}t' % ns['m'])))
estilos = ET.fromstring(z.read('xl/styles.xml'))
rellenos = estilos.findall('m:fills/m:fill', ns)
fuentes = estilos.findall('m:fonts/m:font', ns)
bordes = estilos.findall('m:borders/m:border', ns)
xfs = estilos.findall('m:cellXfs/m:xf', ns)
hoja = ET.fromstring(z.read('xl/worksheets/sheet1.xml'))
formatos = []
for fila in hoja.findall('m:sheetData/m:row', ns):
    celdas = []
    for c in fila.findall('m:c', ns):
        v = c.find('m:v', ns)
        texto = compartidos[int(v.text)] if c.get('t') == 's' and v is not None else (v.text if v is not None else '')
        ref = ''.join(ch for ch in c.get('r') if ch.isalpha())
        celdas.append(ref + '=' + texto)
        if fila.get('r') == '1':
            xf = xfs[int(c.get('s', '0'))]
            fg = rellenos[int(xf.get('fillId'))].find('m:patternFill/m:fgColor', ns)
            color = fuentes[int(xf.get('fontId'))].find('m:color', ns)
            borde = bordes[int(xf.get('borderId'))].find('m:left', ns)
            formatos.append('f ' + ref + ' ' + (fg.get('rgb') if fg is not None else '-') + ' ' +
                            (color.get('rgb') if color is not None else '-') + ' ' +
                            (borde.get('style') if borde is not None and borde.get('style') else '-'))
    print('r' + fila.get('r') + '|' + '|'.join(celdas))
for f in formatos:
    print(f)
for col in hoja.findall('m:cols/m:col', ns):
    print('c %s %s' % (col.get('min'), col.get('width')))
)";

// Runs python3 with the reader script and the file path as its argument. On a timeout of 60
// seconds or a non-zero exit, it returns a single "error: " line with the script's stderr, so the
// comparisons fail showing why.
QStringList LeerPlanilla(const QString& ruta) {
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(LectorXlsx), ruta});
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return {QStringLiteral("error: ") + QString::fromUtf8(python.readAllStandardError())};
    return QString::fromUtf8(python.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Each data cell as "<ref> <kind> <value> <number format>" (kind: n number,
// s text), then "hoja <name>" and "fija <rows frozen>".
const char* const LectorTipos = R"(
import sys, zipfile, xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
z = zipfile.ZipFile(sys.argv[1])
compartidos = []
if 'xl/sharedStrings.xml' in z.namelist():
    for si in ET.fromstring(z.read('xl/sharedStrings.xml')).findall('m:si', ns):
        compartidos.append(''.join(t.text or '' for t in si.iter('{%s}t' % ns['m'])))
estilos = ET.fromstring(z.read('xl/styles.xml'))
codigos = {int(f.get('numFmtId')): f.get('formatCode') for f in estilos.findall('m:numFmts/m:numFmt', ns)}
codigos.setdefault(49, '@')
xfs = estilos.findall('m:cellXfs/m:xf', ns)
hoja = ET.fromstring(z.read('xl/worksheets/sheet1.xml'))
for fila in hoja.findall('m:sheetData/m:row', ns):
    if fila.get('r') == '1':
        continue
    for c in fila.findall('m:c', ns):
        v = c.find('m:v', ns)
        if v is None:
            continue
        tipo = c.get('t', 'n')
        valor = compartidos[int(v.text)] if tipo == 's' else v.text
        formato = codigos.get(int(xfs[int(c.get('s', '0'))].get('numFmtId', '0')), 'General')
        print('%s %s %s %s' % (c.get('r'), tipo, valor, formato))
libro = ET.fromstring(z.read('xl/workbook.xml'))
print('hoja ' + libro.find('m:sheets/m:sheet', ns).get('name'))
panel = hoja.find('m:sheetViews/m:sheetView/m:pane', ns)
print('fija ' + (panel.get('ySplit') + ' ' + panel.get('state') if panel is not None else '-'))
)";

// Same as LeerPlanilla but for any script, so either reader can be used.
QStringList Leer(const char* guion, const QString& ruta) {
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(guion), ruta});
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return {QStringLiteral("error: ") + QString::fromUtf8(python.readAllStandardError())};
    return QString::fromUtf8(python.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Keeps the lines starting with the prefix, in their order. "r" selects rows, "f" header formats
// and "c " column widths.
QStringList Filtrar(const QStringList& lineas, const QString& prefijo) {
    QStringList elegidas;
    for (const QString& l : lineas)
        if (l.startsWith(prefijo))
            elegidas << l;
    return elegidas;
}

} // namespace

// Each test writes a real .xlsx file into a temporary folder and checks it through the Python
// readers above. The scripted Dialogos records what the export asked for and opened.
class PruebaExportarExcel : public QObject {
    Q_OBJECT
private slots:
    void exportaLaPaginaDeLaGrilla();
    void columnasOcultasYAnchos();
    void archivoImposibleSeAvisa();
    void celdasSegunElTipoDelCampo();
    void fechasConHora();
    void sinVisorSeDiceDondeQuedo();
};

// The paged grid's button: ordinal column and fields, not the hidden key;
// the progress window and the viewer are asked through Dialogos.
void PruebaExportarExcel::exportaLaPaginaDeLaGrilla() {
    // Three rows with a page size of 2, so only the first page, with rows 1 and 2, is exported.
    // The "&" and "<" in row 2 must survive the file's XML unchanged.
    GrillaDePrueba g;
    QVERIFY(g.base.Cargar(QStringLiteral("V_MV_TARJETAS"),
                          QStringLiteral("ID | NROSOCIO | IMPORTE | FECHAHORA\n"
                                         "1 | S-1 | 10.5 | 02/01/2024\n"
                                         "2 | Peña & Cía <2> | 20 | 03/01/2024\n"
                                         "3 | S-3 | 30 | 04/01/2024\n")));
    g.Cargar(QStringLiteral("SELECT NROSOCIO, IMPORTE, FECHAHORA FROM V_MV_TARJETAS"), 2);
    QTemporaryDir carpeta;
    g.grilla->SetCarpetaPlanillas(carpeta.path());
    g.grilla->PresionarBoton(QStringLiteral("excel"));

    // The file lands in the chosen folder, with a name starting with the table name and the .xlsx
    // extension.
    const QString ruta = g.grilla->UltimaPlanilla();
    QVERIFY(QFileInfo(ruta).absolutePath() == QFileInfo(carpeta.path()).absoluteFilePath());
    QVERIFY2(QFileInfo(ruta).fileName().startsWith(QStringLiteral("V_MV_TARJETAS_")),
             qPrintable(ruta));
    QVERIFY(ruta.endsWith(QStringLiteral(".xlsx")));
    QCOMPARE(g.dialogos.DocumentosAbiertos, QStringList{ruta});
    // The progress window is opened first, and then its first advance is reported, with "Espere
    // Por Favor|" as the text.
    QCOMPARE(g.dialogos.Llamadas.front().Tipo, QStringLiteral("Progreso"));
    QCOMPARE(g.dialogos.Llamadas.front().Titulo, QStringLiteral("Exportando a Excel"));
    QCOMPARE(g.dialogos.Llamadas.at(1).Tipo, QStringLiteral("Avance"));
    QCOMPARE(g.dialogos.Llamadas.at(1).Titulo, QStringLiteral("Exportando a Excel"));
    QCOMPARE(g.dialogos.Llamadas.at(1).Texto, QStringLiteral("Espere Por Favor|"));

    const QStringList hoja = LeerPlanilla(ruta);
    // The header of the ordinal column is empty. Dates are day counts: 02/01/2024 is 45293 and
    // 03/01/2024 is 45294.
    QCOMPARE(Filtrar(hoja, QStringLiteral("r")),
             (QStringList{"r1|A=|B=NROSOCIO|C=IMPORTE|D=FECHAHORA", "r2|A=1|B=S-1|C=10.5|D=45293",
                          "r3|A=2|B=Peña & Cía <2>|C=20|D=45294"}));
    QCOMPARE(Filtrar(hoja, QStringLiteral("f")),
             (QStringList{"f A FFC0C0C0 FF0000FF thin", "f B FFC0C0C0 FF0000FF thin",
                          "f C FFC0C0C0 FF0000FF thin", "f D FFC0C0C0 FF0000FF thin"}));
}

// Columns with width 0 and 40 are left out, so only grid columns 0, 1 and 4 are written, as A, B
// and C. The all-empty second data row produces no row line.
void PruebaExportarExcel::columnasOcultasYAnchos() {
    DialogosGuion dialogos;
    GrillaFlex grilla;
    grilla.CargarFilas({"", "A", "B", "C", "D"},
                       {{"1", "a1", "b1", "c1", "d1"}, {"", "", "", "", ""}});
    grilla.SetColWidth(0, 900);
    grilla.SetColWidth(1, 1800);
    grilla.SetColWidth(2, 0);
    grilla.SetColWidth(3, 40);
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("prueba.xlsx"));
    QVERIFY(ModExportarExcel::ExportarGrilla(grilla, false, dialogos, ruta));
    const QStringList hoja = LeerPlanilla(ruta);
    QCOMPARE(Filtrar(hoja, QStringLiteral("r")),
             (QStringList{"r1|A=|B=A|C=D", "r2|A=1|B=a1|C=d1"}));
    const QStringList anchos = Filtrar(hoja, QStringLiteral("c "));
    // One width entry per exported column, three in all.
    QCOMPARE(anchos.size(), 3);
    // 900 and 1800 twips are 10 and 20 spreadsheet columns.
    QVERIFY2(qAbs(anchos[0].section(' ', 2).toDouble() - 10.0) < 1.0, qPrintable(anchos[0]));
    QVERIFY2(qAbs(anchos[1].section(' ', 2).toDouble() - 20.0) < 1.0, qPrintable(anchos[1]));
    QCOMPARE(dialogos.DocumentosAbiertos, QStringList{ruta});
}

// The folder does not exist, so the export returns false, shows a message starting with "No se
// pudo", and opens nothing.
void PruebaExportarExcel::archivoImposibleSeAvisa() {
    DialogosGuion dialogos;
    GrillaFlex grilla;
    const QString ruta = QStringLiteral("/nonexistent/carpeta/planilla.xlsx");
    QVERIFY(!ModExportarExcel::ExportarGrilla(grilla, true, dialogos, ruta));
    QVERIFY(dialogos.UnicoMensaje().startsWith(QStringLiteral("No se pudo")));
    QVERIFY(dialogos.DocumentosAbiertos.isEmpty());
}

// A spreadsheet that calculates: amounts and counts are numbers, dates are
// dates read day first, cards and coupons stay text with their zeros.
void PruebaExportarExcel::celdasSegunElTipoDelCampo() {
    // NULL and empty fields produce no cell, which is why D3, F3 and G3 are absent from the
    // expected list.
    GrillaDePrueba g;
    QVERIFY(g.base.Cargar(QStringLiteral("V_MV_TARJETAS"), QStringLiteral(R"(
        ID | NROSOCIO         | NROCUPON | CUOTAS | IMPORTE    | FECHAHORA        | OBSERVACIONES
        1  | 1                | 1        | 3      | 1234567.89 | 13/01/2024 10:22 | 12/12/2012
        2  | 4500             | 7        | NULL   | -0.5       | NULL             |
    )")));
    // Digits with leading zeros, as a store's file gives them.
    g.sesion.db.gCnn().Execute(
        QStringLiteral("UPDATE V_MV_TARJETAS SET NROSOCIO = '0045123456789012', NROCUPON = "
                       "'000123' WHERE ID = 1"));
    g.Cargar(QStringLiteral("SELECT NROSOCIO, NROCUPON, CUOTAS, IMPORTE, FECHAHORA, OBSERVACIONES "
                            "FROM V_MV_TARJETAS"),
             10);
    QTemporaryDir carpeta;
    g.grilla->SetCarpetaPlanillas(carpeta.path());
    g.grilla->PresionarBoton(QStringLiteral("excel"));
    // The expected date for 13/01/2024 10:22 is the whole day 45304 with a date-only format.
    // OBSERVACIONES stays text even though it reads like a date. The sheet takes the table's name,
    // and the header row is frozen.
    QCOMPARE(Leer(LectorTipos, g.grilla->UltimaPlanilla()),
             (QStringList{"A2 n 1 General", "B2 s 0045123456789012 @", "C2 s 000123 @",
                          "D2 n 3 General", "E2 n 1234567.89 #,##0.00", "F2 n 45304 dd/mm/yyyy",
                          "G2 s 12/12/2012 @", "A3 n 2 General", "B3 s 4500 @", "C3 s 7 @",
                          "E3 n -0.5 #,##0.00", "hoja V_MV_TARJETAS", "fija 1 frozen"}));
}

// A cell that shows a time keeps it, in the day-first form.
void PruebaExportarExcel::fechasConHora() {
    // 10:22:00 is 622/1440 of a day, so it is 45294.4319… with an hh:mm format. With 5 seconds the
    // seconds are kept in hh:mm:ss. A bare date gets dd/mm/yyyy, and the impossible 31/02/2024
    // stays text.
    DialogosGuion dialogos;
    GrillaFlex grilla;
    grilla.CargarFilas({"", "F"}, {{"1", "03/01/2024 10:22:00"},
                                   {"2", "03/01/2024 10:22:05"},
                                   {"3", "03/01/2024"},
                                   {"4", "31/02/2024"}});
    grilla.SetClaseColumna(1, GrillaFlex::ClaseColumna::Fecha);
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("fechas.xlsx"));
    QVERIFY(ModExportarExcel::ExportarGrilla(grilla, false, dialogos, ruta, QStringLiteral("X")));
    const QStringList celdas = Leer(LectorTipos, ruta);
    QCOMPARE(celdas.filter(QStringLiteral("B")),
             (QStringList{"B2 n 45294.43194444444 dd/mm/yyyy hh:mm",
                          "B3 n 45294.43200231482 dd/mm/yyyy hh:mm:ss", "B4 n 45294 dd/mm/yyyy",
                          "B5 s 31/02/2024 @"}));
}

// The grid's "Exportar a Excel" button with no spreadsheet program to start:
// the operator is told where the file went and may open its folder.
void PruebaExportarExcel::sinVisorSeDiceDondeQuedo() {
    // With no viewer and a queued Si answer, the action named "Excel" is triggered. The message
    // gives the path with native separators. DocumentosAbiertos records the file first and then
    // its folder.
    GrillaDePrueba g;
    g.Movimientos(3);
    g.Cargar(QStringLiteral("SELECT NROSOCIO, IMPORTE FROM V_MV_TARJETAS"), 5);
    QTemporaryDir carpeta;
    g.grilla->SetCarpetaPlanillas(carpeta.path());
    g.dialogos.HayVisor = false;
    g.dialogos.Respuestas << Vb::Si;
    g.grilla->findChild<QAction*>(QStringLiteral("Excel"))->trigger();
    const QString ruta = g.grilla->UltimaPlanilla();
    QVERIFY(QFileInfo::exists(ruta));
    QCOMPARE(g.dialogos.Mensajes().front().Texto,
             QStringLiteral("Se generó la planilla ") + QDir::toNativeSeparators(ruta) +
                 QStringLiteral(".\r\n¿Desea abrir la carpeta que lo contiene?"));
    QCOMPARE(g.dialogos.DocumentosAbiertos, (QStringList{ruta, QFileInfo(ruta).absolutePath()}));
}

QTEST_MAIN(PruebaExportarExcel)
#include "tst_exportarexcel.moc"
