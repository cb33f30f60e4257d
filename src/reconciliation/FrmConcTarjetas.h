#pragma once
// "Conciliacione de cupones de Tarjetas de Credito": the reconciliation
// workbench, opened beside the main window and always maximised. It owns the
// widgets and forwards their events to MesaConciliacion, which holds the
// state and does the work; after each event the window shows that state.

#include <QWidget>
#include <array>
#include <vector>

#include "MesaConciliacion.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QAction;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class Sesion;
class UtilKiv;

class FrmConcTarjetas : public QWidget {
    Q_OBJECT
public:
    FrmConcTarjetas(Sesion& sesion, QWidget* parent = nullptr);
    ~FrmConcTarjetas() override;

    MesaConciliacion& Mesa() { return mesa_; }

    // Header fields, by the index of their bound field.
    std::array<QLineEdit*, MesaConciliacion::CantidadCampos> txtFields{};
    QLabel* LblCpte = nullptr;
    QLabel* LblDescCuenta = nullptr;
    // Shown, with its date, while the open reconciliation is finalised.
    QLabel* lblFinalizada = nullptr;
    QPushButton* CmdEjecutar = nullptr;
    QPushButton* cmdFinalizar = nullptr;
    QGroupBox* FrmFiltros = nullptr;
    QCheckBox* ChkConciliados = nullptr;
    QPushButton* cmdComparar = nullptr;
    UtilKiv* UtilKiv1 = nullptr;
    // The workbench's menu; "Sugerir" is also its key F6.
    QAction* mnuSugerir = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QTreeWidget* Lvw = nullptr;
    QTreeWidget* Lvw2 = nullptr;
    QSplitter* PicNivel = nullptr;
    QLabel* lblTotConc = nullptr;
    QLabel* lblTotNConc = nullptr;
    QLabel* lblTotConc2 = nullptr;
    QLabel* lblTotNConc2 = nullptr;
    QPushButton* CmdConciliar = nullptr;
    QToolButton* PicHelp = nullptr;
    QFrame* frmHelp = nullptr;
    QLineEdit* txtToler = nullptr;
    std::array<QCheckBox*, ComparadorListas::CantidadCampos> chkCamposComp{};
    QPushButton* cmdGrabaCfg = nullptr;

    // Picture of a group number (1..64; 64 = not paired).
    static QIcon IconoGrupo(int imagen);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    QWidget* CrearPestanaMovimientos();
    QWidget* CrearPestanaConfiguracion();
    QWidget* CrearCabecera();
    QWidget* CrearFiltros();
    QWidget* CrearListas();
    QWidget* CrearTotales();
    QTreeWidget* CrearLista(const QString& nombre);
    void Cargar();

    void LeerCampos();
    void Mostrar();
    void MostrarLista(bool izquierda);
    void MostrarMarcas();
    void AjustarColumnas(QTreeWidget* vista);
    void ValidarCampo(int campo, bool comoEnter);
    void Consultar();
    void ComandoBarra(const QString& clave);
    void Ejecutar();
    void Sugerir();
    void HabilitarBarra(bool detalle);

    QTreeWidget* ListaWidget(bool izquierda) const { return izquierda ? Lvw : Lvw2; }
    void ItemMarcado(bool izquierda, QTreeWidgetItem* item);
    void AlternarMarca(bool izquierda, int fila);
    void Ordenar(bool izquierda, int columna);
    bool TeclaEnLista(bool izquierda, QKeyEvent* tecla);

    Sesion& sesion_;
    MesaConciliacion mesa_;
    int campoActual_ = -1;
    std::array<bool, MesaConciliacion::CantidadCampos> porValidar_{};
    bool validando_ = false;
    bool mostrando_ = false;
    std::array<bool, 2> ordenAscendente_{true, true};
};
