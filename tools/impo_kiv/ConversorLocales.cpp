/*
 * Converts the stores' daily dBase tables into one text file of fixed 100-column lines, then moves
 * each converted table out of its work folder. Convertir takes the "Alas*" subfolders of carpeta_
 * in name order. Each table goes through ConvertirArchivo, which builds its lines with Linea, and
 * both the lines and the converted paths collect in lists owned by Convertir. The output is
 * written, as Windows-1252 with CRLF endings, only after every table has converted. Tables are
 * archived only after that write is committed. error_ keeps the reason for the first failure.
 */
#include "ConversorLocales.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "Moneda.h"
#include "TablaDbf.h"
#include "Windows1252.h"

namespace {

// Created in carpeta_ by Escribir and deleted by Convertir when archiving fails.
const QString Salida = QStringLiteral("paq_kiv.TXT");

// Where each field of a line starts (1-based) and how wide it is.
struct Columna {
    const char* Campo;
    int Desde;
    int Ancho;
};
// Columns are 1-based, so Tipo fills string indexes 8 to 10. Column 1 holds the store character.
// Gaps such as 28 to 33 after Tarjeta stay as spaces.
constexpr Columna Tipo{"TIPO", 9, 3};
constexpr Columna Tarjeta{"NUMTARJ", 12, 16};
constexpr Columna Importe{"IMPORTE", 34, 9};
constexpr Columna Fecha{"FECHA", 43, 8};
constexpr Columna Hora{"HORA", 51, 8};
constexpr Columna Cupon{"NUMCUPON", 59, 6};
constexpr Columna Codigo{"CODTARJ", 74, 10};
constexpr Columna Cuotas{"CUOTAS", 84, 3};
constexpr Columna Autorizo{"AUTORIZ", 95, 6};
// Autorizo ends exactly at column 100 (95 + 6 - 1).
constexpr int LargoLinea = 100;

// On failure, linea is left untouched and error names the field. Shorter text is left-aligned: a
// Tipo of "AB" fills indexes 8 and 9, and index 10 stays a space.
bool Poner(QString& linea, const Columna& columna, const QString& texto, QString& error) {
    if (texto.size() > columna.Ancho) {
        error = QStringLiteral("el campo %1 (\"%2\") no cabe en %3 caracteres")
                    .arg(QLatin1String(columna.Campo), texto)
                    .arg(columna.Ancho);
        return false;
    }
    for (const QChar c : texto) {
        // A control character would break the line or land in a stored field.
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F)) {
            error = QStringLiteral("el campo %1 tiene el carácter de control 0x%2")
                        .arg(QLatin1String(columna.Campo))
                        .arg(c.unicode(), 2, 16, QLatin1Char('0'));
            return false;
        }
    }
    // Replacing exactly texto.size() characters keeps the line at LargoLinea.
    linea.replace(columna.Desde - 1, texto.size(), texto);
    return true;
}

QString Texto(const TablaDbf& tabla, int registro, const Columna& columna) {
    return tabla.Valor(registro, QLatin1String(columna.Campo)).toString().trimmed();
}

// The amount as the point of sale wrote it, read as text (never through a
// floating-point value) and written with two decimals; empty when the field
// holds no such amount.
QString TextoImporte(const TablaDbf& tabla, int registro, QString& error) {
    // Read as text from the trimmed field, with a point as the decimal separator and two decimals.
    const QString texto = Texto(tabla, registro, Importe);
    FormatoImporte formato;
    formato.Decimal = QStringLiteral(".");
    formato.Decimales = 2;
    const auto importe = Moneda::LeerExacto(texto, formato);
    if (!importe) {
        error = QStringLiteral("el importe \"%1\" no es un número de dos decimales").arg(texto);
        return {};
    }
    // rightJustified pads with spaces but never truncates. A result longer than 9 characters is
    // rejected later by Poner's width check.
    return importe->TextoFijo(2).rightJustified(Importe.Ancho);
}

