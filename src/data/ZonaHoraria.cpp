#include "ZonaHoraria.h"

#include <QFileInfo>
#include <QtGlobal>
#include <ctime>

void ZonaHoraria::FijarLaDelSistema() {
    const char* const sistema = "/etc/localtime";
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QLatin1String(sistema)))
        return;
    // The leading colon names a file, as the library reads it when TZ is
    // unset; Qt reads the zone's name from the same file either way.
    qputenv("TZ", QByteArray(":") + sistema);
    tzset();
}
