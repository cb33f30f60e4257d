/*
 * Converts one byte to one character and back: bytes 0x80..0x9F with a table entry take that
 * entry's code point, and every other byte, including the table's unused ones, keeps its own value
 * as its code point.
 */
#include "Windows1252.h"

#include <array>

namespace {

// 0x80..0x9F, where the code page differs from Latin-1; 0 marks an unused byte.
constexpr std::array<char16_t, 32> Tramo80{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

namespace Windows1252 {

QString Decodificar(const QByteArray& bytes) {
    // One QChar per byte, so the size is fixed in advance and the loop writes every slot.
    QString texto(bytes.size(), Qt::Uninitialized);
    QChar* destino = texto.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const bool tramo = byte >= 0x80 && byte <= 0x9F && Tramo80[byte - 0x80] != 0;
        *destino++ = tramo ? QChar(Tramo80[byte - 0x80]) : QChar(byte);
    }
    return texto;
}

QByteArray Codificar(const QString& texto) {
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t unidad = c.unicode();
        if (unidad < 0x80 || (unidad >= 0xA0 && unidad <= 0xFF)) {
            bytes.append(static_cast<char>(unidad));
            continue;
        }
        // Code points 0x80..0x9F also land here and match no entry, so a byte that Decodificar
        // kept unchanged in that range is written back as '?'.
        char encontrado = '?';
        for (int i = 0; i < static_cast<int>(Tramo80.size()); ++i) {
            if (Tramo80[i] != 0 && Tramo80[i] == unidad)
                encontrado = static_cast<char>(0x80 + i);
        }
        bytes.append(encontrado);
    }
    return bytes;
}

} // namespace Windows1252
