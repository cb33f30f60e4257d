#include "ConciliacionAutomatica.h"

#include <QDateTime>
#include <QThread>
#include <algorithm>

#include "Corvane2.h"
#include "DB_Dll.h"
#include "EleccionCobro.h"
#include "EsquemaMovimientos.h"
#include "FechaSql.h"
#include "FechasConciliacion.h"
#include "LiteralSql.h"
#include "ParejaConciliacion.h"
#include "RegistroPases.h"
#include "Sesion.h"
#include "TransaccionConciliacion.h"
#include "Vb.h"

namespace {

const QString TituloAtencion = QStringLiteral("TS - ATENCION");
const QString TituloAviso = QStringLiteral("Aviso al Usuario");

bool HuboError(DB_Dll& db) {
    return db.gCnn().Errors.Count() > 0;
}

// A code as the suite's server compares it: trailing blanks do not count.
QStringView SinBlancosFinales(const QString& texto) {
    qsizetype largo = texto.size();
    while (largo > 0 && texto.at(largo - 1) == QLatin1Char(' '))
        --largo;
    return QStringView(texto).left(largo);
}

bool MismaCuenta(const QString& a, const QString& b) {
    return SinBlancosFinales(a).compare(SinBlancosFinales(b), Qt::CaseInsensitive) == 0;
}

} // namespace

ConciliacionAutomatica::ConciliacionAutomatica(Sesion& sesion, std::function<void()> recargar)
    : sesion_(sesion), recargar_(std::move(recargar)) {}

ConciliacionAutomatica::~ConciliacionAutomatica() = default;

bool ConciliacionAutomatica::Confirmar() const {
    const QString texto = QStringLiteral("Se realizará la conciliación automática.\r\n"
                                         "Valores a Comparar: Tarjeta-Fecha compra-Importe\r\n"
                                         "¿Confirma?");
    return sesion_.dialogos.Mensaje(texto, Vb::SiNo | Vb::Pregunta, TituloAtencion) == Vb::Si;
}

void ConciliacionAutomatica::Ejecutar() {
    conciliados_ = 0;
    if (!Confirmar())
        return;
    EleccionCobro::Parametros parametros;
    if (QString error; !EleccionCobro::Leer(sesion_, parametros, error)) {
        sesion_.dialogos.Mensaje(error, Vb::OkSolo | Vb::Critico, TituloAtencion);
        return;
    }
    eleccion_ = std::make_unique<EleccionCobro>(sesion_, parametros);
    registro_ = std::make_unique<RegistroPases>(sesion_);
    registro_->Iniciar(parametros.Texto());
    Dialogos& dialogos = sesion_.dialogos;
    dialogos.MostrarProgreso(QStringLiteral("Realizando el Proceso de Conciliación"), true);
    numero_ = 0;
    numeroConCabecera_ = 0;
    secuencia_ = 0;
    listaNumeros_.clear();
    largoBarra_ = 0;
    paresEnTransaccion_ = 0;
    fallaGrabacion_ = false;
    cobrosLeidos_ = false;
    pendientes_.clear();
    enGrupo_ = !unoAUno_ && sesion_.db.EscribeEnGrupo();

    const std::vector<QStringList> cuentas = CuentasConVentas();
    // Many pairs share one transaction: one commit per pair would cost a
    // disk sync each. Each pair is still whole (see GrabarPar).
    if (!IniciarTramo()) {
        dialogos.CerrarProgreso();
        AvisarFalla();
        return;
    }
    for (const QStringList& variantes : cuentas) {
        if (fallaGrabacion_)
            break;
        if (!RecorrerCuenta(variantes)) {
            VolcarGrupo();
            if (fallaGrabacion_ || !Comprometer())
                AvisarFalla();
            return;
        }
    }
    VolcarGrupo();
    dialogos.CerrarProgreso();
    if (fallaGrabacion_ || !Comprometer()) {
        AvisarFalla();
        return;
    }
    if (recargar_)
        recargar_();
    QString cierre =
        QStringLiteral("Se generaron los siguientes números de conciliación: ") + listaNumeros_;
    if (eleccion_->Ambiguos() > 0)
        cierre += QStringLiteral("\r\n") + EleccionCobro::AvisoAmbiguos(eleccion_->Ambiguos());
    dialogos.Mensaje(cierre, Vb::OkSolo | Vb::Informacion, TituloAviso);
}

