/*
 * Runs the orders of fendral-lote. Ejecutar looks the order name up in the static Orden table and
 * checks the positional count and options against that entry. It then calls the entry's member
 * function, which checks its own options and returns a command-line error before touching the
 * database. Most orders then go through Conectar, which builds a fresh Sesion bound to the console
 * dialogs. From there they drive the same classes the windows use: reception forms,
 * MesaConciliacion, TsDbGrid and ReporteCupones. Success is judged mostly from
 * `dialogos_.HuboError()` via Resultado. Plain results go to `escribirSalida_`, and files
 * generated in temporary folders are copied to the requested path by EntregarDocumento.
 */
#include "ProgramaLote.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <stdexcept>

#include "CadenaOdbc.h"
#include "ConciliacionAutomatica.h"
#include "ConciliacionManual.h"
#include "ConstructorDemo.h"
#include "Corvane2.h"
#include "DialogosConsola.h"
#include "EjecutorReportesPdf.h"
#include "FrmRecepcionCupon.h"
#include "FrmRecepcionCuponLiq.h"
#include "HuellasRecepcion.h"
#include "InicioSistema.h"
#include "LineaComandos.h"
#include "MesaConciliacion.h"
#include "ModGlobal.h"
#include "MotorOdbc.h"
#include "MotorSqlite.h"
#include "Recordset.h"
#include "ReporteCupones.h"
#include "Sesion.h"
#include "TsDbGrid.h"
#include "Vb.h"

// Q_INIT_RESOURCE must be used outside any namespace, so this free function wraps it. It registers
// the "esquema" resources before a demo database is built.
static void IniciarRecursoEsquema() {
    Q_INIT_RESOURCE(esquema);
}

// The dialogs are held by reference and must outlive this object.
ProgramaLote::ProgramaLote(DialogosConsola& dialogos,
                           std::function<void(const QString&)> escribirSalida)
    : dialogos_(dialogos), escribirSalida_(std::move(escribirSalida)) {}

ProgramaLote::~ProgramaLote() = default;

// The table is built once, on first use. Each entry gives the name, the usage line, the help text,
// the accepted options and flags, the minimum and maximum positional arguments, and the member
// that runs it. For example, parametro takes 1 or 2 words, and the 1000000 limit leaves
// marcar-manual effectively unbounded.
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
        {L("recibir-locales"), L("recibir-locales --fecha DD/MM/YYYY [--repetir]"),
         L("recibe los cupones de los locales de esa fecha, con las rutas configuradas (F3); "
           "un archivo ya recibido se omite, salvo con --repetir"),
         {L("--fecha"), L("--repetir")}, 0, 0, &ProgramaLote::RecibirLocales},
        {L("recibir-liquidaciones"), L("recibir-liquidaciones [--repetir]"),
         L("recibe las liquidaciones de las tarjetas, con las rutas configuradas (F4); un "
           "archivo ya recibido se omite, salvo con --repetir"),
         {L("--repetir")}, 0, 0, &ProgramaLote::RecibirLiquidaciones},
        {L("conciliar-automatico"), L("conciliar-automatico"),
         L("la conciliación automática (F6)"),
         {}, 0, 0, &ProgramaLote::ConciliarAutomatico},
        {L("marcar-manual"), L("marcar-manual ID [ID ...]"),
         L("concilia a mano los cupones de venta indicados (F7)"),
         {}, 1, 1000000, &ProgramaLote::MarcarManual},
        {L("aplicar"), L("aplicar --conciliacion N --cuenta C --izquierda ID[,ID...] "
                         "--derecha ID[,ID...] [--fecha DD/MM/YYYY] "
                         "[--desde DD/MM/YYYY --hasta DD/MM/YYYY]"),
         L("en la mesa de conciliación: abre o crea la conciliación N, marca esos movimientos y "
           "aplica; --desde y --hasta limitan las listas como en la ventana (sin ellas, el mes "
           "en curso)"),
         {L("--conciliacion"), L("--cuenta"), L("--izquierda"), L("--derecha"), L("--fecha"),
          L("--desde"), L("--hasta")},
         0, 0, &ProgramaLote::Aplicar},
        {L("comparar"), L("comparar --conciliacion N --cuenta C [--campos 111111] "
                          "[--desde DD/MM/YYYY --hasta DD/MM/YYYY]"),
         L("en la mesa de conciliación: carga ambas listas y compara por esos campos (un dígito "
           "por campo, en el orden de la ventana)"),
         {L("--conciliacion"), L("--cuenta"), L("--campos"), L("--desde"), L("--hasta")},
         0, 0, &ProgramaLote::Comparar},
        {L("sugerir"), L("sugerir --conciliacion N --cuenta C (--derecha ID | --izquierda ID) "
                         "[--desde DD/MM/YYYY --hasta DD/MM/YYYY]"),
         L("en la mesa de conciliación: marca ese movimiento y muestra los de la otra lista cuyos "
           "importes lo suman (F6), uno por línea (ID, fecha, socio, importe); no graba nada; "
           "sale con 4 cuando no hay ninguno"),
         {L("--conciliacion"), L("--cuenta"), L("--izquierda"), L("--derecha"), L("--desde"),
          L("--hasta")},
         0, 0, &ProgramaLote::Sugerir},
        {L("finalizar"), L("finalizar --conciliacion N"),
         L("Finalizar Conciliación, respondiendo Sí"),
         {L("--conciliacion")}, 0, 0, &ProgramaLote::Finalizar},
        {L("reporte"), L("reporte DISEÑO [--cupones | --acreditaciones] [--fecha-desde D] "
                         "[--fecha-hasta D] [--cuenta-desde C] [--cuenta-hasta C] [--unegocio U] "
                         "--pdf ARCHIVO"),
         L("el reporte de cupones o acreditaciones (F9) en un PDF; DISEÑO es el nombre (RP_CUPONES), el título o el número de la opción; --cupones o --acreditaciones, salvo en Saldos Totales y Antigüedad de Pendientes"),
         {L("--cupones"), L("--acreditaciones"), L("--fecha-desde"), L("--fecha-hasta"),
          L("--cuenta-desde"), L("--cuenta-hasta"), L("--unegocio"), L("--pdf")},
         1, 1, &ProgramaLote::Reporte},
        {L("exportar"), L("exportar --sql \"SELECT ...\" [--clave CAMPO] [--pagina N] "
                          "[--tamano N] --xlsx ARCHIVO"),
         L("exporta una página de la grilla a una planilla (clave por omisión: ID); sin "
           "--tamano, la página tiene el tamaño por omisión de la grilla; --tamano 0 exporta "
           "todas las filas"),
         {L("--sql"), L("--clave"), L("--pagina"), L("--tamano"), L("--xlsx")},
         0, 0, &ProgramaLote::Exportar},
    };
    // clang-format on
    return ordenes;
}

