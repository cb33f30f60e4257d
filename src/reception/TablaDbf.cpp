/*
 * Opens dBase tables with shapelib only after checking their header by hand, so a damaged file is
 * refused with a reason instead of being half read. Abrir reads the fixed 32 bytes, the declared
 * header and any bytes after the declared records, hands them to RevisarEncabezado, and only then
 * calls DBFOpenLL with hooks that also try the name without extension and silence shapelib's
 * messages. It records each field's offset within the record, after the one-byte deletion mark, so
 * Crudo can cut a field out of the raw tuple; Valor turns those bytes into a date, number text,
 * boolean or Windows-1252 text.
 */
#include "TablaDbf.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <shapefil.h>

#include "Windows1252.h"

namespace {

// Holds shapelib's default open function; Ganchos sets it before installing AbrirConOSinExtension,
// which calls through it.
SAFile (*AbrirOriginal)(const char*, const char*) = nullptr;

// shapelib always adds ".dbf" to the name it is given, while the store files
// in the work folders carry no extension: when the name with ".dbf" does not
// exist, the bare name is tried.
SAFile AbrirConOSinExtension(const char* nombre, const char* acceso) {
    if (SAFile archivo = AbrirOriginal(nombre, acceso))
        return archivo;
    // Only a name ending in ".dbf" or ".DBF" is retried; chopping four bytes turns "a.dbf" into
    // "a".
    QByteArray sinExtension(nombre);
    if (!sinExtension.endsWith(".dbf") && !sinExtension.endsWith(".DBF"))
        return nullptr;
    sinExtension.chop(4);
    return AbrirOriginal(sinExtension.constData(), acceso);
}

// shapelib prints its complaints on the terminal; every one of them is
// already a refused table or record here, reported with our own words.
void Callar(const char*) {}

// Runs once, through the static in Abrir, so AbrirOriginal is captured a single time.
SAHooks Ganchos() {
    SAHooks ganchos;
    SASetupDefaultHooks(&ganchos);
    AbrirOriginal = ganchos.FOpen;
    ganchos.FOpen = AbrirConOSinExtension;
    ganchos.Error = Callar;
    return ganchos;
}

constexpr int LargoEncabezadoFijo = 32;
constexpr int LargoDescriptor = 32;
constexpr char FinDescriptores = 0x0D;

// Little-endian: the bytes 0x41 0x01 read with largo 2 give 0x0141, that is 321.
quint32 Entero(const QByteArray& bytes, int desde, int largo) {
    quint32 valor = 0;
    for (int i = largo - 1; i >= 0; --i)
        valor = (valor << 8) | static_cast<quint8>(bytes.at(desde + i));
    return valor;
}

// Field bytes are padded with NULs or spaces; both are removed from the ends.
QByteArray Recortado(QByteArray bytes) {
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    return bytes.trimmed();
}

} // namespace

