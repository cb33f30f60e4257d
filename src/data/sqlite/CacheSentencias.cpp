#include "CacheSentencias.h"

#include <sqlite3.h>

void FinalizarSentencia::operator()(sqlite3_stmt* sentencia) const {
    sqlite3_finalize(sentencia);
}

SentenciaPreparada CacheSentencias::Tomar(const QString& texto) {
    const auto encontrada = porTexto_.constFind(texto);
    if (encontrada == porTexto_.cend())
        return nullptr;
    // The entry stays, empty, until the statement comes back: a statement
    // run once per row is then looked up once each way, and moved in place.
    return std::move(encontrada.value()->second);
}

void CacheSentencias::Devolver(const QString& texto, SentenciaPreparada sentencia) {
    if (!sentencia || capacidad_ <= 0)
        return;
    sqlite3_reset(sentencia.get());
    sqlite3_clear_bindings(sentencia.get());
    const auto previa = porTexto_.constFind(texto);
    if (previa != porTexto_.cend()) {
        previa.value()->second = std::move(sentencia);
        orden_.splice(orden_.begin(), orden_, previa.value());
        return;
    }
    orden_.emplace_front(texto, std::move(sentencia));
    porTexto_.insert(texto, orden_.begin());
    while (static_cast<int>(orden_.size()) > capacidad_) {
        porTexto_.remove(orden_.back().first);
        orden_.pop_back();
    }
}

void CacheSentencias::Vaciar() {
    porTexto_.clear();
    orden_.clear();
}
