#include "ModMediosDePago.h"

bool ValidaCodigoTarjeta(const QString& numero) {
    QString digitos;
    for (const QChar c : numero)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos += c;
    if (digitos.isEmpty() || digitos.count(QLatin1Char('0')) == digitos.size())
        return false;
    // Starting from the left, the weight is chosen so that the rightmost
    // digit always weighs 1.
    int peso = digitos.size() % 2 == 1 ? 1 : 2;
    int suma = 0;
    for (const QChar c : digitos) {
        int producto = peso * (c.unicode() - '0');
        if (producto > 9)
            producto -= 9;
        suma += producto;
        peso = peso == 2 ? 1 : 2;
    }
    return suma % 10 == 0;
}
