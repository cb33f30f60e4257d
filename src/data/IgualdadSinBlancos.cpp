/*
 * Rewrites tests of a column against a text literal — '=', '==', '<>', '!=' and IN lists of text
 * literals — through the Escritura callbacks, so the comparison follows what the engine knows of
 * that column. Reescribir tokenises the statement and gathers its tables and aliases with Tablas.
 * For each operator it checks that a plain column stands alone on one side, a lone literal on the
 * other, and that the test sits in a condition. InfoColumna asks ConsultaColumna about the column,
 * and the condicion lambda picks the callback that writes the replacement. ColumnaRecortada
 * separately pulls the column name out of an index key expression.
 */
#include "IgualdadSinBlancos.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

#include "PalabrasSql.h"
#include "SecuenciaTokens.h"

namespace {

// Whether the operator at `i` is in a condition rather than an assignment
// (SET a = 'x') or a select-list expression: the nearest clause word before
// it, at its own level or an enclosing one, says so.
bool EnCondicion(const SecuenciaTokens& s, int i) {
    // Walks back and jumps over whole parenthesised groups, yet climbs out of the group it started
    // in. So "EXISTS (SELECT 1 FROM U WHERE U.A = 'x')" finds the inner WHERE, "CASE WHEN B = 'x'"
    // finds WHEN, and "SET A = 'x'" finds SET. AND, FROM and the like are passed over. The start
    // of the text or an unmatched ')' gives false.
    for (int j = s.Anterior(i); s.Valido(j); j = s.Anterior(j)) {
        if (s.EsSimbolo(j, u")")) {
            j = s.Pareja(j);
            if (j < 0)
                return false;
            continue;
        }
        if (s[j].Tipo != TipoToken::Palabra)
            continue;
        for (const auto* palabra : {u"WHERE", u"ON", u"HAVING", u"WHEN"})
            if (s[j].EsPalabra(palabra))
                return true;
        for (const auto* palabra : {u"SELECT", u"SET", u"VALUES", u"THEN", u"ELSE", u"BY", u"CHECK",
                                    u"DEFAULT", u"RETURNING"})
            if (s[j].EsPalabra(palabra))
                return false;
    }
    return false;
}

// A column (t.col included) that ends at `fin` and stands alone as an
// operand: its first token, or -1.
int ColumnaQueTermina(const SecuenciaTokens& s, int fin) {
    if (!s.Valido(fin) || !PalabrasSql::EsNombre(s[fin]))
        return -1;
    int inicio = fin;
    // Walks back over "name." pairs: for "T.COL" the result is the index of T.
    while (s.EsSimbolo(s.Anterior(inicio), u".") && s.Valido(s.Anterior(s.Anterior(inicio))) &&
           PalabrasSql::EsNombre(s[s.Anterior(s.Anterior(inicio))]))
        inicio = s.Anterior(s.Anterior(inicio));
    const int antes = s.Anterior(inicio);
    // The column stands alone only at the start, after '(', or after a reserved word other than
    // COLLATE.
    const bool sola = !s.Valido(antes) || s.EsSimbolo(antes, u"(") ||
                      (PalabrasSql::EsReservada(s[antes]) && !s[antes].EsPalabra(u"COLLATE"));
    return sola ? inicio : -1;
}

// A column that starts at `inicio` and stands alone: its last token, or -1.
int ColumnaQueEmpieza(const SecuenciaTokens& s, int inicio) {
    if (!s.Valido(inicio) || !PalabrasSql::EsNombre(s[inicio]))
        return -1;
    int fin = inicio;
    while (s.EsSimbolo(s.Siguiente(fin), u".") && s.Valido(s.Siguiente(s.Siguiente(fin))) &&
           PalabrasSql::EsNombre(s[s.Siguiente(s.Siguiente(fin))]))
        fin = s.Siguiente(s.Siguiente(fin));
    return fin;
}

// Whether the token after an operand ends it (so nothing binds tighter).
bool CierraOperando(const SecuenciaTokens& s, int despues) {
    if (!s.Valido(despues))
        return true;
    if (s.EsSimbolo(despues, u")") || s.EsSimbolo(despues, u";"))
        return true;
    // COLLATE and ESCAPE extend the operand ("= 'a' COLLATE NOCASE"), so such a test is left as
    // written.
    return PalabrasSql::EsReservada(s[despues]) && !s[despues].EsPalabra(u"COLLATE") &&
           !s[despues].EsPalabra(u"ESCAPE");
}

bool AntesAbreOperando(const SecuenciaTokens& s, int antes) {
    return !s.Valido(antes) || s.EsSimbolo(antes, u"(") ||
           (PalabrasSql::EsReservada(s[antes]) && !s[antes].EsPalabra(u"COLLATE"));
}

// The tables a statement names (FROM lists, JOIN, UPDATE, INTO), by alias and
// by name, upper case.
QHash<QString, QString> Tablas(const SecuenciaTokens& s, QStringList& enOrden) {
    QHash<QString, QString> porNombre;
    for (int i = 0; i < s.Tam(); ++i) {
        const bool lista = s[i].EsPalabra(u"FROM");
        if (!lista && !s[i].EsPalabra(u"JOIN") && !s[i].EsPalabra(u"UPDATE") &&
            !s[i].EsPalabra(u"INTO"))
            continue;
        // Each table maps to itself and its alias maps to the table. enOrden keeps the order in
        // which tables appear, repeats included. Only a FROM list goes on past commas.
        for (int j = s.Siguiente(i); s.Valido(j) && PalabrasSql::EsNombre(s[j]);) {
            const QString tabla = s[j].Nombre().toUpper();
            enOrden << tabla;
            porNombre.insert(tabla, tabla);
            int siguiente = s.Siguiente(j);
            if (s.EsPalabra(siguiente, u"AS"))
                siguiente = s.Siguiente(siguiente);
            if (s.Valido(siguiente) && PalabrasSql::EsNombre(s[siguiente])) {
                porNombre.insert(s[siguiente].Nombre().toUpper(), tabla);
                siguiente = s.Siguiente(siguiente);
            }
            if (!lista || !s.EsSimbolo(siguiente, u","))
                break;
            j = s.Siguiente(siguiente);
        }
    }
    return porNombre;
}

// What the engine knows of the column [inicio, fin]; empty when unknown.
std::optional<IgualdadSinBlancos::Columna>
InfoColumna(const SecuenciaTokens& s, int inicio, int fin,
            const IgualdadSinBlancos::ConsultaColumna& consulta,
            const QHash<QString, QString>& tablas, const QStringList& enOrden) {
    if (!consulta)
        return std::nullopt;
    const QString columna = s[fin].Nombre();
    if (inicio != fin) {
        // For a qualified column, the qualifier is the name just before the last dot: "dbo.T.COL"
        // looks up T. A qualifier not among the tables gives unknown.
        const int calificador = s.Anterior(s.Anterior(fin));
        const QString tabla = tablas.value(s[calificador].Nombre().toUpper());
        return tabla.isEmpty() ? std::nullopt : consulta(tabla, columna);
    }
    // An unqualified column goes to the first table, in order, that knows it.
    for (const QString& tabla : enOrden)
        if (const auto info = consulta(tabla, columna))
            return info;
    return std::nullopt;
}

// Puts `texto` in place of the tokens [desde, hasta].
void Reemplazar(SecuenciaTokens& s, int desde, int hasta, const QString& texto) {
    // The token count stays the same, so the indexes used by the ongoing scan remain valid.
    s[desde].Texto = texto;
    for (int j = desde + 1; j <= hasta; ++j)
        s[j].Texto.clear();
}

} // namespace

