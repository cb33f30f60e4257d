/*
 * Translates one SQL Server statement to SQLite by tokenizing it and running a fixed series of
 * passes over the same token sequence. Control statements are answered first and skip every pass.
 * Then Limpiar normalizes tokens, DefinirTabla rewrites CREATE TABLE column definitions, dates are
 * converted, and the PasosTraduccion steps rewrite concatenation, LIKE patterns, DELETE/INSERT and
 * TOP. FuncionesSqlite emits the text last. Passes edit tokens in place (text, type or the
 * appended Anexo), so each sees the work of those before it.
 */
#include "TraductorSqlite.h"

#include <QSet>
#include <optional>

#include "DivisorLote.h"
#include "FechaSql.h"
#include "FuncionesSqlite.h"
#include "PalabrasSql.h"
#include "PasosTraduccion.h"
#include "SecuenciaTokens.h"

namespace {

// BEGIN/COMMIT/ROLLBACK TRAN[SACTION] [name], SET NOCOUNT and the like, GO.
std::optional<QString> SentenciaDeControl(const SecuenciaTokens& s) {
    // Compared against the upper-cased option name, so SET nocount matches too.
    static const QSet<QString> opcionesDeSesion = {
        QStringLiteral("NOCOUNT"),           QStringLiteral("ANSI_NULLS"),
        QStringLiteral("ANSI_PADDING"),      QStringLiteral("ANSI_WARNINGS"),
        QStringLiteral("QUOTED_IDENTIFIER"), QStringLiteral("DATEFORMAT")};
    const int primera = s.Siguiente(-1);
    // An empty statement or GO gives empty text, meaning nothing to run.
    if (!s.Valido(primera) || s.EsPalabra(primera, u"GO"))
        return QString();
    const int segunda = s.Siguiente(primera);
    // BEGIN, COMMIT or ROLLBACK alone or followed by TRAN, TRANSACTION or WORK counts, and a
    // transaction name after them is ignored; BEGIN TRY does not match.
    const bool deTransaccion = !s.Valido(segunda) || s.EsPalabra(segunda, u"TRAN") ||
                               s.EsPalabra(segunda, u"TRANSACTION") ||
                               s.EsPalabra(segunda, u"WORK");
    // Every transaction of the program writes (see MotorSqlite).
    if (s.EsPalabra(primera, u"BEGIN") && deTransaccion)
        return QStringLiteral("BEGIN IMMEDIATE");
    if (s.EsPalabra(primera, u"COMMIT") && deTransaccion)
        return QStringLiteral("COMMIT");
    if (s.EsPalabra(primera, u"ROLLBACK") && deTransaccion)
        return QStringLiteral("ROLLBACK");
    if (s.EsPalabra(primera, u"SET") && s.Valido(segunda) &&
        opcionesDeSesion.contains(s[segunda].Texto.toUpper()))
        return QString();
    // No value means this is not a control statement and must be translated.
    return std::nullopt;
}

QString LiteralDeAlmohadilla(const QString& texto) {
    const QString dentro = texto.mid(1, texto.size() - 2);
    // The text between the # marks becomes a quoted literal, in ISO form when FechaSql::Iso reads
    // it, otherwise unchanged.
    return QLatin1Char('\'') + FechaSql::Iso(dentro).value_or(dentro) + QLatin1Char('\'');
}

// N'..' prefixes, [names], #dates#, dbo. owners and table hints.
void Limpiar(SecuenciaTokens& s) {
    for (int i = 0; i < s.Tam(); ++i) {
        Token& t = s[i];
        // A string token that does not start with a quote has its one-character prefix removed.
        if (t.Tipo == TipoToken::Cadena && !t.Texto.startsWith(QLatin1Char('\''))) {
            t.Texto.remove(0, 1);
        } else if (t.Tipo == TipoToken::Corchetes) {
            // Double quotes inside the name are doubled so the new "name" stays one identifier.
            t.Texto = QLatin1Char('"') +
                      t.Nombre().replace(QLatin1String("\""), QLatin1String("\"\"")) +
                      QLatin1Char('"');
            t.Tipo = TipoToken::Comillas;
        } else if (t.Tipo == TipoToken::Almohadilla) {
            t.Texto = LiteralDeAlmohadilla(t.Texto);
            t.Tipo = TipoToken::Cadena;
        }
    }
    // This second pass runs after the type rewrites, so a bracketed [dbo] is already a Comillas
    // token here.
    for (int i = 0; i < s.Tam(); ++i) {
        const Token& t = s[i];
        if ((t.Tipo == TipoToken::Palabra || t.Tipo == TipoToken::Comillas) &&
            t.Nombre().compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0 &&
            s.Siguiente(i) == i + 1 && s.EsSimbolo(i + 1, u".")) {
            s[i].Texto.clear();
            s[i + 1].Texto.clear();
            continue;
        }
        const bool conWith = t.EsPalabra(u"WITH");
        const int abre = conWith ? s.Siguiente(i) : i;
        const int cierra = PasosTraduccion::FinSugerencias(s, abre);
        // A positive end means a hint list starts at `abre`; without WITH, a preceding token is
        // required, so a statement that opens with a parenthesis is left alone.
        if (cierra > 0 && (conWith || s.Valido(s.Anterior(i))))
            PasosTraduccion::BorrarConEspacioPrevio(s, i, cierra);
    }
}

// CREATE TABLE in SQL Server's terms: text columns compare without regard
// to case, and a declared length is enforced with the named check that the
// engine reports as "string too long".
void DefinirTabla(SecuenciaTokens& s) {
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
        // Constraint entries and non-text columns are skipped: the first token must be a name, and
        // the next, still inside the entry, a text-family type.
        if (!PalabrasSql::EsNombre(s[columna]) || tipo >= hasta ||
            PalabrasSql::FamiliaDeTipo(s[tipo].Texto) != PalabrasSql::Familia::Texto)
            continue;
        bool conIntercalacion = false;
        for (int j = desde; j < hasta; ++j)
            conIntercalacion = conIntercalacion || s.EsPalabra(j, u"COLLATE");
        // A column that already names a collation keeps it; otherwise NOCASE is appended after its
        // last token.
        if (!conIntercalacion)
            s[s.Anterior(hasta)].Anexo += QStringLiteral(" COLLATE NOCASE");
        const int abreLargo = s.Siguiente(tipo);
        const int largo = s.Siguiente(abreLargo);
        // A length check is added only for a numeric length: name VARCHAR(50) adds CONSTRAINT
        // "largo_name" CHECK (length("name") <= 50).
        if (!s.EsSimbolo(abreLargo, u"(") || !s.Valido(largo) || s[largo].Tipo != TipoToken::Numero)
            continue;
        const QString nombre = s[columna].Nombre();
        controles += QStringLiteral(", CONSTRAINT \"largo_%1\" CHECK (length(\"%1\") <= %2)")
                         .arg(QString(nombre).replace(QLatin1String("\""), QLatin1String("\"\"")),
                              s[largo].Texto);
    }
    // The collected checks go after the last column, just before the closing parenthesis.
    s[s.Anterior(cierra)].Anexo += controles;
}

} // namespace

QString TraductorSqlite::Traducir(const QString& sentencia, QStringList* literalesEnFecha) const {
    SecuenciaTokens s(sentencia);
    if (const auto control = SentenciaDeControl(s))
        return *control;
    // Limpiar runs first so the later passes see plain quotes, double-quoted names and #dates#
    // already turned into string literals.
    Limpiar(s);
    DefinirTabla(s);
    // FechasSentencia fills literalesEnFecha with the literals it found in date positions.
    FechasSentencia(s, tipoFecha_, literalesEnFecha).Convertir();
    PasosTraduccion::Concatenaciones(s, &FuncionesSqlite::DevuelveTexto);
    // SQLite's LIKE has no escape unless told: a typed backslash is plain.
    PasosTraduccion::PatronesLike(s, QLatin1Char('\\'), false);
    PasosTraduccion::CompletarDeleteInsert(s);
    PasosTraduccion::LimitarTop(s);
    return FuncionesSqlite(s).Emitir();
}

QStringList TraductorSqlite::DividirLote(const QString& script) {
    return DivisorLote(script).Sentencias();
}
