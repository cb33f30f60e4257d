/*
 * Holds the session's database layer. It builds the connection string from the server, database
 * and user fields, and it opens the single connection, which is created on first use. Every
 * statement passes through synonym rewriting, then an Oracle translation when the connection
 * string names Oracle, and then the engine. Writes go through EjecutaConsultaSQL, InsertarFila or
 * EscribirGrupo: these offer a retry when another station holds the write lock and show other
 * failures in a dialog. Lookups such as ExisteEnTabla, DatosTabla and BuscaMaximo build a SELECT
 * and read its first row. Text shown to the operator passes through SinClaves, which masks
 * passwords and the connection string.
 */
#include "DB_Dll.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

#include "CadenaOdbc.h"
#include "Corvane2.h"
#include "DivisorLote.h"
#include "GuionOracle.h"
#include "LiteralSql.h"
#include "RegistroErrores.h"
#include "Sinonimos.h"
#include "TraductorOracle.h"
#include "Vb.h"

namespace {

// The provider recorded when the operator picks platform 1 in the access dialog.
const QString ProveedorOracle = QStringLiteral("OraOLEDB.Oracle.1");
constexpr long ErrorItemInexistente = 3265;
constexpr long ErrorObjetoCerrado = 3704;
// When an Oracle script leaves a single Errors entry with this number, that entry is cleared and
// the script counts as clean.
constexpr long AvisoOracleFinGuion = 265929;

// Only a to z are folded, so the fast scan in Contiene never depends on the locale.
QChar MayusculaAscii(QChar c) {
    return c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(c.unicode() - ('a' - 'A')) : c;
}

// Asked of every statement: a plain scan where text and word are ASCII, and
// the full case folding only where the text has other letters.
bool Contiene(const QString& texto, const QString& buscado) {
    const qsizetype n = buscado.size();
    bool soloAscii = true;
    for (const QChar c : buscado)
        soloAscii = soloAscii && c.unicode() < 0x80;
    // An empty or non-ASCII word goes straight to Qt's case-insensitive search.
    if (n == 0 || !soloAscii)
        return texto.contains(buscado, Qt::CaseInsensitive);
    const QChar primera = MayusculaAscii(buscado[0]);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        // A non-ASCII character in the text is skipped by the fast scan but remembered. A miss
        // then falls back to Qt's full folding, which may still find a match through that
        // character.
        if (c.unicode() >= 0x80) {
            soloAscii = false;
            continue;
        }
        // A start position needs the first letter and enough room for the whole word. For "drop
        // table" and "DROP", i=0 matches, j reaches 4, and the search returns true.
        if (MayusculaAscii(c) != primera || i + n > texto.size())
            continue;
        qsizetype j = 1;
        while (j < n && MayusculaAscii(texto[i + j]) == MayusculaAscii(buscado[j]))
            ++j;
        if (j == n)
            return true;
    }
    return !soloAscii && texto.contains(buscado, Qt::CaseInsensitive);
}

bool EsServidorSqlite(const QString& servidor) {
    // Only the exact word in pSQLITE, ignoring blanks and case, names the embedded engine.
    return servidor.trimmed().compare(DB_Dll::pSQLITE, Qt::CaseInsensitive) == 0;
}

bool CadenaEsSqlite(const QString& cadena) {
    // Unlike Conexion's provider lookup, this pattern requires the value to be exactly sqlite,
    // followed only by blanks before the next semicolon or the end.
    static const QRegularExpression patron(
        QStringLiteral(R"((?:^|;)\s*provider\s*=\s*sqlite\s*(;|$))"),
        QRegularExpression::CaseInsensitiveOption);
    return patron.match(cadena).hasMatch();
}

// Number searches write the value back the way the workstation writes numbers,
// without grouping: 12abc searches for 12.
QString NumeroComoTexto(const QString& valor) {
    QLocale local;
    local.setNumberOptions(QLocale::OmitGroupSeparator);
    // The 'g' form with 15 significant digits drops trailing zeros, so a value of 1234.5 is
    // written as 1234.5 (using the locale's decimal mark), with no grouping.
    return local.toString(Corvane2::ValorDoble(valor), 'g', 15).trimmed();
}

QString TituloAplicacion() {
    const QString nombre = QCoreApplication::applicationName();
    // Falls back to a fixed title when the application has no name.
    return nombre.isEmpty() ? QStringLiteral("Fendral de Tarjetas") : nombre;
}

// Used by the schema lookups when they find the connection closed; TratamientoErrores shows its
// number and text.
ErrorEjecucion ConexionCerrada() {
    return {ErrorObjetoCerrado,
            QStringLiteral("No se permite esta operación si el objeto está cerrado."),
            QStringLiteral("Fendral")};
}

// Empty when the SELECT cannot be opened or returns no row. Otherwise the named column of the
// first row is read as a number.
std::optional<double> Extremo(Conexion& cnn, const QString& sentencia, const QString& columna) {
    Recordset rs;
    if (!rs.Open(sentencia, cnn, TipoCursor::ForwardOnly, TipoBloqueo::ReadOnly, -1))
        return std::nullopt;
    if (rs.Eof())
        return std::nullopt;
    return Corvane2::ValorDoble(Corvane2::ValorCampo(rs.Valor(columna)));
}

} // namespace

DB_Dll::DB_Dll(Dialogos& dialogos) : dialogos_(dialogos) {}

DB_Dll::~DB_Dll() = default;

