/*
 * Field-by-field checks for the coupon window. Validar picks a rule by the field's name, ignoring
 * letter case and surrounding blanks, and each rule returns a ResultadoCampo. That result either
 * rejects the field with a message or accepts it, optionally with a reformatted text, a
 * description for the label, or a request to number. The card, date, account and voucher-type
 * rules consult the session: a parameter, the operative date range, the chart of accounts and
 * VT_TA_CPTE. A field name that matches no rule is accepted as it is.
 */
#include "ReglasCupon.h"

#include <QRegularExpression>

#include "Corvane2.h"
#include "FechaOperativa.h"
#include "ModGlobal.h"
#include "ModMediosDePago.h"
#include "Recordset.h"
#include "Sesion.h"

namespace {

// Label text put on the account and TC rejections, so a description left from an earlier valid
// value does not stay shown.
const QString SinDescripcion = QStringLiteral("...");

ResultadoCampo Rechazo(const QString& mensaje) {
    ResultadoCampo r;
    r.Valido = false;
    r.Mensaje = mensaje;
    return r;
}

// Same as the one-argument form, and also sets the label text.
ResultadoCampo Rechazo(const QString& mensaje, const QString& etiqueta) {
    ResultadoCampo r = Rechazo(mensaje);
    r.Etiqueta = etiqueta;
    return r;
}

bool Vacio(const QString& texto) {
    return texto.trimmed().isEmpty();
}

// The suite's "0000" formats: a number gets leading zeros, other text stays.
QString ConCeros(const QString& texto, int ancho) {
    // Non-numeric text is returned untouched. A number is rounded to a whole value and padded:
    // with width 4, "12" becomes "0012". arg pads but never truncates, so "123456" stays "123456".
    if (!ReglasCupon::EsNumerico(texto))
        return texto;
    const qint64 entero = Corvane2::ValorNumerico(texto).Redondeada(0).Diezmilesimos() / 10000;
    return QStringLiteral("%1").arg(entero, ancho, 10, QLatin1Char('0'));
}

ResultadoCampo NumeroDeComprobante(const QString& texto, int ancho) {
    if (Vacio(texto))
        return Rechazo(QStringLiteral("Debe ingresar un número de comprobante"));
    ResultadoCampo r;
    // A width of 0, used for LETRA, only checks that the field is not empty and leaves Texto
    // unset.
    if (ancho > 0)
        r.Texto = ConCeros(texto, ancho);
    return r;
}

ResultadoCampo NoVacio(const QString& texto, const QString& mensaje) {
    return Vacio(texto) ? Rechazo(mensaje) : ResultadoCampo();
}

} // namespace

bool ReglasCupon::EsNumerico(const QString& texto) {
    // Allows an optional sign, digit groups joined by "." or ",", and an optional trailing
    // separator, or else a separator followed by digits. "1.234,50", "-,5" and "7," match; "1e3"
    // and "" do not.
    static const QRegularExpression numero(
        QStringLiteral(R"(^[+-]?(\d+([.,]\d+)*([.,]\d*)?|[.,]\d+)$)"));
    return numero.match(texto.trimmed()).hasMatch();
}