// The accounts with open sales, in the order of the sale list: each one
// with the spellings it is stored with (the engine's DISTINCT folds case; a
// spelling that differs only in trailing blanks is the same account).
std::vector<QStringList> ConciliacionAutomatica::CuentasConVentas() const {
    Recordset rs;
    sesion_.db.AbrirRecordset(QStringLiteral("SELECT DISTINCT CUENTA FROM V_MV_TARJETAS WHERE "
                                             "TIPO = 'RTA' AND (CONCILIACION=0 OR CONCILIACION "
                                             "IS NULL OR CONCILIACION =2) ORDER BY CUENTA"),
                              rs);
    std::vector<QStringList> cuentas;
    for (; rs.State() != 0 && !rs.Eof(); rs.MoveNext()) {
        const QVariant valor = rs.Valor(0);
        // A missing account is kept apart from an empty one only by the
        // statement that reads it (see VentasDeCuenta).
        const QString cuenta =
            valor.isValid() && !valor.isNull() ? Corvane2::ValorCampo(valor) : CuentaNula;
        const QString comparable = cuenta == CuentaNula ? QString() : cuenta;
        if (!cuentas.empty()) {
            const QString& anterior = cuentas.back().front();
            if (MismaCuenta(comparable, anterior == CuentaNula ? QString() : anterior)) {
                cuentas.back().append(cuenta);
                continue;
            }
        }
        cuentas.push_back({cuenta});
    }
    sesion_.db.CierraRecordset(rs);
    return cuentas;
}

// The keys of one account's open sales, in order: a few bytes each,
// read through the index on the account. When the choice judges the
// account, the same read brings what it and the pass need of each sale.
std::vector<qint64> ConciliacionAutomatica::VentasDeCuenta(const QStringList& variantes,
                                                           std::vector<VentaLeida>& leidas) {
    QStringList literales;
    bool nula = false;
    for (const QString& cuenta : variantes) {
        if (cuenta == CuentaNula)
            nula = true;
        else
            literales << LiteralSql::Texto(cuenta);
    }
    QString condicion;
    if (!literales.isEmpty())
        condicion =
            QStringLiteral("CUENTA IN (") + literales.join(QLatin1Char(',')) + QLatin1Char(')');
    if (nula)
        condicion += (condicion.isEmpty() ? QString() : QStringLiteral(" OR ")) +
                     QStringLiteral("CUENTA IS NULL");
    // The choice under the company's parameters judges the account from
    // this same read (and the collections' one), not from one of its own.
    condicionCuenta_ = condicion;
    const bool juzgar = eleccion_->Necesita(variantes.front());
    Recordset rs;
    sesion_.db.AbrirRecordset(
        QStringLiteral("SELECT ID") +
            (juzgar ? QStringLiteral(", NROSOCIO, IMPORTE, FECHAHORA, CUENTA") : QString()) +
            QStringLiteral(" FROM V_MV_TARJETAS WHERE TIPO = 'RTA' AND "
                           "(CONCILIACION=0 OR CONCILIACION IS NULL OR "
                           "CONCILIACION =2) AND (") +
            condicion + QStringLiteral(") ORDER BY ID"),
        rs);
    if (juzgar)
        eleccion_->Iniciar(variantes.front());
    juzgarCuenta_ = juzgar;
    leidas.clear();
    std::vector<qint64> ids;
    for (; rs.State() != 0 && !rs.Eof(); rs.MoveNext()) {
        const qint64 id = rs.Valor(0).toLongLong();
        if (!juzgar) {
            ids.push_back(id);
            continue;
        }
        const QVariant tarjeta = rs.Valor(1);
        const QVariant importe = rs.Valor(2);
        const QVariant cuenta = rs.Valor(4);
        // Rows of one spelling share its text.
        QString nombre = Corvane2::ValorCampo(cuenta);
        if (!leidas.empty() && leidas.back().Cuenta == nombre)
            nombre = leidas.back().Cuenta;
        const std::optional<ClaveCobro> completa = EleccionCobro::ClaveCompleta(tarjeta, importe);
        // The pass looks a sale without a card up by its empty card all the
        // same; the choice counts it among none.
        leidas.push_back(
            {id, nombre, completa ? *completa : EleccionCobro::ClaveDe(tarjeta, importe)});
        // A sale without an account is not among those of the account's
        // name that its collections are read by.
        if (cuenta.isValid())
            eleccion_->Agregar(true, id, completa, rs.Valor(3));
    }
    sesion_.db.CierraRecordset(rs);
    return ids;
}

