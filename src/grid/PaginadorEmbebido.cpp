#include "PaginadorEmbebido.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include "DB_Dll.h"
#include "LiteralSql.h"
#include "Moneda.h"

namespace {

const QString AliasClave = QStringLiteral("[CLAVE_ORDEN_%1]");

QString Corchetes(QString nombre) {
    nombre = nombre.trimmed();
    if (!nombre.startsWith(QLatin1Char('[')))
        nombre = QLatin1Char('[') + nombre + QLatin1Char(']');
    return nombre;
}

// The condition that a row sorts strictly after (or before) the anchor on one
// key; NULL sorts first ascending and last descending, as on the server.
QString Pasa(const QString& e, const QVariant& v, const QString& literal, bool descendente,
             bool antes) {
    const bool nulo = !v.isValid() || v.isNull();
    const bool haciaMayores = descendente == antes; // the rows wanted hold greater values
    if (haciaMayores)
        return nulo ? e + QStringLiteral(" IS NOT NULL") : e + QStringLiteral(" > ") + literal;
    return nulo ? QStringLiteral("1=0")
                : QStringLiteral("(") + e + QStringLiteral(" < ") + literal +
                      QStringLiteral(" OR ") + e + QStringLiteral(" IS NULL)");
}

// IS rather than "=": the engine's "=" on text ignores trailing blanks, which
// the ordering does not, and a key equal to the anchor must sort with it.
// PostgreSQL spells it IS NOT DISTINCT FROM.
QString Igual(const QString& e, const QVariant& v, const QString& literal, bool postgres) {
    const bool nulo = !v.isValid() || v.isNull();
    if (nulo)
        return e + QStringLiteral(" IS NULL");
    return e + (postgres ? QStringLiteral(" IS NOT DISTINCT FROM ") : QStringLiteral(" IS ")) +
           literal;
}

} // namespace

