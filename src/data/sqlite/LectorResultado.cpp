/*
 * Turns the rows of a stepped SQLite statement into a ResultadoConsulta, or into one reusable row
 * buffer. Preparar must run first: it fixes the column list, from columns given by an earlier run
 * of the same text or from each column's declared type, which TipoDeclarado maps to a type code.
 * Columns whose declaration gives no type are marked in sinTipo_ and take their type from their
 * first non-null value, via TipoPorValor, as Llenar reaches it. Valor converts each cell according
 * to the column's type and the value's storage class. Terminar then moves the gathered result out.
 */
#include "LectorResultado.h"

#include <QRegularExpression>
#include <sqlite3.h>

#include "FechaSql.h"
#include "Moneda.h"

namespace {

constexpr int TipoBinarioLargo = 205;

// The text pointer is taken before the byte count, the order SQLite needs for the count to
// describe that UTF-8 text; the explicit length keeps any embedded NUL bytes.
QString TextoDeColumna(sqlite3_stmt* sentencia, int columna) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(sentencia, columna));
    return QString::fromUtf8(bytes, sqlite3_column_bytes(sentencia, columna));
}

// Storage class of the current value decides the type: an integer that fits 32 bits gives Integer,
// and 3000000000 gives BigInt; text and anything else give VarWChar. NULL never reaches here
// because Llenar skips it.
int TipoPorValor(sqlite3_stmt* sentencia, int columna) {
    switch (sqlite3_column_type(sentencia, columna)) {
    case SQLITE_INTEGER: {
        const qint64 valor = sqlite3_column_int64(sentencia, columna);
        return valor >= INT32_MIN && valor <= INT32_MAX ? TipoAdo::Integer : TipoAdo::BigInt;
    }
    case SQLITE_FLOAT:
        return TipoAdo::Double;
    case SQLITE_BLOB:
        return TipoBinarioLargo;
    default:
        return TipoAdo::VarWChar;
    }
}

} // namespace

// The order of the tests decides overlapping names: "DATETIME" stops at DATE, "BIGINT" and
// "SMALLINT" are tested before the bare INT they contain, and "DECIMAL(19,4)" falls through to
// Currency. A declaration matching none of the tests keeps type 0.
ColumnaResultado LectorResultado::TipoDeclarado(const QString& declarado) {
    // Captures the first number after an opening parenthesis: "VARCHAR(20)" gives 20.
    static const QRegularExpression tamano(QStringLiteral("\\(\\s*(\\d+)"));
    const QString t = declarado.toUpper();
    ColumnaResultado columna;
    columna.Tipo = 0;
    if (t.isEmpty())
        return columna;
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
        columna.Tipo = TipoAdo::DBTimeStamp;
    else if (t.contains(QLatin1String("BIGINT")))
        columna.Tipo = TipoAdo::BigInt;
    else if (t.contains(QLatin1String("SMALLINT")) || t.contains(QLatin1String("TINYINT")))
        columna.Tipo = TipoAdo::SmallInt;
    else if (t.contains(QLatin1String("INT")))
        columna.Tipo = TipoAdo::Integer;
    else if (t.startsWith(QLatin1String("BIT")))
        columna.Tipo = TipoAdo::Boolean;
    else if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) ||
             t.contains(QLatin1String("CLOB")))
        columna.Tipo = TipoAdo::VarWChar;
    else if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) ||
             t.contains(QLatin1String("DOUB")))
        columna.Tipo = TipoAdo::Double;
    else if (t.contains(QLatin1String("DEC")) || t.contains(QLatin1String("NUMERIC")) ||
             t.contains(QLatin1String("MONEY")))
        columna.Tipo = TipoAdo::Currency;
    else if (t.contains(QLatin1String("BLOB")))
        columna.Tipo = TipoBinarioLargo;
    // A size is only recorded for text columns, so the 19 of "DECIMAL(19,4)" is ignored.
    if (columna.Tipo == TipoAdo::VarWChar) {
        const auto coincidencia = tamano.match(t);
        if (coincidencia.hasMatch())
            columna.Tamano = coincidencia.captured(1).toInt();
    }
    return columna;
}