QTime ReglasCupon::LeerHora(const QString& texto) {
    const QString t = texto.trimmed();
    // The form with seconds is tried first; a text that fits neither form gives an invalid QTime.
    for (const QString& formato : {QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
        const QTime hora = QTime::fromString(t, formato);
        if (hora.isValid())
            return hora;
    }
    return {};
}

bool ReglasCupon::EsHora(const QString& texto) {
    return LeerHora(texto).isValid();
}

ResultadoCampo ReglasCupon::Validar(const QString& campo, const QString& texto,
                                    bool validandoTodo) {
    const auto es = [&campo](const char* nombre) {
        return campo.trimmed().compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
    };
    if (es("Tarjeta"))
        return Tarjeta(texto);
    if (es("Fecha"))
        return Fecha(texto);
    if (es("Hora"))
        return EsHora(texto) ? ResultadoCampo()
                             : Rechazo(QStringLiteral("Debe ingresar un formato de hora válido."));
    if (es("Cuenta"))
        return Cuenta(texto, true);
    // Cuotas and Importe use EsNumerico, so both accept either "." or "," as a separator.
    if (es("Cuotas"))
        return Cuotas(texto);
    if (es("Cupon"))
        return NoVacio(texto, QStringLiteral("Debe informar un nro de cupón."));
    if (es("Autorizacion"))
        return NoVacio(texto, QStringLiteral("Debe informar el campo autorización"));
    if (es("Importe"))
        return Importe(texto);
    // TC alone takes validandoTodo, because only that rule can ask for numbering.
    if (es("TC"))
        return TipoComprobante(texto, validandoTodo);
    if (es("SUCURSAL"))
        return NumeroDeComprobante(texto, 4);
    if (es("NUMERO"))
        return NumeroDeComprobante(texto, 8);
    if (es("LETRA"))
        return NumeroDeComprobante(texto, 0);
    if (es("CUENTACONTRA"))
        return Cuenta(texto, false);
    return {};
}

ResultadoCampo ReglasCupon::Tarjeta(const QString& texto) {
    if (Vacio(texto))
        return Rechazo(QStringLiteral("Debe informar el nro de la tarjeta"));
    // The mod-10 check applies only when the parameter reads "SI" after trimming, with letter case
    // ignored. Otherwise any non-empty text passes as a card number.
    const QString validar =
        ModGlobal::LeerParametro(sesion_, QStringLiteral("ValidaCodigoDeTJCredito")).trimmed();
    if (validar.compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0 &&
        !ValidaCodigoTarjeta(texto))
        return Rechazo(QStringLiteral("El codigo de Tarjeta de Crédito informado no es válido!!!"));
    return {};
}

ResultadoCampo ReglasCupon::Fecha(const QString& texto) {
    const QDate dia = Corvane2::LeerFecha(texto.trimmed());
    if (!dia.isValid())
        return Rechazo(QStringLiteral("Debe ingresar un formato de fecha válido."));
    // The date is checked against the configured operative range at midnight of that day.
    if (!FechaOperativaValida(sesion_, QDateTime(dia, QTime(0, 0))))
        return Rechazo(QStringLiteral(
            "La fecha ingresada no respeta los rangos informados en la configuración"));
    return {};
}

// The coupon's account must be a card account; the counter-account may be any.
ResultadoCampo ReglasCupon::Cuenta(const QString& texto, bool soloTarjetas) {
    const QString vacia = soloTarjetas
                              ? QStringLiteral("Debe ingresar una cuenta")
                              : QStringLiteral("Debe ingresar una cuenta de contra partida");
    const QString incorrecta = soloTarjetas ? QStringLiteral("La cuenta ingresada es incorrecta.")
                                            : QStringLiteral("La cuenta ingresada no es válida");
    if (Vacio(texto))
        return Rechazo(vacia, SinDescripcion);
    QString codigo = texto;
    bool porOpcional = false;
    Recordset rs;
    // The accepted text is codigo as it stands after BuscarCuenta, and the label shows the
    // account's description.
    const bool existe = ModGlobal::BuscarCuenta(sesion_, codigo, &rs, true, porOpcional);
    // An account counts as a card account when its MedioDePago, trimmed, equals "TJ" with letter
    // case ignored.
    const bool tarjeta = existe && Corvane2::ValorCampo(rs.Valor(QStringLiteral("MedioDePago")))
                                           .trimmed()
                                           .compare(QStringLiteral("TJ"), Qt::CaseInsensitive) == 0;
    const QString descripcion =
        existe ? Corvane2::ValorCampo(rs.Valor(QStringLiteral("Descripcion"))) : QString();
    sesion_.db.CierraRecordset(rs);
    // A counter-account only needs to exist; a coupon account must also be a card account.
    if (!existe || (soloTarjetas && !tarjeta))
        return Rechazo(incorrecta, SinDescripcion);
    ResultadoCampo r;
    r.Texto = codigo;
    r.Etiqueta = descripcion;
    return r;
}

ResultadoCampo ReglasCupon::Cuotas(const QString& texto) {
    if (!EsNumerico(texto))
        return Rechazo(QStringLiteral("Debe ingresar un valor numerico"));
    const Moneda cuotas = Corvane2::ValorNumerico(texto);
    // The allowed range runs above 0 up to 120: 120 passes, while 0 and 121 are rejected.
    if (cuotas <= Moneda())
        return Rechazo(
            QStringLiteral("El valor informado para las cuotas debe ser mayor a 0 (cero)"));
    if (cuotas > Moneda::DesdeEntero(120))
        return Rechazo(
            QStringLiteral("El sistema detectó un número de cuotas muy elevado. Debe cambiarlo.") +
            QStringLiteral("\r\n") +
            QStringLiteral("Si tiene dudas comuníquese con el administrador del sistema."));
    return {};
}

ResultadoCampo ReglasCupon::Importe(const QString& texto) {
    if (!EsNumerico(texto))
        return Rechazo(QStringLiteral("Debe ingresar un valor numerico"));
    ResultadoCampo r;
    // A numeric amount is accepted and its text is replaced by the session's formatted form.
    r.Texto = ModGlobal::FormatearNumero(sesion_, texto, -1);
    return r;
}

ResultadoCampo ReglasCupon::TipoComprobante(const QString& texto, bool validandoTodo) {
    if (Vacio(texto))
        return Rechazo(QStringLiteral("Debe ingresar un tipo de comprobante"), SinDescripcion);
    // The code must exist in VT_TA_CPTE.CODIGO, and its Descripcion becomes the label.
    if (!sesion_.db.ExisteEnTabla(QStringLiteral("VT_TA_CPTE"), texto, QStringLiteral("CODIGO")))
        return Rechazo(QStringLiteral("El TC ingresado no es válido"), SinDescripcion);
    ResultadoCampo r;
    r.Etiqueta = sesion_.db.DatosTabla(QStringLiteral("VT_TA_CPTE"), texto,
                                       QStringLiteral("Descripcion"), QStringLiteral("CODIGO"));
    // Numbering is requested only when the field is checked by itself, never while every field is
    // being validated.
    r.Numerar = !validandoTodo;
    return r;
}
