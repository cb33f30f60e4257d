#include "MesaConciliacion.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QLocale>
#include <cstdlib>

#include "Corvane2.h"
#include "DB_Dll.h"
#include "EsquemaMovimientos.h"
#include "FechasConciliacion.h"
#include "Lib_ClsCons3.h"
#include "LiteralSql.h"
#include "ModGlobal.h"
#include "Recordset.h"
#include "Sesion.h"
#include "TransaccionConciliacion.h"
#include "Vb.h"

namespace {

const QString TituloOperador = QStringLiteral("Aviso al operador...");
const QString ClaveTolerancia = QStringLiteral("ToleranciaRedondeoConc");
const QString SufijoConfiguracion = QStringLiteral("CONC_CUPON_CFG");
const QString GrupoParametros = QStringLiteral("DATOS");

QString Hoy() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }

bool EsNumero(const QString& texto) {
    bool ok = false;
    QString t = texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    t.toDouble(&ok);
    return ok;
}

// The amount as the lists show it: "###,###,##0.00" with the workstation's
// separators, padded on the left to 14 characters.
QString ImporteDeLista(const QString& valor) {
    const Moneda importe = Corvane2::ValorNumerico(valor).Redondeada(2);
    const QLocale local;
    const QString decimal = local.decimalPoint();
    const QString grupo = local.groupSeparator();
    QString texto = importe.TextoFijo(2, QLatin1Char('.'));
    const bool negativo = texto.startsWith(QLatin1Char('-'));
    if (negativo)
        texto.remove(0, 1);
    const qsizetype punto = texto.indexOf(QLatin1Char('.'));
    QString entero = texto.left(punto);
    for (qsizetype p = entero.size() - 3; p > 0; p -= 3)
        entero.insert(p, grupo);
    texto = (negativo ? QStringLiteral("-") : QString()) + entero + decimal + texto.mid(punto + 1);
    return Corvane2::AnchoFijo(texto, 14);
}

bool HuboError(DB_Dll& db) { return db.gCnn().Errors.Count() > 0; }

} // namespace

// --- names ---------------------------------------------------------------------

const std::array<QString, MesaConciliacion::CantidadCampos>& MesaConciliacion::NombresCampos() {
    static const std::array<QString, CantidadCampos> nombres = {
        QStringLiteral("IdConciliacion"), QStringLiteral("Fecha"),  QStringLiteral("CUENTA"),
        QStringLiteral("OBS"),            QStringLiteral("FechaD"), QStringLiteral("FechaH"),
        QStringLiteral("UNegocio")};
    return nombres;
}

const std::array<QString, MesaConciliacion::CantidadCampos>& MesaConciliacion::Etiquetas() {
    static const std::array<QString, CantidadCampos> etiquetas = {
        QStringLiteral("TA_COMPROBANTES"), QStringLiteral("fecha"), QStringLiteral("MA_CUENTASCTE"),
        QString(),                         QStringLiteral("fecha"), QStringLiteral("fecha"),
        QStringLiteral("V_TA_UNIDADNEGOCIO")};
    return etiquetas;
}

const std::array<QString, ComparadorListas::CantidadCampos>& MesaConciliacion::TitulosComparar() {
    static const std::array<QString, ComparadorListas::CantidadCampos> titulos = {
        QStringLiteral("Nro Socio (Tarjeta)"), QStringLiteral("Nro Cupon"),
        QStringLiteral("Autorizacion"),        QStringLiteral("Importe"),
        QStringLiteral("Lote"),                QStringLiteral("Fecha Cupon")};
    return titulos;
}

