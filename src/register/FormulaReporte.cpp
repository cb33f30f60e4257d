/*
 * Turns a selection formula into SQL condition text in two passes: Trocear cuts the text into
 * pieces that always end with a Fin piece, and Lector reads those pieces by recursive descent,
 * with OR above AND, AND above NOT, and NOT above a single test. Field references must name the
 * given table, and only the field name goes into the SQL. Text values go through LiteralSql and
 * numbers are checked before use. The first error recorded is the one reported, and Traducir
 * returns empty SQL whenever the result is not valid.
 */
#include "FormulaReporte.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QRegularExpression>

#include "LiteralSql.h"

namespace FormulaReporte {

namespace {

// Fin is appended after the last piece, so the reader can look at the current piece without
// checking bounds.
enum class Clase { Campo, Texto, Numero, Palabra, Simbolo, Fin };

struct Pieza {
    Clase clase = Clase::Fin;
    QString texto;
};

// Splits the formula into pieces; false (with the reason) on a piece it cannot read.
bool Trocear(const QString& f, QList<Pieza>& piezas, QString& error) {
    qsizetype i = 0;
    const qsizetype n = f.size();
    while (i < n) {
        const QChar c = f.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('{')) {
            // Braces do not nest: "{ t.a }" becomes the field piece "t.a", with the spaces
            // trimmed.
            const qsizetype fin = f.indexOf(QLatin1Char('}'), i);
            if (fin < 0) {
                error = QStringLiteral("falta '}'");
                return false;
            }
            piezas.append({Clase::Campo, f.mid(i + 1, fin - i - 1).trimmed()});
            i = fin + 1;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Either quote may open a text, and only the same quote closes it. A doubled quote
            // stands for one quote, so 'O''K' gives O'K.
            QString valor;
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n) {
                    error = QStringLiteral("texto sin cerrar");
                    return false;
                }
                if (f.at(j) == c) {
                    if (j + 1 < n && f.at(j + 1) == c) {
                        valor += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                valor += f.at(j++);
            }
            piezas.append({Clase::Texto, valor});
            i = j + 1;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && f.at(i + 1).isDigit())) {
            qsizetype j = i;
            while (j < n && (f.at(j).isDigit() || f.at(j) == QLatin1Char('.')))
                ++j;
            piezas.append({Clase::Numero, f.mid(i, j - i)});
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype j = i;
            while (j < n && (f.at(j).isLetterOrNumber() || f.at(j) == QLatin1Char('_')))
                ++j;
            piezas.append({Clase::Palabra, f.mid(i, j - i)});
            i = j;
        } else {
            // The two-character operators are checked first, so that "<=" is not split into "<"
            // followed by "=".
            static const QStringList dobles = {QStringLiteral("<="), QStringLiteral(">="),
                                               QStringLiteral("<>")};
            const QString par = f.mid(i, 2);
            if (dobles.contains(par)) {
                piezas.append({Clase::Simbolo, par});
                i += 2;
            } else if (QStringLiteral("=<>(),-").contains(c)) {
                piezas.append({Clase::Simbolo, QString(c)});
                ++i;
            } else {
                error = QStringLiteral("carácter inesperado '%1'").arg(c);
                return false;
            }
        }
    }
    // Always appended, even for an empty formula, so Lector::Leer can call first() on the list.
    piezas.append({Clase::Fin, {}});
    return true;
}

// What an operand turned out to be: a column expression or a value.
struct Operando {
    // The text that goes into the statement: a bare field name, a quoted literal or a checked
    // number.
    QString sql;
    bool esValor = false;
    // Holds the raw value. Numbers keep their sign here, and Fecha reads its parts from this text.
    QString texto; // the value as read, for LIKE patterns
};

class Lector {
public:
    Lector(QList<Pieza> piezas, QString tabla) : p_(std::move(piezas)), tabla_(std::move(tabla)) {}

