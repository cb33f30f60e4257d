#pragma once
// Writes a statement's tokens out with SQL Server's functions in their
// PostgreSQL form: SUBSTRING, ISNULL, LEN, CHARINDEX, GETDATE, YEAR/MONTH/DAY,
// DATALENGTH, CONVERT (with its date styles) and CAST. Calls nest: the
// arguments are rewritten too.

#include <QString>

#include "SecuenciaTokens.h"

class FuncionesPostgres {
public:
    explicit FuncionesPostgres(const SecuenciaTokens& tokens) : s_(tokens) {}
    QString Emitir() const { return Rango(0, s_.Tam()); }

    // Whether the call whose name is at `nombre` yields text (for telling
    // string concatenation from a sum).
    static bool DevuelveTexto(const SecuenciaTokens& s, int nombre, int abre);

private:
    QString Rango(int desde, int hasta) const;
    QString Argumento(const std::pair<int, int>& rango) const;
    bool Reescribir(int nombre, int abre, int cierra, QString& salida) const;
    bool Convertir(int abre, int cierra, QString& salida) const;
    bool Moldear(int abre, int cierra, QString& salida) const;
    QString ExpresionFecha(const std::pair<int, int>& rango) const;
    QString Charindex(const std::vector<std::pair<int, int>>& argumentos) const;

    const SecuenciaTokens& s_;
};
