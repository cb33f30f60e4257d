#include "SentenciasGrilla.h"

#include <QStringList>

#include "LiteralSql.h"

namespace SentenciasGrilla {

namespace {

QString ConCorchetes(const QString& nombre) {
    if (nombre.startsWith(QLatin1Char('[')))
        return nombre;
    return QLatin1Char('[') + nombre + QLatin1Char(']');
}

QString SinCaracteres(QString texto, const QString& caracteres) {
    for (const QChar c : caracteres)
        texto.remove(c);
    return texto;
}

// Length of the alias text at the start of `t`, as it stands in the statement.
qsizetype LargoAlias(const QString& t) {
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype cierre = t.indexOf(QLatin1Char(']'));
        return cierre < 0 ? t.size() : cierre + 1;
    }
    const qsizetype blanco = t.indexOf(QLatin1Char(' '));
    const qsizetype coma = t.indexOf(QLatin1Char(','));
    const qsizetype fin = blanco < 0 ? t.size() : blanco;
    if (coma >= 0 && coma < fin)
        return coma;
    return fin;
}

// Start, inside `u`, of the field written before " as ".
qsizetype InicioCampo(const QString& u) {
    if (u.endsWith(QLatin1Char(']'))) {
        const qsizetype apertura = u.lastIndexOf(QLatin1Char('['));
        return apertura < 0 ? 0 : apertura;
    }
    const qsizetype coma = u.lastIndexOf(QLatin1Char(','));
    const qsizetype blanco = u.lastIndexOf(QLatin1Char(' '));
    return (coma > blanco ? coma : blanco) + 1;
}

QString Reemplazar(QString texto, const QString& buscado, const QString& nuevo) {
    if (buscado.isEmpty())
        return texto;
    return texto.replace(buscado, nuevo, Qt::CaseInsensitive);
}

} // namespace

std::vector<Equivalencia> ArmarEquivalencias(const QString& sql) {
    std::vector<Equivalencia> lista(1);
    QString s = sql;
    const QString as = QStringLiteral(" as ");
    for (qsizetype p = s.indexOf(as, 0, Qt::CaseInsensitive); p >= 0;
         p = s.indexOf(as, 0, Qt::CaseInsensitive)) {
        qsizetype inicioAlias = p + as.size();
        while (inicioAlias < s.size() && s.at(inicioAlias).isSpace())
            ++inicioAlias;
        const QString t = s.mid(inicioAlias);
        const qsizetype largoAlias = LargoAlias(t);
        const QString alias = ConCorchetes(SinCaracteres(t.left(largoAlias), QStringLiteral(",")));

        const QString antes = s.left(p);
        qsizetype finCampo = antes.size();
        while (finCampo > 0 && antes.at(finCampo - 1).isSpace())
            --finCampo;
        qsizetype inicioU = 0;
        while (inicioU < finCampo && antes.at(inicioU).isSpace())
            ++inicioU;
        const QString u = antes.mid(inicioU, finCampo - inicioU);
        const qsizetype inicioCampo = inicioU + InicioCampo(u);
        const QString campo = ConCorchetes(
            SinCaracteres(s.mid(inicioCampo, finCampo - inicioCampo), QStringLiteral(",()")));

        lista.back() = {campo, alias};
        lista.emplace_back();
        s.replace(inicioCampo, inicioAlias + largoAlias - inicioCampo, QStringLiteral(" "));
    }
    return lista;
}

QString EquiCampo(const std::vector<Equivalencia>& lista, const QString& columna,
                  bool equivalencia) {
    for (const Equivalencia& par : lista) {
        const QString& buscado = equivalencia ? par.Campo : par.Alias;
        if (!buscado.isEmpty() && buscado.compare(columna, Qt::CaseInsensitive) == 0)
            return equivalencia ? par.Alias : par.Campo;
    }
    return columna;
}

QString ExpandirAlias(QString& lista, const std::vector<Equivalencia>& equivalencias) {
    const QStringList items = lista.split(QStringLiteral(", "));
    for (const QString& item : items) {
        const QString campo = EquiCampo(equivalencias, item, false);
        if (campo != item)
            lista.replace(item, campo + QStringLiteral(" as ") + item);
    }
    return lista;
}

