/*
 * Turns the suite's date format texts into Qt formats and applies them to a moment. AplicarFormato
 * walks the format text, putting each separator in quotes so Qt keeps it literally, and cuts the
 * rest into runs of one letter. TokenQt maps each run to Qt's letters, using whether the previous
 * letter run was an hour to decide whether "mm" is a month or minutes.
 */
#include "FormatosFecha.h"

namespace {

bool EsLetraDeFormato(QChar c) {
    const QChar l = c.toLower();
    return l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y') ||
           l == QLatin1Char('h') || l == QLatin1Char('n') || l == QLatin1Char('s');
}

// The Qt form of one run of equal format letters; `trasHora` tells whether an
// hour came before, which makes "mm" minutes.
QString TokenQt(const QString& token, bool trasHora) {
    // "mm" after an hour becomes Qt's lower-case "mm" (minutes), and otherwise upper-case "MM"
    // (month). An "n" run becomes minutes of the same length, so "nn" gives "mm".
    const QChar letra = token.at(0).toLower();
    if (letra == QLatin1Char('m'))
        return trasHora ? token.toLower() : token.toUpper();
    if (letra == QLatin1Char('n'))
        return QString(token.size(), QLatin1Char('m'));
    return token.toLower();
}

} // namespace

QString FormatoFechaHora() {
    return QStringLiteral("dd/mm/yy hh:mm");
}

QString FormatoFecha() {
    return QStringLiteral("dd/mm/yy");
}

QString FormatoHora() {
    return QStringLiteral("hh:mm");
}

QString AplicarFormato(const QDateTime& momento, const QString& formato) {
    QString qt;
    bool trasHora = false;
    for (qsizetype i = 0; i < formato.size();) {
        const QChar c = formato.at(i);
        if (!EsLetraDeFormato(c)) {
            // A separator such as "/" becomes "'/'". It skips the update of trasHora below, so in
            // "hh:mm" the ":" keeps the hour flag alive for the "mm" that follows.
            qt += QLatin1Char('\'') + QString(c) + QLatin1Char('\'');
            ++i;
            continue;
        }
        qsizetype fin = i;
        // Letters are compared without case, so "Dd" is one run. Example: for "dd/mm/yy" the runs
        // are "dd", "mm" and "yy", and the result is "dd'/'MM'/'yy".
        while (fin < formato.size() && formato.at(fin).toLower() == c.toLower())
            ++fin;
        const QString token = formato.mid(i, fin - i);
        qt += TokenQt(token, trasHora);
        // The flag is set only by the last letter run. In "hh:mm", "hh" sets it, so "mm" becomes
        // minutes. In "dd/mm", "dd" clears it, so "mm" becomes the month.
        trasHora = c.toLower() == QLatin1Char('h');
        i = fin;
    }
    return momento.toString(qt);
}
