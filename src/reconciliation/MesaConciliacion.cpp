/*
 * Drives the reconciliation workbench for one reconciliation number, pairing sale coupons on the
 * left list (TIPO 'RTA') with collections on the right (TIPO 'COBR'). Header fields in Campos are
 * checked one at a time by CampoValida. EjecutarConsulta validates them, writes or claims the
 * header, then loads both lists. Aplicar turns the checked unpaired rows into one stored pairing
 * and undoes every pairing that has an unchecked row. Comparar runs ComparadorListas in one
 * transaction, feeding each match through ParejaHallada into Aplicar. The flags Grabando,
 * ConsultaEjecutada and enComparacion_ and the list tomados_ change how the validators and the
 * writers behave, so the order of these calls matters.
 */
#include "MesaConciliacion.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <cstdlib>
#include <set>

#include "CargadorLista.h"
#include "Corvane2.h"
#include "DB_Dll.h"
#include "EleccionCobro.h"
#include "EsquemaMovimientos.h"
#include "FechasConciliacion.h"
#include "Lib_ClsCons3.h"
#include "LiteralSql.h"
#include "ModBuilders.h"
#include "ModGlobal.h"
#include "ParejaConciliacion.h"
#include "Recordset.h"
#include "Sesion.h"
#include "SugerenciaGrupo.h"
#include "TransaccionConciliacion.h"
#include "Vb.h"

