/*
 * Writes a flex grid into an .xlsx workbook through libxlsxwriter, then opens the file.
 * ExportarGrilla creates the workbook and one sheet, and picks the exported columns once with
 * ColumnasExportadas. It writes the formatted header row, then walks each data row and passes
 * every exported cell to EscribirCelda. That function uses the column's class and the shared
 * Formatos to write a number, a date or text. Exported columns are packed to the left, so sheet
 * column i is the i-th exported grid column in the header and in the data rows alike. If the
 * workbook cannot be created or saved, the operator is told and the call returns false.
 */
#include "ModExportarExcel.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <memory>
#include <optional>
#include <vector>
#include <xlsxwriter.h>

#include "Corvane2.h"
#include "Dialogos.h"
#include "GrillaFlex.h"
#include "Vb.h"

namespace {

// Narrower columns are hidden ones (the key column is kept at width 0).
constexpr int AnchoMinimoVisible = 50;
// The spreadsheet's palette index 15 (grey) and pure blue, as RGB.
constexpr lxw_color_t GrisPaleta15 = 0xC0C0C0;
constexpr lxw_color_t Azul = 0x0000FF;
// Grid twips divided by this give the spreadsheet's column width in characters: 1440 twips becomes
// 16.
constexpr double TwipsPorAnchoColumna = 90.0;

// workbook_close both writes and frees the workbook, so this deleter still releases the handle
// when ExportarGrilla returns early after workbook_new.
struct CerrarLibro {
    void operator()(lxw_workbook* libro) const {
        if (libro)
            workbook_close(libro);
    }
};

std::vector<int> ColumnasExportadas(const GrillaFlex& grilla) {
    std::vector<int> columnas;
    for (int c = 0; c < grilla.Cols(); ++c) {
        const int ancho = grilla.ColWidth(c);
        // Width -1 is the grid's default width and is exported. Width 0 (the key column) and any
        // width up to 50 twips are left out, while 51 is exported.
        if (ancho > AnchoMinimoVisible || ancho == -1)
            columnas.push_back(c);
    }
    return columnas;
}

void FormatearEncabezado(lxw_workbook* libro, lxw_worksheet* hoja, const GrillaFlex& grilla,
                         const std::vector<int>& columnas) {
    lxw_format* formato = workbook_add_format(libro);
    format_set_border(formato, LXW_BORDER_THIN);
    format_set_pattern(formato, LXW_PATTERN_SOLID);
    format_set_bg_color(formato, GrisPaleta15);
    format_set_font_color(formato, Azul);
    for (size_t i = 0; i < columnas.size(); ++i) {
        const int c = columnas[i];
        // Uses the position in the exported list, not the grid column, so hidden grid columns
        // leave no gap in the sheet.
        const auto columna = static_cast<lxw_col_t>(i);
        const QByteArray texto = grilla.TextMatrix(0, c).toUtf8();
        worksheet_write_string(hoja, 0, columna, texto.constData(), formato);
        worksheet_set_column(hoja, columna, columna, grilla.AnchoVisible(c) / TwipsPorAnchoColumna,
                             nullptr);
    }
}

// The formats of the data cells, made once per workbook.
struct Formatos {
    lxw_format* Importe = nullptr;
    lxw_format* Fecha = nullptr;
    lxw_format* FechaHora = nullptr;
    lxw_format* FechaHoraSegundos = nullptr;
    lxw_format* Texto = nullptr;

