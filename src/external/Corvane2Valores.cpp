// Field values as text and numbers read from text.

#include "Corvane2.h"

#include <QLocale>
#include <cmath>

namespace {

// Doubles print as the data source would show them: up to 15 significant
// digits, without exponent or trailing zeros.
QString TextoDouble(double valor) {
    // Infinities and NaN skip the rounding below and keep Qt's own spelling.
    if (!std::isfinite(valor))
        return QString::number(valor);
    // Rounding through 15 significant digits drops binary noise: 0.1 + 0.2 is 0.30000000000000004,
    // which comes back as 0.3.
    const double redondeado = QString::number(valor, 'g', 15).toDouble();
    // Also catches -0.0, which compares equal to zero and would otherwise print with a minus sign.
    if (redondeado == 0.0)
        return QStringLiteral("0");
    // Fixed notation with the fewest digits that read back the same value, so 1e20 prints all its
    // zeros and 2.50 prints "2.5".
    return QString::number(redondeado, 'f', QLocale::FloatingPointShortest);
}

QString ConSeparador(QString texto, QChar separador) {
    if (separador != QLatin1Char('.'))
        texto.replace(QLatin1Char('.'), separador);
    return texto;
}

QString TextoFechaHora(const QDateTime& fechaHora) {
    if (!fechaHora.isValid())
        return {};
    const QTime hora = fechaHora.time();
    // Only hours, minutes and seconds are checked: a time of 00:00:00.500 still prints the date
    // alone.
    if (hora.hour() == 0 && hora.minute() == 0 && hora.second() == 0)
        return fechaHora.toString(QStringLiteral("dd/MM/yyyy"));
    return fechaHora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// The leading number of the text in plain C form ("-1234.5"), taking the
// last "." or "," as the decimal separator; empty when no digit leads.
QString NumeroInicial(const QString& texto) {
    qsizetype i = 0;
    while (i < texto.size() && texto[i].isSpace())
        ++i;
    QString signo;
    if (i < texto.size() && (texto[i] == QLatin1Char('-') || texto[i] == QLatin1Char('+'))) {
        if (texto[i] == QLatin1Char('-'))
            signo = QStringLiteral("-");
        ++i;
    }
    const qsizetype inicio = i;
    qsizetype ultimoSeparador = -1;
    bool hayDigito = false;
    // Stops at the first character that is neither an ASCII digit nor a separator; "1.234,5 kg"
    // ends at the space with the last separator at the comma.
    for (; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c.unicode() >= '0' && c.unicode() <= '9')
            hayDigito = true;
        else if (c == QLatin1Char('.') || c == QLatin1Char(','))
            ultimoSeparador = i;
        else
            break;
    }
    if (!hayDigito)
        return {};
    QString numero = signo;
    // Earlier separators are dropped as grouping, so "1.234,5" becomes "1234.5"; a '+' sign was
    // read but is not kept.
    for (qsizetype k = inicio; k < i; ++k) {
        if (k == ultimoSeparador)
            numero += QLatin1Char('.');
        else if (texto[k].isDigit())
            numero += texto[k];
    }
    return numero;
}

} // namespace

namespace Corvane2 {

QChar SeparadorDecimal() {
    const QString punto = QLocale().decimalPoint();
    // Qt gives the point as text; its first character is used, and "." when that text is empty.
    return punto.isEmpty() ? QLatin1Char('.') : punto.front();
}

QString ValorCampo(const QVariant& valor) {
    return ValorCampo(valor, SeparadorDecimal());
}

QString ValorCampo(const QVariant& valor, QChar separador) {
    if (!valor.isValid() || valor.isNull())
        return {};
    // Moneda is tested before the switch because its type id is registered at run time and cannot
    // be a case label; it prints with trailing decimal zeros trimmed.
    if (valor.metaType() == QMetaType::fromType<Moneda>())
        return valor.value<Moneda>().Texto(separador);
    switch (valor.metaType().id()) {
    // Text and whole numbers, most of a result's cells, read straight from
    // the variant rather than through its general conversion.
    case QMetaType::QString:
        return *static_cast<const QString*>(valor.constData());
    case QMetaType::LongLong:
        return QString::number(*static_cast<const qlonglong*>(valor.constData()));
    case QMetaType::QDateTime:
        // Invalid dates, with or without a time, give empty text.
        return TextoFechaHora(valor.toDateTime());
    case QMetaType::QDate:
        return valor.toDate().isValid() ? valor.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                        : QString();
    case QMetaType::QTime:
        return valor.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float:
        // A float is widened to double before the 15-digit rounding; 2.5 with separator ',' gives
        // "2,5".
        return ConSeparador(TextoDouble(valor.toDouble()), separador);
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QByteArray:
        return QString::fromLatin1(valor.toByteArray());
    default:
        return valor.toString();
    }
}

Moneda ValorNumerico(const QString& texto) {
    // Text that Leer rejects, including an overflowing amount, gives a default Moneda.
    return Moneda::LeerOCero(texto);
}

double ValorDoble(const QString& texto) {
    const QString numero = NumeroInicial(texto);
    if (numero.isEmpty())
        return 0.0;
    bool correcto = false;
    const double valor = numero.toDouble(&correcto);
    return correcto ? valor : 0.0;
}

} // namespace Corvane2