// The connection is created on first use and shared by every later call. The tracing observer is
// attached only at that moment, and only when FENDRAL_TRAZA is exactly "1".
Conexion& DB_Dll::gCnn() {
    if (cnn_)
        return *cnn_;
    cnn_ = std::make_unique<Conexion>();
    if (qEnvironmentVariable("FENDRAL_TRAZA") == QLatin1String("1")) {
        cnn_->AgregarObservador([this](const QString& sentencia) {
            // Statements are masked before printing, so the trace shows no passwords.
            qDebug().noquote() << "SQL:" << SinClaves(sentencia);
        });
    }
    return *cnn_;
}

QString DB_Dll::ArchivoErrores() const {
    return gLogErr;
}

void DB_Dll::SetArchivoErrores(const QVariant& ruta) {
    gLogErr = ruta.toString();
}

// The whole connection string is replaced first. Then any pwd= or password= value, up to the next
// semicolon, is replaced while the key and its spacing are kept: "UId=a;Pwd=x1;" becomes
// "UId=a;Pwd=****;".
QString DB_Dll::SinClaves(const QString& texto) const {
    QString limpio = texto;
    if (!gConnString.isEmpty())
        limpio.replace(gConnString, QStringLiteral("<cadena de conexión>"));
    static const QRegularExpression clave(QStringLiteral(R"(\b(pwd|password)(\s*=\s*)[^;]*)"),
                                          QRegularExpression::CaseInsensitiveOption);
    limpio.replace(clave, QStringLiteral("\\1\\2****"));
    return limpio;
}

// --- connections --------------------------------------------------------------

void DB_Dll::ArmarCadenaConexion() {
    // Platforms are checked in this order: SQLite; then a server whose address CadenaOdbc
    // recognises (PostgreSQL); then a server holding '#' (Oracle); otherwise SQL Server, with
    // gExtended appended.
    if (EsServidorSqlite(gServidor)) {
        gConnString = QStringLiteral("PROVIDER=SQLITE;Data Source=") + gDBName + QLatin1Char(';');
        gProveedor = pSQLITE;
        return;
    }
    if (const auto direccion = CadenaOdbc::DireccionDe(gServidor)) {
        gConnString = CadenaOdbc::CadenaPostgres(*direccion, gDBName, gUsuario, gUserPassWord);
        gProveedor = CadenaOdbc::ProveedorPostgres;
        return;
    }
    if (gServidor.contains(QLatin1Char('#'))) {
        gConnString = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + gDBName +
                      QStringLiteral(";User Id=") + gUsuario + QStringLiteral(";Password=") +
                      gUserPassWord + QLatin1Char(';');
        // The Oracle branch leaves gProveedor as it was.
        return;
    }
    gConnString = QStringLiteral("PROVIDER=") + pSQLOLEDB + QStringLiteral(";Server=") + gServidor +
                  QStringLiteral(";Database =") + gDBName + QStringLiteral(";UId=") + gUsuario +
                  QStringLiteral(";Pwd=") + gUserPassWord + QLatin1Char(';') + gExtended;
}

bool DB_Dll::PedirDatosAcceso() {
    DatosAcceso datos;
    datos.Usuario = gUsuario;
    datos.Contrasena = gUserPassWord;
    datos.BaseDatos = gDBName;
    datos.Servidor = gServidor;
    // The platform proposed follows the current server: 2 for SQLite, 3 for an address of the ODBC
    // helper, otherwise 0. The dialog may change it.
    datos.Plataforma = EsServidorSqlite(gServidor)                      ? 2
                       : CadenaOdbc::DireccionDe(gServidor).has_value() ? 3
                                                                        : 0;
    // Cancelling marks the session as not open and leaves every field unchanged.
    if (!dialogos_.PedirDatosAcceso(datos)) {
        gOpenFlag = false;
        return false;
    }
    gOpenFlag = true;
    gUsuario = datos.Usuario;
    gUserPassWord = datos.Contrasena;
    gDBName = datos.BaseDatos;
    gServidor = datos.Servidor;
    // The choice is written back into gServidor because ArmarCadenaConexion decides by the server
    // text alone. Oracle gets a '#', SQLite gets the pSQLITE word, and PostgreSQL gets a "PG:"
    // prefix, so both places pick the same platform.
    if (datos.Plataforma == 1) {
        gProveedor = ProveedorOracle;
        if (!gServidor.contains(QLatin1Char('#')))
            gServidor += QLatin1Char('#');
    } else if (datos.Plataforma == 2) {
        gServidor = pSQLITE;
        gProveedor = pSQLITE;
    } else if (datos.Plataforma == 3) {
        if (!CadenaOdbc::DireccionDe(gServidor))
            gServidor = QStringLiteral("PG:") + gServidor.trimmed();
        gProveedor = CadenaOdbc::ProveedorPostgres;
    } else {
        gProveedor = pSQLOLEDB;
    }
    return true;
}

// Describes the first Errors entry, with its description masked, and ends with the retry question
// that OpenServerADODB's yes/no dialog asks.
QString DB_Dll::TextoFallaConexion() {
    const ErrorAdo& e = gCnn().Errors.Primero();
    const QChar cr = QLatin1Char('\r');
    return QStringLiteral(" Estado de Sql: ") + e.SQLState + cr +
           QStringLiteral("Numero de Error: ") + QString::number(e.Number) + cr +
           QStringLiteral("Descripcion: ") + SinClaves(e.Description) + cr +
           QStringLiteral("Codigo Nativo: ") + QString::number(e.NativeError) + cr +
           QStringLiteral(" - Desea Intentarlo Nuevamente??? ");
}

