/*
 * Turns a SQL Server statement into Oracle syntax through a chain of text substitutions run by
 * Traducir. Each step gets the previous one's output, so the order decides what later steps see:
 * CONVERT must already be TO_CHAR before the style-103 step looks for it. Nothing is parsed; every
 * step works on raw text. Buscar and Cambiar ignore letter case, while the direct replace calls
 * match case exactly.
 */
#include "TraductorOracle.h"

#include <QDate>
#include <QStringList>

#include "Corvane2.h"

namespace TraductorOracle {

namespace {

void Cambiar(QString& texto, const QString& viejo, const QString& nuevo) {
    texto.replace(viejo, nuevo, Qt::CaseInsensitive);
}

qsizetype Buscar(const QString& texto, const QString& buscado, qsizetype desde = 0) {
    return texto.indexOf(buscado, desde, Qt::CaseInsensitive);
}

} // namespace

QString LimiteDeFilas(const QString& texto) {
    const qsizetype top = Buscar(texto, QStringLiteral("top "));
    if (top < 0)
        return texto;
    // Example: "SELECT top 5 * FROM t WHERE a=1 ORDER BY b" splits into head "SELECT ", limit "5"
    // and the rest. It becomes "SELECT * FROM t WHERE a=1 AND ROWNUM <= 5 ORDER BY b".
    const QString cabeza = texto.left(top);
    const QString despues = texto.mid(top + 4);
    qsizetype i = 0;
    while (i < despues.size() && despues[i].isSpace())
        ++i;
    const qsizetype inicioNumero = i;
    while (i < despues.size() && despues[i].isDigit())
        ++i;
    const QString limite = despues.mid(inicioNumero, i - inicioNumero);
    if (limite.isEmpty())
        return texto; // "top " inside a name, not a row limit
    QString resto = despues.mid(i);
    // GROUP BY is sought before ORDER BY. When both are present, the cut falls at GROUP BY and
    // ORDER BY stays in the tail with it.
    qsizetype corte = Buscar(resto, QStringLiteral(" GROUP BY "));
    if (corte < 0)
        corte = Buscar(resto, QStringLiteral("ORDER BY "));
    QString cola;
    if (corte >= 0) {
        cola = resto.mid(corte).trimmed();
        resto = resto.left(corte);
    }
    const QString conector = Buscar(resto, QStringLiteral(" WHERE ")) >= 0
                                 ? QStringLiteral(" AND ROWNUM <= ")
                                 : QStringLiteral(" WHERE ROWNUM <= ");
    QString traducido = cabeza + resto.trimmed() + conector + limite;
    if (!cola.isEmpty())
        traducido += QLatin1Char(' ') + cola;
    return traducido;
}

QString FechasEntreComillas(const QString& texto) {
    QStringList fechas;
    qsizetype desde = 0;
    for (;;) {
        // Quotes are paired in order of appearance, first with second, third with fourth.
        const qsizetype abre = texto.indexOf(QLatin1Char('\''), desde);
        if (abre < 0)
            break;
        const qsizetype cierra = texto.indexOf(QLatin1Char('\''), abre + 1);
        if (cierra < 0)
            break;
        const QString contenido = texto.mid(abre + 1, cierra - abre - 1);
        // Each distinct date is kept once, because the replace below changes every quoted
        // occurrence of it.
        if (Corvane2::EsFecha(contenido) && !fechas.contains(contenido))
            fechas << contenido;
        desde = cierra + 1;
    }
    QString traducido = texto;
    for (const QString& fecha : fechas) {
        // The date is rewritten day first, matching the 'DD/MM/YYYY' mask passed to TO_DATE.
        const QString dia = Corvane2::LeerFecha(fecha).toString(QStringLiteral("dd/MM/yyyy"));
        traducido.replace(QLatin1Char('\'') + fecha + QLatin1Char('\''),
                          QStringLiteral("TO_DATE('") + dia + QStringLiteral("','DD/MM/YYYY')"));
    }
    // A literal that was already wrapped must not end up wrapped twice.
    Cambiar(traducido, QStringLiteral("TO_DATE(TO_DATE("), QStringLiteral("TO_DATE("));
    // Example: an existing TO_DATE('x','DD/MM/YYYY') gets wrapped again by the loop above. These
    // two replacements strip the extra call and the extra mask.
    Cambiar(traducido, QStringLiteral("'DD/MM/YYYY'),'DD/MM/YYYY')"),
            QStringLiteral("'DD/MM/YYYY')"));
    return traducido;
}

QString VacioComoNulo(const QString& texto) {
    const qsizetype where = Buscar(texto, QStringLiteral("WHERE "));
    if (where < 0)
        return texto;
    QString condicion = texto.mid(where);
    // Oracle stores an empty text as NULL, so "a = ''" becomes "a  IS NULL ". Only text from the
    // first WHERE onward is touched.
    condicion.replace(QStringLiteral("= ''"), QStringLiteral(" IS NULL "));
    condicion.replace(QStringLiteral("=''"), QStringLiteral(" IS NULL "));
    return texto.left(where) + condicion;
}

QString EstiloFecha103(const QString& texto) {
    const QString estilo = QStringLiteral("'DD/MM/YYYY'");
    QString traducido;
    qsizetype desde = 0;
    for (;;) {
        const qsizetype pos = texto.indexOf(QStringLiteral("103"), desde);
        if (pos < 0)
            break;
        // Example: "TO_CHAR(fecha,103)", produced from CONVERT(NVARCHAR,fecha,103), has TO_CHAR(
        // before its last "(" and becomes "TO_CHAR(fecha,'DD/MM/YYYY')". Any other 103 is copied
        // unchanged.
        const qsizetype parentesis = texto.lastIndexOf(QLatin1Char('('), pos);
        const bool deToChar =
            parentesis >= 0 &&
            texto.left(parentesis + 1).endsWith(QStringLiteral("TO_CHAR("), Qt::CaseInsensitive);
        traducido += texto.mid(desde, pos - desde);
        traducido += deToChar ? estilo : QStringLiteral("103");
        desde = pos + 3;
    }
    return traducido + texto.mid(desde);
}

QString Traducir(const QString& valor) {
    // A single word is not a statement; only a bare LEN is renamed.
    if (Corvane2::ContarPalabras(valor) < 2) {
        if (valor.trimmed().compare(QStringLiteral("LEN"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("LENGTH");
        return valor;
    }
    QString texto = LimiteDeFilas(valor);
    // LEN followed by up to four blanks before "(" is covered, and only after a blank.
    for (const char* len : {" LEN(", " LEN (", " LEN  (", " LEN   (", " LEN    ("})
        Cambiar(texto, QLatin1String(len), QStringLiteral(" LENGTH("));
    // Brackets become double quotes, Oracle's quoting for names.
    texto.replace(QLatin1Char('['), QLatin1Char('"'));
    texto.replace(QLatin1Char(']'), QLatin1Char('"'));
    texto = FechasEntreComillas(texto);
    Cambiar(texto, QStringLiteral("Charindex"), QStringLiteral("InStr"));
    Cambiar(texto, QStringLiteral("CONVERT(NVARCHAR,"), QStringLiteral("TO_CHAR("));
    Cambiar(texto, QStringLiteral("CONVERT(INT,"), QStringLiteral("TO_NUMBER("));
    texto = VacioComoNulo(texto);
    texto = EstiloFecha103(texto);
    Cambiar(texto, QStringLiteral("SUBSTRING("), QStringLiteral("SUBSTR("));
    Cambiar(texto, QStringLiteral("ISNULL("), QStringLiteral("NVL("));
    return texto;
}

} // namespace TraductorOracle
