/*
 * Builds fixed-column text lines, one per pending credit, for three issuers and writes them as
 * CRLF-terminated files, one file per issuer account. Each line starts empty, and Poner places
 * each field at a 1-based column, padding with blanks, so gaps between fields stay blank and the
 * line ends at its last field. Escribir picks the line builder through a Layout table keyed by
 * account and returns the account and path of each file it wrote.
 */
#include "ArchivosLiquidacion.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace {

// Places `valor` from the 1-based column `desde` on, widening the line with blanks.
void Poner(QByteArray& linea, int desde, const QString& valor) {
    // One byte per character, so column arithmetic counts characters.
    const QByteArray bytes = valor.toLatin1();
    const int fin = desde - 1 + static_cast<int>(bytes.size());
    // Only widens, never trims: on an empty line, Poner(linea, 6, "20261213") gives fin 13,
    // appends 13 blanks and overwrites bytes 5 to 12.
    if (linea.size() < fin)
        linea.append(QByteArray(fin - linea.size(), ' '));
    linea.replace(desde - 1, bytes.size(), bytes);
}

// Zero-padded to at least ancho digits; a wider value is not cut: Ceros(7, 2) is "07".
QString Ceros(qint64 valor, int ancho) {
    return QStringLiteral("%1").arg(valor, ancho, 10, QLatin1Char('0'));
}

// Keeps the last ancho characters, then pads on the left with blanks: Derecha("123", 8) is "
// 123", and a 9-character coupon loses its first character.
QString Derecha(const QString& texto, int ancho) {
    return texto.right(ancho).rightJustified(ancho);
}

// Ties an issuer account to its file name and to the builder of its lines.
struct Layout {
    const char* Cuenta;
    const char* Archivo;
    QByteArray (*Linea)(const CreditoPendiente&);
};

} // namespace

QByteArray ArchivosLiquidacion::LineaVisa(const CreditoPendiente& c) {
    QByteArray linea;
    Poner(linea, 1, QStringLiteral("00471"));
    Poner(linea, 6, c.Venta.toString(QStringLiteral("yyyyMMdd")));
    Poner(linea, 16, c.Lote);
    Poner(linea, 57, c.Socio);
    Poner(linea, 81, c.Acreditacion.toString(QStringLiteral("yyyyMMdd")));
    Poner(linea, 89, Derecha(c.Cupon, 8));
    // Six integer digits, a comma and two decimals: 123456 centavos gives 001234,56 in columns 97
    // to 105.
    Poner(linea, 97, Ceros(c.Centavos / 100, 6) + QLatin1Char(',') + Ceros(c.Centavos % 100, 2));
    Poner(linea, 107, c.Autorizo.right(5));
    // Instalments right-aligned in two columns: 3 gives " 3".
    Poner(linea, 112, Derecha(QString::number(c.Cuotas), 2));
    return linea;
}

QByteArray ArchivosLiquidacion::LineaNaranja(const CreditoPendiente& c) {
    QByteArray linea;
    Poner(linea, 1, QStringLiteral("D"));
    Poner(linea, 2, QStringLiteral("00003318"));
    Poner(linea, 10, c.Venta.toString(QStringLiteral("yyMMdd")));
    Poner(linea, 22, Derecha(c.Cupon, 6));
    Poner(linea, 28, c.Socio);
    // Nine integer digits and two decimals with no separator: 123456 gives 00000123456 in columns
    // 81 to 91.
    Poner(linea, 81, Ceros(c.Centavos / 100, 9) + Ceros(c.Centavos % 100, 2));
    Poner(linea, 92, QString::number(qMin(c.Cuotas, 9))); // one column for the plan
    Poner(linea, 126, c.Autorizo.right(6));
    return linea;
}

QByteArray ArchivosLiquidacion::LineaArgencar(const CreditoPendiente& c) {
    QByteArray linea;
    Poner(linea, 1, QStringLiteral("ARG0000912"));
    Poner(linea, 25, c.Acreditacion.toString(QStringLiteral("yyyyMMdd")));
    Poner(linea, 62, c.Venta.toString(QStringLiteral("yyyyMMdd")));
    Poner(linea, 92, Derecha(c.Lote, 3));
    Poner(linea, 95, Derecha(c.Cupon, 5));
    const QString importe =
        QString::number(c.Centavos / 100) + QLatin1Char(',') + Ceros(c.Centavos % 100, 2);
    // Blanks on the left up to 13 characters: 123456 centavos gives "      1234,56" in columns 104
    // to 116.
    Poner(linea, 104, importe.rightJustified(13));
    Poner(linea, 153, c.Socio);
    return linea;
}

QString ArchivosLiquidacion::Escribir(const QString& carpeta,
                                      const std::vector<CreditoPendiente>& creditos) {
    // The table order is the order of the files and of the entries in the returned list.
    static const Layout layouts[] = {{"113001", "Visa.txt", &LineaVisa},
                                     {"113003", "Naranja.txt", &LineaNaranja},
                                     {"113004", "Argencar.txt", &LineaArgencar}};
    if (!QDir().mkpath(carpeta))
        throw std::runtime_error(("no se pudo crear la carpeta " + carpeta).toStdString());
    QString rutas;
    for (const Layout& layout : layouts) {
        QByteArray contenido;
        // Only the Naranja file gets a header line before its detail lines.
        if (QByteArray(layout.Archivo) == "Naranja.txt")
            contenido += "H NARANJA LIQUIDACION DE CUPONES\r\n"; // not a "D" line: skipped
        for (const CreditoPendiente& c : creditos) {
            // Credits of accounts without a layout, such as Mastercard, go to no file.
            if (c.Cuenta == QLatin1String(layout.Cuenta))
                contenido += layout.Linea(c) + "\r\n";
        }
        const QString ruta = QDir(carpeta).filePath(QString::fromLatin1(layout.Archivo));
        QFile archivo(ruta);
        // A short write counts as a failure, as does a failed open.
        if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            archivo.write(contenido) != contenido.size())
            throw std::runtime_error(("no se pudo escribir " + ruta).toStdString());
        // Each entry ends with '*', e.g. 113001|<carpeta>/Visa.txt* followed by the Naranja and
        // Argencar entries.
        rutas += QString::fromLatin1(layout.Cuenta) + QLatin1Char('|') + ruta + QLatin1Char('*');
    }
    return rutas;
}
