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

class ColeccionErrores;
class DialogosConsola;
class MesaConciliacion;
class MotorOdbc;
class Sesion;

class ProgramaLote {
public:
    // ConRechazos: the run was kept, but some line or file of it was not
    // received (a reception's log on standard error says which).
    // SinSugerencia: `sugerir` found no group that adds up.
    enum Salida : int { Bien = 0, Fallo = 1, LineaErronea = 2, ConRechazos = 3, SinSugerencia = 4 };
    // The page size `exportar --tamano 0` gives the grid: one page, every row.
    static constexpr long TodasLasFilas = 2147483647L;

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
    int CrearBasePostgres(const ArgumentosLote& a);
    bool CopiarDemo(MotorOdbc& destino, ColeccionErrores& errores);
    int Parametro(const ArgumentosLote& a);
    int RecibirLocales(const ArgumentosLote& a);
    int RecibirLiquidaciones(const ArgumentosLote& a);
    // What a reception's questions get unattended.
    void PrepararRecepcion(const ArgumentosLote& a);
    // The exit code of a reception run, from whether it was kept and what it refused.
    int ResultadoRecepcion(bool recibida, long rechazos);
    int ConciliarAutomatico(const ArgumentosLote& a);
    int Aplicar(const ArgumentosLote& a);
    int Comparar(const ArgumentosLote& a);
    int Finalizar(const ArgumentosLote& a);
    int Sugerir(const ArgumentosLote& a);
    // The workbench's header filled in as the operator does; false (after
    // the workbench's own message) when a field is refused.
    bool AbrirConciliacion(MesaConciliacion& mesa, const ArgumentosLote& a, bool conCuenta);
    // Checks the rows of those IDs; none when one of them is not listed.
    bool MarcarEnLista(MesaConciliacion& mesa, bool izquierda, const QString& ids);
    int MarcarManual(const ArgumentosLote& a);
    int Reporte(const ArgumentosLote& a);
    // The layout named by its report name, its caption or its position (1..).
    static int IndiceDiseno(const QString& nombre);
    int Exportar(const ArgumentosLote& a);
    // A column name, bracketed or not: nothing else may reach the grid's
    // statements as its key.
    static bool EsNombreDeColumna(const QString& nombre);

    // Copies a file a routine wrote (and would have opened) to where the
    // command line asked; false, with a message, when there is none.
    bool EntregarDocumento(const QString& origen, const QString& destino);

    // The ids that are not open sale coupons (so not in the manual list).
    QStringList CuponesNoPendientes(const QStringList& ids);
    // The ids (all whole numbers) that are not marked by hand now.
    QStringList CuponesNoMarcados(const QStringList& ids);

    DialogosConsola& dialogos_;
    std::function<void(const QString&)> escribirSalida_;
    std::unique_ptr<Sesion> sesion_;
};
