#pragma once
// Pages of the grid on the embedded engine. The server's page statement skips
// the earlier pages with NOT IN, whose cost grows with the page number; here a
// page is reached from the sort keys of a neighbouring page already shown
// (keyset), or counted from the nearer end of the ordered result, so that the
// last page costs what the first does. Ties in the ordering are broken by the
// primary key, so every row belongs to exactly one page.

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <optional>
#include <vector>

#include "SentenciasGrilla.h"

class DB_Dll;
class Recordset;

struct PedidoPagina {
    QString Lista;     // select list, aliases already expanded
    QString Tabla;     // the statement's main table
    QString Condicion; // WHERE condition without the keyword ("" = none)
    QString OrderBy;   // " Order by ..." or ""
    QString PrimaryKey;
    // The select list's aliases: an ORDER BY item may name one.
    std::vector<Equivalencia> Alias;
    // Names (upper case, without brackets) of the statement's date fields.
    QSet<QString> CamposFecha;
    long PageSize = 1;
    int Pagina = 1;
    long Total = 0;
};

class PaginadorEmbebido {
public:
    explicit PaginadorEmbebido(DB_Dll& db) : db_(db) {}

    struct Resultado {
        bool Usado = false;     // false: the caller runs the server's statement
        int ColumnasExtra = 0;  // sort-key columns after the select list
        bool Invertida = false; // rows come from the end: show them reversed
    };

    // Opens the page's rows into `rs`. Not used (Usado false) when the ordering
    // is not a plain list of the table's columns.
    Resultado Abrir(const PedidoPagina& pedido, Recordset& rs);
    // Forgets the pages seen (the rows may have changed).
    void Olvidar() { anclas_.clear(); }

    // The statement last sent (for tests and the benchmark).
    const QString& UltimaSentencia() const { return ultima_; }

    struct Clave {
        QString Expresion;
        bool Descendente = false;
    };
    // The keys of an ORDER BY clause, the primary key last, each alias read as
    // its field; false when an item is not a plain column name (an expression,
    // a literal, or an alias of one), which leaves the page to the server's
    // statement.
    static bool ArmarClaves(const QString& orderBy, const QString& primaryKey,
                            std::vector<Clave>& claves,
                            const std::vector<Equivalencia>& alias = {});

private:
    struct Ancla {
        std::vector<QVariant> Primera;
        std::vector<QVariant> Ultima;
    };

    struct Orden {
        QStringList Columnas; // the sort keys, under their aliases
        QStringList Items;    // the ORDER BY items
    };

    QString Firma(const PedidoPagina& pedido) const;
    static Orden Ordenar(const PedidoPagina& pedido, const std::vector<Clave>& claves,
                         bool invertir, bool postgres);
    static QString Sentencia(const PedidoPagina& pedido, const QStringList& columnas,
                             const QString& desdeAncla, const QStringList& orden, long limite,
                             long saltar);
    std::optional<std::vector<QVariant>> AnclaDelSalto(const PedidoPagina& pedido,
                                                       const std::vector<Clave>& claves,
                                                       bool invertir, long saltar, Recordset& rs);
    static bool ClaveComoTexto(const PedidoPagina& pedido, const Clave& clave);
    static QString Despues(const std::vector<Clave>& claves, const std::vector<QVariant>& valores,
                           bool antes, bool postgres);
    static QString Literal(const QVariant& valor);
    void Recordar(int pagina, Recordset& rs, int desde, int extra, bool invertida);

    DB_Dll& db_;
    QString firma_;
    std::map<int, Ancla> anclas_;
    QString ultima_;
};
