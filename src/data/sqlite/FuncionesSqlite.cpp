/*
 * Rewrites function calls of the program's SQL dialect into expressions SQLite understands. Rango
 * walks a range of the token sequence s_. For each word followed by a parenthesised list that
 * closes inside the range, it asks Reescribir for a replacement; any other token is copied with
 * its Anexo. Reescribir dispatches on the upper-cased name: to renames, fixed templates,
 * Charindex, and Convertir or Moldear. The last two use PalabrasSql's type family to pick a text,
 * date or numeric form, with ExpresionFecha for dates. Arguments pass through Rango again, so
 * nested calls are rewritten as well. DevuelveTexto, a static check, tells whether a call yields
 * text.
 */
#include "FuncionesSqlite.h"

#include <QHash>
#include <QSet>

#include "FechaSql.h"
#include "LiteralSql.h"
#include "PalabrasSql.h"

namespace {

using PalabrasSql::Familia;

// The engine's numeric types, for CONVERT and CAST.
constexpr PalabrasSql::TiposNumericos TiposSqlite{"INTEGER", "NUMERIC", "REAL"};

// strftime formats of CONVERT's styles.
QString FormatoEstilo(int estilo) {
    // Styles that are not listed get an empty string from value(), and callers read that as "no
    // format". Styles 8 and 108 give the time only.
    static const QHash<int, QString> formatos = {{1, QStringLiteral("%m/%d/%y")},
                                                 {101, QStringLiteral("%m/%d/%Y")},
                                                 {2, QStringLiteral("%y.%m.%d")},
                                                 {102, QStringLiteral("%Y.%m.%d")},
                                                 {3, QStringLiteral("%d/%m/%y")},
                                                 {103, QStringLiteral("%d/%m/%Y")},
                                                 {4, QStringLiteral("%d.%m.%y")},
                                                 {104, QStringLiteral("%d.%m.%Y")},
                                                 {5, QStringLiteral("%d-%m-%y")},
                                                 {105, QStringLiteral("%d-%m-%Y")},
                                                 {10, QStringLiteral("%m-%d-%y")},
                                                 {110, QStringLiteral("%m-%d-%Y")},
                                                 {11, QStringLiteral("%y/%m/%d")},
                                                 {111, QStringLiteral("%Y/%m/%d")},
                                                 {12, QStringLiteral("%y%m%d")},
                                                 {112, QStringLiteral("%Y%m%d")},
                                                 {8, QStringLiteral("%H:%M:%S")},
                                                 {108, QStringLiteral("%H:%M:%S")},
                                                 {20, QStringLiteral("%Y-%m-%d %H:%M:%S")},
                                                 {120, QStringLiteral("%Y-%m-%d %H:%M:%S")},
                                                 {23, QStringLiteral("%Y-%m-%d")},
                                                 {126, QStringLiteral("%Y-%m-%dT%H:%M:%S")}};
    return formatos.value(estilo);
}

// A style is date-only when it has a format with no hour field. For example, 103 ("%d/%m/%Y") is
// date-only; 120 and any unlisted style are not.
bool EstiloSoloFecha(int estilo) {
    const QString formato = FormatoEstilo(estilo);
    return !formato.isEmpty() && !formato.contains(QLatin1String("%H"));
}

// Characters that a strftime format produces.
int AnchoFormato(const QString& formato) {
    // Each %Y counts 4, any other % field counts 2 and every other character counts 1. For
    // example, "%d/%m/%Y" gives 2+1+2+1+4 = 10, and "%Y-%m-%d %H:%M:%S" gives 19.
    int ancho = 0;
    for (qsizetype i = 0; i < formato.size(); ++i) {
        if (formato[i] == QLatin1Char('%') && i + 1 < formato.size()) {
            ++i;
            ancho += formato[i] == QLatin1Char('Y') ? 4 : 2;
        } else {
            ++ancho;
        }
    }
    return ancho;
}

QString Cadena(const QString& texto) {
    return QLatin1Char('\'') + texto + QLatin1Char('\'');
}

} // namespace

