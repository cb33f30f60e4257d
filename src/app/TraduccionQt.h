#pragma once
// Qt's own dialog texts (Sí/No, Reintentar, Cancelar...) in Spanish.

class QCoreApplication;
class QTranslator;

namespace TraduccionQt {

// Loads Qt's Spanish catalogue into `traductor` and installs it; false when
// the catalogue is not on this machine (the dialogs then stay in English).
bool Instalar(QCoreApplication& aplicacion, QTranslator& traductor);

} // namespace TraduccionQt