int MesaConciliacion::IndiceDe(const QString& nombre) {
    for (int i = 0; i < CantidadCampos; ++i)
        if (NombresCampos()[i].compare(nombre.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

MesaConciliacion::MesaConciliacion(Sesion& sesion) : sesion_(sesion) {}

void MesaConciliacion::Avisar(const QString& texto) {
    HayError = true;
    sesion_.dialogos.Mensaje(texto, Vb::OkSolo | Vb::Critico, TituloOperador);
}

void MesaConciliacion::Informar(const QString& texto, const QString& titulo) {
    sesion_.dialogos.Mensaje(texto, Vb::OkSolo | Vb::Informacion, titulo);
}

long MesaConciliacion::Numero() const {
    return static_cast<long>(Corvane2::ValorNumerico(Campos[IdConciliacion]).ADouble());
}

// --- opening and header --------------------------------------------------------

void MesaConciliacion::Abrir() {
    Campos[FechaD] = Hoy();
    Campos[FechaH] = Hoy();
    Inicializa();
    Campos[FechaD] = Hoy();
    Campos[FechaH] = Hoy();
    Tolerancia = Corvane2::ValorNumerico(ModGlobal::LeerParametro(sesion_, ClaveTolerancia)).ADouble();
    TextoTolerancia = QString::number(Tolerancia);
    CamposComparar.fill(true);
}

void MesaConciliacion::Inicializa() {
    for (QString& campo : Campos)
        campo.clear();
    Campos[Fecha] = Hoy();
    CuentaHabilitada = true;
    FechasHabilitadas = true;
    EjecutarHabilitado = true;
    DetalleOn(false);
    DescripcionCuenta = QStringLiteral("...");
    ProponerNumero();
    PrepararLista(true, true);
    FocoPedido = IdConciliacion;
}

void MesaConciliacion::DetalleOn(bool on) {
    DetalleActivo = on;
    NumeroHabilitado = !on;
    PrepararLista(true, true);
    if (AlCambiarDetalle)
        AlCambiarDetalle(on);
}

void MesaConciliacion::ProponerNumero() {
    Recordset rs;
    sesion_.db.AbrirRecordset(QStringLiteral("SELECT MAX(ID) AS ULTIMO FROM V_MV_TARJETAS_CONC"),
                              rs);
    long numero = 1;
    if (rs.State() != 0 && !rs.Eof())
        numero = static_cast<long>(Corvane2::ValorNumerico(Corvane2::ValorCampo(
                                                               rs.Valor(QStringLiteral("Ultimo"))))
                                       .ADouble()) +
                 1;
    sesion_.db.CierraRecordset(rs);
    Campos[IdConciliacion] = QString::number(numero);
}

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
    if (!Grabando && sesion_.db.ExisteEnTabla(EsquemaMovimientos::TablaConciliaciones,
                                              QString::number(Numero()), QStringLiteral("ID"),
                                              nullptr, 3))
        CargarConciliacion();
    return true;
}

bool MesaConciliacion::ValidarFecha(const QString& texto) {
    if (texto.isEmpty()) {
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
    QString codigo = texto;
    Recordset rs;
    bool porOpcional = false;
    if (!ModGlobal::BuscarCuenta(sesion_, codigo, &rs, true, porOpcional)) {
        sesion_.db.CierraRecordset(rs);
        Avisar(QStringLiteral("Cuenta Inexistente..."));
        return false;
    }
    Campos[Cuenta] = codigo;
    const bool titulo =
        Corvane2::ValorNumerico(Corvane2::ValorCampo(rs.Valor(QStringLiteral("Titulo")))) !=
        Moneda();
    const QString descripcion = Corvane2::ValorCampo(rs.Valor(QStringLiteral("Descripcion")));
    sesion_.db.CierraRecordset(rs);
    if (titulo) {
        Avisar(QStringLiteral("Es Cuenta Titulo\r\nLa Cuenta no es correcta!!"));
        return false;
    }
    if (Grabando)
        return true;
    DescripcionCuenta = descripcion;
    if (!ConsultaEjecutada) {
        DetalleOn(true);
        LeerCamposComparar();
    }
    const QDate hoy = QDate::currentDate();
    const QString mesAnio = QStringLiteral("%1/%2").arg(hoy.month(), 2, 10, QLatin1Char('0')).arg(
        hoy.year());
    if (Campos[FechaD].trimmed().isEmpty())
        Campos[FechaD] = QStringLiteral("01/") + mesAnio;
    if (Campos[FechaH].trimmed().isEmpty())
        Campos[FechaH] = QStringLiteral("%1/").arg(Corvane2::UltimoDiaMes(hoy.month()), 2, 10,
                                                   QLatin1Char('0')) +
                         mesAnio;
    return true;
}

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

bool MesaConciliacion::DatosValidos() {
    for (int campo = 0; campo < CantidadCampos; ++campo)
        if (!CampoValida(campo))
            return false;
    return true;
}

void MesaConciliacion::CargarConciliacion() {
    Recordset rs;
    sesion_.db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_TARJETAS_CONC WHERE ID= '") +
                                  QString::number(Numero()) +
                                  QStringLiteral("' ORDER BY FECHA  DESC"),
                              rs);
    if (rs.State() != 0 && !rs.Eof()) {
        NumeroHabilitado = false;
        Campos[Cuenta] = Corvane2::ValorCampo(rs.Valor(QStringLiteral("Cuenta")));
        CuentaHabilitada = false;
        FechasHabilitadas = true;
        const QString observaciones =
            Corvane2::ValorCampo(rs.Valor(QStringLiteral("Observaciones")));
        sesion_.db.CierraRecordset(rs);
        CampoValida(Cuenta);
        NumeroHabilitado = false;
        Campos[Obs] = observaciones;
        FocoPedido = Fecha;
    }
    sesion_.db.CierraRecordset(rs);
}

void MesaConciliacion::LeerCamposComparar() {
    CamposComparar.fill(true);
    const QString configuracion =
        ModGlobal::LeerParametro(sesion_, Campos[Cuenta] + SufijoConfiguracion);
    if (configuracion.trimmed().isEmpty())
        return;
    for (int i = 0; i < ComparadorListas::CantidadCampos; ++i)
        CamposComparar[i] = i < configuracion.size() && configuracion.at(i).digitValue() > 0;
}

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
}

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

bool MesaConciliacion::Finalizada(bool avisar) {
    const QString fin = sesion_.db.DatosTabla(EsquemaMovimientos::TablaConciliaciones,
                                              QString::number(Numero()),
                                              QStringLiteral("FHFINALIZADA"), QStringLiteral("ID"),
                                              3);
    if (fin.trimmed().isEmpty())
        return false;
    if (avisar)
        sesion_.dialogos.Mensaje(QStringLiteral("La conciliación número ") +
                                     QString::number(Numero()) +
                                     QStringLiteral(" está finalizada y no puede modificarse."),
                                 Vb::OkSolo | Vb::Exclamacion, QStringLiteral("Aviso al Usuario"));
    return true;
}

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
    if (etiqueta == QLatin1String("MA_CUENTASCTE")) {
        consultas.CampoDevuelto.clear();
        consultas.ConsultaSearch(QStringLiteral("MA_CUENTAS"),
                                 QStringLiteral(" titulo=0 AND MEDIODEPAGO = 'TJ' "));
    } else if (etiqueta == QLatin1String("V_TA_UNIDADNEGOCIO")) {
        consultas.CampoDevuelto = QStringLiteral("CODIGO");
        consultas.ConsultaSearch(etiqueta);
    } else {
        return QString();
    }
    return Corvane2::ValorCampo(consultas.ValorDevuelto).trimmed();
}

