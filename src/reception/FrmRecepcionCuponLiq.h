#pragma once
// "Recepcion de Liquidación de cupones": receives the card issuers'
// settlement files as collections of their card accounts. The first tab
// runs the reception and shows its progress log; the second holds the file
// of each card account and the converter's path.

#include <QDialog>
#include <memory>

#include "RegistroRecepcion.h"

class GrillaRutas;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class Sesion;
class UtilKiv;

class FrmRecepcionCuponLiq : public QDialog {
    Q_OBJECT
public:
    explicit FrmRecepcionCuponLiq(Sesion& sesion, QWidget* parent = nullptr);

    // Appends a line to the progress log (emptied every 500 lines) and shows
    // it as the last message.
    void Info(const QString& Mensaje);
    void DetalleOn(bool OnOff);
    // Runs a reception of every configured file.
    void RecibirLiquidacion();

    QTabWidget* SSTab1;
    UtilKiv* UtilKiv1;
    QLabel* Label2;
    QPlainTextEdit* TxtInfo;
    // What goes into TxtInfo during a run.
    std::unique_ptr<RegistroRecepcion> RegistroInfo;
    GrillaRutas* FrmConfig;

    const QString PrefijoClave = QStringLiteral("RECEP_CUPON_UN_LIQ_");
    int UltimaTecla = 0;
    // Lines, records and files the last run did not receive (see the log).
    long Rechazos = 0;
    qint16 LineasInfo = 0;

signals:
    // A line was added to the progress log (a headless run echoes them).
    void LineaInfo(const QString& linea);
    // Collections were received: the main window reloads its list.
    void LiquidacionRecibida();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void CrearControles();
    void Form_Load();
    void UtilKiv1_Click(const QString& clave);

    Sesion& sesion_;
};