QString ArmarWherePagina(const QString& sql, const QString& filtro) {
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
    const QString antes = QString::number(d.PageSize * d.Pagina - d.PageSize);
    const QString& w = d.WherePagina;
    const QString& ob = d.OrderBy;
    const QString& f = d.FiltroBusqueda;
    QString texto;
    if (!d.Oracle) {
        texto = QStringLiteral(" FROM (SELECT TOP ") + QString::number(d.PageSize) +
                QStringLiteral(" *  FROM ") + t + QStringLiteral(" WHERE ") + pk +
                QStringLiteral(" NOT IN (SELECT TOP ") + antes + QLatin1Char(' ') + pk +
                QStringLiteral(" FROM ") + t + QLatin1Char(' ') + w + QLatin1Char(' ') + ob +
                QStringLiteral(") ");
    } else {
        texto = QStringLiteral(" FROM (SELECT *  FROM ") + t + QStringLiteral(" WHERE ROWNUM<=") +
                QString::number(d.PageSize) + QStringLiteral(" AND ") + pk +
                QStringLiteral(" NOT IN (SELECT ") + pk + QStringLiteral(" FROM ") + t +
                QLatin1Char(' ') + w +
                (w.trimmed().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
                QStringLiteral(" ROWNUM<=") + antes + QLatin1Char(' ') + ob + QStringLiteral(") ");
    }
    if (d.Find != 1 && !f.isEmpty())
        texto += QStringLiteral(" and ") + f;
    QString wPrima = Reemplazar(w, QStringLiteral("where "), {});
    if (!f.trimmed().isEmpty())
        wPrima = Reemplazar(Reemplazar(wPrima, QStringLiteral(" and ") + f, {}), f, {});
    if (!wPrima.trimmed().isEmpty())
        texto += QStringLiteral(" and ") + wPrima;
    texto += QLatin1Char(' ') + ob;
    texto += d.Oracle ? QStringLiteral(")  Paginacion ") : QStringLiteral(") AS Paginacion ");
    return texto;
}

QString ArmarOrden(const QString& sql, int ordenSent, int order, const QString& orderBy,
                   const QString& campo) {
    if (ordenSent == 0) {
        if (!sql.contains(QStringLiteral("Order by"), Qt::CaseInsensitive))
            return {};
        qsizetype desde = sql.indexOf(QStringLiteral(" Order by"), 0, Qt::CaseInsensitive);
        if (desde < 0)
            desde = sql.indexOf(QStringLiteral("Order by"), 0, Qt::CaseInsensitive);
        return sql.mid(desde);
    }
    if (ordenSent != 1 && ordenSent != 2)
        return orderBy;
    const QString sentido = ordenSent == 1 ? QStringLiteral(" Asc ") : QStringLiteral(" Desc ");
    if (order == 1 || orderBy.trimmed().isEmpty())
        return QStringLiteral(" Order by ") + campo + sentido;
    QString nuevo = orderBy;
    const QString f = campo;
    for (const QString& d : {QStringLiteral("Asc"), QStringLiteral("Desc")}) {
        for (const QString& quitar :
             {f + QLatin1Char(' ') + d + QStringLiteral(" ,"),
              QStringLiteral(", ") + f + QLatin1Char(' ') + d + QLatin1Char(' '),
              QStringLiteral(", ") + f + QLatin1Char(' ') + d,
              QLatin1Char(' ') + f + QLatin1Char(' ') + d + QLatin1Char(' '),
              QLatin1Char(' ') + f + QLatin1Char(' ') + d})
            nuevo.remove(quitar, Qt::CaseInsensitive);
    }
    const bool soloClausula =
        nuevo.trimmed().compare(QStringLiteral("Order by"), Qt::CaseInsensitive) == 0;
    return nuevo + (soloClausula ? QStringLiteral(" ") : QStringLiteral(", ")) + f + sentido;
}

QString CondicionBusqueda(const QString& campo, const QString& texto, bool esFecha) {
    if (esFecha)
        return QLatin1Char(' ') + campo + QStringLiteral(" = '") + LiteralSql::Comillas(texto) +
               QLatin1Char('\'');
    return QStringLiteral(" CONVERT(NVARCHAR,") + campo + QStringLiteral(") LIKE '%") +
           LiteralSql::PatronLike(texto, false) + QStringLiteral("%'");
}

} // namespace SentenciasGrilla
