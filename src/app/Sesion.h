#pragma once
// The values the start-up sets and every window reads, with the one shared
// data-access object of the process.

#include <QColor>
#include <QString>
#include <functional>
#include <memory>

#include "DB_Dll.h"
#include "Dialogos.h"
#include "EjecutorReportes.h"

// Colours are kept as the suite stores them: 0x00BBGGRR.
inline QColor ColorVb(quint32 valor) {
    return QColor(static_cast<int>(valor & 0xFF), static_cast<int>((valor >> 8) & 0xFF),
                  static_cast<int>((valor >> 16) & 0xFF));
}

class Lib_ClsCons3;

class Sesion {
public:
    explicit Sesion(Dialogos& operador) : dialogos(operador), db(operador) {}
    Sesion(const Sesion&) = delete;
    Sesion& operator=(const Sesion&) = delete;

    Dialogos& dialogos;
    DB_Dll db;

    // Folder of the program, ending with a separator.
    QString CarpetaPrograma;
    // Configuration file, passed by bare name to the component's reader.
    QString ArchivoIni = QStringLiteral("DI000ve.INI");

    QString gUsuarioLogeado;
    QString gSeccionEstacion;
    double gFlatToolbars = 1;
    QString gConnReportes;
    quint32 gColorFondoFoco = 0xFFFFFF;
    quint32 gColorLetraFoco = 0;

    QString gTablaParametros;
    QString gCantidadDecimales;

    // Sign-in row of the suite's access log; nothing in this program assigns it.
    long gIdAcceso = 0;

    // The report runner; told the program folder at start-up.
    std::shared_ptr<EjecutorReportes> Reportes;

    // The shared lookup service (see Consultas() of the lookup library); held
    // here so that it lives as long as the session.
    std::shared_ptr<Lib_ClsCons3> ServicioConsultas;
    // Called by the start-up once the connection is open, to configure the
    // lookup service and write its default definitions when missing.
    std::function<void(Sesion&)> PrepararConsultas;
};
