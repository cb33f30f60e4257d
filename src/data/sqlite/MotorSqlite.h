#pragma once
// The embedded engine: one SQLite file, reached through SQLite's C API.
// Statements arrive in SQL Server's dialect and are translated; statements of
// a shape seen before reuse their prepared form.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "CachePlantillas.h"
#include "CacheSentencias.h"
#include "FormaParametrizada.h"
#include "IgualdadSinBlancos.h"
#include "IgualdadSqlite.h"
#include "LectorResultado.h"
#include "Motor.h"
#include "TraductorSqlite.h"

struct sqlite3;

class MotorSqlite : public Motor {
public:
    // A new file gets the schema of the resource ":/sql/esquema.sql".
    MotorSqlite();
    // A new file gets `esquema` (plain SQLite statements).
    explicit MotorSqlite(QString esquema);
    ~MotorSqlite() override;
    MotorSqlite(const MotorSqlite&) = delete;
    MotorSqlite& operator=(const MotorSqlite&) = delete;

    QString Dialecto() const override { return QStringLiteral("SQLITE"); }
    bool Abrir(const QString& cadenaConexion, ColeccionErrores& errores) override;
    void Cerrar() override;
    bool Ejecutar(const QString& script, long& afectados, ColeccionErrores& errores) override;
    std::optional<ResultadoConsulta> Consultar(const QString& sentencia, bool actualizable,
                                               ColeccionErrores& errores) override;
    bool Recorrer(const QString& sentencia, const ReceptorFilas& fila,
                  ColeccionErrores& errores) override;
    bool GrabarFila(const QString& tabla, std::optional<qint64> clave, const QStringList& campos,
                    const QVector<QVariant>& valores, ColeccionErrores& errores,
                    qint64* claveNueva) override;
    // Its literals become parameters bound as the values are: the same row.
    bool InsertaPorValores() const override { return true; }
    bool IniciarTransaccion(ColeccionErrores& errores) override;
    bool ConfirmarTransaccion(ColeccionErrores& errores) override;
    bool DeshacerTransaccion(ColeccionErrores& errores) override;
    bool MarcarPunto(const QString& nombre, ColeccionErrores& errores) override;
    bool VolverAlPunto(const QString& nombre, ColeccionErrores& errores) override;
    bool LiberarPunto(const QString& nombre, ColeccionErrores& errores) override;
    bool SoloLee(const QString& sentencia, ColeccionErrores& errores) override;
    // A group is one prepared statement of one row, stepped once per row
    // with its values bound, under a savepoint of its own.
    bool EscribeEnGrupo() const override { return true; }
    QString SentenciaGrupo(const GrupoFilas& grupo) const override;
    std::optional<ResultadoConsulta> CorrerGrupo(const GrupoFilas& grupo, const QString& sentencia,
                                                 ColeccionErrores& errores) override;
    QStringList Tablas() override;
    QStringList Columnas(const QString& tabla) override;

    // The file named by "Data Source" (any case, blanks around "=") of a
    // connection string; empty when there is none.
    static QString RutaDeCadena(const QString& cadena);

    // How long a statement waits for another station's write lock, in
    // milliseconds: 5 seconds, or FENDRAL_ESPERA_BLOQUEO when set (tests).
    static int EsperaBloqueo();

    // A station that waits for the write lock says so (it touches a file
    // beside the base, "<base>-espera", at every try, once a long writer
    // has made it), so that a long writer can give the lock up then and
    // only then.
    std::optional<bool> OtroEsperoDesde(qint64 desde) const override;

    const TraductorSqlite& Traductor() const { return traductor_; }
    // What the engine runs for a statement: the translation, with text
    // equality ignoring trailing blanks (IgualdadSinBlancos).
    QString Traducir(const QString& sentencia, QStringList* enFecha = nullptr) const;
    // Statements run on a prepared form kept from an earlier run.
    long SentenciasReutilizadas() const { return reutilizadas_; }
    // Statements formed from the template of their shape, without the translator.
    long SentenciasPorPlantilla() const { return plantillas_.Aprovechadas(); }

private:
    struct InfoTabla {
        QString Nombre;
        bool EsVista = false;
        QHash<QString, bool> EsFecha; // by upper-case column name
        // Text columns: their declared length, 0 when none.
        QHash<QString, int> AnchoTexto;
        // Columns that an index has as rtrim(col) COLLATE NOCASE.
        QSet<QString> Recortadas;
        // The INTEGER PRIMARY KEY (the rowid under its name), upper case;
        // empty when the table has none.
        QString Rowid;
    };
    // What a run does with the statement once bound, and with each row.
    struct Receptor {
        std::function<void(sqlite3_stmt*)> AlPreparar;
        std::function<void(sqlite3_stmt*)> Fila;
        // A query: a text of several statements is refused, not run.
        bool UnaSentencia = false;
    };

