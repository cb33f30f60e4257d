#pragma once
// A dBase table written with shapelib for the demo's sample files: the
// stores' daily files and the issuers' settlement tables.

#include <QString>
#include <QStringList>
#include <vector>

class TablaDemo {
public:
    struct Campo {
        const char* Nombre;
        char Tipo; // 'C' text, 'N' number, 'D' date (yyyymmdd)
        int Ancho;
        int Decimales = 0;
    };

    TablaDemo(std::vector<Campo> campos) : campos_(std::move(campos)) {}
    // One text per field; "" is NULL.
    void Agregar(const QStringList& valores, bool borrado = false);
    // Writes the table under exactly this name; throws std::runtime_error on failure.
    void Escribir(const QString& ruta) const;

private:
    std::vector<Campo> campos_;
    std::vector<QStringList> registros_;
    std::vector<int> borrados_;
};
