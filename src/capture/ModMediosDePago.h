#pragma once
// Means of payment: the check digit of a typed credit-card number.

#include <QString>

// True when the digits of the text carry a valid mod-10 (Luhn) check digit.
// Blanks, hyphens and any other non-digit are skipped; a text without digits
// or made only of zeros is not a card number.
bool ValidaCodigoTarjeta(const QString& numero);
