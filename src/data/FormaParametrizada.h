#pragma once
// A translated statement with its literals lifted into parameters, so that
// statements of the same shape (one INSERT per received line, one SELECT per
// sale coupon) share one prepared statement. Left as written: literals of a
// select list (they name result columns), of ORDER BY / GROUP BY (numbers
// there are column positions) and of LIMIT, and every literal of DDL.

#include <QString>
#include <QStringView>
#include <QVariant>
#include <QVector>
#include <optional>

struct FormaParametrizada {
    QString Texto;
    // qint64, double or QString, in the order of the "?" in Texto.
    QVector<QVariant> Parametros;
    // False for DDL and PRAGMA: run once, never kept.
    bool Reutilizable = true;
    // INSERT, UPDATE, DELETE or REPLACE: its changed rows are counted.
    bool Escritura = false;
    // DDL (and PRAGMA and the like): what the schema says may have changed.
    bool Definicion = false;

    static FormaParametrizada Desde(const QString& sqlite);
    // The parameter a number literal becomes (qint64 or double); empty when
    // it is left as written.
    static std::optional<QVariant> ValorDeNumero(const QString& texto);
    // Whether a statement in SQLite's dialect writes rows (as Escritura).
    static bool Escribe(QStringView sqlite);

    bool operator==(const FormaParametrizada&) const = default;
};
