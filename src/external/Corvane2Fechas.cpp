// Day-first dates typed by operators, report-formula dates, month lengths.

#include "Corvane2.h"

#include <QRegularExpression>

namespace {

// Two-digit years: 00-29 belong to this century, 30-99 to the last one.
int AnioCompleto(int anio, qsizetype digitos) {
    if (digitos > 2)
        return anio;
    // A year of more than two digits stays as written; otherwise 24 becomes 2024, 29 becomes 2029
    // and 30 becomes 1930.
    return anio < 30 ? 2000 + anio : 1900 + anio;
}

QTime LeerHora(const QString& texto) {
    static const QRegularExpression patron(
        QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    const QRegularExpressionMatch partes = patron.match(texto);
    if (!partes.hasMatch())
        return {};
    const int segundos = partes.captured(3).isEmpty() ? 0 : partes.captured(3).toInt();
    // QTime(h, m, s) is invalid for out-of-range parts, which is what we want.
    return QTime(partes.captured(1).toInt(), partes.captured(2).toInt(), segundos);
}

QDate LeerDia(const QString& texto) {
    static const QRegularExpression diaPrimero(
        QStringLiteral("^(\\d{1,2})([/-])(\\d{1,2})\\2(\\d{4}|\\d{2})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const QRegularExpressionMatch dm = diaPrimero.match(texto);
    if (dm.hasMatch()) {
        const int anio = AnioCompleto(dm.captured(4).toInt(), dm.captured(4).size());
        // Day first: in 05/03/2024 the 5 is the day and the 3 the month.
        return QDate(anio, dm.captured(3).toInt(), dm.captured(1).toInt());
    }
    const QRegularExpressionMatch am = iso.match(texto);
    if (am.hasMatch())
        return QDate(am.captured(1).toInt(), am.captured(2).toInt(), am.captured(3).toInt());
    return {};
}

// Date and optional time of the text; false when either is not valid.
bool LeerPartes(const QString& texto, QDate& dia, QTime& hora) {
    const QString limpio = texto.trimmed();
    // The first blank splits date from time; blanks before the time are trimmed.
    const qsizetype blanco = limpio.indexOf(QLatin1Char(' '));
    dia = LeerDia(blanco < 0 ? limpio : limpio.left(blanco));
    if (!dia.isValid())
        return false;
    // With no time part the time is midnight, which is always valid.
    hora = blanco < 0 ? QTime(0, 0) : LeerHora(limpio.mid(blanco + 1).trimmed());
    return hora.isValid();
}

} // namespace

namespace Corvane2 {

QDateTime LeerFechaHora(const QString& texto) {
    QDate dia;
    QTime hora;
    if (!LeerPartes(texto, dia, hora))
        return {};
    return QDateTime(dia, hora);
}

QDate LeerFecha(const QString& texto) {
    QDate dia;
    QTime hora;
    return LeerPartes(texto, dia, hora) ? dia : QDate();
}

bool EsFecha(const QString& texto) {
    return LeerFecha(texto).isValid();
}

QString FechaFormula(const QString& fecha) {
    const QDate dia = LeerFecha(fecha);
    if (!dia.isValid())
        return {};
    // The quoted parts of the format are literal text, so 05/03/2024 gives Date(2024,03,05).
    return dia.toString(QStringLiteral("'Date('yyyy','MM','dd')'"));
}

int UltimoDiaMes(int mes, int anio) {
    if (mes < 1 || mes > 12)
        return 0;
    const int anioUsado = anio == 0 ? QDate::currentDate().year() : anio;
    // The year matters for February: UltimoDiaMes(2, 2024) is 29.
    return QDate(anioUsado, mes, 1).daysInMonth();
}

} // namespace Corvane2
