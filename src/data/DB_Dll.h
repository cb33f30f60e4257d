#pragma once
// The data-access class every window goes through: the one connection of the
// process, statement and script execution, recordsets, the error dialog and
// log, literal helpers and one-row lookups, synonyms and dialect translation.

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "Conexion.h"
#include "Dialogos.h"
#include "ErrorEjecucion.h"
#include "Recordset.h"

class DB_Dll {
public:
    explicit DB_Dll(Dialogos& dialogos);
    ~DB_Dll();
    DB_Dll(const DB_Dll&) = delete;
    DB_Dll& operator=(const DB_Dll&) = delete;

    // --- connection properties ---------------------------------------------
    Conexion& gCnn(); // created empty on first touch
    bool gOpenFlag = false;
    QString gProveedor;
    QString gServidor;
    QString gDBName;
    QString gUsuario;
    QString gUserPassWord;
    QString gConnString;
    QString gExtended;
    bool gEsAdmin = false;
    QVariant gIgnoraPassWord;

    static inline const QString pSQLOLEDB = QStringLiteral("SQLOLEDB");
    static inline const QString pJETOLEDB40 = QStringLiteral("Microsoft.Jet.OLEDB.4.0");
    static inline const QString pJETOLEDB35 = QStringLiteral("Microsoft.Jet.OLEDB.3.51");
    // Our embedded engine: @Server=SQLITE (any case), @DbName = the file.
    static inline const QString pSQLITE = QStringLiteral("SQLITE");

    // Error log path (gLogErr); empty means TSERR.LOG beside the program.
    QString ArchivoErrores() const;
    void SetArchivoErrores(const QVariant& ruta);

    Dialogos& dialogos() const { return dialogos_; }

    // --- connections and execution -----------------------------------------
    void OpenServerADODB(bool PideParametrosSQL, long lCursor, const QString& ConnString,
                         bool ValidaAdmin, bool MuestraError);
    void OpenLocalADODB(const QString& ConnString, const QString& CadenaID,
                        const QString& CadenaPWD);
    void EjecutaConsultaSQL(QString& SentenciaSQL, long& RecordsAffected);
    void EjecutaConsultaSQL(const QString& SentenciaSQL); // convenience, result ignored
    // What EjecutaConsultaSQL does with the INSERT INTO `tabla` that `texto`
    // builds, whose literals stand for `valores` (texts, qint64, double):
    // failures are left in gCnn's Errors and shown alike. Where the engine
    // inserts by values and the text would be sent as it is, the row goes in
    // by its values and the text is built only for gCnn's observers: a loop
    // of many rows then pays neither the text nor its translation.
    void InsertarFila(const QString& tabla, const QStringList& campos,
                      const QVector<QVariant>& valores, const std::function<QString()>& texto);
    void AbrirRecordset(QString& SentenciaSQL, Recordset& Lrcs, Conexion* ConexionActiva = nullptr,
                        int CursorType = 0, int LockType = 1, int options = -1,
                        bool ConvOracle = true);
    void AbrirRecordset(const QString& SentenciaSQL, Recordset& Lrcs); // convenience
    void CierraRecordset(Recordset& LrcsTemp);
    // The rows of a read-only SELECT handed to `fila` one at a time, never
    // held together (a year's report), after the synonyms and translation of
    // AbrirRecordset. No dialog: false with the reason in `error`, for the
    // caller to tell.
    bool RecorrerConsulta(const QString& SentenciaSQL, const ReceptorFilas& fila, QString& error);

    // Whether the engine writes a group of rows in one statement (a server,
    // where a round trip per row costs more than its row); the embedded
    // engine writes row by row.
    bool EscribeEnGrupo();
    // One group of rows written by one statement (GrupoFilas); empty when it
    // failed, the reason in gCnn's Errors and shown as EjecutaConsultaSQL
    // shows a failure.
    std::optional<ResultadoConsulta> EscribirGrupo(const GrupoFilas& grupo);