// Exact, case-sensitive match on the name; an unknown name gives nullptr.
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
        "incorrecta, 3 terminó con líneas o archivos rechazados (recepciones: cada línea de su "
        "registro va a la salida de errores), 4 sugerir no halló ningún grupo.\n\nÓrdenes:\n");
    // Each order takes two lines: its syntax, then its description indented below.
    for (const Orden& orden : Ordenes())
        texto += QStringLiteral("  %1\n      %2\n").arg(orden.Sintaxis, orden.Descripcion);
    return texto;
}

namespace {
QString VerAyuda() {
    return QStringLiteral(" Vea fendral-lote --help.");
}
} // namespace

// Checks the positional count first, then each option, then each flag, and reports only the first
// problem. An empty result means the line fits the order. For example, "parametro A B C" gets the
// usage message, and "parametro A --demo" gets "La orden parametro no admite --demo.".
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
    // Help goes to the output writer, not to the dialogs, and is checked before the parse error.
    if (a.Ayuda) {
        escribirSalida_(Uso());
        return Bien;
    }
    if (!a.Error.isEmpty()) {
        // The critical message also sets the error flag, but the exit code here is LineaErronea
        // regardless.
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
    // Calls the table entry's member function on this object.
    return (this->*(orden->Ejecutar))(a);
}

bool ProgramaLote::Conectar(const ArgumentosLote& a) {
    // A new Sesion replaces any earlier one, and start-up reports through the console dialogs.
    sesion_ = std::make_unique<Sesion>(dialogos_);
    return InicioSistema::IniciarSistema(*sesion_, a.Conexion);
}

int ProgramaLote::Resultado() const {
    // Any critical or error-type message shown during the run turns the result into Fallo.
    return dialogos_.HuboError() ? Fallo : Bien;
}

// Shows a critical message, which also sets the error flag, and returns Fallo so callers can write
// "return Mostrar(...)".
int ProgramaLote::Mostrar(const QString& texto, const QString& titulo) {
    dialogos_.Mensaje(texto, Vb::Critico, titulo);
    return Fallo;
}

int ProgramaLote::CrearBase(const ArgumentosLote& a) {
    const ParametrosLinea p = LineaComandos::Extraer(a.Conexion);
    // A server address recognised by DireccionDe, together with a database name, takes the
    // PostgreSQL path. Anything else must be SQLITE with a file name.
    if (CadenaOdbc::DireccionDe(p.Server) && !p.DbName.trimmed().isEmpty())
        return CrearBasePostgres(a);
    if (p.Server.trimmed().compare(QStringLiteral("SQLITE"), Qt::CaseInsensitive) != 0 ||
        p.DbName.trimmed().isEmpty())
        return Mostrar(QStringLiteral("crear-base crea el archivo del motor embebido o las tablas "
                                      "de una base PostgreSQL vacía: indique @Server=SQLITE y "
                                      "@DbName=ARCHIVO, o @Server=PG:SERVIDOR[:PUERTO] y "
                                      "@DbName=BASE."));
    const QString ruta = p.DbName.trimmed();
    // An existing file is never overwritten, whether or not --demo is given.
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
        // The demo file is built directly, without a connection; the result depends only on
        // messages shown so far.
        return Resultado();
    }
    // Without --demo, only the ordinary start-up on that connection is run, and its messages
    // decide the outcome.
    if (!Conectar(a))
        return Fallo;
    return Resultado();
}

// The schema on an empty PostgreSQL database, in one transaction; with
// --demo, the demo rows built as for the embedded engine (its sample files
// in "fendral_demo" of the current folder) and copied over.
int ProgramaLote::CrearBasePostgres(const ArgumentosLote& a) {
    // Not the program's start-up: there are no settings to load yet.
    const ParametrosLinea p = LineaComandos::Extraer(a.Conexion);
    // The session is filled by hand instead of through IniciarSistema.
    sesion_ = std::make_unique<Sesion>(dialogos_);
    DB_Dll& db = sesion_->db;
    db.gServidor = p.Server.trimmed();
    db.gDBName = p.DbName.trimmed();
    db.gUsuario = p.Usuario;
    db.gUserPassWord = p.Password;
    db.OpenServerADODB(false, 3, {}, false, true);
    // Without an open connection nothing further is tried.
    if (!db.gOpenFlag || db.gCnn().State() == 0)
        return Fallo;
    // Only the ODBC engine offers the native script and the transaction calls used below.
    auto* motor = dynamic_cast<MotorOdbc*>(db.gCnn().MotorActual());
    if (!motor)
        return Mostrar(QStringLiteral("La conexión no es a un servidor PostgreSQL."));
    // The presence of V_MV_TARJETAS is taken to mean the schema is already there, and nothing is
    // changed.
    if (db.ExisteTablaDB(QStringLiteral("V_MV_TARJETAS")))
        return Mostrar(
            QStringLiteral("La base %1 ya tiene las tablas: no se reemplaza.").arg(db.gDBName));
    const QString esquema = MotorOdbc::EsquemaPostgres();
    ColeccionErrores errores;
    // The conditions short-circuit: an empty schema skips starting the transaction, yet a rollback
    // is still attempted. Only the first collected error's description is shown.
    if (esquema.isEmpty() || !motor->IniciarTransaccion(errores) ||
        !motor->EjecutarNativo(esquema, errores)) {
        motor->DeshacerTransaccion(errores);
        return Mostrar(
            QStringLiteral("No se pudo crear el esquema en la base %1: %2")
                .arg(db.gDBName, errores.Count() > 0 ? errores.Primero().Description : QString()));
    }
    // The demo rows are copied inside the same transaction, so a failed copy also rolls back the
    // schema.
    if (a.Tiene(QStringLiteral("--demo")) && !CopiarDemo(*motor, errores)) {
        motor->DeshacerTransaccion(errores);
        return Mostrar(QStringLiteral("No se pudo crear la base de demostración: %1")
                           .arg(errores.Count() > 0 ? errores.Primero().Description : QString()));
    }
    if (!motor->ConfirmarTransaccion(errores))
        return Mostrar(
            QStringLiteral("No se pudo crear el esquema en la base %1: %2")
                .arg(db.gDBName, errores.Count() > 0 ? errores.Primero().Description : QString()));
    // Reached only after the commit succeeds.
    return Resultado();
}

