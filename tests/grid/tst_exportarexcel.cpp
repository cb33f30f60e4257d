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

QStringList LeerPlanilla(const QString& ruta) {
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(LectorXlsx), ruta});
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return {QStringLiteral("error: ") + QString::fromUtf8(python.readAllStandardError())};
    return QString::fromUtf8(python.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList Filtrar(const QStringList& lineas, const QString& prefijo) {
    QStringList elegidas;
    for (const QString& l : lineas)
        if (l.startsWith(prefijo))
            elegidas << l;
    return elegidas;
}

} // namespace

class PruebaExportarExcel : public QObject {
    Q_OBJECT
private slots:
    void exportaLaPaginaDeLaGrilla();
    void columnasOcultasYAnchos();
    void archivoImposibleSeAvisa();
    void sinVisorSeDiceDondeQuedo();
};

// The paged grid's button: ordinal column and fields, not the hidden key;
// the progress window and the viewer are asked through Dialogos.
void PruebaExportarExcel::exportaLaPaginaDeLaGrilla() {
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

    const QString ruta = g.grilla->UltimaPlanilla();
    QVERIFY(QFileInfo(ruta).absolutePath() == QFileInfo(carpeta.path()).absoluteFilePath());
    QVERIFY2(QFileInfo(ruta).fileName().startsWith(QStringLiteral("V_MV_TARJETAS_")),
             qPrintable(ruta));
    QVERIFY(ruta.endsWith(QStringLiteral(".xlsx")));
    QCOMPARE(g.dialogos.DocumentosAbiertos, QStringList{ruta});
    QCOMPARE(g.dialogos.Llamadas.front().Tipo, QStringLiteral("Progreso"));
    QCOMPARE(g.dialogos.Llamadas.front().Titulo, QStringLiteral("Exportando a Excel"));
    QCOMPARE(g.dialogos.Llamadas.at(1).Tipo, QStringLiteral("Avance"));
    QCOMPARE(g.dialogos.Llamadas.at(1).Titulo, QStringLiteral("Exportando a Excel"));
    QCOMPARE(g.dialogos.Llamadas.at(1).Texto, QStringLiteral("Espere Por Favor|"));

    const QStringList hoja = LeerPlanilla(ruta);
    QCOMPARE(
        Filtrar(hoja, QStringLiteral("r")),
        (QStringList{"r1|A=|B=NROSOCIO|C=IMPORTE|D=FECHAHORA", "r2|A=1|B=S-1|C=10.5|D=02/01/2024",
                     "r3|A=2|B=Peña & Cía <2>|C=20|D=03/01/2024"}));
    QCOMPARE(Filtrar(hoja, QStringLiteral("f")),
             (QStringList{"f A FFC0C0C0 FF0000FF thin", "f B FFC0C0C0 FF0000FF thin",
                          "f C FFC0C0C0 FF0000FF thin", "f D FFC0C0C0 FF0000FF thin"}));
}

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
    QCOMPARE(anchos.size(), 3);
    // 900 and 1800 twips are 10 and 20 spreadsheet columns.
    QVERIFY2(qAbs(anchos[0].section(' ', 2).toDouble() - 10.0) < 1.0, qPrintable(anchos[0]));
    QVERIFY2(qAbs(anchos[1].section(' ', 2).toDouble() - 20.0) < 1.0, qPrintable(anchos[1]));
    QCOMPARE(dialogos.DocumentosAbiertos, QStringList{ruta});
}

void PruebaExportarExcel::archivoImposibleSeAvisa() {
    DialogosGuion dialogos;
    GrillaFlex grilla;
    const QString ruta = QStringLiteral("/nonexistent/carpeta/planilla.xlsx");
    QVERIFY(!ModExportarExcel::ExportarGrilla(grilla, true, dialogos, ruta));
    QVERIFY(dialogos.UnicoMensaje().startsWith(QStringLiteral("No se pudo")));
    QVERIFY(dialogos.DocumentosAbiertos.isEmpty());
}

QTEST_MAIN(PruebaExportarExcel)
// The grid's "Exportar a Excel" button with no spreadsheet program to start:
// the operator is told where the file went and may open its folder.
void PruebaExportarExcel::sinVisorSeDiceDondeQuedo() {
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

#include "tst_exportarexcel.moc"