namespace {

const QString TituloOperador = QStringLiteral("Aviso al operador...");
// Parameter key of the rounding tolerance that Balanceado and Sugerir allow between the two sides.
const QString ClaveTolerancia = QStringLiteral("ToleranciaRedondeoConc");
// Appended to the account code to form the per-account key that stores which fields the comparison
// uses.
const QString SufijoConfiguracion = QStringLiteral("CONC_CUPON_CFG");
// Parameter group that GrabarConfiguracion writes both settings under.
const QString GrupoParametros = QStringLiteral("DATOS");

// Today as dd/MM/yyyy, the same form that the header's date fields and the date picker use.
QString Hoy() {
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// A comma is turned into a dot before parsing, so "12,5" is accepted as 12.5. Blank text fails.
bool EsNumero(const QString& texto) {
    bool ok = false;
    QString t = texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    t.toDouble(&ok);
    return ok;
}

// Any entry in the connection's error collection counts as a failure. Borrar checks this after
// each statement.
bool HuboError(DB_Dll& db) {
    return db.gCnn().Errors.Count() > 0;
}

} // namespace

// --- names ---------------------------------------------------------------------

const std::array<QString, MesaConciliacion::CantidadCampos>& MesaConciliacion::NombresCampos() {
    // Names are kept in field index order, so position i names Campos[i]. IndiceDe searches them.
    static const std::array<QString, CantidadCampos> nombres = {
        QStringLiteral("IdConciliacion"), QStringLiteral("Fecha"),
        QStringLiteral("CUENTA"),         QStringLiteral("OBS"),
        QStringLiteral("FechaD"),         QStringLiteral("FechaH"),
        QStringLiteral("UNegocio")};
    return nombres;
}

const std::array<QString, MesaConciliacion::CantidadCampos>& MesaConciliacion::Etiquetas() {
    // How Consultar looks up each field. "fecha" opens the date picker, a table name opens a
    // search, and an empty tag (Obs) has no lookup.
    static const std::array<QString, CantidadCampos> etiquetas = {
        QStringLiteral("TA_COMPROBANTES"),
        QStringLiteral("fecha"),
        QStringLiteral("MA_CUENTASCTE"),
        QString(),
        QStringLiteral("fecha"),
        QStringLiteral("fecha"),
        QStringLiteral("V_TA_UNIDADNEGOCIO")};
    return etiquetas;
}

// Captions of the compare check boxes. They are in the same order as CamposComparar and as the
// digits of the stored configuration string.
const std::array<QString, ComparadorListas::CantidadCampos>& MesaConciliacion::TitulosComparar() {
    static const std::array<QString, ComparadorListas::CantidadCampos> titulos = {
        QStringLiteral("Nro Socio (Tarjeta)"),
        QStringLiteral("Nro Cupon"),
        QStringLiteral("Autorizacion"),
        QStringLiteral("Importe"),
        QStringLiteral("Lote"),
        QStringLiteral("Fecha Cupon")};
    return titulos;
}

// The name is trimmed and matched without regard to case, so " fechad" gives 4. It returns -1 when
// no name matches.
int MesaConciliacion::IndiceDe(const QString& nombre) {
    for (int i = 0; i < CantidadCampos; ++i)
        if (NombresCampos()[i].compare(nombre.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Only a reference to the session is kept, so the session must outlive this object.
MesaConciliacion::MesaConciliacion(Sesion& sesion) : sesion_(sesion) {}

// Sets HayError before showing the critical message. Grabar reads that flag after GrabarCabecera
// to decide whether to reset the screen.
void MesaConciliacion::Avisar(const QString& texto) {
    HayError = true;
    sesion_.dialogos.Mensaje(texto, Vb::OkSolo | Vb::Critico, TituloOperador);
}

void MesaConciliacion::Informar(const QString& texto, const QString& titulo) {
    sesion_.dialogos.Mensaje(texto, Vb::OkSolo | Vb::Informacion, titulo);
}

// Parses the number field and truncates it toward zero, so "12.7" gives 12. Every statement and
// lookup keyed on the reconciliation uses this value.
long MesaConciliacion::Numero() const {
    return static_cast<long>(Corvane2::ValorNumerico(Campos[IdConciliacion]).ADouble());
}

// --- opening and header --------------------------------------------------------

void MesaConciliacion::Abrir() {
    Campos[FechaD] = Hoy();
    Campos[FechaH] = Hoy();
    // Inicializa empties every header field, the dates too: they take the
    // month of today once an account is validated.
    Inicializa();
    // Tolerancia is the value used in comparisons. TextoTolerancia is the editable copy that
    // GrabarConfiguracion validates and writes back.
    Tolerancia =
        Corvane2::ValorNumerico(ModGlobal::LeerParametro(sesion_, ClaveTolerancia)).ADouble();
    TextoTolerancia = QString::number(Tolerancia);
    // All compare fields stay on until LeerCamposComparar reads an account's configuration.
    CamposComparar.fill(true);
}

// Returns the screen to a blank header. It clears the fields, dates the entry today, re-enables
// the inputs, turns detail off, proposes the next free number, empties both lists and asks for
// focus on the number.
void MesaConciliacion::Inicializa() {
    for (QString& campo : Campos)
        campo.clear();
    FinalizadaEl.clear();
    Campos[Fecha] = Hoy();
    CuentaHabilitada = true;
    FechasHabilitadas = true;
    EjecutarHabilitado = true;
    DetalleOn(false);
    DescripcionCuenta = QStringLiteral("...");
    PestanaPedida = 0;
    ProponerNumero();
    PrepararLista(true, true);
    FocoPedido = IdConciliacion;
}

// Detail mode enables configuration and disables the number, and leaving it does the reverse. Both
// lists are emptied either way, and AlCambiarDetalle is called only if it is set.
void MesaConciliacion::DetalleOn(bool on) {
    DetalleActivo = on;
    ConfiguracionHabilitada = on;
    NumeroHabilitado = !on;
    PrepararLista(true, true);
    if (AlCambiarDetalle)
        AlCambiarDetalle(on);
}

// Proposes one more than the highest stored id, so a stored maximum of 41 gives 42. It stays 1
// when the recordset did not open or returned no row.
void MesaConciliacion::ProponerNumero() {
    Recordset rs;
    sesion_.db.AbrirRecordset(QStringLiteral("SELECT MAX(ID) AS ULTIMO FROM V_MV_TARJETAS_CONC"),
                              rs);
    long numero = 1;
    if (rs.State() != 0 && !rs.Eof())
        numero = static_cast<long>(Corvane2::ValorNumerico(
                                       Corvane2::ValorCampo(rs.Valor(QStringLiteral("Ultimo"))))
                                       .ADouble()) +
                 1;
    sesion_.db.CierraRecordset(rs);
    Campos[IdConciliacion] = QString::number(numero);
}

// HayError is cleared first, so it reflects only this check. Indices out of range and fields with
// no case (Obs, UNegocio) always pass.
bool MesaConciliacion::CampoValida(int campo) {
    HayError = false;
    if (campo < 0 || campo >= CantidadCampos)
        return true;
    const QString texto = Campos[campo].trimmed();
    switch (campo) {
    case IdConciliacion:
        return ValidarNumero(texto);
    case Fecha:
        return ValidarFecha(texto);
    case Cuenta:
        return ValidarCuenta(texto);
    case FechaD:
    case FechaH:
        return ValidarDesdeHasta(texto);
    default:
        return true;
    }
}

// Checks run in order: empty, then not numeric, then negative. Zero passes.
bool MesaConciliacion::ValidarNumero(const QString& texto) {
    if (texto.isEmpty()) {
        Avisar(QStringLiteral("Debe Ingresar un número de Conciliación!!!"));
        return false;
    }
    if (!EsNumero(texto)) {
        Avisar(QStringLiteral("Debe Ingresar un número!!!"));
        return false;
    }
    if (Corvane2::ValorDoble(texto) < 0) {
        Avisar(QStringLiteral("Debe Ingresar un número positivo!!!"));
        return false;
    }
    // When not saving, entering a number that is already stored loads that reconciliation into the
    // header. During Grabar this is skipped so the fields being saved are not overwritten.
    if (!Grabando &&
        sesion_.db.ExisteEnTabla(EsquemaMovimientos::TablaConciliaciones, QString::number(Numero()),
                                 QStringLiteral("ID"), nullptr, 3))
        CargarConciliacion();
    return true;
}

bool MesaConciliacion::ValidarFecha(const QString& texto) {
    if (texto.isEmpty()) {
        // An empty date is refilled with today but still reported as a failure, so the operator
        // sees the proposed value.
        Campos[Fecha] = Hoy();
        Avisar(QStringLiteral("Debe informar la fecha del Asiento Contable!!!"));
        return false;
    }
    if (!Corvane2::EsFecha(texto)) {
        Avisar(QStringLiteral("La Fecha Ingresada no es válida!!!"));
        return false;
    }
    return true;
}

bool MesaConciliacion::ValidarCuenta(const QString& texto) {
    if (texto.isEmpty()) {
        DescripcionCuenta = QStringLiteral("...");
        Avisar(QStringLiteral("Debe informar una Cuenta"));
        return false;
    }
    // The code is passed to the lookup, and the code it leaves is what gets stored in the field.
    QString codigo = texto;
    Recordset rs;
    bool porOpcional = false;
    if (!ModGlobal::BuscarCuenta(sesion_, codigo, &rs, true, porOpcional)) {
        sesion_.db.CierraRecordset(rs);
        Avisar(QStringLiteral("Cuenta Inexistente..."));
        return false;
    }
    Campos[Cuenta] = codigo;
    // Any non-zero Titulo marks a heading account, which is rejected.
    const bool titulo = Corvane2::ValorNumerico(
                            Corvane2::ValorCampo(rs.Valor(QStringLiteral("Titulo")))) != Moneda();
    const QString descripcion = Corvane2::ValorCampo(rs.Valor(QStringLiteral("Descripcion")));
    sesion_.db.CierraRecordset(rs);
    if (titulo) {
        Avisar(QStringLiteral("Es Cuenta Titulo\r\nLa Cuenta no es correcta!!"));
        return false;
    }
    // While saving, only the checks matter. The description, detail mode and dates are left as
    // they are.
    if (Grabando)
        return true;
    DescripcionCuenta = descripcion;
    // Detail is turned on, and the account's compare configuration read, only outside
    // EjecutarConsulta. DetalleOn would empty the lists and reading the configuration would reset
    // the compare fields.
    if (!ConsultaEjecutada) {
        DetalleOn(true);
        LeerCamposComparar();
    }
    const QDate hoy = QDate::currentDate();
    const QString mesAnio =
        QStringLiteral("%1/%2").arg(hoy.month(), 2, 10, QLatin1Char('0')).arg(hoy.year());
    // Blank dates become the current month. In month 3, FechaD becomes "01/03/" plus the year and
    // FechaH takes the day from UltimoDiaMes(3).
    if (Campos[FechaD].trimmed().isEmpty())
        Campos[FechaD] = QStringLiteral("01/") + mesAnio;
    if (Campos[FechaH].trimmed().isEmpty())
        Campos[FechaH] = QStringLiteral("%1/").arg(Corvane2::UltimoDiaMes(hoy.month()), 2, 10,
                                                   QLatin1Char('0')) +
                         mesAnio;
    return true;
}

// Serves both FechaD and FechaH and checks only the text it is given. While saving, both dates
// pass unchecked.
bool MesaConciliacion::ValidarDesdeHasta(const QString& texto) {
    if (Grabando)
        return true;
    if (texto.isEmpty()) {
        Avisar(QStringLiteral("Debe informar las Fecha Desde-Hasta"));
        return false;
    }
    if (!Corvane2::EsFecha(texto)) {
        Avisar(QStringLiteral("Fecha incorrecta..."));
        return false;
    }
    return true;
}

// Stops at the first failing field in index order, so only one message shows. The number is
// checked first, and it may load a stored reconciliation that fills Cuenta before Cuenta is
// checked.
bool MesaConciliacion::DatosValidos() {
    for (int campo = 0; campo < CantidadCampos; ++campo)
        if (!CampoValida(campo))
            return false;
    return true;
}

void MesaConciliacion::CargarConciliacion() {
    Recordset rs;
    // ORDER BY FECHA DESC makes the first row the newest for this id.
    sesion_.db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_TARJETAS_CONC WHERE ID= '") +
                                  QString::number(Numero()) +
                                  QStringLiteral("' ORDER BY FECHA  DESC"),
                              rs);
    if (rs.State() != 0 && !rs.Eof()) {
        // A loaded reconciliation keeps its number and account fixed, while its dates stay
        // editable.
        NumeroHabilitado = false;
        Campos[Cuenta] = Corvane2::ValorCampo(rs.Valor(QStringLiteral("Cuenta")));
        CuentaHabilitada = false;
        FechasHabilitadas = true;
        // Observations and the finalised stamp are read before the recordset is closed. Obs is
        // written only after the account check.
        const QString observaciones =
            Corvane2::ValorCampo(rs.Valor(QStringLiteral("Observaciones")));
        FinalizadaEl = Corvane2::ValorCampo(rs.Valor(QStringLiteral("FHFINALIZADA"))).trimmed();
        sesion_.db.CierraRecordset(rs);
        // Running the account check fills in the description and any blank dates, and outside a
        // query it turns detail on.
        CampoValida(Cuenta);
        NumeroHabilitado = false;
        Campos[Obs] = observaciones;
        FocoPedido = Fecha;
    }
    sesion_.db.CierraRecordset(rs);
}

// Each character of the stored string switches one field, at the same position. "101100" turns on
// fields 0, 2 and 3. A missing position or a non-digit turns its field off. A blank string keeps
// all fields on.
void MesaConciliacion::LeerCamposComparar() {
    CamposComparar.fill(true);
    const QString configuracion =
        ModGlobal::LeerParametro(sesion_, Campos[Cuenta] + SufijoConfiguracion);
    if (configuracion.trimmed().isEmpty())
        return;
    for (int i = 0; i < ComparadorListas::CantidadCampos; ++i)
        CamposComparar[i] = i < configuracion.size() && configuracion.at(i).digitValue() > 0;
}

// Writes the compare marks as a string of '1' and '0', which LeerCamposComparar reads back.
// Tolerance text that is not numeric is stored as "0", and Tolerancia is parsed again so the value
// in memory matches the stored one.
void MesaConciliacion::GrabarConfiguracion() {
    QString configuracion;
    for (const bool marcado : CamposComparar)
        configuracion += marcado ? QLatin1Char('1') : QLatin1Char('0');
    ModGlobal::GrabarParametro(sesion_, Campos[Cuenta] + SufijoConfiguracion, configuracion, {},
                               false, GrupoParametros);
    if (!EsNumero(TextoTolerancia))
        TextoTolerancia = QStringLiteral("0");
    ModGlobal::GrabarParametro(sesion_, ClaveTolerancia, TextoTolerancia, {}, false,
                               GrupoParametros);
    Tolerancia = Corvane2::ValorNumerico(TextoTolerancia).ADouble();
    Informar(QStringLiteral("La configuración se guardó correctamente."));
    // Returns to the first tab.
    PestanaPedida = 0;
}

// Text values pass through LiteralSql::Comillas before being spliced into the statements. A new
// number is inserted with the current user as holder. A stored number with no holder is claimed
// and its observations and date are updated, unless it is finalised. A number held by another user
// only brings a warning. A number held by the current user gets no write.
void MesaConciliacion::GrabarCabecera() {
    const QString numero = QString::number(Numero());
    const QString cuenta = LiteralSql::Comillas(Campos[Cuenta].trimmed());
    const QString obs = LiteralSql::Comillas(Campos[Obs]);
    const QString fecha = LiteralSql::Comillas(Campos[Fecha].trimmed());
    const QString usuario = LiteralSql::Comillas(sesion_.gUsuarioLogeado);
    Recordset rs;
    if (!sesion_.db.ExisteEnTabla(EsquemaMovimientos::TablaConciliaciones, numero,
                                  QStringLiteral("ID"), &rs, 3)) {
        sesion_.db.CierraRecordset(rs);
        sesion_.db.EjecutaConsultaSQL(
            QStringLiteral("INSERT INTO V_MV_TARJETAS_CONC (ID,CUENTA,FECHA,USUARIO,OBSERVACIONES) "
                           "VALUES ('") +
            numero + QStringLiteral("','") + cuenta + QStringLiteral("','") + fecha +
            QStringLiteral("','") + usuario + QStringLiteral("','") + obs + QStringLiteral("')"));
        return;
    }
    const QString titular = Corvane2::ValorCampo(rs.Valor(QStringLiteral("Usuario"))).trimmed();
    const bool finalizada =
        !Corvane2::ValorCampo(rs.Valor(QStringLiteral("FHFINALIZADA"))).trimmed().isEmpty();
    sesion_.db.CierraRecordset(rs);
    if (titular.isEmpty()) {
        // A finalised reconciliation is only listed: its header stays as it is.
        if (finalizada)
            return;
        sesion_.db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_MV_TARJETAS_CONC SET USUARIO = '") +
                                      usuario + QStringLiteral("', OBSERVACIONES = '") + obs +
                                      QStringLiteral("', FECHA='") + fecha +
                                      QStringLiteral("' WHERE ID = ") + numero);
        return;
    }
    if (titular.compare(sesion_.gUsuarioLogeado, Qt::CaseInsensitive) != 0)
        Informar(QStringLiteral("La conciliación número ") + numero +
                 QStringLiteral(" está siendo utilizada por el usuario ") + titular +
                 QStringLiteral("\r\nSi realiza alguna modificación puede ocacionar "
                                "inconsistencia en los datos ingresados."));
}

// The stamp is read from the database on every call, so a finalisation made at another station is
// seen. A blank stamp means the reconciliation is still open.
bool MesaConciliacion::Finalizada(bool avisar) {
    const QString fin =
        sesion_.db.DatosTabla(EsquemaMovimientos::TablaConciliaciones, QString::number(Numero()),
                              QStringLiteral("FHFINALIZADA"), QStringLiteral("ID"), 3);
    if (fin.trimmed().isEmpty())
        return false;
    // Finalised meanwhile by another station: shown as such from now on.
    if (DetalleActivo)
        FinalizadaEl = fin.trimmed();
    if (avisar)
        sesion_.dialogos.Mensaje(QStringLiteral("La conciliación número ") +
                                     QString::number(Numero()) +
                                     QStringLiteral(" está finalizada y no puede modificarse."),
                                 Vb::OkSolo | Vb::Exclamacion, QStringLiteral("Aviso al Usuario"));
    return true;
}

// Returns nullopt when the index is out of range, when the field has no lookup, or when the date
// picker is cancelled. A picked date comes back as dd/MM/yyyy.
std::optional<QString> MesaConciliacion::Consultar(int campo) {
    if (campo < 0 || campo >= CantidadCampos)
        return std::nullopt;
    const QString etiqueta = Etiquetas()[campo];
    if (etiqueta.trimmed().isEmpty())
        return std::nullopt;
    if (etiqueta == QLatin1String("fecha")) {
        const auto fecha = sesion_.dialogos.ElegirFecha(Corvane2::LeerFecha(Campos[campo]));
        if (!fecha)
            return std::nullopt;
        return fecha->toString(QStringLiteral("dd/MM/yyyy"));
    }
    Lib_ClsCons3& consultas = Consultas(sesion_);
    consultas.Checks = false;
    // The account search lists only non-heading accounts whose payment medium is 'TJ'. A
    // business-unit search returns the CODIGO column.
    if (etiqueta == QLatin1String("MA_CUENTASCTE")) {
        consultas.CampoDevuelto.clear();
        consultas.ConsultaSearch(QStringLiteral("MA_CUENTAS"),
                                 QStringLiteral(" titulo=0 AND MEDIODEPAGO = 'TJ' "));
    } else if (etiqueta == QLatin1String("V_TA_UNIDADNEGOCIO")) {
        consultas.CampoDevuelto = QStringLiteral("CODIGO");
        consultas.ConsultaSearch(etiqueta);
    } else {
        // A tag with no search here, such as the number field's, gives an empty string rather than
        // nullopt.
        return QString();
    }
    return Corvane2::ValorCampo(consultas.ValorDevuelto).trimmed();
}

// --- commands --------------------------------------------------------------------

void MesaConciliacion::EjecutarConsulta() {
    // ConsultaEjecutada is set before validating so ValidarCuenta neither clears the lists nor
    // resets the compare fields. CargarLista sets it back to false. The execute button stays off
    // until loading ends or validation fails.
    EjecutarHabilitado = false;
    ConsultaEjecutada = true;
    Grabando = false;
    if (!DatosValidos()) {
        ConsultaEjecutada = false;
        EjecutarHabilitado = true;
        return;
    }
    GrabarCabecera();
    // Each side is loaded on its own, because WhereAdic picks the movement type from the first
    // flag that is true.
    CargarLista(true, false);
    CargarLista(false, true);
}

void MesaConciliacion::Grabar() {
    // Grabando changes the validators. The number does not load a stored reconciliation, the
    // account check stops after its checks, and the dates are not checked.
    Grabando = true;
    if (!DatosValidos()) {
        Grabando = false;
        return;
    }
    Grabando = false;
    if (Finalizada(true)) {
        FocoPedido = IdConciliacion;
        return;
    }
    GrabarCabecera();
    // The screen resets only if no warning was raised while the header was written.
    if (!HayError)
        Inicializa();
    FocoPedido = IdConciliacion;
}

// Clears the holder so another station can claim the number, then blanks the screen.
void MesaConciliacion::Cancelar() {
    sesion_.db.EjecutaConsultaSQL(
        QStringLiteral("UPDATE V_MV_TARJETAS_CONC SET USUARIO='' WHERE ID=") +
        QString::number(Numero()));
    Inicializa();
    FocoPedido = IdConciliacion;
}

// After confirmation, and only while not finalised, three steps run in one transaction. Movements
// pointing at this reconciliation's detail rows are released, the detail rows are deleted, then
// the header is deleted. Movements go first because their subquery needs the detail rows.
void MesaConciliacion::Borrar() {
    const QString numero = QString::number(Numero());
    if (sesion_.dialogos.Mensaje(
            QStringLiteral("¿Confirma la eliminación de la conciliación Nro: ") + numero +
                QStringLiteral(" ?"),
            Vb::SiNo | Vb::Pregunta, QStringLiteral("ATENCIÓN")) != Vb::Si)
        return;
    if (Finalizada(true))
        return;
    DB_Dll& db = sesion_.db;
    TransaccionConciliacion transaccion(db);
    if (!transaccion.Abierta())
        return;
    db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_MV_TARJETAS SET CONCILIACION = 0, "
                                         "CONCILIADOCON=0 WHERE CONCILIADOCON IN (SELECT ID FROM "
                                         "V_MV_TARJETASCON_DET WHERE IDCONC = ") +
                          numero + QLatin1Char(')'));
    bool ok = !HuboError(db);
    if (ok) {
        db.EjecutaConsultaSQL(QStringLiteral("DELETE V_MV_TARJETASCON_DET WHERE IDCONC = ") +
                              numero);
        ok = !HuboError(db);
    }
    // Each step runs only if the previous one left no error, and any error rolls back all of them.
    if (ok) {
        db.EjecutaConsultaSQL(QStringLiteral("DELETE V_MV_TARJETAS_CONC WHERE ID = ") + numero);
        ok = !HuboError(db);
    }
    if (ok)
        transaccion.Confirmar();
    else
        transaccion.Deshacer();
    // The screen resets whether the delete was committed or rolled back.
    Inicializa();
}

