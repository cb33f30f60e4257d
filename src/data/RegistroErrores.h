#pragma once
// The error log TSERR.LOG: one line per failure reported through the error
// dialog, appended, CR LF, in the Windows-1252 bytes of the other fixed files.

#include <QDateTime>
#include <QString>

namespace RegistroErrores {

// Log path: `archivoErrores` when set; else TSERR.LOG in the program's folder
// when that folder is writable; else in the user's data folder.
QString Ruta(const QString& archivoErrores);
// TSERR.LOG inside `carpeta`, adding a separator only when it has none.
QString RutaEnCarpeta(const QString& carpeta);

// "Ha ocurrido el Siguiente Error (n) descripción".
QString Mensaje(long numero, const QString& descripcion);
// Empty, or " - " + routine.
QString ParteRutina(const QString& rutina);
// Name written for the button chosen (nothing for OK or unknown values).
QString NombreRespuesta(int respuesta);
// One log line, without its line end.
QString Linea(const QDateTime& momento, const QString& rutina, const QString& mensaje,
              int respuesta);

// Appends the line; false when the file could not be written (the caller
// goes on regardless).
bool Agregar(const QString& ruta, const QString& linea);

} // namespace RegistroErrores
