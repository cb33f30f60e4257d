/*
 * Walks a dBase table for the layouts that read one. Abrir resets the position and reason and, on
 * failure, copies the table's reason and damage flag. Siguiente skips deleted records and hands
 * each remaining record to the layout's Interpretar; a movement that Interpretar returns is then
 * passed through Revisar. The field helpers turn dates, amounts and instalments into the
 * movement's values, leaving the reason in motivo_ when a field cannot be read.
 */
#include "LectorDbf.h"

#include <QDate>

#include "CamposFijos.h"
#include "Corvane2.h"

bool LectorDbf::Abrir(const QString& ruta) {
    posicion_ = 0;
    motivo_.clear();
    danado_ = false;
    if (tabla_.Abrir(ruta))
        return true;
    motivo_ = tabla_.Motivo();
    danado_ = tabla_.Danada();
    return false;
}

ResultadoLectura LectorDbf::Siguiente(RegistroRecibido& registro) {
    // posicion_ counts every record visited, deleted ones included. It is the next 0-based index
    // before the increment and the 1-based number of the record just read after it.
    if (!tabla_.Abierta() || posicion_ >= tabla_.Registros())
        return ResultadoLectura::Fin;
    const int indice = static_cast<int>(posicion_++);
    // Cleared so that no field of the previous record carries into this one, even when this one is
    // skipped or malformed.
    registro = RegistroRecibido();
    motivo_.clear();
    if (tabla_.Borrado(indice))
        return ResultadoLectura::Omitido;
    const ResultadoLectura resultado = Interpretar(indice, registro);
    return resultado == ResultadoLectura::Registro ? Revisar(registro) : resultado;
}

QString LectorDbf::Texto(int registro, const QString& campo) const {
    return Corvane2::ValorCampo(tabla_.Valor(registro, campo));
}

bool LectorDbf::FechaCorta(int registro, const QString& campo, QString& destino) {
    const QVariant valor = tabla_.Valor(registro, campo);
    // A native date field is taken as it is. Any other value, or an invalid date, is read from its
    // text: first as yyyymmdd, otherwise as the program reads dates.
    QDate fecha = valor.typeId() == QMetaType::QDate ? valor.toDate() : QDate();
    if (!fecha.isValid()) {
        const QString texto = Corvane2::ValorCampo(valor);
        const auto iso = CamposFijos::FechaAAAAMMDD(texto);
        fecha = Corvane2::LeerFecha(iso ? *iso : texto);
    }
    if (!fecha.isValid()) {
        motivo_ = QStringLiteral("fecha inválida en %1 \"%2\"").arg(campo, Texto(registro, campo));
        return false;
    }
    destino = fecha.toString(QStringLiteral("dd/MM/yy"));
    return true;
}

bool LectorDbf::Importe(int registro, const QString& campo, Moneda& destino) {
    // A numeric field holds its number as text with a decimal point and as
    // many decimals as its header declares; a character field may use
    // either separator.
    const QString texto = Texto(registro, campo);
    const int indice = tabla_.Campo(campo);
    // A character field keeps the default format. A numeric field whose header declares 2 decimals
    // is read as, say, "123.45", with a point and that count of decimals.
    FormatoImporte formato;
    if (tabla_.EsNumerico(indice)) {
        formato.Decimal = QStringLiteral(".");
        formato.Decimales = tabla_.Decimales(indice);
    }
    const auto importe = Moneda::LeerExacto(texto, formato);
    if (!importe) {
        motivo_ = QStringLiteral("importe inválido en %1 \"%2\"").arg(campo, texto);
        return false;
    }
    destino = *importe;
    return true;
}

bool LectorDbf::Cuotas(int registro, const QString& campo, QString& destino) {
    // destino holds the field's text even when it is rejected.
    destino = Texto(registro, campo);
    if (CamposFijos::EsCuotas(destino))
        return true;
    motivo_ = QStringLiteral("cuotas inválidas en %1 \"%2\"").arg(campo, destino);
    return false;
}
