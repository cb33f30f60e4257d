#include "TraductorSqlite.h"

#include <QSet>
#include <optional>

#include "DivisorLote.h"
#include "FechaSql.h"
#include "FuncionesSqlite.h"
#include "PalabrasSql.h"
#include "SecuenciaTokens.h"

namespace {

// BEGIN/COMMIT/ROLLBACK TRAN[SACTION] [name], SET NOCOUNT and the like, GO.
std::optional<QString> SentenciaDeControl(const SecuenciaTokens& s) {
    static const QSet<QString> opcionesDeSesion = {
        QStringLiteral("NOCOUNT"),           QStringLiteral("ANSI_NULLS"),
        QStringLiteral("ANSI_PADDING"),      QStringLiteral("ANSI_WARNINGS"),
        QStringLiteral("QUOTED_IDENTIFIER"), QStringLiteral("DATEFORMAT")};
    const int primera = s.Siguiente(-1);
    if (!s.Valido(primera) || s.EsPalabra(primera, u"GO"))
        return QString();
    const int segunda = s.Siguiente(primera);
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
    return t.Tipo == TipoToken::Palabra && sugerencias.contains(t.Texto.toUpper());
}

// "(NOLOCK)" or "(NOLOCK, ROWLOCK)" starting at `abre`: index of ")" or -1.
int FinSugerencias(const SecuenciaTokens& s, int abre) {
    if (!s.EsSimbolo(abre, u"("))
        return -1;
    const int cierra = s.Pareja(abre);
    const auto argumentos =
        cierra < 0 ? decltype(s.Argumentos(0, 0)){} : s.Argumentos(abre, cierra);
    if (argumentos.empty())
        return -1;
    for (const auto& [desde, hasta] : argumentos) {
        const int palabra = s.Siguiente(desde - 1);
        if (s.Contar(desde, hasta) != 1 || !EsSugerenciaDeBloqueo(s[palabra]))
            return -1;
    }
    return cierra;
}

// Removes a token range together with the blanks before it.
void BorrarConEspacioPrevio(SecuenciaTokens& s, int desde, int hasta) {
    for (int j = desde; j <= hasta; ++j)
        s[j].Texto.clear();
    for (int j = desde - 1; j >= 0 && s[j].Tipo == TipoToken::Espacio; --j)
        s[j].Texto.clear();
}

QString LiteralDeAlmohadilla(const QString& texto) {
    const QString dentro = texto.mid(1, texto.size() - 2);
    return QLatin1Char('\'') + FechaSql::Iso(dentro).value_or(dentro) + QLatin1Char('\'');
}

// N'..' prefixes, [names], #dates#, dbo. owners and table hints.
void Limpiar(SecuenciaTokens& s) {
    for (int i = 0; i < s.Tam(); ++i) {
        Token& t = s[i];
        if (t.Tipo == TipoToken::Cadena && !t.Texto.startsWith(QLatin1Char('\''))) {
            t.Texto.remove(0, 1);
        } else if (t.Tipo == TipoToken::Corchetes) {
            t.Texto = QLatin1Char('"') +
                      t.Nombre().replace(QLatin1String("\""), QLatin1String("\"\"")) +
                      QLatin1Char('"');
            t.Tipo = TipoToken::Comillas;
        } else if (t.Tipo == TipoToken::Almohadilla) {
            t.Texto = LiteralDeAlmohadilla(t.Texto);
            t.Tipo = TipoToken::Cadena;
        }
    }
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
        const int cierra = FinSugerencias(s, abre);
        if (cierra > 0 && (conWith || s.Valido(s.Anterior(i))))
            BorrarConEspacioPrevio(s, i, cierra);
    }
}

// `+` between text operands is SQL Server's concatenation.
struct Termino {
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
    if (s.EsSimbolo(fin, u")")) {
        const int abre = s.Pareja(fin);
        const int nombre = s.Anterior(abre);
        if (abre < 0)
            return std::nullopt;
        if (s.Valido(nombre) && s[nombre].Tipo == TipoToken::Palabra &&
            !PalabrasSql::EsReservada(s[nombre]))
            return Termino{nombre, fin, FuncionesSqlite::DevuelveTexto(s, nombre, abre)};
        return Termino{abre, fin, false};
    }
    if (!EsOperandoSimple(s[fin]))
        return std::nullopt;
    int inicio = fin;
    while (s.EsSimbolo(s.Anterior(inicio), u".") && s.Valido(s.Anterior(s.Anterior(inicio))))
        inicio = s.Anterior(s.Anterior(inicio));
    return Termino{inicio, fin, s[fin].Tipo == TipoToken::Cadena};
}

std::optional<Termino> TerminoDerecho(const SecuenciaTokens& s, int mas) {
    const int inicio = s.Siguiente(mas);
    if (!s.Valido(inicio))
        return std::nullopt;
    const int siguiente = s.Siguiente(inicio);
    if (s.EsSimbolo(inicio, u"(")) {
        const int cierra = s.Pareja(inicio);
        return cierra < 0 ? std::nullopt : std::optional<Termino>(Termino{inicio, cierra, false});
    }
    if (s[inicio].Tipo == TipoToken::Palabra && !PalabrasSql::EsReservada(s[inicio]) &&
        s.EsSimbolo(siguiente, u"(")) {
        const int cierra = s.Pareja(siguiente);
        if (cierra < 0)
            return std::nullopt;
        return Termino{inicio, cierra, FuncionesSqlite::DevuelveTexto(s, inicio, siguiente)};
    }
    if (!EsOperandoSimple(s[inicio]))
        return std::nullopt;
    int fin = inicio;
    while (s.EsSimbolo(s.Siguiente(fin), u".") && s.Valido(s.Siguiente(s.Siguiente(fin))))
        fin = s.Siguiente(s.Siguiente(fin));
    return Termino{inicio, fin, s[inicio].Tipo == TipoToken::Cadena};
}