void DB_Dll::OpenServerADODB(bool PideParametrosSQL, long lCursor, const QString& ConnString,
                             bool ValidaAdmin, bool MuestraError) {
    bool reintentado = false;
    // gOpenFlag starts true and is cleared on every way out that leaves no open connection.
    gOpenFlag = true;
    if (gProveedor.isEmpty())
        gProveedor = pSQLOLEDB;
    // An empty argument builds the string from the session fields. A given string is used as it
    // is, and only a SQLite provider in it is noted.
    if (ConnString.trimmed().isEmpty()) {
        ArmarCadenaConexion();
    } else {
        gConnString = ConnString;
        if (CadenaEsSqlite(gConnString))
            gProveedor = pSQLITE;
    }
    // When parameters are requested, the string built from the dialog's answers replaces whatever
    // string was chosen above.
    if (PideParametrosSQL) {
        if (!PedirDatosAcceso())
            return;
        ArmarCadenaConexion();
    }
    gCnn().CursorLocation = static_cast<int>(lCursor);
    // A failed open goes one of three ways. With MuestraError and entries in Errors, the operator
    // may re-enter the access data and try again. A connection that is already open is closed and
    // retried once. Anything else ends the call.
    while (!gCnn().Open(gConnString)) {
        const ErrorEjecucion error = gCnn().UltimoError();
        const bool reabrir = error.Numero == CodigoError::ObjetoAbierto && !reintentado;
        if (MuestraError && gCnn().Errors.Count() > 0) {
            const int respuesta =
                dialogos_.Mensaje(TextoFallaConexion(), Vb::SiNo | Vb::Critico,
                                  QStringLiteral(" Error de Conexion a Base de Datos"));
            if (respuesta != Vb::Si) {
                gOpenFlag = false;
                return;
            }
            gCnn().Errors.Clear();
            if (!PedirDatosAcceso())
                return;
            ArmarCadenaConexion();
            continue;
        }
        if (reabrir) {
            reintentado = true;
            gCnn().Close();
            continue;
        }
        // Going on without a connection would only fail later and less
        // clearly, so this branch also reports the session as not open.
        if (MuestraError)
            dialogos_.Mensaje(SinClaves(error.Descripcion), Vb::OkSolo, TituloAplicacion());
        gOpenFlag = false;
        return;
    }
    // Reached only after a successful open.
    ValidarAdministrador(ValidaAdmin);
}

void DB_Dll::ValidarAdministrador(bool ValidaAdmin) {
    // Without ValidaAdmin, every session counts as administrator. With it, gEsAdmin stays
    // unchanged when there is no database name or no TA_USUARIOS table; otherwise it is true only
    // when the user's Administrador value reads as 1.
    if (!ValidaAdmin) {
        gEsAdmin = true;
        return;
    }
    if (gDBName.trimmed().isEmpty())
        return;
    gCnn().DefaultDatabase = gDBName;
    if (!ExisteTablaDB(QStringLiteral("TA_USUARIOS")))
        return;
    const QString administrador =
        DatosTabla(QStringLiteral("ta_usuarios"), gUsuario, QStringLiteral("Administrador"),
                   QStringLiteral("nombre"), 8, QString(), true);
    gEsAdmin = Corvane2::ValorDoble(administrador) == 1.0;
}

bool DB_Dll::BuscarBaseDatos() {
    const QString archivo =
        dialogos_.ElegirArchivo(QStringLiteral("Buscar Base de Datos"),
                                QStringLiteral("Base de Datos de Microsoft Access |*.MDB"));
    // An empty choice, meaning the operator gave up, leaves gDBName unchanged.
    if (archivo.isEmpty())
        return false;
    gDBName = archivo;
    return true;
}

void DB_Dll::OpenLocalADODB(const QString& ConnString, const QString& CadenaID,
                            const QString& CadenaPWD) {
    QString clausulaClave;
    // Loops until the connection opens or the operator gives up. clausulaClave holds the database
    // password clause to append, and it survives from one pass to the next.
    for (;;) {
        if (gDBName.trimmed().isEmpty() && !BuscarBaseDatos())
            return;
        // A given ConnString is reused on every pass, so only the password clause changes it.
        QString cadena = ConnString;
        if (cadena.isEmpty()) {
            cadena = QStringLiteral("PROVIDER=") + gProveedor + QStringLiteral(";Data Source =") +
                     gDBName + QLatin1Char(';') + CadenaID + QLatin1Char('=') + gUsuario +
                     QLatin1Char(';') + CadenaPWD + QLatin1Char('=') + gUserPassWord +
                     QLatin1Char(';') + gExtended;
        }
        cadena += clausulaClave;
        if (gCnn().Open(cadena)) {
            // gConnString records the string that actually opened, password clause included.
            gConnString = cadena;
            return;
        }
        // The branch is chosen by the SQLState text of the first Errors entry, not by its number.
        const QString estado =
            gCnn().Errors.Count() > 0 ? gCnn().Errors.Primero().SQLState : QString();
        if (estado == QLatin1String("3024") || estado == QLatin1String("3051") ||
            estado == QLatin1String("3044")) {
            // Asked again only while the operator picks a file; giving up ends it.
            if (!BuscarBaseDatos())
                return;
            continue;
        }
        if (estado == QLatin1String("3031")) {
            // With gIgnoraPassWord, the user's own password is tried as the database password
            // without asking.
            if (gIgnoraPassWord.toBool()) {
                clausulaClave = QStringLiteral("Jet OLEDB:Database Password=") + gUserPassWord +
                                QLatin1Char(';');
                continue;
            }
            const std::optional<QString> clave = dialogos_.Entrada(
                QStringLiteral("ingrese el password:"), QStringLiteral("Password Access"));
            // Cancelling the input ends the call without a connection.
            if (!clave)
                return;
            clausulaClave =
                QStringLiteral(" Jet OLEDB:Database Password=") + *clave + QLatin1Char(';');
            continue;
        }
        const ErrorEjecucion error = gCnn().UltimoError();
        dialogos_.Mensaje(QString::number(error.Numero) + QStringLiteral("  ") +
                              SinClaves(error.Descripcion),
                          Vb::OkSolo | Vb::Critico, TituloAplicacion());
        return;
    }
}

