#pragma once
// "Reporte de Cupones/Acreditaciones": the options of the coupon reports,
// opened modally from the main window, which builds and runs the report.

#include <QDialog>
#include <QList>

class FrmCupones;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class Sesion;

class FrmCuponesReportes : public QDialog {
    Q_OBJECT
public:
    FrmCuponesReportes(Sesion& sesion, FrmCupones& principal, QWidget* parent = nullptr);

    // The main window's filters in lblFiltros; `sinFechas` states that no
    // date filter applies.
    void MostrarFiltros(bool sinFechas);
    void cmdReporte_Click();
    void cmdSalir_Click();

    // The report chosen by the last "[F8] Reporte"; emptied by "[ESC] Salir".
    const QString& NombreReporte() const { return nombreReporte_; }

    QGroupBox* Frame3;
    QRadioButton* optCup;
    QRadioButton* OptAcr;
    QList<QRadioButton*> OptTipoRep;
    QGroupBox* Frame2;
    QLabel* lblFiltros;
    QPushButton* cmdReporte;
    QPushButton* cmdSalir;

protected:
    void keyPressEvent(class QKeyEvent* evento) override;

private:
    void OptTipoRep_Click(int indice);

    Sesion& sesion_;
    FrmCupones& principal_;
    QString nombreReporte_;
};
