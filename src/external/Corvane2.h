#pragma once
// Our stand-in for the utility component's pure helpers: text, numbers,
// paths, configuration file and workstation identity. The interactive
// operations (error dialog, pickers, progress) live in Dialogos.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "Moneda.h"

namespace Corvane2 {

// --- values -----------------------------------------------------------------
// A field value as text: NULL is ""; a date is dd/mm/yyyy hh:mm:ss, or
// dd/mm/yyyy at midnight; numbers plainly, with the workstation's decimal
// separator (QLocale()).
QString ValorCampo(const QVariant& valor);
// Leading number of the text as an amount (either decimal separator); 0 when none.
Moneda ValorNumerico(const QString& texto);
// Leading number of the text as a double; 0 when none.
double ValorDoble(const QString& texto);
// The workstation's decimal separator (QLocale(), so tests can set it).
QChar SeparadorDecimal();

// --- text -------------------------------------------------------------------
// The text without any occurrence of the given strings (case sensitive).
QString QuitarTexto(const QString& texto, const QString& quitar1, const QString& quitar2 = {},
                    const QString& quitar3 = {});
// Every `viejo` replaced by `nuevo` (case sensitive).
QString ReemplazarTexto(const QString& texto, const QString& viejo, const QString& nuevo);
// Right-aligned, blank-padded to `ancho`; longer text keeps its last `ancho`
// characters; empty text stays empty.
QString AlinearDerecha(const QString& texto, int ancho);
// Left-aligned text cut or blank-padded to exactly `ancho` characters.
QString AjustarAncho(const QString& texto, int ancho);
QString AnchoFijo(const QString& texto, int ancho);
// Number of blank-separated words.
long ContarPalabras(const QString& texto);
// True when `texto` equals one of `lista` (letter case ignored, trimmed).
bool EstaEnLista(const QString& texto, const QStringList& lista);

// --- dates ------------------------------------------------------------------
// A day-first date text (dd/mm/yyyy, d/m/yy, with optional time) as a date;
// invalid QDate when it is not a valid date.
QDate LeerFecha(const QString& texto);
bool EsFecha(const QString& texto);
// Report-formula date literal: Date(yyyy,mm,dd).
QString FechaFormula(const QString& fecha);
// Last day of the month (1..12) of the given year (current year by default).
int UltimoDiaMes(int mes, int anio = 0);

// --- paths and files --------------------------------------------------------
// The folder with exactly one trailing separator.
QString RutaConBarra(const QString& carpeta);
// Splits a full path into folder (with separator) and file name.
void PartesRuta(const QString& rutaCompleta, QString& carpeta, QString& archivo);

// Configuration file: the value of `clave` in `seccion` (both without regard
// to case), or `defecto`. A bare file name is looked for beside the program,
// then in the user's configuration folder.
QString LeerIni(const QString& archivo, const QString& seccion, const QString& clave,
                const QString& defecto);
// Folder of the running program, with a trailing separator.
QString CarpetaPrograma();

// --- workstation ------------------------------------------------------------
QString NombreEquipo();
QString UsuarioEquipo();

} // namespace Corvane2