bool DB_Dll::EsOracle() {
    // Asked before every statement: the open engine answers without a search.
    if (gCnn().Dialecto() == QLatin1String("SQLITE"))
        return false;
    const QString cadena =
        gCnn().ConnectionString.isEmpty() ? gConnString : gCnn().ConnectionString;
    // Oracle is assumed only when the connection string mentions ORACLE, in any case, and is not a
    // SQLite one. For example, "Provider=OraOLEDB.Oracle.1;..." answers true.
    if (!Contiene(cadena, QStringLiteral("ORACLE")) || CadenaEsSqlite(cadena))
        return false;
    return gCnn().Dialecto() != QLatin1String("SQLITE");
}

// --- execution ----------------------------------------------------------------

void DB_Dll::EjecutaConsultaSQL(QString& SentenciaSQL, long& RecordsAffected) {
    QString s = SentenciaSQL;
    // With both DROP and CREATE in the text: an @Admin_ marker, in any case, gets only
    // QuitarAdmin; no marker but a DELETE leaves the text as it is; neither gets the full synonym
    // pass. Without both words, only QuitarAdmin runs.
    if (Contiene(s, QStringLiteral("DROP")) && Contiene(s, QStringLiteral("CREATE"))) {
        if (Contiene(s, QStringLiteral("DELETE"))) {
            if (Contiene(s, QStringLiteral("@ADMIN_")))
                s = Sinonimos::QuitarAdmin(s);
        } else if (Contiene(s, QStringLiteral("@Admin_"))) {
            s = Sinonimos::QuitarAdmin(s);
        } else {
            s = SS_TSinonimos(s);
        }
    } else {
        s = Sinonimos::QuitarAdmin(s);
    }
    // The caller's variable receives the rewritten statement before it runs, even if it then
    // fails.
    SentenciaSQL = s;

    bool ok = false;
    for (;;) {
        ok = EsOracle() ? EjecutarScriptOracle(s, RecordsAffected)
                        : gCnn().Execute(s, &RecordsAffected);
        // Scripts with transaction statements are judged by their caller,
        // which reads Errors and rolls back; the generic provider failures
        // stay quiet. A truncation (8152) is not among them: hiding it would
        // lose the row.
        if (ok || Contiene(s, QStringLiteral("TRANS")))
            return;
        // One statement that met another station's lock changed nothing, so
        // it can be sent again.
        if (!gCnn().Errors.HayBloqueo() || DivisorLote(s).Sentencias().size() != 1)
            break;
        if (!ReintentarBloqueo())
            return;
    }
    AvisarFallaEscritura();
}

void DB_Dll::AvisarFallaEscritura() {
    const ErrorEjecucion& error = gCnn().UltimoError();
    // The listed numbers pass without a dialog; any other number is shown with passwords masked.
    switch (error.Numero) {
    case CodigoError::NoEspecificado:
    case CodigoError::Integridad:
    case CodigoError::TablaInexistente:
    case CodigoError::Comando:
        return;
    default:
        dialogos_.Mensaje(SinClaves(error.Descripcion), Vb::OkSolo | Vb::Critico,
                          QStringLiteral("Aviso al operador!!!"));
    }
}

bool DB_Dll::EscribeEnGrupo() {
    // Oracle scripts run statement by statement, so grouped writes are never offered for them.
    return !EsOracle() && gCnn().EscribeEnGrupo();
}

std::optional<ResultadoConsulta> DB_Dll::EscribirGrupo(const GrupoFilas& grupo) {
    // A failed group is reported like a failed single statement, with no lock retry here.
    auto resultado = gCnn().EscribirGrupo(grupo);
    if (!resultado)
        AvisarFallaEscritura();
    return resultado;
}

bool DB_Dll::IniciarTransaccion() {
    // BeginTrans is retried only while the failure is another station's lock and the operator
    // chooses to retry.
    while (!gCnn().BeginTrans()) {
        if (!gCnn().Errors.HayBloqueo() || !ReintentarBloqueo())
            return false;
    }
    return true;
}

bool DB_Dll::ReintentarBloqueo() {
    return dialogos_.Mensaje(
               QStringLiteral("La base de datos está ocupada: otra estación está grabando y no "
                              "terminó dentro del tiempo de espera.\r\nNo se grabó nada. "
                              "¿Desea reintentar?"),
               Vb::ReintentarCancelar | Vb::Exclamacion,
               QStringLiteral("Aviso al Operador")) == Vb::Reintentar;
}

void DB_Dll::EjecutaConsultaSQL(const QString& SentenciaSQL) {
    QString sentencia = SentenciaSQL;
    long afectados = 0;
    // For callers that need neither the rewritten text nor the count of affected rows.
    EjecutaConsultaSQL(sentencia, afectados);
}

namespace {

// Whether some of the pieces an INSERT is made of (its names and text
// values) holds `palabra`, as Contiene would find it in the whole text.
bool AlgunoContiene(const QString& tabla, const QStringList& campos,
                    const QVector<QVariant>& valores, const QString& palabra) {
    // Mirrors the TRANS test of EjecutaConsultaSQL without building the INSERT text. Only string
    // values are searched.
    if (Contiene(tabla, palabra))
        return true;
    for (const QString& campo : campos)
        if (Contiene(campo, palabra))
            return true;
    for (const QVariant& valor : valores)
        if (valor.typeId() == QMetaType::QString && Contiene(valor.toString(), palabra))
            return true;
    return false;
}

} // namespace