void MesaConciliacion::Finalizar() {
    // The number is taken before Grabar, because a successful Grabar resets the screen and
    // proposes a new number.
    const QString numero = Campos[IdConciliacion];
    if (sesion_.dialogos.Mensaje(
            QStringLiteral("¿Está seguro de Finalizar la Conciliación Número: ") + numero +
                QStringLiteral(
                    "?\r\nSi finaliza la conciliación no prodrá volver a modificarla.\r\n"
                    "¿Confirma?"),
            Vb::SiNo | Vb::Pregunta | Vb::BotonDefecto2, QStringLiteral("ATENCIÓN")) != Vb::Si)
        return;
    if (Finalizada(true))
        return;
    Grabar();
    long cambiadas = 0;
    // The id is normalised through a number, so "12.0" is written as 12.
    QString sentencia =
        QStringLiteral("UPDATE V_MV_TARJETAS_CONC SET FHFINALIZADA = '") +
        FechasConciliacion::FechaCorta() + QStringLiteral("' WHERE ID = '") +
        QString::number(static_cast<long>(Corvane2::ValorNumerico(numero).ADouble())) +
        QStringLiteral("'");
    sesion_.db.EjecutaConsultaSQL(sentencia, cambiadas);
    if (AlMostrarEstado)
        AlMostrarEstado();
    // The count of changed rows decides which message shows. Zero means no header row matched the
    // id.
    if (cambiadas > 0)
        Informar(QStringLiteral("La Conciliación número: ") + numero +
                 QStringLiteral(" se finalizó correctamente."));
    else
        Informar(QStringLiteral("Imposible finalizar la conciliación número: ") +
                 Campos[IdConciliacion] +
                 QStringLiteral("\r\nNo tiene ningún registro cargado!!!"));
}

