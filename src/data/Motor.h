#pragma once
// One engine per database kind. Callers always speak SQL Server's dialect;
// each engine translates into its own and maps its failures onto ErrorAdo
// entries with the native codes of ErrorAdo.h.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>
#include <vector>

#include "ErrorAdo.h"

// ADO data type codes used for result columns.
namespace TipoAdo {
constexpr int SmallInt = 2;
constexpr int Integer = 3;
constexpr int Single = 4;
constexpr int Double = 5;
constexpr int Currency = 6;
constexpr int Date = 7;
constexpr int Boolean = 11;
constexpr int BigInt = 20;
constexpr int Numeric = 131;
constexpr int DBTimeStamp = 135;
constexpr int VarChar = 200;
constexpr int VarWChar = 202;
} // namespace TipoAdo

struct ColumnaResultado {
    QString Nombre;
    int Tipo = TipoAdo::VarWChar;
    int Tamano = 0;
};

// A whole result, read at once (client-side cursor). Values: invalid QVariant
// for NULL, QString, qlonglong, double, Moneda (currency columns) or QDateTime
// (date columns).
struct ResultadoConsulta {
    QVector<ColumnaResultado> Columnas;
    std::vector<QVector<QVariant>> Filas;
    // Updatable results only: the one table read and each row's key.
    QString TablaBase;
    std::vector<qint64> Claves;
};

class Motor {
public:
    virtual ~Motor() = default;

    // "SQLSERVER", "ORACLE" or "SQLITE".
    virtual QString Dialecto() const = 0;

    virtual bool Abrir(const QString& cadenaConexion, ColeccionErrores& errores) = 0;
    virtual void Cerrar() = 0;

    // Runs one statement or a whole script; a failing statement is recorded
    // and the script goes on, as on the server. False when any failed.
    virtual bool Ejecutar(const QString& script, long& afectados, ColeccionErrores& errores) = 0;

    // Runs a SELECT. With `actualizable` the result remembers its base table
    // and row keys so that GrabarFila can write rows back.
    virtual std::optional<ResultadoConsulta> Consultar(const QString& sentencia, bool actualizable,
                                                       ColeccionErrores& errores) = 0;

    // Inserts (no key) or updates (key) one row of `tabla`; the new key is
    // returned through `claveNueva` on insert.
    virtual bool GrabarFila(const QString& tabla, std::optional<qint64> clave,
                            const QStringList& campos, const QVector<QVariant>& valores,
                            ColeccionErrores& errores, qint64* claveNueva) = 0;

    virtual bool IniciarTransaccion(ColeccionErrores& errores) = 0;
    virtual bool ConfirmarTransaccion(ColeccionErrores& errores) = 0;
    virtual bool DeshacerTransaccion(ColeccionErrores& errores) = 0;

    // Schema: tables and views; columns of one of them.
    virtual QStringList Tablas() = 0;
    virtual QStringList Columnas(const QString& tabla) = 0;
};