bool ProgramaLote::CopiarDemo(MotorOdbc& destino, ColeccionErrores& errores) {
    IniciarRecursoEsquema();
    // The folder is relative to the current working directory and is created if missing. A failure
    // is reported through `errores` like an engine error.
    const QDir carpeta(QDir::current().filePath(QStringLiteral("fendral_demo")));
    if (!carpeta.mkpath(QStringLiteral("."))) {
        ErrorAdo error;
        error.Description =
            QStringLiteral("No se puede crear la carpeta %1.").arg(carpeta.absolutePath());
        errores.Agregar(error);
        return false;
    }
    const QString archivo = carpeta.filePath(QStringLiteral("demo.sqlite"));
    // A leftover file from an earlier run is removed so the builder starts from nothing.
    QFile::remove(archivo);
    try {
        ConstructorDemo::Construir(archivo);
    } catch (const std::exception& falla) {
        ErrorAdo error;
        error.Description = QString::fromStdString(falla.what());
        errores.Agregar(error);
        return false;
    }
    bool ok = true;
    {
        MotorSqlite origen;
        ok = origen.Abrir(QStringLiteral("PROVIDER=SQLITE;Data Source=") + archivo, errores);
        // Every user table of the demo file is listed; SQLite's own internal tables are excluded
        // by the name filter.
        const auto tablas =
            ok ? origen.Consultar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                                 "'table' AND name NOT LIKE 'sqlite%'"),
                                  false, errores)
               : std::nullopt;
        ok = ok && tablas.has_value();
        // Tables are copied one by one in the catalogue's order. The loop stops at the first
        // failed read or insert, and empty tables are skipped without an insert.
        for (size_t i = 0; ok && tablas && i < tablas->Filas.size(); ++i) {
            const QString tabla = tablas->Filas[i].front().toString();
            const auto filas =
                origen.Consultar(QStringLiteral("SELECT * FROM ") + tabla, false, errores);
            ok = filas && (filas->Filas.empty() || destino.InsertarFilas(tabla, *filas, errores));
        }
    }
    QFile::remove(archivo);
    // The write-ahead log and shared-memory side files are removed along with the database file.
    QFile::remove(archivo + QStringLiteral("-wal"));
    QFile::remove(archivo + QStringLiteral("-shm"));
    return ok;
}

int ProgramaLote::Parametro(const ArgumentosLote& a) {
    if (!Conectar(a))
        return Fallo;
    const QString clave = a.Posicionales.at(0);
    // Two words write the value under group DATOS; one word reads it.
    if (a.Posicionales.size() == 2) {
        ModGlobal::GrabarParametro(*sesion_, clave, a.Posicionales.at(1), {}, false,
                                   QStringLiteral("DATOS"));
        return Resultado();
    }
    // The value is printed on the output with a line end, for scripts to capture.
    escribirSalida_(ModGlobal::LeerParametro(*sesion_, clave) + QLatin1Char('\n'));
    return Resultado();
}

int ProgramaLote::ConciliarAutomatico(const ArgumentosLote& a) {
    if (!Conectar(a))
        return Fallo;
    ConciliacionAutomatica pase(*sesion_, {});
    // Short stretches let other stations write between them: how several
    // stations meet is tried with it (FENDRAL_PARES_POR_TRAMO).
    bool conTramo = false;
    // The variable is used only when it parses as an integer greater than zero; otherwise the
    // default stretch size stays.
    const int pares = qEnvironmentVariableIntValue("FENDRAL_PARES_POR_TRAMO", &conTramo);
    if (conTramo && pares > 0)
        pase.ParesPorTramo(pares);
    pase.Ejecutar();
    return Resultado();
}

// Reads back which of the ids ended with CONCILIACION = 2 and returns the others in their original
// text. Ids are compared as normalised numbers, so "007" matches a row with ID 7. The State check
// skips reading when the recordset did not open.
QStringList ProgramaLote::CuponesNoMarcados(const QStringList& ids) {
    QStringList marcados;
    Recordset rs;
    sesion_->db.AbrirRecordset(
        QStringLiteral("SELECT ID FROM V_MV_TARJETAS WHERE ID IN (%1) AND CONCILIACION = 2")
            .arg(ids.join(QLatin1Char(','))),
        rs);
    for (; rs.State() != 0 && !rs.Eof(); rs.MoveNext())
        marcados << QString::number(rs.Valor(0).toLongLong());
    QStringList faltan;
    for (const QString& id : ids)
        if (!marcados.contains(QString::number(id.trimmed().toLongLong())))
            faltan << id;
    return faltan;
}

