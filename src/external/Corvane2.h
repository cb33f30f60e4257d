#pragma once
// Our stand-in for the utility component's helpers: text, numbers, dates,
// paths, configuration file, workstation identity and the small services it
// offers to windows (clearing, field look-up, key handling). The interactive
// operations (error dialog, pickers, progress) live in Dialogos.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "Moneda.h"

class QObject;
class QWidget;

namespace Corvane2 {

// --- values -----------------------------------------------------------------
// A field value as text: NULL is ""; a date is dd/mm/yyyy hh:mm:ss, or
// dd/mm/yyyy at midnight; numbers plainly (no grouping, no exponent, at most
// 15 significant digits for doubles), with the workstation's decimal
// separator (QLocale()); a Moneda in its shortest form; a Boolean as 1 or 0,
// as the database stores it.
QString ValorCampo(const QVariant& valor);
// The same with the workstation's decimal separator read once by the caller,
// for loops over many values.
QString ValorCampo(const QVariant& valor, QChar separador);
// Leading number of the text as an amount (either decimal separator); 0 when none.
Moneda ValorNumerico(const QString& texto);
// Leading number of the text as a double, same reading rules as
// ValorNumerico but without rounding to four places; 0 when none.
double ValorDoble(const QString& texto);
// The workstation's decimal separator (QLocale(), so tests can set it).
QChar SeparadorDecimal();

// --- text -------------------------------------------------------------------
// The text without any occurrence of the given strings (case sensitive),
// removed in the order given; empty strings remove nothing.
QString QuitarTexto(const QString& texto, const QString& quitar1, const QString& quitar2 = {},
                    const QString& quitar3 = {});
// Every `viejo` replaced by `nuevo` (case sensitive); an empty `viejo`
// leaves the text as it is.
QString ReemplazarTexto(const QString& texto, const QString& viejo, const QString& nuevo);
// ReemplazarTexto with the result handed back through `resultado`.
void SustituirTexto(const QString& texto, const QString& viejo, const QString& nuevo,
                    QString& resultado);
// The text without surrounding blanks, right-aligned and blank-padded to
// `ancho`; longer text keeps its last `ancho` characters; text that is empty
// (or only blanks) stays empty. Without a width (0 or less) it is only trimmed.
QString AlinearDerecha(const QString& texto, int ancho = 0);
// Left-aligned text cut or blank-padded to exactly `ancho` characters.
QString AjustarAncho(const QString& texto, int ancho);
// Blank-padded on the left to at least `ancho` characters; longer text is
// kept whole, so an amount passed through it reads back as the same amount.
QString AnchoFijo(const QString& texto, int ancho);
// Number of words separated by white space (blanks, tabs, line breaks).
long ContarPalabras(const QString& texto);
// True when `texto` equals one of `lista` (letter case ignored, trimmed).
bool EstaEnLista(const QString& texto, const QStringList& lista);

// --- dates ------------------------------------------------------------------
// A day-first date text: d/m/yyyy or d/m/yy ("/" or "-" between the
// parts; two-digit years 00-29 are 20xx, 30-99 are 19xx), or yyyy-mm-dd,
// optionally followed by a blank and hh:mm or hh:mm:ss. Every part is
// checked (31/02/2024 and 10:61 are invalid); invalid QDateTime otherwise.
QDateTime LeerFechaHora(const QString& texto);
// The date part of LeerFechaHora; invalid QDate when it is not a valid date.
QDate LeerFecha(const QString& texto);
bool EsFecha(const QString& texto);
// Report-formula date literal: Date(yyyy,mm,dd); empty for an invalid date.
QString FechaFormula(const QString& fecha);
// Last day of the month (1..12) of the given year (current year when 0);
// 0 for a month out of range.
int UltimoDiaMes(int mes, int anio = 0);

// --- paths and files --------------------------------------------------------
// The folder with exactly one trailing separator ("\" when the text uses
// only backslashes, "/" otherwise); empty text stays empty.
QString RutaConBarra(const QString& carpeta);
// Splits a full path at its last separator ("/" or "\") into folder (with
// the separator) and file name; a path without separator is all file name.
void PartesRuta(const QString& rutaCompleta, QString& carpeta, QString& archivo);

// Configuration file: the value of `clave` in `seccion` (both without regard
// to case), or `defecto` when the file, the section or the key is missing.
// A bare file name is looked for beside the program, then in the user's
// configuration folders; a path is used as given.
QString LeerIni(const QString& archivo, const QString& seccion, const QString& clave,
                const QString& defecto);
// Where LeerIni finds `archivo`; empty when it is nowhere.
QString UbicarIni(const QString& archivo);
// LeerIni on one file at an explicit path, with no search.
QString LeerIniEn(const QString& ruta, const QString& seccion, const QString& clave,
                  const QString& defecto);
// Folder of the running program, with a trailing separator.
QString CarpetaPrograma();
// Whether the program may keep its own files (lookup definitions, error log)
// in `carpeta`: a writable folder that is not the bin/ of an installed
// prefix (one with share/fendral beside it), whose files belong to the
// package and not to whoever runs the program, root included.
bool CarpetaPropiaEscribible(const QString& carpeta);
// The user's data folder for those files otherwise, created when missing.
QString CarpetaDatosUsuario();

// --- workstation ------------------------------------------------------------
QString NombreEquipo();
QString UsuarioEquipo();

// --- windows ----------------------------------------------------------------
// Common preparation of a window as it loads: a window without a caption
// takes the application's name. Accepts null.
void PrepararVentana(QWidget* ventana);
// Places a top-level window as it opens: option 0 centres it over its parent
// window, or over the screen when it has none; other options leave it where
// it is. Accepts null.
void AbrirVentana(QWidget* ventana, int opcion = 0);

// Option of LimpiarControles that keeps the first two input fields of the
// window in tab order (so consecutive entries can share account and date).
constexpr int MantenerPrimeros = 2;
// Empties the text of one input control (line edit, text edit, editable
// combo box); other widgets are left alone. Accepts null.
void LimpiarControl(QWidget* control);
// Empties every input control of the window (see MantenerPrimeros).
void LimpiarControles(QWidget* ventana, int opcion = 0);
// Empties every control of a control array.
template <typename Controles> void LimpiarControlesDe(const Controles& controles) {
    for (auto* control : controles)
        LimpiarControl(control);
}

// The name of the field a control is bound to: its "DataField" property.
inline constexpr const char* PropiedadCampo = "DataField";
// True when the control is bound to `campo` (letter case and surrounding
// blanks ignored).
bool EsCampo(const QObject* control, const QString& campo);
// Index of the control bound to `campo` in a control array; -1 when none is.
template <typename Controles> int IndiceCampo(const QString& campo, const Controles& controles) {
    int indice = 0;
    for (const auto* control : controles) {
        if (EsCampo(control, campo))
            return indice;
        ++indice;
    }
    return -1;
}

// True for the Enter keys (Qt::Key_Return, Qt::Key_Enter) and for a
// carriage return character (13).
bool EsTeclaEnter(int codigoTecla);
// Moves the focus to the next control in tab order of the same window that
// can take it (enabled, visible). Accepts null.
void EnterComoTab(QWidget* actual);
// Filter for a typed character (Unicode code): a single quote becomes an
// acute accent, so that typed text never closes a quoted value; control
// characters other than Backspace, Tab, Enter and Esc give 0 (dropped);
// anything else is kept.
int FiltrarTecla(int caracter);

} // namespace Corvane2
