#pragma once
// The settlement reception without its window: runs the converter with "/T",
// reads every configured settlement file with its layout's reader and inserts
// one collection per line or record under one reception number, then logs
// the run in MV_TRANSMISIONES. Everything is committed at the end, at once.

#include <QString>
#include <functional>
#include <vector>

#include "AvisoRecepcion.h"
#include "FabricaLectores.h"
#include "HuellasRecepcion.h"

class LectorArchivo;
class Sesion;

// One row of the path grid: a card account and its settlement file.
struct FilaLiquidacion {
    QString Cuenta;
    QString Ruta;
};

class RecepcionLiquidacion {
public:
    using Informar = std::function<void(const QString&)>;

    RecepcionLiquidacion(Sesion& sesion, Informar info);

    // Runs one reception. False when the run could not be committed.
    bool Recibir(const QString& rutaConversor, const std::vector<FilaLiquidacion>& filas);

    long Recepcion() const { return recepcion_; }
    long Registros() const { return registros_; }
    // Lines, records and files of the run that were not received (each one
    // is in the log); a file the operator chose not to receive again is not
    // one of them.
    long Rechazos() const { return rechazos_; }

    AvisoRecepcion Aviso;
    // Starts the converter; replaceable so that a headless run can skip it.
    bool EjecutarConversor = true;

private:
    void Conversor(const QString& ruta);
    void LeerFila(const FilaLiquidacion& fila);
    void LeerArchivo(LectorArchivo& lector, const FilaLiquidacion& fila);
    void Rechazar(const QString& motivo);
    void Insertar(const RegistroRecibido& registro, const QString& cuenta);
    // Inserts one line on its own; false when it was refused.
    bool InsertarUna(const RegistroRecibido& registro, const QString& cuenta);
    void Recibida(const RegistroRecibido& registro);
    // On a server, the lines are inserted a thousand to a statement; a
    // statement that fails is undone and its lines are inserted one by one,
    // so that only the bad ones are refused.
    void VolcarLineas();
    void InsertarDeAUna(const std::vector<RegistroRecibido>& registros);

    static constexpr size_t LineasPorSentencia = 1000;

    Sesion& sesion_;
    Informar info_;
    HuellasRecepcion huellas_;
    long recepcion_ = 0;
    long registros_ = 0;
    long rechazos_ = 0;
    QString ultimaCarpeta_;
    bool enGrupo_ = false;
    std::vector<RegistroRecibido> pendientes_;
    QString cuentaPendiente_;
};
