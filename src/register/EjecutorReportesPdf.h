#pragma once
// Our report runner: reads the selection formula into a safe condition,
// reads the rows of the layout, writes them as a PDF and opens it in the
// desktop's viewer. The file stays in the reports folder.

#include <QString>

#include "EjecutorReportes.h"
#include "ImpresionPdf.h"

class FilasReporte;
class Sesion;

class EjecutorReportesPdf : public EjecutorReportes {
public:
    explicit EjecutorReportesPdf(Sesion& sesion);

    void RutaReportes(const QString& carpeta) override;
    ErrorEjecucion EjecutarReporte(const QString& nombre, const QString& formulaSeleccion,
                                   const QString& conexion,
                                   const FormulasReporte& formulas) override;

    // Where the PDF files are written: the user's documents folder, under
    // "Reportes Fendral", unless set.
    QString CarpetaSalida() const;
    void SetCarpetaSalida(const QString& carpeta) { carpetaSalida_ = carpeta; }
    // Whole path of the last report written.
    const QString& UltimoDocumento() const { return ultimoDocumento_; }

    // The value of a formula text "Nombre = 'valor'".
    static QString ValorFormula(const QString& formula);

private:
    // The layout's columns into `documento` and its lines into `filas`.
    bool LeerFilas(const QString& nombre, const QString& condicion, DocumentoReporte& documento,
                   FilasReporte& filas, QString& error);
    bool Movimientos(const QString& condicion, DocumentoReporte& documento, FilasReporte& filas,
                     QString& error);
    bool ResumenDiario(const QString& condicion, DocumentoReporte& documento, FilasReporte& filas,
                       QString& error);
    bool Saldos(const QString& condicion, DocumentoReporte& documento, FilasReporte& filas,
                QString& error);

    Sesion& sesion_;
    QString carpetaReportes_;
    QString carpetaSalida_;
    QString ultimoDocumento_;
    // The report being written lists the issuer's credits.
    bool acreditaciones_ = false;
};