// One stretch of those sales, still open, by the range of their keys: a
// statement of one shape whatever the stretch (a list of two thousand keys
// costs more to form and run than the rows it reads). Rows of the range that
// were not among the account's open sales when it was first read are left
// to the caller to skip.
void ConciliacionAutomatica::TramoDeVentas(const std::vector<qint64>& ids, size_t desde,
                                           Recordset& ventas) const {
    const size_t hasta = std::min(ids.size(), desde + static_cast<size_t>(ventasPorTramo_));
    sesion_.db.AbrirRecordset(
        QStringLiteral("SELECT ID, CUENTA, NROSOCIO, IMPORTE FROM V_MV_TARJETAS WHERE TIPO = "
                       "'RTA' AND (CONCILIACION=0 OR CONCILIACION IS NULL OR CONCILIACION =2) "
                       "AND (") +
            condicionCuenta_ + QStringLiteral(") AND ID >= ") + QString::number(ids[desde]) +
            QStringLiteral(" AND ID <= ") + QString::number(ids[hasta - 1]) +
            QStringLiteral(" ORDER BY ID"),
        ventas);
}

// One account's open sales, a stretch at a time, so that the memory the
// pass holds does not grow with the register; when the choice judges the
// account, from the read that judged it, which holds the account whole (as
// the choice does). False when the operator cancelled.
bool ConciliacionAutomatica::RecorrerCuenta(const QStringList& variantes) {
    // The group's header must be written before the next number is taken
    // from the highest one.
    VolcarGrupo();
    if (fallaGrabacion_)
        return true;
    numero_ = NumeroSiguiente();
    secuencia_ = 0;
    std::vector<VentaLeida> leidas;
    const std::vector<qint64> ids = VentasDeCuenta(variantes, leidas);
    if (juzgarCuenta_) {
        for (const VentaLeida& venta : leidas) {
            if (fallaGrabacion_)
                break;
            if (!PasarVenta(QString::number(venta.Id), venta.Cuenta, venta.Clave))
                return false;
        }
        return true;
    }
    for (size_t desde = 0; desde < ids.size() && !fallaGrabacion_;
         desde += static_cast<size_t>(ventasPorTramo_)) {
        Recordset ventas;
        TramoDeVentas(ids, desde, ventas);
        campos_ = {ventas.IndiceCampo(QStringLiteral("Cuenta")),
                   ventas.IndiceCampo(QStringLiteral("nrosocio")),
                   ventas.IndiceCampo(QStringLiteral("Importe")),
                   ventas.IndiceCampo(QStringLiteral("ID"))};
        const auto primera = ids.cbegin() + static_cast<std::ptrdiff_t>(desde);
        const auto ultima =
            ids.cbegin() + static_cast<std::ptrdiff_t>(
                               std::min(ids.size(), desde + static_cast<size_t>(ventasPorTramo_)));
        for (; ventas.State() != 0 && !ventas.Eof() && !fallaGrabacion_; ventas.MoveNext()) {
            if (!std::binary_search(primera, ultima, ventas.Valor(campos_.Id).toLongLong()))
                continue;
            const QString cuenta = Corvane2::ValorCampo(ventas.Valor(campos_.Cuenta));
            if (!PasarVenta(Corvane2::ValorCampo(ventas.Valor(campos_.Id)), cuenta,
                            EleccionCobro::ClaveDe(ventas.Valor(campos_.Socio),
                                                   ventas.Valor(campos_.Importe)))) {
                sesion_.db.CierraRecordset(ventas);
                return false;
            }
        }
        sesion_.db.CierraRecordset(ventas);
    }
    return true;
}