void MesaConciliacion::Reporte() {
    Informar(QStringLiteral("Para visualizar la información en formato de reporte presione el "
                            "botón Reportes de la pantalla anterior."));
}

void MesaConciliacion::RegistrarSalida() {
    ModBuilders::RegistrarSalida(sesion_);
}

// --- lists -----------------------------------------------------------------------

QString MesaConciliacion::WhereAdic(bool izquierda, bool derecha) const {
    QString condicion;
    const auto y = [&condicion](const QString& conY, const QString& sinCondicion) {
        condicion += condicion.isEmpty() ? sinCondicion : conY;
    };
    const QString desde = LiteralSql::Comillas(Campos[FechaD].trimmed());
    const QString hasta = LiteralSql::Comillas(Campos[FechaH].trimmed());
    // The lower bound starts at the first second of FechaD and the upper bound ends at the last
    // second of FechaH, so both days are included.
    if (!desde.isEmpty())
        condicion = QStringLiteral(" Where FechaHORA >= '") + desde + QStringLiteral(" 00:00:00'");
    if (!hasta.isEmpty()) {
        const QString resto =
            QStringLiteral("FechaHORA <= '") + hasta + QStringLiteral(" 23:59:59'");
        y(QStringLiteral(" AND ") + resto, QStringLiteral(" Where ") + resto);
    }
    const QString cuenta = LiteralSql::Comillas(Campos[Cuenta].trimmed());
    y(QStringLiteral(" and (V_MV_TARJETAS.CUENTA = '") + cuenta + QStringLiteral("') "),
      QStringLiteral(" where (V_MV_TARJETAS.CUENTA = '") + cuenta + QStringLiteral("') "));
    if (!Campos[UNegocio].trimmed().isEmpty()) {
        // The business unit is right-aligned to width 4 before it is compared.
        const QString unidad = LiteralSql::Comillas(Corvane2::AlinearDerecha(Campos[UNegocio], 4));
        y(QStringLiteral(" and (V_MV_TARJETAS.UNEGOCIO = '") + unidad + QStringLiteral("') "),
          QStringLiteral(" where (V_MV_TARJETAS.UNEGOCIO = '") + unidad + QStringLiteral("') "));
    }
    // The type filter opens a parenthesis that the next statement closes.
    if (izquierda)
        y(QStringLiteral(" and (V_MV_TARJETAS.TIPO = 'RTA' "),
          QStringLiteral(" where (V_MV_TARJETAS.TIPO = 'RTA' "));
    else if (derecha)
        y(QStringLiteral(" and (V_MV_TARJETAS.TIPO  = 'COBR' "),
          QStringLiteral(" where (V_MV_TARJETAS.TIPO = 'COBR' "));
    condicion += QStringLiteral(") ");
    // Unless VerConciliados is set, only movements with CONCILIACION 0, NULL or 2 are listed.
    if (!VerConciliados)
        condicion +=
            (condicion.trimmed().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
            QStringLiteral(" (CONCILIACION=0 OR CONCILIACION IS NULL OR CONCILIACION =2) ");
    return condicion;
}

// Empties and refills one side, then rewrites the total texts of both lists. The left list is
// sorted on the group column so rows of one pairing sit together.
void MesaConciliacion::CargarLista(bool izquierda, bool derecha) {
    ConsultaEjecutada = false;
    const QString sentencia = QStringLiteral("SELECT * FROM V_MV_TARJETAS ") +
                              WhereAdic(izquierda, derecha) +
                              QStringLiteral("  order by  FECHAHORA");
    PrepararLista(izquierda, derecha);
    ListaConciliacion& lista = Lista(izquierda);
    CargadorLista(sesion_).Cargar(sentencia, Numero(), lista);
    // With SoloDudosos, the left list keeps only the rows that may need the operator.
    if (izquierda && SoloDudosos)
        QuitarSeguros();
    EscribirTotales();
    if (izquierda)
        Izquierda.Ordenar(ListaConciliacion::ColGrupo, true);
    ConfiguracionHabilitada = true;
    FocoListaIzquierda = true;
    EjecutarHabilitado = true;
}

// Keeps paired rows and the sales whose id is in the ambiguous set from
// EleccionCobro::VentasAmbiguas, and drops the rest. An id that is not a number parses as 0.
void MesaConciliacion::QuitarSeguros() {
    EleccionCobro::Parametros parametros;
    QString error;
    // A wrong day count is the pass's to report; the doubt is judged without it.
    if (!EleccionCobro::Leer(sesion_, parametros, error))
        parametros.DiasFecha.reset();
    const QSet<qint64> dudosos =
        EleccionCobro::VentasAmbiguas(sesion_, Campos[Cuenta].trimmed(), parametros);
    auto& filas = Izquierda.Filas;
    filas.erase(std::remove_if(filas.begin(), filas.end(),
                               [&dudosos](const FilaConciliacion& f) {
                                   return !f.Emparejada() &&
                                          !dudosos.contains(f.Id().trimmed().toLongLong());
                               }),
                filas.end());
    // The sums are recomputed from the check marks of the remaining rows, because rows were
    // removed after loading.
    Izquierda.Totalizar();
}

// A null entry skips a side that was not asked for. Both sums become zero and both total texts
// become the formatted "0".
void MesaConciliacion::PrepararLista(bool izquierda, bool derecha) {
    const QString cero = ModGlobal::FormatearNumero(sesion_, QStringLiteral("0"), -1);
    for (ListaConciliacion* lista :
         {izquierda ? &Izquierda : nullptr, derecha ? &Derecha : nullptr}) {
        if (!lista)
            continue;
        lista->Filas.clear();
        lista->SumaConciliado = Moneda();
        lista->SumaNoConciliado = Moneda();
        lista->TotalConciliado = cero;
        lista->TotalNoConciliado = cero;
    }
}

// Formats the exact sums of both lists into their texts, whichever list changed.
void MesaConciliacion::EscribirTotales() {
    for (ListaConciliacion* lista : {&Izquierda, &Derecha}) {
        lista->TotalConciliado =
            ModGlobal::FormatearNumero(sesion_, lista->SumaConciliado.Texto(), -1);
        lista->TotalNoConciliado =
            ModGlobal::FormatearNumero(sesion_, lista->SumaNoConciliado.Texto(), -1);
    }
}

void MesaConciliacion::ActualizarTotales() {
    Izquierda.Totalizar();
    Derecha.Totalizar();
    EscribirTotales();
}

// Ignores row indices out of range. Unchecking a paired row unchecks every row of its group in
// both lists, because one pairing writes the same group number on each side. Checking a row
// touches only that row.
void MesaConciliacion::MarcarFila(bool izquierda, int fila, bool marcada) {
    ListaConciliacion& lista = Lista(izquierda);
    if (fila < 0 || fila >= static_cast<int>(lista.Filas.size()))
        return;
    lista.Filas[fila].Marcada = marcada;
    const int grupo = lista.Filas[fila].Grupo();
    // A pairing is undone as a whole, so its rows leave it together.
    if (!marcada && grupo != GrupoLibre)
        for (ListaConciliacion* l : {&Izquierda, &Derecha})
            for (const int i : l->FilasDelGrupo(grupo))
                l->Filas[i].Marcada = false;
    ActualizarTotales();
}

// Compares the two "Conciliado" texts parsed back to amounts, which is why ParejaHallada writes
// the texts before calling Aplicar. Left 100.00 against right 100.03 with tolerance 0.05 passes.
// With tolerance 0 it warns and returns false.
bool MesaConciliacion::Balanceado() {
    const Moneda izquierda = Corvane2::ValorNumerico(Izquierda.TotalConciliado);
    const Moneda derecha = Corvane2::ValorNumerico(Derecha.TotalConciliado);
    const Moneda diferencia = derecha > izquierda ? derecha - izquierda : izquierda - derecha;
    if (diferencia <= Moneda::DesdeDouble(Tolerancia))
        return true;
    // The dialog title falls back to a fixed name when the application has none.
    const QString titulo = QCoreApplication::applicationName().isEmpty()
                               ? QStringLiteral("Fendral de Tarjetas")
                               : QCoreApplication::applicationName();
    sesion_.dialogos.Mensaje(QStringLiteral("El total a conciliar del lado izquierdo, no coincide, "
                                            "con el total del lado derecho!"),
                             Vb::OkSolo | Vb::Exclamacion, titulo);
    return false;
}

void MesaConciliacion::Aplicar() {
    // Inside a comparison the finalised check is skipped, because Comparar made it before
    // starting.
    if (!enComparacion_ && Finalizada(true)) {
        // The marks the operator changed were not stored: the lists show
        // what the database holds.
        CargarLista(true, false);
        CargarLista(false, true);
        return;
    }
    if (!Balanceado())
        return;
    const long numero = Numero();
    // The apply command stays disabled while the pairing is written.
    AplicarHabilitado = false;
    const bool aplicada = GrabarNuevaPareja(numero);
    AplicarHabilitado = true;
    // Pairings with unchecked rows are undone only after the new pairing succeeds. A side with no
    // new checks also counts as success, so Aplicar with only unchecks still undoes them.
    if (aplicada)
        DeshacerDesmarcadas(numero);
}

// Another station paired some of the group's movements since the lists were
// loaded: the group is refused whole and the lists show what is stored.
// Within a comparison the comparison stops first (its rows are in use).
void MesaConciliacion::RechazarTomados(const QStringList& tomados) {
    // Ids pile up across calls, so a comparison reports every refused movement at once. Comparar's
    // progress callback stops as soon as the list is not empty.
    tomados_ += tomados;
    if (enComparacion_)
        return;
    AvisarTomados();
}

// Shows the collected ids, clears them, and reloads both lists from the database.
void MesaConciliacion::AvisarTomados() {
    sesion_.dialogos.Mensaje(
        QStringLiteral("Los movimientos ") + tomados_.join(QStringLiteral(", ")) +
            QStringLiteral(" ya fueron conciliados desde otra estación.\r\nNo se aplicó el "
                           "grupo que los contiene. Las listas se cargan nuevamente."),
        Vb::OkSolo | Vb::Exclamacion, QStringLiteral("Aviso al Operador"));
    tomados_.clear();
    CargarLista(true, false);
    CargarLista(false, true);
}

// The checked rows not yet paired, on both sides, become one pairing. Rows
// take its group number only once it is written: a number shown for rows
// that were never stored would later undo somebody else's pairing.
bool MesaConciliacion::GrabarNuevaPareja(long numero) {
    std::vector<int> filasIzquierda;
    std::vector<int> filasDerecha;
    QStringList idsIzquierda;
    QStringList idsDerecha;
    for (int i = 0; i < static_cast<int>(Izquierda.Filas.size()); ++i)
        if (Izquierda.Filas[i].Marcada && !Izquierda.Filas[i].Emparejada()) {
            filasIzquierda.push_back(i);
            idsIzquierda << Izquierda.Filas[i].Id();
        }
    for (int j = 0; j < static_cast<int>(Derecha.Filas.size()); ++j)
        if (Derecha.Filas[j].Marcada && !Derecha.Filas[j].Emparejada()) {
            filasDerecha.push_back(j);
            idsDerecha << Derecha.Filas[j].Id();
        }
    // With no new check on one side there is nothing to write, and that is not treated as a
    // failure.
    if (idsIzquierda.isEmpty() || idsDerecha.isEmpty())
        return true;
    DB_Dll& db = sesion_.db;
    TransaccionConciliacion transaccion(db, enComparacion_);
    if (!transaccion.Abierta())
        return false;
    Recordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT MAX(Secuencia) as secuencia FROM V_MV_TARJETASCON_DET "
                                     "WHERE IDCONC=") +
                          QString::number(numero),
                      rs);
    // The group number is one more than the highest sequence already stored for this
    // reconciliation, so 7 gives 8. It is 1 when no row comes back.
    int secuencia = 1;
    if (rs.State() != 0 && !rs.Eof())
        secuencia =
            static_cast<int>(
                Corvane2::ValorNumerico(Corvane2::ValorCampo(rs.Valor(QStringLiteral("Secuencia"))))
                    .Diezmilesimos() /
                10000) +
            1;
    db.CierraRecordset(rs);
    const ParejaConciliacion::Resultado pareja = ParejaConciliacion::Grabar(
        db, numero, secuencia, idsIzquierda, idsDerecha, ParejaConciliacion::Forma::Mesa);
    // Movements already taken elsewhere roll back the whole group.
    if (!pareja.Tomados.isEmpty()) {
        transaccion.Deshacer();
        RechazarTomados(pareja.Tomados);
        return false;
    }
    if (!pareja.Grabada() || !transaccion.Confirmar()) {
        // The first error description is taken before the rollback and shown in the message.
        const QString motivo =
            db.gCnn().Errors.Count() > 0 ? db.gCnn().Errors.Primero().Description : QString();
        transaccion.Deshacer();
        sesion_.dialogos.Mensaje(QStringLiteral("No se pudo grabar la conciliación.\r\n") + motivo,
                                 Vb::OkSolo | Vb::Critico, QStringLiteral("Aviso al Operador"));
        return false;
    }
    // The same sequence number becomes the group of every new row on both sides, and the returned
    // detail text goes into their CONCILIADOCON cell.
    const QString& detalle = pareja.Detalle;
    for (const int i : filasIzquierda) {
        Izquierda.Filas[i].FijarGrupo(secuencia);
        Izquierda.Filas[i].Celdas[ListaConciliacion::ColConciliadoCon] = detalle;
    }
    for (const int j : filasDerecha) {
        Derecha.Filas[j].FijarGrupo(secuencia);
        Derecha.Filas[j].Celdas[ListaConciliacion::ColConciliadoCon] = detalle;
    }
    return true;
}

