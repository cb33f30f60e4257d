#include "Moneda.h"

#include <cmath>

namespace {

// Divides by 10^n rounding half to even.
std::int64_t DividirPar(std::int64_t valor, std::int64_t divisor) {
    std::int64_t cociente = valor / divisor;
    const std::int64_t resto = valor % divisor;
    const std::int64_t dobleResto = 2 * (resto < 0 ? -resto : resto);
    const bool negativo = valor < 0;
    if (dobleResto > divisor || (dobleResto == divisor && (cociente % 2 != 0)))
        cociente += negativo ? -1 : 1;
    return cociente;
}

std::int64_t Potencia10(int n) {
    std::int64_t p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

} // namespace

Moneda Moneda::DesdeDouble(double valor) {
    return Moneda(static_cast<std::int64_t>(std::nearbyint(valor * 10000.0)));
}

std::optional<Moneda> Moneda::Leer(QStringView texto) {
    qsizetype i = 0;
    while (i < texto.size() && texto[i].isSpace())
        ++i;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == QLatin1Char('-') || texto[i] == QLatin1Char('+'))) {
        negativo = texto[i] == QLatin1Char('-');
        ++i;
    }
    // Find the stretch of digits and separators, and its last separator.
    const qsizetype inicio = i;
    qsizetype ultimoSeparador = -1;
    bool hayDigito = false;
    for (; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c.isDigit() && c.unicode() < 128) {
            hayDigito = true;
        } else if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            ultimoSeparador = i;
        } else {
            break;
        }
    }
    if (!hayDigito)
        return std::nullopt;
    const qsizetype fin = i;
    // A separator that is last or followed only by other separators still
    // counts as the decimal point ("12." is twelve).
    std::int64_t entero = 0;
    std::int64_t fraccion = 0;
    int digitosFraccion = 0;
    for (qsizetype k = inicio; k < fin; ++k) {
        const QChar c = texto[k];
        if (!c.isDigit())
            continue;
        const int d = c.digitValue();
        if (ultimoSeparador >= 0 && k > ultimoSeparador) {
            if (digitosFraccion < 18) {
                fraccion = fraccion * 10 + d;
                ++digitosFraccion;
            }
        } else {
            entero = entero * 10 + d;
        }
    }
    std::int64_t diezmil = 0;
    if (digitosFraccion <= 4)
        diezmil = fraccion * Potencia10(4 - digitosFraccion);
    else
        diezmil = DividirPar(fraccion, Potencia10(digitosFraccion - 4));
    std::int64_t total = entero * 10000 + diezmil;
    return Moneda(negativo ? -total : total);
}

Moneda Moneda::LeerOCero(QStringView texto) {
    return Leer(texto).value_or(Moneda());
}

Moneda Moneda::Redondeada(int decimales) const {
    if (decimales >= 4)
        return *this;
    if (decimales < 0)
        decimales = 0;
    const std::int64_t paso = Potencia10(4 - decimales);
    return Moneda(DividirPar(valor_, paso) * paso);
}

QString Moneda::Texto(QChar separador) const {
    QString fijo = TextoFijo(4, separador);
    while (fijo.endsWith(QLatin1Char('0')))
        fijo.chop(1);
    if (fijo.endsWith(separador))
        fijo.chop(1);
    return fijo;
}

QString Moneda::TextoFijo(int decimales, QChar separador) const {
    if (decimales < 0)
        decimales = 0;
    if (decimales > 4)
        decimales = 4;
    const std::int64_t redondeado = Redondeada(decimales).valor_;
    const bool negativo = redondeado < 0;
    const std::uint64_t absoluto =
        negativo ? static_cast<std::uint64_t>(-(redondeado + 1)) + 1 : redondeado;
    const std::uint64_t entero = absoluto / 10000;
    const std::uint64_t fraccion =
        (absoluto % 10000) / static_cast<std::uint64_t>(Potencia10(4 - decimales));
    QString texto = negativo && absoluto != 0 ? QStringLiteral("-") : QString();
    texto += QString::number(entero);
    if (decimales > 0)
        texto += separador + QString::number(fraccion).rightJustified(decimales, QLatin1Char('0'));
    return texto;
}