bool ConciliacionAutomatica::PasarVenta(const QString& idVenta, const QString& cuenta,
                                        const ClaveCobro& clave) {
    sesion_.dialogos.ProcesarEventos();
    if (Cancelado(cuenta))
        return false;
    BuscarYGrabar(idVenta, clave, cuenta);
    // Sales without a pair hold the lock too; the pairs of a group not yet
    // written go with the stretch.
    if (fallaGrabacion_)
        return true;
    if (!enGrupo_) {
        ConfirmarTramo(0);
    } else if (TramoCumplido()) {
        VolcarGrupo();
        if (!fallaGrabacion_)
            ConfirmarTramo(0);
    }
    return true;
}

long ConciliacionAutomatica::NumeroSiguiente() const {
    Recordset rs;
    sesion_.db.AbrirRecordset(QStringLiteral("SELECT MAX(Id) as Id FROM V_MV_TARJETAS_CONC "), rs);
    long numero = 1;
    if (rs.State() != 0 && !rs.Eof())
        numero = static_cast<long>(
                     Corvane2::ValorNumerico(Corvane2::ValorCampo(rs.Valor(QStringLiteral("ID"))))
                         .ADouble()) +
                 1;
    sesion_.db.CierraRecordset(rs);
    return numero;
}

bool ConciliacionAutomatica::Cancelado(const QString& cuenta) {
    largoBarra_ = largoBarra_ + 1 > 20 ? 1 : largoBarra_ + 1;
    bool cancelar = false;
    sesion_.dialogos.AvanzarProgreso(
        cancelar,
        QStringLiteral("Conciliados: ") +
            QString::number(conciliados_ + static_cast<int>(pendientes_.size())),
        cuenta, QString(largoBarra_, QLatin1Char('|')));
    if (!cancelar)
        return false;
    sesion_.dialogos.CerrarProgreso();
    sesion_.dialogos.Mensaje(QStringLiteral("La conciliación no se concretó en su totalidad.\r\n"
                                            "Se ha cancelado la conciliación."),
                             Vb::OkSolo | Vb::Informacion, TituloAviso);
    return true;
}

// The card as the register compares it: SQLite's NOCASE folds ASCII letters
// only, and trailing blanks do not count (a store's card keeps the blanks of
// its fixed column, the issuer's is trimmed).
QString ConciliacionAutomatica::TarjetaComparable(const QString& tarjeta) {
    const auto mayuscula = [](QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); };
    const QStringView sinBlancos = SinBlancosFinales(tarjeta);
    if (std::none_of(sinBlancos.cbegin(), sinBlancos.cend(), mayuscula))
        return sinBlancos.size() == tarjeta.size() ? tarjeta : sinBlancos.toString();
    QString plegada = sinBlancos.toString();
    for (QChar& c : plegada) {
        if (mayuscula(c))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return plegada;
}

