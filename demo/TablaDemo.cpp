/*
 * Keeps the rows as texts in memory, along with the positions of the rows flagged as deleted, and
 * writes them all at once with shapelib. Escribir adds the fields first, then writes each cell
 * according to its field's type, then sets the deletion marks. The file is created under a fixed
 * temporary name in the target folder and is moved to the requested path at the end.
 */
#include "TablaDemo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <shapefil.h>
#include <stdexcept>

void TablaDemo::Agregar(const QStringList& valores, bool borrado) {
    if (borrado)
        borrados_.push_back(static_cast<int>(registros_.size()));
    registros_.push_back(valores);
}

void TablaDemo::Escribir(const QString& ruta) const {
    // shapelib adds ".dbf" to the name it is given: written aside, then renamed.
    const QString carpeta = QFileInfo(ruta).absolutePath();
    const QString provisorio = carpeta + QStringLiteral("/provisorio.dbf");
    if (!QDir().mkpath(carpeta))
        throw std::runtime_error(("no se pudo crear la carpeta " + carpeta).toStdString());
    DBFHandle dbf = DBFCreate(QFile::encodeName(provisorio).constData());
    if (!dbf)
        throw std::runtime_error(("no se pudo escribir " + ruta).toStdString());
    for (const Campo& campo : campos_)
        DBFAddNativeFieldType(dbf, campo.Nombre, campo.Tipo, campo.Ancho, campo.Decimales);
    for (int r = 0; r < static_cast<int>(registros_.size()); ++r) {
        for (int c = 0; c < static_cast<int>(campos_.size()); ++c) {
            // value(c) gives an empty text for a field the row lacks, so a short row is padded
            // with NULLs.
            QByteArray valor = registros_[r].value(c).toLatin1();
            if (valor.isEmpty())
                DBFWriteNULLAttribute(dbf, r, c);
            else if (campos_[c].Tipo == 'N')
                DBFWriteDoubleAttribute(dbf, r, c, valor.toDouble());
            else if (campos_[c].Tipo == 'D') // shapelib would take the text for a number
                DBFWriteAttributeDirectly(dbf, r, c, valor.data());
            else
                DBFWriteStringAttribute(dbf, r, c, valor.constData());
        }
    }
    for (const int r : borrados_)
        DBFMarkRecordDeleted(dbf, r, 1);
    DBFClose(dbf);
    // QFile::rename does not replace an existing file, so any old file at the target path is
    // removed first.
    QFile::remove(ruta);
    if (!QFile::rename(provisorio, ruta))
        throw std::runtime_error(("no se pudo escribir " + ruta).toStdString());
}