void DB_Dll::PalabrasSinonimos::Buscar(const QString& pieza) {
    // Digits, blanks and date marks hold none of the words: most values are such.
    const bool puede = std::any_of(pieza.cbegin(), pieza.cend(),
                                   [](QChar c) { return c.isLetter() || c == QLatin1Char('@'); });
    if (!puede)
        return;
    // The flags can only turn on, so one PalabrasSinonimos gathers the words over several pieces.
    Drop = Drop || Contiene(pieza, QStringLiteral("DROP"));
    Create = Create || Contiene(pieza, QStringLiteral("CREATE"));
    Admin = Admin || Contiene(pieza, QStringLiteral("@Admin_"));
}

bool DB_Dll::CambiaConSinonimos(const QString& tabla, const QStringList& campos,
                                const QVector<QVariant>& valores) {
    // A loop inserts rows of one table and columns: their names are read once.
    if (tabla != tablaInsercion_ || campos != camposInsercion_) {
        tablaInsercion_ = tabla;
        camposInsercion_ = campos;
        palabrasNombres_ = {};
        palabrasNombres_.Buscar(tabla);
        for (const QString& campo : campos)
            palabrasNombres_.Buscar(campo);
    }
    // Works on a copy, so this row's values do not change the cached flags of the names.
    PalabrasSinonimos palabras = palabrasNombres_;
    for (const QVariant& valor : valores)
        if (valor.typeId() == QMetaType::QString)
            palabras.Buscar(valor.toString());
    // The same test as the synonym choice in EjecutaConsultaSQL, applied piece by piece. For
    // example, a column named CREATED_AT and a value "DROP" give true.
    return (palabras.Drop && palabras.Create) || palabras.Admin;
}

void DB_Dll::InsertarFila(const QString& tabla, const QStringList& campos,
                          const QVector<QVariant>& valores, const std::function<QString()>& texto) {
    // The synonyms rewrite a text holding DROP and CREATE, or @Admin_: such
    // a row keeps the way of its text.
    if (EsOracle() || !gCnn().InsertaPorValores() || CambiaConSinonimos(tabla, campos, valores)) {
        // This row takes the text path, which applies the synonym rewriting and handles its own
        // lock retries.
        EjecutaConsultaSQL(texto());
        return;
    }
    // The failure handling mirrors EjecutaConsultaSQL: a row that mentions TRANS stays quiet, a
    // lock asks whether to retry, and anything else is shown.
    while (!gCnn().InsertarFila(tabla, campos, valores, texto)) {
        if (AlgunoContiene(tabla, campos, valores, QStringLiteral("TRANS")))
            return;
        if (!gCnn().Errors.HayBloqueo()) {
            AvisarFallaEscritura();
            return;
        }
        if (!ReintentarBloqueo())
            return;
    }
}

bool DB_Dll::EjecutarScriptOracle(const QString& S, long& RecordsAffected) {
    RecordsAffected = 0;
    Conexion& cnn = gCnn();
    // The script is normalised and split. SET TRANSACTION, COMMIT and ROLLBACK map to the
    // connection's transaction calls, and every other statement is translated, filtered and run.
    // The first failure stops the script, and RecordsAffected keeps the count so far.
    for (const QString& sentencia : GuionOracle::Sentencias(GuionOracle::Normalizar(S))) {
        bool ok = true;
        if (sentencia.compare(QStringLiteral("SET TRANSACTION"), Qt::CaseInsensitive) == 0) {
            ok = cnn.BeginTrans();
        } else if (sentencia.compare(QStringLiteral("COMMIT"), Qt::CaseInsensitive) == 0) {
            ok = cnn.CommitTrans();
        } else if (sentencia.compare(QStringLiteral("ROLLBACK"), Qt::CaseInsensitive) == 0) {
            ok = cnn.RollbackTrans();
        } else {
            const QString traducida = GuionOracle::Filtrar(ORACLE_Dicc(sentencia));
            // A statement that the filter empties is skipped rather than sent.
            if (traducida.trimmed().isEmpty())
                continue;
            long afectados = 0;
            ok = cnn.Execute(traducida, &afectados);
            RecordsAffected += afectados;
        }
        if (!ok)
            return false;
    }
    if (cnn.Errors.Count() == 1 && cnn.Errors.Primero().Number == AvisoOracleFinGuion)
        cnn.Errors.Clear();
    return true;
}

void DB_Dll::AbrirRecordset(QString& SentenciaSQL, Recordset& Lrcs, Conexion* ConexionActiva,
                            int CursorType, int LockType, int options, bool ConvOracle) {
    // Any open recordset is closed first. SentenciaSQL receives the synonym-rewritten text, while
    // the Oracle translation, used only with ConvOracle, goes to the copy that is run.
    CierraRecordset(Lrcs);
    SentenciaSQL = SS_TSinonimos(SentenciaSQL);
    Conexion& activa = ConexionActiva ? *ConexionActiva : gCnn();
    const QString texto = EsOracle() && ConvOracle ? ORACLE_Dicc(SentenciaSQL) : SentenciaSQL;
    // The error handed to EjecutarPaso has its description masked first.
    EjecutarPaso(dialogos_, QStringLiteral("AbrirRecordset"), [&]() -> ErrorEjecucion {
        if (Lrcs.Open(texto, activa, CursorType, LockType, options))
            return {};
        ErrorEjecucion error = activa.UltimoError();
        error.Descripcion = SinClaves(error.Descripcion);
        return error;
    });
}

