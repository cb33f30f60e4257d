#include "ConciliacionAutomatica.h"

#include "Corvane2.h"
#include "DB_Dll.h"
#include "EsquemaMovimientos.h"
#include "FechasConciliacion.h"
#include "LiteralSql.h"
#include "ParejaConciliacion.h"
#include "Sesion.h"
#include "Vb.h"

namespace {

const QString TituloAtencion = QStringLiteral("TS - ATENCION");
const QString TituloAviso = QStringLiteral("Aviso al Usuario");

bool HuboError(DB_Dll& db) {
    return db.gCnn().Errors.Count() > 0;
}

} // namespace

ConciliacionAutomatica::ConciliacionAutomatica(Sesion& sesion, std::function<void()> recargar)
    : sesion_(sesion), recargar_(std::move(recargar)) {}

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
    Dialogos& dialogos = sesion_.dialogos;
    dialogos.MostrarProgreso(QStringLiteral("Realizando el Proceso de Conciliación"), true);
    numero_ = 0;
    numeroConCabecera_ = 0;
    secuencia_ = 0;
    listaNumeros_.clear();
    largoBarra_ = 0;
    paresEnTransaccion_ = 0;

    Recordset ventas;
    sesion_.db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_TARJETAS WHERE TIPO = 'RTA' AND "
                                             "(CONCILIACION=0 OR CONCILIACION IS NULL OR "
                                             "CONCILIACION =2) ORDER BY CUENTA"),
                              ventas);
    // Many pairs share one transaction: one commit per pair would cost a
    // disk sync each. Each pair is still whole (see GrabarPar).
    sesion_.db.gCnn().BeginTrans();
    QString cuentaAnterior;
    bool primera = true;
    while (ventas.State() != 0 && !ventas.Eof()) {
        const QString cuenta = Corvane2::ValorCampo(ventas.Valor(QStringLiteral("Cuenta")));
        if (primera || cuenta.compare(cuentaAnterior, Qt::CaseInsensitive) != 0) {
            numero_ = NumeroSiguiente();
            secuencia_ = 0;
            primera = false;
        }
        dialogos.ProcesarEventos();
        if (Cancelado(cuenta)) {
            sesion_.db.gCnn().CommitTrans();
            sesion_.db.CierraRecordset(ventas);
            return;
        }
        BuscarYGrabar(ventas, cuenta);
        cuentaAnterior = cuenta;
        ventas.MoveNext();
    }
    sesion_.db.gCnn().CommitTrans();
    sesion_.db.CierraRecordset(ventas);
    dialogos.CerrarProgreso();
    if (recargar_)
        recargar_();
    dialogos.Mensaje(QStringLiteral("Se generaron los siguientes números de conciliación: ") +
                         listaNumeros_,
                     Vb::OkSolo | Vb::Informacion, TituloAviso);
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
        cancelar, QStringLiteral("Conciliados: ") + QString::number(conciliados_), cuenta,
        QString(largoBarra_, QLatin1Char('|')));
    if (!cancelar)
        return false;
    sesion_.dialogos.CerrarProgreso();
    sesion_.dialogos.Mensaje(QStringLiteral("La conciliación no se concretó en su totalidad.\r\n"
                                            "Se ha cancelado la conciliación."),
                             Vb::OkSolo | Vb::Informacion, TituloAviso);
    return true;
}

void ConciliacionAutomatica::BuscarYGrabar(const Recordset& venta, const QString& cuenta) {
    const QString tarjeta = Corvane2::ValorCampo(venta.Valor(QStringLiteral("nrosocio")));
    const Moneda importe =
        Corvane2::ValorNumerico(Corvane2::ValorCampo(venta.Valor(QStringLiteral("Importe"))));
    const QString condicion =
        QStringLiteral(" Cuenta ='") + LiteralSql::Comillas(cuenta) +
        QStringLiteral("' and NroSocio='") + LiteralSql::Comillas(tarjeta) +
        QStringLiteral("' and Importe=") +
        sesion_.db.SQLValue(QVariant::fromValue(importe), QStringLiteral("@")) +
        QStringLiteral(" and Tipo='COBR' and (CONCILIACION=0 OR CONCILIACION IS NULL OR "
                       "CONCILIACION=2)");
    Recordset cobro;
    const bool hallado = sesion_.db.ExisteEnTabla(EsquemaMovimientos::TablaMovimientos, cuenta,
                                                  QStringLiteral("CUENTA"), &cobro, 8, condicion);
    if (hallado && cobro.State() != 0 && !cobro.Eof()) {
        const QString idVenta = Corvane2::ValorCampo(venta.Valor(QStringLiteral("ID")));
        const QString idCobro = Corvane2::ValorCampo(cobro.Valor(QStringLiteral("ID")));
        if (GrabarPar(cuenta, idVenta, idCobro))
            ConfirmarTramo();
    }
    sesion_.db.CierraRecordset(cobro);
}

// One pair: header when needed, then the detail with its movements. Should
// the detail fail, a header written for it goes too, so the number is not
// consumed by a reconciliation without pairs.
bool ConciliacionAutomatica::GrabarPar(const QString& cuenta, const QString& idVenta,
                                       const QString& idCobro) {
    DB_Dll& db = sesion_.db;
    const QString numero = QString::number(numero_);
    const int secuencia = secuencia_ + 1;
    bool cabeceraNueva = false;
    // Once this pass has seen the header of the current number it need not
    // ask again for each pair of the group.
    if (numero_ != numeroConCabecera_ &&
        !db.ExisteEnTabla(EsquemaMovimientos::TablaConciliaciones, numero, QStringLiteral("ID"),
                          nullptr, 3)) {
        db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO V_MV_TARJETAS_CONC (ID,CUENTA,FECHA) "
                                             "VALUES(") +
                              numero + QStringLiteral(",'") + LiteralSql::Comillas(cuenta) +
                              QStringLiteral("','") + FechasConciliacion::FechaCorta() +
                              QStringLiteral("')"));
        if (HuboError(db))
            return false;
        cabeceraNueva = true;
    }
    const QString detalle = ParejaConciliacion::Grabar(db, numero_, secuencia, {idVenta}, {idCobro},
                                                       ParejaConciliacion::Forma::Automatica);
    if (detalle.isEmpty()) {
        if (cabeceraNueva)
            db.EjecutaConsultaSQL(QStringLiteral("DELETE V_MV_TARJETAS_CONC WHERE ID = ") + numero);
        return false;
    }
    numeroConCabecera_ = numero_;
    secuencia_ = secuencia;
    const QString marca = QStringLiteral("-> ") + numero;
    if (cabeceraNueva && !listaNumeros_.contains(marca, Qt::CaseInsensitive))
        listaNumeros_ += QStringLiteral("\r\n") + marca;
    ++conciliados_;
    return true;
}

void ConciliacionAutomatica::ConfirmarTramo() {
    if (++paresEnTransaccion_ < ParesPorTransaccion)
        return;
    paresEnTransaccion_ = 0;
    sesion_.db.gCnn().CommitTrans();
    sesion_.db.gCnn().BeginTrans();
}
