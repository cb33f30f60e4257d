/*
 * Rewrites day-first date literals of one tokenised statement, in place, into the stored ISO text,
 * but only where the statement sets them against a date. Convertir first records the statement's
 * tables and aliases, then makes four passes over the tokens: comparison operators, BETWEEN, IN
 * lists and INSERT ... VALUES. Each pass decides whether the other side is a date. That is the
 * case for a column the ConsultaTipoFecha callback reports as holding dates, or for a call such as
 * GETDATE or a CONVERT to a date type. The literal then goes to ConvertirLiteral. The tables must
 * be read before any pass, since every column lookup searches them.
 */
#include "FechasSentencia.h"

#include <QSet>

#include "FechaSql.h"
#include "LiteralSql.h"
#include "PalabrasSql.h"

// Keeps references to the tokens and the lookup, so both must outlive this object.
FechasSentencia::FechasSentencia(SecuenciaTokens& tokens, const ConsultaTipoFecha& consulta,
                                 QStringList* examinados)
    : s_(tokens), consulta_(consulta), examinados_(examinados) {}

void FechasSentencia::Convertir() {
    // With no lookup, no column can be known to hold dates, and the statement stays untouched.
    if (!consulta_)
        return;
    LeerTablas();
    Comparaciones();
    Intervalos();
    Listas();
    Inserciones();
}

void FechasSentencia::LeerTablas() {
    // After each keyword that introduces tables, `i` jumps to the last token of the list, so table
    // names are not examined again as keywords. DELETE followed directly by a table ("DELETE T
    // WHERE ...") is read here; DELETE FROM is read through its FROM.
    for (int i = 0; i < s_.Tam(); ++i) {
        const Token& t = s_[i];
        if (t.Tipo != TipoToken::Palabra)
            continue;
        if (t.EsPalabra(u"FROM"))
            i = LeerListaDeTablas(s_.Siguiente(i), true);
        else if (t.EsPalabra(u"JOIN") || t.EsPalabra(u"INTO") || t.EsPalabra(u"UPDATE"))
            i = LeerListaDeTablas(s_.Siguiente(i), false);
        else if (t.EsPalabra(u"DELETE") && !s_.EsPalabra(s_.Siguiente(i), u"FROM"))
            i = LeerListaDeTablas(s_.Siguiente(i), false);
    }
}

// Reads "name [AS] alias" items (comma-separated after FROM) and returns the
// index of the last token read.
int FechasSentencia::LeerListaDeTablas(int desde, bool admiteComas) {
    int i = desde;
    while (s_.Valido(i)) {
        QString tabla;
        int ultimo = i;
        // A parenthesised item is passed over up to its matching ')' and records no table; an
        // unmatched '(' ends the whole scan.
        if (s_.EsSimbolo(i, u"(")) {
            ultimo = s_.Pareja(i);
            if (ultimo < 0)
                return s_.Tam();
        } else if (PalabrasSql::EsNombre(s_[i])) {
            // In a dotted name only the last part is kept: "dbo.VENTAS" records VENTAS.
            tabla = s_[i].Nombre();
            while (s_.EsSimbolo(s_.Siguiente(ultimo), u".") &&
                   s_.Valido(s_.Siguiente(s_.Siguiente(ultimo)))) {
                ultimo = s_.Siguiente(s_.Siguiente(ultimo));
                tabla = s_[ultimo].Nombre();
            }
            tablas_.append(tabla.toUpper());
        } else {
            // This token is neither a name nor '('. Returning i - 1 lets the caller's ++i examine
            // it again as a keyword.
            return i - 1;
        }
        int siguiente = s_.Siguiente(ultimo);
        if (s_.EsPalabra(siguiente, u"AS"))
            siguiente = s_.Siguiente(siguiente);
        if (s_.Valido(siguiente) && PalabrasSql::EsNombre(s_[siguiente])) {
            // The alias of a parenthesised item maps to nothing, since no table name was read for
            // it.
            if (!tabla.isEmpty())
                alias_.insert(s_[siguiente].Nombre().toUpper(), tabla.toUpper());
            ultimo = siguiente;
            siguiente = s_.Siguiente(siguiente);
        }
        // JOIN, INTO and UPDATE take a single table; only a FROM list goes on past commas.
        if (!admiteComas || !s_.EsSimbolo(siguiente, u","))
            return ultimo;
        i = s_.Siguiente(siguiente);
    }
    return s_.Tam();
}

// With FROM VENTAS V JOIN CLIENTES C, "V.FECHA" asks about VENTAS alone, and an unknown answer
// counts as not a date. A bare "FECHA", or a qualifier that matches nothing recorded, asks each
// table in order. The first table that has such a column decides.
bool FechasSentencia::EsColumnaFecha(const QString& calificador, const QString& columna) const {
    if (!calificador.isEmpty()) {
        const QString clave = calificador.toUpper();
        const QString tabla = alias_.value(clave, tablas_.contains(clave) ? clave : QString());
        if (!tabla.isEmpty())
            return consulta_(tabla, columna).value_or(false);
    }
    for (const QString& tabla : tablas_) {
        const std::optional<bool> esFecha = consulta_(tabla, columna);
        if (esFecha)
            return *esFecha;
    }
    return false;
}

