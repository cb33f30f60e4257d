#include "ModExportarExcel.h"

#include <QByteArray>
#include <QFile>
#include <memory>
#include <vector>
#include <xlsxwriter.h>

#include "Dialogos.h"
#include "GrillaFlex.h"
#include "Vb.h"

namespace {

// Narrower columns are hidden ones (the key column is kept at width 0).
constexpr int AnchoMinimoVisible = 50;
// The spreadsheet's palette index 15 (grey) and pure blue, as RGB.
constexpr lxw_color_t GrisPaleta15 = 0xC0C0C0;
constexpr lxw_color_t Azul = 0x0000FF;
constexpr double TwipsPorAnchoColumna = 90.0;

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
        const auto columna = static_cast<lxw_col_t>(i);
        const QByteArray texto = grilla.TextMatrix(0, c).toUtf8();
        worksheet_write_string(hoja, 0, columna, texto.constData(), formato);
        worksheet_set_column(hoja, columna, columna, grilla.AnchoVisible(c) / TwipsPorAnchoColumna,
                             nullptr);
    }
}

} // namespace

namespace ModExportarExcel {

bool ExportarGrilla(const GrillaFlex& grilla, bool vistaPrevia, Dialogos& dialogos,
                    const QString& ruta) {
    const QByteArray archivo = QFile::encodeName(ruta);
    std::unique_ptr<lxw_workbook, CerrarLibro> libro(workbook_new(archivo.constData()));
    lxw_worksheet* hoja = libro ? workbook_add_worksheet(libro.get(), nullptr) : nullptr;
    if (!hoja) {
        dialogos.Mensaje(QStringLiteral("No se pudo crear la planilla ") + ruta,
                         Vb::OkSolo | Vb::Exclamacion, QStringLiteral("Aviso al Usuario"));
        return false;
    }
    const std::vector<int> columnas = ColumnasExportadas(grilla);
    FormatearEncabezado(libro.get(), hoja, grilla, columnas);

    dialogos.MostrarProgreso(QStringLiteral("Exportando a Excel"), false);
    bool cancelar = false;
    for (int r = 1; r < grilla.Rows(); ++r) {
        dialogos.ProcesarEventos();
        lxw_col_t destino = 0;
        for (int c = 0; c < grilla.Cols(); ++c) {
            dialogos.AvanzarProgreso(cancelar, QStringLiteral("Exportando a Excel"),
                                     QStringLiteral("Espere Por Favor"), QString());
            dialogos.ProcesarEventos();
            if (std::find(columnas.begin(), columnas.end(), c) == columnas.end())
                continue;
            const QByteArray texto = grilla.TextMatrix(r, c).toUtf8();
            worksheet_write_string(hoja, static_cast<lxw_row_t>(r), destino++, texto.constData(),
                                   nullptr);
        }
    }
    dialogos.CerrarProgreso();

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