QString TablaDbf::RevisarEncabezado(const QByteArray& encabezado, qint64 tamano,
                                    const QByteArray& cola) {
    // Thirty-three bytes at least: the fixed 32 plus the descriptor terminator.
    if (encabezado.size() < LargoEncabezadoFijo + 1)
        return QStringLiteral("es más corto que el encabezado de una tabla dBase");
    // Offset 4 holds the record count (4 bytes), offset 8 the header length and offset 10 the
    // record length (2 bytes each).
    const quint32 registros = Entero(encabezado, 4, 4);
    const quint32 largoEncabezado = Entero(encabezado, 8, 2);
    const quint32 largoRegistro = Entero(encabezado, 10, 2);
    if (largoEncabezado < LargoEncabezadoFijo + 1 || largoEncabezado > tamano)
        return QStringLiteral("su encabezado dice medir %1 bytes y el archivo tiene %2")
            .arg(largoEncabezado)
            .arg(tamano);
    if (encabezado.size() < static_cast<qsizetype>(largoEncabezado))
        return QStringLiteral("el encabezado está cortado");
    // Field descriptors up to the terminator; their widths plus the deletion
    // mark make the record.
    quint32 suma = 1;
    int campos = 0;
    quint32 posicion = LargoEncabezadoFijo;
    // Each 32-byte descriptor has its type at byte 11 and width at byte 16; fields C of width 10
    // and N of width 8 give 1 + 10 + 8 = 19, which must equal the record length.
    for (; posicion + 1 <= largoEncabezado && encabezado.at(posicion) != FinDescriptores;
         posicion += LargoDescriptor) {
        if (posicion + LargoDescriptor > largoEncabezado)
            return QStringLiteral("la lista de campos no termina dentro del encabezado");
        const char tipo = encabezado.at(posicion + 11);
        if (!QByteArrayLiteral("CNFDLMIBYTO@+0GPV").contains(tipo))
            return QStringLiteral("el campo %1 es de un tipo desconocido").arg(campos + 1);
        // Character fields wider than 255 keep the high byte in the decimals.
        suma += static_cast<quint8>(encabezado.at(posicion + 16)) +
                (tipo == 'C' ? 256u * static_cast<quint8>(encabezado.at(posicion + 17)) : 0u);
        ++campos;
    }
    // The loop ran out of header without meeting the 0x0D terminator.
    if (posicion >= largoEncabezado)
        return QStringLiteral("la lista de campos no termina dentro del encabezado");
    if (campos == 0)
        return QStringLiteral("no tiene campos");
    if (suma != largoRegistro)
        return QStringLiteral("sus campos suman %1 bytes por registro y el encabezado dice %2")
            .arg(suma)
            .arg(largoRegistro);
    // Computed in 64 bits so a large count times the record length cannot wrap: a 97-byte header
    // and 3 records of 19 bytes expect 154 bytes.
    const qint64 esperado =
        static_cast<qint64>(largoEncabezado) + static_cast<qint64>(registros) * largoRegistro;
    if (tamano < esperado)
        return QStringLiteral("el encabezado anuncia %1 registros (%2 bytes) y el archivo tiene "
                              "%3 bytes")
            .arg(registros)
            .arg(esperado)
            .arg(tamano);
    // After the records only the end mark (or NUL padding) may follow.
    for (const char c : cola)
        if (c != 0x1A && c != '\0')
            return QStringLiteral("tiene %1 bytes de más después del último registro")
                .arg(tamano - esperado);
    // An empty text means the header passed every check.
    return {};
}

TablaDbf::~TablaDbf() {
    Cerrar();
}

bool TablaDbf::Abrir(const QString& ruta) {
    Cerrar();
    motivo_.clear();
    danada_ = false;
    // The file shapelib will open: it tries the name with ".dbf", then (see
    // AbrirConOSinExtension) without an extension, then with ".DBF".
    QString real = ruta;
    // The check reads the same bytes shapelib will open; when none of the three names exists, real
    // stays as ruta and the checks below report it.
    if (ruta.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive)) {
        const QString base = ruta.left(ruta.size() - 4);
        for (const QString& otro :
             {base + QStringLiteral(".dbf"), base, base + QStringLiteral(".DBF")})
            if (QFileInfo(otro).isFile()) {
                real = otro;
                break;
            }
    }
    QFile archivo(real);
    // The reason is chosen in order: a folder, a dangling link, an open error of an existing file,
    // and otherwise a missing file.
    if (!QFileInfo(real).isFile() || !archivo.open(QIODevice::ReadOnly)) {
        const QFileInfo info(real);
        motivo_ = info.isDir()       ? QStringLiteral("es una carpeta")
                  : info.isSymLink() ? QStringLiteral("es un enlace a un archivo que no existe")
                  : info.exists()    ? archivo.errorString()
                                     : QStringLiteral("no existe");
        return false;
    }
    const qint64 tamano = archivo.size();
    // peek leaves the position at 0, so the read below takes the header from the start; a file
    // shorter than 32 bytes reads 33 bytes at most and RevisarEncabezado reports it as too short.
    const QByteArray fijo = archivo.peek(LargoEncabezadoFijo);
    const qint64 largoEncabezado =
        fijo.size() >= LargoEncabezadoFijo ? Entero(fijo, 8, 2) : LargoEncabezadoFijo + 1;
    const QByteArray encabezado = archivo.read(largoEncabezado);
    qint64 esperado = tamano;
    if (fijo.size() >= LargoEncabezadoFijo)
        esperado = largoEncabezado + static_cast<qint64>(Entero(fijo, 4, 4)) * Entero(fijo, 10, 2);
    QByteArray cola;
    // The tail is read only when the file is longer than declared; a shorter file leaves cola
    // empty and the size check reports the shortfall.
    if (esperado < tamano && archivo.seek(esperado))
        cola = archivo.read(tamano - esperado);
    archivo.close();
    motivo_ = RevisarEncabezado(encabezado, tamano, cola);
    danada_ = !motivo_.isEmpty();
    if (danada_)
        return false;
    static SAHooks ganchos = Ganchos();
    // Opens ruta, not real, relying on AbrirConOSinExtension to reach a file without extension.
    dbf_ = DBFOpenLL(QFile::encodeName(ruta).constData(), "rb", &ganchos);
    if (!dbf_) {
        motivo_ = QStringLiteral("no es una tabla dBase legible");
        danada_ = true;
        return false;
    }
    // Offsets start at 1, past the deletion mark: widths 10 and 8 give offsets 1 and 11.
    int desde = 1;
    for (int c = 0; c < DBFGetFieldCount(dbf_); ++c) {
        int ancho = 0;
        DBFGetFieldInfo(dbf_, c, nullptr, &ancho, nullptr);
        desplazamientos_ << desde;
        desde += ancho;
    }
    return true;
}

