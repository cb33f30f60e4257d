#pragma once
// The server engine: SQL Server, Oracle or PostgreSQL reached through an ODBC
// driver (unixODBC on Linux). SQL Server gets the statements as the program
// writes them; Oracle gets them as the data-access class has already
// translated them; PostgreSQL gets them through TraductorPostgres, with the
// transaction and error behaviour of SQL Server kept.

#include <QHash>
#include <QString>
#include <QStringList>

#include "CadenaOdbc.h"
#include "Motor.h"
#include "TraductorPostgres.h"

class MotorOdbc : public Motor {
public:
    // `driver`: the one the configuration names; empty takes the server's
    // default (CadenaOdbc::DriverPorDefecto) when it is installed.
    MotorOdbc(ServidorOdbc servidor, QString driver);
    ~MotorOdbc() override;
    MotorOdbc(const MotorOdbc&) = delete;
    MotorOdbc& operator=(const MotorOdbc&) = delete;

    QString Dialecto() const override;
    bool Abrir(const QString& cadenaConexion, ColeccionErrores& errores) override;
    void Cerrar() override;
    bool Ejecutar(const QString& script, long& afectados, ColeccionErrores& errores) override;
    std::optional<ResultadoConsulta> Consultar(const QString& sentencia, bool actualizable,
                                               ColeccionErrores& errores) override;
    bool Recorrer(const QString& sentencia, const ReceptorFilas& fila,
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
    // PostgreSQL only: SQL Server and Oracle keep the program's statements
    // per row, as written.
    bool EscribeEnGrupo() const override;
    QString SentenciaGrupo(const GrupoFilas& grupo) const override;
    std::optional<ResultadoConsulta> CorrerGrupo(const GrupoFilas& grupo, const QString& sentencia,
                                                 ColeccionErrores& errores) override;
    QStringList Tablas() override;
    QStringList Columnas(const QString& tabla) override;

    // The PostgreSQL schema script (sql/postgresql/esquema.sql).
    static QString EsquemaPostgres();
    // A script in the server's own dialect, run as it is (a schema script).
    bool EjecutarNativo(const QString& script, ColeccionErrores& errores);
    // One statement in the server's own dialect, its first result read.
    std::optional<ResultadoConsulta> ConsultarNativo(const QString& sentencia,
                                                     ColeccionErrores& errores);
    // The rows of `datos` into `tabla` (PostgreSQL), a thousand to a
    // statement; the table's identity then goes on after the highest key.
    bool InsertarFilas(const QString& tabla, const ResultadoConsulta& datos,
                       ColeccionErrores& errores);

    // Driver names the driver manager knows.
    static QStringList DriversInstalados();
    // The ODBC text the last Abrir used (with its password).
    const QString& CadenaUsada() const { return cadenaOdbc_; }
    const TraductorPostgres& Traductor() const { return traductor_; }

private:
    struct Columna {
        QString Nombre;
        bool EsFecha = false;
    };
    struct Resultado;

    bool Conectado() const { return dbc_ != nullptr; }
    bool FaltaConexion(ColeccionErrores& errores) const;
    // With `porFila` the rows of `resultado` go to it one at a time and are
    // not kept.
    bool Correr(const QString& texto, long* afectados, ResultadoConsulta* resultado,
                ColeccionErrores& errores, const ReceptorFilas* porFila = nullptr);
    bool EjecutarPostgres(const QString& script, long& afectados, ColeccionErrores& errores);
    bool FinTransaccion(bool confirmar, ColeccionErrores& errores);
    bool Autoconfirmar(bool activo, ColeccionErrores& errores);
    bool Punto(const QString& orden, const QString& nombre, ColeccionErrores& errores);
    static bool VariasSentencias(const QString& sentencia);
    void LeerEsquema();
    std::optional<bool> ColumnaEsFecha(const QString& tabla, const QString& columna) const;
    void LeerIgualdad();
    std::optional<IgualdadSinBlancos::Columna> InfoIgualdad(const QString& tabla,
                                                            const QString& columna) const;
    QString TablaActualizable(const QString& sentencia) const;
    QString NombreCanonico(const QString& nombre, const QHash<QString, QString>& propios) const;
    void Diagnosticos(short tipoHandle, void* handle, ColeccionErrores& errores,
                      bool deConexion) const;

    ServidorOdbc servidor_;
    QString driver_;
    QString cadenaOdbc_;
    void* env_ = nullptr;
    void* dbc_ = nullptr;
    int transacciones_ = 0;
    QHash<QString, QHash<QString, bool>> tablas_; // lower-case table -> column -> date
    // Lower-case table -> column -> its text length and trimmed index.
    QHash<QString, QHash<QString, IgualdadSinBlancos::Columna>> igualdad_;
    QHash<QString, QString> nombres_; // lower-case name -> schema spelling
    TraductorPostgres traductor_;
};
