#pragma once
// A fresh database built from the real schema, with a DB_Dll that talks to a
// scripted Dialogos, and the statements it sent before translation. SQLite
// by default; a copy of the PostgreSQL test server's template database when
// the tests run on that engine (ServidorDePrueba).

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "DB_Dll.h"
#include "DialogosGuion.h"

class BaseDePrueba {
public:
    // Creates <temp>/prueba.sqlite with the schema and opens it for `usuario`
    // (an administrator: synonyms are not applied unless a test clears gEsAdmin).
    explicit BaseDePrueba(const QString& usuario = QStringLiteral("PRUEBA"));
    ~BaseDePrueba();

    // Rows written as compact text: the first line names the columns, each
    // further line is a row; fields separated by "|", surrounding blanks
    // ignored; NULL is a null; plain numbers go unquoted, anything else as a
    // text literal (day-first dates become dates where they meet a date column).
    // Returns false (and prints the error) when a row could not be inserted.
    bool Cargar(const QString& tabla, const QString& filas);

    // One value of the first row of a query, as ValorCampo text ("" for none).
    QString Valor(const QString& consulta);
    // Every row of a query read on `conexion`, its fields as ValorCampo gives
    // them joined by "|"; {"<error>"} when the query failed.
    static QStringList Filas(Conexion& conexion, const QString& consulta);
    QStringList Filas(const QString& consulta) { return Filas(db->gCnn(), consulta); }

    // Runs `script` (SQL Server's dialect) on a connection of its own to the
    // same database, as another station would; false when any of it failed.
    bool DesdeOtraEstacion(const QString& script) const;

    // Test set-up the program's translation does not take (triggers,
    // deferred checks): each engine's own text, run past the program on the
    // test database's connection. False (with the error) when it failed.
    bool Nativo(const QString& sqlite, const QString& postgres);

    // The command line's connection text to this database (fendral,
    // fendral-lote), for a user registered as an administrator.
    QString LineaConexion();

    // The database file; on PostgreSQL, the database's name.
    QString Ruta() const { return ruta_; }
    bool EsPostgres() const;
    QString Carpeta() const { return carpeta_.path(); }

    DialogosGuion dialogos;
    std::unique_ptr<DB_Dll> db;
    // Every statement offered to the connection, as the caller wrote it.
    QStringList Sentencias;

private:
    void AbrirEnPostgres(const QString& usuario);

    QTemporaryDir carpeta_;
    QString ruta_;
    bool borrarAlFinal_ = false;
};
