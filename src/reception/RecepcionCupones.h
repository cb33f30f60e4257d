#pragma once
// The store coupon reception without its window: collects each store's daily
// file for the date into the converter's "Alas" work folders, runs the
// converter with "/A", reads its "paq_kiv.TXT" and inserts one sale coupon
// per line, maps card codes to accounts, tells the administrators about
// unmapped codes and logs the run. Everything is committed at the end, at once.

#include <QDate>
#include <QHash>
#include <QString>
#include <functional>
#include <vector>

#include "AvisoRecepcion.h"
#include "HuellasRecepcion.h"

class LectorArchivo;
class Sesion;
struct RegistroRecibido;

// One row of the path grid: a store unit and the folder of its daily files.
struct FilaLocal {
    QString Unidad;
    QString Carpeta;
};

class RecepcionCupones {
public:
    using Informar = std::function<void(const QString&)>;

    RecepcionCupones(Sesion& sesion, Informar info);

    // Runs one reception for the date text. False when it stopped before
    // writing anything (a wrong date, a missing converter, a failed converter).
    bool Recibir(const QString& fecha, const QString& rutaConversor,
                 const std::vector<FilaLocal>& filas);

    // The date after the last store reception, or empty when there is none.
    static QString ProximaFecha(Sesion& sesion);
    // Name a store daily file gets in the work folder, or empty when the file
    // is not the store's file of that date: "P" + suffix + yy + mmdd.
    static QString NombreEnTrabajo(const QString& nombre, const QDate& creado, const QDate& fecha,
                                   const QString& sufijo);

    long Recepcion() const { return recepcion_; }
    long Registros() const { return registros_; }
    // Lines, store files and store folders of the run that were not received
    // (each one is in the log); a file the operator chose not to receive
    // again is not one of them.
    long Rechazos() const { return rechazos_; }

    AvisoRecepcion Aviso;

private:
    bool PrepararArchivos(const QDate& fecha, const QString& rutaConversor,
                          const std::vector<FilaLocal>& filas);
    void CopiarDelLocal(const FilaLocal& fila, const QString& trabajo, const QDate& fecha);
    bool Convertir(const QString& rutaConversor);
    void LeerSalida(LectorArchivo& lector);
    QString CuentaDe(const QString& codTarjeta);
    void Insertar(const RegistroRecibido& registro, const QString& cuenta);
    void Avisar(const QString& texto, const QString& titulo);
    void Rechazar(const QString& motivo);

    Sesion& sesion_;
    Informar info_;
    long recepcion_ = 0;
    long registros_ = 0;
    long rechazos_ = 0;
    QHash<QString, QString> cuentas_;
    HuellasRecepcion huellas_;
    // The store files copied for the converter, kept with the reception.
    std::vector<HuellaArchivo> copiados_;
};
