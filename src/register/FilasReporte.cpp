/*
 * Keeps report rows in a temporary file through one QDataStream used both ways, so the calls must
 * come in order: Abrir, then operator<< for each row, then Rebobinar, then Leer until it returns
 * false. Rows come back in the order written, and the count of rows written, not the end of the
 * file, decides when reading stops.
 */
#include "FilasReporte.h"

#include <QDir>

bool FilasReporte::Abrir(QString& error) {
    archivo_.setFileTemplate(QDir(QDir::tempPath()).filePath(QStringLiteral("fendral-reporte")));
    if (!archivo_.open()) {
        error = QStringLiteral("No se pudo crear el archivo temporal del reporte: ") +
                archivo_.errorString();
        return false;
    }
    flujo_.setDevice(&archivo_);
    cantidad_ = 0;
    leidas_ = 0;
    return true;
}

FilasReporte& FilasReporte::operator<<(const FilaReporte& fila) {
    // Cells as UTF-8: half the bytes of the strings' own form.
    flujo_ << static_cast<quint8>(fila.clase) << static_cast<quint16>(fila.celdas.size());
    for (const QString& celda : fila.celdas)
        flujo_ << celda.toUtf8();
    ++cantidad_;
    return *this;
}

bool FilasReporte::Rebobinar(QString& error) {
    // A failed write leaves the stream's status not Ok, and this check is the only place that
    // reports it.
    if (flujo_.status() != QDataStream::Ok || !archivo_.flush() || !archivo_.seek(0)) {
        error = QStringLiteral("No se pudo escribir el archivo temporal del reporte: ") +
                archivo_.errorString();
        return false;
    }
    // The status is cleared so that Leer's own status check sees only read errors.
    flujo_.resetStatus();
    leidas_ = 0;
    return true;
}

bool FilasReporte::Leer(FilaReporte& fila) {
    if (leidas_ >= cantidad_)
        return false;
    quint8 clase = 0;
    quint16 celdas = 0;
    flujo_ >> clase >> celdas;
    fila.clase = static_cast<FilaReporte::Clase>(clase);
    fila.celdas.resize(celdas);
    QByteArray texto;
    for (QString& celda : fila.celdas) {
        flujo_ >> texto;
        celda = QString::fromUtf8(texto);
    }
    ++leidas_;
    return flujo_.status() == QDataStream::Ok;
}
