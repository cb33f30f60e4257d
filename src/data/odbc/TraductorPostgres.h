#pragma once
// SQL Server statements, as every caller writes them, in PostgreSQL's
// dialect. Pure text in, text out, on tokens: literals, quoted names and
// comments are never rewritten by accident.
//
// Names: unquoted names reach the server folded to lower case, as the schema
// declares them; [bracketed] and "quoted" names are written in lower case too
// (quoted only when they need it), so every spelling reaches the same object.
// Text comparisons: the schema's text columns are citext (case ignored);
// a text literal compared with = or <> (or in IN) loses its trailing blanks,
// and, for the columns the catalogue describes, so do the stored values
// (IgualdadPostgres): SQL Server ignores both in such comparisons.

#include <QString>

#include "FechasSentencia.h"
#include "IgualdadSinBlancos.h"

class TraductorPostgres {
public:
    // `columnas` describes the text columns and their indexes for the
    // equality without trailing blanks; without it only literals are trimmed.
    explicit TraductorPostgres(ConsultaTipoFecha tipoFecha = {},
                               IgualdadSinBlancos::ConsultaColumna columnas = {})
        : tipoFecha_(std::move(tipoFecha)), columnas_(std::move(columnas)) {}

    // One statement. Transaction statements become BEGIN / COMMIT / ROLLBACK;
    // SET NOCOUNT and GO become the empty text (nothing to run).
    QString Traducir(const QString& sentencia) const;

    // Whether a translated statement changes the schema (CREATE, ALTER, DROP).
    static bool EsDefinicion(const QString& traducida);

private:
    ConsultaTipoFecha tipoFecha_;
    IgualdadSinBlancos::ConsultaColumna columnas_;
};
