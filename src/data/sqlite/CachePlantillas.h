#pragma once
// Templates of the statement shapes met so far. A template is kept only when
// it gives, for the statement it was made from, exactly what the translator
// gives; a shape that fails that check, or that the templates do not cover,
// is remembered so that its statements go straight to the translator.

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

#include "PlantillaSentencia.h"

struct MoldeSentencia;

class CachePlantillas {
public:
    // A statement ready to run: its form and, for a query, the table whose
    // rows it may change (empty when none).
    struct Traduccion {
        FormaParametrizada Forma;
        QString Tabla;
        bool operator==(const Traduccion&) const = default;
    };
    // The translator's way; `enFecha` as in TraductorSqlite::Traducir. Empty
    // when the text is not one plain statement.
    using Traductor =
        std::function<std::optional<Traduccion>(const QString& texto, QStringList* enFecha)>;

    explicit CachePlantillas(int capacidad = 1000) : capacidad_(capacidad) {}

    // `sql` ready to run, by the template of its shape for `uso` (the same
    // text may be run or queried); empty when the caller must take the
    // translator's way for it.
    std::optional<Traduccion> Formar(QChar uso, const QString& sql, const Traductor& traducir);
    // What decides a translation changed (the schema): forget every shape.
    void Vaciar() { entradas_.clear(); }
    // Statements formed from a kept template.
    long Aprovechadas() const { return aprovechadas_; }

private:
    struct Entrada {
        std::optional<PlantillaSentencia> Plantilla; // empty: not shared
        QString Tabla;
    };
    Entrada Armar(const MoldeSentencia& molde, const Traduccion& real, const Traductor& traducir);

    int capacidad_;
    QHash<QString, Entrada> entradas_;
    long aprovechadas_ = 0;
};
