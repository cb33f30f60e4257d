#pragma once
// The command bar of the reception windows and the reconciliation workbench:
// eight buttons, each known by its key text, raising Click(key) when pressed.
//
// Key      caption     key that presses it
// NUEVO    Nuevo       F3
// BORRAR   Borrar      F4
// GRABAR   Grabar      F2
// PLANILLA Planilla    F6
// CONSULTAR Consultar  F5
// REPORTE  Reporte     F7
// CERRAR   Cerrar      Esc
// CANCELAR Cancelar    F8
//
// F2 saves and F5 looks up as in the coupon entry window; F9 is left to the
// workbench's own query and F1 to help. Keys are Qt::Key codes, as a window's
// key handler receives them; a disabled button ignores its key.

#include <QHash>
#include <QWidget>

class QHBoxLayout;
class QToolButton;

class UtilKiv : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool nuevoenabled READ nuevoenabled WRITE setnuevoenabled)
    Q_PROPERTY(bool borrarenabled READ borrarenabled WRITE setborrarenabled)
    Q_PROPERTY(bool reporteenabled READ reporteenabled WRITE setreporteenabled)
    Q_PROPERTY(bool consultaenabled READ consultaenabled WRITE setconsultaenabled)
    Q_PROPERTY(bool planillaenabled READ planillaenabled WRITE setplanillaenabled)
    Q_PROPERTY(bool cancelarenabled READ cancelarenabled WRITE setcancelarenabled)
    Q_PROPERTY(bool grabarenabled READ grabarenabled WRITE setgrabarenabled)
    Q_PROPERTY(bool cerrarenabled READ cerrarenabled WRITE setcerrarenabled)
    Q_PROPERTY(double StyleBar READ StyleBar WRITE setStyleBar)

public:
    explicit UtilKiv(QWidget* padre = nullptr);

    // The button of a key text (letter case ignored); null for an unknown key.
    QToolButton* Boton(const QString& clave) const;
    // Enables or disables the button of a key text.
    void HabilitarBoton(const QString& clave, bool habilitado);
    bool BotonHabilitado(const QString& clave) const;

    bool nuevoenabled() const { return BotonHabilitado(QStringLiteral("NUEVO")); }
    bool borrarenabled() const { return BotonHabilitado(QStringLiteral("BORRAR")); }
    bool reporteenabled() const { return BotonHabilitado(QStringLiteral("REPORTE")); }
    bool consultaenabled() const { return BotonHabilitado(QStringLiteral("CONSULTAR")); }
    bool planillaenabled() const { return BotonHabilitado(QStringLiteral("PLANILLA")); }
    bool cancelarenabled() const { return BotonHabilitado(QStringLiteral("CANCELAR")); }
    bool grabarenabled() const { return BotonHabilitado(QStringLiteral("GRABAR")); }
    bool cerrarenabled() const { return BotonHabilitado(QStringLiteral("CERRAR")); }
    void setnuevoenabled(bool valor) { HabilitarBoton(QStringLiteral("NUEVO"), valor); }
    void setborrarenabled(bool valor) { HabilitarBoton(QStringLiteral("BORRAR"), valor); }
    void setreporteenabled(bool valor) { HabilitarBoton(QStringLiteral("REPORTE"), valor); }
    void setconsultaenabled(bool valor) { HabilitarBoton(QStringLiteral("CONSULTAR"), valor); }
    void setplanillaenabled(bool valor) { HabilitarBoton(QStringLiteral("PLANILLA"), valor); }
    void setcancelarenabled(bool valor) { HabilitarBoton(QStringLiteral("CANCELAR"), valor); }
    void setgrabarenabled(bool valor) { HabilitarBoton(QStringLiteral("GRABAR"), valor); }
    void setcerrarenabled(bool valor) { HabilitarBoton(QStringLiteral("CERRAR"), valor); }

    // 1 (any value but 0) gives flat buttons, 0 raised ones.
    double StyleBar() const { return estilo_; }
    void setStyleBar(double estilo);

    // Key forwarding from the window: a key of an enabled button presses it
    // and the code becomes 0; any other key is left as it is.
    void TeclaPresionada(int& codigoTecla);

    // The key that presses the button of a key text; 0 for an unknown key.
    static int TeclaDe(const QString& clave);

signals:
    void Click(const QString& clave);

private:
    void AgregarBoton(const QString& clave, const QString& titulo, int icono, int tecla);

    QHBoxLayout* disposicion_;
    QHash<QString, QToolButton*> botones_;
    double estilo_ = 1.0;
};