void DB_Dll::AbrirRecordset(const QString& SentenciaSQL, Recordset& Lrcs) {
    QString sentencia = SentenciaSQL;
    AbrirRecordset(sentencia, Lrcs);
}

bool DB_Dll::RecorrerConsulta(const QString& SentenciaSQL, const ReceptorFilas& fila,
                              QString& error) {
    const QString sentencia = SS_TSinonimos(SentenciaSQL);
    Conexion& cnn = gCnn();
    // No dialog is shown here. The failure comes back in `error`, masked, or as a fixed text when
    // UltimoError holds none.
    if (cnn.Recorrer(EsOracle() ? ORACLE_Dicc(sentencia) : sentencia, fila))
        return true;
    error = cnn.UltimoError().HayError() ? SinClaves(cnn.UltimoError().Descripcion)
                                         : QStringLiteral("la consulta no se pudo abrir");
    return false;
}

void DB_Dll::CierraRecordset(Recordset& LrcsTemp) {
    // Closes only a recordset whose State is not 0, so it may be called on one that was never
    // opened.
    if (LrcsTemp.State() != 0)
        LrcsTemp.Close();
}

// --- error dialog and log -------------------------------------------------------

int DB_Dll::TratamientoErrores(const ErrorEjecucion& CodErr, int Botones, const QString& Rutina) {
    // No error means no dialog and no log line, and the answer is 0.
    if (!CodErr.HayError())
        return 0;
    const QString mensaje = RegistroErrores::Mensaje(CodErr.Numero, SinClaves(CodErr.Descripcion));
    const QString titulo = CodErr.Fuente + RegistroErrores::ParteRutina(Rutina) +
                           QStringLiteral(" Aviso al operador!!! ");
    // A negative Botones picks abort, retry and ignore with the critical icon.
    const int botones = Botones < 0 ? (Vb::AbortarReintentarIgnorar | Vb::Critico) : Botones;
    const int respuesta = dialogos_.Mensaje(mensaje, botones, titulo);
    // Every error that is shown is appended to the log, with the time, the routine, the message
    // and the button pressed.
    RegistroErrores::Agregar(
        RegistroErrores::Ruta(gLogErr),
        RegistroErrores::Linea(QDateTime::currentDateTime(), Rutina, mensaje, respuesta));
    return respuesta;
}

// --- literals and lookups ---------------------------------------------------------

QString DB_Dll::SQLValue(const QVariant& Valor, const QString& Tipo) {
    const bool nulo = !Valor.isValid() || Valor.isNull();
    // Tipo picks the literal form: "@" gives a money amount, "'" a quoted text, and anything else
    // the value's text unchanged.
    if (Tipo == QLatin1String("@")) {
        // A null amount becomes 0 rather than NULL.
        if (nulo)
            return QStringLiteral("0");
        const Moneda importe = Valor.typeId() == qMetaTypeId<Moneda>()
                                   ? Valor.value<Moneda>()
                                   : Corvane2::ValorNumerico(Corvane2::ValorCampo(Valor));
        // The amount is written with the workstation's decimal separator, and any comma is then
        // turned into a point, so the literal never depends on the locale.
        return Corvane2::ReemplazarTexto(importe.Texto(Corvane2::SeparadorDecimal()),
                                         QStringLiteral(","), QStringLiteral("."));
    }
    if (nulo)
        return QStringLiteral("NULL");
    const QString texto = Corvane2::ValorCampo(Valor);
    if (Tipo == QLatin1String("'"))
        return LiteralSql::Texto(texto);
    return texto;
}

namespace {

// The statement of a row test; `inicioCondicion` opens the form that takes a
// whole condition.
QString SentenciaExiste(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                        int Tipodato, const QString& Condicion, const QString& inicioCondicion) {
    // A Condicion replaces the value test entirely. WHERE is added unless the condition already
    // holds " WHERE ": Tabla "T" with Condicion "x=1" gives inicioCondicion + "T WHERE x=1".
    if (!Condicion.isEmpty()) {
        const bool traeWhere = Contiene(Condicion, QStringLiteral(" WHERE "));
        return inicioCondicion + Tabla +
               (traeWhere ? QStringLiteral(" ") : QStringLiteral(" WHERE ")) + Condicion;
    }
    const QString inicio =
        QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" WHERE ");
    // Tipodato 8 compares trimmed text in quotes, 7 inserts the trimmed value unquoted, 3 to 5
    // rewrite the value as a number, and any other code inserts it as given.
    switch (Tipodato) {
    case 8:
        return QStringLiteral("SELECT TOP 1  * FROM ") + Tabla +
               QStringLiteral(" WHERE LTRIM(RTRIM(") + Campo + QStringLiteral(")) ='") +
               LiteralSql::Comillas(ValorBuscado.trimmed()) + QLatin1Char('\'');
    case 7:
        return inicio + Campo + QStringLiteral(" = ") + ValorBuscado.trimmed() + QLatin1Char(' ');
    case 3:
    case 4:
    case 5:
        return inicio + Campo + QStringLiteral(" = ") + NumeroComoTexto(ValorBuscado);
    default:
        return inicio + Campo + QStringLiteral(" = ") + ValorBuscado;
    }
}

