#include "HuellasRecepcion.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "Corvane2.h"
#include "LiteralSql.h"
#include "Recordset.h"
#include "Sesion.h"
#include "Vb.h"

namespace {

const QString Tabla = QStringLiteral("MV_HUELLAS_RECEPCION");
constexpr int LargoNombre = 255;

} // namespace

HuellasRecepcion::HuellasRecepcion(Sesion& sesion, Informar info)
    : sesion_(sesion), info_(std::move(info)) {}

std::optional<HuellaArchivo> HuellasRecepcion::Calcular(const QString& ruta) {
    QFile archivo(ruta);
    if (!QFileInfo(ruta).isFile() || !archivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash suma(QCryptographicHash::Sha256);
    if (!suma.addData(&archivo))
        return std::nullopt;
    HuellaArchivo huella;
    huella.Nombre = QFileInfo(ruta).fileName().left(LargoNombre);
    huella.Tamano = archivo.size();
    huella.Sha256 = QString::fromLatin1(suma.result().toHex());
    return huella;
}

QString HuellasRecepcion::Pregunta(const QString& nombre, const QString& fecha, long recepcion) {
    return QStringLiteral("El archivo %1 ya fue recibido el %2 (recepción %3). ¿Desea recibirlo "
                          "nuevamente?")
        .arg(nombre, fecha)
        .arg(recepcion);
}

const QRegularExpression& HuellasRecepcion::PatronPregunta() {
    static const QRegularExpression patron(
        QStringLiteral("^El archivo .* ya fue recibido el .* \\(recepción \\d+\\)\\. ¿Desea "
                       "recibirlo nuevamente\\?$"),
        QRegularExpression::DotMatchesEverythingOption);
    return patron;
}

bool HuellasRecepcion::Aceptar(const HuellaArchivo& huella) {
    Recordset rs;
    sesion_.db.AbrirRecordset(QStringLiteral("SELECT TOP 1 RECEPCION, FECHA FROM ") + Tabla +
                                  QStringLiteral(" WHERE SHA256 = '") +
                                  LiteralSql::Comillas(huella.Sha256) +
                                  QStringLiteral("' ORDER BY ID DESC"),
                              rs);
    const bool recibido = rs.State() == 1 && !rs.Eof();
    const long recepcion =
        recibido ? Corvane2::ValorCampo(rs.Valor(QStringLiteral("RECEPCION"))).toLong() : 0;
    const QString fecha =
        recibido ? Corvane2::ValorCampo(rs.Valor(QStringLiteral("FECHA"))) : QString();
    sesion_.db.CierraRecordset(rs);
    if (!recibido)
        return true;
    const QString pregunta = Pregunta(huella.Nombre, fecha, recepcion);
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
    ColeccionErrores& errores = sesion_.db.gCnn().Errors;
    if (errores.Count() == 0)
        return true;
    info_(QStringLiteral("No se pudo guardar la huella del archivo %1: %2")
              .arg(huella.Nombre, errores.Primero().Description));
    errores.Clear();
    return false;
}
