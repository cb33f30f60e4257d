/*
 * Rewrites the SQL Server function calls in a token sequence into PostgreSQL expressions and
 * copies every other token with its trailing text. Emitir walks all tokens through Rango. Each
 * word followed by a parenthesis whose match lies in range goes to Reescribir, which picks a form
 * by name and argument count. It builds that form from arguments that are themselves emitted
 * through Rango, so calls nested inside arguments are rewritten as well. CONVERT and CAST go by
 * the family of their target type, and values used as dates pass through ExpresionFecha.
 * DevuelveTexto is a static check, on any sequence, of whether a call yields text.
 */
#include "FuncionesPostgres.h"

#include <QHash>
#include <QSet>

#include "FechaSql.h"
#include "LiteralSql.h"
#include "PalabrasSql.h"

namespace {

using PalabrasSql::Familia;

// The engine's numeric types, for CONVERT and CAST.
constexpr PalabrasSql::TiposNumericos TiposPostgres{"integer", "numeric", "double precision"};

// to_char formats of CONVERT's styles.
QString FormatoEstilo(int estilo) {
    // Codes with and without 100 share a layout and differ only in a two- or four-digit year. For
    // example, 3 gives DD/MM/YY and 103 gives DD/MM/YYYY.
    static const QHash<int, QString> formatos = {
        {1, QStringLiteral("MM/DD/YY")},
        {101, QStringLiteral("MM/DD/YYYY")},
        {2, QStringLiteral("YY.MM.DD")},
        {102, QStringLiteral("YYYY.MM.DD")},
        {3, QStringLiteral("DD/MM/YY")},
        {103, QStringLiteral("DD/MM/YYYY")},
        {4, QStringLiteral("DD.MM.YY")},
        {104, QStringLiteral("DD.MM.YYYY")},
        {5, QStringLiteral("DD-MM-YY")},
        {105, QStringLiteral("DD-MM-YYYY")},
        {10, QStringLiteral("MM-DD-YY")},
        {110, QStringLiteral("MM-DD-YYYY")},
        {11, QStringLiteral("YY/MM/DD")},
        {111, QStringLiteral("YYYY/MM/DD")},
        {12, QStringLiteral("YYMMDD")},
        {112, QStringLiteral("YYYYMMDD")},
        {8, QStringLiteral("HH24:MI:SS")},
        {108, QStringLiteral("HH24:MI:SS")},
        {20, QStringLiteral("YYYY-MM-DD HH24:MI:SS")},
        {120, QStringLiteral("YYYY-MM-DD HH24:MI:SS")},
        {23, QStringLiteral("YYYY-MM-DD")},
        {126, QStringLiteral("YYYY-MM-DD\"T\"HH24:MI:SS")}};
    // A style missing from the table, including the -1 that Convertir uses for "no style", gives
    // an empty string. Callers take that to mean no to_char format applies.
    return formatos.value(estilo);
}

// True only for a known style whose format has no hour. For example, 103 gives true, while 120 and
// 8 give false.
bool EstiloSoloFecha(int estilo) {
    const QString formato = FormatoEstilo(estilo);
    return !formato.isEmpty() && !formato.contains(QLatin1String("HH24"));
}

// Characters that a to_char format of the table above produces.
int AnchoFormato(const QString& formato) {
    // Counts the output width, not the pattern length: HH24 prints two digits and quoted literals
    // print without their quotes. For example, 'YYYY-MM-DD HH24:MI:SS' gives 19, and
    // 'YYYY-MM-DD"T"HH24:MI:SS' also gives 19.
    QString f = formato;
    f.replace(QLatin1String("HH24"), QLatin1String("HH")).remove(QLatin1Char('"'));
    return static_cast<int>(f.size());
}

// Wraps the text in single quotes as it is, without doubling any quote inside it.
QString Cadena(const QString& texto) {
    return QLatin1Char('\'') + texto + QLatin1Char('\'');
}

} // namespace

