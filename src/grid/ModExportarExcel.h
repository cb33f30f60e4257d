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
bool ExportarGrilla(const GrillaFlex& grilla, bool vistaPrevia, Dialogos& dialogos,
                    const QString& ruta);

} // namespace ModExportarExcel
