/*
 * Turns a statement into a shape key plus its literals, and the key back into a text carrying
 * sentinels. De walks LexicoSql spans, replacing each string or number with Marca and a kind
 * letter while collecting the literal. ConCentinelas replaces each mark with a sentinel numbered
 * in the same order. LiteralDeCadena, LiteralDeNumero and BuscarNumero map sentinels found in a
 * later text back to indexes into Literales.
 */
#include "MoldeSentencia.h"

#include "LexicoSql.h"

namespace {

// Marks and sentinels use control characters that no statement of ours
// holds; a statement that does is never shared.
constexpr QChar Marca = QChar(0x01);
constexpr QChar Centinela = QChar(0x02);
constexpr char MarcaCadena = 's';
constexpr char MarcaCadenaN = 'n';
constexpr char MarcaNumero = 'd';

// Twelve digits: nine fixed, three for the literal.
constexpr qint64 BaseNumero = 918273645000;
// Number sentinels leave three digits for the index, so only indexes 0 to 999 can be named.
constexpr int MaximoLiterales = 1000;

bool EsPalabraQueLeeLiterales(QStringView palabra) {
    return palabra.compare(u"LIKE", Qt::CaseInsensitive) == 0 ||
           palabra.compare(u"CONVERT", Qt::CaseInsensitive) == 0 ||
           palabra.compare(u"CAST", Qt::CaseInsensitive) == 0;
}

bool EsDigito(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

MoldeSentencia MoldeSentencia::De(QStringView sql) {
    MoldeSentencia molde;
    // A text already holding Marca or Centinela would be confused with the marks, so it returns
    // with Cubierto false.
    if (sql.contains(Marca) || sql.contains(Centinela))
        return molde;
    molde.Clave.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const TramoToken tramo = LexicoSql::Tramo(sql, i);
        const QStringView texto = sql.mid(i, tramo.Fin - i);
        i = tramo.Fin;
        switch (tramo.Tipo) {
        case TipoToken::Almohadilla:
            // This early return and the one below leave Cubierto false with a partial Clave.
            return molde;
        case TipoToken::Palabra:
            if (EsPalabraQueLeeLiterales(texto))
                return molde;
            molde.Clave += texto;
            break;
        case TipoToken::Cadena:
            molde.Clave += Marca;
            // The kind letter keeps 'x' and N'x' apart, so ConCentinelas can restore the N prefix.
            molde.Clave += QLatin1Char(texto.startsWith(u'\'') ? MarcaCadena : MarcaCadenaN);
            molde.Literales.append(texto.toString());
            break;
        case TipoToken::Numero:
            molde.Clave += Marca;
            molde.Clave += QLatin1Char(MarcaNumero);
            molde.Literales.append(texto.toString());
            break;
        default:
            molde.Clave += texto;
        }
    }
    // At 1000 or more literals, some index would not fit in a number sentinel.
    molde.Cubierto = molde.Literales.size() < MaximoLiterales;
    return molde;
}

QString MoldeSentencia::ConCentinelas() const {
    QString texto;
    int literal = 0;
    for (qsizetype i = 0; i < Clave.size(); ++i) {
        if (Clave[i] != Marca) {
            texto += Clave[i];
            continue;
        }
        const QChar tipo = Clave[++i];
        if (tipo == QLatin1Char(MarcaNumero)) {
            // Literal 7 becomes BaseNumero + 7, a twelve-digit number ending in 007.
            texto += QString::number(BaseNumero + literal);
        } else {
            if (tipo == QLatin1Char(MarcaCadenaN))
                texto += QLatin1Char('N');
            texto += QLatin1Char('\'') + Centinela + QString::number(literal) + Centinela +
                     QLatin1Char('\'');
        }
        // One counter serves both kinds, so sentinel numbers match positions in Literales.
        ++literal;
    }
    return texto;
}

int MoldeSentencia::LiteralDeCadena(QStringView contenido) {
    // Only Centinela, then digits, then Centinela yields an index; anything else gives -1.
    if (contenido.size() < 3 || contenido.front() != Centinela || contenido.back() != Centinela)
        return -1;
    bool ok = false;
    const int literal = contenido.mid(1, contenido.size() - 2).toInt(&ok);
    return ok ? literal : -1;
}

int MoldeSentencia::LiteralDeNumero(qint64 valor) {
    return valor >= BaseNumero && valor < BaseNumero + MaximoLiterales
               ? static_cast<int>(valor - BaseNumero)
               : -1;
}

qsizetype MoldeSentencia::BuscarNumero(QStringView texto, qsizetype desde, int& literal) {
    // The nine leading digits shared by every number sentinel: BaseNumero with its last three
    // digits cut off.
    const QString prefijo = QString::number(BaseNumero / MaximoLiterales);
    for (qsizetype p = texto.indexOf(prefijo, desde); p >= 0; p = texto.indexOf(prefijo, p + 1)) {
        // A match preceded by a digit, or followed by a digit right after its twelve characters,
        // is part of a longer number and is skipped.
        if (p + LargoNumero > texto.size() || (p > 0 && EsDigito(texto[p - 1])))
            continue;
        const QStringView numero = texto.mid(p, LargoNumero);
        bool ok = false;
        const qint64 valor = numero.toLongLong(&ok);
        const bool sigueDigito = p + LargoNumero < texto.size() && EsDigito(texto[p + LargoNumero]);
        if (ok && !sigueDigito) {
            literal = LiteralDeNumero(valor);
            return p;
        }
    }
    return -1;
}
