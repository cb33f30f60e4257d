/*
 * Splits a tokenized SQL batch into its separate statements. Sentencias walks the significant
 * tokens once, tracking parenthesis depth and, inside a CREATE TRIGGER, BEGIN/CASE … END blocks,
 * so nothing nested is ever cut. At depth zero a semicolon, or a word that EmpiezaSentencia
 * accepts as starting another statement, closes the text running from inicio_. Empezar records
 * each statement's first word and resets its flags, and Cortar appends the trimmed text only when
 * it is not empty.
 */
#include "DivisorLote.h"

#include <QSet>

namespace {

// Matching ignores case, and only word tokens count, so a quoted or symbol token never starts a
// statement.
bool EsInicial(const Token& t) {
    static const QSet<QString> iniciales = {
        QStringLiteral("INSERT"), QStringLiteral("UPDATE"),  QStringLiteral("DELETE"),
        QStringLiteral("CREATE"), QStringLiteral("DROP"),    QStringLiteral("ALTER"),
        QStringLiteral("BEGIN"),  QStringLiteral("COMMIT"),  QStringLiteral("ROLLBACK"),
        QStringLiteral("SET"),    QStringLiteral("IF"),      QStringLiteral("DECLARE"),
        QStringLiteral("EXEC"),   QStringLiteral("EXECUTE"), QStringLiteral("GO"),
        QStringLiteral("SELECT"), QStringLiteral("TRUNCATE")};
    return t.Tipo == TipoToken::Palabra && iniciales.contains(t.Texto.toUpper());
}

} // namespace

QStringList DivisorLote::Sentencias() {
    int nivel = 0;
    for (int i = 0; i < s_.Tam(); ++i) {
        const Token& t = s_[i];
        if (!t.EsSignificativo())
            continue;
        if (t.EsSimbolo(u"("))
            ++nivel;
        else if (t.EsSimbolo(u")"))
            --nivel;
        // Blocks are counted only at depth zero within a trigger, so the semicolons of a BEGIN …
        // END body stay inside the one CREATE TRIGGER.
        if (esDisparador_ && nivel == 0) {
            if (t.EsPalabra(u"BEGIN") || t.EsPalabra(u"CASE"))
                ++bloques_;
            else if (t.EsPalabra(u"END"))
                --bloques_;
        }
        if (nivel > 0 || bloques_ > 0) {
            anterior_ = i;
            continue;
        }
        // Cortar leaves inicio_ at the semicolon, so moving it one past keeps the ';' out of the
        // next statement.
        if (t.EsSimbolo(u";")) {
            Cortar(i);
            inicio_ = i + 1;
            continue;
        }
        if (primera_.isEmpty()) {
            Empezar(i);
        } else if (EmpiezaSentencia(i)) {
            Cortar(i);
            Empezar(i);
        }
        if (t.EsPalabra(u"TRIGGER") && primera_ == QLatin1String("CREATE"))
            esDisparador_ = true;
        anterior_ = i;
    }
    // Flushes the last statement when the batch has no trailing semicolon.
    Cortar(s_.Tam());
    return sentencias_;
}

void DivisorLote::Empezar(int i) {
    inicio_ = i;
    primera_ = s_[i].Texto.toUpper();
    vistoSet_ = vistoValues_ = vistoSelect_ = false;
    esDisparador_ = false;
    bloques_ = 0;
    esperaDependiente_ = primera_ == QLatin1String("IF");
}

void DivisorLote::Cortar(int hasta) {
    const QString sentencia = s_.Texto(inicio_, hasta).trimmed();
    if (!sentencia.isEmpty())
        sentencias_.append(sentencia);
    inicio_ = hasta;
    primera_.clear();
    anterior_ = -1;
}

bool DivisorLote::EmpiezaSentencia(int i) {
    const Token& t = s_[i];
    if (t.EsPalabra(u"VALUES"))
        vistoValues_ = true;
    if (!EsInicial(t))
        return false;
    // GO separates both before and after itself.
    if (primera_ == QLatin1String("GO") || t.EsPalabra(u"GO"))
        return true;
    const bool tras = s_.Valido(anterior_);
    const Token* previo = tras ? &s_[anterior_] : nullptr;
    if (previo && previo->EsPalabra(u"ON"))
        return false; // ON DELETE / ON UPDATE of a key
    if (t.EsPalabra(u"SET")) {
        if (previo && (previo->EsPalabra(u"DELETE") || previo->EsPalabra(u"UPDATE")))
            return false;
        // Only an UPDATE's first SET belongs to it, so "UPDATE t SET a=1 SET x=2" becomes two
        // statements.
        if (primera_ == QLatin1String("UPDATE") && !vistoSet_) {
            vistoSet_ = true;
            return false;
        }
    }
    // WITH <names> AS (...) is followed by the one statement it introduces.
    if (primera_ == QLatin1String("WITH") && !vistoSelect_) {
        vistoSelect_ = true;
        return false;
    }
    if (t.EsPalabra(u"SELECT")) {
        if (previo && (previo->EsPalabra(u"UNION") || previo->EsPalabra(u"ALL") ||
                       previo->EsPalabra(u"EXCEPT") || previo->EsPalabra(u"INTERSECT") ||
                       previo->EsPalabra(u"AS")))
            return false;
        // With no VALUES seen, the first SELECT is the source of INSERT … SELECT.
        if (primera_ == QLatin1String("INSERT") && !vistoValues_ && !vistoSelect_) {
            vistoSelect_ = true;
            return false;
        }
    }
    if (t.EsPalabra(u"DROP") && primera_ == QLatin1String("ALTER")) {
        const int siguiente = s_.Siguiente(i);
        if (s_.EsPalabra(siguiente, u"COLUMN") || s_.EsPalabra(siguiente, u"CONSTRAINT"))
            return false;
    }
    // The first starting word after an IF's condition becomes the statement's first word, so its
    // own SET or SELECT is then judged as the rules above judge it.
    if (esperaDependiente_) {
        // IF <condition> <statement>: the statement is part of the IF.
        esperaDependiente_ = false;
        primera_ = t.Texto.toUpper();
        vistoSet_ = vistoValues_ = vistoSelect_ = false;
        return false;
    }
    return true;
}