// Returns the ids that are not open sale coupons, keeping their original text. For example, {"12",
// " 15", "x"} with only 12 pending gives {" 15", "x"}. A word that is not an integer is always
// returned.
QStringList ProgramaLote::CuponesNoPendientes(const QStringList& ids) {
    QStringList numeros;
    for (const QString& id : ids) {
        bool entero = false;
        const qlonglong numero = id.trimmed().toLongLong(&entero);
        if (entero)
            numeros << QString::number(numero);
    }
    // One statement for the whole list: the open sale coupons among them.
    QSet<QString> pendientes;
    if (!numeros.isEmpty()) {
        Recordset rs;
        sesion_->db.AbrirRecordset(
            QStringLiteral("SELECT ID FROM V_MV_TARJETAS WHERE ID IN (%1) AND TIPO ='RTA' AND "
                           "(CONCILIACION=0 OR CONCILIACION IS NULL)")
                .arg(numeros.join(QLatin1Char(','))),
            rs);
        for (; !rs.Eof(); rs.MoveNext())
            pendientes.insert(Corvane2::ValorCampo(rs.Valor(0)).trimmed());
    }
    QStringList ajenos;
    for (const QString& id : ids) {
        bool entero = false;
        const qlonglong numero = id.trimmed().toLongLong(&entero);
        if (!entero || !pendientes.contains(QString::number(numero)))
            ajenos << id;
    }
    return ajenos;
}

int ProgramaLote::MarcarManual(const ArgumentosLote& a) {
    if (!Conectar(a))
        return Fallo;
    // The window only lists open sale coupons: nothing else can be checked.
    const QStringList ajenos = CuponesNoPendientes(a.Posicionales);
    // All or nothing: a single id that does not qualify stops the order before anything is marked.
    if (!ajenos.isEmpty())
        return Mostrar(QStringLiteral("No son cupones de venta pendientes de conciliar: %1. "
                                      "No se marcó ninguno.")
                           .arg(ajenos.join(QStringLiteral(", "))),
                       QStringLiteral("TS - ATENCION"));
    QVariantList elegidos;
    for (const QString& id : a.Posicionales)
        elegidos << id.trimmed();
    ConciliacionManual(*sesion_, {}).Marcar(elegidos);
    // Another station may have reconciled some of them meanwhile: they were
    // named and left alone, and the order did not do all it was asked.
    if (!CuponesNoMarcados(a.Posicionales).isEmpty())
        return Fallo;
    return Resultado();
}

// An empty path means the routine produced nothing.
bool ProgramaLote::EntregarDocumento(const QString& origen, const QString& destino) {
    if (origen.isEmpty() || !QFileInfo::exists(origen)) {
        Mostrar(QStringLiteral("No se generó el archivo."));
        return false;
    }
    // QFile::copy does not overwrite an existing file, so the destination is removed first.
    QFile::remove(destino);
    if (!QFile::copy(origen, destino)) {
        Mostrar(QStringLiteral("No se pudo escribir %1.").arg(destino));
        return false;
    }
    return true;
}