// --- commands --------------------------------------------------------------------

void MesaConciliacion::EjecutarConsulta() {
    EjecutarHabilitado = false;
    ConsultaEjecutada = true;
    Grabando = false;
    if (!DatosValidos()) {
        ConsultaEjecutada = false;
        EjecutarHabilitado = true;
        return;
    }
    GrabarCabecera();
    CargarLista(true, false);
    CargarLista(false, true);
}

void MesaConciliacion::Grabar() {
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
    if (!HayError)
        Inicializa();
    FocoPedido = IdConciliacion;
}

void MesaConciliacion::Cancelar() {
    sesion_.db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_MV_TARJETAS_CONC SET USUARIO='' WHERE ID=") +
                                  QString::number(Numero()));
    Inicializa();
    FocoPedido = IdConciliacion;
}

void MesaConciliacion::Borrar() {
    const QString numero = QString::number(Numero());
    if (sesion_.dialogos.Mensaje(QStringLiteral("¿Confirma la eliminación de la conciliación Nro: ") +
                                     numero + QStringLiteral(" ?"),
                                 Vb::SiNo | Vb::Pregunta, QStringLiteral("ATENCIÓN")) != Vb::Si)
        return;
    if (Finalizada(true))
        return;
    DB_Dll& db = sesion_.db;
    TransaccionConciliacion transaccion(db);
    db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_MV_TARJETAS SET CONCILIACION = 0, "
                                         "CONCILIADOCON=0 WHERE CONCILIADOCON IN (SELECT ID FROM "
                                         "V_MV_TARJETASCON_DET WHERE IDCONC = ") +
                          numero + QLatin1Char(')'));
    bool ok = !HuboError(db);
    if (ok) {
        db.EjecutaConsultaSQL(QStringLiteral("DELETE V_MV_TARJETASCON_DET WHERE IDCONC = ") + numero);
        ok = !HuboError(db);
    }
    if (ok) {
        db.EjecutaConsultaSQL(QStringLiteral("DELETE V_MV_TARJETAS_CONC WHERE ID = ") + numero);
        ok = !HuboError(db);
    }
    if (ok)
        transaccion.Confirmar();
    else
        transaccion.Deshacer();
    Inicializa();
}