bool FuncionesSqlite::DevuelveTexto(const SecuenciaTokens& s, int nombre, int abre) {
    // These names count as text whatever their arguments are. The other tests need the argument
    // list.
    static const QSet<QString> textuales = {
        QStringLiteral("SUBSTRING"), QStringLiteral("SUBSTR"),    QStringLiteral("LEFT"),
        QStringLiteral("RIGHT"),     QStringLiteral("LTRIM"),     QStringLiteral("RTRIM"),
        QStringLiteral("TRIM"),      QStringLiteral("UPPER"),     QStringLiteral("LOWER"),
        QStringLiteral("REPLACE"),   QStringLiteral("REPLICATE"), QStringLiteral("SPACE"),
        QStringLiteral("STR"),       QStringLiteral("CHAR"),      QStringLiteral("NCHAR"),
        QStringLiteral("STRFTIME")};
    const QString funcion = s[nombre].Texto.toUpper();
    if (textuales.contains(funcion))
        return true;
    // Without a matching closing parenthesis the arguments cannot be read, so the call is not
    // taken as text.
    const int cierra = s.Pareja(abre);
    if (cierra < 0)
        return false;
    if (funcion == QLatin1String("CONVERT")) {
        const int tipo = s.Siguiente(abre);
        // For CONVERT the target type is the first token inside the parentheses.
        return s.Valido(tipo) && PalabrasSql::FamiliaDeTipo(s[tipo].Texto) == Familia::Texto;
    }
    if (funcion == QLatin1String("CAST")) {
        const int tipo = PalabrasSql::TipoDeCast(s, abre, cierra);
        // TipoDeCast must find the type strictly inside the parentheses.
        return tipo > 0 && tipo < cierra &&
               PalabrasSql::FamiliaDeTipo(s[tipo].Texto) == Familia::Texto;
    }
    if (funcion == QLatin1String("ISNULL") || funcion == QLatin1String("COALESCE") ||
        funcion == QLatin1String("IFNULL")) {
        for (const auto& [desde, hasta] : s.Argumentos(abre, cierra)) {
            // An argument makes the call textual when Contar finds one token in it and that token
            // is a string literal. So ISNULL(x, '') counts, while ISNULL(x, 'a' || y) does not.
            if (s.Contar(desde, hasta) == 1 && s[s.Siguiente(desde - 1)].Tipo == TipoToken::Cadena)
                return true;
        }
    }
    return false;
}

