#pragma once
// "Consulta...": the modal list in which the operator finds and picks rows of
// the statement the lookup service built. One search box per column: typing
// looks in the loaded rows, F5 asks the database again.

#include <QDialog>
#include <QList>

#include "Lib_ClsCons3.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class Sesion;

class Lib_FrmCons3 : public QDialog {
    Q_OBJECT
public:
    Lib_FrmCons3(Sesion& sesion, const PedidoConsulta& pedido, QWidget* parent = nullptr);

    // Shows the window modally and hands back the operator's choice.
    static EleccionConsulta Mostrar(Sesion& sesion, const PedidoConsulta& pedido);

    // The statement with a search condition on `campo` for the typed text
    // (contains-search with `usaLike`; otherwise the operator's "*" and "%"
    // are wildcards). The text is escaped: it can never change the statement.
    static QString SentenciaConBusqueda(const QString& sentencia, const QString& campo,
                                        const QString& texto, bool usaLike);

    // The rows of the current statement, columns and search boxes rebuilt.
    void Form_Load();
    // F5 in search box `indice`: a new database search.
    void BuscarEnBase(int indice);
    // Typing in search box `indice`: selects the first loaded row that begins with it.
    void BuscarEnLista(int indice);
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void CmdNueva_Click();

    EleccionConsulta Resultado() const { return eleccion_; }
    const QString& SentenciaActual() const { return sentencia_; }

    QTreeWidget* ListView1;
    QWidget* picFields;
    QList<QLabel*> lblFieldName;
    QList<QLineEdit*> CmbSearch;
    QPushButton* CmdAceptar;
    QPushButton* CmdCancelar;
    QPushButton* CmdNueva;
    QMenu* MNU_Emergente;
    // Set by "Llenar Con Posibles Valores"; nothing in this system reads it.
    QString Llenar;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void CrearControles();
    void Encolumnar(const class Recordset& rs);
    void Leer(class Recordset& rs);
    void CrearCajasBusqueda(int columnas);
    void UbicarCajas();
    void AjustarAnchos();
    void RepartirAncho();
    // True when the width file had a line for this lookup.
    bool AplicarAnchosGuardados();
    bool TeclaEnLista(class QKeyEvent* tecla);
    void TeclaEnCaja(int indice, class QKeyEvent* tecla);
    void InformarFaltante();
    void PedirCantidad();
    void OrdenarPorColumna(int columna);
    int IndiceColumna(const QString& nombre) const;
    QString ValorColumna(const QTreeWidgetItem* item, int columna) const;
    bool EstaEnDefecto(const QString& valor) const;
    void PintarStock(QTreeWidgetItem* item, const class Recordset& rs) const;

    Sesion& sesion_;
    PedidoConsulta pedido_;
    QString sentenciaInicial_;
    QString sentencia_;
    bool esArticulos_ = false;
    int cajaActual_ = 0;
    bool ordenAscendente_ = true;
    bool anchosGuardados_ = false;
    QList<bool> columnaNumerica_;
    EleccionConsulta eleccion_;
};
