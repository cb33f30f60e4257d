/*
 * Builds a reusable template from the translated sentinel statement and fills it with each later
 * statement's literals. Armar splits the sentinel text into pieces: fixed text, each followed by
 * the index of the literal whose sentinel stood there. It also records which parameters come from
 * literals and which the translator fixed, and marks the literals in date positions. Aplicar joins
 * the pieces with the new literals and rebuilds the parameters, using Valor to unquote text
 * literals and convert date ones. Valor keeps a one-entry cache per literal in ultimaFecha_, and
 * any mismatch gives an empty result instead of a statement.
 */
#include "PlantillaSentencia.h"

#include "FechaSql.h"
#include "LiteralSql.h"
#include "MoldeSentencia.h"

namespace {

// Where the next sentinel left in the text starts and ends, and the literal
// it names; false when there is none.
bool SiguienteCentinela(const QString& texto, qsizetype desde, qsizetype& inicio, qsizetype& fin,
                        int& literal) {
    int deNumero = -1;
    // Both kinds of sentinel are searched from `desde`; the earlier of the two is the one
    // returned.
    const qsizetype numero = MoldeSentencia::BuscarNumero(texto, desde, deNumero);
    qsizetype cadena = texto.indexOf(QStringLiteral("'\x02"), desde);
    qsizetype finCadena = -1;
    int deCadena = -1;
    if (cadena >= 0) {
        finCadena = texto.indexOf(QStringLiteral("\x02'"), cadena + 2);
        // LiteralDeCadena gets the text between the quotes, markers included: with the quote at 10
        // and the closing marker at 15, mid(11, 5) covers indices 11 to 15.
        deCadena = finCadena < 0 ? -1
                                 : MoldeSentencia::LiteralDeCadena(
                                       QStringView(texto).mid(cadena + 1, finCadena - cadena));
        // A quoted sentinel with no closing marker, or one not recognized, is treated as absent so
        // a numeric one can still be taken.
        if (deCadena < 0)
            cadena = -1;
    }
    if (numero < 0 && cadena < 0)
        return false;
    // Numeric sentinels have the fixed length LargoNumero, so their end needs no search.
    if (cadena < 0 || (numero >= 0 && numero < cadena)) {
        inicio = numero;
        fin = numero + MoldeSentencia::LargoNumero;
        literal = deNumero;
        return true;
    }
    inicio = cadena;
    // The +2 steps over the closing marker and the quote.
    fin = finCadena + 2;
    literal = deCadena;
    return true;
}

} // namespace

std::optional<PlantillaSentencia> PlantillaSentencia::Armar(const FormaParametrizada& centinelas,
                                                            const QStringList& enFecha,
                                                            int literales) {
    PlantillaSentencia plantilla;
    plantilla.escritura_ = centinelas.Escritura;
    // The size of enFecha_ is the shape's literal count; Aplicar rejects any literal list of
    // another size.
    plantilla.enFecha_.assign(static_cast<size_t>(literales), false);
    plantilla.ultimaFecha_.resize(static_cast<size_t>(literales));
    for (const QString& texto : enFecha) {
        const int literal =
            MoldeSentencia::LiteralDeCadena(QStringView(texto).mid(1, texto.size() - 2));
        if (literal < 0 || literal >= literales)
            return std::nullopt;
        plantilla.enFecha_[static_cast<size_t>(literal)] = true;
    }
    for (const QVariant& valor : centinelas.Parametros) {
        Parametro parametro;
        // A parameter whose value is a string or integer sentinel is tied to that literal; any
        // other value, or one that matches no sentinel (-1), is kept as the translator wrote it.
        if (valor.typeId() == QMetaType::QString) {
            parametro.Literal = MoldeSentencia::LiteralDeCadena(valor.toString());
        } else if (valor.typeId() == QMetaType::LongLong) {
            parametro.Literal = MoldeSentencia::LiteralDeNumero(valor.toLongLong());
            parametro.EsNumero = true;
        }
        if (parametro.Literal >= literales)
            return std::nullopt;
        if (parametro.Literal < 0)
            parametro.Fijo = valor;
        plantilla.parametros_.push_back(parametro);
    }
    const QString& texto = centinelas.Texto;
    qsizetype desde = 0;
    qsizetype inicio = 0;
    qsizetype fin = 0;
    int literal = -1;
    // Each sentinel closes a piece holding the text since the previous one. For example, "a = S
    // AND b = T", with sentinels for literals 0 and 1, gives ("a = ", 0), (" AND b = ", 1), ("",
    // -1).
    while (SiguienteCentinela(texto, desde, inicio, fin, literal)) {
        if (literal < 0 || literal >= literales)
            return std::nullopt;
        plantilla.piezas_.push_back({texto.mid(desde, inicio - desde), literal});
        desde = fin;
    }
    // The trailing text always closes the list, so there is at least one piece.
    plantilla.piezas_.push_back({texto.mid(desde), -1});
    return plantilla;
}