bool FechasSentencia::LlamadaEsFecha(int nombre, int abre) const {
    // These four functions are dates whatever their arguments; CONVERT and CAST depend on the
    // target type.
    static const QSet<QString> fechas = {QStringLiteral("GETDATE"), QStringLiteral("DATEADD"),
                                         QStringLiteral("SYSDATETIME"),
                                         QStringLiteral("GETUTCDATE")};
    const QString funcion = s_[nombre].Texto.toUpper();
    if (fechas.contains(funcion))
        return true;
    const int cierra = s_.Pareja(abre);
    // An unmatched '(' means the type of a CONVERT or CAST cannot be found, so it does not count
    // as a date.
    if (cierra < 0)
        return false;
    if (funcion == QLatin1String("CONVERT")) {
        const int tipo = s_.Siguiente(abre);
        return s_.Valido(tipo) &&
               PalabrasSql::FamiliaDeTipo(s_[tipo].Texto) == PalabrasSql::Familia::Fecha;
    }
    if (funcion == QLatin1String("CAST")) {
        const int tipo = PalabrasSql::TipoDeCast(s_, abre, cierra);
        // The type token must lie inside the parentheses.
        return tipo > 0 && tipo < cierra &&
               PalabrasSql::FamiliaDeTipo(s_[tipo].Texto) == PalabrasSql::Familia::Fecha;
    }
    return false;
}

bool FechasSentencia::IzquierdaEsFecha(int fin) const {
    if (!s_.Valido(fin))
        return false;
    // An operand ending in ')' is judged by the function name before its matching '(':
    // "CONVERT(DATETIME, X) = '31/12/2007'" counts as a date.
    if (s_.EsSimbolo(fin, u")")) {
        const int abre = s_.Pareja(fin);
        const int nombre = s_.Anterior(abre);
        return abre >= 0 && s_.Valido(nombre) && s_[nombre].Tipo == TipoToken::Palabra &&
               LlamadaEsFecha(nombre, abre);
    }
    if (!PalabrasSql::EsNombre(s_[fin]))
        return false;
    const int punto = s_.Anterior(fin);
    // When a '.' comes before the column, the name before that '.' is taken as the qualifier.
    const QString calificador = s_.EsSimbolo(punto, u".") && s_.Valido(s_.Anterior(punto))
                                    ? s_[s_.Anterior(punto)].Nombre()
                                    : QString();
    return EsColumnaFecha(calificador, s_[fin].Nombre());
}

bool FechasSentencia::DerechaEsFecha(int inicio) const {
    if (!s_.Valido(inicio))
        return false;
    const int siguiente = s_.Siguiente(inicio);
    // A word followed by '(' is a call; otherwise a qualified "V.FECHA" or a bare column.
    if (s_[inicio].Tipo == TipoToken::Palabra && s_.EsSimbolo(siguiente, u"("))
        return LlamadaEsFecha(inicio, siguiente);
    if (!PalabrasSql::EsNombre(s_[inicio]))
        return false;
    if (s_.EsSimbolo(siguiente, u".") && s_.Valido(s_.Siguiente(siguiente)))
        return EsColumnaFecha(s_[inicio].Nombre(), s_[s_.Siguiente(siguiente)].Nombre());
    return EsColumnaFecha(QString(), s_[inicio].Nombre());
}

void FechasSentencia::ConvertirLiteral(int i) {
    if (!s_.Valido(i) || s_[i].Tipo != TipoToken::Cadena)
        return;
    const QString& texto = s_[i].Texto;
    // The text is recorded before conversion, whether or not it turns out to be a date.
    if (examinados_)
        examinados_->append(texto);
    const std::optional<QString> iso = FechaSql::Iso(LiteralSql::Valor(texto));
    // A literal that is already ISO is written again in full form: "'2007-12-31'" becomes
    // "'2007-12-31 00:00:00'". Text that is not a date stays as it is.
    if (iso)
        s_[i].Texto = QLatin1Char('\'') + *iso + QLatin1Char('\'');
}

void FechasSentencia::ConvertirSiLiteralSolo(int desde, int hasta) {
    // Only an argument made of one token counts: "'31/12/2007' + 1" is left as written.
    if (s_.Contar(desde, hasta) == 1)
        ConvertirLiteral(s_.Siguiente(desde - 1));
}