// Every pairing with an unchecked row is undone whole: its movements are
// released and its detail row deleted together.
void MesaConciliacion::DeshacerDesmarcadas(long numero) {
    // Collects each distinct group that has at least one unchecked row, from either list.
    std::vector<int> grupos;
    for (const ListaConciliacion* lista : {&Izquierda, &Derecha})
        for (const FilaConciliacion& fila : lista->Filas)
            if (!fila.Marcada && fila.Emparejada() &&
                std::find(grupos.begin(), grupos.end(), fila.Grupo()) == grupos.end())
                grupos.push_back(fila.Grupo());
    QStringList ajenos;
    for (const int grupo : grupos) {
        QStringList ids;
        for (const ListaConciliacion* lista : {&Izquierda, &Derecha})
            for (const int i : lista->FilasDelGrupo(grupo))
                ids << lista->Filas[i].Id();
        // Each group gets its own transaction. A group that fails is rolled back and skipped, and
        // the others still go ahead. If a transaction cannot open, the remaining groups are left
        // as they are.
        TransaccionConciliacion transaccion(sesion_.db, enComparacion_);
        if (!transaccion.Abierta())
            return;
        QStringList ajenosDelGrupo;
        if (!ParejaConciliacion::Deshacer(sesion_.db, numero, grupo, ids, ajenosDelGrupo) ||
            !transaccion.Confirmar()) {
            transaccion.Deshacer();
            continue;
        }
        ajenos += ajenosDelGrupo;
        // Freed rows return to GrupoLibre, with CONCILIADOCON "0" and no check mark, so they show
        // as unpaired.
        for (ListaConciliacion* lista : {&Izquierda, &Derecha})
            for (const int i : lista->FilasDelGrupo(grupo)) {
                FilaConciliacion& fila = lista->Filas[i];
                fila.FijarGrupo(GrupoLibre);
                fila.Celdas[ListaConciliacion::ColConciliadoCon] = QStringLiteral("0");
                fila.Marcada = false;
            }
    }
    // Totals are recomputed only when some group was found.
    if (!grupos.empty())
        ActualizarTotales();
    // Rows another station paired anew were left alone: the lists must show
    // that pairing, not a free row.
    if (!ajenos.isEmpty())
        RechazarTomados(ajenos);
}

