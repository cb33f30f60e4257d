/*
 * Rewrites one SQL Server statement as PostgreSQL text by running a fixed series of passes over a
 * SecuenciaTokens built from it. Each pass edits the tokens in place: it changes a token's Texto,
 * clears it, or adds to its Anexo. Traducir runs the passes in an order that later passes rely on.
 * Transaction and session statements are answered before any pass runs. The tokens are then
 * emitted through FuncionesPostgres, and IgualdadSinBlancos rewrites the result using the column
 * description the translator was built with.
 */
#include "TraductorPostgres.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <optional>
#include <vector>

#include "FechaSql.h"
#include "FuncionesPostgres.h"
#include "IgualdadPostgres.h"
#include "PalabrasSql.h"
#include "SecuenciaTokens.h"

namespace {

// BEGIN/COMMIT/ROLLBACK TRAN[SACTION] [name], SET NOCOUNT and the like, GO.
std::optional<QString> SentenciaDeControl(const SecuenciaTokens& s) {
    // Session options with nothing to do here. A SET of one of these becomes the empty text; any
    // other SET goes on to be translated like an ordinary statement.
    static const QSet<QString> opcionesDeSesion = {
        QStringLiteral("NOCOUNT"),           QStringLiteral("ANSI_NULLS"),
        QStringLiteral("ANSI_PADDING"),      QStringLiteral("ANSI_WARNINGS"),
        QStringLiteral("QUOTED_IDENTIFIER"), QStringLiteral("DATEFORMAT")};
    // An empty QString means "nothing to run" (an empty statement or GO), which differs from
    // nullopt, meaning "translate normally".
    const int primera = s.Siguiente(-1);
    if (!s.Valido(primera) || s.EsPalabra(primera, u"GO"))
        return QString();
    const int segunda = s.Siguiente(primera);
    // A bare word counts as well, so "COMMIT" alone gives COMMIT. Only the second token is looked
    // at, so a transaction name after TRAN is dropped.
    const bool deTransaccion = !s.Valido(segunda) || s.EsPalabra(segunda, u"TRAN") ||
                               s.EsPalabra(segunda, u"TRANSACTION") ||
                               s.EsPalabra(segunda, u"WORK");
    if (s.EsPalabra(primera, u"BEGIN") && deTransaccion)
        return QStringLiteral("BEGIN");
    if (s.EsPalabra(primera, u"COMMIT") && deTransaccion)
        return QStringLiteral("COMMIT");
    if (s.EsPalabra(primera, u"ROLLBACK") && deTransaccion)
        return QStringLiteral("ROLLBACK");
    if (s.EsPalabra(primera, u"SET") && s.Valido(segunda) &&
        opcionesDeSesion.contains(s[segunda].Texto.toUpper()))
        return QString();
    return std::nullopt;
}

bool EsSugerenciaDeBloqueo(const Token& t) {
    static const QSet<QString> sugerencias = {
        QStringLiteral("NOLOCK"),   QStringLiteral("READUNCOMMITTED"),
        QStringLiteral("ROWLOCK"),  QStringLiteral("UPDLOCK"),
        QStringLiteral("HOLDLOCK"), QStringLiteral("NOWAIT"),
        QStringLiteral("READPAST"), QStringLiteral("TABLOCK"),
        QStringLiteral("TABLOCKX"), QStringLiteral("PAGLOCK"),
        QStringLiteral("XLOCK")};
    // Case is ignored, so "nolock" and "NoLock" both match.
    return t.Tipo == TipoToken::Palabra && sugerencias.contains(t.Texto.toUpper());
}

// "(NOLOCK)" or "(NOLOCK, ROWLOCK)" starting at `abre`: index of ")" or -1.
int FinSugerencias(const SecuenciaTokens& s, int abre) {
    if (!s.EsSimbolo(abre, u"("))
        return -1;
    const int cierra = s.Pareja(abre);
    if (cierra < 0)
        return -1;
    // Each argument is one comma-separated range [desde, hasta). Every range must hold exactly one
    // token and that token must be a hint. So "(NOLOCK, x)" or "(1)" give -1 and stay as written.
    const auto argumentos = s.Argumentos(abre, cierra);
    if (argumentos.empty())
        return -1;
    for (const auto& [desde, hasta] : argumentos) {
        const int palabra = s.Siguiente(desde - 1);
        if (s.Contar(desde, hasta) != 1 || !EsSugerenciaDeBloqueo(s[palabra]))
            return -1;
    }
    return cierra;
}

void BorrarConEspacioPrevio(SecuenciaTokens& s, int desde, int hasta) {
    for (int j = desde; j <= hasta; ++j)
        s[j].Texto.clear();
    // The blanks before the hint are cleared too. "t WITH (NOLOCK) WHERE" becomes "t WHERE" with
    // one space, not two.
    for (int j = desde - 1; j >= 0 && s[j].Tipo == TipoToken::Espacio; --j)
        s[j].Texto.clear();
}

// A name as the schema has it: in lower case, quoted only where it must be.
QString NombrePostgres(const QString& nombre) {
    // For example, "Clientes" becomes clientes, while "Fecha Alta" fails the pattern and becomes
    // "fecha alta" in quotes, with any embedded quote doubled. A reserved word is quoted even when
    // it matches the pattern.
    static const QRegularExpression simple(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    const QString minuscula = nombre.toLower();
    Token palabra;
    palabra.Tipo = TipoToken::Palabra;
    palabra.Texto = minuscula;
    if (simple.match(minuscula).hasMatch() && !PalabrasSql::EsReservada(palabra))
        return minuscula;
    return QLatin1Char('"') +
           QString(minuscula).replace(QLatin1String("\""), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// N'..' prefixes, [names] and "names", #dates#, dbo. owners and table hints.
void Limpiar(SecuenciaTokens& s) {
    for (int i = 0; i < s.Tam(); ++i) {
        Token& t = s[i];
        // A text token that does not open with a quote carries a one-character prefix: N'abc'
        // loses the N and becomes 'abc'.
        if (t.Tipo == TipoToken::Cadena && !t.Texto.startsWith(QLatin1Char('\''))) {
            t.Texto.remove(0, 1);
        } else if (t.Tipo == TipoToken::Corchetes || t.Tipo == TipoToken::Comillas) {
            t.Texto = NombrePostgres(t.Nombre());
            // The type follows the new spelling, so later passes see an unquoted result as a plain
            // Palabra name.
            t.Tipo =
                t.Texto.startsWith(QLatin1Char('"')) ? TipoToken::Comillas : TipoToken::Palabra;
        } else if (t.Tipo == TipoToken::Almohadilla) {
            const QString dentro = t.Texto.mid(1, t.Texto.size() - 2);
            // A #date# becomes a quoted literal: FechaSql::Iso's form when it can read the inside,
            // otherwise the inside unchanged between quotes.
            t.Texto =
                QLatin1Char('\'') + FechaSql::Iso(dentro).value_or(dentro) + QLatin1Char('\'');
            t.Tipo = TipoToken::Cadena;
        }
    }
    for (int i = 0; i < s.Tam(); ++i) {
        const Token& t = s[i];
        // Only a "dbo" that touches its dot (Siguiente(i) == i + 1) is cleared together with the
        // dot.
        if ((t.Tipo == TipoToken::Palabra || t.Tipo == TipoToken::Comillas) &&
            t.Nombre().compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0 &&
            s.Siguiente(i) == i + 1 && s.EsSimbolo(i + 1, u".")) {
            s[i].Texto.clear();
            s[i + 1].Texto.clear();
            continue;
        }
        const bool conWith = t.EsPalabra(u"WITH");
        const int abre = conWith ? s.Siguiente(i) : i;
        const int cierra = FinSugerencias(s, abre);
        // Hints are recognised after WITH, or as a bare parenthesised list that follows some
        // token; a list at the very start of the statement is not taken as hints. Both "t
        // (NOLOCK)" and "t WITH (NOLOCK, ROWLOCK)" reduce to "t".
        if (cierra > 0 && (conWith || s.Valido(s.Anterior(i))))
            BorrarConEspacioPrevio(s, i, cierra);
    }
}

// CREATE TABLE in SQL Server's types: text as citext with its size as the
// named check that the engine reports as "string too long", dates without
// fractions, BIT and MONEY as the schema writes them, IDENTITY as identity.
void DefinirTabla(SecuenciaTokens& s) {
    // Only statements whose first two tokens are CREATE TABLE are touched. The column list is the
    // first "(" after TABLE together with its pair.
    const int crear = s.Siguiente(-1);
    const int tabla = s.Siguiente(crear);
    if (!s.EsPalabra(crear, u"CREATE") || !s.EsPalabra(tabla, u"TABLE"))
        return;
    int abre = tabla;
    while (s.Valido(abre) && !s.EsSimbolo(abre, u"("))
        abre = s.Siguiente(abre);
    const int cierra = s.Valido(abre) ? s.Pareja(abre) : -1;
    if (cierra < 0)
        return;
    QString controles;
    for (const auto& [desde, hasta] : s.Argumentos(abre, cierra)) {
        const int columna = s.Siguiente(desde - 1);
        const int tipo = s.Siguiente(columna);
        // A definition is left untouched when its first token is not a name, or when it has no
        // second token inside the definition.
        if (!PalabrasSql::EsNombre(s[columna]) || tipo >= hasta)
            continue;
        // IDENTITY(1,1) becomes GENERATED BY DEFAULT AS IDENTITY and its seed-and-step list is
        // removed. The space added to Anexo keeps the following word apart.
        for (int j = tipo; j < hasta; ++j) {
            if (!s.EsPalabra(j, u"IDENTITY"))
                continue;
            const int abreId = s.Siguiente(j);
            s[j].Texto = QStringLiteral("GENERATED BY DEFAULT AS IDENTITY");
            if (s.EsSimbolo(abreId, u"(") && s.Pareja(abreId) > 0) {
                s.Borrar(abreId, s.Pareja(abreId));
                s[j].Anexo += QLatin1Char(' ');
            }
        }
        const QString nombreTipo = s[tipo].Texto.toUpper();
        const int abreLargo = s.Siguiente(tipo);
        // A length counts only when its parenthesis closes inside this column's own definition.
        const bool conLargo =
            s.EsSimbolo(abreLargo, u"(") && s.Pareja(abreLargo) > 0 && s.Pareja(abreLargo) < hasta;
        // Dates lose their fractional seconds (timestamp(0)). BIT and TINYINT both become
        // smallint.
        if (nombreTipo == QLatin1String("DATETIME") ||
            nombreTipo == QLatin1String("SMALLDATETIME")) {
            s[tipo].Texto = QStringLiteral("timestamp(0)");
        } else if (nombreTipo == QLatin1String("BIT") || nombreTipo == QLatin1String("TINYINT")) {
            s[tipo].Texto = QStringLiteral("smallint");
        } else if (nombreTipo == QLatin1String("MONEY")) {
            s[tipo].Texto = QStringLiteral("numeric(19,4)");
        } else if (PalabrasSql::FamiliaDeTipo(nombreTipo) == PalabrasSql::Familia::Texto) {
            // Text types become citext, and a numeric length turns into a named check. For
            // example, "Nombre VARCHAR(40)" gives nombre citext and adds ", CONSTRAINT
            // largo_nombre CHECK (length(nombre) <= 40)".
            s[tipo].Texto = QStringLiteral("citext");
            if (!conLargo)
                continue;
            const QString largo = s[s.Siguiente(abreLargo)].Texto;
            s.Borrar(abreLargo, s.Pareja(abreLargo));
            s[tipo].Anexo += QLatin1Char(' ');
            // MAX drops the length and adds no check.
            if (largo.toUpper() == QLatin1String("MAX"))
                continue;
            const QString nombre = s[columna].Nombre();
            controles += QStringLiteral(", CONSTRAINT %1 CHECK (length(%2) <= %3)")
                             .arg(NombrePostgres(QStringLiteral("largo_") + nombre),
                                  NombrePostgres(nombre), largo);
        }
    }
    // All checks go after the last token of the column list, just before its ")". When there are
    // none, Anexo gains nothing.
    s[s.Anterior(cierra)].Anexo += controles;
}

// A literal between `antes` and `despues` that is an item of IN (...): each
// item is compared with "=".
bool EnListaIn(const SecuenciaTokens& s, int antes, int despues) {
    // Only a literal that forms a whole item, between "(" or "," and ")" or ",", can qualify.
    const bool separado = s.EsSimbolo(antes, u"(") || s.EsSimbolo(antes, u",");
    if (!separado || !(s.EsSimbolo(despues, u")") || s.EsSimbolo(despues, u",")))
        return false;
    int abre = antes;
    // Walks back to the "(" that encloses the literal, skipping balanced pairs. In x IN ('a',
    // f(1), 'b'), the ")" of f(1) raises nivel and its "(" brings it back down, so the walk for
    // 'b' stops at the list's own "(".
    for (int nivel = 0; s.Valido(abre); abre = s.Anterior(abre)) {
        if (s.EsSimbolo(abre, u")"))
            ++nivel;
        else if (s.EsSimbolo(abre, u"(") && nivel-- == 0)
            break;
    }
    return s.Valido(abre) && s.EsPalabra(s.Anterior(abre), u"IN");
}

// Where a text literal is compared with = or <> or is an item of IN (not
// assigned by SET), its trailing blanks go: SQL Server pads the shorter side
// before comparing.
void BlancosFinales(SecuenciaTokens& s) {
    // Literals at the top level of an UPDATE's SET list are assignments, not comparisons, so they
    // keep their blanks. The SET part ends at WHERE or FROM, and comparisons inside parentheses
    // within SET are still trimmed.
    bool enSet = false;
    int nivel = 0;
    for (int i = 0; i < s.Tam(); ++i) {
        if (s.EsSimbolo(i, u"("))
            ++nivel;
        else if (s.EsSimbolo(i, u")"))
            --nivel;
        else if (nivel == 0 && s[i].EsPalabra(u"SET"))
            enSet = true;
        else if (nivel == 0 && (s[i].EsPalabra(u"WHERE") || s[i].EsPalabra(u"FROM")))
            enSet = false;
        if (s[i].Tipo != TipoToken::Cadena || (enSet && nivel == 0))
            continue;
        const int antes = s.Anterior(i);
        const int despues = s.Siguiente(i);
        const auto comparacion = [&s](int j) {
            return s.EsSimbolo(j, u"=") || s.EsSimbolo(j, u"<>") || s.EsSimbolo(j, u"!=");
        };
        if (!comparacion(antes) && !comparacion(despues) && !EnListaIn(s, antes, despues))
            continue;
        QString& texto = s[i].Texto;
        qsizetype fin = texto.size() - 1; // the closing quote
        // fin never goes below 1, so the opening quote stays. "'abc  '" loses two blanks to give
        // "'abc'", and "'   '" becomes "''".
        while (fin > 1 && texto[fin - 1] == QLatin1Char(' '))
            --fin;
        texto.remove(fin, texto.size() - 1 - fin);
    }
}

// `+` between text operands is SQL Server's concatenation.
struct Termino {
    // inicio and fin are the token indexes of the operand's first and last token, both inclusive;
    // texto marks an operand known to be text.
    int inicio = -1;
    int fin = -1;
    bool texto = false;
};

bool EsOperandoSimple(const Token& t) {
    return t.Tipo == TipoToken::Cadena || t.Tipo == TipoToken::Numero || PalabrasSql::EsNombre(t) ||
           t.EsPalabra(u"NULL");
}

std::optional<Termino> TerminoIzquierdo(const SecuenciaTokens& s, int mas) {
    const int fin = s.Anterior(mas);
    if (!s.Valido(fin))
        return std::nullopt;
    // A closing parenthesis ends either a function call, whose text-ness FuncionesPostgres
    // decides, or a parenthesised expression, which never counts as text.
    if (s.EsSimbolo(fin, u")")) {
        const int abre = s.Pareja(fin);
        if (abre < 0)
            return std::nullopt;
        const int nombre = s.Anterior(abre);
        if (s.Valido(nombre) && s[nombre].Tipo == TipoToken::Palabra &&
            !PalabrasSql::EsReservada(s[nombre]))
            return Termino{nombre, fin, FuncionesPostgres::DevuelveTexto(s, nombre, abre)};
        return Termino{abre, fin, false};
    }
    if (!EsOperandoSimple(s[fin]))
        return std::nullopt;
    int inicio = fin;
    // A dotted name extends back over each "." pair, so t.col is one operand that starts at t.
    while (s.EsSimbolo(s.Anterior(inicio), u".") && s.Valido(s.Anterior(s.Anterior(inicio))))
        inicio = s.Anterior(s.Anterior(inicio));
    // Only a string literal makes a simple operand text; names, numbers and NULL do not.
    return Termino{inicio, fin, s[fin].Tipo == TipoToken::Cadena};
}

std::optional<Termino> TerminoDerecho(const SecuenciaTokens& s, int mas) {
    const int inicio = s.Siguiente(mas);
    if (!s.Valido(inicio))
        return std::nullopt;
    const int siguiente = s.Siguiente(inicio);
    // This mirrors TerminoIzquierdo, reading forward from the "+": a parenthesised expression, a
    // call to a non-reserved word, or a simple dotted operand.
    if (s.EsSimbolo(inicio, u"(")) {
        const int cierra = s.Pareja(inicio);
        return cierra < 0 ? std::nullopt : std::optional<Termino>(Termino{inicio, cierra, false});
    }
    if (s[inicio].Tipo == TipoToken::Palabra && !PalabrasSql::EsReservada(s[inicio]) &&
        s.EsSimbolo(siguiente, u"(")) {
        const int cierra = s.Pareja(siguiente);
        if (cierra < 0)
            return std::nullopt;
        return Termino{inicio, cierra, FuncionesPostgres::DevuelveTexto(s, inicio, siguiente)};
    }
    if (!EsOperandoSimple(s[inicio]))
        return std::nullopt;
    int fin = inicio;
    while (s.EsSimbolo(s.Siguiente(fin), u".") && s.Valido(s.Siguiente(s.Siguiente(fin))))
        fin = s.Siguiente(s.Siguiente(fin));
    return Termino{inicio, fin, s[inicio].Tipo == TipoToken::Cadena};
}

// Consecutive "+" signs whose operands touch form one chain. If any operand in the chain is text,
// every "+" in it becomes "||". So a + 'x' + b turns both signs into ||, while a + b and 1 + 2
// keep "+".
void Concatenaciones(SecuenciaTokens& s) {
    std::vector<int> cadena;
    bool esTexto = false;
    int finAnterior = -1;
    auto cerrar = [&]() {
        if (esTexto) {
            for (const int mas : cadena)
                s[mas].Texto = QStringLiteral("||");
        }
        cadena.clear();
        esTexto = false;
    };
    for (int i = 0; i < s.Tam(); ++i) {
        if (!s.EsSimbolo(i, u"+"))
            continue;
        const auto izquierdo = TerminoIzquierdo(s, i);
        const auto derecho = TerminoDerecho(s, i);
        if (!izquierdo || !derecho)
            continue;
        // A "+" starts a new chain unless it comes right after the right operand of the previous
        // one.
        if (cadena.empty() || s.Siguiente(finAnterior) != i)
            cerrar();
        cadena.push_back(i);
        esTexto = esTexto || izquierdo->texto || derecho->texto;
        finAnterior = derecho->fin;
    }
    // The last chain is decided once the scan ends.
    cerrar();
}

// LIKE 'a[%]b' (LiteralSql::PatronLike's escapes) -> LIKE 'a!%b' ESCAPE '!';
// a typed backslash is a plain character, as on SQL Server, and no pattern
// carries one as escape: the driver may read backslashes in literals itself.
std::optional<QString> PatronConEscape(const QString& literal) {
    // cuerpo is the literal without its quotes. A pattern with no bracket escape and no backslash
    // is left alone.
    const QString cuerpo = literal.mid(1, literal.size() - 2);
    if (!cuerpo.contains(QLatin1String("[%]")) && !cuerpo.contains(QLatin1String("[_]")) &&
        !cuerpo.contains(QLatin1String("[[]")) && !cuerpo.contains(QLatin1Char('\\')))
        return std::nullopt;
    // For example, 'a[%]b!c' becomes 'a!%b!!c': the bracketed wildcard is escaped with !, and a
    // literal ! is doubled so the new escape character stays plain. A backslash is copied as it
    // is; under ESCAPE '!' it is ordinary, whereas PostgreSQL's default LIKE escape is the
    // backslash.
    QString patron;
    for (qsizetype i = 0; i < cuerpo.size(); ++i) {
        const QStringView resto = QStringView(cuerpo).mid(i);
        if (resto.startsWith(u"[%]") || resto.startsWith(u"[_]")) {
            patron += QLatin1Char('!') + cuerpo[i + 1];
            i += 2;
        } else if (resto.startsWith(u"[[]")) {
            // "[[]" becomes a bare "[", since LIKE here gives brackets no meaning.
            patron += QLatin1Char('[');
            i += 2;
        } else if (cuerpo[i] == QLatin1Char('!')) {
            patron += QLatin1String("!!");
        } else {
            patron += cuerpo[i];
        }
    }
    return QLatin1Char('\'') + patron + QLatin1Char('\'');
}

void PatronesLike(SecuenciaTokens& s) {
    for (int i = 0; i < s.Tam(); ++i) {
        if (!s[i].EsPalabra(u"LIKE"))
            continue;
        // The pattern may be a literal on its own or a single literal in parentheses. ultimo is
        // the token that ESCAPE must follow.
        int literal = s.Siguiente(i);
        int ultimo = literal;
        if (s.EsSimbolo(literal, u"(")) {
            ultimo = s.Pareja(literal);
            literal = s.Siguiente(literal);
            if (s.Siguiente(literal) != ultimo)
                continue;
        }
        // A LIKE that already has ESCAPE, or whose pattern is not a literal, is kept as it is.
        if (!s.Valido(literal) || s[literal].Tipo != TipoToken::Cadena ||
            s.EsPalabra(s.Siguiente(ultimo), u"ESCAPE"))
            continue;
        const auto patron = PatronConEscape(s[literal].Texto);
        if (!patron)
            continue;
        s[literal].Texto = *patron;
        s[ultimo].Anexo += QStringLiteral(" ESCAPE '!'");
    }
}

// DELETE t -> DELETE FROM t; INSERT t -> INSERT INTO t.
void CompletarDeleteInsert(SecuenciaTokens& s) {
    for (int i = 0; i < s.Tam(); ++i) {
        // DELETE or INSERT gains FROM or INTO only when a name follows at once; after ON it is
        // left alone.
        const int siguiente = s.Siguiente(i);
        if (!s.Valido(siguiente) || !PalabrasSql::EsNombre(s[siguiente]) ||
            s.EsPalabra(s.Anterior(i), u"ON"))
            continue;
        if (s[i].EsPalabra(u"DELETE"))
            s[i].Anexo += QStringLiteral(" FROM");
        else if (s[i].EsPalabra(u"INSERT"))
            s[i].Anexo += QStringLiteral(" INTO");
    }
}

// An ORDER BY item that is only an identity key: [t.]ID [ASC|DESC].
bool EsClaveIdentidad(const SecuenciaTokens& s, const std::vector<int>& item) {
    // For example, "t.ID DESC" drops DESC and then "t .", leaving ID, which matches; "ID + 1" does
    // not match.
    std::vector<int> nombre = item;
    if (!nombre.empty() &&
        (s.EsPalabra(nombre.back(), u"ASC") || s.EsPalabra(nombre.back(), u"DESC")))
        nombre.pop_back();
    if (nombre.size() == 3 && s.EsSimbolo(nombre[1], u"."))
        nombre.erase(nombre.begin(), nombre.begin() + 2);
    return nombre.size() == 1 && PalabrasSql::EsNombre(s[nombre[0]]) &&
           s[nombre[0]].Nombre().compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0;
}

// SQL Server sorts NULL as the lowest value: first ascending, last
// descending; PostgreSQL does the opposite unless told. An identity key (ID)
// is never NULL and keeps the order of its index.
void NulosAlOrdenar(SecuenciaTokens& s) {
    // Words that end the ORDER BY list, besides ")" and ";".
    static const QSet<QString> finDeClausula = {
        QStringLiteral("LIMIT"),     QStringLiteral("OFFSET"), QStringLiteral("FETCH"),
        QStringLiteral("FOR"),       QStringLiteral("UNION"),  QStringLiteral("EXCEPT"),
        QStringLiteral("INTERSECT"), QStringLiteral("ROWS"),   QStringLiteral("RANGE")};
    for (int i = 0; i < s.Tam(); ++i) {
        if (!s[i].EsPalabra(u"ORDER") || !s.EsPalabra(s.Siguiente(i), u"BY"))
            continue;
        std::vector<int> item;
        auto cerrar = [&]() {
            const bool conNulos = std::any_of(item.begin(), item.end(),
                                              [&s](int k) { return s.EsPalabra(k, u"NULLS"); });
            // For example, "ORDER BY nombre DESC, fecha, id" gives "nombre DESC NULLS LAST, fecha
            // NULLS FIRST, id". Items that already say NULLS keep their own choice.
            if (!item.empty() && !conNulos && !EsClaveIdentidad(s, item))
                s[item.back()].Anexo += s.EsPalabra(item.back(), u"DESC")
                                            ? QStringLiteral(" NULLS LAST")
                                            : QStringLiteral(" NULLS FIRST");
            item.clear();
        };
        for (int j = s.Siguiente(s.Siguiente(i)); s.Valido(j); j = s.Siguiente(j)) {
            if (s.EsSimbolo(j, u")") || s.EsSimbolo(j, u";") ||
                (s[j].Tipo == TipoToken::Palabra && finDeClausula.contains(s[j].Texto.toUpper())))
                break;
            if (s.EsSimbolo(j, u",")) {
                cerrar();
                continue;
            }
            // A parenthesised part is taken whole: its "(" and ")" are recorded and the inside is
            // skipped, so the comma in f(a, b) does not split an item.
            if (s.EsSimbolo(j, u"(") && s.Pareja(j) > j) {
                item.push_back(j);
                j = s.Pareja(j);
            }
            item.push_back(j);
        }
        cerrar();
    }
}

// Returns the ")" that closes a parenthesis around inicio, or the first ";" at the starting level,
// or Tam() when neither comes.
int FinDeSelect(const SecuenciaTokens& s, int inicio) {
    int nivel = 0;
    for (int j = inicio; j < s.Tam(); ++j) {
        if (s.EsSimbolo(j, u"("))
            ++nivel;
        else if (s.EsSimbolo(j, u")") && --nivel < 0)
            return j;
        else if (nivel == 0 && s.EsSimbolo(j, u";"))
            return j;
    }
    return s.Tam();
}

// SELECT TOP n ... -> SELECT ... LIMIT n, each select on its own.
void LimitarTop(SecuenciaTokens& s) {
    for (int i = 0; i < s.Tam(); ++i) {
        if (!s[i].EsPalabra(u"SELECT"))
            continue;
        int top = s.Siguiente(i);
        // TOP may follow DISTINCT or ALL.
        if (s.EsPalabra(top, u"DISTINCT") || s.EsPalabra(top, u"ALL"))
            top = s.Siguiente(top);
        if (!s.EsPalabra(top, u"TOP"))
            continue;
        int ultimo = s.Siguiente(top);
        QString limite;
        if (s.EsSimbolo(ultimo, u"(")) {
            const int abre = ultimo;
            ultimo = s.Pareja(abre);
            if (ultimo < 0)
                continue;
            // TOP (5) gives LIMIT 5, while TOP (x + 1) keeps its parentheses as LIMIT (x + 1).
            const bool numeroSolo =
                s.Contar(abre + 1, ultimo) == 1 && s[s.Siguiente(abre)].Tipo == TipoToken::Numero;
            limite = numeroSolo ? s[s.Siguiente(abre)].Texto
                                : QLatin1Char('(') + s.Texto(abre + 1, ultimo).trimmed() +
                                      QLatin1Char(')');
        } else if (s.Valido(ultimo) && s[ultimo].Tipo == TipoToken::Numero) {
            limite = s[ultimo].Texto;
        } else {
            continue;
        }
        // TOP ... PERCENT and TOP ... WITH are skipped and stay as written.
        if (s.EsPalabra(s.Siguiente(ultimo), u"PERCENT") ||
            s.EsPalabra(s.Siguiente(ultimo), u"WITH"))
            continue;
        s.Borrar(top, ultimo);
        // LIMIT goes after the last token of this select. In "(SELECT TOP 1 id FROM t) x" it lands
        // before the ")"; at top level it goes at the end, or before ";".
        const int cola = s.Anterior(FinDeSelect(s, i));
        s[cola].Anexo += QStringLiteral(" LIMIT ") + limite;
    }
}

// SQL Server reads an empty text that meets a date as 1 January 1900; the
// date step only knows day-first texts, so the empty ones pass through it
// disguised as that date, and those that met no date column are put back.
const QString FechaVacia = QStringLiteral("'01/01/1900 00:00:00'");

void DisfrazarVacios(SecuenciaTokens& s) {
    // Runs before the date pass: every '' becomes the 1900 text, so the date pass converts those
    // that meet a date column.
    for (int i = 0; i < s.Tam(); ++i) {
        if (s[i].Tipo == TipoToken::Cadena && s[i].Texto == QLatin1String("''"))
            s[i].Texto = FechaVacia;
    }
}

void DevolverVacios(SecuenciaTokens& s) {
    // Runs right after the date pass: anything still reading as the 1900 text met no date column
    // and turns back into ''.
    for (int i = 0; i < s.Tam(); ++i) {
        if (s[i].Tipo == TipoToken::Cadena && s[i].Texto == FechaVacia)
            s[i].Texto = QStringLiteral("''");
    }
}

} // namespace

QString TraductorPostgres::Traducir(const QString& sentencia) const {
    SecuenciaTokens s(sentencia);
    // Control statements return here without any pass: as BEGIN, COMMIT or ROLLBACK, or as the
    // empty text.
    if (const auto control = SentenciaDeControl(s))
        return *control;
    // Limpiar goes first. Later passes then see bracketed names as plain lower-case names and
    // N'..' literals as '..' with a leading quote.
    Limpiar(s);
    DefinirTabla(s);
    // These three steps must stay together in this order, and BlancosFinales after them then sees
    // the restored ''.
    DisfrazarVacios(s);
    FechasSentencia(s, tipoFecha_).Convertir();
    DevolverVacios(s);
    BlancosFinales(s);
    Concatenaciones(s);
    PatronesLike(s);
    CompletarDeleteInsert(s);
    // NulosAlOrdenar runs before LimitarTop. When both append to the same last token, the Anexo
    // then reads "x NULLS FIRST LIMIT 5" rather than the reverse.
    NulosAlOrdenar(s);
    LimitarTop(s);
    return IgualdadSinBlancos::Reescribir(FuncionesPostgres(s).Emitir(), IgualdadPostgres(),
                                          columnas_);
}

bool TraductorPostgres::EsDefinicion(const QString& traducida) {
    const SecuenciaTokens s(traducida);
    // Only the translated text's first token decides, so CREATE INDEX counts, and a statement that
    // mentions DROP later on does not.
    const int primera = s.Siguiente(-1);
    return s.EsPalabra(primera, u"CREATE") || s.EsPalabra(primera, u"ALTER") ||
           s.EsPalabra(primera, u"DROP");
}
