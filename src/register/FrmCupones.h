#pragma once
// "Fendral de Tarjetas": the register of card movements and the program's
// start window. It sees the function keys before its controls do.

#include <QList>
#include <QMainWindow>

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

    // Reloads the list; other windows call it after they change movements.
    void cmdCargar_Click();

    QGroupBox* Frame1;
    QList<QLineEdit*> txtFields;
    QCheckBox* ChkConciliados;
    QLabel* ImgHelp;
    QFrame* frmHelp;
    QWidget* TsDbGrid1;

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

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void CrearFiltros(QWidget* central);
    void CrearBotones(QWidget* central);
    QPushButton* Boton(const char* nombre, const QString& texto, const QString& ayuda);
    bool TeclaDeVentana(int tecla);
    void CampoConFoco(QLineEdit* campo);
    void CampoSinFoco(QLineEdit* campo);
    void cmdSalir_Click();

    Sesion& sesion_;
};
