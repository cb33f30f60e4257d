// Text helpers: removal, replacement, fitting to a width, words and lists.

#include "Corvane2.h"

namespace Corvane2 {

QString QuitarTexto(const QString& texto, const QString& quitar1, const QString& quitar2,
                    const QString& quitar3) {
    QString resultado = texto;
    // Removals run in the given order, so removing quitar1 can join text that then forms quitar2.
    for (const QString* quitar : {&quitar1, &quitar2, &quitar3}) {
        if (!quitar->isEmpty())
            resultado.remove(*quitar, Qt::CaseSensitive);
    }
    return resultado;
}

QString ReemplazarTexto(const QString& texto, const QString& viejo, const QString& nuevo) {
    if (viejo.isEmpty())
        return texto;
    QString resultado = texto;
    return resultado.replace(viejo, nuevo, Qt::CaseSensitive);
}

void SustituirTexto(const QString& texto, const QString& viejo, const QString& nuevo,
                    QString& resultado) {
    resultado = ReemplazarTexto(texto, viejo, nuevo);
}

QString AlinearDerecha(const QString& texto, int ancho) {
    const QString limpio = texto.trimmed();
    if (limpio.isEmpty() || ancho <= 0)
        return limpio;
    // Longer text keeps its right end: "12345" at width 3 gives "345".
    if (limpio.size() > ancho)
        return limpio.right(ancho);
    return limpio.rightJustified(ancho, QLatin1Char(' '));
}

QString AjustarAncho(const QString& texto, int ancho) {
    if (ancho <= 0)
        return {};
    // Truncation is on, so "abcdef" at width 3 gives "abc".
    return texto.leftJustified(ancho, QLatin1Char(' '), true);
}

QString AnchoFijo(const QString& texto, int ancho) {
    // A negative width counts as 0, and longer text is never cut.
    return texto.rightJustified(ancho < 0 ? 0 : ancho, QLatin1Char(' '));
}

long ContarPalabras(const QString& texto) {
    long palabras = 0;
    bool dentro = false;
    for (const QChar c : texto) {
        const bool blanco = c.isSpace();
        // A word is counted at each non-blank that starts the text or follows a blank: " a  b "
        // gives 2.
        if (!blanco && !dentro)
            ++palabras;
        dentro = !blanco;
    }
    return palabras;
}

bool EstaEnLista(const QString& texto, const QStringList& lista) {
    const QString buscado = texto.trimmed();
    for (const QString& elemento : lista) {
        // Both sides are trimmed before the case-blind comparison.
        if (elemento.trimmed().compare(buscado, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace Corvane2