// Appends to declaradas_, sinTipo_ and Columnas, so it runs once per reader, before any Leer or
// LeerSuelta; with a key, column 0 is skipped here and read apart.
void LectorResultado::Preparar(sqlite3_stmt* sentencia,
                               const QVector<ColumnaResultado>* conocidas) {
    const int total = sqlite3_column_count(sentencia);
    const int primera = conClave_ ? 1 : 0;
    // Another program may have changed the table since (SELECT * grows).
    if (conocidas && conocidas->size() == total - primera) {
        declaradas_ = *conocidas;
    } else {
        for (int c = primera; c < total; ++c) {
            ColumnaResultado columna =
                TipoDeclarado(QString::fromUtf8(sqlite3_column_decltype(sentencia, c)));
            columna.Nombre = QString::fromUtf8(sqlite3_column_name(sentencia, c));
            declaradas_.append(columna);
        }
    }
    // Each column is copied, so declaradas_ keeps type 0 for reuse by the next run while Columnas
    // holds VarWChar until a value types it.
    for (ColumnaResultado columna : std::as_const(declaradas_)) {
        sinTipo_.append(columna.Tipo == 0);
        if (columna.Tipo == 0)
            columna.Tipo = TipoAdo::VarWChar;
        resultado_.Columnas.append(columna);
    }
}

void LectorResultado::Leer(sqlite3_stmt* sentencia) {
    if (conClave_)
        resultado_.Claves.push_back(sqlite3_column_int64(sentencia, 0));
    QVector<QVariant> fila(resultado_.Columnas.size());
    Llenar(sentencia, fila);
    resultado_.Filas.push_back(std::move(fila));
}

// fill resets every cell to an invalid QVariant first, so a NULL in this row never shows the
// previous row's value.
const QVector<QVariant>& LectorResultado::LeerSuelta(sqlite3_stmt* sentencia) {
    suelta_.fill(QVariant(), resultado_.Columnas.size());
    Llenar(sentencia, suelta_);
    return suelta_;
}

// The first non-null value types an undeclared column for the rest of the result; later rows of
// another storage class keep that type.
void LectorResultado::Llenar(sqlite3_stmt* sentencia, QVector<QVariant>& fila) {
    const int primera = conClave_ ? 1 : 0;
    for (int i = 0; i < resultado_.Columnas.size(); ++i) {
        const int c = i + primera;
        if (sqlite3_column_type(sentencia, c) == SQLITE_NULL)
            continue;
        if (sinTipo_[i]) {
            resultado_.Columnas[i].Tipo = TipoPorValor(sentencia, c);
            sinTipo_[i] = false;
        }
        fila[i] = Valor(sentencia, c, i);
    }
}

QVariant LectorResultado::Valor(sqlite3_stmt* sentencia, int columna, int indice) {
    const int clase = sqlite3_column_type(sentencia, columna);
    const int tipo = resultado_.Columnas[indice].Tipo;
    // Text in a Currency column falls through to the generic switch and comes back as a QString.
    if (tipo == TipoAdo::Currency) {
        if (clase == SQLITE_INTEGER)
            return QVariant::fromValue(
                Moneda::DesdeEntero(sqlite3_column_int64(sentencia, columna)));
        if (clase == SQLITE_FLOAT)
            return QVariant::fromValue(
                Moneda::DesdeDouble(sqlite3_column_double(sentencia, columna)));
    }
    if (tipo == TipoAdo::DBTimeStamp && clase == SQLITE_TEXT) {
        // A stored date needs no text of its own on the way.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(sentencia, columna));
        // The exact parse works on the raw bytes; only when it fails is a QString built for the
        // looser parse, and text that is no date is returned as text.
        if (const auto exacta =
                FechaSql::LeerIsoExacta(bytes, sqlite3_column_bytes(sentencia, columna)))
            return QVariant(*exacta);
        const QString texto = TextoDeColumna(sentencia, columna);
        const auto fecha = FechaSql::LeerIso(texto);
        return fecha ? QVariant(*fecha) : QVariant(texto);
    }
    switch (clase) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(sentencia, columna)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(sentencia, columna));
    case SQLITE_BLOB:
        return QVariant(
            QByteArray(static_cast<const char*>(sqlite3_column_blob(sentencia, columna)),
                       sqlite3_column_bytes(sentencia, columna)));
    default:
        return QVariant(TextoDeColumna(sentencia, columna));
    }
}

// Moves the result out, leaving the reader spent; without a key no base table is named and Claves
// stays empty.
ResultadoConsulta LectorResultado::Terminar(const QString& tablaBase) {
    resultado_.TablaBase = conClave_ ? tablaBase : QString();
    if (!conClave_)
        resultado_.Claves.clear();
    return std::move(resultado_);
}
