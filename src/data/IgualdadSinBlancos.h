#pragma once
// Text equality as the suite's server has it: trailing blanks do not count
// (a store's card keeps the blanks of its fixed column, the issuer's is
// trimmed) and, as the engines' case-blind text columns already give,
// neither does case. Neither engine has a built-in comparison for both, so
// each condition "column = 'text'" (and <>, !=) of a WHERE, ON, HAVING or WHEN
// of a translated statement is written again, by the engine's own Escritura,
// in a form the column's indexes still serve:
// - a column that an index keeps without its trailing blanks (a key
//   rtrim(col)): that very expression against the trimmed literal, a single
//   value of the index, so that the index also gives the rows in its order
//   after it (ORDER BY FECHAHORA of one TIPO); an IN list of literals on such
//   a column is written the same way, item by item;
// - a text column of declared length n: the literal's trailing-blank forms,
//   'RTA', 'RTA ', ... up to n characters, which the index seeks value by
//   value, keeping a composite index (TIPO, CUENTA, ...) usable past its
//   first column;
// - any other column: as the engine can (Escritura::SinLargo);
// - a column known to hold no text: left as written.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class IgualdadSinBlancos {
public:
    // What the engine knows of a column.
    struct Columna {
        // Its declared text length; 0 for none; -1 when it holds no text.
        int Largo = 0;
        // An index keeps the column without its trailing blanks.
        bool IndiceRecortado = false;
    };
    // Empty when the table or the column is unknown.
    using ConsultaColumna =
        std::function<std::optional<Columna>(const QString& tabla, const QString& columna)>;

    // How one engine writes each form. `columna` is the column as the
    // statement names it (t.col included), `literal` the quoted literal as
    // written; `distinto` asks for the negation. Empty leaves the comparison
    // as written.
    class Escritura {
    public:
        virtual ~Escritura() = default;
        virtual std::optional<QString> Recortada(const QString& columna, const QString& literal,
                                                 bool distinto) const = 0;
        // col [NOT] IN ('a', 'b', ...) on such a column: each item compares as
        // with "=".
        virtual std::optional<QString> RecortadaEnLista(const QString& columna,
                                                        const QStringList& literales,
                                                        bool negada) const = 0;
        virtual std::optional<QString> Lista(const QString& columna, const QString& literal,
                                             int largo, bool distinto) const = 0;
        // A text column of no declared length (`conocida`), or a column the
        // schema does not describe.
        virtual std::optional<QString> SinLargo(const QString& columna, const QString& literal,
                                                bool distinto, bool conocida) const = 0;
    };

    // Lists longer than this are left to SinLargo.
    static constexpr int AnchoMaximoLista = 64;

    // `traducida`: a statement already in the engine's dialect.
    static QString Reescribir(const QString& traducida, const Escritura& escritura,
                              const ConsultaColumna& columna = {});

    // The column that an index's first key names without its trailing
    // blanks, given that key as the engine shows it: "rtrim(TIPO) COLLATE
    // NOCASE" (SQLite), "(rtrim(tipo::text)::citext)" (PostgreSQL); empty for
    // any other key.
    static std::optional<QString> ColumnaRecortada(const QString& clave);
};
