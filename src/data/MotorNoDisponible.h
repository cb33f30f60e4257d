#pragma once
// Stands for a database server that cannot be reached from this workstation
// (SQL Server, Oracle): every open fails with a connection error entry, so the
// operator gets the usual connection dialog instead of an obscure failure.

#include "Motor.h"

class MotorNoDisponible : public Motor {
public:
    MotorNoDisponible(QString dialecto, QString nombreServidor);

    QString Dialecto() const override { return dialecto_; }
    bool Abrir(const QString& cadenaConexion, ColeccionErrores& errores) override;
    void Cerrar() override {}
    bool Ejecutar(const QString& script, long& afectados, ColeccionErrores& errores) override;
    std::optional<ResultadoConsulta> Consultar(const QString& sentencia, bool actualizable,
                                               ColeccionErrores& errores) override;
    bool GrabarFila(const QString& tabla, std::optional<qint64> clave, const QStringList& campos,
                    const QVector<QVariant>& valores, ColeccionErrores& errores,
                    qint64* claveNueva) override;
    bool IniciarTransaccion(ColeccionErrores& errores) override;
    bool ConfirmarTransaccion(ColeccionErrores& errores) override;
    bool DeshacerTransaccion(ColeccionErrores& errores) override;
    bool MarcarPunto(const QString& nombre, ColeccionErrores& errores) override;
    bool VolverAlPunto(const QString& nombre, ColeccionErrores& errores) override;
    bool LiberarPunto(const QString& nombre, ColeccionErrores& errores) override;
    bool SoloLee(const QString& sentencia, ColeccionErrores& errores) override;
    QStringList Tablas() override { return {}; }
    QStringList Columnas(const QString&) override { return {}; }

private:
    void AgregarError(ColeccionErrores& errores) const;

    QString dialecto_;
    QString nombreServidor_;
};
