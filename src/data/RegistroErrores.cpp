/*
 * Builds and appends the lines of the error log. Ruta picks the file, Mensaje and NombreRespuesta
 * produce pieces that Linea joins with the time and routine, and Agregar writes one finished line.
 * Nothing is kept between calls: each append opens the file, writes and lets it close again.
 */
#include "RegistroErrores.h"

#include <QFile>

#include "Corvane2.h"
#include "Vb.h"

namespace RegistroErrores {

namespace {

const QString NombreArchivo = QStringLiteral("TSERR.LOG");

QByteArray Windows1252(const QString& texto) {
    // Every fixed text of the line lies within Latin-1, where the two code
    // pages agree; anything beyond it in a description becomes "?".
    return texto.toLatin1();
}

} // namespace

QString RutaEnCarpeta(const QString& carpeta) {
    // Either separator counts, so a folder given as "C:\datos\" gets no second one.
    if (carpeta.endsWith(QLatin1Char('/')) || carpeta.endsWith(QLatin1Char('\\')))
        return carpeta + NombreArchivo;
    return carpeta + QLatin1Char('/') + NombreArchivo;
}

QString Ruta(const QString& archivoErrores) {
    if (!archivoErrores.isEmpty())
        return archivoErrores;
    const QString programa = Corvane2::CarpetaPrograma();
    if (Corvane2::CarpetaPropiaEscribible(programa))
        return RutaEnCarpeta(programa);
    return RutaEnCarpeta(Corvane2::CarpetaDatosUsuario());
}

QString Mensaje(long numero, const QString& descripcion) {
    return QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(numero) +
           QStringLiteral(") ") + descripcion.trimmed();
}

QString ParteRutina(const QString& rutina) {
    return rutina.isEmpty() ? QString() : QStringLiteral(" - ") + rutina;
}

QString NombreRespuesta(int respuesta) {
    switch (respuesta) {
    case Vb::Cancelar:
        return QStringLiteral("Cancelar");
    case Vb::Abortar:
        return QStringLiteral("Abortar");
    case Vb::Reintentar:
        return QStringLiteral("Reintentar");
    case Vb::Ignorar:
        return QStringLiteral("Ignorar");
    case Vb::Si:
        return QStringLiteral("Sí");
    case Vb::No:
        return QStringLiteral("No");
    default:
        return {};
    }
}

QString Linea(const QDateTime& momento, const QString& rutina, const QString& mensaje,
              int respuesta) {
    // The date is month first. Because the routine part is trimmed, a routine "Cargar" reads
    // "Rutina: - Cargar", and an empty one leaves only the blanks around it.
    return momento.toString(QStringLiteral("MM-dd-yyyy")) + QLatin1Char(' ') +
           momento.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" Rutina: ") +
           ParteRutina(rutina).trimmed() + QStringLiteral(" Mensaje ") + mensaje.trimmed() +
           QStringLiteral(" Respondió : ") + NombreRespuesta(respuesta);
}

bool Agregar(const QString& ruta, const QString& linea) {
    QFile archivo(ruta);
    // Append mode creates a missing file and keeps every earlier line.
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = Windows1252(linea) + QByteArrayLiteral("\r\n");
    // A short write also counts as a failure, as does a failed open.
    return archivo.write(bytes) == bytes.size();
}

} // namespace RegistroErrores
