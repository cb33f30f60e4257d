#pragma once
// fendral-lote: the windows' operations run without windows, for scheduled
// runs and for checking every operation from outside. Each order does what
// the operator does with one key or button, through the same routines.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "ArgumentosLote.h"

class DialogosConsola;
class Sesion;

class ProgramaLote {
public:
    enum Salida : int { Bien = 0, Fallo = 1, LineaErronea = 2 };

    // `escribirSalida` gets what an order prints as its result (a parameter's
    // value); messages go to the console Dialogos.
    ProgramaLote(DialogosConsola& dialogos, std::function<void(const QString&)> escribirSalida);
    ~ProgramaLote();

    int Ejecutar(const ArgumentosLote& argumentos);

    static QString Uso();

private:
    struct Orden {
        QString Nombre;
        QString Sintaxis;
        QString Descripcion;
        QStringList Opciones; // accepted options and flags
        int MinimoPosicionales = 0;
        int MaximoPosicionales = 0;
        int (ProgramaLote::*Ejecutar)(const ArgumentosLote&) = nullptr;
    };
    static const std::vector<Orden>& Ordenes();
    static const Orden* BuscarOrden(const QString& nombre);
    static QString ValidarLinea(const Orden& orden, const ArgumentosLote& a);

    // Opens the session the way fendral starts; false when no connection.
    bool Conectar(const ArgumentosLote& a);
    int Resultado() const;
    int Mostrar(const QString& texto, const QString& titulo = QStringLiteral("fendral-lote"));

    int CrearBase(const ArgumentosLote& a);
    int Parametro(const ArgumentosLote& a);
    int ConciliarAutomatico(const ArgumentosLote& a);
    int MarcarManual(const ArgumentosLote& a);

    // The ids that are not open sale coupons (so not in the manual list).
    QStringList CuponesNoPendientes(const QStringList& ids);

    DialogosConsola& dialogos_;
    std::function<void(const QString&)> escribirSalida_;
    std::unique_ptr<Sesion> sesion_;
};
