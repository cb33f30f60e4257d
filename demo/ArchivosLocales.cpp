/*
 * Generates the stores' daily sales files from the seeded Azar: for the first two catalogue stores
 * it draws card, number, instalments, time, amount and authorisation for each sale and writes them
 * to one dBase table in the store's folder. Every value depends on the exact order of Azar calls,
 * so adding, removing or reordering a draw changes every later row. The first store also gets one
 * extra sale with a card code that matches no catalogue card.
 */
#include "ArchivosLocales.h"

#include <QDir>
#include <QTime>

#include "CatalogoDemo.h"
#include "MovimientosDemo.h"
#include "TablaDemo.h"

namespace {

constexpr int VentasPorLocal = 24;

// The prefix plus random digits up to one short of the card's length, then the last digit from
// MovimientosDemo::ConDigitoVerificador; for Visa, "4" plus 14 random digits makes 15 before it.
QString Numero(Azar& azar, const CatalogoDemo::Tarjeta& tarjeta) {
    QString numero = QString::fromLatin1(tarjeta.Prefijo);
    while (numero.size() < tarjeta.Digitos - 1)
        numero += QChar(u'0' + static_cast<int>(azar.Entre(0, 9)));
    return MovimientosDemo::ConDigitoVerificador(numero);
}

// Weighted draw: a number from 1 to 100 minus each card's weight in catalogue order until it
// reaches zero. With weights 35, 25, 18, 7, 8, 7, a draw of 40 leaves 5 after Visa and falls to
// Mastercard.
const CatalogoDemo::Tarjeta& Elegida(Azar& azar) {
    std::int64_t resto = azar.Entre(1, 100);
    for (const auto& tarjeta : CatalogoDemo::Tarjetas) {
        resto -= tarjeta.Peso;
        if (resto <= 0)
            return tarjeta;
    }
    return CatalogoDemo::Tarjetas.front();
}

QStringList Venta(Azar& azar, const QDate& fecha, int cupon, const QString& socio,
                  const QString& codigo, int cuotas) {
    // A time between 10:00:00 and 20:00:00.
    const QTime hora = QTime(10, 0).addSecs(static_cast<int>(azar.Entre(0, 10 * 3600)));
    // 15.00 to 2500.00 normally, and ten times that in 30 percent of the sales.
    const qint64 centavos = azar.Entre(1500, 250000) * (azar.Porcentaje(30) ? 10 : 1);
    // The order must match the table's columns below: type, card number, amount, date, time,
    // coupon, card code, instalments, authorisation.
    return {
        QStringLiteral("RTA"),
        socio,
        QStringLiteral("%1.%2").arg(centavos / 100).arg(centavos % 100, 2, 10, QLatin1Char('0')),
        fecha.toString(QStringLiteral("yyyyMMdd")),
        hora.toString(QStringLiteral("HH:mm:ss")),
        QStringLiteral("%1").arg(cupon, 6, 10, QLatin1Char('0')),
        codigo,
        QString::number(cuotas),
        QStringLiteral("%1").arg(azar.Entre(0, 999999), 6, 10, QLatin1Char('0'))};
}

} // namespace

std::vector<std::pair<QString, QString>> ArchivosLocales::Escribir(const QString& carpeta,
                                                                   const QDate& fecha, Azar& azar) {
    std::vector<std::pair<QString, QString>> folders;
    // Named after the month and day of the date: 2026-12-14 gives PAQU1214.DBF.
    const QString nombre =
        QStringLiteral("PAQU") + fecha.toString(QStringLiteral("MMdd")) + QStringLiteral(".DBF");
    // Only the first two catalogue stores, A001 and A002.
    for (int l = 0; l < 2; ++l) {
        const QString unidad = QString::fromLatin1(CatalogoDemo::Locales[l].Codigo);
        TablaDemo tabla({{"TIPO", 'C', 3},
                         {"NUMTARJ", 'C', 16},
                         {"IMPORTE", 'N', 9, 2},
                         {"FECHA", 'D', 8},
                         {"HORA", 'C', 8},
                         {"NUMCUPON", 'C', 6},
                         {"CODTARJ", 'C', 10},
                         {"CUOTAS", 'N', 3},
                         {"AUTORIZ", 'C', 6}});
        for (int v = 0; v < VentasPorLocal; ++v) {
            const auto& tarjeta = Elegida(azar);
            const int cuotas = static_cast<int>(azar.Entre(1, tarjeta.CuotasMaximas));
            // A sale voided at the counter stays in the file, marked deleted.
            tabla.Agregar(Venta(azar, fecha, 1000 * (l + 1) + v, Numero(azar, tarjeta),
                                QString::fromLatin1(tarjeta.CodigoTarjeta), cuotas),
                          v == 7);
        }
        if (l == 0) // a card the company does not accept: the administrators are told
            tabla.Agregar(Venta(azar, fecha, 1999, QStringLiteral("6011000990139424"),
                                QStringLiteral("CM"), 1));
        const QString folder = QDir(carpeta).filePath(unidad);
        tabla.Escribir(QDir(folder).filePath(nombre));
        folders.emplace_back(unidad, folder);
    }
    return folders;
}
