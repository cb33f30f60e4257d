#pragma once
// The ADO-like connection object (gCnn): connection string, cursor location,
// time-out, isolation level, default database, the Errors collection and the
// engine behind it, chosen by the connection string's provider.

#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "ErrorAdo.h"
#include "ErrorEjecucion.h"
#include "Motor.h"

class Conexion {
public:
    Conexion();
    ~Conexion();
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;

    QString ConnectionString;
    int CursorLocation = 2;
    int CommandTimeout = 30;
    int IsolationLevel = 4096;
    QString DefaultDatabase;
    // The ODBC driver for a server connection; empty takes the server's usual one.
    QString DriverOdbc;
    ColeccionErrores Errors;

    int State() const { return abierta_ ? 1 : 0; }

    // Opens on `cadena` (ConnectionString when empty). The provider picks the
    // engine: "SQLITE" the embedded one; SQLOLEDB, OraOLEDB and PostgreSQL the
    // ODBC engine (DriverOdbc names its driver). An engine installed with
    // UsarMotor is used whatever the provider. Fails with 3705 when open.
    bool Open(const QString& cadena = {});
    void Close();

    // Runs a statement or script; false when any statement failed.
    bool Execute(const QString& sentencia, long* afectados = nullptr);
    // Begins a write transaction: the engine's write lock is taken now
    // (see Motor::IniciarTransaccion); Errors.HayBloqueo() after a failure
    // that was another station's lock.
    bool BeginTrans();
    bool CommitTrans();
    bool RollbackTrans();
    // Savepoints inside the open transaction (see Motor).
    bool MarcarPunto(const QString& nombre);
    bool VolverAlPunto(const QString& nombre);
    bool LiberarPunto(const QString& nombre);
    // Whether another station has waited for the engine's write lock since
    // `desde` (see Motor::OtroEsperoDesde).
    std::optional<bool> OtroEsperoDesde(qint64 desde) const;
    // Whether the engine writes a group of rows in one statement.
    bool EscribeEnGrupo() const;
    // One group (see Motor::SentenciaGrupo), offered to observers as the
    // engine writes it; empty when it failed (the reason in Errors).
    std::optional<ResultadoConsulta> EscribirGrupo(const GrupoFilas& grupo);
    // Whether InsertarFila writes by the values (Motor::InsertaPorValores).
    bool InsertaPorValores() const;
    // Inserts one row of `tabla` by its values (Motor::GrabarFila), as
    // Execute would run the INSERT that `texto` builds: observers are offered
    // that text, which is built only for them.
    bool InsertarFila(const QString& tabla, const QStringList& campos,
                      const QVector<QVariant>& valores, const std::function<QString()>& texto);
    // Walks the rows of a read-only SELECT without holding its result (see
    // Motor::Recorrer); false with the failure in Errors and UltimoError.
    bool Recorrer(const QString& sentencia, const ReceptorFilas& fila);
    // Whether the text is exactly one statement that only reads; not run.
    bool SoloLee(const QString& sentencia);

    // The run-time error the last failing call raised (Numero 0 after a success).
    const ErrorEjecucion& UltimoError() const { return ultimoError_; }
    void LimpiarUltimoError() { ultimoError_ = {}; }

    // Engine in use (null before the first open).
    Motor* MotorActual() const { return motor_.get(); }
    // Installs an engine for the next Open (tests, headless runs).
    void UsarMotor(std::unique_ptr<Motor> motor);
    QString Dialecto() const;

    // Statements are offered to observers before translation.
    using Observador = std::function<void(const QString&)>;
    int AgregarObservador(Observador observador);
    void QuitarObservador(int id);
    void Notificar(const QString& sentencia) const;

    // False (with an entry in Errors) when the connection is not open.
    bool VerificarAbierta();
    // Records the failure in UltimoError from the first new entry of Errors.
    void RegistrarFalla(int entradasPrevias);

private:
    // One call of the engine with a fresh Errors collection, the failure
    // recorded in UltimoError.
    bool EnMotor(const std::function<bool()>& llamada);

    std::unique_ptr<Motor> motor_;
    bool motorInyectado_ = false;
    bool abierta_ = false;
    ErrorEjecucion ultimoError_;
    std::map<int, Observador> observadores_;
    int proximoObservador_ = 1;
};
