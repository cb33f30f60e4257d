#pragma once
// "Fendral de Tarjetas": the register of card movements and the program's
// start window. It sees the function keys before its controls do.

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <functional>

#include "ReporteCupones.h"

class GrillaFlex;
class TsDbGrid;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Sesion;

class FrmCupones : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmCupones(Sesion& sesion, QWidget* parent = nullptr);
    ~FrmCupones() override;

    // The load event: runs the start routine. False when the process must end.
    bool Form_Load(const QString& lineaComandos);

    // The filters as typed in the filter bar.
    FiltrosCupones Filtros() const;
    // The list statement of the last load.
    const QString& UltimaSentencia() const { return ultimaSentencia_; }
    // The grid's inner flex grid, through which the rows are read.
    GrillaFlex* MsFlexGrid() const;
    // IDs of the selected rows (Row to RowSel), for the manual marking.
    QList<qlonglong> IdsSeleccionados() const;

    // Builds layout `indice` of the options window for sale coupons or
    // issuer credits and hands it to the report runner.
    void ShowReport(int indice, bool cupones);

    QGroupBox* Frame1;
    QList<QLineEdit*> txtFields;
    QCheckBox* ChkConciliados;
    QLabel* ImgHelp;
    QFrame* frmHelp;
    TsDbGrid* TsDbGrid1;

    QPushButton* cmdCargar;
    QPushButton* cmdManual;
    QPushButton* cmdInterface;
    QPushButton* cmdInterLiq;
    QPushButton* cmdConsultar;
    QPushButton* CmdConciliar;
    QPushButton* cmdConcManual;
    QPushButton* cmdConcManualMult;
    QPushButton* cmdReporte;
    QPushButton* cmdSalir;

    // The filter field that last got the focus.
    QLineEdit* CampoActual = nullptr;
    // Set when the last validated filter field was wrong.
    bool HayError = false;
    // Shows the entry window for a coupon ("" = a new one) and waits for it;
    // replaceable so that a test of the list can stop short of it.
    std::function<void(const QString& id)> AbrirDatosCupones;
    // The workbench (F8) while it is open.
    QPointer<QWidget> Mesa;

public slots:
    // Reloads the list; other windows call it after they change movements.
    void cmdCargar_Click();
    void CargarGrilla() { cmdCargar_Click(); }
    void cmdConsultar_Click();
    void cmdReporte_Click();
    void cmdManual_Click();
    void cmdInterface_Click();
    void cmdInterLiq_Click();
    void CmdConciliar_Click();
    void cmdConcManual_Click();
    void cmdConcManualMult_Click();
    // Enter on an editable row: opens the movement in the entry window.
    void EditarCupon(qlonglong id);

signals:
    // Enter on an editable row, with the row's ID.
    void EdicionPedida(qlonglong id);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void MostrarDatosCupones(const QString& id);
    // Reloads the list after another window changed movements, when the
    // operator had loaded it.
    void RecargarSiCargada();
    void CrearFiltros(QWidget* central);
    void CrearBotones(QWidget* central);
    void CrearGrilla(QWidget* central);
    QPushButton* Boton(const char* nombre, const QString& texto, const QString& ayuda);
    bool TeclaDeVentana(int tecla);
    bool TeclaEnCampo(QLineEdit* campo, class QKeyEvent* tecla);
    void CampoConFoco(QLineEdit* campo);
    void CampoSinFoco(QLineEdit* campo);
    // The keyboard back in this window, in `campo`, after a dialog.
    void RecuperarFoco(QLineEdit* campo);
    void ValidarFiltro(QLineEdit* campo);
    void EnterEnCampo(QLineEdit* campo);
    void TeclaGrilla(int& codigo, int& shift);
    QLineEdit* Campo(const char* dataField) const;
    void cmdSalir_Click();

    Sesion& sesion_;
    QString ultimaSentencia_;
};
