#pragma once
// The paged data grid: shows the result of one SELECT statement page by page,
// with a filter bar (page size, search field and text, toolbar), a command bar
// (page selector, navigation, ordering, column chooser) and a status bar with
// the progress of a load and its cancel button.
//
// A host sets PrimaryKey, Sql and PageSize and calls LoadTsDBGrid; it reads
// and changes cells, colours and the selection through MsFlexGrid(). Events
// are signals; their by-reference arguments may be changed by a handler
// connected directly (a handler of MSFlexGridKeyDown that sets KeyCode to 0
// stops the grid's own paging keys). Key codes are Qt::Key values.
//
// Every statement goes through the session's one DB_Dll. Page statements are
// composed in the server's dialect (TOP with NOT IN, or ROWNUM on Oracle);
// on the embedded engine the same page is fetched by its sort keys instead,
// which holds the same rows in the same order at a cost that does not grow
// with the page number.

#include <QLineEdit>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

#include "BolsaPropiedades.h"
#include "GrillaFlex.h"
#include "SentenciasGrilla.h"

class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolButton;
class QFrame;
class QAction;
class Recordset;
struct ColumnaResultado;
class Sesion;
class PaginadorEmbebido;

class TsDbGrid : public QWidget {
    Q_OBJECT
public:
    explicit TsDbGrid(Sesion& sesion, QWidget* parent = nullptr);
    ~TsDbGrid() override;

    // --- properties -----------------------------------------------------------
    QString ConString() const;
    void SetConString(const QString& valor);
    QString Sql() const { return sql_; }
    void SetSql(const QString& valor); // stores the value with one blank appended
    QString PrimaryKey() const { return primaryKey_; }
    void SetPrimaryKey(const QString& valor);
    int Find() const { return find_; }
    void SetFind(int valor);
    int Order() const { return order_; }
    void SetOrder(int valor);
    long AlignCommandBar() const { return alignCommandBar_; }
    void SetAlignCommandBar(long valor);
    long AlignFilterBar() const { return alignFilterBar_; }
    void SetAlignFilterBar(long valor);
    long PageSize() const { return pageSize_; }
    void SetPageSize(long valor);
    bool AnchoColFijo() const { return anchoColFijo_; }
    void SetAnchoColFijo(bool valor);
    QString CamposSel() const { return camposSel_; }
    void SetCamposSel(const QString& valor);
    QString Campos() const { return campos_; }
    void SetCampos(const QString& valor);
    QString OrdinalSel() const { return ordinalSel_; }
    void SetOrdinalSel(const QString& valor);
    bool Columnas() const { return columnas_; }
    void SetColumnas(bool valor);
    bool OcultarOrdenar() const { return ocultarOrdenar_; }
    void SetOcultarOrdenar(bool valor);
    QString OrderBy() const { return orderBy_; }
    void SetOrderBy(const QString& valor);
    int OrdenSent() const { return ordenSent_; }
    void SetOrdenSent(int valor);
    int PaginaActual() const { return paginaActual_; }
    int UltimaPagina() const { return ultimaPagina_; }
    int FormatDate() const { return formatDate_; }
    void SetFormatDate(int valor);

    // Designed properties kept by the host between runs.
    void LeerPropiedades(const BolsaPropiedades& bolsa);
    void GrabarPropiedades(BolsaPropiedades& bolsa) const;

    // --- inner controls -----------------------------------------------------
    GrillaFlex* MsFlexGrid() const { return grilla_; }
    QLineEdit* TxtEdit() const { return txtEdit_; }

    // --- methods ------------------------------------------------------------
    void LoadTsDBGrid();
    void Inicializa();
    QString EquiCampo(const QString& columna, bool Equivalencia) const;
    void CargarCampos();
    void CargarPaginas();
    void CargarGrid();
    void AsignarOrdinal();
    void AjustarColumnas();
    void ImgOrdenAsc_Click();
    void ImgOrdenDesc_Click();
    void ImgOrdenN_Click();

    // --- state a host or a test may read -------------------------------------
    long TotalRegistros() const { return totalRegistros_; }
    QString FiltroBusqueda() const { return filtroBusqueda_; }
    QString TablaPrincipal() const { return tablaPrincipal_; }
    QString NombresCampos() const { return nombresCampos_; }
    QString NombresCamposSel() const { return nombresCamposSel_; }
    QString ColumnasFecha() const { return columnasFecha_; }
    int ColumnaOrden() const { return columnaOrden_; }
    QString WherePagina() const { return wherePagina_; }
    const std::vector<Equivalencia>& Equivalencias() const { return equivalencias_; }
    // The last page statement composed in the server's dialect (the one sent
    // to a server; on the embedded engine the same page is fetched by keys).
    QString SentenciaPagina() const { return sentenciaPagina_; }
    // Whole path of the last spreadsheet written by "Exportar a Excel".
    QString UltimaPlanilla() const { return ultimaPlanilla_; }
    // Folder where "Exportar a Excel" writes; empty = the user's documents
    // folder, or the temporary folder when that cannot be written.
    void SetCarpetaPlanillas(const QString& carpeta) { carpetaPlanillas_ = carpeta; }
    // The counting statement last sent (for tests and the benchmark).
    QString SentenciaConteo() const { return sentenciaConteo_; }

