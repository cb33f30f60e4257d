#include "Sinonimos.h"

#include <array>

namespace Sinonimos {

namespace {

struct Restringida {
    const char* tabla;
    const char* sinonimo;
};

// The order matters: AC_CUENTASDIARIO goes before its _CCOSTO sibling, whose
// synonym breaks the naming pattern of the others.
constexpr std::array<Restringida, 7> Tablas{{
    {"MA_CUENTAS", "SS_MA_CUENTAS"},
    {"V_TA_DEPOSITO", "SS_V_TA_DEPOSITO"},
    {"MV_ASIENTOS", "SS_MV_ASIENTOS"},
    {"V_TA_FAMILIAS", "SS_V_TA_FAMILIAS"},
    {"V_TA_CAJAS", "SS_V_TA_CAJAS"},
    {"AC_CUENTASDIARIO", "SS_AC_CUENTASDIARIO"},
    {"AC_CUENTASDIARIO_CCOSTO", "SS_AC_CUENTAS_DIARIO_CCOSTO"},
}};

// Only where the name stands as a whole word: after a blank, "(" or "," and
// before a blank or a point. A name that opens the text or is followed by
// anything else is left alone.
void Reemplazar(QString& texto, const QString& tabla, const QString& sinonimo, bool formasLlave) {
    const auto cambiar = [&texto](const QString& viejo, const QString& nuevo) {
        texto.replace(viejo, nuevo, Qt::CaseInsensitive);
    };
    cambiar(QLatin1Char(' ') + tabla + QLatin1Char(' '),
            QLatin1Char(' ') + sinonimo + QLatin1Char(' '));
    cambiar(QLatin1Char('(') + tabla + QLatin1Char(' '),
            QLatin1Char('(') + sinonimo + QLatin1Char(' '));
    cambiar(QLatin1Char(' ') + tabla + QLatin1Char('.'),
            QLatin1Char(' ') + sinonimo + QLatin1Char('.'));
    cambiar(QLatin1Char('(') + tabla + QLatin1Char('.'),
            QLatin1Char('(') + sinonimo + QLatin1Char('.'));
    cambiar(QLatin1Char(',') + tabla + QLatin1Char('.'),
            QLatin1Char(',') + sinonimo + QLatin1Char('.'));
    if (!formasLlave)
        return;
    cambiar(QLatin1Char('{') + tabla + QLatin1Char('.'),
            QLatin1Char('{') + sinonimo + QLatin1Char('.'));
    cambiar(QStringLiteral("@Admin_") + tabla, tabla);
}

} // namespace

QString QuitarAdmin(const QString& sentencia) {
    if (!sentencia.contains(QLatin1Char('@')))
        return sentencia;
    QString texto = sentencia;
    texto.remove(QStringLiteral("@Admin_"), Qt::CaseInsensitive);
    return texto;
}

QString Aplicar(const QString& sentencia, bool esAdmin) {
    if (esAdmin)
        return QuitarAdmin(sentencia);
    QString texto = sentencia;
    bool primera = true;
    for (const Restringida& r : Tablas) {
        Reemplazar(texto, QLatin1String(r.tabla), QLatin1String(r.sinonimo), primera);
        primera = false;
    }
    return QuitarAdmin(texto);
}

} // namespace Sinonimos
