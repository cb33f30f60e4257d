#pragma once
// The ADO-like recordset: a client-side copy of a result with BOF/EOF,
// navigation, typed fields and, when opened updatable, AddNew/Update.

#include <QString>
#include <QVariant>
#include <QVector>

#include "Motor.h"

class Conexion;

namespace TipoCursor {
constexpr int ForwardOnly = 0;
constexpr int Keyset = 1;
constexpr int Dynamic = 2;
constexpr int Static = 3;
} // namespace TipoCursor

namespace TipoBloqueo {
constexpr int ReadOnly = 1;
constexpr int Pessimistic = 2;
constexpr int Optimistic = 3;
constexpr int BatchOptimistic = 4;
} // namespace TipoBloqueo

class Recordset {
public:
    Recordset() = default;

    int CursorType = TipoCursor::ForwardOnly;
    int LockType = TipoBloqueo::ReadOnly;

    // Opens on a statement in the server dialect; on failure the entries are
    // in the connection's Errors and its UltimoError, and the recordset stays
    // closed.
    bool Open(const QString& sentencia, Conexion& conexion, int cursorType = -1, int lockType = -1,
              int options = -1);
    void Close();
    int State() const { return abierto_ ? 1 : 0; }
    const QString& Source() const { return fuente_; }

    bool Bof() const;
    bool Eof() const;
    long RecordCount() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    // 1-based position of the current row; 0 at BOF/EOF.
    long AbsolutePosition() const;
    void SetAbsolutePosition(long posicion);

    int FieldCount() const;
    const ColumnaResultado& Field(int indice) const;
    // Index of a field by name, letter case ignored; -1 when absent.
    int IndiceCampo(const QString& nombre) const;
    // Value of the current row; invalid QVariant for NULL, absent field or no row.
    QVariant Valor(int indice) const;
    QVariant Valor(const QString& nombre) const;

    // Updatable recordsets: a new row to fill, or the current row changed,
    // then written back by Update (false with the entries in Errors).
    void AddNew();
    void SetValor(const QString& nombre, const QVariant& valor);
    bool Update();

private:
    bool abierto_ = false;
    QString fuente_;
    Conexion* conexion_ = nullptr;
    ResultadoConsulta datos_;
    long actual_ = 0; // 0-based; -1 = BOF, size = EOF
    bool agregando_ = false;
    QVector<QVariant> pendiente_;
    QVector<bool> cambiado_;
};