// Checks both rows so their amounts move into the sums, and writes the total texts that Balanceado
// reads. Aplicar then stores the pair.
void MesaConciliacion::ParejaHallada(int izquierda, int derecha) {
    Izquierda.CambiarMarca(izquierda, true);
    Derecha.CambiarMarca(derecha, true);
    EscribirTotales();
    Aplicar();
}

// Refuses to run when either list is empty, when no compare field is chosen, or when the
// reconciliation is finalised.
void MesaConciliacion::Comparar() {
    if (Izquierda.Filas.empty()) {
        Informar(QStringLiteral("Imposible realizar la comparación porque la Lista Izquierda está "
                                "vacía!!!"),
                 QStringLiteral("Aviso al Operador"));
        return;
    }
    if (Derecha.Filas.empty()) {
        Informar(QStringLiteral("Imposible realizar la comparación porque la Lista Derecha está "
                                "vacía!!!"),
                 QStringLiteral("Aviso al Operador"));
        return;
    }
    if (std::none_of(CamposComparar.begin(), CamposComparar.end(), [](bool c) { return c; })) {
        Informar(QStringLiteral("Debe elegir al menos un campo a comparar en la Configuracion."),
                 QStringLiteral("Aviso al Operador"));
        return;
    }
    if (Finalizada(true))
        return;
    Dialogos& dialogos = sesion_.dialogos;
    dialogos.MostrarProgreso(QStringLiteral("Comparando"), true);
    const QString total = QString::number(Izquierda.Filas.size());
    // The pairs found share one transaction, committed at the end or on a
    // cancel; each pair is still written whole.
    TransaccionConciliacion transaccion(sesion_.db);
    if (!transaccion.Abierta()) {
        dialogos.CerrarProgreso();
        return;
    }
    // While set, Aplicar skips its finalised check and refused ids are only collected. The
    // transactions opened inside are given this flag.
    enComparacion_ = true;
    ComparadorListas comparador(Izquierda, Derecha, CamposComparar);
    // The first callback reports progress for left row i as i+1 of the left row count, and returns
    // true to stop the comparison.
    const bool terminada = comparador.Ejecutar(
        [&](int i) {
            dialogos.ProcesarEventos();
            bool cancelar = false;
            dialogos.AvanzarProgreso(cancelar, QStringLiteral("Realizando Comparación"),
                                     QStringLiteral("Por Favor Espere... ") +
                                         QString::number(i + 1) + QStringLiteral(" de ") + total,
                                     Izquierda.Filas[i].Celdas[ListaConciliacion::ColFecha]);
            // A group refused because another station took its movements
            // ends the comparison: the lists must be loaded again.
            return cancelar || !tomados_.isEmpty();
        },
        [this](int i, int j) { ParejaHallada(i, j); });
    enComparacion_ = false;
    const bool grabada = transaccion.Confirmar();
    dialogos.CerrarProgreso();
    // Movements taken elsewhere lead to a reload even after a successful commit, because the lists
    // no longer match what is stored.
    if (grabada && !tomados_.isEmpty()) {
        AvisarTomados();
        return;
    }
    tomados_.clear();
    if (!grabada) {
        // The screen must not show pairings that were never stored.
        transaccion.Deshacer();
        sesion_.dialogos.Mensaje(QStringLiteral("No se pudo grabar la comparación.\r\nLas listas "
                                                "se cargan nuevamente."),
                                 Vb::OkSolo | Vb::Critico, QStringLiteral("Aviso al Operador"));
        CargarLista(true, false);
        CargarLista(false, true);
        return;
    }
    // A cancelled comparison ends quietly after its commit, without the completion message.
    if (!terminada)
        return;
    if (AlMostrarEstado)
        AlMostrarEstado();
    Informar(QStringLiteral("Comparación Terminada!!!"));
    FocoListaIzquierda = true;
}

