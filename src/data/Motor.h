#pragma once
// One engine per database kind. Callers always speak SQL Server's dialect;
// each engine translates into its own and maps its failures onto ErrorAdo
// entries with the native codes of ErrorAdo.h.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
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

// Many rows written by one statement (see Motor::EscribirGrupo).
struct GrupoFilas {
    enum class Orden { Insertar, Actualizar };
    Orden Tipo = Orden::Insertar;
    QString Tabla;
    // Insert: the columns of each row. Update: the key column first, then
    // the columns each row sets to its own value.
    QStringList Columnas;
    std::vector<QVector<QVariant>> Filas;
    // Update only: columns set to one value on every row, and a condition
    // on the table's own columns (plain comparisons, valid in every dialect)
    // that a row must still meet to be changed.
    QStringList Fijas;
    QVector<QVariant> ValoresFijos;
    QString Condicion;
    // Columns of the rows written that come back (insert: the new keys;
    // update: the key of every row changed), in no particular order.
    QStringList Devueltas;
};
// Receives the rows of a result walked one at a time: the result's columns
// and the values of one row, valid only during the call.
using ReceptorFilas =
    std::function<void(const QVector<ColumnaResultado>& columnas, const QVector<QVariant>& fila)>;

class Motor {
public:
    virtual ~Motor() = default;

    // "SQLSERVER", "ORACLE" or "SQLITE".
    virtual QString Dialecto() const = 0;

    virtual bool Abrir(const QString& cadenaConexion, ColeccionErrores& errores) = 0;
    virtual void Cerrar() = 0;

    // Runs one statement or a whole script; a failing statement is recorded
    // and the script goes on, as on the server, except a transaction begin
    // that failed: what follows it would run outside any transaction, so the
    // script stops there. `afectados`: rows changed by the script's writes
    // (for one statement, the rows it changed). False when any failed.
    virtual bool Ejecutar(const QString& script, long& afectados, ColeccionErrores& errores) = 0;

    // Runs a SELECT: exactly one statement. A text holding a further
    // statement (after a ";", beyond blanks and comments) is refused with an
    // entry in `errores`, and nothing of it runs. With `actualizable` the
    // result remembers its base table and row keys so that GrabarFila can
    // write rows back.
    virtual std::optional<ResultadoConsulta> Consultar(const QString& sentencia, bool actualizable,
                                                       ColeccionErrores& errores) = 0;

    // Runs a read-only SELECT as Consultar does and hands its rows to `fila`
    // in order, one at a time, for results too large to hold (a year's
    // report). Here the whole result is read first; an engine that can
    // step through its result keeps no more than the row at hand. `fila`
    // runs no statement of its own on this connection.
    virtual bool Recorrer(const QString& sentencia, const ReceptorFilas& fila,
                          ColeccionErrores& errores) {
        const std::optional<ResultadoConsulta> resultado = Consultar(sentencia, false, errores);
        if (!resultado)
            return false;
        for (const QVector<QVariant>& valores : resultado->Filas)
            fila(resultado->Columnas, valores);
        return true;
    }

    // Inserts (no key) or updates (key) one row of `tabla`; the new key is
    // returned through `claveNueva` on insert.
    virtual bool GrabarFila(const QString& tabla, std::optional<qint64> clave,
                            const QStringList& campos, const QVector<QVariant>& valores,
                            ColeccionErrores& errores, qint64* claveNueva) = 0;
    // Whether an insert by GrabarFila, given the values an INSERT's literals
    // stand for (text as QString, numbers as qint64 or double), stores
    // exactly the row that INSERT would: then loops that insert many rows
    // skip building and translating a text per row.
    virtual bool InsertaPorValores() const { return false; }

    // Every transaction of the program writes, so it takes the engine's
    // write lock when it begins (SQLite: BEGIN IMMEDIATE), waiting for
    // another writer as long as the engine's busy wait; a lock not had by
    // then fails with an entry for which EsBloqueo holds, and nothing began.
    // A transaction in a script ("BEGIN TRANSACTION") begins the same way.
    virtual bool IniciarTransaccion(ColeccionErrores& errores) = 0;
    virtual bool ConfirmarTransaccion(ColeccionErrores& errores) = 0;
    virtual bool DeshacerTransaccion(ColeccionErrores& errores) = 0;

    // A savepoint inside the open transaction, so that one piece of work
    // (one pairing) can be undone whole while the transaction goes on.
    // VolverAlPunto undoes what followed the mark and drops the mark;
    // LiberarPunto keeps it and drops the mark.
    virtual bool MarcarPunto(const QString& nombre, ColeccionErrores& errores) = 0;
    virtual bool VolverAlPunto(const QString& nombre, ColeccionErrores& errores) = 0;
    virtual bool LiberarPunto(const QString& nombre, ColeccionErrores& errores) = 0;

    // Whether `sentencia` (SQL Server's dialect) is exactly one statement
    // that only reads and returns rows; it is not run. False, with the
    // reason in `errores`, for a second statement, a write, or a text the
    // engine cannot prepare.
    virtual bool SoloLee(const QString& sentencia, ColeccionErrores& errores) = 0;

    // Grouped writes, for loops of many rows: on a server each round trip
    // costs more than its row; on the embedded engine each statement of the
    // program's own costs its translation. An engine that has them gives the
    // text of one group in its own dialect (empty: it writes row by row, and
    // the caller keeps its statements per row) and runs it, handing back the
    // rows of Devueltas. A group is written whole or not at all.
    virtual bool EscribeEnGrupo() const { return false; }
    virtual QString SentenciaGrupo(const GrupoFilas&) const { return {}; }
    // `sentencia` is what SentenciaGrupo gave for `grupo`.
    virtual std::optional<ResultadoConsulta>
    CorrerGrupo(const GrupoFilas&, const QString& /*sentencia*/, ColeccionErrores& errores) {
        ErrorAdo error;
        error.Number = CodigoError::NoEspecificado;
        error.SQLState = QStringLiteral("HYC00");
        error.Description = QStringLiteral("Este motor no graba filas en grupo.");
        errores.Agregar(error);
        return std::nullopt;
    }

    // A long writer holds the engine's write lock only while nobody else
    // wants it. An engine whose stations wait for one lock of the whole base
    // tells whether another station has waited for it at or after `desde`
    // (milliseconds since the epoch); one that cannot tell answers nothing,
    // and the writer then gives the lock up at short intervals.
    virtual std::optional<bool> OtroEsperoDesde(qint64 desde) const {
        Q_UNUSED(desde);
        return std::nullopt;
    }

    // Schema: tables and views; columns of one of them.
    virtual QStringList Tablas() = 0;
    virtual QStringList Columnas(const QString& tabla) = 0;
};