QString IgualdadSinBlancos::Reescribir(const QString& traducida, const Escritura& escritura,
                                       const ConsultaColumna& consulta) {
    // With no quote there is no text literal, and the statement comes back without being
    // tokenised.
    if (!traducida.contains(QLatin1Char('\'')))
        return traducida;
    SecuenciaTokens s(traducida);
    QStringList enOrden;
    const QHash<QString, QString> tablas = Tablas(s, enOrden);
    // The condition for the column [inicio, fin] against a literal; empty
    // when the column holds no text and "=" stays as written.
    const auto condicion = [&](int inicio, int fin, const QString& literal,
                               bool distinto) -> std::optional<QString> {
        // The column as written, such as "V.NOMBRE", is what the callback writes into the
        // replacement.
        const QString columna = s.Texto(inicio, fin + 1).trimmed();
        const auto info = InfoColumna(s, inicio, fin, consulta, tablas, enOrden);
        if (info && info->Largo < 0)
            return std::nullopt;
        // Precedence: a column kept trimmed in an index first, then a known width up to
        // AnchoMaximoLista, then SinLargo. SinLargo is told whether the column was known at all,
        // as with a width of 0.
        if (info && info->IndiceRecortado)
            return escritura.Recortada(columna, literal, distinto);
        if (info && info->Largo > 0 && info->Largo <= AnchoMaximoLista)
            return escritura.Lista(columna, literal, info->Largo, distinto);
        return escritura.SinLargo(columna, literal, distinto, info.has_value());
    };
    // column [NOT] IN ('a', 'b', ...) on a column kept trimmed in an index:
    // the token after the list, or -1 when it stays as written.
    const auto enLista = [&](int in) -> int {
        const int abre = s.Siguiente(in);
        const int cierra = s.EsSimbolo(abre, u"(") ? s.Pareja(abre) : -1;
        // The list must be matched and end the operand. Any item that is not a single string
        // literal keeps the whole IN as written.
        if (cierra < 0 || !CierraOperando(s, s.Siguiente(cierra)))
            return -1;
        QStringList literales;
        for (const auto& [desde, hasta] : s.Argumentos(abre, cierra)) {
            const int literal = s.Siguiente(desde - 1);
            if (s.Contar(desde, hasta) != 1 || s[literal].Tipo != TipoToken::Cadena)
                return -1;
            literales << s[literal].Texto;
        }
        const bool negada = s.EsPalabra(s.Anterior(in), u"NOT");
        // In NOT IN the column ends before NOT, and NOT goes into the replacement along with IN.
        const int fin = negada ? s.Anterior(s.Anterior(in)) : s.Anterior(in);
        const int inicio = ColumnaQueTermina(s, fin);
        if (literales.isEmpty() || inicio < 0 || !EnCondicion(s, in))
            return -1;
        const auto info = InfoColumna(s, inicio, fin, consulta, tablas, enOrden);
        // Only columns kept trimmed in an index have their IN lists rewritten.
        if (!info || !info->IndiceRecortado)
            return -1;
        const auto texto =
            escritura.RecortadaEnLista(s.Texto(inicio, fin + 1).trimmed(), literales, negada);
        if (!texto)
            return -1;
        Reemplazar(s, inicio, cierra, *texto);
        // Returning the ')' lets the main loop go on after the list.
        return cierra;
    };
    bool cambiada = false;
    for (int i = 0; i < s.Tam(); ++i) {
        if (s[i].EsPalabra(u"IN")) {
            const int despues = enLista(i);
            cambiada = cambiada || despues >= 0;
            // max keeps `i` when the list stays as written (-1).
            i = std::max(i, despues);
            continue;
        }
        const bool distinto = s.EsSimbolo(i, u"<>") || s.EsSimbolo(i, u"!=");
        // '==' is SQLite's spelling of equality.
        if (!distinto && !s.EsSimbolo(i, u"=") && !s.EsSimbolo(i, u"=="))
            continue;
        const int izquierda = s.Anterior(i);
        const int derecha = s.Siguiente(i);
        if (!s.Valido(izquierda) || !s.Valido(derecha))
            continue;
        // column = 'text'
        if (s[derecha].Tipo == TipoToken::Cadena && CierraOperando(s, s.Siguiente(derecha))) {
            const int inicio = ColumnaQueTermina(s, izquierda);
            if (inicio < 0 || !EnCondicion(s, i))
                continue;
            if (const auto texto = condicion(inicio, izquierda, s[derecha].Texto, distinto)) {
                Reemplazar(s, inicio, derecha, *texto);
                cambiada = true;
            }
            continue;
        }
        // 'text' = column
        if (s[izquierda].Tipo != TipoToken::Cadena || !AntesAbreOperando(s, s.Anterior(izquierda)))
            continue;
        const int fin = ColumnaQueEmpieza(s, derecha);
        if (fin < 0 || !CierraOperando(s, s.Siguiente(fin)) || !EnCondicion(s, i))
            continue;
        if (const auto texto = condicion(derecha, fin, s[izquierda].Texto, distinto)) {
            Reemplazar(s, izquierda, fin, *texto);
            cambiada = true;
        }
    }
    // When nothing changed, the original text comes back exactly, not re-joined from tokens.
    return cambiada ? s.Texto() : traducida;
}

std::optional<QString> IgualdadSinBlancos::ColumnaRecortada(const QString& clave) {
    static const QRegularExpression sqlite(
        QStringLiteral(R"re(^\(?rtrim\(["`\[]?(\w+)["`\]]?\)\)?collatenocase$)re"));
    static const QRegularExpression postgres(
        QStringLiteral(R"re(^\(*rtrim\(\(?"?(\w+)"?\)?::text\)\)?::citext\)?$)re"));
    // Blanks are removed and case is lowered first. So 'RTRIM("Nombre") COLLATE NOCASE' becomes
    // 'rtrim("nombre")collatenocase', which matches the first pattern and gives "nombre". The
    // second pattern reads forms such as '(rtrim((nombre)::text))::citext'. The captured name is
    // always lower case.
    const QString compacta = clave.toLower().remove(QRegularExpression(QStringLiteral("\\s")));
    for (const QRegularExpression* forma : {&sqlite, &postgres}) {
        const QRegularExpressionMatch m = forma->match(compacta);
        if (m.hasMatch())
            return m.captured(1);
    }
    return std::nullopt;
}
