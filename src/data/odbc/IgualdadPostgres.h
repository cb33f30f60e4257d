#pragma once
// Text equality without trailing blanks (IgualdadSinBlancos) on PostgreSQL,
// whose citext columns already ignore case. The statement is sent as text,
// so the literal's trailing-blank forms are written out:
// - a key CAST(rtrim(col) AS citext) of an index:
//     CAST(rtrim(col) AS citext) = 't', CAST(rtrim(col) AS citext) IN ('a', 'b')
// - a column of declared length n (its largo_ check):
//     col IN ('t', 't ', ... up to n characters), an index lookup per value
// - a text column of no declared length: CAST(rtrim(col) AS citext) = 't'
// - a column the schema does not describe: as written (its literal trimmed).

#include "IgualdadSinBlancos.h"

class IgualdadPostgres : public IgualdadSinBlancos::Escritura {
public:
    std::optional<QString> Recortada(const QString& columna, const QString& literal,
                                     bool distinto) const override;
    std::optional<QString> RecortadaEnLista(const QString& columna, const QStringList& literales,
                                            bool negada) const override;
    std::optional<QString> Lista(const QString& columna, const QString& literal, int largo,
                                 bool distinto) const override;
    std::optional<QString> SinLargo(const QString& columna, const QString& literal, bool distinto,
                                    bool conocida) const override;
};
