/*
 * Answers the file dialog's icon and type questions from the path's kind and name alone: generic
 * drive, folder and file icons, and type texts looked up by extension only.
 */
#include "IconosSinLectura.h"

#include <QFileInfo>
#include <QMimeDatabase>

QIcon IconosSinLectura::icon(IconType tipo) const {
    return QFileIconProvider::icon(tipo);
}

QIcon IconosSinLectura::icon(const QFileInfo& info) const {
    if (info.isRoot())
        return QFileIconProvider::icon(Drive);
    return QFileIconProvider::icon(info.isDir() ? Folder : File);
}

QString IconosSinLectura::type(const QFileInfo& info) const {
    if (info.isDir())
        return QStringLiteral("Carpeta");
    // By extension only: never by content.
    const QMimeType tipo =
        QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    if (!tipo.isDefault())
        return tipo.comment();
    // An unknown extension names itself: "datos.xyz" is "Archivo XYZ", and a file with none is
    // "Archivo".
    return info.suffix().isEmpty() ? QStringLiteral("Archivo")
                                   : QStringLiteral("Archivo ") + info.suffix().toUpper();
}
