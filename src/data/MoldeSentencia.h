#pragma once
// A statement seen as its shape: the text with each literal taken out, and
// the literals apart. Statements sent once per received line or per sale
// differ only in their literals, so they share one shape.

#include <QString>
#include <QStringList>
#include <QStringView>

struct MoldeSentencia {
    // The text with each literal replaced by a mark of its kind.
    QString Clave;
    // The literals as written ('it''s', N'x', 12.50), in order.
    QStringList Literales;
    // False when the translator reads some literal's value to decide how to
    // write the statement (LIKE patterns, CONVERT and CAST styles, #dates#):
    // such a statement is always translated on its own.
    bool Cubierto = false;

    static MoldeSentencia De(QStringView sql);

    // The statement with each literal replaced by a sentinel of the same
    // kind that names it, and which is neither a date nor a pattern.
    QString ConCentinelas() const;

    // The literal a sentinel names; -1 when it is no sentinel.
    static int LiteralDeCadena(QStringView contenido);
    static int LiteralDeNumero(qint64 valor);
    // Where a number sentinel starts in `texto` at or after `desde` (-1 when
    // none), and the literal it names.
    static qsizetype BuscarNumero(QStringView texto, qsizetype desde, int& literal);
    static constexpr qsizetype LargoNumero = 12;
};