void Concatenaciones(SecuenciaTokens& s) {
    std::vector<int> cadena; // the `+` of one chain a + b + c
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
        if (cadena.empty() || s.Siguiente(finAnterior) != i)
            cerrar();
        cadena.push_back(i);
        esTexto = esTexto || izquierdo->texto || derecho->texto;
        finAnterior = derecho->fin;
    }
    cerrar();
}

// LIKE 'a[%]b' (LiteralSql::PatronLike's escapes) -> LIKE 'a\%b' ESCAPE '\'.
std::optional<QString> PatronConEscape(const QString& literal) {
    const QString cuerpo = literal.mid(1, literal.size() - 2);
    if (!cuerpo.contains(QLatin1String("[%]")) && !cuerpo.contains(QLatin1String("[_]")) &&
        !cuerpo.contains(QLatin1String("[[]")))
        return std::nullopt;
    QString patron;
    for (qsizetype i = 0; i < cuerpo.size(); ++i) {
        const QStringView resto = QStringView(cuerpo).mid(i);
        if (resto.startsWith(u"[%]") || resto.startsWith(u"[_]")) {
            patron += QLatin1Char('\\') + cuerpo[i + 1];
            i += 2;
        } else if (resto.startsWith(u"[[]")) {
            patron += QLatin1Char('[');
            i += 2;
        } else if (cuerpo[i] == QLatin1Char('\\')) {
            patron += QLatin1String("\\\\");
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
        int literal = s.Siguiente(i);
        int ultimo = literal;
        if (s.EsSimbolo(literal, u"(")) {
            ultimo = s.Pareja(literal);
            literal = s.Siguiente(literal);
            if (s.Siguiente(literal) != ultimo)
                continue;
        }
        if (!s.Valido(literal) || s[literal].Tipo != TipoToken::Cadena ||
            s.EsPalabra(s.Siguiente(ultimo), u"ESCAPE"))
            continue;
        const auto patron = PatronConEscape(s[literal].Texto);
        if (!patron)
            continue;
        s[literal].Texto = *patron;
        s[ultimo].Anexo += QStringLiteral(" ESCAPE '\\'");
    }
}

// DELETE t -> DELETE FROM t; INSERT t -> INSERT INTO t.
void CompletarDeleteInsert(SecuenciaTokens& s) {
    for (int i = 0; i < s.Tam(); ++i) {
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

// End of the select that starts at `inicio`: the ")" that closes its
// parenthesis, a ";" or the end.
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
        if (s.EsPalabra(s.Siguiente(ultimo), u"PERCENT") ||
            s.EsPalabra(s.Siguiente(ultimo), u"WITH"))
            continue;
        s.Borrar(top, ultimo);
        const int cola = s.Anterior(FinDeSelect(s, i));
        s[cola].Anexo += QStringLiteral(" LIMIT ") + limite;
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
        if (!PalabrasSql::EsNombre(s[columna]) || tipo >= hasta ||
            PalabrasSql::FamiliaDeTipo(s[tipo].Texto) != PalabrasSql::Familia::Texto)
            continue;
        bool conIntercalacion = false;
        for (int j = desde; j < hasta; ++j)
            conIntercalacion = conIntercalacion || s.EsPalabra(j, u"COLLATE");
        if (!conIntercalacion)
            s[s.Anterior(hasta)].Anexo += QStringLiteral(" COLLATE NOCASE");
        const int abreLargo = s.Siguiente(tipo);
        const int largo = s.Siguiente(abreLargo);
        if (!s.EsSimbolo(abreLargo, u"(") || !s.Valido(largo) || s[largo].Tipo != TipoToken::Numero)
            continue;
        const QString nombre = s[columna].Nombre();
        controles += QStringLiteral(", CONSTRAINT \"largo_%1\" CHECK (length(\"%1\") <= %2)")
                         .arg(QString(nombre).replace(QLatin1String("\""), QLatin1String("\"\"")),
                              s[largo].Texto);
    }
    s[s.Anterior(cierra)].Anexo += controles;
}

} // namespace

QString TraductorSqlite::Traducir(const QString& sentencia, QStringList* literalesEnFecha) const {
    SecuenciaTokens s(sentencia);
    if (const auto control = SentenciaDeControl(s))
        return *control;
    Limpiar(s);
    DefinirTabla(s);
    FechasSentencia(s, tipoFecha_, literalesEnFecha).Convertir();
    Concatenaciones(s);
    PatronesLike(s);
    CompletarDeleteInsert(s);
    LimitarTop(s);
    return FuncionesSqlite(s).Emitir();
}

QStringList TraductorSqlite::DividirLote(const QString& script) {
    return DivisorLote(script).Sentencias();
}
