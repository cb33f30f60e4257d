/*
 * Reads the lookup definitions file as a run of fixed-size Latin-1 records and turns each one into
 * a MascaraConsulta. Leer reads the whole file in one pass; Buscar reads it again on each call and
 * returns the first record whose key matches.
 */
#include "MascarasConsultas.h"

#include <QFile>

#include "Corvane2.h"
#include "ModBuilders.h"

namespace MascarasConsultas {

namespace {

QString Texto(const QByteArray& registro, int desde, int ancho) {
    const QString crudo = QString::fromLatin1(registro.mid(desde, ancho));
    // Removes NUL and character-255 bytes from the slice before trimming, so padded fields come
    // back as plain text.
    return Corvane2::QuitarTexto(crudo, QString(QChar(0)), QString(QChar(255))).trimmed();
}

} // namespace

QList<MascaraConsulta> Leer(const QString& ruta) {
    QList<MascaraConsulta> mascaras;
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return mascaras;
    for (;;) {
        const QByteArray registro = archivo.read(ModBuilders::LargoRegistroMascara);
        // The last text ends at byte 1200; the two bytes after it are not read.
        if (registro.size() < 1200)
            break;
        // Fields are taken at byte offsets 0, 100, 200 and 700, with widths of 100, 100, 500 and
        // 500 bytes.
        mascaras.append({Texto(registro, 0, 100), Texto(registro, 100, 100),
                         Texto(registro, 200, 500), Texto(registro, 700, 500)});
    }
    return mascaras;
}

std::optional<MascaraConsulta> Buscar(const QString& ruta, const QString& clave) {
    // The file is read in full on every call; with no match, or when the file can't be read, the
    // result is empty.
    for (const MascaraConsulta& m : Leer(ruta)) {
        if (m.Clave.compare(clave, Qt::CaseInsensitive) == 0)
            return m;
    }
    return std::nullopt;
}

} // namespace MascarasConsultas
