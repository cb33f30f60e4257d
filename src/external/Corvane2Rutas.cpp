// Paths and the read-only configuration file.

#include "Corvane2.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

bool EsSeparador(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// A configuration line "[Seccion]" gives the section name; empty otherwise.
QString NombreSeccion(const QString& linea) {
    if (!linea.startsWith(QLatin1Char('[')))
        return {};
    const qsizetype cierre = linea.indexOf(QLatin1Char(']'));
    // A header with no closing bracket gives an empty name.
    return cierre < 0 ? QString() : linea.mid(1, cierre - 1).trimmed();
}

// One pair of double quotes around a value is not part of it.
QString SinComillas(const QString& valor) {
    // Only one pair is removed, and only when the quotes are at both ends.
    if (valor.size() >= 2 && valor.startsWith(QLatin1Char('"')) && valor.endsWith(QLatin1Char('"')))
        return valor.mid(1, valor.size() - 2);
    return valor;
}

} // namespace

namespace Corvane2 {

QString RutaConBarra(const QString& carpeta) {
    if (carpeta.isEmpty())
        return {};
    // The backslash is used only when the text has no slash at all; mixed text gets "/".
    const bool soloInvertidas =
        carpeta.contains(QLatin1Char('\\')) && !carpeta.contains(QLatin1Char('/'));
    const QChar separador = soloInvertidas ? QLatin1Char('\\') : QLatin1Char('/');
    qsizetype fin = carpeta.size();
    // All trailing separators are dropped before one is added, so "C:\a\\" gives "C:\a\" and "/"
    // stays "/".
    while (fin > 0 && EsSeparador(carpeta[fin - 1]))
        --fin;
    return carpeta.left(fin) + separador;
}

void PartesRuta(const QString& rutaCompleta, QString& carpeta, QString& archivo) {
    qsizetype ultimo = rutaCompleta.size() - 1;
    // When no separator is found, `ultimo` ends at -1: the folder is empty and the whole text is
    // the file name.
    while (ultimo >= 0 && !EsSeparador(rutaCompleta[ultimo]))
        --ultimo;
    carpeta = rutaCompleta.left(ultimo + 1);
    archivo = rutaCompleta.mid(ultimo + 1);
}

QString CarpetaPrograma() {
    return RutaConBarra(QCoreApplication::applicationDirPath());
}

bool CarpetaPropiaEscribible(const QString& carpeta) {
    if (carpeta.isEmpty())
        return false;
    const QFileInfo info(carpeta);
    if (!info.isDir() || !info.isWritable())
        return false;
    // A bin folder with ../share/fendral beside it belongs to an installed prefix and is refused.
    return !QFileInfo(QDir(carpeta).filePath(QStringLiteral("../share/fendral"))).isDir();
}

QString CarpetaDatosUsuario() {
    const QString datos = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(datos);
    return datos;
}

QString UbicarIni(const QString& archivo) {
    if (archivo.isEmpty())
        return {};
    // Any separator marks a path, which is only checked for existence, with no search.
    if (archivo.contains(QLatin1Char('/')) || archivo.contains(QLatin1Char('\\')))
        return QFileInfo::exists(archivo) ? archivo : QString();
    const QString junto = CarpetaPrograma() + archivo;
    if (QFileInfo::exists(junto))
        return junto;
    for (const auto lugar :
         {QStandardPaths::AppConfigLocation, QStandardPaths::GenericConfigLocation}) {
        // locate looks through every folder of that location kind, returning the first hit.
        const QString encontrado = QStandardPaths::locate(lugar, archivo);
        if (!encontrado.isEmpty())
            return encontrado;
    }
    return {};
}

QString LeerIni(const QString& archivo, const QString& seccion, const QString& clave,
                const QString& defecto) {
    const QString ruta = UbicarIni(archivo);
    return ruta.isEmpty() ? defecto : LeerIniEn(ruta, seccion, clave, defecto);
}

QString LeerIniEn(const QString& ruta, const QString& seccion, const QString& clave,
                  const QString& defecto) {
    QFile archivo(ruta);
    // A file that cannot be opened reads as missing: the default is returned.
    if (!archivo.open(QIODevice::ReadOnly))
        return defecto;
    const QString seccionBuscada = seccion.trimmed();
    const QString claveBuscada = clave.trimmed();
    bool enSeccion = false;
    while (!archivo.atEnd()) {
        // Lines are read as Latin-1; blank lines and lines starting with ';' are skipped.
        const QString linea = QString::fromLatin1(archivo.readLine()).trimmed();
        if (linea.isEmpty() || linea.startsWith(QLatin1Char(';')))
            continue;
        if (linea.startsWith(QLatin1Char('['))) {
            // Each header resets the flag, so a later section with the same name is searched too.
            enSeccion = NombreSeccion(linea).compare(seccionBuscada, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        if (!enSeccion || igual < 0)
            continue;
        // The key is the text before the first '=', and the first matching line in the section
        // wins.
        if (linea.left(igual).trimmed().compare(claveBuscada, Qt::CaseInsensitive) == 0)
            return SinComillas(linea.mid(igual + 1).trimmed());
    }
    return defecto;
}

} // namespace Corvane2
