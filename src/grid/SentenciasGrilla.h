#pragma once
// The texts the paged grid composes from its statement: the alias list, the
// WHERE part and FROM part of a page, the ORDER BY clause and the search
// conditions. Pure functions of their inputs, so that every text can be
// checked on its own.

#include <QString>
#include <vector>

// One " AS " alias of the statement's select list, both sides in brackets.
struct Equivalencia {
    QString Campo;
    QString Alias;
};

namespace SentenciasGrilla {

// The aliases of `sql`, in order, followed by one empty pair.
std::vector<Equivalencia> ArmarEquivalencias(const QString& sql);

// With `equivalencia` the alias of the field `columna`, otherwise the field of
// the alias `columna` (letter case ignored); `columna` itself when none.
QString EquiCampo(const std::vector<Equivalencia>& lista, const QString& columna,
                  bool equivalencia);

// Every aliased item of a select list written as "field as alias"; the list
// is rewritten in place and returned.
QString ExpandirAlias(QString& lista, const std::vector<Equivalencia>& equivalencias);

// The ORDER BY clause with each alias of the select list written as what it
// names: a column as its bracketed name, anything else in parentheses.
QString OrdenConCampos(const QString& orderBy, const std::vector<Equivalencia>& equivalencias);

// The statement's WHERE part (without its ORDER BY) joined with the search
// filter, or " where " + filter, or "".
QString ArmarWherePagina(const QString& sql, const QString& filtro);

// The word after the first "FROM " of the statement.
QString TablaDeFrom(const QString& sql);

struct DatosPagina {
    QString Sql;
    QString PrimaryKey; // already defaulted to "ID"
    long PageSize = 0;
    int Pagina = 1;
    QString OrderBy;
    QString WherePagina;
    QString FiltroBusqueda;
    int Find = 2;
    bool Oracle = false;
};

// The FROM part of a page statement: a derived table "Paginacion" holding the
// page's rows (TOP with NOT IN on the server, ROWNUM on Oracle).
QString ArmarSentenciaPagina(const DatosPagina& datos);

// The ORDER BY clause after an ordering choice. `campo` is the bracketed field
// of the ordered column (aliases already resolved).
QString ArmarOrden(const QString& sql, int ordenSent, int order, const QString& orderBy,
                   const QString& campo);

// One search condition on a field: equality for a date column, a containment
// LIKE on its text otherwise. The typed text is made safe here.
QString CondicionBusqueda(const QString& campo, const QString& texto, bool esFecha);

} // namespace SentenciasGrilla