// One read of the account's open collections instead of one search per sale:
// the same collection is taken (the oldest of those that match), and the
// pass is as fast with a hundred thousand sales as with a hundred.
void ConciliacionAutomatica::LeerCobros(const QString& cuenta) {
    cobros_.clear();
    cuentaDeCobros_ = cuenta;
    cobrosLeidos_ = true;
    const bool juzgar = juzgarCuenta_;
    juzgarCuenta_ = false;
    Recordset rs;
    sesion_.db.AbrirRecordset(
        QStringLiteral("SELECT ID, NROSOCIO, IMPORTE") +
            (juzgar ? QStringLiteral(", FECHAHORA") : QString()) +
            QStringLiteral(" FROM V_MV_TARJETAS WHERE CUENTA = '") + LiteralSql::Comillas(cuenta) +
            QStringLiteral("' AND Tipo='COBR' AND (CONCILIACION=0 OR CONCILIACION IS NULL OR "
                           "CONCILIACION=2) ORDER BY ID"),
        rs);
    const int id = rs.IndiceCampo(QStringLiteral("ID"));
    const int socio = rs.IndiceCampo(QStringLiteral("NROSOCIO"));
    const int importe = rs.IndiceCampo(QStringLiteral("IMPORTE"));
    while (rs.State() != 0 && !rs.Eof()) {
        const QVariant tarjeta = rs.Valor(socio);
        const QVariant monto = rs.Valor(importe);
        const qint64 cobro = rs.Valor(id).toLongLong();
        // A missing card or amount equals nothing, as in a comparison.
        const std::optional<ClaveCobro> clave = EleccionCobro::ClaveCompleta(tarjeta, monto);
        if (clave)
            cobros_[*clave].push_back(cobro);
        if (juzgar)
            eleccion_->Agregar(false, cobro, clave, rs.Valor(3));
        rs.MoveNext();
    }
    sesion_.db.CierraRecordset(rs);
    if (juzgar)
        eleccion_->Juzgar();
}

void ConciliacionAutomatica::BuscarYGrabar(const QString& idVenta, const ClaveCobro& clave,
                                           const QString& cuenta) {
    if (!cobrosLeidos_ || !MismaCuenta(cuenta, cuentaDeCobros_))
        LeerCobros(cuenta);
    const auto hallado = cobros_.find(clave);
    if (hallado == cobros_.end() || hallado->empty())
        return;
    if (!enGrupo_) {
        GrabarUnoAUno(cuenta, clave, idVenta);
        return;
    }
    const auto elegido = eleccion_->Elegir(*hallado, idVenta.toLongLong());
    if (!elegido)
        return;
    const auto cobro = hallado->begin() + static_cast<std::ptrdiff_t>(*elegido);
    pendientes_.push_back({idVenta, *cobro, clave});
    hallado->erase(cobro);
    cuentaPendiente_ = cuenta;
    const int enCurso = paresEnTransaccion_ + static_cast<int>(pendientes_.size());
    if (static_cast<int>(pendientes_.size()) >= paresPorGrupo_ || enCurso >= paresPorTramo_ ||
        TramoCumplido())
        VolcarGrupo();
}

void ConciliacionAutomatica::GrabarUnoAUno(const QString& cuenta, const ClaveCobro& clave,
                                           const QString& idVenta) {
    const auto hallado = cobros_.find(clave);
    if (hallado == cobros_.end())
        return;
    while (!hallado->empty() && !fallaGrabacion_) {
        const auto elegido = eleccion_->Elegir(*hallado, idVenta.toLongLong());
        if (!elegido)
            return;
        const auto cobro = hallado->begin() + static_cast<std::ptrdiff_t>(*elegido);
        const QString idCobro = QString::number(*cobro);
        switch (GrabarPar(cuenta, idVenta, idCobro)) {
        case Par::Grabado:
            hallado->erase(cobro);
            ConfirmarTramo();
            return;
        case Par::CobroTomado:
            // Another station took that collection: the next one that
            // matches may still pair with this sale.
            hallado->erase(cobro);
            continue;
        case Par::VentaTomada:
        case Par::Fallido:
            return;
        }
    }
}

