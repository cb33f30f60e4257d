#pragma once
// SQL Server statements, as every caller writes them, in SQLite's dialect.
// Pure text in, text out: it works on tokens, so literals, quoted names and
// comments are never rewritten by accident.

#include <QString>
#include <QStringList>

#include "FechasSentencia.h"

class TraductorSqlite {
public:
    // `tipoFecha` tells which columns hold dates; without it no literal is
    // taken as a date, except #dd/mm/yyyy# and those inside CONVERT/CAST.
    explicit TraductorSqlite(ConsultaTipoFecha tipoFecha = {}) : tipoFecha_(std::move(tipoFecha)) {}

    // One statement. Transaction statements become BEGIN IMMEDIATE / COMMIT /
    // ROLLBACK;
    // SET NOCOUNT and GO become the empty text (nothing to run).
    // `literalesEnFecha`, when given, gets the text of each literal that met
    // a date column or expression (see FechasSentencia).
    QString Traducir(const QString& sentencia, QStringList* literalesEnFecha = nullptr) const;

    // The statements of a script, in order, still in SQL Server's dialect.
    static QStringList DividirLote(const QString& script);

private:
    ConsultaTipoFecha tipoFecha_;
};