bool PlantillaSentencia::EsCadena(const QString& literal) {
    // Ending in a quote with two or more characters also accepts N'..', whose first character is
    // not a quote.
    return literal.endsWith(QLatin1Char('\'')) && literal.size() >= 2;
}

// A text literal's value, as the translator would leave it: without N, its
// quotes undoubled, and as stored date text where a date belongs.
std::optional<QString> PlantillaSentencia::Valor(const QStringList& literales, int literal) const {
    const QString& texto = literales.at(literal);
    // An unfinished literal ('abc up to the end of the text) is left to the
    // translator.
    const qsizetype inicio = texto.startsWith(QLatin1Char('\'')) ? 0 : 1;
    if (texto.size() - inicio < 2 || !texto.endsWith(QLatin1Char('\'')))
        return std::nullopt;
    const QString valor = LiteralSql::Valor(texto);
    if (!enFecha_[static_cast<size_t>(literal)])
        return valor;
    auto& [vista, convertida] = ultimaFecha_[static_cast<size_t>(literal)];
    // isNull forces conversion on the first call, when the cached text is still default-built;
    // after that only a changed text is converted again.
    if (vista != valor || vista.isNull()) {
        vista = valor;
        // Text that FechaSql::Iso cannot read is kept as it is.
        convertida = FechaSql::Iso(valor).value_or(valor);
    }
    return convertida;
}

std::optional<FormaParametrizada> PlantillaSentencia::Aplicar(const QStringList& literales) const {
    // The new statement must have exactly as many literals as the shape.
    if (static_cast<size_t>(literales.size()) != enFecha_.size())
        return std::nullopt;
    FormaParametrizada forma;
    forma.Escritura = escritura_;
    for (const Pieza& pieza : piezas_) {
        forma.Texto += pieza.Texto;
        if (pieza.Literal < 0)
            continue;
        const QString& literal = literales.at(pieza.Literal);
        // Numbers and other non-text literals go into the text as written.
        if (!EsCadena(literal)) {
            forma.Texto += literal;
            continue;
        }
        const auto valor = Valor(literales, pieza.Literal);
        if (!valor)
            return std::nullopt;
        // Text literals are re-quoted after Valor, so the N prefix is gone and date literals carry
        // their converted form.
        forma.Texto += LiteralSql::Texto(*valor);
    }
    forma.Parametros.reserve(static_cast<qsizetype>(parametros_.size()));
    for (const Parametro& parametro : parametros_) {
        if (parametro.Literal < 0) {
            forma.Parametros.append(parametro.Fijo);
            continue;
        }
        const QString& literal = literales.at(parametro.Literal);
        // The new literal must be of the same kind, number or text, as the sentinel the parameter
        // was tied to; a mismatch fails.
        if (parametro.EsNumero != !EsCadena(literal))
            return std::nullopt;
        if (parametro.EsNumero) {
            const auto numero = FormaParametrizada::ValorDeNumero(literal);
            if (!numero)
                return std::nullopt;
            forma.Parametros.append(*numero);
            continue;
        }
        const auto valor = Valor(literales, parametro.Literal);
        if (!valor)
            return std::nullopt;
        forma.Parametros.append(QVariant(*valor));
    }
    return forma;
}