    // Toolbar actions by key, as the buttons run them: "BUSCAR", "ACTUALIZAR",
    // "AJUSTACOL", "Excel" (letter case ignored).
    void PresionarBoton(const QString& clave);
    // The column chooser ("Columnas").
    void cmdColumnas_Click();

signals:
    void CargarPagina(int& PageNumber);
    void ColumnasAjustadas();
    void MsFlexGridClick();
    void MsFlexGridDblClick();
    void MsFlexGridGotFocus();
    void MsFlexGridLostFocus();
    void MsFlexGridEnterCell();
    void MSFlexGridKeyDown(int& KeyCode, int& Shift);
    void MSFlexGridKeyPress(int& KeyAscii);
    void MSFlexGridLeaveCell();
    void MSFlexGridMouseDown(int& Button, int& Shift, float& X, float& Y);
    void MSFlexGridRowColChange();
    void MSFlexGridKeyUp(int& KeyCode, int& Shift);
    void txtEditChange();
    void txtEditClick();
    void txtEditDblClick();
    void txtEditGotFocus();
    void txtEditLostFocus();
    void txtEditKeyDown(int& KeyCode, int& Shift);
    void txtEditKeyPress(int& KeyAscii);
    void txtEditMouseDown(int& Button, int& Shift, float& X, float& Y);
    // A property changed (the host's designer saves it).
    void PropiedadCambiada(const QString& nombre);

protected:
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ConstruirControles();
    QWidget* ConstruirFiltros();
    QWidget* ConstruirComandos();
    QWidget* ConstruirEstado();
    void ConectarGrilla();
    void Ubicar();
    void MarcarMenu(QMenu* menu, int posicion);
    void ElegirMenu(QMenu* menu, QAction* accion, int& destino, const QString& propiedad);

    void ArmarEquivalencias();
    void ArmarOrden();
    void ArmarWherePagina();
    QString ArmarSentenciaPagina(const QString& orden);
    void MostrarPagina();
    void cboPagSelect_Click();
    void RestaurarControles();
    void BuscarTexto();
    void IrAPagina(int pagina);
    void TeclaGrilla(int& codigo, int& shift);
    void CboRegistros_Elegir(int indice);
    void CboRegistros_Enter();
    void AvanzarBarra(int valor);
    void MostrarVacio(const QStringList& nombres);
    void LlenarGrilla(Recordset& rs, int columnasExtra, bool invertida);
    GrillaFlex::ClaseColumna ClaseDeCampo(const ColumnaResultado& campo) const;
    void AbrirPagina(Recordset& rs, int& columnasExtra, bool& invertida);
    bool EsEmbebido();
    bool FallaColumnaInvalida();
    void ExportarExcel();
    void Cambio(const QString& propiedad);
    void BuscarEnPagina(const QString& texto);
    bool BuscarEnTodas(const QString& texto);
    void AplicarSeleccion(const QString& seleccion);

    Sesion& sesion_;

    // properties
    QString sql_;
    QString primaryKey_ = QStringLiteral("ID");
    int find_ = 2;
    int order_ = 1;
    long alignCommandBar_ = 2;
    long alignFilterBar_ = 1;
    long pageSize_ = 5;
    bool anchoColFijo_ = false;
    QString camposSel_;
    QString campos_;
    QString ordinalSel_;
    bool columnas_ = false;
    bool ocultarOrdenar_ = false;
    QString orderBy_;
    int ordenSent_ = 0;
    int paginaActual_ = 1;
    int ultimaPagina_ = 0;
    int formatDate_ = 103;

    // private state
    long totalRegistros_ = 0;
    QString nombresCampos_;
    QString nombresCamposSel_;
    QString filtroBusqueda_;
    int columnaOrden_ = 0;
    QString wherePagina_;
    QString columnasFecha_;
    QString tablaPrincipal_;
    bool ocupado_ = false;
    bool cancelarCarga_ = false;
    std::vector<Equivalencia> equivalencias_;
    QString sentenciaPagina_;
    QString sentenciaConteo_;
    QString ultimaPlanilla_;
    QString carpetaPlanillas_;
    QStringList nombresResultado_; // every field name of the statement's result
    // Date fields, which the page reads as text (upper case): the export
    // writes them as dates.
    QSet<QString> camposFecha_;
    bool rearmarOrden_ = true; // the next page load takes the ordering from the current column
    int teclaRepetida_ = 0;    // Down on the last row / Up on the first, once already
    std::unique_ptr<PaginadorEmbebido> paginador_;

    // controls
    GrillaFlex* grilla_ = nullptr;
    QLineEdit* txtEdit_ = nullptr;
    QFrame* frmFiltros_ = nullptr;
    QComboBox* cboRegistros_ = nullptr;
    QComboBox* cboFiltroCampo_ = nullptr;
    QLineEdit* txtBuscar_ = nullptr;
    QMenu* menuBuscar_ = nullptr;
    QFrame* frmComandos_ = nullptr;
    QComboBox* cboPagSelect_ = nullptr;
    QLabel* lblPaginas_ = nullptr;
    QToolButton* imgOrdenN_ = nullptr;
    QToolButton* imgOrdenAsc_ = nullptr;
    QToolButton* imgOrdenDesc_ = nullptr;
    QToolButton* toolbar2_ = nullptr;
    QMenu* menuOrden_ = nullptr;
    QPushButton* cmdColumnas_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    QLabel* panelOrden_ = nullptr;
    QProgressBar* pbar_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};