bool FuncionesPostgres::DevuelveTexto(const SecuenciaTokens& s, int nombre, int abre) {
    static const QSet<QString> textuales = {
        QStringLiteral("SUBSTRING"), QStringLiteral("SUBSTR"),    QStringLiteral("LEFT"),
        QStringLiteral("RIGHT"),     QStringLiteral("LTRIM"),     QStringLiteral("RTRIM"),
        QStringLiteral("TRIM"),      QStringLiteral("UPPER"),     QStringLiteral("LOWER"),
        QStringLiteral("REPLACE"),   QStringLiteral("REPLICATE"), QStringLiteral("SPACE"),
        QStringLiteral("STR"),       QStringLiteral("CHAR"),      QStringLiteral("NCHAR"),
        QStringLiteral("TO_CHAR")};
    // A name in this set yields text whatever its arguments, so the parentheses are not looked at.
    const QString funcion = s[nombre].Texto.toUpper();
    if (textuales.contains(funcion))
        return true;
    // The remaining cases need the call's extent; an unmatched parenthesis means no answer can be
    // given, so the result is false.
    const int cierra = s.Pareja(abre);
    if (cierra < 0)
        return false;
    if (funcion == QLatin1String("CONVERT")) {
        // The CONVERT target type is the first token after the parenthesis, for example NVARCHAR
        // in CONVERT(NVARCHAR(10), x).
        const int tipo = s.Siguiente(abre);
        return s.Valido(tipo) && PalabrasSql::FamiliaDeTipo(s[tipo].Texto) == Familia::Texto;
    }
    if (funcion == QLatin1String("CAST")) {
        // TipoDeCast gives the type token's position. Only a position strictly inside the
        // parentheses is taken as a type.
        const int tipo = PalabrasSql::TipoDeCast(s, abre, cierra);
        return tipo > 0 && tipo < cierra &&
               PalabrasSql::FamiliaDeTipo(s[tipo].Texto) == Familia::Texto;
    }
    if (funcion == QLatin1String("ISNULL") || funcion == QLatin1String("COALESCE")) {
        // ISNULL or COALESCE counts as text as soon as one argument is a bare string literal. For
        // example, ISNULL(nombre, '') yields true.
        for (const auto& [desde, hasta] : s.Argumentos(abre, cierra)) {
            if (s.Contar(desde, hasta) == 1 && s[s.Siguiente(desde - 1)].Tipo == TipoToken::Cadena)
                return true;
        }
    }
    return false;
}

// Copies the tokens in [desde, hasta) with each token's Anexo. A rewritten call replaces
// everything from its name to its closing parenthesis, and the closing token's Anexo is kept so
// spacing after the call survives.
QString FuncionesPostgres::Rango(int desde, int hasta) const {
    QString salida;
    for (int i = desde; i < hasta; ++i) {
        const Token& t = s_[i];
        if (t.Tipo == TipoToken::Palabra) {
            const int abre = s_.Siguiente(i);
            // Pareja gives -1 when no match exists, and the check below then rejects it. A call
            // whose closing parenthesis lies beyond `hasta` is copied token by token, because
            // rewriting it would read outside this range.
            const int cierra = s_.EsSimbolo(abre, u"(") ? s_.Pareja(abre) : -1;
            if (cierra > abre && cierra < hasta) {
                QString reescrita;
                // When Reescribir declines, only the name is copied and the walk goes on at the
                // parenthesis. Calls inside its arguments are still rewritten.
                if (Reescribir(i, abre, cierra, reescrita)) {
                    salida += reescrita + s_[cierra].Anexo;
                    i = cierra;
                    continue;
                }
            }
        }
        salida += t.Texto + t.Anexo;
    }
    return salida;
}

QString FuncionesPostgres::Argumento(const std::pair<int, int>& rango) const {
    // Arguments are emitted through Rango, so any call they contain is rewritten before it is
    // placed into the outer form.
    return Rango(rango.first, rango.second).trimmed();
}

