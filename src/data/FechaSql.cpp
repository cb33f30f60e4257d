/*
 * Parses date texts typed day first or in ISO order and writes them back as 'YYYY-MM-DD HH:MM:SS'.
 * AnioPrimero and DiaPrimero read the date part with LeerNumero and Saltar, let QDate judge the
 * calendar date, and pass the rest to LeerHora, which accepts a time only if it runs to the end of
 * the text. Iso tries ISO order first and day-first order second, while LeerIso accepts ISO order
 * only. LeerIsoExacta checks fixed byte positions without building a string, and both readers
 * finish through Local.
 */
#include "FechaSql.h"

#include <array>
#include <cstdio>

namespace {

// Reads 1..maxDigitos digits at `i`; -1 when there is none.
int LeerNumero(QStringView t, qsizetype& i, int maxDigitos, int* digitos = nullptr) {
    // Every call here reads at most four digits, so valor never goes past 9999.
    int valor = 0;
    int n = 0;
    // Stops at the first non-digit, at the limit or at the end, and leaves `i` just past what it
    // read: "123" with a limit of 2 gives 12, with `i` on the '3'.
    while (i < t.size() && n < maxDigitos && t[i].isDigit()) {
        valor = valor * 10 + t[i].digitValue();
        ++i;
        ++n;
    }
    if (digitos)
        *digitos = n;
    // -1 tells "no digit at all" apart from a digit that reads as zero.
    return n == 0 ? -1 : valor;
}

// Moves past `c` only when it is the next character; otherwise `i` stays where it was.
bool Saltar(QStringView t, qsizetype& i, QChar c) {
    if (i < t.size() && t[i] == c) {
        ++i;
        return true;
    }
    return false;
}

// " HH:MM[:SS[.fff]]" or "THH:MM..." after a date; true with 00:00:00 when
// the text ends right after the date.
bool LeerHora(QStringView t, qsizetype i, bool admiteT, QTime& hora) {
    if (i == t.size()) {
        hora = QTime(0, 0, 0);
        return true;
    }
    // Only ISO order may join date and time with 'T'. Otherwise one or more blanks must separate
    // them.
    if (admiteT && t[i] == QLatin1Char('T')) {
        ++i;
    } else {
        if (!t[i].isSpace())
            return false;
        while (i < t.size() && t[i].isSpace())
            ++i;
    }
    // The hour may have one or two digits ("9:05"), but the minutes must have exactly two.
    const int h = LeerNumero(t, i, 2);
    if (h < 0 || !Saltar(t, i, QLatin1Char(':')))
        return false;
    int digitos = 0;
    const int m = LeerNumero(t, i, 2, &digitos);
    if (m < 0 || digitos != 2)
        return false;
    int s = 0;
    if (Saltar(t, i, QLatin1Char(':'))) {
        s = LeerNumero(t, i, 2, &digitos);
        if (s < 0 || digitos != 2)
            return false;
        // Fraction digits are skipped and then dropped, so "10:22:05.123" reads as 10:22:05.
        if (Saltar(t, i, QLatin1Char('.'))) {
            while (i < t.size() && t[i].isDigit())
                ++i;
        }
    }
    // Anything left over, such as a zone suffix, rejects the whole text.
    if (i != t.size())
        return false;
    hora = QTime(h, m, s);
    // QTime rejects hour 24 or minute 60, so "24:00" gives no date.
    return hora.isValid();
}

// A date and a time as typed: no zone, so no local-time gap can move it.
struct Momento {
    QDate Dia;
    QTime Hora;
};

std::optional<Momento> DiaPrimero(QStringView t) {
    qsizetype i = 0;
    const int d = LeerNumero(t, i, 2);
    if (d < 0 || i >= t.size())
        return std::nullopt;
    // The first separator fixes the second one, so "31/12-2007" is rejected.
    const QChar separador = t[i];
    if (separador != QLatin1Char('/') && separador != QLatin1Char('-') &&
        separador != QLatin1Char('.'))
        return std::nullopt;
    ++i;
    const int m = LeerNumero(t, i, 2);
    if (m < 0 || !Saltar(t, i, separador))
        return std::nullopt;
    int digitos = 0;
    int a = LeerNumero(t, i, 4, &digitos);
    // A year of one or three digits is rejected.
    if (a < 0 || (digitos != 2 && digitos != 4))
        return std::nullopt;
    // "31/12/07" gives 7 < 50, so 2007; "31/12/75" gives 1975; 49 gives 2049 and 50 gives 1950.
    if (digitos == 2)
        a += a < 50 ? 2000 : 1900;
    // QDate decides day and month validity, so "31/02/2007" fails here.
    const QDate fecha(a, m, d);
    QTime hora;
    if (!fecha.isValid() || !LeerHora(t, i, false, hora))
        return std::nullopt;
    return Momento{fecha, hora};
}

std::optional<Momento> AnioPrimero(QStringView t) {
    qsizetype i = 0;
    int digitos = 0;
    const int a = LeerNumero(t, i, 4, &digitos);
    // ISO order needs all four year digits and two each for month and day: "2007-1-5" is rejected.
    if (a < 0 || digitos != 4 || !Saltar(t, i, QLatin1Char('-')))
        return std::nullopt;
    const int m = LeerNumero(t, i, 2, &digitos);
    if (m < 0 || digitos != 2 || !Saltar(t, i, QLatin1Char('-')))
        return std::nullopt;
    const int d = LeerNumero(t, i, 2, &digitos);
    if (d < 0 || digitos != 2)
        return std::nullopt;
    const QDate fecha(a, m, d);
    QTime hora;
    if (!fecha.isValid() || !LeerHora(t, i, true, hora))
        return std::nullopt;
    return Momento{fecha, hora};
}

QDateTime Local(const Momento& fecha) {
    const QDateTime local(fecha.Dia, fecha.Hora);
    // A time the local clock skipped (a daylight-saving jump at midnight) is
    // still the stored one: keep its date and time as they read.
    return local.isValid() ? local : QDateTime(fecha.Dia, fecha.Hora, Qt::UTC);
}

} // namespace

