/*
 * Writes a report as a landscape A4 PDF at 72 dots per inch, so one unit is one point. Medidas
 * works out how many report lines fit under the heading of each page. EscribirLineas then draws
 * each page in turn: the heading, the column heads, that many lines pulled in order from a
 * callback, and a foot with the print stamp and "Página n de m". The two public Escribir overloads
 * differ only in where the lines come from: the document's own Filas list, or a FilasReporte that
 * is rewound and read one line at a time.
 */
#include "ImpresionPdf.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "FilasReporte.h"

namespace ImpresionPdf {

namespace {

// Points on an A4 sheet lying down.
constexpr int Margen = 36;
// Each heading line and each report line takes this many points of height.
constexpr int AltoLinea = 13;
// The heading's lines besides the filters: company, address, town, title,
// layout, two half-line gaps, the column heads and their rule.
constexpr int LineasEncabezado = 7;

// Page geometry worked out once per document and used for every page.
struct Hoja {
    QRect util;
    int filasPorPagina = 1;
    int lineasFiltro = 1;
};

QString TextoFiltros(const DocumentoReporte& d) {
    return QStringLiteral("Filtros: ") + d.Filtros;
}

// The filters wrapped to the page's width, never cut at its edge.
int LineasFiltro(const QFontMetrics& medidas, const DocumentoReporte& d, int ancho) {
    const QRect caja = medidas.boundingRect(QRect(0, 0, ancho, 100000),
                                            Qt::AlignLeft | Qt::TextWordWrap, TextoFiltros(d));
    // The wrapped height is rounded up to whole font lines, with a minimum of 1; 30 points of text
    // at a 12-point line height gives (30+11)/12 = 3 lines.
    return qMax(1, (caja.height() + medidas.height() - 1) / qMax(1, medidas.height()));
}

Hoja Medidas(const QPdfWriter& escritor, const QFontMetrics& medidas, const DocumentoReporte& d) {
    Hoja hoja;
    const QRect pagina(0, 0, escritor.width(), escritor.height());
    // The usable box is the page less 36 points on each side; a landscape A4 of about 842 by 595
    // points leaves roughly 770 by 523.
    hoja.util = pagina.adjusted(Margen, Margen, -Margen, -Margen);
    hoja.lineasFiltro = LineasFiltro(medidas, d, hoja.util.width());
    // The heading, the column heads and the foot take their lines off every page.
    hoja.filasPorPagina =
        qMax(1, hoja.util.height() / AltoLinea - LineasEncabezado - hoja.lineasFiltro - 3);
    // Worked example: 523 / 13 = 40 lines, less 7 heading lines, 1 filter line and 3 for the foot,
    // leaves 29 report lines per page, and never fewer than 1.
    return hoja;
}

// Relative widths become left edges across `ancho`, one entry more than there are widths, so
// column c spans x[c] to x[c+1]. Widths 1 and 3 over 400 give 0, 100 and 400; if every width is 0,
// every edge is 0.
QList<int> Posiciones(const DocumentoReporte& d, int ancho) {
    int total = 0;
    for (int a : d.Anchos)
        total += a;
    QList<int> x{0};
    for (int a : d.Anchos)
        x << x.last() + (total > 0 ? a * ancho / total : 0);
    return x;
}

void Celda(QPainter& p, const QRect& caja, const QString& texto, bool derecha) {
    // An amount keeps a gap before the column that follows it.
    const QRect adentro = caja.adjusted(2, 0, derecha ? -8 : -2, 0);
    // Text wider than the cell is cut with an ellipsis instead of running into the next column.
    const QString visible = p.fontMetrics().elidedText(texto, Qt::ElideRight, adentro.width());
    p.drawText(adentro, Qt::AlignVCenter | (derecha ? Qt::AlignRight : Qt::AlignLeft), visible);
}

void Encabezado(QPainter& p, const DocumentoReporte& d, const QRect& util, int lineasFiltro,
                int& y) {
    QFont normal = p.font();
    QFont negrita = normal;
    negrita.setBold(true);
    const auto linea = [&](const QString& texto, const QFont& fuente) {
        p.setFont(fuente);
        p.drawText(QRect(util.left(), y, util.width(), AltoLinea), Qt::AlignLeft | Qt::AlignVCenter,
                   texto);
        y += AltoLinea;
    };
    linea(d.Empresa, negrita);
    linea(d.Direccion, normal);
    linea(d.Localidad, normal);
    // First of the two half-line gaps that LineasEncabezado counts.
    y += AltoLinea / 2;
    linea(d.Titulo, negrita);
    linea(d.Parametros, normal);
    p.setFont(normal);
    // The filter block gets the height that Medidas counted, so what is drawn matches the page's
    // line budget.
    const int alto = lineasFiltro * p.fontMetrics().height();
    p.drawText(QRect(util.left(), y, util.width(), alto), Qt::AlignLeft | Qt::TextWordWrap,
               TextoFiltros(d));
    // At least one line even when the filters measure shorter, then the second half-line gap.
    y += qMax(AltoLinea, alto) + AltoLinea / 2;
    p.setFont(normal);
}

void Columnas(QPainter& p, const DocumentoReporte& d, const QRect& util, const QList<int>& x,
              int& y) {
    QFont negrita = p.font();
    negrita.setBold(true);
    p.save();
    p.setFont(negrita);
    // x[c + 1] needs Anchos to have at least as many entries as Columnas.
    for (int c = 0; c < d.Columnas.size(); ++c)
        Celda(p, QRect(util.left() + x[c], y, x[c + 1] - x[c], AltoLinea), d.Columnas[c],
              d.Derecha.value(c));
    p.restore();
    y += AltoLinea;
    // The rule under the column heads, followed by a 2-point gap before the first line.
    p.drawLine(util.left(), y, util.right(), y);
    y += 2;
}

void Fila(QPainter& p, const DocumentoReporte& d, const FilaReporte& fila, const QRect& util,
          const QList<int>& x, int& y) {
    p.save();
    // Group and total lines are bold; only detail lines keep the normal font.
    if (fila.clase != FilaReporte::Clase::Detalle) {
        QFont negrita = p.font();
        negrita.setBold(true);
        p.setFont(negrita);
    }
    if (fila.clase == FilaReporte::Clase::Grupo) {
        // A group line draws its first cell across the full width and ignores the columns.
        Celda(p, QRect(util.left(), y, util.width(), AltoLinea), fila.celdas.value(0), false);
    } else {
        // Cells beyond the document's columns are not drawn, and empty cells draw nothing.
        const int columnas = static_cast<int>(qMin(fila.celdas.size(), d.Columnas.size()));
        for (int c = 0; c < columnas; ++c) {
            if (fila.celdas[c].isEmpty())
                continue;
            // A total's label runs over the empty cells after it.
            int fin = c + 1;
            while (fila.clase != FilaReporte::Clase::Detalle && fin < columnas &&
                   fila.celdas[fin].isEmpty())
                ++fin;
            // A total with cells "Total", "", "" and an amount draws "Total" across columns 0 to 2
            // and the amount in column 3; a detail cell never widens.
            Celda(p, QRect(util.left() + x[c], y, x[fin] - x[c], AltoLinea), fila.celdas[c],
                  d.Derecha.value(c));
        }
    }
    p.restore();
    y += AltoLinea;
}

// Writes the document with `filas` lines, taken in order from `siguiente`.
bool EscribirLineas(const DocumentoReporte& documento, qint64 filas,
                    const std::function<bool(FilaReporte&)>& siguiente, const QString& ruta,
                    QString& error) {
    // The file is opened here so that an open failure can report the file's own error text.
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly)) {
        error = archivo.errorString();
        return false;
    }
    QPdfWriter escritor(&archivo);
    // At 72 dpi with zero margins the writer's width and height are the whole sheet in points,
    // which Margen and AltoLinea assume.
    escritor.setResolution(72);
    escritor.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
    // When the document has no title, the parameters line becomes the PDF title.
    escritor.setTitle(documento.Titulo.isEmpty() ? documento.Parametros : documento.Titulo);
    escritor.setCreator(QStringLiteral("Fendral de Tarjetas"));