// Instalments: a whole number, written with three digits.
QString TextoCuotas(const TablaDbf& tabla, int registro, QString& error) {
    const QString texto = Texto(tabla, registro, Cuotas);
    // An empty CUOTAS field is written as zero instalments.
    if (texto.isEmpty())
        return QStringLiteral("000");
    // Always true at this point, because the empty case has already returned.
    bool digitos = !texto.isEmpty();
    for (const QChar c : texto)
        digitos = digitos && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    QString sinCeros = texto;
    // Leading zeros are stripped but one character is kept: "0012" becomes "12" and then "012",
    // and "0000" becomes "0" and then "000". "1234" is rejected.
    while (sinCeros.size() > 1 && sinCeros.startsWith(QLatin1Char('0')))
        sinCeros.remove(0, 1);
    if (!digitos || sinCeros.size() > Cuotas.Ancho) {
        error = QStringLiteral("las cuotas \"%1\" no son un número entero de %2 cifras")
                    .arg(texto)
                    .arg(Cuotas.Ancho);
        return {};
    }
    return sinCeros.rightJustified(Cuotas.Ancho, QLatin1Char('0'));
}

} // namespace

QString ConversorLocales::Linea(QChar local, const TablaDbf& tabla, int registro, QString& error) {
    // A missing amount or date is reported before any formatting is attempted, with its own
    // message.
    const QVariant importe = tabla.Valor(registro, QLatin1String(Importe.Campo));
    const QVariant fecha = tabla.Valor(registro, QLatin1String(Fecha.Campo));
    if (!importe.isValid() || !fecha.isValid()) {
        error = QStringLiteral("falta el importe o la fecha");
        return {};
    }
    // Amount and instalments are formatted first, so their own error text reaches the caller and
    // no line is built for a bad value.
    const QString textoImporte = TextoImporte(tabla, registro, error);
    if (textoImporte.isEmpty())
        return {};
    const QString textoCuotas = TextoCuotas(tabla, registro, error);
    if (textoCuotas.isEmpty())
        return {};
    QString linea(LargoLinea, QLatin1Char(' '));
    linea[0] = local;
    // The && chain stops at the first field that does not fit, so error names only that field.
    const bool completa =
        Poner(linea, Tipo, Texto(tabla, registro, Tipo), error) &&
        Poner(linea, Tarjeta, Texto(tabla, registro, Tarjeta), error) &&
        Poner(linea, Importe, textoImporte, error) &&
        Poner(linea, Fecha, fecha.toDate().toString(QStringLiteral("yyyyMMdd")), error) &&
        Poner(linea, Hora, Texto(tabla, registro, Hora), error) &&
        Poner(linea, Cupon, Texto(tabla, registro, Cupon), error) &&
        Poner(linea, Codigo, Texto(tabla, registro, Codigo), error) &&
        Poner(linea, Cuotas, textoCuotas, error) &&
        Poner(linea, Autorizo, Texto(tabla, registro, Autorizo), error);
    return completa ? linea : QString();
}

bool ConversorLocales::Convertir() {
    QStringList lineas;
    QStringList convertidos;
    const QFileInfoList carpetas =
        QDir(carpeta_).entryInfoList({QStringLiteral("Alas*")}, QDir::Dirs | QDir::NoDotAndDotDot,
                                     QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& trabajo : carpetas) {
        // Drops the four characters "Alas". For "Alas12" the store is '2'. A folder named just
        // "Alas" gives an empty unit and is skipped.
        const QString unidad = trabajo.fileName().mid(4);
        if (unidad.isEmpty())
            continue;
        // The output has one column for the store: the unit's last character.
        if (!ConvertirCarpeta(trabajo.absoluteFilePath(), unidad.back(), lineas, convertidos))
            return false;
    }
    // A conversion failure returns before this point, so no partial output is ever written.
    // Archiving waits for the commit, so a table leaves its folder only after its lines are on
    // disk.
    if (!Escribir(lineas))
        return false;
    if (Archivar(convertidos))
        return true;
    // A table left in its work folder would be converted again by the next
    // run: the output that holds it is withdrawn, so that none of it is
    // received now, and the tables already archived go back beside it.
    QFile::remove(QDir(carpeta_).filePath(Salida));
    return false;
}

