/*
 * Validates one received record before it is stored. For each column in Columnas, the text must
 * hold no control character and must fit its width in the movement table. Cuotas must then pass
 * CamposFijos::EsCuotas. The first failure sets motivo_ and returns Malformado; otherwise the
 * result is Registro. The control check runs before the length check, so a text failing both is
 * reported by its control character.
 */
#include "LectorArchivo.h"

#include "CamposFijos.h"

namespace {

// The pointer to member lets one loop check every text field.
struct Columna {
    const char* Nombre;
    QString RegistroRecibido::*Campo;
    int Largo; // the column's size in the movement table
};

// Widths are 20 for the four numbers and 4 for Tipo and Unegocio.
constexpr Columna Columnas[] = {
    {"NROSOCIO", &RegistroRecibido::NroSocio, 20}, {"NROCUPON", &RegistroRecibido::NroCupon, 20},
    {"AUTORIZO", &RegistroRecibido::Autorizo, 20}, {"NROLOTE", &RegistroRecibido::NroLote, 20},
    {"TIPO", &RegistroRecibido::Tipo, 4},          {"UNEGOCIO", &RegistroRecibido::Unegocio, 4},
};

// C0 and C1 control characters (NUL included): no issuer writes them on
// purpose, and stored they would show as garbage or cut the text.
qsizetype PrimerControl(const QString& texto) {
    // In "12\t3" the tab at index 2 is returned, and Revisar reports it as 0x09 at position 3. DEL
    // (0x7F) counts as a control character.
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto.at(i).unicode();
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            return i;
    }
    return -1;
}

} // namespace

ResultadoLectura LectorArchivo::Revisar(const RegistroRecibido& registro) {
    for (const Columna& columna : Columnas) {
        const QString& texto = registro.*(columna.Campo);
        const qsizetype control = PrimerControl(texto);
        if (control >= 0) {
            motivo_ = QStringLiteral("carácter de control 0x%1 en %2 (posición %3)")
                          .arg(texto.at(control).unicode(), 2, 16, QLatin1Char('0'))
                          .arg(QLatin1String(columna.Nombre))
                          .arg(control + 1);
            return ResultadoLectura::Malformado;
        }
        // Size counts UTF-16 units, so a 21-character NROSOCIO fails.
        if (texto.size() > columna.Largo) {
            motivo_ = QStringLiteral("%1 \"%2\" tiene %3 caracteres y la columna admite %4")
                          .arg(QLatin1String(columna.Nombre), texto)
                          .arg(texto.size())
                          .arg(columna.Largo);
            return ResultadoLectura::Malformado;
        }
    }
    if (!CamposFijos::EsCuotas(registro.Cuotas)) {
        motivo_ = QStringLiteral("cuotas inválidas \"%1\"").arg(registro.Cuotas);
        return ResultadoLectura::Malformado;
    }
    return ResultadoLectura::Registro;
}
