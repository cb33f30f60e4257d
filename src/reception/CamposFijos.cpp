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

std::optional<QString> FechaAAAAMMDD(const QString& texto) {
    if (texto.size() != 8 || !SonDigitos(texto))
        return std::nullopt;
    const QDate fecha(texto.left(4).toInt(), texto.mid(4, 2).toInt(), texto.mid(6, 2).toInt());
    if (!fecha.isValid())
        return std::nullopt;
    return texto.mid(6, 2) + QLatin1Char('/') + texto.mid(4, 2) + QLatin1Char('/') + texto.left(4);
}

std::optional<QString> FechaAAMMDD(const QString& texto) {
    if (texto.size() != 6 || !SonDigitos(texto))
        return std::nullopt;
    // Two-digit years are read as everywhere else: 00-29 are 20xx, 30-99 19xx.
    const int anio = texto.left(2).toInt();
    const QDate fecha(anio < 30 ? 2000 + anio : 1900 + anio, texto.mid(2, 2).toInt(),
                      texto.mid(4, 2).toInt());
    if (!fecha.isValid())
        return std::nullopt;
    return texto.mid(4, 2) + QLatin1Char('/') + texto.mid(2, 2) + QLatin1Char('/') + texto.left(2);
}

bool EsHora(const QString& texto) {
    return QTime::fromString(texto, QStringLiteral("HH:mm:ss")).isValid() ||
           QTime::fromString(texto, QStringLiteral("HH:mm")).isValid();
}

std::optional<Moneda> ImporteEnteroCentavos(const QString& entero, const QString& centavos) {
    const QString parteEntera = entero.trimmed();
    if (!SonDigitos(parteEntera) || centavos.size() != 2 || !SonDigitos(centavos))
        return std::nullopt;
    return Moneda::Leer(QString(parteEntera + QLatin1Char('.') + centavos));
}

} // namespace CamposFijos
