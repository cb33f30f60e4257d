/*
 * Implements an engine that never reaches its server: every operation that takes an error
 * collection appends one connection error entry and reports failure, returning false or an empty
 * optional. The connection string, statements, rows and names passed in are ignored. The dialect
 * given at construction is returned as it stands, so code that chooses behaviour by dialect still
 * sees the kind of server it asked for.
 */
#include "MotorNoDisponible.h"

MotorNoDisponible::MotorNoDisponible(QString dialecto, QString nombreServidor)
    : dialecto_(std::move(dialecto)), nombreServidor_(std::move(nombreServidor)) {}

// Builds the one entry that every failing call appends. The %1 in the description takes
// nombreServidor_, so a server name "ORACLE" gives "No hay un servidor ORACLE disponible...". Each
// call adds another entry and nothing here clears the collection.
void MotorNoDisponible::AgregarError(ColeccionErrores& errores) const {
    ErrorAdo error;
    error.Number = CodigoError::NoEspecificado;
    error.SQLState = QStringLiteral("08001");
    error.NativeError = 17;
    error.Source = QStringLiteral("Fendral");
    error.Description =
        QStringLiteral("No hay un servidor %1 disponible desde este equipo. Use la base local "
                       "(Servidor SQLITE) o consulte al administrador.")
            .arg(nombreServidor_);
    errores.Agregar(error);
}

bool MotorNoDisponible::Abrir(const QString&, ColeccionErrores& errores) {
    AgregarError(errores);
    return false;
}

bool MotorNoDisponible::Ejecutar(const QString&, long&, ColeccionErrores& errores) {
    AgregarError(errores);
    return false;
}

std::optional<ResultadoConsulta> MotorNoDisponible::Consultar(const QString&, bool,
                                                              ColeccionErrores& errores) {
    AgregarError(errores);
    return std::nullopt;
}

bool MotorNoDisponible::GrabarFila(const QString&, std::optional<qint64>, const QStringList&,
                                   const QVector<QVariant>&, ColeccionErrores& errores, qint64*) {
    AgregarError(errores);
    return false;
}

bool MotorNoDisponible::IniciarTransaccion(ColeccionErrores& errores) {
    AgregarError(errores);
    return false;
}

bool MotorNoDisponible::ConfirmarTransaccion(ColeccionErrores& errores) {
    AgregarError(errores);
    return false;
}

bool MotorNoDisponible::DeshacerTransaccion(ColeccionErrores& errores) {
    AgregarError(errores);
    return false;
}

bool MotorNoDisponible::MarcarPunto(const QString&, ColeccionErrores& errores) {
    AgregarError(errores);
    return false;
}

bool MotorNoDisponible::VolverAlPunto(const QString&, ColeccionErrores& errores) {
    AgregarError(errores);
    return false;
}

bool MotorNoDisponible::LiberarPunto(const QString&, ColeccionErrores& errores) {
    AgregarError(errores);
    return false;
}

bool MotorNoDisponible::SoloLee(const QString&, ColeccionErrores& errores) {
    AgregarError(errores);
    return false;
}
