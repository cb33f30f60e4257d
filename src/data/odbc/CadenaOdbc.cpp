/*
 * Converts a provider-style connection text into an ODBC connection text. Pares reads the input
 * into upper-case keys and ServidorDe picks the server. One of SqlServer, Oracle or Postgres then
 * writes the output key by key through Agregar. Each output key takes the first input spelling
 * Primero finds. A missing value is still written empty, as "PWD=;". DireccionDe and
 * CadenaPostgres build the provider text itself from a "PG:" server name, which Convertir can then
 * read back.
 */
#include "CadenaOdbc.h"

#include <QHash>
#include <QStringList>

namespace {

// Keys by their upper-case name without blanks; the first occurrence counts.
QHash<QString, QString> Pares(const QString& cadena) {
    QHash<QString, QString> pares;
    // The split ignores braces, but a value keeps any later "=", so "Pwd=a=b" gives "a=b". Parts
    // without "=" are dropped.
    for (const QString& parte : cadena.split(QLatin1Char(';'))) {
        const qsizetype igual = parte.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        // "Initial Catalog" becomes "INITIALCATALOG", matching the spellings Primero asks for.
        QString clave = parte.left(igual).toUpper();
        clave.remove(QLatin1Char(' '));
        if (!pares.contains(clave))
            pares.insert(clave, parte.mid(igual + 1).trimmed());
    }
    return pares;
}

// The list order is the preference: the first key present wins, even with an empty value, and none
// present gives an empty text.
QString Primero(const QHash<QString, QString>& pares, std::initializer_list<const char*> claves) {
    for (const char* clave : claves) {
        const auto v = pares.constFind(QString::fromLatin1(clave));
        if (v != pares.constEnd())
            return *v;
    }
    return {};
}

// A value the driver manager reads whole: braces where it holds a separator
// or blanks at its ends.
QString Valor(const QString& valor) {
    // Example: "a;b" becomes "{a;b}", and "x}y" becomes "{x}}y}" with the brace doubled. An empty
    // value gets no braces.
    const bool llaves = valor.contains(QLatin1Char(';')) || valor.contains(QLatin1Char('{')) ||
                        valor.contains(QLatin1Char('}')) || valor != valor.trimmed();
    if (!llaves)
        return valor;
    return QLatin1Char('{') + QString(valor).replace(QLatin1String("}"), QLatin1String("}}")) +
           QLatin1Char('}');
}

void Agregar(QString& salida, const char* clave, const QString& valor) {
    salida += QString::fromLatin1(clave) + QLatin1Char('=') + Valor(valor) + QLatin1Char(';');
}

bool Verdadero(const QString& valor) {
    // Only these three words count as true; "1" or "no" leave integrated security off.
    return valor.compare(QLatin1String("SSPI"), Qt::CaseInsensitive) == 0 ||
           valor.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 ||
           valor.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QString SqlServer(const QHash<QString, QString>& pares, const QString& driver) {
    QString salida;
    Agregar(salida, "DRIVER", driver);
    QString servidor = Primero(pares, {"SERVER", "DATASOURCE", "ADDRESS"});
    QString puerto;
    // "host,port" is SQL Server's way of naming the port.
    const qsizetype coma = servidor.indexOf(QLatin1Char(','));
    if (coma >= 0) {
        // Example: "srv,1433" writes SERVER=srv and PORT=1433. Without a comma, no PORT key is
        // written.
        puerto = servidor.mid(coma + 1).trimmed();
        servidor = servidor.left(coma).trimmed();
    }
    Agregar(salida, "SERVER", servidor);
    if (!puerto.isEmpty())
        Agregar(salida, "PORT", puerto);
    Agregar(salida, "DATABASE", Primero(pares, {"DATABASE", "INITIALCATALOG"}));
    const bool integrada = Verdadero(Primero(pares, {"INTEGRATEDSECURITY", "TRUSTED_CONNECTION"}));
    if (integrada) {
        Agregar(salida, "Trusted_Connection", QStringLiteral("Yes"));
    } else {
        Agregar(salida, "UID", Primero(pares, {"UID", "USERID", "USER"}));
        Agregar(salida, "PWD", Primero(pares, {"PWD", "PASSWORD"}));
    }
    // These keys are FreeTDS settings, so they are added only when the driver name points to it.
    if (driver.contains(QLatin1String("FreeTDS"), Qt::CaseInsensitive) ||
        driver.contains(QLatin1String("tdsodbc"), Qt::CaseInsensitive)) {
        Agregar(salida, "TDS_Version", QStringLiteral("7.4"));
        Agregar(salida, "ClientCharset", QStringLiteral("UTF-8"));
    }
    return salida;
}

QString Oracle(const QHash<QString, QString>& pares, const QString& driver) {
    QString salida;
    Agregar(salida, "DRIVER", driver);
    // Here DATASOURCE and USERID come first, an order of preference different from the other
    // servers.
    Agregar(salida, "DBQ", Primero(pares, {"DATASOURCE", "DBQ", "SERVER"}));
    Agregar(salida, "UID", Primero(pares, {"USERID", "UID", "USER"}));
    Agregar(salida, "PWD", Primero(pares, {"PASSWORD", "PWD"}));
    return salida;
}

QString Postgres(const QHash<QString, QString>& pares, const QString& driver) {
    QString salida;
    Agregar(salida, "DRIVER", driver);
    Agregar(salida, "SERVER", Primero(pares, {"SERVER", "HOST"}));
    const QString puerto = Primero(pares, {"PORT"});
    // When no port is given, 5432 is written, PostgreSQL's standard port.
    Agregar(salida, "PORT", puerto.isEmpty() ? QStringLiteral("5432") : puerto);
    Agregar(salida, "DATABASE", Primero(pares, {"DATABASE", "INITIALCATALOG"}));
    Agregar(salida, "UID", Primero(pares, {"UID", "USERID", "USER"}));
    Agregar(salida, "PWD", Primero(pares, {"PWD", "PASSWORD"}));
    // A failing statement inside a transaction undoes that statement only, as
    // on SQL Server, instead of spoiling the whole transaction.
    Agregar(salida, "Protocol", QStringLiteral("7.4-2"));
    // With 0, psqlODBC does not hand booleans over as character columns.
    Agregar(salida, "BoolsAsChar", QStringLiteral("0"));
    return salida;
}

} // namespace

namespace CadenaOdbc {

ServidorOdbc ServidorDe(const QString& cadena) {
    const QString proveedor = Pares(cadena).value(QStringLiteral("PROVIDER"));
    // PostgreSQL is tested first, so its text stays PostgreSQL even if "ORACLE" appears in it.
    if (proveedor.compare(ProveedorPostgres, Qt::CaseInsensitive) == 0)
        return ServidorOdbc::PostgreSql;
    // "ORACLE" is sought in the whole text, values included, not only in PROVIDER.
    if (proveedor.startsWith(QLatin1String("OraOLEDB"), Qt::CaseInsensitive) ||
        cadena.contains(QLatin1String("ORACLE"), Qt::CaseInsensitive))
        return ServidorOdbc::Oracle;
    return ServidorOdbc::SqlServer;
}

QString DriverPorDefecto(ServidorOdbc servidor) {
    switch (servidor) {
    case ServidorOdbc::SqlServer:
        return QStringLiteral("FreeTDS");
    case ServidorOdbc::PostgreSql:
        return QStringLiteral("PostgreSQL Unicode");
    case ServidorOdbc::Oracle:
        break;
    }
    return {};
}

QString Convertir(const QString& cadena, const QString& driver) {
    const QHash<QString, QString> pares = Pares(cadena);
    switch (ServidorDe(cadena)) {
    case ServidorOdbc::SqlServer:
        return SqlServer(pares, driver);
    case ServidorOdbc::Oracle:
        return Oracle(pares, driver);
    case ServidorOdbc::PostgreSql:
        return Postgres(pares, driver);
    }
    return {};
}

std::optional<DireccionPostgres> DireccionDe(const QString& servidor) {
    const QString nombre = servidor.trimmed();
    if (!nombre.startsWith(QLatin1String("PG:"), Qt::CaseInsensitive))
        return std::nullopt;
    const QString resto = nombre.mid(3).trimmed();
    // The last colon separates the port: "PG:db1:5433" gives db1 and 5433, and "PG:" alone gives
    // localhost and 5432.
    const qsizetype dosPuntos = resto.lastIndexOf(QLatin1Char(':'));
    DireccionPostgres direccion;
    direccion.Host = dosPuntos < 0 ? resto : resto.left(dosPuntos).trimmed();
    direccion.Puerto = dosPuntos < 0 ? QString() : resto.mid(dosPuntos + 1).trimmed();
    if (direccion.Host.isEmpty())
        direccion.Host = QStringLiteral("localhost");
    if (direccion.Puerto.isEmpty())
        direccion.Puerto = QStringLiteral("5432");
    return direccion;
}

QString CadenaPostgres(const DireccionPostgres& direccion, const QString& baseDatos,
                       const QString& usuario, const QString& clave) {
    // The blank in "Database =" vanishes when Pares reads the text back, and PROVIDER makes
    // ServidorDe choose PostgreSQL.
    return QStringLiteral("PROVIDER=") + ProveedorPostgres + QStringLiteral(";Server=") +
           direccion.Host + QStringLiteral(";Port=") + direccion.Puerto +
           QStringLiteral(";Database =") + baseDatos + QStringLiteral(";UId=") + usuario +
           QStringLiteral(";Pwd=") + clave + QLatin1Char(';');
}

} // namespace CadenaOdbc
