#pragma once
// The report runner: produces a report layout, by name, for a selection
// formula, writes it as a document and lets the operator see it.

#include <QString>

#include "ErrorEjecucion.h"

// The texts a report prints in its heading, by their formula names.
struct FormulasReporte {
    QString NombreEmpresa;
    QString Direccion;
    QString Localidad;
    QString Reparto;
    QString Parametros;
    // The filters applied, as people read them ("Fecha: 01/12/2007 a
    // 31/12/2007 · Cuenta: 102 a 103"); empty when the runner must tell them
    // from the selection formula.
    QString Filtros;
};

class EjecutorReportes {
public:
    virtual ~EjecutorReportes() = default;

    // The program folder; report layouts are found from it. Set once at start.
    virtual void RutaReportes(const QString& carpeta) = 0;

    // Produces report `nombre` for the rows that the selection formula keeps,
    // reading the data through `conexion`. Numero 0 when it was produced.
    virtual ErrorEjecucion EjecutarReporte(const QString& nombre, const QString& formulaSeleccion,
                                           const QString& conexion,
                                           const FormulasReporte& formulas) = 0;
};
