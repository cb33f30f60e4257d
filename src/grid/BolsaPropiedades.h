#pragma once
// Where a host keeps the grid's designed properties between runs: ordered
// named values; a value written with its default is not stored, so that a
// default never ends up in the saved data.

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

class BolsaPropiedades {
public:
    // The stored value, or `porDefecto` when the key is absent.
    QVariant Leer(const QString& clave, const QVariant& porDefecto) const {
        for (const auto& [nombre, valor] : valores_)
            if (nombre.compare(clave, Qt::CaseInsensitive) == 0)
                return valor;
        return porDefecto;
    }
    bool Contiene(const QString& clave) const {
        for (const auto& par : valores_)
            if (par.first.compare(clave, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    void Escribir(const QString& clave, const QVariant& valor) {
        Quitar(clave);
        valores_.emplace_back(clave, valor);
    }
    void Escribir(const QString& clave, const QVariant& valor, const QVariant& porDefecto) {
        if (valor == porDefecto) {
            Quitar(clave);
            return;
        }
        Escribir(clave, valor);
    }
    QStringList Claves() const {
        QStringList claves;
        for (const auto& par : valores_)
            claves << par.first;
        return claves;
    }

private:
    void Quitar(const QString& clave) {
        std::erase_if(valores_, [&](const auto& par) {
            return par.first.compare(clave, Qt::CaseInsensitive) == 0;
        });
    }

    std::vector<std::pair<QString, QVariant>> valores_;
};
