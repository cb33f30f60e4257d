#pragma once
// The translated, parametrized form of one statement shape, made once from
// the shape's sentinel statement: the next statement of that shape gets its
// form by putting its own literals where the sentinels went, without the
// translator. A literal that met a date column is converted as the
// translator converts it.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

#include "FormaParametrizada.h"

class PlantillaSentencia {
public:
    // `centinelas`: the parametrized translation of the sentinel statement;
    // `enFecha`: the sentinel literals the translator found where a date
    // belongs; `literales`: how many literals the shape has. Empty when some
    // sentinel is not where the template can find it.
    static std::optional<PlantillaSentencia> Armar(const FormaParametrizada& centinelas,
                                                   const QStringList& enFecha, int literales);

    // The form of the statement whose literals (as written) are `literales`;
    // empty when one of them cannot go where its sentinel went.
    std::optional<FormaParametrizada> Aplicar(const QStringList& literales) const;

private:
    // Fixed text, then (when `Literal` >= 0) a literal left in the text.
    struct Pieza {
        QString Texto;
        int Literal = -1;
    };
    // A parameter taken from a literal, or a fixed one the translator wrote.
    struct Parametro {
        int Literal = -1;
        bool EsNumero = false;
        QVariant Fijo;
    };

    std::optional<QString> Valor(const QStringList& literales, int literal) const;
    static bool EsCadena(const QString& literal);

    std::vector<Pieza> piezas_;
    std::vector<Parametro> parametros_;
    std::vector<bool> enFecha_; // by literal
    // The last date text converted, by literal: a run of statements of one
    // shape often carries the same time stamp.
    mutable std::vector<std::pair<QString, QString>> ultimaFecha_;
    bool escritura_ = false;
};