namespace {

// A row becomes a suggestion input built from the account, the date-time read from its date cell
// and its exact amount.
SugerenciaGrupo::Movimiento MovimientoDeFila(const FilaConciliacion& fila, const QString& cuenta) {
    return {cuenta, Corvane2::LeerFechaHora(fila.Celdas[ListaConciliacion::ColFecha]),
            fila.Importe};
}

// The rows checked by the operator and not yet stored in a pairing.
std::vector<int> MarcadasNuevas(const ListaConciliacion& lista) {
    std::vector<int> filas;
    for (int i = 0; i < static_cast<int>(lista.Filas.size()); ++i)
        if (lista.Filas[i].Marcada && !lista.Filas[i].Emparejada())
            filas.push_back(i);
    return filas;
}

} // namespace

// Clears any earlier suggestion. The finalised check runs only when the screen already knows a
// finalisation stamp.
bool MesaConciliacion::Sugerir() {
    Sugeridas.clear();
    if (!FinalizadaEl.isEmpty() && Finalizada(true))
        return false;
    const std::vector<int> izquierda = MarcadasNuevas(Izquierda);
    const std::vector<int> derecha = MarcadasNuevas(Derecha);
    // Exactly one new check is needed, counting both lists together.
    if (izquierda.size() + derecha.size() != 1) {
        Informar(QStringLiteral("Para sugerir un grupo marque un solo movimiento, en una sola de "
                                "las listas."),
                 QStringLiteral("Aviso al Operador"));
        return false;
    }
    const bool desdeIzquierda = !izquierda.empty();
    const QString cuenta = Campos[Cuenta].trimmed();
    const FilaConciliacion& marcada =
        desdeIzquierda ? Izquierda.Filas[izquierda.front()] : Derecha.Filas[derecha.front()];
    ListaConciliacion& otra = Lista(!desdeIzquierda);
    // Only rows free on the other side may join the group; their indices are
    // kept to map the answer back.
    std::vector<int> libres;
    std::vector<SugerenciaGrupo::Movimiento> movimientos;
    // Candidates are the unchecked, unpaired rows of the other list. libres maps each candidate's
    // position back to its row. With rows 0 paired, 1 free, 2 checked and 3 free, libres is {1,
    // 3}, so candidate 1 is row 3.
    for (int j = 0; j < static_cast<int>(otra.Filas.size()); ++j)
        if (!otra.Filas[j].Marcada && !otra.Filas[j].Emparejada()) {
            libres.push_back(j);
            movimientos.push_back(MovimientoDeFila(otra.Filas[j], cuenta));
        }
    const Moneda tolerancia = Moneda::DesdeDouble(Tolerancia);
    const auto grupo =
        SugerenciaGrupo::Buscar(MovimientoDeFila(marcada, cuenta), movimientos, tolerancia);
    if (!grupo) {
        // Starting from the left, the search looks for collections that add up to the coupon's
        // amount. Starting from the right, it looks for coupons.
        Informar(QStringLiteral("No se encontró ningún grupo de %1 de la cuenta %2 cuyo importe "
                                "sume %3 (tolerancia %4).")
                     .arg(desdeIzquierda ? QStringLiteral("cobros") : QStringLiteral("cupones"),
                          cuenta, ModGlobal::FormatearNumero(sesion_, marcada.Importe.Texto(), -1),
                          ModGlobal::FormatearNumero(sesion_, tolerancia.Texto(), -1)),
                 QStringLiteral("Aviso al Operador"));
        return false;
    }
    for (const int k : grupo->Filas) {
        const int fila = libres[static_cast<std::size_t>(k)];
        // Suggested rows are checked through CambiarMarca so their amounts move into the sums.
        otra.CambiarMarca(fila, true);
        Sugeridas.push_back(fila);
    }
    // True when the suggested rows are in the left list, which happens when the checked row was on
    // the right.
    SugeridasEnIzquierda = !desdeIzquierda;
    EscribirTotales();
    return true;
}