namespace FechaSql {

// Every received line and every pairing goes through here: the text is
// written directly rather than through the locale's date formatting.
std::optional<QString> Iso(QStringView texto) {
    // Blanks around the date are allowed.
    const QStringView t = texto.trimmed();
    std::optional<Momento> fecha = AnioPrimero(t);
    if (!fecha)
        fecha = DiaPrimero(t);
    if (!fecha)
        return std::nullopt;
    // The year parsed here has at most four digits, so the 19 characters and the terminator fit in
    // 32.
    std::array<char, 32> escrito{};
    const int largo = std::snprintf(escrito.data(), escrito.size(), "%04d-%02d-%02d %02d:%02d:%02d",
                                    fecha->Dia.year(), fecha->Dia.month(), fecha->Dia.day(),
                                    fecha->Hora.hour(), fecha->Hora.minute(), fecha->Hora.second());
    return QString::fromLatin1(escrito.data(), largo);
}

std::optional<QDateTime> LeerIso(QStringView texto) {
    // Day-first text is not read here; only the stored ISO order is.
    const std::optional<Momento> fecha = AnioPrimero(texto.trimmed());
    if (!fecha)
        return std::nullopt;
    return Local(*fecha);
}

std::optional<QDateTime> LeerIsoExacta(const char* bytes, qsizetype largo) {
    // Any other length returns empty, and the caller then reads the text with LeerIso.
    if (largo != 10 && largo != 19)
        return std::nullopt;
    int valores[6] = {0, 0, 0, 0, 0, 0};
    // Where each number of 'YYYY-MM-DD HH:MM:SS' starts and how long it is.
    static constexpr int Inicio[6] = {0, 5, 8, 11, 14, 17};
    static constexpr int Largo[6] = {4, 2, 2, 2, 2, 2};
    static constexpr char Separador[5] = {'-', '-', ' ', ':', ':'};
    // With 10 bytes only the date is read, and the time stays 00:00:00.
    const int numeros = largo == 10 ? 3 : 6;
    for (int n = 0; n < numeros; ++n) {
        // The byte before each later number must be its separator: '-' at 4 and 7, ' ' at 10, ':'
        // at 13 and 16.
        if (n > 0 && bytes[Inicio[n] - 1] != Separador[n - 1])
            return std::nullopt;
        for (int i = Inicio[n]; i < Inicio[n] + Largo[n]; ++i) {
            if (bytes[i] < '0' || bytes[i] > '9')
                return std::nullopt;
            // "2007" builds up as 2, 20, 200, 2007.
            valores[n] = valores[n] * 10 + (bytes[i] - '0');
        }
    }
    const QDate dia(valores[0], valores[1], valores[2]);
    const QTime hora(valores[3], valores[4], valores[5]);
    if (!dia.isValid() || !hora.isValid())
        return std::nullopt;
    return Local({dia, hora});
}

// 'HH' gives the 24-hour clock, which matches what Iso writes.
QString TextoIso(const QDateTime& fecha) {
    return fecha.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace FechaSql