void TablaDbf::Cerrar() {
    if (dbf_)
        DBFClose(dbf_);
    dbf_ = nullptr;
    desplazamientos_.clear();
}

int TablaDbf::Registros() const {
    // A closed table reports no records.
    return dbf_ ? DBFGetRecordCount(dbf_) : 0;
}

bool TablaDbf::Borrado(int registro) const {
    return dbf_ && DBFIsRecordDeleted(dbf_, registro) != 0;
}

int TablaDbf::Campo(const QString& nombre) const {
    return dbf_ ? DBFGetFieldIndex(dbf_, nombre.toLatin1().constData()) : -1;
}

bool TablaDbf::EsNumerico(int campo) const {
    if (!dbf_ || campo < 0 || campo >= DBFGetFieldCount(dbf_))
        return false;
    const char tipo = DBFGetNativeFieldType(dbf_, campo);
    return tipo == 'N' || tipo == 'F';
}

int TablaDbf::Decimales(int campo) const {
    int decimales = 0;
    if (dbf_ && campo >= 0 && campo < DBFGetFieldCount(dbf_))
        DBFGetFieldInfo(dbf_, campo, nullptr, nullptr, &decimales);
    return decimales;
}

// The field index is checked against the recorded offsets; DBFReadTuple gives the whole raw
// record, from which the field's width is cut and trimmed.
QByteArray TablaDbf::Crudo(int registro, int campo) const {
    if (!dbf_ || campo < 0 || campo >= desplazamientos_.size())
        return {};
    const char* tupla = DBFReadTuple(dbf_, registro);
    if (!tupla)
        return {};
    int ancho = 0;
    DBFGetFieldInfo(dbf_, campo, nullptr, &ancho, nullptr);
    return Recortado(QByteArray(tupla + desplazamientos_[campo], ancho));
}

QVariant TablaDbf::Valor(int registro, int campo) const {
    // A NULL attribute, a negative field or a closed table gives an invalid QVariant.
    if (!dbf_ || campo < 0 || DBFIsAttributeNULL(dbf_, registro, campo))
        return {};
    const char tipo = DBFGetNativeFieldType(dbf_, campo);
    const QByteArray crudo = Crudo(registro, campo);
    switch (tipo) {
    case 'D': {
        // An unparsable date gives an invalid QVariant rather than an invalid QDate.
        const QDate fecha =
            QDate::fromString(QString::fromLatin1(crudo), QStringLiteral("yyyyMMdd"));
        return fecha.isValid() ? QVariant(fecha) : QVariant();
    }
    // Numeric fields are returned as their trimmed text, not converted to a number.
    case 'N':
    case 'F':
        return QString::fromLatin1(crudo);
    case 'L':
        // Only a value starting with T, t, Y or y is true; anything else, blank included, is
        // false.
        return QVariant(crudo.startsWith('T') || crudo.startsWith('t') || crudo.startsWith('Y') ||
                        crudo.startsWith('y'));
    default:
        // Every other type is decoded from Windows-1252.
        return Windows1252::Decodificar(crudo);
    }
}

QVariant TablaDbf::Valor(int registro, const QString& nombre) const {
    return Valor(registro, Campo(nombre));
}
