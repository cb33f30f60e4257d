#pragma once
// "Recepcion de cupones de Locales": receives the stores' daily coupon files
// for a date. The first tab runs the reception and shows its progress log;
// the second holds the folders of the stores and the converter's path.

#include <QDialog>
#include <memory>

#include "RegistroRecepcion.h"
#include <QList>

class GrillaRutas;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class Sesion;
class UtilKiv;

class FrmRecepcionCupon : public QDialog {
    Q_OBJECT
public:
    explicit FrmRecepcionCupon(Sesion& sesion, QWidget* parent = nullptr);

    // Runs a reception for the date in the date field.
    void ActualizarDatos();
    // Appends a line to the progress log and shows it as the last message.
    void Info(const QString& Mensaje);
    void DetalleOn(bool OnOff);

    QTabWidget* SSTab1;
    UtilKiv* UtilKiv1;
    QList<QLineEdit*> txtFields;
    QLabel* Label4;
    QLabel* Label2;
    QLabel* LblMensaje;
    QPlainTextEdit* TxtInfo;
    // What goes into TxtInfo during a run.
    std::unique_ptr<RegistroRecepcion> RegistroInfo;
    GrillaRutas* FrmConfig;

    const QString PrefijoClave = QStringLiteral("RECEP_CUPON_UN_");
    int UltimaTecla = 0;
    // Lines, records and files the last run did not receive (see the log).
    long Rechazos = 0;

signals:
    // A line was added to the progress log (a headless run echoes them).
    void LineaInfo(const QString& linea);
    // Coupons were received: the main window reloads its list.
    void CuponesRecibidos();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CrearControles();
    void Form_Load();
    void ProximaFecha();
    void UtilKiv1_Click(const QString& clave);

    Sesion& sesion_;
};
