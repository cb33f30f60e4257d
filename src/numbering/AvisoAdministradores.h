#pragma once
// Internal notices ("memos") to the administrators of the suite, written to
// MV_AGENDAMEMO. The receptions call it when a file meets a problem, always as
// AvisoAdministradores(sesion, "SISTEMA", "ADMIN", "Error en recepción de cupones", texto).

#include <QString>

class Sesion;

// With agenda "SISTEMA" and recipient "ADMIN" (letter case ignored) one memo
// goes to every user marked as administrator; otherwise one memo goes to the
// recipient given. Failures are skipped without a message.
void AvisoAdministradores(Sesion& sesion, const QString& agenda, const QString& destinatario,
                          const QString& asunto, const QString& mensaje);
