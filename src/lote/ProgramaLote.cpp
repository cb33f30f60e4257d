#include "ProgramaLote.h"

#include <QFileInfo>
#include <stdexcept>

#include "ConciliacionAutomatica.h"
#include "ConciliacionManual.h"
#include "ConstructorDemo.h"
#include "Corvane2.h"
#include "DialogosConsola.h"
#include "InicioSistema.h"
#include "LineaComandos.h"
#include "ModGlobal.h"
#include "Recordset.h"
#include "Sesion.h"
#include "Vb.h"

static void IniciarRecursoEsquema() {
    Q_INIT_RESOURCE(esquema);
}

ProgramaLote::ProgramaLote(DialogosConsola& dialogos,
                           std::function<void(const QString&)> escribirSalida)
    : dialogos_(dialogos), escribirSalida_(std::move(escribirSalida)) {}

ProgramaLote::~ProgramaLote() = default;

const std::vector<ProgramaLote::Orden>& ProgramaLote::Ordenes() {
    const auto L = [](const char* texto) { return QString::fromUtf8(texto); };
    // clang-format off
    static const std::vector<Orden> ordenes{
        {L("crear-base"), L("crear-base [--demo]"),
         L("crea el archivo de la base embebida con el esquema (y los datos de demostración)"),
         {L("--demo")}, 0, 0, &ProgramaLote::CrearBase},
        {L("parametro"), L("parametro CLAVE [VALOR]"),
         L("muestra o graba un parámetro (grupo DATOS)"),
         {}, 1, 2, &ProgramaLote::Parametro},
        {L("conciliar-automatico"), L("conciliar-automatico"),
         L("la conciliación automática (F6)"),
         {}, 0, 0, &ProgramaLote::ConciliarAutomatico},
        {L("marcar-manual"), L("marcar-manual ID [ID ...]"),
         L("concilia a mano los cupones de venta indicados (F7)"),
         {}, 1, 1000000, &ProgramaLote::MarcarManual},
    };
    // clang-format on
    return ordenes;
}

const ProgramaLote::Orden* ProgramaLote::BuscarOrden(const QString& nombre) {
    for (const Orden& orden : Ordenes())
        if (orden.Nombre == nombre)
            return &orden;
    return nullptr;
}

QString ProgramaLote::Uso() {
    QString texto = QStringLiteral(
        "Uso: fendral-lote --conexion \"@Server=SQLITE;@DbName=ARCHIVO;@Usuario=USUARIO;"
        "@Password=CLAVE;\" ORDEN [ARGUMENTOS] [--no]\n\n"
        "Cada mensaje se escribe en la salida de errores como \"TITULO | TEXTO\"; las "
        "preguntas se responden Sí, o No con --no.\n"
        "Código de salida: 0 terminó bien, 1 informó un error, 2 línea de órdenes "
        "incorrecta.\n\nÓrdenes:\n");
    for (const Orden& orden : Ordenes())
        texto += QStringLiteral("  %1\n      %2\n").arg(orden.Sintaxis, orden.Descripcion);
    return texto;
}

namespace {
QString VerAyuda() {
    return QStringLiteral(" Vea fendral-lote --help.");
}
} // namespace

QString ProgramaLote::ValidarLinea(const Orden& orden, const ArgumentosLote& a) {
    if (a.Posicionales.size() < orden.MinimoPosicionales ||
        a.Posicionales.size() > orden.MaximoPosicionales)
        return QStringLiteral("Argumentos incorrectos. Uso: fendral-lote --conexion \"...\" %1")
            .arg(orden.Sintaxis);
    for (auto it = a.Opciones.cbegin(); it != a.Opciones.cend(); ++it)
        if (!orden.Opciones.contains(it.key()))
            return QStringLiteral("La orden %1 no admite %2.").arg(orden.Nombre, it.key());
    for (const QString& bandera : a.Banderas)
        if (!orden.Opciones.contains(bandera))
            return QStringLiteral("La orden %1 no admite %2.").arg(orden.Nombre, bandera);
    return {};
}

