#pragma once
// Reads the rows of a SQLite statement into a ResultadoConsulta: column types
// from the declared types (ADO codes), values as the program expects them
// (Moneda for amounts, QDateTime for dates, invalid QVariant for NULL).

#include <QVector>

#include "Motor.h"

struct sqlite3_stmt;

class LectorResultado {
public:
    // With `conClave` the first column is the row key (rowid), kept apart.
    explicit LectorResultado(bool conClave) : conClave_(conClave) {}

    // `conocidas`: the columns this statement gave last time (as Columnas()
    // returns them), which spares reading its declared types again.
    void Preparar(sqlite3_stmt* sentencia, const QVector<ColumnaResultado>* conocidas = nullptr);
    // The columns as declared, before any row typed the undeclared ones.
    const QVector<ColumnaResultado>& Declaradas() const { return declaradas_; }
    void Leer(sqlite3_stmt* sentencia);
    // The current row alone, not kept: valid until the next call.
    const QVector<QVariant>& LeerSuelta(sqlite3_stmt* sentencia);
    const QVector<ColumnaResultado>& Columnas() const { return resultado_.Columnas; }
    ResultadoConsulta Terminar(const QString& tablaBase);

    // ADO type and size of a declared SQLite type ("DECIMAL(19,4)",
    // "TEXT COLLATE NOCASE", "VARCHAR(20)"); type 0 when it says nothing.
    static ColumnaResultado TipoDeclarado(const QString& declarado);

private:
    QVariant Valor(sqlite3_stmt* sentencia, int columna, int indice);
    void Llenar(sqlite3_stmt* sentencia, QVector<QVariant>& fila);

    bool conClave_;
    ResultadoConsulta resultado_;
    QVector<ColumnaResultado> declaradas_; // type 0: typed by the first value
    QVector<bool> sinTipo_;                // columns typed by their first non-null value
    QVector<QVariant> suelta_;
};
