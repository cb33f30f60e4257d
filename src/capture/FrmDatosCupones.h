#pragma once
// "Datos Tarjeta de Crédito": the modal window in which one card coupon or
// brand credit is typed (ID empty) or edited (ID of the row), validated field
// by field and saved in one transaction. The window only hides itself; the
// caller releases it after exec() returns.

#include <QDialog>
#include <QList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QToolBar;
class Sesion;

class FrmDatosCupones : public QDialog {
    Q_OBJECT
public:
    // `id` empty opens a new coupon; otherwise the row of V_MV_TARJETAS with
    // that ID is loaded (when it no longer exists the window stays hidden and
    // exec() returns at once).
    FrmDatosCupones(Sesion& sesion, const QString& id, QWidget* parent = nullptr);

    int exec() override;

    // Identifier of the coupon being edited; empty for a new one.
    QString ID;

    // Validates one field by its DataField; on failure sets HayError, tells
    // the operator and gives the field back the focus.
    void CampoValida(QWidget* Texto);
    // Prepares the window for a new coupon; with `MantenerPrimerosCampos` the
    // account and the date typed last stay.
    void Inicializa(bool MantenerPrimerosCampos);

    // The field bound to a DataField (letter case ignored); null when none is.
    QWidget* Campo(const QString& dataField) const;
    // Text of a field of txtFields (line or multi-line box).
    static QString TextoCampo(const QWidget* campo);
    static void PonerTexto(QWidget* campo, const QString& texto);

    // The input fields, by index: Cuenta, Fecha, Hora, Tarjeta, Cupon, Cuotas,
    // Autorizacion, Observaciones, Lote, Importe, TC, SUCURSAL, NUMERO,
    // LETRA, CuentaContra. Each carries its "DataField" and "Tag" properties.
    QList<QWidget*> txtFields;
    QLabel* lblcuenta;
    QLabel* lblTC;
    QLabel* lblCuentaContra;
    QGroupBox* FrameAsiento;
    QRadioButton* OptVentas;
    QRadioButton* OptCobranzas;
    QComboBox* cboUNegocio;
    QToolBar* Toolbar1;

    QWidget* CampoActual = nullptr;
    bool HayError = false;
    bool ValidandoTodo = false;
    bool Duplicado = false;
    QString NumeroAsignado;
    QString TCDefault;
    QString CuentaDefault;
    qint16 MesOperativo = 0;
    double NumeroAsiento = 0;

signals:
    // An edited coupon was saved: the main window's list must be reloaded.
    void ListaModificada();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void CrearCampos();
    void CrearDisposicion();
    void Form_Load();
    void CargarCupon();
    void LeerValoresPorDefecto();
    void MostrarTipoComprobante(const QString& tc);
    void MostrarCuentaContra(const QString& cuenta);
    void CargarUNegocios(const QString& codigo);
    void cboUNegocio_Click();
    void Numerar();
    void EjecutarAccion(const QString& accion);
    void Consultar();
    void Grabar();
    bool ValidarCampos();
    bool TeclaDeVentana(int tecla);
    bool TeclaDeCampo(QWidget* campo, QKeyEvent* evento);
    void CampoConFoco(QWidget* campo);
    void CampoSinFoco(QWidget* campo);
    QLabel* EtiquetaDe(const QWidget* campo) const;
    QString UNegocioElegido() const;

    Sesion& sesion_;
    bool inexistente_ = false;
};
