/*
 * Builds the two shared dialogs on top of the virtual Mensaje and AbrirDocumento, so every
 * implementation of the interface shows the same texts.
 */
#include "Dialogos.h"

#include <QDir>
#include <QFileInfo>

#include "Vb.h"

int Dialogos::DialogoError(const ErrorEjecucion& error, int botones, const QString& rutina) {
    if (!error.HayError())
        return 0;
    // With a routine name the title reads "Fuente - rutina Aviso al operador!!! "; without one the
    // dash is left out.
    const QString parteRutina = rutina.isEmpty() ? QString() : QStringLiteral(" - ") + rutina;
    const QString texto = QStringLiteral("Ha ocurrido el Siguiente Error (%1) %2")
                              .arg(error.Numero)
                              .arg(error.Descripcion.trimmed());
    const QString titulo = error.Fuente + parteRutina + QStringLiteral(" Aviso al operador!!! ");
    const int conjunto = botones < 0 ? (Vb::AbortarReintentarIgnorar | Vb::Critico) : botones;
    return Mensaje(texto, conjunto, titulo);
}

void Dialogos::MostrarDocumento(const QString& ruta, const QString& queSeGenero) {
    if (AbrirDocumento(ruta))
        return;
    const QString titulo = QStringLiteral("Aviso al Usuario");
    const QString texto = QStringLiteral("Se generó ") + queSeGenero + QLatin1Char(' ') +
                          QDir::toNativeSeparators(ruta) + QLatin1Char('.');
    // Any answer but Sí ends here, the path having been shown in the question.
    if (Mensaje(texto + QStringLiteral("\r\n¿Desea abrir la carpeta que lo contiene?"),
                Vb::SiNo | Vb::Informacion, titulo) != Vb::Si)
        return;
    // The folder goes through the same AbrirDocumento; when that fails too, only a warning with
    // its path remains.
    const QString carpeta = QFileInfo(ruta).absolutePath();
    if (!AbrirDocumento(carpeta))
        Mensaje(QStringLiteral("No se pudo abrir la carpeta ") + QDir::toNativeSeparators(carpeta) +
                    QLatin1Char('.'),
                Vb::OkSolo | Vb::Exclamacion, titulo);
}
