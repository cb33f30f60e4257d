#pragma once
// Copies what a flex grid shows into a new spreadsheet file (.xlsx): the
// visible columns with their header row formatted as the suite's exports are
// (border, grey fill, blue letters, widths from the grid), then every data
// row, and opens it with the desktop's spreadsheet program.

#include <QString>

class Dialogos;
class GrillaFlex;

namespace ModExportarExcel {

// Writes the grid to `ruta` and opens it (the print preview request opens it
// too). False, after telling the operator, when the file could not be written.
// Cells are written as the grid's column classes say: numbers as numbers
// (amounts with two decimals), dates as dates read day first, the rest as
// text, as the spreadsheet would take them if typed, but card and coupon
// numbers keep their zeros. The sheet is named after `tabla` and its header
// row stays in view.
bool ExportarGrilla(const GrillaFlex& grilla, bool vistaPrevia, Dialogos& dialogos,
                    const QString& ruta, const QString& tabla = {});

} // namespace ModExportarExcel