bool PaginadorEmbebido::ArmarClaves(const QString& orderBy, const QString& primaryKey,
                                    std::vector<Clave>& claves,
                                    const std::vector<Equivalencia>& alias) {
    static const QRegularExpression inicio(QStringLiteral("^\\s*order\\s+by\\s*"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression item(
        QStringLiteral("^(\\[[A-Za-z_][A-Za-z0-9_ ]*\\]|[A-Za-z_][A-Za-z0-9_]*)(\\s+(asc|desc))?$"),
        QRegularExpression::CaseInsensitiveOption);
    claves.clear();
    QString lista = orderBy;
    lista.remove(inicio);
    const QString pk = Corchetes(primaryKey);
    for (const QString& parte : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = item.match(parte.trimmed());
        if (!m.hasMatch())
            return false;
        static const QRegularExpression columna(QStringLiteral("^\\[[A-Za-z_][A-Za-z0-9_ ]*\\]$"));
        const QString expresion =
            SentenciasGrilla::EquiCampo(alias, Corchetes(m.captured(1)), false);
        if (!columna.match(expresion).hasMatch())
            return false;
        const bool repetida = std::any_of(claves.begin(), claves.end(), [&](const Clave& c) {
            return c.Expresion.compare(expresion, Qt::CaseInsensitive) == 0;
        });
        if (!repetida)
            claves.push_back({expresion, m.captured(3).compare(QStringLiteral("desc"),
                                                               Qt::CaseInsensitive) == 0});
    }
    if (claves.empty() || claves.back().Expresion.compare(pk, Qt::CaseInsensitive) != 0) {
        std::erase_if(claves, [&](const Clave& c) {
            return c.Expresion.compare(pk, Qt::CaseInsensitive) == 0;
        });
        claves.push_back({pk, false});
    }
    return true;
}

QString PaginadorEmbebido::Firma(const PedidoPagina& p) const {
    return p.Tabla + QLatin1Char('\n') + p.Condicion + QLatin1Char('\n') + p.OrderBy +
           QLatin1Char('\n') + p.PrimaryKey + QLatin1Char('\n') + QString::number(p.PageSize) +
           QLatin1Char('\n') + QString::number(p.Total);
}

bool PaginadorEmbebido::ClaveComoTexto(const PedidoPagina& pedido, const Clave& clave) {
    static const QRegularExpression tablaSimple(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!tablaSimple.match(pedido.Tabla).hasMatch())
        return false;
    if (clave.Expresion.compare(Corchetes(pedido.PrimaryKey), Qt::CaseInsensitive) == 0)
        return false;
    // A field shown under another field's name is not that field.
    if (SentenciasGrilla::EquiCampo(pedido.Alias, clave.Expresion, false)
            .compare(clave.Expresion, Qt::CaseInsensitive) != 0)
        return false;
    return pedido.CamposFecha.contains(
        clave.Expresion.mid(1, clave.Expresion.size() - 2).toUpper());
}

QString PaginadorEmbebido::Literal(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull())
        return QStringLiteral("NULL");
    if (valor.typeId() == qMetaTypeId<Moneda>())
        return valor.value<Moneda>().Texto(QLatin1Char('.'));
    switch (valor.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        return QString::number(valor.toLongLong());
    case QMetaType::Double:
        return QString::number(valor.toDouble(), 'g', 17);
    case QMetaType::QDateTime:
        return LiteralSql::Texto(
            valor.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    default:
        return LiteralSql::Texto(valor.toString());
    }
}

// Rows after (or before) the anchor in the order of the keys: the first keys
// equal and the next one past it.
QString PaginadorEmbebido::Despues(const std::vector<Clave>& claves,
                                   const std::vector<QVariant>& valores, bool antes,
                                   bool postgres) {
    QStringList alternativas;
    QStringList iguales;
    for (size_t i = 0; i < claves.size() && i < valores.size(); ++i) {
        const QString literal = Literal(valores[i]);
        QStringList partes = iguales;
        partes << Pasa(claves[i].Expresion, valores[i], literal, claves[i].Descendente, antes);
        alternativas << QStringLiteral("(") + partes.join(QStringLiteral(" AND ")) +
                            QStringLiteral(")");
        iguales << Igual(claves[i].Expresion, valores[i], literal, postgres);
    }
    QString condicion =
        QStringLiteral("(") + alternativas.join(QStringLiteral(" OR ")) + QStringLiteral(")");
    // A bound on the first key lets the engine start inside its index.
    const QVariant& primero = valores.front();
    if (primero.isValid() && !primero.isNull()) {
        const bool haciaMayores = claves.front().Descendente == antes;
        if (haciaMayores)
            condicion = claves.front().Expresion + QStringLiteral(" >= ") + Literal(primero) +
                        QStringLiteral(" AND ") + condicion;
    }
    return condicion;
}

PaginadorEmbebido::Orden PaginadorEmbebido::Ordenar(const PedidoPagina& pedido,
                                                    const std::vector<Clave>& claves, bool invertir,
                                                    bool postgres) {
    Orden orden;
    for (size_t i = 0; i < claves.size(); ++i) {
        const QString alias = AliasClave.arg(i + 1);
        const bool descendente = claves[i].Descendente != invertir;
        const QString sentido = descendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
        if (!postgres && ClaveComoTexto(pedido, claves[i])) {
            // The date as the engine stores it: every row of the page would
            // otherwise be read into a date, for the two rows kept as ends.
            // The stored text is also the exact value the next page starts
            // from. The order goes by the column itself, named through its
            // table: the select list shows a converted date under the same
            // name, and a bare name in ORDER BY would be that text.
            orden.Columnas << QStringLiteral("CONVERT(NVARCHAR,") + claves[i].Expresion +
                                  QStringLiteral(") AS ") + alias;
            orden.Items << pedido.Tabla + QLatin1Char('.') + claves[i].Expresion + sentido;
            continue;
        }
        orden.Columnas << claves[i].Expresion + QStringLiteral(" AS ") + alias;
        orden.Items << alias + sentido;
        // The translation gives PostgreSQL the server's NULL order (first
        // ascending), which the anchors expect; the primary key, never NULL,
        // keeps PostgreSQL's own so that its index serves the order.
        if (postgres && i + 1 == claves.size())
            orden.Items.back() +=
                descendente ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST");
    }
    return orden;
}

QString PaginadorEmbebido::Sentencia(const PedidoPagina& pedido, const QStringList& columnas,
                                     const QString& desdeAncla, const QStringList& orden,
                                     long limite, long saltar) {
    QStringList condiciones;
    if (!pedido.Condicion.trimmed().isEmpty())
        condiciones << QStringLiteral("(") + pedido.Condicion + QStringLiteral(")");
    if (!desdeAncla.isEmpty())
        condiciones << desdeAncla;
    return QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM ") + pedido.Tabla +
           (condiciones.isEmpty()
                ? QString()
                : QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "))) +
           QStringLiteral(" ORDER BY ") + orden.join(QStringLiteral(", ")) +
           QStringLiteral(" LIMIT ") + QString::number(limite) + QStringLiteral(" OFFSET ") +
           QString::number(saltar);
}

// A page far from any page seen, on the server: the rows skipped are counted
// over the sort keys alone, which an index holding the condition and the keys
// walks without visiting the table; the page is then read from the last
// skipped row's keys, as from a neighbouring page. Counting the whole rows
// visited each skipped row in the table (48,000 visits for the middle page
// of 100,000 sales).
// A failed statement is left open in `rs` (closed) for the caller to report
// as the page's failure; rows gone since the count leave no anchor, and the
// page is then counted whole.
std::optional<std::vector<QVariant>>
PaginadorEmbebido::AnclaDelSalto(const PedidoPagina& pedido, const std::vector<Clave>& claves,
                                 bool invertir, long saltar, Recordset& rs) {
    const Orden orden = Ordenar(pedido, claves, invertir, true);
    ultima_ = Sentencia(pedido, orden.Columnas, QString(), orden.Items, 1, saltar - 1);
    QString sentencia = ultima_;
    db_.AbrirRecordset(sentencia, rs);
    if (rs.State() == 0 || rs.Eof())
        return std::nullopt;
    std::vector<QVariant> valores;
    for (int i = 0; i < static_cast<int>(claves.size()); ++i)
        valores.push_back(rs.Valor(i));
    rs.Close();
    return valores;
}

PaginadorEmbebido::Resultado PaginadorEmbebido::Abrir(const PedidoPagina& pedido, Recordset& rs) {
    std::vector<Clave> claves;
    if (pedido.Tabla.isEmpty() ||
        !ArmarClaves(pedido.OrderBy, pedido.PrimaryKey, claves, pedido.Alias))
        return {};
    const QString firma = Firma(pedido);
    if (firma != firma_) {
        anclas_.clear();
        firma_ = firma;
    }
    const long tamano = std::max(1L, pedido.PageSize);
    const long previas = (pedido.Pagina - 1) * tamano;
    const long enPagina = std::clamp(pedido.Total - previas, 0L, tamano);
    const long posteriores = std::max(0L, pedido.Total - previas - enPagina);

    const bool postgres =
        db_.gCnn().Dialecto().compare(QStringLiteral("POSTGRESQL"), Qt::CaseInsensitive) == 0;
    bool invertir = false;
    long limite = tamano;
    long saltar = 0;
    QString desdeAncla;
    if (const auto anterior = anclas_.find(pedido.Pagina - 1); anterior != anclas_.end()) {
        desdeAncla = Despues(claves, anterior->second.Ultima, false, postgres);
    } else if (const auto siguiente = anclas_.find(pedido.Pagina + 1); siguiente != anclas_.end()) {
        desdeAncla = Despues(claves, siguiente->second.Primera, true, postgres);
        invertir = true;
    } else if (posteriores < previas) {
        invertir = true;
        limite = std::max(1L, enPagina);
        saltar = posteriores;
    } else {
        saltar = previas;
    }

    if (postgres && saltar > 0 && desdeAncla.isEmpty()) {
        const auto ancla = AnclaDelSalto(pedido, claves, invertir, saltar, rs);
        if (rs.State() == 0 && !ancla)
            return {true, static_cast<int>(claves.size()), invertir};
        if (ancla) {
            desdeAncla = Despues(claves, *ancla, invertir, postgres);
            saltar = 0;
        } else {
            rs.Close();
        }
    }

    const Orden orden = Ordenar(pedido, claves, invertir, postgres);
    const QStringList columnas = QStringList{pedido.Lista} + orden.Columnas;
    ultima_ = Sentencia(pedido, columnas, desdeAncla, orden.Items, limite, saltar);
    QString sentencia = ultima_;
    db_.AbrirRecordset(sentencia, rs);
    Resultado resultado{true, static_cast<int>(claves.size()), invertir};
    if (rs.State() != 0)
        Recordar(pedido.Pagina, rs, rs.FieldCount() - resultado.ColumnasExtra,
                 resultado.ColumnasExtra, invertir);
    return resultado;
}

void PaginadorEmbebido::Recordar(int pagina, Recordset& rs, int desde, int extra, bool invertida) {
    if (rs.Eof())
        return;
    auto leer = [&] {
        std::vector<QVariant> valores;
        for (int i = 0; i < extra; ++i)
            valores.push_back(rs.Valor(desde + i));
        return valores;
    };
    Ancla ancla;
    rs.MoveFirst();
    ancla.Primera = leer();
    rs.MoveLast();
    ancla.Ultima = leer();
    rs.MoveFirst();
    if (invertida)
        std::swap(ancla.Primera, ancla.Ultima);
    anclas_[pagina] = std::move(ancla);
}
