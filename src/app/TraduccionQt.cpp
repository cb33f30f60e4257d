/*
 * Loads Qt's Spanish base catalogue from Qt's own translations folder and installs it on the
 * application.
 */
#include "TraduccionQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace TraduccionQt {

bool Instalar(QCoreApplication& aplicacion, QTranslator& traductor) {
    const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!traductor.load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                        carpeta))
        return false;
    // The application keeps only a pointer, so `traductor` must outlive it.
    return aplicacion.installTranslator(&traductor);
}

} // namespace TraduccionQt
