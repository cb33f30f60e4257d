#pragma once
// The lookup service: builds the SELECT for a table (from the lookup
// definition file or from the table's own columns), shows the list window
// modally and keeps the operator's choice in its properties.
//
// One instance per process, created on first use (Consultas(sesion)). Windows
// set Checks / CampoDevuelto / UsaCantidades right before each call.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>

class Sesion;

// What the list window is asked to show.
struct PedidoConsulta {
    QString Sql; // the statement to list
    QString CampoBusqueda;
    QString FiltroInicial;
    QString CampoDevuelto;
    bool CheckBoxes = false;
    bool UsaCantidades = false;
    bool OrdenarPorLwv = true;
    bool CfgUsaConsultaLIKE = false;
    QString ValoresDefault;
    QStringList CmpsDevueltos;
    // Read only to be returned: their columns are not shown.
    QStringList CamposOcultos;
    QString MuestraStock;
    QVariant StkNivel1, StkNivel2, StkNivel3, StkNivel4;
};

// What the list window hands back.
struct EleccionConsulta {
    bool Aceptada = false;
    QVariant ValorDevuelto;
    QVariantList Valores;
    QVariantList Cantidades;
};

class Lib_ClsCons3 {
public:
    explicit Lib_ClsCons3(Sesion& sesion);

    QString gConnString;
    bool gUsarMascarasConsultas = false;
    QString gRutaMascaraConsultas;

    bool Checks = false;
    QString CampoDevuelto;
    bool UsaCantidades = false;

    QVariant ValorDevuelto;
    // Absent after a cancelled window.
    std::optional<QVariantList> Valores;
    std::optional<QVariantList> Cantidades;

    QString MuestraStock;
    QVariant StkNivel1, StkNivel2, StkNivel3, StkNivel4;

    void ConsultaSearch(QString& Sql, QStringList& CmpsDevueltos, QString& Clave,
                        QString& CampoBusqueda, QString& Where, QString& SentenciaOpcional,
                        bool TreeView = false, const QString& ValoresDefault = {});
    // Convenience for callers with nothing to pass by reference.
    void ConsultaSearch(const QString& Sql, const QString& Where = {});

    // The statement the last call built (also what tests assert).
    const QString& UltimaSentencia() const { return ultimaSentencia_; }

    // Shows the list window; tests and headless runs install their own.
    using Presentador = std::function<EleccionConsulta(const PedidoConsulta&)>;
    void UsarPresentador(Presentador presentador);

private:
    // The statement from the definition file; none when the table has no
    // definition there. `sinConfigurar` when its field list cannot give the
    // search field.
    std::optional<QString> SentenciaDeMascara(const QString& Sql, QString& CampoBusqueda,
                                              const QString& Where, const QString& limite,
                                              bool& sinConfigurar);
    // The statement from the table's own columns.
    QString SentenciaGenerica(const QString& tabla, QString& CampoBusqueda, const QString& Where,
                              const QString& SentenciaOpcional, const QString& limite);

    Sesion& sesion_;
    bool usaConsultaLike_ = false;
    QString ultimaSentencia_;
    QStringList camposOcultos_;
    Presentador presentador_;
};

// The one shared lookup service of the session, created on first use.
Lib_ClsCons3& Consultas(Sesion& sesion);

// Where the lookup files live: beside the program when that folder is
// writable, else in the user's data folder.
QString RutaArchivoConsultas(const Sesion& sesion, const QString& nombre);

// The start-up's step once the connection is open: the service gets the
// connection text and the definitions file, written with the defaults when
// missing.
void PrepararConsultas(Sesion& sesion);
