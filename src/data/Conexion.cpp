/*
 * Carries out the connection object's calls by forwarding each one to an engine chosen from the
 * provider in the connection string, unless one was installed with UsarMotor. Every engine call
 * first clears Errors and UltimoError and requires an open connection. On failure, RegistrarFalla
 * copies the first new Errors entry into UltimoError. Observers added with AgregarObservador
 * receive the statement text before it runs. Open must come before any engine call, and Close,
 * which the destructor also calls, ends the engine's connection but keeps the engine object.
 */
#include "Conexion.h"

#include <QRegularExpression>

#include "MotorNoDisponible.h"
#include "MotorOdbc.h"
#include "MotorSqlite.h"

namespace {

// The provider named by a connection string ("PROVIDER=SQLOLEDB;..."), or
// empty when the string names none.
QString Proveedor(const QString& cadena) {
    // The provider key may come first or follow any semicolon, with blanks allowed around the name
    // and the equals sign. The captured value runs up to the next semicolon, so "Server=x;
    // Provider = SQLITE ;Data Source=a" yields "SQLITE" after trimming. The pattern is compiled
    // only once.
    static const QRegularExpression patron(QStringLiteral(R"((?:^|;)\s*provider\s*=\s*([^;]*))"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = patron.match(cadena);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// Any provider that is neither SQLITE nor a Jet one, an empty one included, falls through to the
// ODBC engine, with the server taken from the string.
std::unique_ptr<Motor> MotorPara(const QString& cadena, const QString& driverOdbc) {
    const QString proveedor = Proveedor(cadena);
    if (proveedor.compare(QStringLiteral("SQLITE"), Qt::CaseInsensitive) == 0)
        return std::make_unique<MotorSqlite>();
    // A Jet provider gets MotorNoDisponible, whatever else the string says.
    if (proveedor.startsWith(QStringLiteral("Microsoft.Jet"), Qt::CaseInsensitive))
        return std::make_unique<MotorNoDisponible>(QStringLiteral("SQLSERVER"),
                                                   QStringLiteral("Microsoft Access (Jet)"));
    // SQL Server, Oracle and PostgreSQL are reached through their ODBC drivers.
    return std::make_unique<MotorOdbc>(CadenaOdbc::ServidorDe(cadena), driverOdbc);
}

} // namespace

Conexion::Conexion() = default;

Conexion::~Conexion() {
    Close();
}

// Closing first ends the old engine's connection before that engine is destroyed. Installing a
// null engine clears motorInyectado_, so the next Open picks an engine from the provider again.
void Conexion::UsarMotor(std::unique_ptr<Motor> motor) {
    Close();
    motor_ = std::move(motor);
    motorInyectado_ = motor_ != nullptr;
}

QString Conexion::Dialecto() const {
    return motor_ ? motor_->Dialecto() : QString();
}

bool Conexion::Open(const QString& cadena) {
    Errors.Clear();
    ultimoError_ = {};
    // Opening an already open connection fails with ObjetoAbierto and adds nothing to Errors.
    // OpenServerADODB relies on that number to close the connection and try once more.
    if (abierta_) {
        ultimoError_.Numero = CodigoError::ObjetoAbierto;
        ultimoError_.Descripcion =
            QStringLiteral("No se permite esta operación si el objeto está abierto.");
        ultimoError_.Fuente = QStringLiteral("Fendral");
        return false;
    }
    if (!cadena.isEmpty())
        ConnectionString = cadena;
    // Unless an engine was injected, it is rebuilt on every Open, so a changed connection string
    // can switch engines between openings.
    if (!motorInyectado_)
        motor_ = MotorPara(ConnectionString, DriverOdbc);
    // RegistrarFalla(0) takes the first entry the engine added to Errors. When the engine added
    // none, a generic failure is recorded.
    if (!motor_->Abrir(ConnectionString, Errors)) {
        RegistrarFalla(0);
        return false;
    }
    abierta_ = true;
    return true;
}

// Does nothing when the connection is not open, so the destructor and UsarMotor may call it in any
// state.
void Conexion::Close() {
    if (!abierta_)
        return;
    motor_->Cerrar();
    abierta_ = false;
}

bool Conexion::Execute(const QString& sentencia, long* afectados) {
    Errors.Clear();
    ultimoError_ = {};
    // Observers see the statement even when the connection is closed and the call then fails at
    // once.
    Notificar(sentencia);
    long cuenta = 0;
    const bool ok = VerificarAbierta() && motor_->Ejecutar(sentencia, cuenta, Errors);
    // The count is written even on failure, and it is 0 when the engine never ran.
    if (afectados)
        *afectados = cuenta;
    if (!ok)
        RegistrarFalla(0);
    return ok;
}

bool Conexion::BeginTrans() {
    return EnMotor([&] { return motor_->IniciarTransaccion(Errors); });
}

bool Conexion::CommitTrans() {
    return EnMotor([&] { return motor_->ConfirmarTransaccion(Errors); });
}

bool Conexion::RollbackTrans() {
    return EnMotor([&] { return motor_->DeshacerTransaccion(Errors); });
}

bool Conexion::MarcarPunto(const QString& nombre) {
    return EnMotor([&] { return motor_->MarcarPunto(nombre, Errors); });
}

bool Conexion::VolverAlPunto(const QString& nombre) {
    return EnMotor([&] { return motor_->VolverAlPunto(nombre, Errors); });
}

bool Conexion::LiberarPunto(const QString& nombre) {
    return EnMotor([&] { return motor_->LiberarPunto(nombre, Errors); });
}

std::optional<bool> Conexion::OtroEsperoDesde(qint64 desde) const {
    // Empty rather than false when there is no open engine to ask.
    if (!abierta_ || !motor_)
        return std::nullopt;
    return motor_->OtroEsperoDesde(desde);
}

bool Conexion::EscribeEnGrupo() const {
    return abierta_ && motor_ && motor_->EscribeEnGrupo();
}

std::optional<ResultadoConsulta> Conexion::EscribirGrupo(const GrupoFilas& grupo) {
    std::optional<ResultadoConsulta> resultado;
    // The engine builds the group statement inside the guarded call, so observers see it only when
    // the connection is open.
    const bool ok = EnMotor([&] {
        const QString sentencia = motor_->SentenciaGrupo(grupo);
        Notificar(sentencia);
        resultado = motor_->CorrerGrupo(grupo, sentencia, Errors);
        return resultado.has_value();
    });
    return ok ? resultado : std::nullopt;
}

bool Conexion::InsertaPorValores() const {
    return abierta_ && motor_ && motor_->InsertaPorValores();
}

bool Conexion::InsertarFila(const QString& tabla, const QStringList& campos,
                            const QVector<QVariant>& valores,
                            const std::function<QString()>& texto) {
    // The INSERT text is built only when someone is listening, because the engine inserts by the
    // values and does not need it.
    if (!observadores_.empty())
        Notificar(texto());
    return EnMotor(
        [&] { return motor_->GrabarFila(tabla, std::nullopt, campos, valores, Errors, nullptr); });
}

bool Conexion::Recorrer(const QString& sentencia, const ReceptorFilas& fila) {
    Notificar(sentencia);
    return EnMotor([&] { return motor_->Recorrer(sentencia, fila, Errors); });
}

// Unlike Recorrer, this check offers nothing to observers.
bool Conexion::SoloLee(const QString& sentencia) {
    return EnMotor([&] { return motor_->SoloLee(sentencia, Errors); });
}

bool Conexion::EnMotor(const std::function<bool()>& llamada) {
    Errors.Clear();
    ultimoError_ = {};
    // The && keeps a closed connection from ever reaching the engine. In that case
    // VerificarAbierta's entry becomes UltimoError.
    const bool ok = VerificarAbierta() && llamada();
    if (!ok)
        RegistrarFalla(0);
    return ok;
}

bool Conexion::VerificarAbierta() {
    if (abierta_)
        return true;
    // A closed connection must still leave an entry: callers learn of a
    // failure only from the Errors collection.
    ErrorAdo error;
    error.Number = CodigoError::ConexionCerrada;
    error.SQLState = QStringLiteral("08003");
    error.Source = QStringLiteral("Fendral");
    error.Description = QStringLiteral("La conexión con la base de datos no está abierta.");
    Errors.Agregar(error);
    return false;
}

// Ids start at 1 and only grow, so an id that was removed is not handed out again.
int Conexion::AgregarObservador(Observador observador) {
    const int id = proximoObservador_++;
    observadores_.emplace(id, std::move(observador));
    return id;
}

void Conexion::QuitarObservador(int id) {
    observadores_.erase(id);
}

void Conexion::Notificar(const QString& sentencia) const {
    // The map is ordered by id, so observers are called in the order they were added.
    for (const auto& [id, observador] : observadores_)
        observador(sentencia);
}

// entradasPrevias lets a caller skip entries that were already in Errors before its call; every
// caller here clears Errors and passes 0. A zero Number is recorded as NoEspecificado, so
// UltimoError().Numero is nonzero after any failure.
void Conexion::RegistrarFalla(int entradasPrevias) {
    if (Errors.Count() > entradasPrevias) {
        const ErrorAdo& e = Errors.Item(entradasPrevias);
        ultimoError_.Numero = e.Number != 0 ? e.Number : CodigoError::NoEspecificado;
        ultimoError_.Descripcion = e.Description;
        ultimoError_.Fuente = e.Source;
        return;
    }
    // When Errors has no entry, the description says whether the connection was open at the time
    // of the failure.
    ultimoError_.Numero = CodigoError::NoEspecificado;
    ultimoError_.Fuente = QStringLiteral("Fendral");
    ultimoError_.Descripcion = abierta_ ? QStringLiteral("Error no especificado.")
                                        : QStringLiteral("La conexión con la base de datos no "
                                                         "está abierta.");
}
