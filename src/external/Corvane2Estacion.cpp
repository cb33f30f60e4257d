// Workstation identity: computer and operating-system user names.

#include "Corvane2.h"

#include <QSysInfo>
#include <QtGlobal>

#include <pwd.h>
#include <unistd.h>

namespace Corvane2 {

QString NombreEquipo() {
    return QSysInfo::machineHostName();
}

QString UsuarioEquipo() {
    for (const char* variable : {"USER", "LOGNAME", "USERNAME"}) {
        const QString nombre = qEnvironmentVariable(variable).trimmed();
        if (!nombre.isEmpty())
            return nombre;
    }
    // Services and containers often start without a login environment.
    const passwd* cuenta = getpwuid(getuid());
    return cuenta != nullptr ? QString::fromLocal8Bit(cuenta->pw_name) : QString();
}

} // namespace Corvane2