    bool Leer(QString& sql, QString& error) {
        // A formula that is empty or only spaces is valid and gives an empty condition.
        if (p_.first().clase == Clase::Fin) {
            sql.clear();
            return true;
        }
        // All pieces must be used. In "{t.a} = 1 2" reading stops at "2", and the error becomes
        // "no se entiende '2'".
        const bool ok = Expresion(sql) && Actual().clase == Clase::Fin;
        if (!ok)
            error = error_.isEmpty() ? QStringLiteral("no se entiende '%1'").arg(Actual().texto)
                                     : error_;
        return ok;
    }

private:
    const Pieza& Actual() const { return p_.at(i_); }
    bool EsPalabra(const char* palabra) const {
        return Actual().clase == Clase::Palabra &&
               Actual().texto.compare(QLatin1String(palabra), Qt::CaseInsensitive) == 0;
    }
    bool EsSimbolo(const char* simbolo) const {
        return Actual().clase == Clase::Simbolo && Actual().texto == QLatin1String(simbolo);
    }
    bool Esperar(const char* simbolo) {
        if (!EsSimbolo(simbolo))
            return Fallar(QStringLiteral("se esperaba '%1'").arg(QLatin1String(simbolo)));
        ++i_;
        return true;
    }
    // Only the first message is kept, because a failure returns false through every caller, and
    // the outer callers could otherwise overwrite the precise reason.
    bool Fallar(const QString& texto) {
        if (error_.isEmpty())
            error_ = texto;
        return false;
    }

    // OR binds looser than AND, as in the report engine.
    bool Expresion(QString& sql) {
        if (!Conjuncion(sql))
            return false;
        // The output is flat, for example "a = 1 OR b = 2 AND c = 3" comes out unchanged. This
        // keeps its meaning because SQL also gives AND a higher precedence than OR.
        while (EsPalabra("OR")) {
            ++i_;
            QString derecha;
            if (!Conjuncion(derecha))
                return false;
            sql = sql + QStringLiteral(" OR ") + derecha;
        }
        return true;
    }

    bool Conjuncion(QString& sql) {
        if (!Negacion(sql))
            return false;
        while (EsPalabra("AND")) {
            ++i_;
            QString derecha;
            if (!Negacion(derecha))
                return false;
            sql = sql + QStringLiteral(" AND ") + derecha;
        }
        return true;
    }

    bool Negacion(QString& sql) {
        // NOT applies to the next NOT or single test, not to a whole AND chain: "NOT x AND y"
        // gives "NOT x AND y".
        if (EsPalabra("NOT")) {
            ++i_;
            if (!Negacion(sql))
                return false;
            sql = QStringLiteral("NOT ") + sql;
            return true;
        }
        return Factor(sql);
    }

    bool Factor(QString& sql) {
        if (EsPalabra("ISNULL"))
            return EsNulo(sql);
        if (EsSimbolo("(")) {
            // A parenthesis opens either a condition or an operand; try the condition.
            const int marca = i_;
            ++i_;
            QString dentro;
            // "({t.a} = 1)" is read as a condition and kept in parentheses. If a comparator
            // follows the ")", the parentheses belonged to an operand instead.
            if (Expresion(dentro) && EsSimbolo(")")) {
                ++i_;
                if (!EsComparador()) {
                    sql = QLatin1Char('(') + dentro + QLatin1Char(')');
                    return true;
                }
            }
            // Goes back to the "(" and drops any error from the attempt. For "({t.a}) = 1" the
            // attempt fails with a missing comparison, and Comparacion then reads "({t.a})" as a
            // parenthesized operand.
            i_ = marca;
            error_.clear();
        }
        return Comparacion(sql);
    }

    // IsNull({tabla.campo}): the report engine's test for an empty field.
    bool EsNulo(QString& sql) {
        // Skips the IsNull word. Exactly one field must follow, inside parentheses:
        // "IsNull({t.a})" gives "a IS NULL".
        ++i_;
        if (!Esperar("("))
            return false;
        if (Actual().clase != Clase::Campo)
            return Fallar(QStringLiteral("IsNull lleva un campo"));
        Operando campo;
        const QString referencia = Actual().texto;
        ++i_;
        if (!Campo(referencia, campo) || !Esperar(")"))
            return false;
        sql = campo.sql + QStringLiteral(" IS NULL");
        return true;
    }

    bool EsComparador() const {
        return EsSimbolo("=") || EsSimbolo("<>") || EsSimbolo("<") || EsSimbolo("<=") ||
               EsSimbolo(">") || EsSimbolo(">=") || EsPalabra("LIKE");
    }

