#pragma once
// The configuration tab both reception windows share: a grid with one row
// per source (a store unit, or a card account) and the location of its
// files, edited in place, and the converter's path. Every change is written
// at once to the parameter table, so all workstations see it.

#include <QGroupBox>
#include <vector>

#include "RecepcionCupones.h"
#include "RecepcionLiquidacion.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class Sesion;

class GrillaRutas : public QGroupBox {
    Q_OBJECT
public:
    // The store window's grid holds a folder per unit; the settlement
    // window's (`liquidacion`) a file per card account.
    GrillaRutas(Sesion& sesion, bool liquidacion, QWidget* parent = nullptr);

    // Fills the converter path and the grid; keys start with `prefijoClave`.
    void Cargar(const QString& prefijoClave);

    QString RutaConversor() const;
    std::vector<FilaLocal> FilasLocales() const;
    std::vector<FilaLiquidacion> FilasLiquidacion() const;

    // Starts editing the current cell with a typed character code (32 or
    // less: the cell's text), or inserts ("-") or removes (".") a row in the
    // settlement grid.
    void MsflexGridEdt(int codigo);
    // Saves the path configuration; the store grid writes `texto` for the
    // unit of `fila` (the current row when -1).
    void GrabarGrid(const QString& texto, int fila = -1);

    QTableWidget* MSFlexGrid1;
    QLineEdit* TxtEdit;
    QPushButton* CmdBuscar2;
    QLineEdit* TxtImpo;
    QPushButton* CmdBuscar1;
    QLabel* Label3;
    QLabel* Label5;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CrearControles();
    void CargaUNegocio();
    void IniGrid();
    void Encabezados();
    int ColumnaRuta() const { return liquidacion_ ? 2 : 1; }
    QString Celda(int fila, int columna) const;
    void PonerCelda(int fila, int columna, const QString& texto);
    bool TeclaGrilla(int tecla, const QString& texto);
    bool TeclaEditor(int tecla, const QString& texto);
    void EditKeyCode(int tecla);
    void ConfirmarEditor();
    void CambioDeCelda(int fila, int columna, int filaAnterior, int columnaAnterior);
    // ".." beside the path cell of `fila`, hidden elsewhere.
    void UbicarBuscar2(int fila, int columna);
    void CmdBuscar1_Click();
    void CmdBuscar2_Click();
    void GrabarConversor();
    QString ClaveConversor() const;

    Sesion& sesion_;
    const bool liquidacion_;
    QString prefijoClave_;
    // Row the editor was opened on; the store grid saves under its unit.
    int filaEditada_ = -1;
};
