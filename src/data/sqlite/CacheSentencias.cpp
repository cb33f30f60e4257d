#include "CacheSentencias.h"

#include <sqlite3.h>

void FinalizarSentencia::operator()(sqlite3_stmt* sentencia) const {
    sqlite3_finalize(sentencia);
}

SentenciaPreparada CacheSentencias::Tomar(const QString& texto) {
    const auto encontrada = porTexto_.find(texto);
    if (encontrada == porTexto_.end())
        return nullptr;
    SentenciaPreparada sentencia = std::move(encontrada.value()->second);
    orden_.erase(encontrada.value());
    porTexto_.erase(encontrada);
    return sentencia;
}

void CacheSentencias::Devolver(const QString& texto, SentenciaPreparada sentencia) {
    if (!sentencia || capacidad_ <= 0)
        return;
    sqlite3_reset(sentencia.get());
    sqlite3_clear_bindings(sentencia.get());
    const auto previa = porTexto_.find(texto);
    if (previa != porTexto_.end()) {
        orden_.erase(previa.value());
        porTexto_.erase(previa);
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
