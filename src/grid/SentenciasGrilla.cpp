/*
 * Builds the texts the paged grid sends to the database from its own statement. The alias-aware
 * functions tokenize with SecuenciaTokens: ListaDeSelect finds the first select list, ItemsDeLista
 * cuts it into items, and ArmarEquivalencias turns each "expression AS name" item into an
 * Equivalencia that ExpandirAlias and OrdenConCampos later consult through EquiCampo. The page
 * functions (ArmarWherePagina, TablaDeFrom, ArmarSentenciaPagina, ArmarOrden) search the raw text
 * with case-insensitive matches instead. No state is kept between calls.
 */
#include "SentenciasGrilla.h"

#include <QStringList>

#include "LiteralSql.h"
#include "PalabrasSql.h"
#include "SecuenciaTokens.h"

namespace SentenciasGrilla {

namespace {

// The items of a select list (its text between SELECT and FROM), split at
// the commas outside parentheses, quotes and brackets.
std::vector<std::pair<int, int>> ItemsDeLista(const SecuenciaTokens& s, int desde, int hasta) {
    std::vector<std::pair<int, int>> items;
    int inicio = desde;
    // Depth of open parentheses: "f(a, b), c" gives two items, because the first comma sits at
    // depth 1.
    int nivel = 0;
    for (int j = desde; j < hasta; ++j) {
        if (s.EsSimbolo(j, u"("))
            ++nivel;
        else if (s.EsSimbolo(j, u")"))
            --nivel;
        else if (nivel == 0 && s.EsSimbolo(j, u",")) {
            items.emplace_back(inicio, j);
            inicio = j + 1;
        }
    }
    // The last item has no comma after it, and an empty range still yields one pair (desde,
    // desde).
    items.emplace_back(inicio, hasta);
    return items;
}

// The select list of the statement's first SELECT: [desde, hasta) of tokens,
// past DISTINCT and TOP n; false when there is none.
bool ListaDeSelect(const SecuenciaTokens& s, int& desde, int& hasta) {
    // Siguiente(-1) is the first token, and the loop stops at the first SELECT word, so only that
    // SELECT's list is read.
    int select = s.Siguiente(-1);
    while (s.Valido(select) && !s.EsPalabra(select, u"SELECT"))
        select = s.Siguiente(select);
    if (!s.Valido(select))
        return false;
    int j = s.Siguiente(select);
    if (s.EsPalabra(j, u"DISTINCT") || s.EsPalabra(j, u"ALL"))
        j = s.Siguiente(j);
    // "TOP 10" skips one token, while "TOP (n)" jumps past the parenthesis matched by Pareja.
    if (s.EsPalabra(j, u"TOP")) {
        j = s.Siguiente(j);
        j = s.EsSimbolo(j, u"(") ? s.Siguiente(s.Pareja(j)) : s.Siguiente(j);
    }
    desde = j;
    int nivel = 0;
    // Stops at the first FROM outside parentheses, so a sub-select's FROM stays inside the list.
    // With no such FROM, hasta ends at Tam(), the list runs to the end, and the function still
    // reports success.
    for (hasta = desde; hasta < s.Tam(); ++hasta) {
        if (s.EsSimbolo(hasta, u"("))
            ++nivel;
        else if (s.EsSimbolo(hasta, u")"))
            --nivel;
        else if (nivel == 0 && s.EsPalabra(hasta, u"FROM"))
            break;
    }
    return true;
}

// A field as the grid writes it: a plain column in brackets; a qualified
// column, an expression or a literal as written.
QString Campo(const SecuenciaTokens& s, int desde, int hasta) {
    const QString texto = s.Texto(desde, hasta).trimmed();
    const int unico = s.Siguiente(desde - 1);
    // Only a one-token, unreserved identifier is rewritten as its bracketed Nombre(): "Precio"
    // becomes "[Precio]", while "t.Precio" (three tokens) and "Precio*2" are returned as written.
    if (s.Contar(desde, hasta) == 1 && s[unico].EsIdentificador() &&
        !PalabrasSql::EsReservada(s[unico]))
        return QLatin1Char('[') + s[unico].Nombre() + QLatin1Char(']');
    return texto;
}

QString Reemplazar(QString texto, const QString& buscado, const QString& nuevo) {
    // An empty pattern returns the text unchanged instead of reaching replace.
    if (buscado.isEmpty())
        return texto;
    return texto.replace(buscado, nuevo, Qt::CaseInsensitive);
}

} // namespace

// Read from the select list's own tokens, so that a literal or an expression
// before " AS " is taken whole ('a b' stays 'a b', not b') and an AS inside
// CAST or a sub-select is no alias.
std::vector<Equivalencia> ArmarEquivalencias(const QString& sql) {
    std::vector<Equivalencia> lista;
    const SecuenciaTokens s(sql);
    int desde = 0;
    int hasta = 0;
    if (ListaDeSelect(s, desde, hasta)) {
        for (const auto& [inicio, fin] : ItemsDeLista(s, desde, hasta)) {
            // The alias is the item's last token and AS is the one before it; at least one token
            // must precede AS. "Precio*2 AS Total" gives {"Precio*2", "[Total]"}, while "Precio
            // Total" (no AS) and "AS Total" alone are skipped.
            const int alias = s.Anterior(fin);
            const int as = s.Anterior(alias);
            if (!s.Valido(alias) || alias < inicio || !s[alias].EsIdentificador() ||
                PalabrasSql::EsReservada(s[alias]) || !s.EsPalabra(as, u"AS") || as <= inicio)
                continue;
            lista.push_back(
                {Campo(s, inicio, as), QLatin1Char('[') + s[alias].Nombre() + QLatin1Char(']')});
        }
    }
    // The closing empty pair never matches in EquiCampo, which ignores empty strings.
    lista.emplace_back();
    return lista;
}

QString EquiCampo(const std::vector<Equivalencia>& lista, const QString& columna,
                  bool equivalencia) {
    // The first match in list order wins. Letter case is ignored, so "[TOTAL]" finds the alias
    // "[Total]".
    for (const Equivalencia& par : lista) {
        const QString& buscado = equivalencia ? par.Campo : par.Alias;
        if (!buscado.isEmpty() && buscado.compare(columna, Qt::CaseInsensitive) == 0)
            return equivalencia ? par.Alias : par.Campo;
    }
    return columna;
}

// Each item that names an alias reads the field instead: the alias alone
// becomes "field as alias", and inside an item (the date conversion) the
// alias is replaced by its field. Item by item, so that swapped names
// (A AS B, B AS A) stay apart.
QString ExpandirAlias(QString& lista, const std::vector<Equivalencia>& equivalencias) {
    const SecuenciaTokens s(lista);
    QStringList salida;
    for (const auto& [inicio, fin] : ItemsDeLista(s, 0, s.Tam())) {
        const QString item = s.Texto(inicio, fin).trimmed();
        // A bare alias item is rewritten whole: "[Total]" with the pair {"Precio*2", "[Total]"}
        // becomes "Precio*2 as [Total]", so the output column keeps its alias name.
        const QString campo = EquiCampo(equivalencias, item, false);
        if (campo != item) {
            salida << campo + QStringLiteral(" as ") + item;
            continue;
        }
        QString reescrito;
        for (int j = inicio; j < fin; ++j) {
            const Token& t = s[j];
            // A bracketed name inside an item is swapped for its field unless it follows AS, where
            // it names the output column. Each token's Anexo is copied as it was.
            const bool nombrado =
                t.Tipo == TipoToken::Corchetes && !s.EsPalabra(s.Anterior(j), u"AS");
            reescrito += (nombrado ? EquiCampo(equivalencias, t.Texto, false) : t.Texto) + t.Anexo;
        }
        salida << reescrito.trimmed();
    }
    // Items are rejoined with ", ", so the caller's string and the return value hold the same
    // text.
    lista = salida.join(QStringLiteral(", "));
    return lista;
}

QString OrdenConCampos(const QString& orderBy, const std::vector<Equivalencia>& equivalencias) {
    SecuenciaTokens s(orderBy);
    for (int j = 0; j < s.Tam(); ++j) {
        Token& t = s[j];
        // Only free-standing names are candidates. Parts of a qualified name (next to ".") and
        // function names (followed by "(") are left alone.
        if (!PalabrasSql::EsNombre(t) || s.EsSimbolo(s.Anterior(j), u".") ||
            s.EsSimbolo(s.Siguiente(j), u".") || s.EsSimbolo(s.Siguiente(j), u"("))
            continue;
        const QString nombre = QLatin1Char('[') + t.Nombre() + QLatin1Char(']');
        const QString campo = EquiCampo(equivalencias, nombre, false);
        if (campo == nombre)
            continue;
        // A single bracketed column is written bare; any other field is parenthesised. So "Total
        // Desc", with Total standing for Precio*2, becomes "(Precio*2) Desc", and the direction
        // applies to the whole expression.
        const bool columna = campo.startsWith(QLatin1Char('[')) &&
                             campo.indexOf(QLatin1Char(']')) == campo.size() - 1;
        t.Texto = columna ? campo : QLatin1Char('(') + campo + QLatin1Char(')');
    }
    return s.Texto();
}

QString ArmarWherePagina(const QString& sql, const QString& filtro) {
    // The first "WHERE" anywhere in the text is taken, up to the following "order by". With sql
    // "SELECT * FROM T WHERE A=1 ORDER BY B " and filter "X=2", the result is "WHERE A=1  AND
    // X=2".
    const qsizetype donde = sql.indexOf(QStringLiteral("WHERE"), 0, Qt::CaseInsensitive);
    if (donde < 0)
        return filtro.isEmpty() ? QString() : QStringLiteral(" where ") + filtro;
    QString parte = sql.mid(donde);
    const qsizetype orden = parte.indexOf(QStringLiteral("order by"), 0, Qt::CaseInsensitive);
    if (orden >= 0)
        parte.truncate(orden);
    if (!filtro.isEmpty())
        parte += QStringLiteral(" AND ") + filtro;
    return parte;
}

QString TablaDeFrom(const QString& sql) {
    // The name is the first blank-free word after "FROM ": "FROM Clientes WHERE ..." gives
    // "Clientes", and a statement ending in the name returns the whole trimmed rest.
    const qsizetype desde = sql.indexOf(QStringLiteral("FROM "), 0, Qt::CaseInsensitive);
    if (desde < 0)
        return {};
    const QString resto = sql.mid(desde + 5).trimmed();
    const qsizetype blanco = resto.indexOf(QLatin1Char(' '));
    return blanco < 0 ? resto : resto.left(blanco);
}

QString ArmarSentenciaPagina(const DatosPagina& d) {
    const QString t = TablaDeFrom(d.Sql);
    const QString& pk = d.PrimaryKey;
    // Rows on earlier pages: PageSize 20 and Pagina 3 give 40.
    const QString antes = QString::number(d.PageSize * d.Pagina - d.PageSize);
    const QString& w = d.WherePagina;
    const QString& ob = d.OrderBy;
    const QString& f = d.FiltroBusqueda;
    QString texto;
    if (!d.Oracle) {
        // Server form: the derived table takes the first PageSize rows whose key is not among the
        // first `antes` keys of the ordered, filtered table, so page 3 of 20 skips 40 keys.
        texto = QStringLiteral(" FROM (SELECT TOP ") + QString::number(d.PageSize) +
                QStringLiteral(" *  FROM ") + t + QStringLiteral(" WHERE ") + pk +
                QStringLiteral(" NOT IN (SELECT TOP ") + antes + QLatin1Char(' ') + pk +
                QStringLiteral(" FROM ") + t + QLatin1Char(' ') + w + QLatin1Char(' ') + ob +
                QStringLiteral(") ");
    } else {
        // Oracle form: ROWNUM limits both the page and the skipped keys. The skip query adds its
        // ROWNUM test to w with WHERE or AND, depending on whether w is empty.
        texto = QStringLiteral(" FROM (SELECT *  FROM ") + t + QStringLiteral(" WHERE ROWNUM<=") +
                QString::number(d.PageSize) + QStringLiteral(" AND ") + pk +
                QStringLiteral(" NOT IN (SELECT ") + pk + QStringLiteral(" FROM ") + t +
                QLatin1Char(' ') + w +
                (w.trimmed().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
                QStringLiteral(" ROWNUM<=") + antes + QLatin1Char(' ') + ob + QStringLiteral(") ");
    }
    // The search filter is added to the outer condition unless the find mode is 1.
    if (d.Find != 1 && !f.isEmpty())
        texto += QStringLiteral(" and ") + f;
    // wPrima is the page WHERE without its keyword and without the search filter (with or without
    // its leading " and "), so the filter is not written twice. For example, "WHERE A=1  AND X=2"
    // with filter "X=2" leaves "A=1 ".
    QString wPrima = Reemplazar(w, QStringLiteral("where "), {});
    if (!f.trimmed().isEmpty())
        wPrima = Reemplazar(Reemplazar(wPrima, QStringLiteral(" and ") + f, {}), f, {});
    if (!wPrima.trimmed().isEmpty())
        texto += QStringLiteral(" and ") + wPrima;
    texto += QLatin1Char(' ') + ob;
    // Only the Oracle text names the derived table without AS.
    texto += d.Oracle ? QStringLiteral(")  Paginacion ") : QStringLiteral(") AS Paginacion ");
    return texto;
}

QString ArmarOrden(const QString& sql, int ordenSent, int order, const QString& orderBy,
                   const QString& campo) {
    // Natural order: the statement's own clause, from " Order by" (or from "Order by" when no
    // blank precedes it) to the end; "" when the statement has none.
    if (ordenSent == 0) {
        if (!sql.contains(QStringLiteral("Order by"), Qt::CaseInsensitive))
            return {};
        qsizetype desde = sql.indexOf(QStringLiteral(" Order by"), 0, Qt::CaseInsensitive);
        if (desde < 0)
            desde = sql.indexOf(QStringLiteral("Order by"), 0, Qt::CaseInsensitive);
        return sql.mid(desde);
    }
    // Values other than 0, 1 and 2 return the current clause unchanged.
    if (ordenSent != 1 && ordenSent != 2)
        return orderBy;
    const QString sentido = ordenSent == 1 ? QStringLiteral(" Asc ") : QStringLiteral(" Desc ");
    // With single ordering (order 1), or with no clause yet, the clause holds only this field,
    // e.g. " Order by [A] Desc ".
    if (order == 1 || orderBy.trimmed().isEmpty())
        return QStringLiteral(" Order by ") + campo + sentido;
    QString nuevo = orderBy;
    const QString f = campo;
    // Multiple ordering: every earlier entry of this field is removed, in either direction, before
    // it is appended. Reordering [A] descending in " Order by [A] Asc , [B] Desc " removes "[A]
    // Asc ," and ends as " Order by  [B] Desc , [A] Desc ".
    for (const QString& d : {QStringLiteral("Asc"), QStringLiteral("Desc")}) {
        for (const QString& quitar :
             {f + QLatin1Char(' ') + d + QStringLiteral(" ,"),
              QStringLiteral(", ") + f + QLatin1Char(' ') + d + QLatin1Char(' '),
              QStringLiteral(", ") + f + QLatin1Char(' ') + d,
              QLatin1Char(' ') + f + QLatin1Char(' ') + d + QLatin1Char(' '),
              QLatin1Char(' ') + f + QLatin1Char(' ') + d})
            nuevo.remove(quitar, Qt::CaseInsensitive);
    }
    // When only the keyword is left, the field follows a blank rather than a comma.
    const bool soloClausula =
        nuevo.trimmed().compare(QStringLiteral("Order by"), Qt::CaseInsensitive) == 0;
    return nuevo + (soloClausula ? QStringLiteral(" ") : QStringLiteral(", ")) + f + sentido;
}

QString CondicionBusqueda(const QString& campo, const QString& texto, bool esFecha) {
    // A date search compares the field with the quoted text by equality; LiteralSql::Comillas
    // prepares the text for the quotes.
    if (esFecha)
        return QLatin1Char(' ') + campo + QStringLiteral(" = '") + LiteralSql::Comillas(texto) +
               QLatin1Char('\'');
    // Any other field is converted to NVARCHAR and matched by LIKE with % on both sides, the text
    // passed through LiteralSql::PatronLike.
    return QStringLiteral(" CONVERT(NVARCHAR,") + campo + QStringLiteral(") LIKE '%") +
           LiteralSql::PatronLike(texto, false) + QStringLiteral("%'");
}

} // namespace SentenciasGrilla