    QPainter p;
    if (!p.begin(&escritor)) {
        error = QStringLiteral("No se pudo escribir el archivo ") + ruta;
        return false;
    }
    QFont fuente(QStringLiteral("Sans Serif"));
    fuente.setPointSizeF(8);
    p.setFont(fuente);

    // Measured after the 8-point font is set, because both the filter wrap and the page capacity
    // depend on it.
    const Hoja hoja = Medidas(escritor, p.fontMetrics(), documento);
    const QString impreso =
        QStringLiteral("Impreso el %1 por %2")
            .arg(documento.Impreso.toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                 documento.Usuario.isEmpty() ? QStringLiteral("-") : documento.Usuario);
    const QList<int> x = Posiciones(documento, hoja.util.width());
    // Ceiling division with a minimum of one page: 60 lines at 29 per page give 3 pages, and no
    // lines still give one page with heading and foot.
    const int paginas =
        static_cast<int>(qMax<qint64>(1, (filas + hoja.filasPorPagina - 1) / hoja.filasPorPagina));
    // One FilaReporte is reused, and each callback call overwrites it.
    FilaReporte fila;
    for (int pagina = 0; pagina < paginas; ++pagina) {
        if (pagina > 0)
            escritor.newPage();
        int y = hoja.util.top();
        Encabezado(p, documento, hoja.util, hoja.lineasFiltro, y);
        Columnas(p, documento, hoja.util, x, y);
        // The no-data notice is drawn on each page and is not counted in filasPorPagina.
        if (documento.SinDatos) {
            Celda(p, QRect(hoja.util.left(), y, hoja.util.width(), AltoLinea),
                  QStringLiteral("No hay movimientos para los filtros aplicados."), false);
            y += AltoLinea;
        }
        const qint64 desde = qint64(pagina) * hoja.filasPorPagina;
        // Each page takes the slice from desde to desde + filasPorPagina, so the callback is
        // called exactly `filas` times in all, in order.
        for (qint64 i = desde; i < filas && i < desde + hoja.filasPorPagina; ++i) {
            // A failed read ends the painter and returns; whatever was written stays in the file.
            if (!siguiente(fila)) {
                p.end();
                error = QStringLiteral("No se pudieron leer las líneas del reporte ") + ruta;
                return false;
            }
            Fila(p, documento, fila, hoja.util, x, y);
        }
        // The foot's box ends at the bottom of the usable box, and both stamps share it, one
        // aligned left and one aligned right.
        const QRect pie(hoja.util.left(), hoja.util.bottom() - AltoLinea, hoja.util.width(),
                        AltoLinea);
        p.drawText(pie, Qt::AlignLeft | Qt::AlignVCenter, impreso);
        p.drawText(pie, Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Página %1 de %2").arg(pagina + 1).arg(paginas));
    }
    // end() finishes the PDF, so a write failure can still show up here.
    if (!p.end()) {
        error = QStringLiteral("No se pudo escribir el archivo ") + ruta;
        return false;
    }
    return true;
}

} // namespace

bool Escribir(const DocumentoReporte& documento, const QString& ruta, QString& error) {
    // Index of the next line to hand out; the callback refuses past the end, though EscribirLineas
    // asks for exactly Filas.size() lines.
    qsizetype siguiente = 0;
    return EscribirLineas(
        documento, documento.Filas.size(),
        [&](FilaReporte& fila) {
            if (siguiente >= documento.Filas.size())
                return false;
            fila = documento.Filas[siguiente++];
            return true;
        },
        ruta, error);
}

bool Escribir(const DocumentoReporte& documento, FilasReporte& filas, const QString& ruta,
              QString& error) {
    // Rewinding first makes the lines come from the start even if the source was read before;
    // Cantidad then gives the total for the page count before any line is read.
    if (!filas.Rebobinar(error))
        return false;
    return EscribirLineas(
        documento, filas.Cantidad(), [&filas](FilaReporte& fila) { return filas.Leer(fila); }, ruta,
        error);
}

} // namespace ImpresionPdf
