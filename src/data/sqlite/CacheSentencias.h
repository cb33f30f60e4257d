#pragma once
// Prepared statements kept by their text, the least recently used one
// finalized first when the cache is full.

#include <QHash>
#include <QString>
#include <list>
#include <memory>

struct sqlite3_stmt;

struct FinalizarSentencia {
    void operator()(sqlite3_stmt* sentencia) const;
};
using SentenciaPreparada = std::unique_ptr<sqlite3_stmt, FinalizarSentencia>;

class CacheSentencias {
public:
    explicit CacheSentencias(int capacidad = 128) : capacidad_(capacidad) {}

    // The kept statement for `texto`, taken out of the cache (null when none,
    // or while it is taken).
    SentenciaPreparada Tomar(const QString& texto);
    // Resets the statement, clears its parameters and keeps it for `texto`.
    void Devolver(const QString& texto, SentenciaPreparada sentencia);
    void Vaciar();
    int Tamano() const { return static_cast<int>(orden_.size()); }

private:
    using Entrada = std::pair<QString, SentenciaPreparada>;
    int capacidad_;
    std::list<Entrada> orden_; // most recent first
    QHash<QString, std::list<Entrada>::iterator> porTexto_;
};
