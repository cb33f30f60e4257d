/*
 * Turns one SQLite statement into a shape with '?' in place of its literals and their values in a
 * list, so that statements of the same shape reuse one prepared statement. Desde tokenises with
 * LexicoSql and returns DDL unchanged and marked as not reusable. Otherwise it walks the
 * meaningful tokens with a stack of Nivel, one entry per open parenthesis, that says where
 * literals must stay as written. The edited tokens are joined again with LexicoSql::Unir, and too
 * many literals give back the original text instead.
 */
#include "FormaParametrizada.h"

#include <QSet>
#include <cmath>
#include <optional>
#include <vector>

#include "LexicoSql.h"
#include "LiteralSql.h"

namespace {

// Beyond this many literals (a long bulk insert) the shape is unlikely to
// come back: run the text as it is.
constexpr int MaximoParametros = 250;

// A symbol first, such as '(', gives empty text, which is neither a definition nor a write.
QString PrimeraPalabra(const std::vector<Token>& tokens) {
    for (const Token& t : tokens) {
        if (t.EsSignificativo())
            return t.Tipo == TipoToken::Palabra ? t.Texto.toUpper() : QString();
    }
    return {};
}

bool EsDefinicion(const QString& primera) {
    static const QSet<QString> definiciones = {
        QStringLiteral("CREATE"), QStringLiteral("DROP"),    QStringLiteral("ALTER"),
        QStringLiteral("PRAGMA"), QStringLiteral("VACUUM"),  QStringLiteral("ATTACH"),
        QStringLiteral("DETACH"), QStringLiteral("REINDEX"), QStringLiteral("ANALYZE")};
    return definiciones.contains(primera);
}

bool EsEscritura(const QString& primera) {
    return primera == QLatin1String("INSERT") || primera == QLatin1String("UPDATE") ||
           primera == QLatin1String("DELETE") || primera == QLatin1String("REPLACE");
}

// Where literals stay as written, per parenthesis level.
struct Nivel {
    bool listaSelect = false;
    bool sinElevar = false; // ORDER BY, GROUP BY, LIMIT
};

} // namespace

bool FormaParametrizada::Escribe(QStringView sqlite) {
    return EsEscritura(PrimeraPalabra(LexicoSql::Dividir(sqlite)));
}

std::optional<QVariant> FormaParametrizada::ValorDeNumero(const QString& texto) {
    bool ok = false;
    // Without '.' or an exponent, the integer reading is tried first: "42" gives qint64 42. "2.5"
    // and "1e3" become doubles, and so does an integer too large for qint64, such as 20 nines.
    if (!texto.contains(QLatin1Char('.')) &&
        !texto.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        const qint64 entero = texto.toLongLong(&ok);
        if (ok)
            return QVariant(entero);
    }
    const double real = texto.toDouble(&ok);
    // Infinite or unreadable numbers stay in the text as written.
    if (!ok || !std::isfinite(real))
        return std::nullopt;
    return QVariant(real);
}

FormaParametrizada FormaParametrizada::Desde(const QString& sqlite) {
    std::vector<Token> tokens = LexicoSql::Dividir(sqlite);
    const QString primera = PrimeraPalabra(tokens);
    // Returns the text as is, with Reutilizable false and Definicion true.
    if (EsDefinicion(primera))
        return {sqlite, {}, false, false, true};
    FormaParametrizada forma;
    forma.Escritura = EsEscritura(primera);
    std::vector<Nivel> niveles(1);
    const Token* anterior = nullptr;
    for (Token& t : tokens) {
        if (!t.EsSignificativo())
            continue;
        Nivel& nivel = niveles.back();
        if (t.EsSimbolo(u"(")) {
            // Each '(' opens a level with no rules set; ')' closes it, but never removes the
            // outermost level.
            niveles.push_back({});
        } else if (t.EsSimbolo(u")") && niveles.size() > 1) {
            niveles.pop_back();
        } else if (t.EsPalabra(u"SELECT")) {
            // SELECT resets the current level: the select list starts and the ORDER BY / LIMIT
            // mark is cleared.
            nivel = {true, false};
        } else if (t.EsPalabra(u"FROM")) {
            nivel.listaSelect = false;
        } else if ((t.EsPalabra(u"BY") && anterior &&
                    (anterior->EsPalabra(u"ORDER") || anterior->EsPalabra(u"GROUP"))) ||
                   t.EsPalabra(u"LIMIT")) {
            nivel.sinElevar = true;
        } else if (t.EsPalabra(u"HAVING") || t.EsPalabra(u"UNION") || t.EsPalabra(u"EXCEPT") ||
                   t.EsPalabra(u"INTERSECT") || t.EsPalabra(u"WHERE")) {
            nivel.sinElevar = false;
        } else if (t.Tipo == TipoToken::Cadena || t.Tipo == TipoToken::Numero) {
            bool fijo = nivel.sinElevar;
            // A literal stays as written when any open level is inside a select list. So in
            // "SELECT (SELECT MAX(B) FROM T WHERE A = 'x') FROM U", 'x' is kept even though its
            // own level has passed FROM.
            for (const Nivel& n : niveles)
                fijo = fijo || n.listaSelect;
            const auto valor = t.Tipo == TipoToken::Cadena
                                   ? std::optional<QVariant>(LiteralSql::Valor(t.Texto))
                                   : ValorDeNumero(t.Texto);
            // A number that ValorDeNumero cannot read keeps its text.
            if (!fijo && valor) {
                forma.Parametros.append(*valor);
                t.Texto = QStringLiteral("?");
            }
        }
        anterior = &t;
    }
    if (forma.Parametros.size() > MaximoParametros)
        return {sqlite, {}, false, forma.Escritura};
    forma.Texto = LexicoSql::Unir(tokens);
    return forma;
}