    bool Comparacion(QString& sql) {
        Operando izquierda;
        if (!LeerOperando(izquierda))
            return false;
        if (!EsComparador())
            return Fallar(
                QStringLiteral("falta una comparación después de '%1'").arg(izquierda.sql));
        // LIKE is matched in any case and always written in upper case. The other comparators are
        // copied as the symbol text.
        const bool esLike = EsPalabra("LIKE");
        const QString comparador = esLike ? QStringLiteral("LIKE") : Actual().texto;
        ++i_;
        Operando derecha;
        if (!LeerOperando(derecha))
            return false;
        if (esLike) {
            // Only a literal can be a pattern. Its raw text is passed through PatronLike and
            // quoted again, so the literal produced by LiteralSql::Texto is replaced.
            if (!derecha.esValor)
                return Fallar(QStringLiteral("LIKE necesita un texto"));
            derecha.sql =
                QLatin1Char('\'') + LiteralSql::PatronLike(derecha.texto, true) + QLatin1Char('\'');
        }
        // For example, "{t.a} >= 10" gives "a >= 10".
        sql = izquierda.sql + QLatin1Char(' ') + comparador + QLatin1Char(' ') + derecha.sql;
        return true;
    }

    bool LeerOperando(Operando& o) {
        // The piece is copied because i_ moves on before the piece's text is used.
        const Pieza pieza = Actual();
        switch (pieza.clase) {
        case Clase::Campo:
            ++i_;
            return Campo(pieza.texto, o);
        case Clase::Texto:
            ++i_;
            o = {LiteralSql::Texto(pieza.texto), true, pieza.texto};
            return true;
        case Clase::Numero:
            ++i_;
            return Numero(pieza.texto, false, o);
        case Clase::Simbolo:
            // A unary minus is allowed only right before a number, so "-{t.a}" fails.
            if (pieza.texto == QLatin1String("-")) {
                ++i_;
                if (Actual().clase != Clase::Numero)
                    return Fallar(QStringLiteral("se esperaba un número después de '-'"));
                const QString numero = Actual().texto;
                ++i_;
                return Numero(numero, true, o);
            }
            // Yields the inner operand without the parentheses: "({t.a})" gives "a".
            if (pieza.texto == QLatin1String("(")) {
                ++i_;
                if (!LeerOperando(o))
                    return false;
                return Esperar(")");
            }
            return Fallar(QStringLiteral("no se entiende '%1'").arg(pieza.texto));
        case Clase::Palabra:
            ++i_;
            // A word followed by "(" is read as a function call. Otherwise, as in "{t.a} = abc",
            // the word becomes the quoted literal for abc.
            if (EsSimbolo("("))
                return Funcion(pieza.texto, o);
            // A bare word is a value written without quotes.
            o = {LiteralSql::Texto(pieza.texto), true, pieza.texto};
            return true;
        case Clase::Fin:
            break;
        }
        // Reached when an operand is missing at the end, for example in "{t.a} =".
        return Fallar(QStringLiteral("la fórmula termina antes de tiempo"));
    }

    bool Numero(const QString& texto, bool negativo, Operando& o) {
        bool ok = false;
        // The conversion only checks the number; the written text is kept, so "007" stays "007"
        // and the minus sign is added in front.
        texto.toDouble(&ok);
        if (!ok)
            return Fallar(QStringLiteral("número incorrecto '%1'").arg(texto));
        const QString valor = negativo ? QLatin1Char('-') + texto : texto;
        o = {valor, true, valor};
        return true;
    }