int ProgramaLote::IndiceDiseno(const QString& nombre) {
    // Two layouts share a report name and differ by their condition: the
    // window's caption or its position picks either of them.
    bool esNumero = false;
    // A number is a 1-based position in the list of layouts: "2" gives index 1, and 0 or a value
    // past the count gives -1. Otherwise the text is matched against the titles first and then the
    // names, both ignoring case, so a title match wins.
    const int posicion = nombre.trimmed().toInt(&esNumero);
    if (esNumero)
        return posicion >= 1 && posicion <= ReporteCupones::CantidadDisenos ? posicion - 1 : -1;
    for (int i = 0; i < ReporteCupones::CantidadDisenos; ++i)
        if (QString::fromUtf8(ReporteCupones::Diseno(i).Titulo)
                .trimmed()
                .compare(nombre.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    for (int i = 0; i < ReporteCupones::CantidadDisenos; ++i)
        if (QLatin1String(ReporteCupones::Diseno(i).Nombre)
                .compare(nombre.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int ProgramaLote::Reporte(const ArgumentosLote& a) {
    // Giving both flags is an error, and so is giving neither unless the layout is the balances or
    // the ageing one.
    const bool cupones = a.Tiene(QStringLiteral("--cupones"));
    const bool acreditaciones = a.Tiene(QStringLiteral("--acreditaciones"));
    // The balances and the ageing hold both kinds: neither option is needed.
    const int elegido = IndiceDiseno(a.Posicionales.at(0));
    const bool sinTipo =
        elegido == ReporteCupones::IndiceSaldos || elegido == ReporteCupones::IndiceAntiguedad;
    // An unknown layout gives -1, which counts as needing a type here, so a missing flag is
    // reported before the unknown name.
    if ((cupones && acreditaciones) || (!sinTipo && !cupones && !acreditaciones) ||
        a.Opcion(QStringLiteral("--pdf")).trimmed().isEmpty()) {
        dialogos_.Mensaje(QStringLiteral("Indique --cupones o --acreditaciones, y --pdf ARCHIVO."),
                          Vb::Critico, QStringLiteral("fendral-lote"));
        return LineaErronea;
    }
    const int indice = IndiceDiseno(a.Posicionales.at(0));
    // The listing reads like "1 NAME ("Title")", numbered as IndiceDiseno accepts them.
    if (indice < 0) {
        QStringList disenos;
        for (int i = 0; i < ReporteCupones::CantidadDisenos; ++i)
            disenos << QStringLiteral("%1 %2 (\"%3\")")
                           .arg(i + 1)
                           .arg(QLatin1String(ReporteCupones::Diseno(i).Nombre),
                                QString::fromUtf8(ReporteCupones::Diseno(i).Titulo).trimmed());
        dialogos_.Mensaje(QStringLiteral("Reporte desconocido: %1. Diseños: %2.")
                              .arg(a.Posicionales.at(0), disenos.join(QStringLiteral(", "))),
                          Vb::Critico, QStringLiteral("fendral-lote"));
        return LineaErronea;
    }
    FiltrosCupones filtros;
    filtros.FechaDesde = a.Opcion(QStringLiteral("--fecha-desde")).trimmed();
    filtros.FechaHasta = a.Opcion(QStringLiteral("--fecha-hasta")).trimmed();
    filtros.CuentaDesde = a.Opcion(QStringLiteral("--cuenta-desde")).trimmed();
    filtros.CuentaHasta = a.Opcion(QStringLiteral("--cuenta-hasta")).trimmed();
    filtros.UNegocio = a.Opcion(QStringLiteral("--unegocio")).trimmed();
    // Empty dates mean no limit; only non-empty ones must parse as dates.
    for (const QString& fecha : {filtros.FechaDesde, filtros.FechaHasta})
        if (!fecha.isEmpty() && !Corvane2::EsFecha(fecha))
            return Mostrar(QStringLiteral("Debe ingresar un formato de fecha válido"),
                           QStringLiteral("TS - Aviso al Usuairo"));

    // The PDF executor must be installed before start-up. It writes into a temporary folder that
    // is deleted when `carpeta` goes out of scope, so the copy has to happen within this function.
    sesion_ = std::make_unique<Sesion>(dialogos_);
    auto ejecutor = std::make_shared<EjecutorReportesPdf>(*sesion_);
    QTemporaryDir carpeta;
    ejecutor->SetCarpetaSalida(carpeta.path());
    sesion_->Reportes = ejecutor;
    if (!InicioSistema::IniciarSistema(*sesion_, a.Conexion))
        return Fallo;
    ReporteCupones::Imprimir(*sesion_, filtros, indice, cupones);
    // A report that showed an error is not copied out.
    if (dialogos_.HuboError())
        return Fallo;
    if (!EntregarDocumento(ejecutor->UltimoDocumento(), a.Opcion(QStringLiteral("--pdf"))))
        return Fallo;
    return Resultado();
}

bool ProgramaLote::EsNombreDeColumna(const QString& nombre) {
    // The grid writes its key into its page statements as it is.
    static const QRegularExpression columna(
        QStringLiteral("^(?:[A-Za-z_][A-Za-z0-9_]*|\\[[A-Za-z_][A-Za-z0-9_]*\\])$"));
    // Accepts a bare identifier or one in brackets. For example, "ID" and "[FECHA_ALTA]" pass,
    // while "ID DESC" and "a.b" are refused.
    return columna.match(nombre).hasMatch();
}

int ProgramaLote::Exportar(const ArgumentosLote& a) {
    const QString sql = a.Opcion(QStringLiteral("--sql")).trimmed();
    const QString destino = a.Opcion(QStringLiteral("--xlsx")).trimmed();
    bool paginaValida = true;
    bool tamanoValido = true;
    // The defaults are page 1 and size 0, meaning the grid's own page size. A non-number clears
    // the flag, and page 0 or a negative size is refused below.
    const int pagina = a.Tiene(QStringLiteral("--pagina"))
                           ? a.Opcion(QStringLiteral("--pagina")).toInt(&paginaValida)
                           : 1;
    const long tamano = a.Tiene(QStringLiteral("--tamano"))
                            ? a.Opcion(QStringLiteral("--tamano")).toLong(&tamanoValido)
                            : 0;
    if (sql.isEmpty() || destino.isEmpty() || !paginaValida || pagina < 1 || !tamanoValido ||
        tamano < 0) {
        dialogos_.Mensaje(QStringLiteral("Indique --sql \"SELECT ...\" y --xlsx ARCHIVO; "
                                         "--pagina y --tamano son números."),
                          Vb::Critico, QStringLiteral("fendral-lote"));
        return LineaErronea;
    }
    const QString clave = a.Tiene(QStringLiteral("--clave"))
                              ? a.Opcion(QStringLiteral("--clave")).trimmed()
                              : QStringLiteral("ID");
    if (!EsNombreDeColumna(clave)) {
        dialogos_.Mensaje(QStringLiteral("--clave debe ser el nombre de una columna."), Vb::Critico,
                          QStringLiteral("fendral-lote"));
        return LineaErronea;
    }
    if (!Conectar(a))
        return Fallo;
    // The grid runs what it is given: only one statement that reads may come
    // from outside, as the database itself judges it.
    if (!sesion_->db.gCnn().SoloLee(sql)) {
        dialogos_.Mensaje(QStringLiteral("--sql debe ser una sola sentencia SELECT. (") +
                              sesion_->db.gCnn().UltimoError().Descripcion + QLatin1Char(')'),
                          Vb::Critico, QStringLiteral("fendral-lote"));
        return LineaErronea;
    }
    TsDbGrid grilla(*sesion_);
    QTemporaryDir carpeta;
    grilla.SetCarpetaPlanillas(carpeta.path());
    grilla.SetPrimaryKey(clave);
    // A positive size is used as given. An explicit --tamano 0 asks for every row. Without the
    // option, the grid keeps its default.
    if (tamano > 0)
        grilla.SetPageSize(tamano);
    // One page that holds every row.
    else if (a.Tiene(QStringLiteral("--tamano")))
        grilla.SetPageSize(TodasLasFilas);
    grilla.SetSql(sql);
    grilla.LoadTsDBGrid();
    if (dialogos_.HuboError())
        return Fallo;
    // Page 1 is what the grid shows after loading.
    if (pagina > 1) {
        auto* paginas = grilla.findChild<QComboBox*>(QStringLiteral("cboPagSelect"));
        // Fails without a page selector or with too few pages. Without a selector, the message
        // reports one page.
        if (!paginas || pagina > paginas->count())
            return Mostrar(QStringLiteral("La página %1 no existe: hay %2.")
                               .arg(pagina)
                               .arg(paginas ? paginas->count() : 1));
        // What choosing the page in the selector does.
        paginas->setCurrentIndex(pagina - 1);
        // setCurrentIndex does not emit activated, so the signal is raised by hand to trigger the
        // page load.
        emit paginas->activated(pagina - 1);
    }
    // Presses the grid's Excel button, which writes the workbook into the temporary folder set
    // above.
    grilla.PresionarBoton(QStringLiteral("Excel"));
    if (dialogos_.HuboError())
        return Fallo;
    if (!EntregarDocumento(grilla.UltimaPlanilla(), destino))
        return Fallo;
    return Resultado();
}

void ProgramaLote::PrepararRecepcion(const ArgumentosLote& a) {
    // A file received before is received again only when asked for: a
    // scheduled run repeated by mistake must not double the movements.
    dialogos_.Responder(HuellasRecepcion::PatronPregunta(),
                        a.Tiene(QStringLiteral("--repetir")) ? Vb::Si : Vb::No);
}

// For example, a kept reception with 2 rejections shows an exclamation notice and returns
// ConRechazos. That notice is not critical, so it does not set the error flag. A reception that
// was not kept always returns Fallo. A kept one with an error but 0 rejections still ends as
// ConRechazos.
int ProgramaLote::ResultadoRecepcion(bool recibida, long rechazos) {
    // One reception, one outcome: a run that was kept never ends as a failure,
    // whatever was reported along the way.
    if (!recibida)
        return Fallo;
    if (rechazos == 0 && !dialogos_.HuboError())
        return Bien;
    dialogos_.Mensaje(QStringLiteral("La recepción terminó con líneas o archivos rechazados "
                                     "(%1); se grabó el resto.")
                          .arg(rechazos),
                      Vb::Exclamacion, QStringLiteral("fendral-lote"));
    return ConRechazos;
}

int ProgramaLote::RecibirLocales(const ArgumentosLote& a) {
    const QString fecha = a.Opcion(QStringLiteral("--fecha")).trimmed();
    if (fecha.isEmpty()) {
        dialogos_.Mensaje(QStringLiteral("Indique --fecha DD/MM/YYYY."), Vb::Critico,
                          QStringLiteral("fendral-lote"));
        return LineaErronea;
    }
    if (!Conectar(a))
        return Fallo;
    FrmRecepcionCupon ventana(*sesion_);
    // The date is typed into the window's FECHA field, as the operator would.
    const int campo = Corvane2::IndiceCampo(QStringLiteral("FECHA"), ventana.txtFields);
    if (campo < 0)
        return Mostrar(QStringLiteral("La ventana de recepción no tiene campo de fecha."));
    ventana.txtFields[campo]->setText(fecha);
    PrepararRecepcion(a);
    // Each line of the window's log goes to standard error under the window's title.
    QObject::connect(&ventana, &FrmRecepcionCupon::LineaInfo, [this, &ventana](const QString& l) {
        dialogos_.Registro(ventana.windowTitle(), l);
    });
    bool recibido = false;
    // The signal marks that the reception was kept. The flag is read only after the synchronous
    // call below, while both the window and the flag still exist.
    QObject::connect(&ventana, &FrmRecepcionCupon::CuponesRecibidos,
                     [&recibido] { recibido = true; });
    ventana.ActualizarDatos();
    // The window's count of rejected lines or files is read once the reception has finished.
    return ResultadoRecepcion(recibido, ventana.Rechazos);
}

int ProgramaLote::RecibirLiquidaciones(const ArgumentosLote& a) {
    if (!Conectar(a))
        return Fallo;
    // The liquidation window reads its paths from the configuration, so no field is set here.
    FrmRecepcionCuponLiq ventana(*sesion_);
    PrepararRecepcion(a);
    QObject::connect(
        &ventana, &FrmRecepcionCuponLiq::LineaInfo,
        [this, &ventana](const QString& l) { dialogos_.Registro(ventana.windowTitle(), l); });
    bool recibido = false;
    QObject::connect(&ventana, &FrmRecepcionCuponLiq::LiquidacionRecibida,
                     [&recibido] { recibido = true; });
    ventana.RecibirLiquidacion();
    return ResultadoRecepcion(recibido, ventana.Rechazos);
}

bool ProgramaLote::AbrirConciliacion(MesaConciliacion& mesa, const ArgumentosLote& a,
                                     bool conCuenta) {
    // The operator's order on the window: the number, the date, the account,
    // each confirmed with Enter.
    mesa.Abrir();
    const auto validar = [&mesa](int campo, const QString& valor) {
        // The field is set as typed, then validated as if Enter were pressed; a refusal stops the
        // opening.
        mesa.Campos[campo] = valor.trimmed();
        return mesa.CampoValida(campo);
    };
    if (!validar(MesaConciliacion::IdConciliacion, a.Opcion(QStringLiteral("--conciliacion"))))
        return false;
    // The date is set only when given and when the window enables it.
    if (a.Tiene(QStringLiteral("--fecha")) && mesa.FechasHabilitadas &&
        !validar(MesaConciliacion::Fecha, a.Opcion(QStringLiteral("--fecha"))))
        return false;
    if (conCuenta && mesa.CuentaHabilitada &&
        !validar(MesaConciliacion::Cuenta, a.Opcion(QStringLiteral("--cuenta"))))
        return false;
    // An existing reconciliation keeps its own account, so a different --cuenta, compared ignoring
    // case, is refused. For example, reconciliation 5 of account B asked with --cuenta A stops
    // here.
    if (conCuenta &&
        mesa.Campos[MesaConciliacion::Cuenta].compare(
            a.Opcion(QStringLiteral("--cuenta")).trimmed(), Qt::CaseInsensitive) != 0) {
        Mostrar(QStringLiteral("La conciliación %1 es de la cuenta %2.")
                    .arg(mesa.Campos[MesaConciliacion::IdConciliacion],
                         mesa.Campos[MesaConciliacion::Cuenta]));
        return false;
    }
    // The list range is optional; each given limit is validated in turn.
    for (const auto& [opcion, campo] :
         {std::pair{QStringLiteral("--desde"), int(MesaConciliacion::FechaD)},
          std::pair{QStringLiteral("--hasta"), int(MesaConciliacion::FechaH)}})
        if (a.Tiene(opcion) && !validar(campo, a.Opcion(opcion)))
            return false;
    return true;
}

bool ProgramaLote::MarcarEnLista(MesaConciliacion& mesa, bool izquierda, const QString& ids) {
    ListaConciliacion& lista = izquierda ? mesa.Izquierda : mesa.Derecha;
    QStringList ausentes;
    std::vector<int> filas;
    // Each id is searched linearly. If an id appears in several rows, the last one is taken.
    for (const QString& id : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        int hallada = -1;
        for (int i = 0; i < static_cast<int>(lista.Filas.size()); ++i)
            if (lista.Filas[static_cast<size_t>(i)].Id() == id.trimmed())
                hallada = i;
        if (hallada < 0)
            ausentes << id.trimmed();
        else
            filas.push_back(hallada);
    }
    // Every id is checked before any row is marked, so a missing one leaves the lists untouched.
    if (!ausentes.isEmpty()) {
        Mostrar(QStringLiteral("No están en la lista %1: %2. No se aplicó nada.")
                    .arg(izquierda ? QStringLiteral("de cupones") : QStringLiteral("de cobros"),
                         ausentes.join(QStringLiteral(", "))));
        return false;
    }
    for (const int fila : filas)
        if (!lista.Filas[static_cast<size_t>(fila)].Marcada)
            mesa.MarcarFila(izquierda, fila, true);
    return true;
}

int ProgramaLote::Aplicar(const ArgumentosLote& a) {
    for (const QString& opcion : {QStringLiteral("--conciliacion"), QStringLiteral("--cuenta"),
                                  QStringLiteral("--izquierda"), QStringLiteral("--derecha")})
        if (a.Opcion(opcion).trimmed().isEmpty()) {
            dialogos_.Mensaje(QStringLiteral("Falta %1.").arg(opcion), Vb::Critico,
                              QStringLiteral("fendral-lote"));
            return LineaErronea;
        }
    // For example, "12, 15,20" passes, while "12,,15", "12;15" and an empty value are refused.
    static const QRegularExpression listaDeIds(QStringLiteral("^\\s*\\d+\\s*(,\\s*\\d+\\s*)*$"));
    static const QRegularExpression numero(QStringLiteral("^\\s*\\d+\\s*$"));
    for (const QString& opcion : {QStringLiteral("--izquierda"), QStringLiteral("--derecha")})
        if (!listaDeIds.match(a.Opcion(opcion)).hasMatch()) {
            dialogos_.Mensaje(QStringLiteral("%1 debe ser una lista de números de movimiento "
                                             "separados por comas. No se aplicó nada.")
                                  .arg(opcion),
                              Vb::Critico, QStringLiteral("fendral-lote"));
            return LineaErronea;
        }
    if (!numero.match(a.Opcion(QStringLiteral("--conciliacion"))).hasMatch()) {
        dialogos_.Mensaje(QStringLiteral("--conciliacion debe ser un número. No se aplicó nada."),
                          Vb::Critico, QStringLiteral("fendral-lote"));
        return LineaErronea;
    }
    if (!Conectar(a))
        return Fallo;
    MesaConciliacion mesa(*sesion_);
    if (!AbrirConciliacion(mesa, a, true))
        return Fallo;
    // Rows already checked (pairings of this reconciliation) stay as the
    // window shows them; the ones asked for are added.
    mesa.VerConciliados = true;
    // The whole order is checked on the lists before the workbench writes
    // anything (its query writes the header): a refused order leaves no
    // trace.
    if (!mesa.DatosValidos())
        return Fallo;
    // Both lists are loaded for checking before any query runs.
    mesa.CargarLista(true, false);
    mesa.CargarLista(false, true);
    if (dialogos_.HuboError())
        return Fallo;
    // The first pass checks the ids, the balance and that the reconciliation is not finalised
    // before anything is written.
    if (!MarcarEnLista(mesa, true, a.Opcion(QStringLiteral("--izquierda"))) ||
        !MarcarEnLista(mesa, false, a.Opcion(QStringLiteral("--derecha"))) || !mesa.Balanceado() ||
        mesa.Finalizada(true))
        return Fallo;
    // The query reloads the lists and writes the header, which drops the marks made above.
    mesa.EjecutarConsulta();
    if (dialogos_.HuboError())
        return Fallo;
    // The marks are made again on the reloaded lists.
    if (!MarcarEnLista(mesa, true, a.Opcion(QStringLiteral("--izquierda"))) ||
        !MarcarEnLista(mesa, false, a.Opcion(QStringLiteral("--derecha"))))
        return Fallo;
    mesa.Aplicar();
    // The workbench refuses an unbalanced or closed pairing with a notice,
    // not an error: what counts is whether the rows ended up paired here. A
    // row another station paired meanwhile leaves the reloaded list.
    for (const bool izquierda : {true, false}) {
        const ListaConciliacion& lista = izquierda ? mesa.Izquierda : mesa.Derecha;
        const QStringList pedidos =
            a.Opcion(izquierda ? QStringLiteral("--izquierda") : QStringLiteral("--derecha"))
                .split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& pedido : pedidos) {
            const auto fila =
                std::find_if(lista.Filas.begin(), lista.Filas.end(),
                             [&](const FilaConciliacion& f) { return f.Id() == pedido.trimmed(); });
            // A requested row that is missing or unpaired fails the order, even when no message
            // was shown.
            if (fila == lista.Filas.end() || !fila->Emparejada())
                return Fallo;
        }
    }
    return Resultado();
}

int ProgramaLote::Comparar(const ArgumentosLote& a) {
    const QString campos = a.Opcion(QStringLiteral("--campos")).trimmed();
    // The pattern is built once, with the field count. For example, with 6 fields, "101" passes
    // and "1012" does not.
    static const QRegularExpression digitos(
        QStringLiteral("^[01]{1,%1}$").arg(ComparadorListas::CantidadCampos));
    if (a.Opcion(QStringLiteral("--conciliacion")).trimmed().isEmpty() ||
        a.Opcion(QStringLiteral("--cuenta")).trimmed().isEmpty() ||
        (a.Tiene(QStringLiteral("--campos")) && !digitos.match(campos).hasMatch())) {
        dialogos_.Mensaje(QStringLiteral("Indique --conciliacion N y --cuenta C; --campos lleva un "
                                         "0 o un 1 por campo (%1 campos).")
                              .arg(ComparadorListas::CantidadCampos),
                          Vb::Critico, QStringLiteral("fendral-lote"));
        return LineaErronea;
    }
    if (!Conectar(a))
        return Fallo;
    MesaConciliacion mesa(*sesion_);
    if (!AbrirConciliacion(mesa, a, true))
        return Fallo;
    // Only as many fields as digits given are set; the rest keep the workbench's default.
    for (int i = 0; i < campos.size(); ++i)
        mesa.CamposComparar[static_cast<size_t>(i)] = campos.at(i) == QLatin1Char('1');
    // The lists are loaded and the header is written before the comparison runs.
    mesa.EjecutarConsulta();
    if (dialogos_.HuboError())
        return Fallo;
    mesa.Comparar();
    return Resultado();
}

int ProgramaLote::Finalizar(const ArgumentosLote& a) {
    if (a.Opcion(QStringLiteral("--conciliacion")).trimmed().isEmpty()) {
        dialogos_.Mensaje(QStringLiteral("Falta --conciliacion."), Vb::Critico,
                          QStringLiteral("fendral-lote"));
        return LineaErronea;
    }
    if (!Conectar(a))
        return Fallo;
    const QString numero = a.Opcion(QStringLiteral("--conciliacion")).trimmed();
    bool entero = false;
    const qlonglong id = numero.toLongLong(&entero);
    Recordset rs;
    // A non-numeric number is not queried and is reported as not existing.
    if (entero)
        sesion_->db.AbrirRecordset(
            QStringLiteral("SELECT FHFINALIZADA FROM V_MV_TARJETAS_CONC WHERE ID = %1").arg(id),
            rs);
    if (!entero || rs.Eof())
        return Mostrar(QStringLiteral("La conciliación %1 no existe.").arg(numero));
    MesaConciliacion mesa(*sesion_);
    // Finalising needs only the number, so the account is not entered.
    if (!AbrirConciliacion(mesa, a, false))
        return Fallo;
    // The confirmation question is answered through the dialogs: Yes by default, No with --no.
    mesa.Finalizar();
    if (dialogos_.HuboError())
        return Fallo;
    Recordset despues;
    sesion_->db.AbrirRecordset(
        QStringLiteral("SELECT FHFINALIZADA FROM V_MV_TARJETAS_CONC WHERE ID = %1").arg(id),
        despues);
    // Finalisation is confirmed by rereading its timestamp: an empty value means still open.
    const bool finalizada =
        !despues.Eof() && !Corvane2::ValorCampo(despues.Valor(0)).trimmed().isEmpty();
    // With --no the question was refused, so an open reconciliation is the expected outcome, not a
    // failure.
    return finalizada || dialogos_.ResponderNo() ? Bien : Fallo;
}

int ProgramaLote::Sugerir(const ArgumentosLote& a) {
    static const QRegularExpression numero(QStringLiteral("^\\s*\\d+\\s*$"));
    const bool izquierda = a.Tiene(QStringLiteral("--izquierda"));
    const QString id =
        a.Opcion(izquierda ? QStringLiteral("--izquierda") : QStringLiteral("--derecha")).trimmed();
    // Comparing the two presence flags rejects both a line with both sides and one with neither.
    if (izquierda == a.Tiene(QStringLiteral("--derecha")) || !numero.match(id).hasMatch() ||
        !numero.match(a.Opcion(QStringLiteral("--conciliacion"))).hasMatch() ||
        a.Opcion(QStringLiteral("--cuenta")).trimmed().isEmpty()) {
        dialogos_.Mensaje(QStringLiteral("Indique --conciliacion N, --cuenta C y un solo "
                                         "movimiento: --derecha ID o --izquierda ID."),
                          Vb::Critico, QStringLiteral("fendral-lote"));
        return LineaErronea;
    }
    if (!Conectar(a))
        return Fallo;
    MesaConciliacion mesa(*sesion_);
    // The lists are loaded without the query's header write: a suggestion
    // leaves no trace.
    if (!AbrirConciliacion(mesa, a, true) || !mesa.DatosValidos())
        return Fallo;
    mesa.CargarLista(true, false);
    mesa.CargarLista(false, true);
    if (dialogos_.HuboError() || !MarcarEnLista(mesa, izquierda, id))
        return Fallo;
    // Finding no group is its own exit code unless an error was shown along the way.
    if (!mesa.Sugerir())
        return dialogos_.HuboError() ? Fallo : SinSugerencia;
    // The suggested rows belong to the other list, and the workbench says which one.
    const ListaConciliacion& lista = mesa.SugeridasEnIzquierda ? mesa.Izquierda : mesa.Derecha;
    QString filas;
    for (const int fila : mesa.Sugeridas) {
        const FilaConciliacion& f = lista.Filas[static_cast<std::size_t>(fila)];
        // One tab-separated line per row: ID, date, partner and trimmed amount.
        filas += QStringList{f.Id(), f.Celdas[ListaConciliacion::ColFecha],
                             f.Celdas[ListaConciliacion::ColSocio],
                             f.Celdas[ListaConciliacion::ColImporte].trimmed()}
                     .join(QLatin1Char('\t')) +
                 QLatin1Char('\n');
    }
    // All rows are written in a single call.
    escribirSalida_(filas);
    return Resultado();
}
