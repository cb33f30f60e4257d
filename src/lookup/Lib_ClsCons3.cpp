/*
 * Builds the SELECT for a lookup, shows it in the list window and keeps what the operator chose.
 * The constructor reads the stock and LIKE options from the parameter table. ConsultaSearch then
 * picks the statement in one of three ways: a text holding SELECT is used almost as given;
 * otherwise it comes from the definition file (SentenciaDeMascara) or, failing that, from the
 * table's own columns (SentenciaGenerica). It then packs a PedidoConsulta, hands it to the
 * installed presenter or to the list window, and stores the result. Consultas keeps one instance
 * per session, and PrepararConsultas points it at the definitions file.
 */
#include "Lib_ClsCons3.h"

#include <QDir>
#include <QFile>

#include "Corvane2.h"
#include "Lib_FrmCons3.h"
#include "MascarasConsultas.h"
#include "ModBuilders.h"
#include "ModGlobal.h"
#include "Recordset.h"
#include "Sesion.h"
#include "Vb.h"

namespace {

// Used when TopConsArt yields 0: 0 gives TOP 1000, while 250 gives TOP 250.
constexpr int LimitePorDefecto = 1000;

// Surrounding blanks and letter case are ignored, so " si " is true; any other text, empty
// included, is false.
bool EsSi(const QString& texto) {
    return texto.trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

// An empty parameter becomes the number 0; any other text is kept as text, not converted.
QVariant NivelStock(Sesion& sesion, const QString& clave) {
    const QString valor = ModGlobal::LeerParametro(sesion, clave).trimmed();
    if (valor.isEmpty())
        return 0;
    return valor;
}

// A condition longer than one character that does not start with "(" is wrapped: "A=1" becomes "
// (A=1) ". Anything else is returned unchanged.
QString NormalizarWhere(const QString& where) {
    if (where.size() > 1 && !where.startsWith(QLatin1Char('(')))
        return QStringLiteral(" (") + where + QStringLiteral(") ");
    return where;
}

// A blank condition yields no WHERE clause at all.
QString ConWhere(const QString& condicion) {
    if (condicion.trimmed().isEmpty())
        return {};
    return QStringLiteral(" WHERE ") + condicion;
}

bool EsCampoDescriptivo(const QString& nombre) {
    return Corvane2::EstaEnLista(nombre, {QStringLiteral("DESCRIPCION"), QStringLiteral("NOMBRE"),
                                          QStringLiteral("DETALLE")});
}

} // namespace

Lib_ClsCons3::Lib_ClsCons3(Sesion& sesion) : sesion_(sesion) {
    // The options live in the parameter table, which is only there once the
    // connection is open.
    if (sesion_.db.gCnn().State() == 0)
        return;
    MuestraStock = ModGlobal::LeerParametro(sesion_, QStringLiteral("MostrarStockenConsultas"));
    StkNivel1 = NivelStock(sesion_, QStringLiteral("Stk_Nivel1"));
    StkNivel2 = NivelStock(sesion_, QStringLiteral("Stk_Nivel2"));
    StkNivel3 = NivelStock(sesion_, QStringLiteral("Stk_Nivel3"));
    StkNivel4 = NivelStock(sesion_, QStringLiteral("Stk_Nivel4"));
    usaConsultaLike_ = EsSi(ModGlobal::LeerParametro(sesion_, QStringLiteral("UsaConsultaLike")));
}

void Lib_ClsCons3::UsarPresentador(Presentador presentador) {
    presentador_ = std::move(presentador);
}

void Lib_ClsCons3::ConsultaSearch(const QString& Sql, const QString& Where) {
    QString sql = Sql;
    QStringList cmps;
    QString clave, campoBusqueda, where = Where, opcional;
    ConsultaSearch(sql, cmps, clave, campoBusqueda, where, opcional);
}

void Lib_ClsCons3::ConsultaSearch(QString& Sql, QStringList& CmpsDevueltos, QString& Clave,
                                  QString& CampoBusqueda, QString& Where,
                                  QString& SentenciaOpcional, bool TreeView,
                                  const QString& ValoresDefault) {
    // The tree variant is requested by no window; the list serves it too.
    Q_UNUSED(TreeView);
    // Where is a reference, so the caller gets back the wrapped form.
    Where = NormalizarWhere(Where);
    camposOcultos_.clear();
    const long topParametro = static_cast<long>(
        Corvane2::ValorDoble(ModGlobal::LeerParametro(sesion_, QStringLiteral("TopConsArt"))));
    // The parameter is read as a double and truncated, so "250.7" gives TOP 250.
    const QString limite = QString::number(topParametro == 0 ? LimitePorDefecto : topParametro);

    std::optional<QString> sentencia;
    // Any text containing SELECT, in any letter case, is taken as a full statement; only the view
    // name is swapped.
    if (Sql.contains(QLatin1String("SELECT"), Qt::CaseInsensitive)) {
        sentencia = Corvane2::ReemplazarTexto(Sql, QStringLiteral("V_MA_ARTICULOS"),
                                              QStringLiteral("VT_MA_ARTICULOS"));
    } else {
        bool sinConfigurar = false;
        sentencia = SentenciaDeMascara(Sql, CampoBusqueda, Where, limite, sinConfigurar);
        // This early return skips the resets below, so Checks, CampoDevuelto and the previous
        // choice stay as they were.
        if (sinConfigurar) {
            sesion_.dialogos.Mensaje(QStringLiteral("Debe configurar la consulta para esta tabla"),
                                     Vb::Informacion, QStringLiteral("Aviso al operador"));
            return;
        }
        if (!sentencia)
            sentencia =
                SentenciaGenerica(Sql.trimmed(), CampoBusqueda, Where, SentenciaOpcional, limite);
    }
    ultimaSentencia_ = *sentencia;

    PedidoConsulta pedido;
    pedido.StkNivel1 = StkNivel1;
    pedido.StkNivel2 = StkNivel2;
    pedido.StkNivel3 = StkNivel3;
    pedido.StkNivel4 = StkNivel4;
    pedido.MuestraStock = MuestraStock;
    pedido.CfgUsaConsultaLIKE = usaConsultaLike_;
    // True only when the statement has no ORDER BY. Statements built from a definition or from the
    // table always have one, so this is true only for a given SELECT or SentenciaOpcional that
    // lacks it.
    pedido.OrdenarPorLwv =
        !ultimaSentencia_.contains(QLatin1String("ORDER BY"), Qt::CaseInsensitive);
    pedido.FiltroInicial = Clave;
    pedido.CampoBusqueda = CampoBusqueda;
    pedido.Sql = ultimaSentencia_;
    pedido.CampoDevuelto = CampoDevuelto;
    pedido.CheckBoxes = Checks;
    pedido.UsaCantidades = UsaCantidades;
    pedido.ValoresDefault = ValoresDefault;
    pedido.CmpsDevueltos = CmpsDevueltos;
    pedido.CamposOcultos = camposOcultos_;

    // An installed presenter replaces the list window entirely.
    const EleccionConsulta eleccion =
        presentador_ ? presentador_(pedido) : Lib_FrmCons3::Mostrar(sesion_, pedido);
    if (eleccion.Aceptada) {
        // An invalid value from the window is stored as an empty string.
        ValorDevuelto = eleccion.ValorDevuelto.isValid() ? eleccion.ValorDevuelto : QString();
        Valores = eleccion.Valores;
        Cantidades = eleccion.Cantidades;
    } else {
        ValorDevuelto = QString();
        Valores.reset();
        Cantidades.reset();
    }

    // The per-call settings are cleared after every shown window, accepted or not; CmpsDevueltos
    // is emptied through the caller's reference.
    Checks = false;
    CampoDevuelto.clear();
    CmpsDevueltos.clear();
}

std::optional<QString> Lib_ClsCons3::SentenciaDeMascara(const QString& Sql, QString& CampoBusqueda,
                                                        const QString& Where, const QString& limite,
                                                        bool& sinConfigurar) {
    sinConfigurar = false;
    // No statement when definitions are off, the file is missing or the table has no entry; the
    // caller then builds one from the table's columns.
    if (!gUsarMascarasConsultas || !QFile::exists(gRutaMascaraConsultas))
        return std::nullopt;
    const std::optional<MascaraConsulta> mascara =
        MascarasConsultas::Buscar(gRutaMascaraConsultas, Sql.trimmed());
    if (!mascara)
        return std::nullopt;

    QString tabla = mascara->Clave;
    // "|Codigo|Descripcion|" becomes "Codigo,Descripcion": one leading and one trailing separator
    // are dropped.
    QString campos =
        Corvane2::ReemplazarTexto(mascara->Campos, QStringLiteral("|"), QStringLiteral(","));
    if (campos.startsWith(QLatin1Char(',')))
        campos.remove(0, 1);
    if (campos.endsWith(QLatin1Char(',')))
        campos.chop(1);
    if (campos.trimmed().isEmpty())
        campos = QStringLiteral("*");
    // Without a given search field the first listed field is used. A list with no comma, "*"
    // included, cannot supply one and counts as unconfigured.
    if (CampoBusqueda.isEmpty()) {
        const int coma = campos.indexOf(QLatin1Char(','));
        if (coma < 0) {
            sinConfigurar = true;
            return std::nullopt;
        }
        CampoBusqueda = campos.left(coma);
    }
    // The definition's condition wins, and Where is used only when the definition has none.
    QString condicion = mascara->Condicion;
    if (condicion.trimmed().isEmpty())
        condicion = Where;
    // This is computed before the defaults below, so a default applies only when neither the
    // definition nor the caller gave a condition.
    const bool sinCondicion = condicion.trimmed().isEmpty();
    if (Corvane2::EstaEnLista(tabla,
                              {QStringLiteral("VT_PROVEEDORES"), QStringLiteral("VT_CLIENTES")}) &&
        sinCondicion)
        condicion = QStringLiteral("Dada_De_Baja = 0");
    if (tabla.compare(QLatin1String("V_MA_ARTICULOS"), Qt::CaseInsensitive) == 0) {
        tabla = QStringLiteral("VT_MA_ARTICULOS");
        if (sinCondicion)
            condicion = QStringLiteral("SUSPENDIDO = 0");
    }
    // For example: "SELECT TOP 1000 Codigo,Descripcion FROM VT_MA_ARTICULOS WHERE SUSPENDIDO = 0
    // ORDER BY Codigo".
    return QStringLiteral("SELECT TOP ") + limite + QLatin1Char(' ') + campos +
           QStringLiteral(" FROM ") + tabla + ConWhere(condicion) + QStringLiteral(" ORDER BY ") +
           CampoBusqueda;
}

QString Lib_ClsCons3::SentenciaGenerica(const QString& tabla, QString& CampoBusqueda,
                                        const QString& Where, const QString& SentenciaOpcional,
                                        const QString& limite) {
    // An optional statement is returned untouched; no limit is added and CampoBusqueda is left as
    // the caller passed it.
    if (!SentenciaOpcional.isEmpty())
        return SentenciaOpcional;
    QString campos;
    if (tabla.compare(QLatin1String("V_TA_DEPOSITO"), Qt::CaseInsensitive) == 0) {
        campos = QStringLiteral("Descripcion,IdDeposito,UnidadNegocio,");
        CampoBusqueda = QStringLiteral("IDDEPOSITO");
    } else {
        CampoBusqueda.clear();
        Recordset rs;
        // Only one row is read, just to learn the column names.
        sesion_.db.AbrirRecordset(QStringLiteral("select top 1 * from ") + tabla, rs);
        QString devuelto;
        // If the recordset did not open, the loop does nothing and the list falls back to " * ".
        // The search field is the first shown column, replaced by the last descriptive one:
        // Codigo, Nombre, Descripcion gives Descripcion.
        for (int i = 0; rs.State() != 0 && i < rs.FieldCount(); ++i) {
            const QString nombre = rs.Field(i).Nombre;
            if (Corvane2::EstaEnLista(nombre, {QStringLiteral("ID"),
                                               QStringLiteral("FECHAHORA_MODIFICACION"),
                                               QStringLiteral("FECHAHORA_GRABACION")})) {
                // The operator does not see it, but the caller gets its value back.
                if (nombre.compare(CampoDevuelto.trimmed(), Qt::CaseInsensitive) == 0)
                    devuelto = nombre;
                continue;
            }
            campos += nombre + QLatin1Char(',');
            if (CampoBusqueda.isEmpty() || EsCampoDescriptivo(nombre))
                CampoBusqueda = nombre;
        }
        sesion_.db.CierraRecordset(rs);
        // The requested return field is added last and recorded as hidden, but only when some
        // other column is shown.
        if (!devuelto.isEmpty() && !campos.isEmpty()) {
            campos += devuelto + QLatin1Char(',');
            camposOcultos_ << devuelto;
        }
    }
    if (campos.isEmpty())
        campos = QStringLiteral(" * ");
    else
        campos.chop(1);
    return QStringLiteral("SELECT TOP ") + limite + QLatin1Char(' ') + campos +
           QStringLiteral(" FROM ") + tabla + ConWhere(Where) + QStringLiteral(" ORDER BY ") +
           CampoBusqueda;
}

// The constructor runs only on this first call, so a connection still closed at that moment leaves
// the options at their defaults for the whole session.
Lib_ClsCons3& Consultas(Sesion& sesion) {
    if (!sesion.ServicioConsultas)
        sesion.ServicioConsultas = std::make_shared<Lib_ClsCons3>(sesion);
    return *sesion.ServicioConsultas;
}

QString RutaArchivoConsultas(const Sesion& sesion, const QString& nombre) {
    if (Corvane2::CarpetaPropiaEscribible(sesion.CarpetaPrograma))
        return QDir(sesion.CarpetaPrograma).filePath(nombre);
    return QDir(Corvane2::CarpetaDatosUsuario()).filePath(nombre);
}

void PrepararConsultas(Sesion& sesion) {
    Lib_ClsCons3& consultas = Consultas(sesion);
    consultas.gConnString = sesion.db.gConnString;
    // Definitions are always turned on here, and a missing file is written with the defaults
    // before any lookup reads it.
    consultas.gUsarMascarasConsultas = true;
    consultas.gRutaMascaraConsultas = RutaArchivoConsultas(sesion, QStringLiteral("consultas.tsl"));
    if (!QFile::exists(consultas.gRutaMascaraConsultas))
        ModBuilders::CrearMascarasConsultas(consultas.gRutaMascaraConsultas);
}