    // Runs a query, its rows going to `fila` as `lector` reads them; the
    // table an updatable result writes back to ("" for none), or nothing
    // when it failed.
    std::optional<QString> Leer(const QString& sentencia, bool actualizable,
                                ColeccionErrores& errores, std::optional<LectorResultado>& lector,
                                const std::function<void(sqlite3_stmt*)>& fila);
    bool Verificar(const QString& ruta, bool existe, ColeccionErrores& errores);
    bool CrearEsquema(const QString& ruta, ColeccionErrores& errores);
    // Creates in an older database of this program the objects of the
    // resource ":/sql/agregados.sql" that it lacks.
    bool Completar(const QString& ruta, ColeccionErrores& errores);
    void Configurar();
    void LeerEsquema();
    void LeerIndicesRecortados();
    std::optional<bool> ColumnaEsFecha(const QString& tabla, const QString& columna) const;
    std::optional<IgualdadSinBlancos::Columna> InfoIgualdad(const QString& tabla,
                                                            const QString& columna) const;
    // Where each value a group hands back comes from without RETURNING: the
    // row's own column (its index), or -1 for the new rowid of an insert;
    // empty when one of them has no such source.
    std::optional<std::vector<int>> OrigenDevueltas(const GrupoFilas& grupo) const;
    bool EjecutarTraducida(const QString& sqlite, long& afectados, ColeccionErrores& errores);
    std::optional<CachePlantillas::Traduccion> TraducirUnica(const QString& script,
                                                             QStringList* enFecha) const;
    std::optional<CachePlantillas::Traduccion>
    TraducirConsulta(const QString& sentencia, bool actualizable, QStringList* enFecha) const;
    bool Correr(const FormaParametrizada& forma, ColeccionErrores& errores,
                const Receptor& receptor, long* afectados);
    bool CorrerSinPreparar(const QString& sqlite, ColeccionErrores& errores, long* afectados);
    // Whether what follows a prepared statement is only blanks and comments.
    bool RestoVacio(const char* cola) const;
    bool Punto(const QString& orden, const QString& nombre, ColeccionErrores& errores);
    void RegistrarFalla(ColeccionErrores& errores) const;
    QString TablaActualizable(const QString& sqlite) const;
    bool AbrirFalla(ColeccionErrores& errores, const QString& descripcion, int codigo);
    // The INSERT of GrabarFila for `tabla` and `campos`, kept from the last call.
    const FormaParametrizada& FormaInsercion(const QString& tabla, const QStringList& campos);
    // The wait for another station's lock: SQLite's own timing, each try
    // announced.
    static int Ocupado(void* motor, int intentos);
    void AnunciarEspera() const;
    void EsperarBloqueos();

    sqlite3* db_ = nullptr;
    QByteArray archivoEspera_;
    QString esquema_;
    bool esquemaDelRecurso_ = false;
    QHash<QString, InfoTabla> tablas_;
    TraductorSqlite traductor_;
    IgualdadSqlite igualdad_;
    CacheSentencias cache_;
    CachePlantillas plantillas_;
    // Result columns by statement text: their declared types are read once.
    QHash<QString, QVector<ColumnaResultado>> columnas_;
    long reutilizadas_ = 0;
    // The last shape GrabarFila inserted: a loop inserts rows of one shape,
    // whose statement and date columns are then looked up once.
    struct Insercion {
        QString Tabla;
        QStringList Campos;
        FormaParametrizada Forma;
        std::vector<bool> EnFecha; // by field
        // Date texts as stored, by the text given: the rows of a file share
        // a few hundred dates.
        QHash<QString, QString> Fechas;
        QString FechaGuardada(const QString& texto);
    };
    Insercion insercion_;
};
