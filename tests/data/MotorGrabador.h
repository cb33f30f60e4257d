/*
 * Most overrides append a tagged entry ("Abrir", "Execute: ...", "Open: ...", "BeginTrans",
 * "MarcarPunto: ..."), so a test can compare the exact order of calls; Dialecto, Tablas and
 * Columnas record nothing. Failures come only from the public fields: AperturasFallidas counts
 * down on each Abrir, and FallaSi is checked by Ejecutar and Consultar through Falla. Transaction,
 * savepoint, row-write and read-only calls always return true. The list is held by reference, so
 * it must outlive the engine.
 */
#pragma once
// A recording engine for the server paths that cannot be reached here
// (Oracle): every call is written to a list the test owns, statements succeed
// unless they contain a chosen text, and queries return one fixed row.

#include <QStringList>

#include "ErrorAdo.h"
#include "Motor.h"

class MotorGrabador : public Motor {
public:
    // Tests of other server paths pass their own dialect, for example "SQLSERVER".
    explicit MotorGrabador(QStringList& llamadas, QString dialecto = QStringLiteral("ORACLE"))
        : llamadas_(llamadas), dialecto_(std::move(dialecto)) {}

    // A statement containing this text fails with `NumeroFalla`.
    QString FallaSi;
    long NumeroFalla = CodigoError::Comando;
    // Rows each successful statement reports as affected.
    long FilasPorSentencia = 1;
    // Entries left in Errors after every successful statement (warnings).
    QList<ErrorAdo> Avisos;
    QStringList TablasExistentes;
    // The first `AperturasFallidas` opens fail with `ErrorApertura`.
    int AperturasFallidas = 0;
    ErrorAdo ErrorApertura;

    QString Dialecto() const override { return dialecto_; }
    bool Abrir(const QString&, ColeccionErrores& errores) override {
        llamadas_ << QStringLiteral("Abrir");
        // With AperturasFallidas 1, the first Abrir drops it to 0 and fails with ErrorApertura,
        // and the second succeeds; both are recorded.
        if (AperturasFallidas <= 0)
            return true;
        --AperturasFallidas;
        errores.Agregar(ErrorApertura);
        return false;
    }
    void Cerrar() override { llamadas_ << QStringLiteral("Cerrar"); }
    bool Ejecutar(const QString& script, long& afectados, ColeccionErrores& errores) override {
        // The call is recorded before the failure check, so failed statements also appear in the
        // list.
        llamadas_ << QStringLiteral("Execute: ") + script;
        if (Falla(script, errores))
            return false;
        // On failure afectados is left as the caller set it.
        afectados = FilasPorSentencia;
        // Warnings are added after a success, so a caller sees a true result together with a
        // non-empty error list.
        for (const ErrorAdo& aviso : Avisos)
            errores.Agregar(aviso);
        return true;
    }
    std::optional<ResultadoConsulta> Consultar(const QString& sentencia, bool,
                                               ColeccionErrores& errores) override {
        llamadas_ << QStringLiteral("Open: ") + sentencia;
        if (Falla(sentencia, errores))
            return std::nullopt;
        ResultadoConsulta resultado;
        // Every query that succeeds gets the same single integer column X holding 1, whatever its
        // text.
        resultado.Columnas << ColumnaResultado{QStringLiteral("X"), TipoAdo::Integer, 4};
        resultado.Filas.push_back({QVariant(qlonglong(1))});
        return resultado;
    }
    bool GrabarFila(const QString& tabla, std::optional<qint64>, const QStringList&,
                    const QVector<QVariant>&, ColeccionErrores&, qint64*) override {
        // Columns, values and the new-id pointer are ignored; only the table name is recorded.
        llamadas_ << QStringLiteral("GrabarFila: ") + tabla;
        return true;
    }
    bool IniciarTransaccion(ColeccionErrores&) override {
        llamadas_ << QStringLiteral("BeginTrans");
        return true;
    }
    bool ConfirmarTransaccion(ColeccionErrores&) override {
        llamadas_ << QStringLiteral("CommitTrans");
        return true;
    }
    bool DeshacerTransaccion(ColeccionErrores&) override {
        llamadas_ << QStringLiteral("RollbackTrans");
        return true;
    }
    bool MarcarPunto(const QString& nombre, ColeccionErrores&) override {
        llamadas_ << QStringLiteral("MarcarPunto: ") + nombre;
        return true;
    }
    bool VolverAlPunto(const QString& nombre, ColeccionErrores&) override {
        llamadas_ << QStringLiteral("VolverAlPunto: ") + nombre;
        return true;
    }
    bool LiberarPunto(const QString& nombre, ColeccionErrores&) override {
        llamadas_ << QStringLiteral("LiberarPunto: ") + nombre;
        return true;
    }
    bool SoloLee(const QString& sentencia, ColeccionErrores&) override {
        llamadas_ << QStringLiteral("SoloLee: ") + sentencia;
        return true;
    }
    // Tablas returns whatever the test placed in TablasExistentes; Columnas is always empty.
    QStringList Tablas() override { return TablasExistentes; }
    QStringList Columnas(const QString&) override { return {}; }

private:
    bool Falla(const QString& texto, ColeccionErrores& errores) const {
        // An empty FallaSi turns failures off. The match ignores case, so FallaSi "drop" fails
        // "DROP TABLE T".
        if (FallaSi.isEmpty() || !texto.contains(FallaSi, Qt::CaseInsensitive))
            return false;
        ErrorAdo error;
        error.Number = NumeroFalla;
        error.Description = QStringLiteral("falla grabada: ") + FallaSi;
        error.Source = QStringLiteral("MotorGrabador");
        // A fixed source and SQL state mark the error as this engine's own in messages and
        // assertions.
        error.SQLState = QStringLiteral("42000");
        errores.Agregar(error);
        return true;
    }

    QStringList& llamadas_;
    QString dialecto_;
};
