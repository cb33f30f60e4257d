/*
 * Returns translated statements from templates kept per statement shape. Formar keys each
 * statement by its use character plus its MoldeSentencia shape, and fills a kept template with
 * that statement's literals. On a new shape it calls the translator and records the shape through
 * Armar. Armar keeps a template only when it reproduces the real translation.
 */
#include "CachePlantillas.h"

#include "MoldeSentencia.h"

std::optional<CachePlantillas::Traduccion> CachePlantillas::Formar(QChar uso, const QString& sql,
                                                                   const Traductor& traducir) {
    const MoldeSentencia molde = MoldeSentencia::De(sql);
    if (!molde.Cubierto)
        return std::nullopt;
    const QString clave = uso + molde.Clave;
    if (const auto entrada = entradas_.constFind(clave); entrada != entradas_.constEnd()) {
        // A shape recorded without a template always sends its statements to the translator.
        if (!entrada->Plantilla)
            return std::nullopt;
        auto forma = entrada->Plantilla->Aplicar(molde.Literales);
        if (!forma)
            return std::nullopt;
        ++aprovechadas_;
        return Traduccion{std::move(*forma), entrada->Tabla};
    }
    // On a miss, the translator's own result is returned.
    const auto real = traducir(sql, nullptr);
    // When the cache is full, every entry is dropped at once.
    if (static_cast<int>(entradas_.size()) >= capacidad_)
        entradas_.clear();
    entradas_.insert(clave, real ? Armar(molde, *real, traducir) : Entrada{});
    return real;
}

CachePlantillas::Entrada CachePlantillas::Armar(const MoldeSentencia& molde, const Traduccion& real,
                                                const Traductor& traducir) {
    if (!real.Forma.Reutilizable)
        return {};
    QStringList enFecha;
    const auto centinelas = traducir(molde.ConCentinelas(), &enFecha);
    if (!centinelas || centinelas->Tabla != real.Tabla)
        return {};
    auto plantilla = PlantillaSentencia::Armar(centinelas->Forma, enFecha,
                                               static_cast<int>(molde.Literales.size()));
    if (!plantilla)
        return {};
    // The template must rebuild the real translation from the original literals, or it is
    // discarded.
    const auto prueba = plantilla->Aplicar(molde.Literales);
    if (!prueba || !(*prueba == real.Forma))
        return {};
    return {std::move(plantilla), real.Tabla};
}