bool FuncionesPostgres::Reescribir(int nombre, int abre, int cierra, QString& salida) const {
    static const QHash<QString, QString> partes = {
        {QStringLiteral("YEAR"), QStringLiteral("YEAR")},
        {QStringLiteral("MONTH"), QStringLiteral("MONTH")},
        {QStringLiteral("DAY"), QStringLiteral("DAY")}};
    // Each form below is chosen by name and argument count. A known name with an unexpected count,
    // such as SUBSTRING with two arguments, falls through and is copied as written.
    const QString funcion = s_[nombre].Texto.toUpper();
    const auto argumentos = s_.Argumentos(abre, cierra);
    const auto n = argumentos.size();
    // Text functions give plain text; as citext the result still compares
    // without regard to case, like the column it came from.
    if (funcion == QLatin1String("SUBSTRING") && n == 3) {
        salida =
            QStringLiteral("CAST(substr(%1, %2, %3) AS citext)")
                .arg(Argumento(argumentos[0]), Argumento(argumentos[1]), Argumento(argumentos[2]));
        return true;
    }
    if (funcion == QLatin1String("ISNULL") && n == 2) {
        salida = QStringLiteral("coalesce(%1, %2)")
                     .arg(Argumento(argumentos[0]), Argumento(argumentos[1]));
        return true;
    }
    if (funcion == QLatin1String("DATALENGTH") && n == 1) {
        salida = QStringLiteral("octet_length(%1)").arg(Argumento(argumentos[0]));
        return true;
    }
    // LEN ignores trailing blanks, hence the rtrim before length.
    if (funcion == QLatin1String("LEN") && n == 1) {
        salida = QStringLiteral("length(rtrim(%1))").arg(Argumento(argumentos[0]));
        return true;
    }
    if (funcion == QLatin1String("CHARINDEX") && (n == 2 || n == 3)) {
        salida = Charindex(argumentos);
        return true;
    }
    // The precision 0 drops fractional seconds.
    if (funcion == QLatin1String("GETDATE") && n == 0) {
        salida = QStringLiteral("LOCALTIMESTAMP(0)");
        return true;
    }
    if ((funcion == QLatin1String("LTRIM") || funcion == QLatin1String("RTRIM") ||
         funcion == QLatin1String("LEFT") || funcion == QLatin1String("RIGHT") ||
         funcion == QLatin1String("UPPER") || funcion == QLatin1String("LOWER")) &&
        n >= 1) {
        // The whole argument list is passed on, not just the first argument. For example, LEFT(x,
        // 3) becomes CAST(left(x, 3) AS citext).
        salida = QStringLiteral("CAST(%1(%2) AS citext)")
                     .arg(funcion.toLower(), Rango(abre + 1, cierra).trimmed());
        return true;
    }
    if (partes.contains(funcion) && n == 1) {
        // The integer cast makes the extracted part a whole number. The value goes through
        // ExpresionFecha, so a literal or text column is read as a timestamp first.
        salida = QStringLiteral("CAST(EXTRACT(%1 FROM %2) AS integer)")
                     .arg(partes.value(funcion), ExpresionFecha(argumentos[0]));
        return true;
    }
    if (funcion == QLatin1String("CONVERT"))
        return Convertir(abre, cierra, salida);
    if (funcion == QLatin1String("CAST"))
        return Moldear(abre, cierra, salida);
    return false;
}

QString FuncionesPostgres::Charindex(const std::vector<std::pair<int, int>>& argumentos) const {
    // CHARINDEX takes the searched text first, while strpos takes it second; the order is swapped
    // below.
    const QString buscado = Argumento(argumentos[0]);
    const QString texto = Argumento(argumentos[1]);
    if (argumentos.size() == 2)
        return QStringLiteral("strpos(%1, %2)").arg(texto, buscado);
    // A start below 1 is clamped to 1. With a start, the search runs on the tail and the position
    // found is shifted back. For example, CHARINDEX('x', 'abxcx', 4) gives strpos('cx', 'x') = 2,
    // then 2 + 4 - 1 = 5, and a miss stays 0.
    const QString desde = QStringLiteral("greatest(%1, 1)").arg(Argumento(argumentos[2]));
    const QString enCola = QStringLiteral("strpos(substr(%1, %2), %3)").arg(texto, desde, buscado);
    return QStringLiteral("(CASE WHEN %1 > 0 THEN %1 + %2 - 1 ELSE 0 END)").arg(enCola, desde);
}