void ConciliacionAutomatica::VolcarGrupo() {
    if (pendientes_.empty())
        return;
    if (fallaGrabacion_) {
        // The stretch under way is not committed: nothing more is written.
        pendientes_.clear();
        return;
    }
    const Grupo resultado = GrabarGrupo(cuentaPendiente_);
    const std::vector<ParPendiente> pares = std::move(pendientes_);
    pendientes_.clear();
    switch (resultado) {
    case Grupo::Grabado:
        ConfirmarTramo(static_cast<int>(pares.size()));
        return;
    case Grupo::Fallido:
        fallaGrabacion_ = true;
        return;
    case Grupo::Tomado:
        break;
    }
    // The collections go back as they were before the group's first sale,
    // and each sale is tried again on its own: a movement another station
    // took is then met pair by pair, as on the embedded engine.
    for (auto par = pares.rbegin(); par != pares.rend(); ++par) {
        auto& cola = cobros_[par->Clave];
        cola.insert(std::lower_bound(cola.begin(), cola.end(), par->Cobro), par->Cobro);
    }
    for (const ParPendiente& par : pares) {
        if (fallaGrabacion_)
            return;
        if (!cobrosLeidos_)
            LeerCobros(cuentaPendiente_);
        GrabarUnoAUno(cuentaPendiente_, par.Clave, par.Venta);
    }
}

// The header of the current number, unless it is there already: whether it
// was written now, nothing when the insert failed. Once this pass has seen
// the header of the current number it need not ask again for each pair.
std::optional<bool> ConciliacionAutomatica::EscribirCabecera(const QString& cuenta) {
    DB_Dll& db = sesion_.db;
    const QString numero = QString::number(numero_);
    if (numero_ == numeroConCabecera_ || db.ExisteEnTabla(EsquemaMovimientos::TablaConciliaciones,
                                                          numero, QStringLiteral("ID"), nullptr, 3))
        return false;
    db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO V_MV_TARJETAS_CONC (ID,CUENTA,FECHA) "
                                         "VALUES(") +
                          numero + QStringLiteral(",'") + LiteralSql::Comillas(cuenta) +
                          QStringLiteral("','") + FechasConciliacion::FechaCorta() +
                          QStringLiteral("')"));
    if (HuboError(db))
        return std::nullopt;
    return true;
}

