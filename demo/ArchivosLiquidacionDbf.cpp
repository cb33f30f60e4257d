/*
 * Writes the Visa and Argencard pending credits as two dBase tables through TablaDemo, one row per
 * credit, with every value handed over as text in the order of the table's columns. Credits of
 * other accounts are skipped, and both tables are written after the loop.
 */
#include "ArchivosLiquidacionDbf.h"

#include <QDir>

#include "TablaDemo.h"

namespace {

// Dot-separated amount with two decimals: 12345 centavos gives 123.45, and 5 gives 0.05.
QString Importe(qint64 centavos) {
    return QStringLiteral("%1.%2").arg(centavos / 100).arg(centavos % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

void ArchivosLiquidacionDbf::Escribir(const QString& carpeta,
                                      const std::vector<CreditoPendiente>& creditos) {
    TablaDemo visa({{"Forig_cpra", 'D', 8},
                    {"FPag", 'D', 8},
                    {"NUMtar", 'C', 20},
                    {"NumComp", 'C', 8},
                    {"NumAut", 'C', 6},
                    {"NumCuot", 'N', 2},
                    {"NumCom", 'C', 10},
                    {"Importe", 'N', 12, 2}});
    TablaDemo argencar({{"Fecha_Oper", 'C', 8},
                        {"Nombre", 'C', 12},
                        {"NUM_tarje", 'C', 20},
                        {"Num_Cupon", 'C', 8},
                        {"Lote", 'C', 4},
                        {"Total", 'N', 12, 2}});
    const QString aaaammdd = QStringLiteral("yyyyMMdd");
    for (const CreditoPendiente& c : creditos) {
        // Only accounts 113001 and 113004 get rows; the other issuers' credits are ignored here.
        if (c.Cuenta == QLatin1String("113001"))
            visa.Agregar({c.Venta.toString(aaaammdd), c.Acreditacion.toString(aaaammdd), c.Socio,
                          c.Cupon, c.Autorizo.right(6), QString::number(c.Cuotas), c.Lote,
                          Importe(c.Centavos)});
        if (c.Cuenta == QLatin1String("113004"))
            argencar.Agregar(
                {c.Venta.toString(aaaammdd),
                 c.Acreditacion.toString(QStringLiteral("ddMMyy")) + QStringLiteral("LIQ"), c.Socio,
                 c.Cupon, c.Lote.right(4), Importe(c.Centavos)});
    }
    // Both tables are written unconditionally, even when no credit matched their account.
    visa.Escribir(QDir(carpeta).filePath(QStringLiteral("VISA.DBF")));
    argencar.Escribir(QDir(carpeta).filePath(QStringLiteral("ARGENCAR.DBF")));
}
