#pragma once
// The reconciliation workbench without its widgets: the header fields of one
// reconciliation with their validation, proposing, opening, saving, holding,
// finalising, releasing and deleting it, the comparison settings, the two
// lists with their check marks and totals, applying and undoing pairings and
// the comparison. FrmConcTarjetas shows this state and forwards its events.

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "ComparadorListas.h"
#include "ListaConciliacion.h"

class Sesion;

class MesaConciliacion {
public:
    // Header fields, in the order of the window's txtFields.
    enum Campo : int { IdConciliacion = 0, Fecha, Cuenta, Obs, FechaD, FechaH, UNegocio };
    static constexpr int CantidadCampos = 7;
    // Bound field names (DataField) and lookup tags, by index.
    static const std::array<QString, CantidadCampos>& NombresCampos();
    static const std::array<QString, CantidadCampos>& Etiquetas();
    static const std::array<QString, ComparadorListas::CantidadCampos>& TitulosComparar();
    // Index of a bound field name (letter case ignored); -1 when none.
    static int IndiceDe(const QString& nombre);

    explicit MesaConciliacion(Sesion& sesion);

    // --- header state the window shows --------------------------------------
    std::array<QString, CantidadCampos> Campos;
    QString DescripcionCuenta = QStringLiteral("...");
    bool DetalleActivo = false; // a reconciliation is open
    bool NumeroHabilitado = true;
    bool CuentaHabilitada = true;
    bool FechasHabilitadas = true;
    bool EjecutarHabilitado = true;
    bool VerConciliados = false; // ChkConciliados
    // Field the window should focus next (-1: leave the focus alone).
    int FocoPedido = -1;
    // Tab the window should select next (-1: leave it).
    int PestanaPedida = -1;
    // Called whenever DetalleOn switches, for the command bar.
    std::function<void(bool)> AlCambiarDetalle;
    // Called before a closing message, so that the window shows the state
    // the message speaks of while the operator reads it.
    std::function<void()> AlMostrarEstado;
    // The finalisation date of the open reconciliation ("" while it is not
    // finalised): the window shows it and offers nothing that would change it.
    QString FinalizadaEl;

    bool HayError = false;
    bool Grabando = false;
    bool ConsultaEjecutada = false;

    // --- comparison settings -------------------------------------------------
    ComparadorListas::Campos CamposComparar{true, true, true, true, true, true};
    QString TextoTolerancia;
    double Tolerancia = 0;

    // --- lists ---------------------------------------------------------------
    ListaConciliacion Izquierda;
    ListaConciliacion Derecha;

    // --- opening and header --------------------------------------------------
    // The load event's part: dates, reset, tolerance and settings.
    void Abrir();
    void Inicializa();
    void DetalleOn(bool on);
    void ProponerNumero();
    // Validates one field; false (and HayError) when it is invalid.
    bool CampoValida(int campo);
    bool DatosValidos();
    void CargarConciliacion();
    void LeerCamposComparar();
    void GrabarConfiguracion();
    void GrabarCabecera();
    // The lookup for a field by its tag; the new text, or none when nothing
    // changes. An Enter on the field (validation) is the caller's.
    std::optional<QString> Consultar(int campo);

    // --- commands ------------------------------------------------------------
    void EjecutarConsulta(); // CmdEjecutar, F9
    void Grabar();           // "GRABAR"
    void Cancelar();         // "CANCELAR"
    void Borrar();           // "BORRAR"
    void Finalizar();        // cmdFinalizar
    void Reporte();          // "REPORTE"
    // Exit time in the access log, as the window closes.
    void RegistrarSalida();

    // --- lists ---------------------------------------------------------------
    QString WhereAdic(bool izquierda, bool derecha) const;
    void CargarLista(bool izquierda, bool derecha);
    void PrepararLista(bool izquierda, bool derecha);
    void ActualizarTotales();
    // Check mark of one row set by the operator (the item-check event).
    void MarcarFila(bool izquierda, int fila, bool marcada);
    void Aplicar();  // CmdConciliar "Aplicar"
    void Comparar(); // cmdComparar "Comparar"
    // "Sugerir" (F6): with one row checked, not yet paired, on one side,
    // checks the rows of the other side whose amounts add up to it
    // (SugerenciaGrupo). Writes nothing; false, with a message, when there
    // is no such row or no group.
    bool Sugerir();
    // The rows Sugerir checked last, and their list.
    std::vector<int> Sugeridas;
    bool SugeridasEnIzquierda = false;

    // Whether the checked totals of both lists agree within the tolerance;
    // when not, the operator is told.
    bool Balanceado();

    // True when the open reconciliation has been finalised (and says so).
    bool Finalizada(bool avisar);

    // Enabled state of "Aplicar" and of the "Configuracion" tab.
    bool AplicarHabilitado = true;
    bool ConfiguracionHabilitada = false;
    // Set when a load or a comparison asks for the focus on the left list.
    bool FocoListaIzquierda = false;

private:
    void Avisar(const QString& texto);
    void Informar(const QString& texto, const QString& titulo = QStringLiteral("Aviso al Usuario"));
    bool ValidarNumero(const QString& texto);
    bool ValidarFecha(const QString& texto);
    bool ValidarCuenta(const QString& texto);
    bool ValidarDesdeHasta(const QString& texto);
    ListaConciliacion& Lista(bool izquierda) { return izquierda ? Izquierda : Derecha; }
    long Numero() const;
    void EscribirTotales();
    // False when the group was refused (nothing of it written).
    bool GrabarNuevaPareja(long numero);
    void RechazarTomados(const QStringList& tomados);
    void AvisarTomados();
    void DeshacerDesmarcadas(long numero);
    void ParejaHallada(int izquierda, int derecha);

    Sesion& sesion_;
    bool enComparacion_ = false;
    // Movements of a refused group, until the operator is told.
    QStringList tomados_;
};