// The group's header when needed, its detail rows in one statement, then
// its movements in another, each only while still open: all under one
// savepoint, so that the group is written whole or undone whole.
ConciliacionAutomatica::Grupo ConciliacionAutomatica::GrabarGrupo(const QString& cuenta) {
    DB_Dll& db = sesion_.db;
    TransaccionConciliacion punto(db, true);
    if (!punto.Abierta())
        return Grupo::Fallido;
    const QString numero = QString::number(numero_);
    const std::optional<bool> cabeceraNueva = EscribirCabecera(cuenta);
    if (!cabeceraNueva)
        return Grupo::Fallido;
    const int cantidad = static_cast<int>(pendientes_.size());
    GrupoFilas detalles;
    detalles.Tabla = EsquemaMovimientos::TablaDetalleConciliacion;
    detalles.Columnas = {QStringLiteral("IDCONC"), QStringLiteral("SECUENCIA"),
                         QStringLiteral("IZQUIERDA"), QStringLiteral("DERECHA")};
    detalles.Devueltas = {QStringLiteral("ID"), QStringLiteral("SECUENCIA")};
    detalles.Filas.reserve(pendientes_.size());
    for (int i = 0; i < cantidad; ++i) {
        const ParPendiente& par = pendientes_[static_cast<size_t>(i)];
        detalles.Filas.push_back({QVariant(static_cast<qlonglong>(numero_)),
                                  QVariant(secuencia_ + 1 + i), QVariant(par.Venta),
                                  QVariant(QString::number(par.Cobro))});
    }
    const auto escritos = db.EscribirGrupo(detalles);
    if (!escritos || static_cast<int>(escritos->Filas.size()) != cantidad)
        return Grupo::Fallido;
    // Each detail row is known by its sequence, unique within the group.
    std::vector<qint64> detalle(static_cast<size_t>(cantidad), 0);
    for (const auto& fila : escritos->Filas) {
        const qint64 posicion = fila.value(1).toLongLong() - secuencia_ - 1;
        if (posicion < 0 || posicion >= cantidad)
            return Grupo::Fallido;
        detalle[static_cast<size_t>(posicion)] = fila.value(0).toLongLong();
    }
    GrupoFilas marcas;
    marcas.Tipo = GrupoFilas::Orden::Actualizar;
    marcas.Tabla = EsquemaMovimientos::TablaMovimientos;
    marcas.Columnas = {QStringLiteral("ID"), QStringLiteral("CONCILIADOCON")};
    marcas.Fijas = {QStringLiteral("CONCILIACION"), QStringLiteral("FhConciliacion")};
    const QString ahora = ParejaConciliacion::Ahora();
    marcas.ValoresFijos = {QVariant(1), QVariant(FechaSql::Iso(ahora).value_or(ahora))};
    marcas.Condicion = ParejaConciliacion::CondicionAbierto();
    marcas.Devueltas = {QStringLiteral("ID")};
    marcas.Filas.reserve(2 * pendientes_.size());
    for (int i = 0; i < cantidad; ++i) {
        const ParPendiente& par = pendientes_[static_cast<size_t>(i)];
        const QVariant det(static_cast<qlonglong>(detalle[static_cast<size_t>(i)]));
        marcas.Filas.push_back({QVariant(par.Venta.toLongLong()), det});
        marcas.Filas.push_back({QVariant(static_cast<qlonglong>(par.Cobro)), det});
    }

    const auto marcados = db.EscribirGrupo(marcas);
    if (!marcados)
        return Grupo::Fallido;
    if (static_cast<int>(marcados->Filas.size()) != 2 * cantidad) {
        punto.Deshacer();
        return Grupo::Tomado;
    }
    if (!punto.Confirmar())
        return Grupo::Fallido;
    numeroConCabecera_ = numero_;
    secuencia_ += cantidad;
    conciliados_ += cantidad;
    const auto [primero, ultimo] = std::minmax_element(detalle.cbegin(), detalle.cend());
    registro_->Anotar(numero_, *primero, *ultimo, cantidad);
    const QString marca = QStringLiteral("-> ") + numero;
    if (*cabeceraNueva && !listaNumeros_.contains(marca, Qt::CaseInsensitive))
        listaNumeros_ += QStringLiteral("\r\n") + marca;
    return Grupo::Grabado;
}

// One pair: header when needed, then the detail with its movements, all
// under one savepoint. A movement another station paired meanwhile undoes
// the pair whole (the header written for it too, so the number is not
// consumed by a reconciliation without pairs) and the pass goes on; any
// other failure stops the pass.
ConciliacionAutomatica::Par ConciliacionAutomatica::GrabarPar(const QString& cuenta,
                                                              const QString& idVenta,
                                                              const QString& idCobro) {
    DB_Dll& db = sesion_.db;
    TransaccionConciliacion punto(db, true);
    if (!punto.Abierta()) {
        fallaGrabacion_ = true;
        return Par::Fallido;
    }
    const QString numero = QString::number(numero_);
    const int secuencia = secuencia_ + 1;
    const std::optional<bool> cabeceraNueva = EscribirCabecera(cuenta);
    if (!cabeceraNueva) {
        fallaGrabacion_ = true;
        return Par::Fallido;
    }
    const ParejaConciliacion::Resultado pareja = ParejaConciliacion::Grabar(
        db, numero_, secuencia, {idVenta}, {idCobro}, ParejaConciliacion::Forma::Automatica);
    if (!pareja.Tomados.isEmpty()) {
        punto.Deshacer();
        return pareja.Tomados.contains(idVenta) ? Par::VentaTomada : Par::CobroTomado;
    }
    if (!pareja.Grabada() || !punto.Confirmar()) {
        fallaGrabacion_ = true;
        return Par::Fallido;
    }
    numeroConCabecera_ = numero_;
    secuencia_ = secuencia;
    const QString marca = QStringLiteral("-> ") + numero;
    if (*cabeceraNueva && !listaNumeros_.contains(marca, Qt::CaseInsensitive))
        listaNumeros_ += QStringLiteral("\r\n") + marca;
    ++conciliados_;
    registro_->Anotar(numero_, pareja.Detalle.toLongLong(), pareja.Detalle.toLongLong());
    return Par::Grabado;
}