    bool Campo(const QString& referencia, Operando& o) {
        static const QRegularExpression forma(
            QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\.([A-Za-z_][A-Za-z0-9_]*)$"));
        const QRegularExpressionMatch m = forma.match(referencia);
        // The reference must be exactly identifier.identifier. Spaces inside the braces have
        // already been trimmed by Trocear.
        if (!m.hasMatch())
            return Fallar(QStringLiteral("campo incorrecto {%1}").arg(referencia));
        // The table name is compared without regard to case. With tabla "T", "{t.campo}" gives
        // just "campo".
        if (m.captured(1).compare(tabla_, Qt::CaseInsensitive) != 0)
            return Fallar(QStringLiteral("el campo {%1} no es de %2").arg(referencia, tabla_));
        o = {m.captured(2), false, {}};
        return true;
    }

    bool Argumentos(QList<Operando>& args) {
        if (!Esperar("("))
            return false;
        // An empty argument list is accepted here, and each function then checks how many
        // arguments it got.
        if (EsSimbolo(")")) {
            ++i_;
            return true;
        }
        for (;;) {
            Operando a;
            if (!LeerOperando(a))
                return false;
            args.append(a);
            if (EsSimbolo(",")) {
                ++i_;
                continue;
            }
            return Esperar(")");
        }
    }

    bool Funcion(const QString& nombre, Operando& o) {
        QList<Operando> args;
        if (!Argumentos(args))
            return false;
        // Function names match in any case. The three single-argument functions wrap the SQL of
        // their argument and leave texto empty.
        const QString n = nombre.toUpper();
        if (n == QLatin1String("TRIMLEFT") || n == QLatin1String("TRIMRIGHT") ||
            n == QLatin1String("TONUMBER")) {
            if (args.size() != 1)
                return Fallar(QStringLiteral("%1 lleva un argumento").arg(nombre));
            const QString dentro = args.first().sql;
            if (n == QLatin1String("TRIMLEFT"))
                o = {
                    QStringLiteral("LTRIM(") + dentro + QLatin1Char(')'), args.first().esValor, {}};
            else if (n == QLatin1String("TRIMRIGHT"))
                o = {
                    QStringLiteral("RTRIM(") + dentro + QLatin1Char(')'), args.first().esValor, {}};
            else
                o = {QStringLiteral("CAST(") + dentro + QStringLiteral(" AS FLOAT)"),
                     args.first().esValor,
                     {}};
            return true;
        }
        // Date and DateTime are handled the same way. Both produce a text literal with date and
        // time.
        if (n == QLatin1String("DATETIME") || n == QLatin1String("DATE"))
            return Fecha(nombre, args, o);
        return Fallar(QStringLiteral("función desconocida %1").arg(nombre));
    }

    bool Fecha(const QString& nombre, const QList<Operando>& args, Operando& o) {
        // Each argument must be a literal integer. A date written as three parts gets the time
        // 00:00:00 added by the padding below.
        if (args.size() != 3 && args.size() != 6)
            return Fallar(QStringLiteral("%1 lleva 3 o 6 números").arg(nombre));
        QList<int> partes;
        for (const Operando& a : args) {
            bool ok = false;
            const int valor = a.texto.toInt(&ok);
            if (!a.esValor || !ok)
                return Fallar(QStringLiteral("%1 lleva números").arg(nombre));
            partes.append(valor);
        }
        while (partes.size() < 6)
            partes.append(0);
        const QDateTime momento(QDate(partes[0], partes[1], partes[2]),
                                QTime(partes[3], partes[4], partes[5]));
        // Impossible values, such as month 13 or hour 24, make the QDateTime invalid and are
        // rejected here.
        if (!momento.isValid())
            return Fallar(QStringLiteral("fecha incorrecta en %1").arg(nombre));
        const QString texto = momento.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        o = {LiteralSql::Texto(texto), true, texto};
        return true;
    }

    QList<Pieza> p_;
    QString tabla_;
    // Index of the current piece in p_. Factor saves it and restores it to backtrack.
    int i_ = 0;
    QString error_;
};

} // namespace

CondicionReporte Traducir(const QString& formula, const QString& tabla) {
    CondicionReporte resultado;
    QList<Pieza> piezas;
    // When cutting into pieces fails, Valida stays false and Sql stays empty, with the reason
    // already in Error.
    if (!Trocear(formula, piezas, resultado.Error))
        return resultado;
    Lector lector(piezas, tabla);
    resultado.Valida = lector.Leer(resultado.Sql, resultado.Error);
    // A partly built condition is dropped, so Sql holds text only when the whole formula was read.
    if (!resultado.Valida)
        resultado.Sql.clear();
    return resultado;
}

} // namespace FormulaReporte