void MesaConciliacion::Finalizar() {
    const QString numero = Campos[IdConciliacion];
    if (sesion_.dialogos.Mensaje(
            QStringLiteral("¿Está seguro de Finalizar la Conciliación Número: ") + numero +
                QStringLiteral("?\r\nSi finaliza la conciliación no prodrá volver a modificarla.\r\n"
                               "¿Confirma?"),
            Vb::SiNo | Vb::Pregunta | Vb::BotonDefecto2, QStringLiteral("ATENCIÓN")) != Vb::Si)
        return;
    if (Finalizada(true))
        return;
    Grabar();
    long cambiadas = 0;
    QString sentencia = QStringLiteral("UPDATE V_MV_TARJETAS_CONC SET FHFINALIZADA = '") +
                        FechasConciliacion::FechaCorta() + QStringLiteral("' WHERE ID = '") +
                        QString::number(static_cast<long>(Corvane2::ValorNumerico(numero).ADouble())) +
                        QStringLiteral("'");
    sesion_.db.EjecutaConsultaSQL(sentencia, cambiadas);
    if (cambiadas > 0)
        Informar(QStringLiteral("La Conciliación número: ") + numero +
                 QStringLiteral(" se finalizó correctamente."));
    else
        Informar(QStringLiteral("Imposible finalizar la conciliación número: ") +
                 Campos[IdConciliacion] + QStringLiteral("\r\nNo tiene ningún registro cargado!!!"));
}

void MesaConciliacion::Reporte() {
    Informar(QStringLiteral("Para visualizar la información en formato de reporte presione el "
                            "botón Reportes de la pantalla anterior."));
}

void MesaConciliacion::RegistrarSalida() {
    sesion_.db.EjecutaConsultaSQL(QStringLiteral("UPDATE CONTROL_ACCESO ") +
                                  QStringLiteral(" SET EGRESO = '") +
                                  FechasConciliacion::MarcaDeTiempo() + QStringLiteral("'") +
                                  QStringLiteral(" WHERE EGRESO IS NULL AND ") +
                                  QStringLiteral(" ID = ") + QString::number(sesion_.gIdAcceso));
}