    // Begins a write transaction on gCnn. A lock that another station held
    // longer than the engine's wait is shown to the operator, who may retry.
    // False when no transaction began (the reason stays in gCnn's Errors).
    bool IniciarTransaccion();
    // After a failure that was another station's lock: the operator's
    // message, with Reintentar / Cancelar; true to retry.
    bool ReintentarBloqueo();

    // True when statements must be translated for Oracle.
    bool EsOracle();

    // --- error dialog and log ----------------------------------------------
    // `Botones` < 0: none given (18). Returns the answer, 0 when no error.
    int TratamientoErrores(const ErrorEjecucion& CodErr, int Botones = -1,
                           const QString& Rutina = {});

    // --- literals and lookups ----------------------------------------------
    QString SQLValue(const QVariant& Valor, const QString& Tipo);
    bool ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                       Recordset* Lrcs = nullptr, int Tipodato = 8, const QString& Condicion = {},
                       bool SoloLectura = true);
    bool ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                         Recordset* Lrcs = nullptr, int Tipodato = 8, const QString& Condicion = {},
                         bool SoloLectura = true);
    QString DatosTabla(const QString& Tabla, const QString& ValorBuscado,
                       const QString& CampoDevuelto, const QString& Campo, int Tipodato = 8,
                       const QString& Condicion = {}, bool UsaTrim = true);
    // Empty optional when the query returns no row; 0 when the maximum is NULL.
    std::optional<double> BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo,
                                            const QVariant& Tipo = {},
                                            const QString& Condicion = {});
    std::optional<double> BuscaMaximo(const QString& QueTabla, const QString& QueCampo,
                                      const QVariant& Tipo = {}, const QString& Condicion = {});
    std::optional<double> BuscaMinimo(const QString& QueTabla, const QString& QueCampo,
                                      const QVariant& Tipo = {}, const QString& Condicion = {});

    // --- synonyms, dialect, schema ------------------------------------------
    QString SS_TSinonimos(const QString& sentencia) const;
    QString ORACLE_Dicc(const QString& Valor);
    bool ExisteTablaDB(const QString& tabla);
    bool ExisteCampoDB(const QString& tabla, const QString& campo);
    void AddField(const QString& Tabla, const QString& Campo, const QString& Tipo,
                  bool PermiteNulos, const QString& ValorDefault = {});
    bool VerCampoDB(const QString& tabla, const QString& campo, const QString& tipo,
                    bool permiteNulos);

private:
    void ArmarCadenaConexion();
    // The operator's message for a failed write, unless it is one of those
    // the caller judges from Errors.
    void AvisarFallaEscritura();
    // The words for which EjecutaConsultaSQL passes a text through the
    // synonyms, found in the pieces of an INSERT.
    struct PalabrasSinonimos {
        bool Drop = false;
        bool Create = false;
        bool Admin = false;
        void Buscar(const QString& pieza);
    };
    // Whether the synonyms would change the INSERT of these names and values.
    bool CambiaConSinonimos(const QString& tabla, const QStringList& campos,
                            const QVector<QVariant>& valores);
    bool PedirDatosAcceso();
    bool BuscarBaseDatos();
    // False when a statement failed; the failure is in gCnn's Errors.
    bool EjecutarScriptOracle(const QString& S, long& RecordsAffected);
    void ValidarAdministrador(bool ValidaAdmin);
    QString TextoFallaConexion();
    // The text with connection strings and password clauses blanked out, for
    // anything shown to the operator, logged or traced.
    QString SinClaves(const QString& texto) const;
    // The lookups' trap: the description in "Aviso al Operador" with
    // Abort/Retry/Ignore. True to go on (success or Ignore), false to abandon.
    bool ConAvisoAlOperador(const std::function<ErrorEjecucion()>& paso);
    bool ExisteEnTablaCon(const QString& sentencia, Recordset* Lrcs, bool SoloLectura,
                          bool traducir);

    Dialogos& dialogos_;
    std::unique_ptr<Conexion> cnn_;
    QString gLogErr;
    // The names of the last INSERT by values and the words found in them.
    QString tablaInsercion_;
    QStringList camposInsercion_;
    PalabrasSinonimos palabrasNombres_;
};