QString CondicionDatos(const QString& ValorBuscado, const QString& Campo, int Tipodato,
                       bool UsaTrim) {
    // Uses the same Tipodato cases as SentenciaExiste, but builds only the WHERE clause. Case 8
    // trims only with UsaTrim, and case 7 wraps the value in # marks.
    switch (Tipodato) {
    case 8:
        if (UsaTrim)
            return QStringLiteral(" WHERE LTRIM(RTRIM(") + Campo + QStringLiteral(")) ='") +
                   LiteralSql::Comillas(ValorBuscado.trimmed()) + QStringLiteral("' ");
        return QStringLiteral(" WHERE ") + Campo + QStringLiteral(" ='") +
               LiteralSql::Comillas(ValorBuscado) + QStringLiteral("' ");
    case 7:
        return QStringLiteral(" WHERE ") + Campo + QStringLiteral(" = #") + ValorBuscado.trimmed() +
               QStringLiteral("# ");
    case 3:
    case 4:
    case 5:
        return QStringLiteral(" WHERE ") + Campo + QStringLiteral(" = ") +
               NumeroComoTexto(ValorBuscado);
    default:
        return QStringLiteral(" WHERE ") + Campo + QStringLiteral(" = ") + ValorBuscado;
    }
}

} // namespace

bool DB_Dll::ConAvisoAlOperador(const std::function<ErrorEjecucion()>& paso) {
    // Runs the step until it succeeds or the operator stops retrying. Ignorar counts as success
    // for the caller, Abortar as failure.
    for (;;) {
        const ErrorEjecucion error = paso();
        if (!error.HayError())
            return true;
        const int respuesta = dialogos_.Mensaje(SinClaves(error.Descripcion),
                                                Vb::AbortarReintentarIgnorar | Vb::Critico,
                                                QStringLiteral("Aviso al Operador"));
        if (respuesta == Vb::Reintentar)
            continue;
        return respuesta == Vb::Ignorar;
    }
}

bool DB_Dll::ExisteEnTablaCon(const QString& sentencia, Recordset* Lrcs, bool SoloLectura,
                              bool traducir) {
    Conexion& cnn = gCnn();
    const auto abrir = [&cnn](Recordset& rs, const QString& texto, int cursor,
                              int bloqueo) -> ErrorEjecucion {
        if (rs.Open(texto, cnn, cursor, bloqueo, -1))
            return {};
        return cnn.UltimoError();
    };
    // Without a caller's recordset, a private read-only forward cursor is opened and then dropped.
    // With one, that recordset is reopened with its own cursor and lock types unless SoloLectura.
    // Either way the answer is whether a row came back.
    if (!Lrcs) {
        Recordset privado;
        // The translation applies only on this private path; a caller's recordset gets the
        // statement as it was built.
        const QString texto = traducir ? ORACLE_Dicc(sentencia) : sentencia;
        if (!ConAvisoAlOperador([&] {
                return abrir(privado, texto, TipoCursor::ForwardOnly, TipoBloqueo::ReadOnly);
            }))
            return false;
        // State is checked because Ignorar returns here even when the open failed.
        return privado.State() != 0 && !privado.Eof();
    }
    if (Lrcs->State() != 0)
        Lrcs->Close();
    const int cursor = SoloLectura ? TipoCursor::ForwardOnly : Lrcs->CursorType;
    const int bloqueo = SoloLectura ? TipoBloqueo::ReadOnly : Lrcs->LockType;
    if (!ConAvisoAlOperador([&] { return abrir(*Lrcs, sentencia, cursor, bloqueo); }))
        return false;
    return Lrcs->State() != 0 && !Lrcs->Eof();
}

bool DB_Dll::ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                           Recordset* Lrcs, int Tipodato, const QString& Condicion,
                           bool SoloLectura) {
    // ExisteEnTabla applies the synonyms and, on Oracle, the translation. ExisteEnTablaST applies
    // neither, and for a Condicion it selects without TOP 1.
    const QString sentencia = SS_TSinonimos(SentenciaExiste(
        Tabla, ValorBuscado, Campo, Tipodato, Condicion, QStringLiteral("SELECT TOP 1 * FROM ")));
    return ExisteEnTablaCon(sentencia, Lrcs, SoloLectura, true);
}

bool DB_Dll::ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado,
                             const QString& Campo, Recordset* Lrcs, int Tipodato,
                             const QString& Condicion, bool SoloLectura) {
    const QString sentencia = SentenciaExiste(Tabla, ValorBuscado, Campo, Tipodato, Condicion,
                                              QStringLiteral("SELECT * FROM "));
    return ExisteEnTablaCon(sentencia, Lrcs, SoloLectura, false);
}

QString DB_Dll::DatosTabla(const QString& Tabla, const QString& ValorBuscado,
                           const QString& CampoDevuelto, const QString& Campo, int Tipodato,
                           const QString& Condicion, bool UsaTrim) {
    // Condicion is joined to the value test with AND. For example, ta_usuarios, nombre, value
    // "ana" and Tipodato 8 with UsaTrim give SELECT TOP 1 * FROM ta_usuarios WHERE
    // LTRIM(RTRIM(nombre)) ='ana'.
    QString sentencia = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla +
                        CondicionDatos(ValorBuscado, Campo, Tipodato, UsaTrim) +
                        (Condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" AND ")) +
                        Condicion;
    Recordset rs;
    AbrirRecordset(sentencia, rs, &gCnn(), TipoCursor::ForwardOnly, TipoBloqueo::ReadOnly, -1,
                   true);
    QString valor;
    // An empty string comes back when no row matches or the open failed. A missing CampoDevuelto
    // is offered to the operator as an item-not-found error.
    if (rs.State() != 0 && !rs.Eof()) {
        ConAvisoAlOperador([&]() -> ErrorEjecucion {
            const int indice = rs.IndiceCampo(CampoDevuelto);
            if (indice < 0)
                return {ErrorItemInexistente,
                        QStringLiteral("No se encontró el elemento en la colección que corresponde "
                                       "con el nombre o el ordinal pedido: ") +
                            CampoDevuelto,
                        QStringLiteral("Fendral")};
            valor = Corvane2::ValorCampo(rs.Valor(indice));
            return {};
        });
    }
    CierraRecordset(rs);
    return valor;
}