// Copies the tokens [desde, hasta) with their Anexo. A call is rewritten only when its closing
// parenthesis lies before hasta, so a range that cuts a call leaves it as written.
QString FuncionesSqlite::Rango(int desde, int hasta) const {
    QString salida;
    for (int i = desde; i < hasta; ++i) {
        const Token& t = s_[i];
        if (t.Tipo == TipoToken::Palabra) {
            const int abre = s_.Siguiente(i);
            const int cierra = s_.EsSimbolo(abre, u"(") ? s_.Pareja(abre) : -1;
            if (cierra > abre && cierra < hasta) {
                QString reescrita;
                if (Reescribir(i, abre, cierra, reescrita)) {
                    // Jumps past the closing parenthesis but keeps the text that followed it in
                    // the original.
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

QString FuncionesSqlite::Argumento(const std::pair<int, int>& rango) const {
    // Reescribir calls this on each argument, which is how inner calls get rewritten before being
    // placed in the outer template.
    return Rango(rango.first, rango.second).trimmed();
}

bool FuncionesSqlite::Reescribir(int nombre, int abre, int cierra, QString& salida) const {
    static const QHash<QString, QString> renombradas = {
        {QStringLiteral("SUBSTRING"), QStringLiteral("substr")},
        {QStringLiteral("ISNULL"), QStringLiteral("ifnull")},
        {QStringLiteral("DATALENGTH"), QStringLiteral("length")}};
    static const QHash<QString, QString> partes = {{QStringLiteral("YEAR"), QStringLiteral("%Y")},
                                                   {QStringLiteral("MONTH"), QStringLiteral("%m")},
                                                   {QStringLiteral("DAY"), QStringLiteral("%d")}};
    const QString funcion = s_[nombre].Texto.toUpper();
    const auto argumentos = s_.Argumentos(abre, cierra);
    const auto n = argumentos.size();
    if (renombradas.contains(funcion)) {
        // Keeps the argument list as written, rewritten through Rango, from the token after the
        // name through the closing parenthesis. For example, SUBSTRING(a, 1, 2) becomes substr(a,
        // 1, 2).
        salida = renombradas.value(funcion) + Rango(nombre + 1, cierra + 1);
        return true;
    }
    // Each later case requires a fixed argument count. Any other count falls through to false, and
    // Rango copies the call unchanged.
    if (funcion == QLatin1String("LEN") && n == 1) {
        // LEN ignores trailing blanks, hence rtrim before length.
        salida = QStringLiteral("length(rtrim(%1))").arg(Argumento(argumentos[0]));
        return true;
    }
    if (funcion == QLatin1String("CHARINDEX") && (n == 2 || n == 3)) {
        salida = Charindex(argumentos);
        return true;
    }
    if (funcion == QLatin1String("GETDATE") && n == 0) {
        salida = QStringLiteral("datetime('now','localtime')");
        return true;
    }
    if (funcion == QLatin1String("LEFT") && n == 2) {
        salida = QStringLiteral("substr(%1, 1, %2)")
                     .arg(Argumento(argumentos[0]), Argumento(argumentos[1]));
        return true;
    }
    if (funcion == QLatin1String("RIGHT") && n == 2) {
        // A negative start in substr counts from the end. For example, RIGHT(x, 3) becomes
        // substr(x, -(3)); the parentheses negate an expression count as a whole.
        salida = QStringLiteral("substr(%1, -(%2))")
                     .arg(Argumento(argumentos[0]), Argumento(argumentos[1]));
        return true;
    }
    if (partes.contains(funcion) && n == 1) {
        // For example, YEAR(d) becomes CAST(strftime('%Y', d) AS INTEGER).
        salida = QStringLiteral("CAST(strftime('%1', %2) AS INTEGER)")
                     .arg(partes.value(funcion), Argumento(argumentos[0]));
        return true;
    }
    if (funcion == QLatin1String("CONVERT"))
        return Convertir(abre, cierra, salida);
    if (funcion == QLatin1String("CAST"))
        return Moldear(abre, cierra, salida);
    return false;
}

// CHARINDEX takes (sought, text[, start]) while instr takes (text, sought), hence the swapped
// order in the template.
QString FuncionesSqlite::Charindex(const std::vector<std::pair<int, int>>& argumentos) const {
    const QString buscado = Argumento(argumentos[0]);
    const QString texto = Argumento(argumentos[1]);
    if (argumentos.size() == 2)
        return QStringLiteral("instr(%1, %2)").arg(texto, buscado);
    // instr() has no start position: search the tail and shift the result back.
    const QString desde = QStringLiteral("max(%1, 1)").arg(Argumento(argumentos[2]));
    const QString enCola = QStringLiteral("instr(substr(%1, %2), %3)").arg(texto, desde, buscado);
    return QStringLiteral("(CASE WHEN %1 > 0 THEN %1 + %2 - 1 ELSE 0 END)").arg(enCola, desde);
}

bool FuncionesSqlite::Convertir(int abre, int cierra, QString& salida) const {
    const auto argumentos = s_.Argumentos(abre, cierra);
    if (argumentos.size() < 2)
        return false;
    // The type is the first token of the first argument. An optional length is read from the token
    // after a '(' that lies inside that argument, as in VARCHAR(5).
    const int tipo = s_.Siguiente(argumentos[0].first - 1);
    const Familia familia = PalabrasSql::FamiliaDeTipo(s_[tipo].Texto);
    int largo = 0;
    const int abreLargo = s_.Siguiente(tipo);
    if (abreLargo < argumentos[0].second && s_.EsSimbolo(abreLargo, u"("))
        largo = s_[s_.Siguiente(abreLargo)].Texto.toInt();
    const QString valor = Argumento(argumentos[1]);
    // Without a third argument the style is -1, which has no format.
    const int estilo = argumentos.size() > 2 ? Argumento(argumentos[2]).toInt() : -1;
    switch (familia) {
    case Familia::Texto: {
        const QString formato = FormatoEstilo(estilo);
        if (formato.isEmpty()) {
            salida = QStringLiteral("CAST(%1 AS TEXT)").arg(valor);
            return true;
        }
        // For example, CONVERT(VARCHAR(5), d, 103) gives substr(strftime('%d/%m/%Y', d), 1, 5),
        // because 5 is less than the format's width of 10. A length of 10 or more leaves the
        // strftime unwrapped.
        salida = QStringLiteral("strftime(%1, %2)").arg(Cadena(formato), valor);
        if (largo > 0 && largo < AnchoFormato(formato))
            salida = QStringLiteral("substr(%1, 1, %2)").arg(salida, QString::number(largo));
        return true;
    }
    case Familia::Fecha:
        // A date target ignores any style argument.
        salida = ExpresionFecha(argumentos[1]);
        return true;
    case Familia::Entero:
    case Familia::Decimal:
    case Familia::Real:
        salida = PalabrasSql::CastNumerico(familia, valor, TiposSqlite);
        return true;
    case Familia::Ninguna:
        // A type outside every family returns false, so the call is copied as written.
        break;
    }
    return false;
}

bool FuncionesSqlite::Moldear(int abre, int cierra, QString& salida) const {
    const int tipo = PalabrasSql::TipoDeCast(s_, abre, cierra);
    if (tipo < 0 || tipo >= cierra)
        return false;
    // The token before the type is taken as AS. The value is everything between '(' and that
    // token, rewritten and trimmed.
    const int como = s_.Anterior(tipo);
    const QString valor = Rango(abre + 1, como).trimmed();
    const Familia familia = PalabrasSql::FamiliaDeTipo(s_[tipo].Texto);
    switch (familia) {
    case Familia::Texto:
        salida = QStringLiteral("CAST(%1 AS TEXT)").arg(valor);
        return true;
    case Familia::Fecha:
        salida = ExpresionFecha({abre + 1, como});
        return true;
    case Familia::Entero:
    case Familia::Decimal:
    case Familia::Real:
        salida = PalabrasSql::CastNumerico(familia, valor, TiposSqlite);
        return true;
    case Familia::Ninguna:
        break;
    }
    return false;
}

// A value taken as a date: a literal becomes ISO text; the date part of a
// date (CONVERT(DATETIME, CONVERT(NVARCHAR, x, 103))) is midnight of x.
QString FuncionesSqlite::ExpresionFecha(const std::pair<int, int>& rango) const {
    const int primero = s_.Siguiente(rango.first - 1);
    const int ultimo = s_.Anterior(rango.second);
    if (primero == ultimo && s_[primero].Tipo == TipoToken::Cadena) {
        // A lone string literal that FechaSql::Iso can read becomes a quoted ISO literal. One it
        // cannot read falls through to the general form.
        const auto iso = FechaSql::Iso(LiteralSql::Valor(s_[primero].Texto));
        if (iso)
            return Cadena(*iso);
    }
    const int abre = s_.Siguiente(primero);
    // The inner CONVERT must cover the whole range, with its closing parenthesis as the last
    // token. It must also have three arguments, a text type and a date-only style; any other
    // expression is wrapped in fecha_iso().
    if (s_.EsPalabra(primero, u"CONVERT") && s_.EsSimbolo(abre, u"(") &&
        s_.Pareja(abre) == ultimo) {
        const auto interiores = s_.Argumentos(abre, ultimo);
        const int tipo = s_.Siguiente(abre);
        if (interiores.size() == 3 &&
            PalabrasSql::FamiliaDeTipo(s_[tipo].Texto) == Familia::Texto &&
            EstiloSoloFecha(Argumento(interiores[2]).toInt()))
            return QStringLiteral("strftime('%Y-%m-%d 00:00:00', %1)")
                .arg(Argumento(interiores[1]));
    }
    return QStringLiteral("fecha_iso(%1)").arg(Argumento(rango));
}