bool FuncionesPostgres::Convertir(int abre, int cierra, QString& salida) const {
    const auto argumentos = s_.Argumentos(abre, cierra);
    if (argumentos.size() < 2)
        return false;
    // The first token of the first argument is the target type. A length such as the 10 in
    // NVARCHAR(10) is read from the token after its parenthesis, and it stays 0 when no length is
    // written.
    const int tipo = s_.Siguiente(argumentos[0].first - 1);
    const Familia familia = PalabrasSql::FamiliaDeTipo(s_[tipo].Texto);
    int largo = 0;
    const int abreLargo = s_.Siguiente(tipo);
    if (abreLargo < argumentos[0].second && s_.EsSimbolo(abreLargo, u"("))
        largo = s_[s_.Siguiente(abreLargo)].Texto.toInt();
    const QString valor = Argumento(argumentos[1]);
    // With no third argument the style is -1, which has no format, so text targets become a plain
    // cast.
    const int estilo = argumentos.size() > 2 ? Argumento(argumentos[2]).toInt() : -1;
    const int primero = s_.Siguiente(argumentos[1].first - 1);
    // True when the value is one string literal. A literal already is text, so a date style is not
    // applied to it.
    const bool literal =
        primero == s_.Anterior(argumentos[1].second) && s_[primero].Tipo == TipoToken::Cadena;
    switch (familia) {
    case Familia::Texto: {
        const QString formato = FormatoEstilo(estilo);
        if (formato.isEmpty() || literal) {
            salida = QStringLiteral("CAST(CAST(%1 AS text) AS citext)").arg(valor);
            return true;
        }
        // For example, CONVERT(NVARCHAR(10), f, 120) gives to_char(CAST(f AS timestamp(0)),
        // 'YYYY-MM-DD HH24:MI:SS'). Because 10 is less than the width 19, that result is then
        // wrapped in substr(..., 1, 10).
        salida =
            QStringLiteral("to_char(%1, %2)").arg(ExpresionFecha(argumentos[1]), Cadena(formato));
        if (largo > 0 && largo < AnchoFormato(formato))
            salida = QStringLiteral("substr(%1, 1, %2)").arg(salida, QString::number(largo));
        return true;
    }
    case Familia::Fecha:
        salida = ExpresionFecha(argumentos[1]);
        return true;
    case Familia::Entero:
    case Familia::Decimal:
    case Familia::Real:
        salida = PalabrasSql::CastNumerico(familia, valor, TiposPostgres);
        return true;
    // A type of no known family makes the call be copied as written.
    case Familia::Ninguna:
        break;
    }
    return false;
}

bool FuncionesPostgres::Moldear(int abre, int cierra, QString& salida) const {
    const int tipo = PalabrasSql::TipoDeCast(s_, abre, cierra);
    if (tipo < 0 || tipo >= cierra)
        return false;
    // The token before the type is taken as the AS keyword. Everything between the parenthesis and
    // that keyword is the value.
    const int como = s_.Anterior(tipo);
    const QString valor = Rango(abre + 1, como).trimmed();
    const Familia familia = PalabrasSql::FamiliaDeTipo(s_[tipo].Texto);
    switch (familia) {
    case Familia::Texto:
        salida = QStringLiteral("CAST(CAST(%1 AS text) AS citext)").arg(valor);
        return true;
    case Familia::Fecha:
        salida = ExpresionFecha({abre + 1, como});
        return true;
    case Familia::Entero:
    case Familia::Decimal:
    case Familia::Real:
        salida = PalabrasSql::CastNumerico(familia, valor, TiposPostgres);
        return true;
    case Familia::Ninguna:
        break;
    }
    return false;
}

// A value taken as a date: a literal becomes an ISO timestamp; the date part
// of a date (CONVERT(DATETIME, CONVERT(NVARCHAR, x, 103))) is midnight of x;
// anything else is read as a timestamp (day first, by the session's style).
QString FuncionesPostgres::ExpresionFecha(const std::pair<int, int>& rango) const {
    // primero and ultimo are the first and last tokens of the range. When they are the same string
    // token, the value is a lone literal.
    const int primero = s_.Siguiente(rango.first - 1);
    const int ultimo = s_.Anterior(rango.second);
    if (primero == ultimo && s_[primero].Tipo == TipoToken::Cadena) {
        // A literal FechaSql::Iso cannot read falls through to the general cast below with its
        // text unchanged.
        const auto iso = FechaSql::Iso(LiteralSql::Valor(s_[primero].Texto));
        if (iso)
            return QStringLiteral("CAST(%1 AS timestamp(0))").arg(Cadena(*iso));
    }
    const int abre = s_.Siguiente(primero);
    // This matches only when the whole range is one CONVERT call: a text target whose style prints
    // only a date. For example, CONVERT(NVARCHAR, x, 103) becomes date_trunc('day', ...) of x read
    // as a date, which keeps the timestamp type instead of comparing text.
    if (s_.EsPalabra(primero, u"CONVERT") && s_.EsSimbolo(abre, u"(") &&
        s_.Pareja(abre) == ultimo) {
        const auto interiores = s_.Argumentos(abre, ultimo);
        const int tipo = s_.Siguiente(abre);
        if (interiores.size() == 3 &&
            PalabrasSql::FamiliaDeTipo(s_[tipo].Texto) == Familia::Texto &&
            EstiloSoloFecha(Argumento(interiores[2]).toInt()))
            return QStringLiteral("date_trunc('day', %1)").arg(ExpresionFecha(interiores[1]));
    }
    return QStringLiteral("CAST(%1 AS timestamp(0))").arg(Argumento(rango));
}