std::optional<double> DB_Dll::BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo,
                                                const QVariant&, const QString& Condicion) {
    QString sentencia =
        QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
    // Empty when the query fails or returns no row, and a blank Condicion is ignored. BuscaMaximo
    // and BuscaMinimo add WHERE for any non-empty Condicion, blanks included.
    if (!Condicion.trimmed().isEmpty())
        sentencia += QStringLiteral(" WHERE ") + Condicion;
    return Extremo(gCnn(), sentencia, QStringLiteral("MAYOR"));
}

std::optional<double> DB_Dll::BuscaMaximo(const QString& QueTabla, const QString& QueCampo,
                                          const QVariant&, const QString& Condicion) {
    QString sentencia =
        QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
    if (!Condicion.isEmpty())
        sentencia += QStringLiteral(" WHERE ") + Condicion;
    return Extremo(gCnn(), sentencia, QStringLiteral("MAYOR"));
}

std::optional<double> DB_Dll::BuscaMinimo(const QString& QueTabla, const QString& QueCampo,
                                          const QVariant&, const QString& Condicion) {
    QString sentencia =
        QStringLiteral("SELECT MIN(") + QueCampo + QStringLiteral(") AS MENOR FROM ") + QueTabla;
    if (!Condicion.isEmpty())
        sentencia += QStringLiteral(" WHERE ") + Condicion;
    return Extremo(gCnn(), sentencia, QStringLiteral("MENOR"));
}

// --- synonyms, dialect, schema ----------------------------------------------------

QString DB_Dll::SS_TSinonimos(const QString& sentencia) const {
    // The rewrite depends on gEsAdmin, which ValidarAdministrador sets after the server connection
    // opens.
    return Sinonimos::Aplicar(sentencia, gEsAdmin);
}

QString DB_Dll::ORACLE_Dicc(const QString& Valor) {
    // Returns the text unchanged unless the connection is Oracle.
    return EsOracle() ? TraductorOracle::Traducir(Valor) : Valor;
}

bool DB_Dll::ExisteTablaDB(const QString& tabla) {
    for (;;) {
        // The open engine is asked for its table list, compared without regard to case. With no
        // open connection, each Reintentar checks again, and any other answer gives false.
        Motor* motor = gCnn().State() != 0 ? gCnn().MotorActual() : nullptr;
        if (motor) {
            const QStringList tablas = motor->Tablas();
            return std::any_of(tablas.cbegin(), tablas.cend(), [&tabla](const QString& t) {
                return t.compare(tabla, Qt::CaseInsensitive) == 0;
            });
        }
        if (TratamientoErrores(ConexionCerrada(), -1, QStringLiteral("VerificaCampos")) !=
            Vb::Reintentar)
            return false;
    }
}

bool DB_Dll::ExisteCampoDB(const QString& tabla, const QString& campo) {
    for (;;) {
        Motor* motor = gCnn().State() != 0 ? gCnn().MotorActual() : nullptr;
        if (motor) {
            const QStringList columnas = motor->Columnas(tabla);
            return std::any_of(columnas.cbegin(), columnas.cend(), [&campo](const QString& c) {
                return c.compare(campo, Qt::CaseInsensitive) == 0;
            });
        }
        if (TratamientoErrores(ConexionCerrada(), -1, QStringLiteral("VerificaCampos")) !=
            Vb::Reintentar)
            return false;
    }
}

void DB_Dll::AddField(const QString& Tabla, const QString& Campo, const QString& Tipo,
                      bool PermiteNulos, const QString& ValorDefault) {
    // Builds ALTER TABLE dbo.T ADD C int, then Not Null and a default constraint when asked. For
    // example, ("T","C","int",false,"0") adds " Not Null  CONSTRAINT DF_T_C DEFAULT (0)".
    QString sentencia = QStringLiteral("ALTER TABLE dbo.") + Tabla + QStringLiteral(" ADD ") +
                        Campo + QLatin1Char(' ') + Tipo;
    if (!PermiteNulos)
        sentencia += QStringLiteral(" Not Null ");
    if (!ValorDefault.isEmpty())
        sentencia += QStringLiteral(" CONSTRAINT DF_") + Tabla + QLatin1Char('_') + Campo +
                     QStringLiteral(" DEFAULT (") + ValorDefault + QLatin1Char(')');
    // Runs through Execute directly, without synonym rewriting or the lock retry. Each failure
    // goes to TratamientoErrores and is repeated only on Reintentar.
    while (!gCnn().Execute(sentencia)) {
        if (TratamientoErrores(gCnn().UltimoError(), -1, QStringLiteral("errAddField")) !=
            Vb::Reintentar)
            return;
    }
}

bool DB_Dll::VerCampoDB(const QString& tabla, const QString& campo, const QString& tipo,
                        bool permiteNulos) {
    // True when the column exists or was added. False when the table is missing or the column
    // still does not appear when the schema is asked again.
    if (!ExisteTablaDB(tabla))
        return false;
    if (ExisteCampoDB(tabla, campo))
        return true;
    AddField(tabla, campo, tipo, permiteNulos);
    return ExisteCampoDB(tabla, campo);
}
