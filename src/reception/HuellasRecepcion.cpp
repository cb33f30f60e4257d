/*
 * Fingerprints received files and checks them against MV_HUELLAS_RECEPCION. Calcular is static: it
 * streams the file through an OpenSSL SHA-256 digest and returns the name, size and hex sum.
 * Aceptar looks for the newest row with the same sum. When one exists, it asks the operator with
 * Pregunta's text and logs the answer through info_. Registrar inserts one row per call and
 * reports a database error through info_. PatronPregunta mirrors Pregunta's wording, so a change
 * to one needs the same change in the other.
 */
#include "HuellasRecepcion.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <openssl/evp.h>

#include "Corvane2.h"
#include "LiteralSql.h"
#include "Recordset.h"
#include "Sesion.h"
#include "Vb.h"

namespace {

const QString Tabla = QStringLiteral("MV_HUELLAS_RECEPCION");
// Names longer than 255 characters are cut before they are stored.
constexpr int LargoNombre = 255;

} // namespace

HuellasRecepcion::HuellasRecepcion(Sesion& sesion, Informar info)
    : sesion_(sesion), info_(std::move(info)) {}

std::optional<HuellaArchivo> HuellasRecepcion::Calcular(const QString& ruta) {
    QFile archivo(ruta);
    // A path that is not a regular file, or cannot be opened, gives no fingerprint.
    if (!QFileInfo(ruta).isFile() || !archivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    // OpenSSL's digest uses the processor's SHA instructions: a settlement
    // file's sum then costs a tenth of what Qt's own takes, a part of every
    // line received.
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> suma(EVP_MD_CTX_new(),
                                                                       &EVP_MD_CTX_free);
    if (!suma || EVP_DigestInit_ex(suma.get(), EVP_sha256(), nullptr) != 1)
        return std::nullopt;
    // Reads 65536 bytes at a time into one reused buffer, so memory use does not grow with the
    // file.
    constexpr qint64 Tramo = 1 << 16;
    QByteArray bytes(Tramo, Qt::Uninitialized);
    for (;;) {
        const qint64 leidos = archivo.read(bytes.data(), Tramo);
        // A read error partway through gives no fingerprint rather than a partial sum.
        if (leidos < 0)
            return std::nullopt;
        if (leidos == 0)
            break;
        if (EVP_DigestUpdate(suma.get(), bytes.constData(), static_cast<size_t>(leidos)) != 1)
            return std::nullopt;
    }
    unsigned char resumen[EVP_MAX_MD_SIZE];
    unsigned int largo = 0;
    if (EVP_DigestFinal_ex(suma.get(), resumen, &largo) != 1)
        return std::nullopt;
    HuellaArchivo huella;
    huella.Nombre = QFileInfo(ruta).fileName().left(LargoNombre);
    // The size is what QFile reports for the file, not a count of the bytes hashed.
    huella.Tamano = archivo.size();
    // SHA-256 gives 32 bytes, and toHex turns them into 64 lower-case characters.
    huella.Sha256 = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(resumen), static_cast<qsizetype>(largo)).toHex());
    return huella;
}

// The name and date are inserted as given, then the reception number is appended as a number.
QString HuellasRecepcion::Pregunta(const QString& nombre, const QString& fecha, long recepcion) {
    return QStringLiteral("El archivo %1 ya fue recibido el %2 (recepción %3). ¿Desea recibirlo "
                          "nuevamente?")
        .arg(nombre, fecha)
        .arg(recepcion);
}

const QRegularExpression& HuellasRecepcion::PatronPregunta() {
    // Built once and reused. The pattern is anchored to the whole text, and DotMatchesEverything
    // lets ".*" cover a name or date that contains a line break.
    static const QRegularExpression patron(
        QStringLiteral("^El archivo .* ya fue recibido el .* \\(recepción \\d+\\)\\. ¿Desea "
                       "recibirlo nuevamente\\?$"),
        QRegularExpression::DotMatchesEverythingOption);
    return patron;
}

bool HuellasRecepcion::Aceptar(const HuellaArchivo& huella) {
    Recordset rs;
    // Only the sum is compared, so a renamed file is still recognised. ORDER BY ID DESC picks its
    // most recent reception.
    sesion_.db.AbrirRecordset(QStringLiteral("SELECT TOP 1 RECEPCION, FECHA FROM ") + Tabla +
                                  QStringLiteral(" WHERE SHA256 = '") +
                                  LiteralSql::Comillas(huella.Sha256) +
                                  QStringLiteral("' ORDER BY ID DESC"),
                              rs);
    const bool recibido = rs.State() == 1 && !rs.Eof();
    // The values are read before CierraRecordset.
    const long recepcion =
        recibido ? Corvane2::ValorCampo(rs.Valor(QStringLiteral("RECEPCION"))).toLong() : 0;
    const QString fecha =
        recibido ? Corvane2::ValorCampo(rs.Valor(QStringLiteral("FECHA"))) : QString();
    sesion_.db.CierraRecordset(rs);
    if (!recibido)
        return true;
    const QString pregunta = Pregunta(huella.Nombre, fecha, recepcion);
    // Only Yes receives the file again. Any other answer refuses it.
    if (sesion_.dialogos.Mensaje(pregunta, Vb::SiNo | Vb::Pregunta | Vb::BotonDefecto2,
                                 QStringLiteral("Atención")) == Vb::Si) {
        info_(QStringLiteral("El archivo %1 ya fue recibido (recepción %2): se recibe nuevamente")
                  .arg(huella.Nombre)
                  .arg(recepcion));
        return true;
    }
    info_(QStringLiteral("El archivo %1 ya fue recibido el %2 (recepción %3): no se recibe")
              .arg(huella.Nombre, fecha)
              .arg(recepcion));
    return false;
}

bool HuellasRecepcion::Registrar(const HuellaArchivo& huella, long recepcion) {
    sesion_.db.EjecutaConsultaSQL(
        QStringLiteral("INSERT INTO ") + Tabla +
        QStringLiteral(" (RECEPCION,FECHA,ARCHIVO,TAMANO,SHA256) VALUES(") +
        QString::number(recepcion) + QStringLiteral(",'") +
        QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
        QStringLiteral("','") + LiteralSql::Comillas(huella.Nombre) + QStringLiteral("',") +
        QString::number(huella.Tamano) + QStringLiteral(",'") +
        LiteralSql::Comillas(huella.Sha256) + QStringLiteral("')"));
    // Success is judged by an empty error collection on the connection. Clear then keeps this
    // error from showing up in a later check.
    ColeccionErrores& errores = sesion_.db.gCnn().Errors;
    if (errores.Count() == 0)
        return true;
    info_(QStringLiteral("No se pudo guardar la huella del archivo %1: %2")
              .arg(huella.Nombre, errores.Primero().Description));
    errores.Clear();
    return false;
}
