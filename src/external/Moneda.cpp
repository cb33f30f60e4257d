/*
 * Implements a fixed-point amount held in valor_ as a whole number of ten-thousandths, so 1.5 is
 * 15000. Leer reads leniently, taking the last '.' or ',' as the decimal point, while LeerExacto
 * checks the text against a layout's thousands, decimal characters and decimal count; both build
 * the value through AgregarDigito and Componer, which give no value on overflow. Reading,
 * Redondeada and TextoFijo round half to even through DividirPar, and both text methods write
 * through Escribir.
 */
#include "Moneda.h"

#include <cmath>
#include <limits>

namespace {

// Divides by 10^n rounding half to even.
std::int64_t DividirPar(std::int64_t valor, std::int64_t divisor) {
    // C++ division truncates toward zero and the remainder takes the dividend's sign, so the
    // quotient moves one step away from zero above the half, and at the half only when odd: 25/10
    // is 2, 35/10 is 4, -35/10 is -4. The divisor must be positive.
    std::int64_t cociente = valor / divisor;
    const std::int64_t resto = valor % divisor;
    const std::int64_t dobleResto = 2 * (resto < 0 ? -resto : resto);
    const bool negativo = valor < 0;
    if (dobleResto > divisor || (dobleResto == divisor && (cociente % 2 != 0)))
        cociente += negativo ? -1 : 1;
    return cociente;
}

// |valor| without overflow at the lowest value.
std::uint64_t Absoluto(std::int64_t valor) {
    // Negating the lowest value overflows, so one is added first and back afterwards.
    return valor < 0 ? static_cast<std::uint64_t>(-(valor + 1)) + 1
                     : static_cast<std::uint64_t>(valor);
}

// Sign, whole part, separator and `decimales` digits of `fraccion` (the sign
// only for an amount below zero once rounded), written once into the text:
// grids and reports write thousands of amounts a page.
QString Escribir(bool negativo, std::uint64_t entero, std::uint64_t fraccion, int decimales,
                 QChar separador) {
    // Filled backwards from the end; 20 whole digits, separator, sign and four decimals fit in 32.
    // Minus, 12, fraction 5, two decimals and ',' give "-12,05".
    char16_t cifras[32];
    int i = 32;
    for (int d = 0; d < decimales; ++d) {
        cifras[--i] = static_cast<char16_t>(u'0' + fraccion % 10);
        fraccion /= 10;
    }
    if (decimales > 0)
        cifras[--i] = separador.unicode();
    do {
        cifras[--i] = static_cast<char16_t>(u'0' + entero % 10);
        entero /= 10;
    } while (entero != 0);
    if (negativo)
        cifras[--i] = u'-';
    return QString(reinterpret_cast<const QChar*>(cifras + i), 32 - i);
}

std::int64_t Potencia10(int n) {
    std::int64_t p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

constexpr std::int64_t Maximo = std::numeric_limits<std::int64_t>::max();

// entero * 10000 + diezmil, negated when asked; empty when it does not fit.
std::optional<std::int64_t> Componer(std::int64_t entero, std::int64_t diezmil, bool negativo) {
    // Checked before multiplying: (Maximo - diezmil) / 10000 is the largest whole part that still
    // fits. A diezmil of 10000 from rounding is allowed and carries into the whole part.
    if (entero > (Maximo - diezmil) / 10000)
        return std::nullopt;
    const std::int64_t total = entero * 10000 + diezmil;
    return negativo ? -total : total;
}

// Appends a digit to a whole part; false when it would overflow.
bool AgregarDigito(std::int64_t& entero, int digito) {
    if (entero > (Maximo - digito) / 10)
        return false;
    entero = entero * 10 + digito;
    return true;
}

bool EsDigito(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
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
        // Only ASCII digits join the stretch; any other character ends it, so "12abc" reads as 12.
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
        // Digits after the last separator form the fraction; earlier separators are ignored as
        // grouping, so "1.234,5" is 1234.5.
        if (ultimoSeparador >= 0 && k > ultimoSeparador) {
            // Fraction digits past the 18th are dropped without affecting the rounding; 18 digits
            // still fit in int64.
            if (digitosFraccion < 18) {
                fraccion = fraccion * 10 + d;
                ++digitosFraccion;
            }
        } else if (!AgregarDigito(entero, d)) {
            return std::nullopt;
        }
    }
    std::int64_t diezmil = 0;
    // Up to four fraction digits are scaled up ("0,5" is 5000); more are rounded half to even:
    // "1.99995" gives 10000 and carries to 2.
    if (digitosFraccion <= 4)
        diezmil = fraccion * Potencia10(4 - digitosFraccion);
    else
        diezmil = DividirPar(fraccion, Potencia10(digitosFraccion - 4));
    const auto total = Componer(entero, diezmil, negativo);
    if (!total)
        return std::nullopt;
    return Moneda(*total);
}

std::optional<Moneda> Moneda::LeerExacto(QStringView texto, const FormatoImporte& formato) {
    QStringView resto = texto.trimmed();
    bool negativo = false;
    // The sign is taken from the front, or from the end when MenosAlFinal, never both.
    if (resto.startsWith(QLatin1Char('-')) || resto.startsWith(QLatin1Char('+'))) {
        negativo = resto.front() == QLatin1Char('-');
        resto = resto.mid(1);
    } else if (formato.MenosAlFinal && resto.endsWith(QLatin1Char('-'))) {
        negativo = true;
        resto.chop(1);
    }
    std::int64_t entero = 0;
    int digitosEnteros = 0;
    int digitosGrupo = 0;
    bool agrupado = false;
    qsizetype i = 0;
    for (; i < resto.size(); ++i) {
        const QChar c = resto[i];
        if (EsDigito(c)) {
            if (!AgregarDigito(entero, c.digitValue()))
                return std::nullopt;
            ++digitosEnteros;
            ++digitosGrupo;
        } else if (!formato.Miles.isNull() && c == formato.Miles) {
            // Groups of thousands: 1 to 3 digits first, exactly 3 after.
            if (digitosGrupo == 0 || digitosGrupo > 3 || (agrupado && digitosGrupo != 3))
                return std::nullopt;
            agrupado = true;
            digitosGrupo = 0;
        } else {
            break;
        }
    }
    // The last group must also be of three: with '.' as Miles, "1.234.567" reads and "12.34" does
    // not.
    if (digitosEnteros == 0 || (agrupado && digitosGrupo != 3))
        return std::nullopt;
    std::int64_t fraccion = 0;
    int digitosFraccion = 0;
    if (i < resto.size()) {
        // The character after the whole part must be one of the layout's decimal characters and
        // cannot be last, so "12," is rejected.
        if (!formato.Decimal.contains(resto[i]) || i + 1 == resto.size())
            return std::nullopt;
        // Every character after the decimal must be an ASCII digit; only min(Decimales, 4) are
        // kept, so with two decimals "3,140" reads as 31400 and "3,145" is rejected.
        for (++i; i < resto.size(); ++i) {
            if (!EsDigito(resto[i]))
                return std::nullopt;
            // Zeros past the layout's decimals change nothing; other digits
            // there are more precision than the column keeps.
            if (digitosFraccion >= formato.Decimales || digitosFraccion >= 4) {
                if (resto[i] != QLatin1Char('0'))
                    return std::nullopt;
                continue;
            }
            fraccion = fraccion * 10 + resto[i].digitValue();
            ++digitosFraccion;
        }
    }
    const auto total = Componer(entero, fraccion * Potencia10(4 - digitosFraccion), negativo);
    if (!total)
        return std::nullopt;
    return Moneda(*total);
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
    // Rounds to a multiple of 10^(4-decimales) half to even: with two decimals 12345 becomes 12300
    // and 12350 becomes 12400.
    return Moneda(DividirPar(valor_, paso) * paso);
}

QString Moneda::Texto(QChar separador) const {
    const bool negativo = valor_ < 0;
    const std::uint64_t absoluto = Absoluto(valor_);
    std::uint64_t fraccion = absoluto % 10000;
    int decimales = 4;
    // Trailing zero decimals are dropped: 12300 prints as "1,23" and 10000 as "1" with no
    // separator.
    while (decimales > 0 && fraccion % 10 == 0) {
        fraccion /= 10;
        --decimales;
    }
    return Escribir(negativo, absoluto / 10000, fraccion, decimales, separador);
}

QString Moneda::TextoFijo(int decimales, QChar separador) const {
    if (decimales < 0)
        decimales = 0;
    if (decimales > 4)
        decimales = 4;
    // Rounded first, so the sign comes from the rounded value: -49 with two decimals rounds to 0
    // and prints "0,00" without a minus.
    const std::int64_t redondeado = Redondeada(decimales).valor_;
    const std::uint64_t absoluto = Absoluto(redondeado);
    const std::uint64_t fraccion =
        (absoluto % 10000) / static_cast<std::uint64_t>(Potencia10(4 - decimales));
    return Escribir(redondeado < 0, absoluto / 10000, fraccion, decimales, separador);
}
