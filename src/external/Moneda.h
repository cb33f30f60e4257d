#pragma once
// Amounts: 64-bit ten-thousandths, exact sums, half-to-even rounding.

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

// How a file layout writes its amounts, for Moneda::LeerExacto.
struct FormatoImporte {
    // Each of these marks the decimals; at most one of them in an amount.
    QString Decimal = QStringLiteral(".,");
    // The thousands separator, in groups of three; null when the layout has none.
    QChar Miles;
    // "5-" is minus five (a sign convention of some issuers).
    bool MenosAlFinal = false;
    // Decimals the layout may write (0..4).
    int Decimales = 4;
};

class Moneda {
public:
    constexpr Moneda() = default;
    static constexpr Moneda DesdeDiezmilesimos(std::int64_t valor) { return Moneda(valor); }
    static constexpr Moneda DesdeEntero(std::int64_t entero) { return Moneda(entero * 10000); }
    // Nearest ten-thousandth, ties to even.
    static Moneda DesdeDouble(double valor);
    // The leading number of the text: optional blanks and sign, digits, one
    // decimal separator ("." or ","); when both separators appear the last one
    // is the decimal separator and the others group thousands. Decimals past
    // the fourth are rounded half to even. Empty optional when no digit leads
    // or the amount does not fit 64-bit ten-thousandths.
    static std::optional<Moneda> Leer(QStringView texto);
    // Exactly one number in the layout's format, blanks around it allowed;
    // empty optional for anything else (a second sign, a misplaced separator,
    // an exponent, more decimals than the layout writes) and for an amount
    // beyond 64-bit ten-thousandths. Text read from files goes through this.
    static std::optional<Moneda> LeerExacto(QStringView texto, const FormatoImporte& formato);
    // As Leer, 0 when the text holds no leading number.
    static Moneda LeerOCero(QStringView texto);

    constexpr std::int64_t Diezmilesimos() const { return valor_; }
    double ADouble() const { return static_cast<double>(valor_) / 10000.0; }
    // Rounded to `decimales` (0..4) places, ties to even.
    Moneda Redondeada(int decimales) const;
    // Plain digits, no grouping, the shortest form (1234.5, 12, -0.0001).
    QString Texto(QChar separador = QLatin1Char('.')) const;
    // Exactly `decimales` places (0..4), after rounding half to even.
    QString TextoFijo(int decimales, QChar separador = QLatin1Char('.')) const;

    constexpr Moneda operator+(Moneda o) const { return Moneda(valor_ + o.valor_); }
    constexpr Moneda operator-(Moneda o) const { return Moneda(valor_ - o.valor_); }
    constexpr Moneda operator-() const { return Moneda(-valor_); }
    Moneda& operator+=(Moneda o) {
        valor_ += o.valor_;
        return *this;
    }
    Moneda& operator-=(Moneda o) {
        valor_ -= o.valor_;
        return *this;
    }
    constexpr auto operator<=>(const Moneda&) const = default;

private:
    constexpr explicit Moneda(std::int64_t valor) : valor_(valor) {}
    std::int64_t valor_ = 0;
};

Q_DECLARE_METATYPE(Moneda)
