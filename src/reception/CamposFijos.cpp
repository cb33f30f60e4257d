#include "CamposFijos.h"

#include <QDate>
#include <QTime>

namespace CamposFijos {

QString Cortar(QStringView linea, int desde, int hasta) {
    const qsizetype inicio = desde - 1;
    if (inicio >= linea.size())
        return {};
    return linea.mid(inicio, hasta - desde + 1).toString();
}

QString CortarRecortado(QStringView linea, int desde, int hasta) {
    return Cortar(linea, desde, hasta).trimmed();
}

bool SonDigitos(const QString& texto) {
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool EsCuotas(const QString& texto) {
    if (!SonDigitos(texto))
        return false;
    bool cabe = false;
    const int valor = texto.toInt(&cabe);
    return cabe && valor >= 0;
}

namespace {

// The number written by `largo` digits of `texto` from `desde`; the caller
// knows they are digits.
int Digitos(const QString& texto, qsizetype desde, qsizetype largo) {
    int valor = 0;
    for (qsizetype i = desde; i < desde + largo; ++i)
        valor = valor * 10 + (texto.at(i).unicode() - u'0');
    return valor;
}

// The day, month and year digits of `texto` rearranged day first, with "/"
// between them: every line of a settlement file has dates, so they are moved
// in place rather than cut apart and joined.
QString DiaMesAnio(const QString& texto, qsizetype anio, qsizetype largoAnio, qsizetype mes,
                   qsizetype dia) {
    QString fecha(6 + largoAnio, Qt::Uninitialized);
    QChar* destino = fecha.data();
    *destino++ = texto.at(dia);
    *destino++ = texto.at(dia + 1);
    *destino++ = QLatin1Char('/');
    *destino++ = texto.at(mes);
    *destino++ = texto.at(mes + 1);
    *destino++ = QLatin1Char('/');
    for (qsizetype i = anio; i < anio + largoAnio; ++i)
        *destino++ = texto.at(i);
    return fecha;
}

} // namespace

std::optional<QString> FechaAAAAMMDD(const QString& texto) {
    if (texto.size() != 8 || !SonDigitos(texto))
        return std::nullopt;
    if (!QDate::isValid(Digitos(texto, 0, 4), Digitos(texto, 4, 2), Digitos(texto, 6, 2)))
        return std::nullopt;
    return DiaMesAnio(texto, 0, 4, 4, 6);
}

std::optional<QString> FechaAAMMDD(const QString& texto) {
    if (texto.size() != 6 || !SonDigitos(texto))
        return std::nullopt;
    // Two-digit years are read as everywhere else: 00-29 are 20xx, 30-99 19xx.
    const int anio = Digitos(texto, 0, 2);
    if (!QDate::isValid(anio < 30 ? 2000 + anio : 1900 + anio, Digitos(texto, 2, 2),
                        Digitos(texto, 4, 2)))
        return std::nullopt;
    return DiaMesAnio(texto, 0, 2, 2, 4);
}

bool EsHora(const QString& texto) {
    return QTime::fromString(texto, QStringLiteral("HH:mm:ss")).isValid() ||
           QTime::fromString(texto, QStringLiteral("HH:mm")).isValid();
}

std::optional<Moneda> ImporteEnteroCentavos(const QString& entero, const QString& centavos) {
    const QString parteEntera = entero.trimmed();
    if (!SonDigitos(parteEntera) || centavos.size() != 2 || !SonDigitos(centavos))
        return std::nullopt;
    // Up to fourteen whole digits fit 64-bit ten-thousandths as they are
    // summed here; a longer whole part is left to Moneda to judge.
    constexpr qsizetype DigitosSeguros = 14;
    if (parteEntera.size() > DigitosSeguros)
        return Moneda::Leer(QString(parteEntera + QLatin1Char('.') + centavos));
    std::int64_t valor = 0;
    for (const QChar c : parteEntera)
        valor = valor * 10 + (c.unicode() - u'0');
    return Moneda::DesdeDiezmilesimos((valor * 100 + Digitos(centavos, 0, 2)) * 100);
}

} // namespace CamposFijos