bool ConciliacionAutomatica::IniciarTramo() {
    if (ceder_) {
        // The station that waited retries within a tenth of a second: it
        // gets the lock before this pass asks for it again.
        ceder_ = false;
        QThread::msleep(MilisegundosParaCeder);
    }
    enTransaccion_ = sesion_.db.IniciarTransaccion();
    tramo_.start();
    tramoCumplido_ = false;
    inicioTramo_ = QDateTime::currentMSecsSinceEpoch();
    revisarEn_ = MilisegundosEntreRevisiones;
    // Between two stretches another station may have taken the number this
    // pass meant for an account it has not yet written a header for.
    if (enTransaccion_ && numero_ != 0 && numero_ != numeroConCabecera_)
        numero_ = NumeroSiguiente();
    return enTransaccion_;
}

bool ConciliacionAutomatica::Comprometer() {
    if (!enTransaccion_)
        return false;
    // The run's record goes with the pairs it counts.
    if (registro_ && !registro_->Guardar())
        return false;
    enTransaccion_ = !sesion_.db.gCnn().CommitTrans();
    return !enTransaccion_;
}

// Whether the stretch under way should end now: another station waits for
// the lock, or the stretch has grown as long as it may.
bool ConciliacionAutomatica::TramoCumplido() {
    const qint64 transcurrido = tramo_.elapsed();
    if (tramoCumplido_ || transcurrido < revisarEn_)
        return tramoCumplido_;
    revisarEn_ = transcurrido + MilisegundosEntreRevisiones;
    const std::optional<bool> espera = sesion_.db.gCnn().OtroEsperoDesde(inicioTramo_);
    if (!espera) {
        tramoCumplido_ = transcurrido >= MilisegundosPorTransaccion;
    } else if (*espera) {
        ceder_ = true;
        tramoCumplido_ = true;
    } else {
        tramoCumplido_ = transcurrido >= MilisegundosMaximosPorTransaccion;
    }
    return tramoCumplido_;
}

void ConciliacionAutomatica::ConfirmarTramo(int pares) {
    paresEnTransaccion_ += pares;
    if (paresEnTransaccion_ < paresPorTramo_ && !TramoCumplido())
        return;
    paresEnTransaccion_ = 0;
    cobrosLeidos_ = false;
    if (!Comprometer() || !IniciarTramo())
        fallaGrabacion_ = true;
}

// A commit that failed must not end in the list of numbers as if they were
// stored: what the last confirmed stretch held is kept, the rest is gone.
void ConciliacionAutomatica::AvisarFalla() {
    if (enTransaccion_)
        sesion_.db.gCnn().RollbackTrans();
    enTransaccion_ = false;
    sesion_.dialogos.Mensaje(QStringLiteral("No se pudo grabar la conciliación automática.\r\n"
                                            "Se conservan los pares grabados antes de la falla."),
                             Vb::OkSolo | Vb::Critico, TituloAtencion);
}