    explicit Formatos(lxw_workbook* libro) {
        const auto numerico = [libro](const char* formato) {
            lxw_format* f = workbook_add_format(libro);
            format_set_num_format(f, formato);
            return f;
        };
        Importe = numerico("#,##0.00");
        Fecha = numerico("dd/mm/yyyy");
        FechaHora = numerico("dd/mm/yyyy hh:mm");
        FechaHoraSegundos = numerico("dd/mm/yyyy hh:mm:ss");
        // "@": what is typed into the cell later stays text too.
        Texto = numerico("@");
    }
};

// A number as the grid shows it (the workstation's decimal separator, or a
// point); empty when the text is not one number.
std::optional<double> Numero(const QString& texto) {
    QString limpio = texto.trimmed();
    if (limpio.isEmpty())
        return std::nullopt;
    // The workstation's decimal separator becomes a point before parsing. With a comma separator,
    // "1234,56" reads as 1234.56, but "1.234,56" becomes "1.234.56", fails to parse, and its cell
    // is written as text.
    limpio.replace(Corvane2::SeparadorDecimal(), QLatin1Char('.'));
    bool ok = false;
    const double valor = limpio.toDouble(&ok);
    return ok ? std::optional<double>(valor) : std::nullopt;
}

// A day-first date, with or without its time, as the grid shows dates.
std::optional<QDateTime> Momento(const QString& texto) {
    static const QStringList formas = {QStringLiteral("dd/MM/yyyy HH:mm:ss"),
                                       QStringLiteral("dd/MM/yyyy HH:mm"),
                                       QStringLiteral("dd/MM/yyyy")};
    // The first form that parses wins. A text with hours and minutes but no seconds fails the
    // first form and matches the second, with its seconds taken as zero.
    for (const QString& forma : formas) {
        const QDateTime momento = QDateTime::fromString(texto.trimmed(), forma);
        if (momento.isValid())
            return momento;
    }
    return std::nullopt;
}

void EscribirTexto(lxw_worksheet* hoja, lxw_row_t fila, lxw_col_t columna, const QString& texto,
                   lxw_format* formato) {
    const QByteArray utf8 = texto.toUtf8();
    worksheet_write_string(hoja, fila, columna, utf8.constData(), formato);
}

void EscribirCelda(lxw_worksheet* hoja, lxw_row_t fila, lxw_col_t columna, const QString& texto,
                   GrillaFlex::ClaseColumna clase, const Formatos& formatos) {
    // Blank cells are skipped, so the sheet cell stays empty instead of holding spaces.
    if (texto.trimmed().isEmpty())
        return;
    switch (clase) {
    case GrillaFlex::ClaseColumna::Numero:
    case GrillaFlex::ClaseColumna::Importe:
        // A Numero or Importe text that is not a single number leaves the switch and is written as
        // text with the "@" format.
        if (const auto numero = Numero(texto)) {
            worksheet_write_number(hoja, fila, columna, *numero,
                                   clase == GrillaFlex::ClaseColumna::Importe ? formatos.Importe
                                                                              : nullptr);
            return;
        }
        break;
    case GrillaFlex::ClaseColumna::Fecha:
        if (const auto momento = Momento(texto)) {
            const QDate dia = momento->date();
            const QTime hora = momento->time();
            lxw_datetime valor = {dia.year(),  dia.month(),   dia.day(),
                                  hora.hour(), hora.minute(), static_cast<double>(hora.second())};
            // The format follows the precision the text carried: 14:30:15 shows seconds, 14:30:00
            // shows hours and minutes, and 00:00:00 shows only the day.
            lxw_format* formato = hora.second() != 0    ? formatos.FechaHoraSegundos
                                  : hora != QTime(0, 0) ? formatos.FechaHora
                                                        : formatos.Fecha;
            worksheet_write_datetime(hoja, fila, columna, &valor, formato);
            return;
        }
        break;
    case GrillaFlex::ClaseColumna::Texto:
        break;
    }
    EscribirTexto(hoja, fila, columna, texto, formatos.Texto);
}

// A sheet name the spreadsheet accepts: at most 31 characters, none of []:*?/\.
QByteArray NombreHoja(const QString& tabla) {
    QString nombre = tabla.trimmed();
    // Drops brackets, colon, star, question mark, both slashes and the apostrophe, then cuts the
    // name to 31 characters.
    nombre.remove(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\']")));
    return nombre.left(31).toUtf8();
}

} // namespace

namespace ModExportarExcel {

bool ExportarGrilla(const GrillaFlex& grilla, bool vistaPrevia, Dialogos& dialogos,
                    const QString& ruta, const QString& tabla) {
    const QByteArray archivo = QFile::encodeName(ruta);
    // encodeName turns the path into the file system's encoding before the C library opens it.
    std::unique_ptr<lxw_workbook, CerrarLibro> libro(workbook_new(archivo.constData()));
    const QByteArray nombreHoja = NombreHoja(tabla);
    // An empty cleaned name passes nullptr, so the library gives the sheet its own default name.
    lxw_worksheet* hoja =
        libro ? workbook_add_worksheet(libro.get(),
                                       nombreHoja.isEmpty() ? nullptr : nombreHoja.constData())
              : nullptr;
    if (!hoja) {
        dialogos.Mensaje(QStringLiteral("No se pudo crear la planilla ") + ruta,
                         Vb::OkSolo | Vb::Exclamacion, QStringLiteral("Aviso al Usuario"));
        return false;
    }
    const std::vector<int> columnas = ColumnasExportadas(grilla);
    FormatearEncabezado(libro.get(), hoja, grilla, columnas);
    // Freezing below row 0 keeps the header row in view while the sheet scrolls.
    worksheet_freeze_panes(hoja, 1, 0);
    const Formatos formatos(libro.get());

    dialogos.MostrarProgreso(QStringLiteral("Exportando a Excel"), false);
    bool cancelar = false;
    // Row 0 is the header written above, so data starts at grid row 1 and keeps its grid index as
    // the sheet row.
    for (int r = 1; r < grilla.Rows(); ++r) {
        dialogos.ProcesarEventos();
        lxw_col_t destino = 0;
        for (int c = 0; c < grilla.Cols(); ++c) {
            // Progress advances once per grid column, hidden columns included.
            dialogos.AvanzarProgreso(cancelar, QStringLiteral("Exportando a Excel"),
                                     QStringLiteral("Espere Por Favor"), QString());
            dialogos.ProcesarEventos();
            if (std::find(columnas.begin(), columnas.end(), c) == columnas.end())
                continue;
            // destino advances only for exported columns, so data cells line up under the packed
            // header.
            EscribirCelda(hoja, static_cast<lxw_row_t>(r), destino++, grilla.TextMatrix(r, c),
                          grilla.ClaseDeColumna(c), formatos);
        }
    }
    dialogos.CerrarProgreso();

    // release() hands over the handle before closing, so CerrarLibro does not close it a second
    // time. The file is saved at this close, and any error it returns is shown to the operator.
    const lxw_error resultado = workbook_close(libro.release());
    if (resultado != LXW_NO_ERROR) {
        dialogos.Mensaje(QStringLiteral("No se pudo grabar la planilla ") + ruta +
                             QStringLiteral("\r\n") + QString::fromUtf8(lxw_strerror(resultado)),
                         Vb::OkSolo | Vb::Exclamacion, QStringLiteral("Aviso al Usuario"));
        return false;
    }
    // The spreadsheet program shows the file; its own preview is one click away.
    Q_UNUSED(vistaPrevia);
    dialogos.MostrarDocumento(ruta, QStringLiteral("la planilla"));
    return true;
}

} // namespace ModExportarExcel