void FechasSentencia::Comparaciones() {
    static const QSet<QString> operadores = {
        QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("!="),
        QStringLiteral("<"),  QStringLiteral("<="), QStringLiteral(">"),
        QStringLiteral(">="), QStringLiteral("!<"), QStringLiteral("!>")};
    for (int i = 0; i < s_.Tam(); ++i) {
        if (s_[i].Tipo != TipoToken::Simbolo || !operadores.contains(s_[i].Texto))
            continue;
        const int izquierda = s_.Anterior(i);
        const int derecha = s_.Siguiente(i);
        // The right-hand literal is tried first. The left-hand literal is converted only when the
        // right side is a date.
        if (s_.Valido(derecha) && s_[derecha].Tipo == TipoToken::Cadena &&
            IzquierdaEsFecha(izquierda))
            ConvertirLiteral(derecha);
        else if (s_.Valido(izquierda) && s_[izquierda].Tipo == TipoToken::Cadena &&
                 DerechaEsFecha(derecha))
            ConvertirLiteral(izquierda);
    }
}

void FechasSentencia::Intervalos() {
    for (int i = 0; i < s_.Tam(); ++i) {
        if (!s_[i].EsPalabra(u"BETWEEN"))
            continue;
        // In "FECHA NOT BETWEEN 'a' AND 'b'" the operand is the token before NOT.
        int operando = s_.Anterior(i);
        if (s_.EsPalabra(operando, u"NOT"))
            operando = s_.Anterior(operando);
        if (!IzquierdaEsFecha(operando))
            continue;
        const int desde = s_.Siguiente(i);
        ConvertirLiteral(desde);
        // The upper bound is converted only when AND follows the lower bound directly, so a lower
        // bound that is an expression leaves both bounds alone.
        if (s_.EsPalabra(s_.Siguiente(desde), u"AND"))
            ConvertirLiteral(s_.Siguiente(s_.Siguiente(desde)));
    }
}

void FechasSentencia::Listas() {
    for (int i = 0; i < s_.Tam(); ++i) {
        if (!s_[i].EsPalabra(u"IN"))
            continue;
        int operando = s_.Anterior(i);
        if (s_.EsPalabra(operando, u"NOT"))
            operando = s_.Anterior(operando);
        const int abre = s_.Siguiente(i);
        if (!s_.EsSimbolo(abre, u"(") || !IzquierdaEsFecha(operando))
            continue;
        // Each list element that is a single literal is converted, but only when the operand is a
        // date.
        for (const auto& [desde, hasta] : s_.Argumentos(abre, s_.Pareja(abre)))
            ConvertirSiLiteralSolo(desde, hasta);
    }
}

void FechasSentencia::Inserciones() {
    // With INSERT INTO T (A, FECHA) VALUES (1, '31/12/2007'), (2, '1/1/2008'), the second value of
    // each row is converted. An INSERT without a column list converts nothing here.
    for (int i = 0; i < s_.Tam(); ++i) {
        if (!s_[i].EsPalabra(u"INSERT"))
            continue;
        int j = s_.Siguiente(i);
        if (s_.EsPalabra(j, u"INTO"))
            j = s_.Siguiente(j);
        if (!s_.Valido(j) || !PalabrasSql::EsNombre(s_[j]))
            continue;
        QString tabla = s_[j].Nombre();
        while (s_.EsSimbolo(s_.Siguiente(j), u".") && s_.Valido(s_.Siguiente(s_.Siguiente(j)))) {
            j = s_.Siguiente(s_.Siguiente(j));
            tabla = s_[j].Nombre();
        }
        const int abreColumnas = s_.Siguiente(j);
        if (!s_.EsSimbolo(abreColumnas, u"("))
            continue;
        const int cierraColumnas = s_.Pareja(abreColumnas);
        QVector<bool> esFecha;
        for (const auto& [desde, hasta] : s_.Argumentos(abreColumnas, cierraColumnas)) {
            const int columna = s_.Siguiente(desde - 1);
            // An item of more than one token counts as not a date, so positions stay aligned with
            // the VALUES rows.
            esFecha.append(s_.Contar(desde, hasta) == 1 &&
                           consulta_(tabla, s_[columna].Nombre()).value_or(false));
        }
        int k = s_.Siguiente(cierraColumnas);
        if (!s_.EsPalabra(k, u"VALUES"))
            continue;
        k = s_.Siguiente(k);
        while (s_.EsSimbolo(k, u"(")) {
            const int cierra = s_.Pareja(k);
            if (cierra < 0)
                break;
            const auto valores = s_.Argumentos(k, cierra);
            // Values beyond the number of listed columns are ignored.
            for (int v = 0; v < static_cast<int>(valores.size()) && v < esFecha.size(); ++v) {
                if (esFecha[v])
                    ConvertirSiLiteralSolo(valores[v].first, valores[v].second);
            }
            k = s_.Siguiente(cierra);
            if (!s_.EsSimbolo(k, u","))
                break;
            k = s_.Siguiente(k);
        }
        // Moves on past the VALUES rows already handled.
        i = k;
    }
}