int ProgramaLote::Ejecutar(const ArgumentosLote& a) {
    if (a.Ayuda) {
        escribirSalida_(Uso());
        return Bien;
    }
    if (!a.Error.isEmpty()) {
        dialogos_.Mensaje(a.Error + VerAyuda(), Vb::Critico, QStringLiteral("fendral-lote"));
        return LineaErronea;
    }
    const Orden* orden = BuscarOrden(a.Orden);
    if (!orden) {
        dialogos_.Mensaje(QStringLiteral("Orden desconocida: %1.").arg(a.Orden) + VerAyuda(),
                          Vb::Critico, QStringLiteral("fendral-lote"));
        return LineaErronea;
    }
    const QString error = ValidarLinea(*orden, a);
    if (!error.isEmpty()) {
        dialogos_.Mensaje(error, Vb::Critico, QStringLiteral("fendral-lote"));
        return LineaErronea;
    }
    return (this->*(orden->Ejecutar))(a);
}

bool ProgramaLote::Conectar(const ArgumentosLote& a) {
    sesion_ = std::make_unique<Sesion>(dialogos_);
    return InicioSistema::IniciarSistema(*sesion_, a.Conexion);
}

int ProgramaLote::Resultado() const {
    return dialogos_.HuboError() ? Fallo : Bien;
}

int ProgramaLote::Mostrar(const QString& texto, const QString& titulo) {
    dialogos_.Mensaje(texto, Vb::Critico, titulo);
    return Fallo;
}

int ProgramaLote::CrearBase(const ArgumentosLote& a) {
    const ParametrosLinea p = LineaComandos::Extraer(a.Conexion);
    if (p.Server.trimmed().compare(QStringLiteral("SQLITE"), Qt::CaseInsensitive) != 0 ||
        p.DbName.trimmed().isEmpty())
        return Mostrar(QStringLiteral("crear-base solo crea el archivo del motor embebido: "
                                      "indique @Server=SQLITE y @DbName=ARCHIVO."));
    const QString ruta = p.DbName.trimmed();
    if (QFileInfo::exists(ruta))
        return Mostrar(QStringLiteral("El archivo %1 ya existe: no se reemplaza.").arg(ruta));
    if (a.Tiene(QStringLiteral("--demo"))) {
        IniciarRecursoEsquema();
        try {
            ConstructorDemo::Construir(ruta);
        } catch (const std::exception& error) {
            return Mostrar(QStringLiteral("No se pudo crear la base de demostración: %1")
                               .arg(QString::fromStdString(error.what())));
        }
        return Resultado();
    }
    if (!Conectar(a))
        return Fallo;
    return Resultado();
}

int ProgramaLote::Parametro(const ArgumentosLote& a) {
    if (!Conectar(a))
        return Fallo;
    const QString clave = a.Posicionales.at(0);
    if (a.Posicionales.size() == 2) {
        ModGlobal::GrabarParametro(*sesion_, clave, a.Posicionales.at(1), {}, false,
                                   QStringLiteral("DATOS"));
        return Resultado();
    }
    escribirSalida_(ModGlobal::LeerParametro(*sesion_, clave) + QLatin1Char('\n'));
    return Resultado();
}

int ProgramaLote::ConciliarAutomatico(const ArgumentosLote& a) {
    if (!Conectar(a))
        return Fallo;
    ConciliacionAutomatica(*sesion_, {}).Ejecutar();
    return Resultado();
}

QStringList ProgramaLote::CuponesNoPendientes(const QStringList& ids) {
    QStringList ajenos;
    for (const QString& id : ids) {
        bool entero = false;
        const qlonglong numero = id.trimmed().toLongLong(&entero);
        Recordset rs;
        if (entero)
            sesion_->db.AbrirRecordset(
                QStringLiteral("SELECT ID FROM V_MV_TARJETAS WHERE ID = %1 AND TIPO ='RTA' AND "
                               "(CONCILIACION=0 OR CONCILIACION IS NULL)")
                    .arg(numero),
                rs);
        if (!entero || rs.Eof())
            ajenos << id;
    }
    return ajenos;
}

int ProgramaLote::MarcarManual(const ArgumentosLote& a) {
    if (!Conectar(a))
        return Fallo;
    // The window only lists open sale coupons: nothing else can be checked.
    const QStringList ajenos = CuponesNoPendientes(a.Posicionales);
    if (!ajenos.isEmpty())
        return Mostrar(QStringLiteral("No son cupones de venta pendientes de conciliar: %1. "
                                      "No se marcó ninguno.")
                           .arg(ajenos.join(QStringLiteral(", "))),
                       QStringLiteral("TS - ATENCION"));
    QVariantList elegidos;
    for (const QString& id : a.Posicionales)
        elegidos << id.trimmed();
    ConciliacionManual(*sesion_, {}).Marcar(elegidos);
    return Resultado();
}
