#pragma once
// "paq_kiv.TXT", the converter's output for the store reception: one sale
// coupon per line in fixed columns. Fields keep their raw characters.

#include "LectorTexto.h"

class LectorPaqKiv : public LectorTexto {
public:
    static inline const QString NombreArchivo = QStringLiteral("paq_kiv.TXT");

protected:
    ResultadoLectura Interpretar(const QString& linea, RegistroRecibido& registro) override;
};