bool ConversorLocales::ConvertirCarpeta(const QString& trabajo, QChar local, QStringList& lineas,
                                        QStringList& convertidos) {
    // Lines are appended in folder order and then file-name order. A table is recorded as
    // converted only after all of its records have produced lines.
    const QFileInfoList archivos = QDir(trabajo).entryInfoList({QStringLiteral("P*")}, QDir::Files,
                                                               QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& archivo : archivos) {
        if (!ConvertirArchivo(archivo.absoluteFilePath(), local, lineas))
            return false;
        convertidos << archivo.absoluteFilePath();
    }
    return true;
}

bool ConversorLocales::ConvertirArchivo(const QString& ruta, QChar local, QStringList& lineas) {
    TablaDbf tabla;
    if (!tabla.Abrir(ruta)) {
        // A damaged table gets a message with native path separators. Any other open failure gets
        // a generic read message.
        error_ = tabla.Danada() ? QStringLiteral("El archivo %1 está dañado: %2")
                                      .arg(QDir::toNativeSeparators(ruta), tabla.Motivo())
                                : QStringLiteral("no se puede leer la tabla dBase %1: %2")
                                      .arg(ruta, tabla.Motivo());
        return false;
    }
    // All nine fields are checked before any record is read, so a table missing one adds no lines.
    for (const char* campo : {Tipo.Campo, Tarjeta.Campo, Importe.Campo, Fecha.Campo, Hora.Campo,
                              Cupon.Campo, Codigo.Campo, Cuotas.Campo, Autorizo.Campo}) {
        if (tabla.Campo(QLatin1String(campo)) < 0) {
            error_ = QStringLiteral("a la tabla %1 le falta el campo %2")
                         .arg(ruta, QLatin1String(campo));
            return false;
        }
    }
    // Deleted records are skipped. The record number in the error is 1-based.
    for (int registro = 0; registro < tabla.Registros(); ++registro) {
        if (tabla.Borrado(registro))
            continue;
        QString motivo;
        const QString linea = Linea(local, tabla, registro, motivo);
        if (linea.isEmpty()) {
            error_ = QStringLiteral("%1, registro %2: %3").arg(ruta).arg(registro + 1).arg(motivo);
            return false;
        }
        lineas << linea;
    }
    return true;
}

bool ConversorLocales::Escribir(const QStringList& lineas) {
    // Written aside and renamed: a half-written output is never left behind.
    QSaveFile salida(QDir(carpeta_).filePath(Salida));
    if (!salida.open(QIODevice::WriteOnly)) {
        error_ = QStringLiteral("no se puede escribir %1: %2")
                     .arg(salida.fileName(), salida.errorString());
        return false;
    }
    // Each line is encoded to Windows-1252 and ended with CRLF. Problems with the file are
    // reported at commit.
    for (const QString& linea : lineas)
        salida.write(Windows1252::Codificar(linea) + "\r\n");
    if (!salida.commit()) {
        error_ = QStringLiteral("no se puede escribir %1: %2")
                     .arg(salida.fileName(), salida.errorString());
        return false;
    }
    return true;
}

bool ConversorLocales::Archivar(const QStringList& convertidos) {
    QStringList archivados; // pairs: where each table was, where it went
    for (const QString& ruta : convertidos) {
        const QFileInfo archivo(ruta);
        const QString back = archivo.absolutePath() + QStringLiteral("/back");
        const QString destino = back + QLatin1Char('/') + archivo.fileName();
        QString motivo;
        // mkpath also succeeds when the folder already exists. The isDir check rejects a "back"
        // entry that is a file.
        if (!QDir().mkpath(back) || !QFileInfo(back).isDir())
            motivo = QStringLiteral("no se puede crear la carpeta %1").arg(back);
        else if (QFileInfo::exists(destino) && !QFile::remove(destino))
            motivo = QStringLiteral("no se puede reemplazar %1").arg(destino);
        else if (QFile mover(ruta); !mover.rename(destino))
            motivo = mover.errorString();
        if (!motivo.isEmpty()) {
            error_ = QStringLiteral("no se pudo archivar la tabla %1 en %2: %3; no se convirtió "
                                    "ninguna tabla")
                         .arg(ruta, back, motivo);
            // Each pair is moved back from its destination to its original path. The table that
            // just failed was never added, so only tables moved before it return.
            for (qsizetype i = 0; i + 1 < archivados.size(); i += 2)
                QFile::rename(archivados[i + 1], archivados[i]);
            return false;
        }
        archivados << ruta << destino;
    }
    return true;
}
