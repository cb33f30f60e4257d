/*
 * Proposes a branch, number and letter for a voucher type from its number series in V_TA_CPTE, and
 * can move that number past numbers already stored. Obtener_Nro_Comprobante resolves the type that
 * lends its series through TCNumeracion, then reads the series in
 * Obtener_Nro_Comprobante_Contable. With `verificar`, VerificarNumero then checks the result
 * against the table for the requested type: trips, stock movements or accounting entries. For
 * other types, purchase orders have their own check and the remaining types have their number
 * reservation deleted. The only state kept between calls is the series (talonario) last chosen.
 */
#include "Numeracion.h"

#include <optional>

#include "Corvane2.h"
#include "ExisteAsiento.h"
#include "LiteralSql.h"
#include "ModGlobal.h"
#include "Recordset.h"
#include "Sesion.h"
#include "Vb.h"

namespace {

// Branch width 4 and number width 8. A stored IDCOMPROBANTE is branch, then number, then letter,
// so its number is read with mid(4, 8) and its letter is character 13.
constexpr int AnchoSucursal = 4;
constexpr int AnchoNumero = 8;

QString Lit(const QString& valor) {
    return LiteralSql::Comillas(valor);
}

Moneda Numerico(const QVariant& valor) {
    return Corvane2::ValorNumerico(Corvane2::ValorCampo(valor));
}

// A whole number written with leading zeros, as the suite's "0000" formats.
QString Ceros(Moneda valor, int ancho) {
    // The value is rounded to a whole number, then padded with zeros. Example: 41 with width 8
    // gives "00000041". A value wider than `ancho` is not cut.
    const qint64 entero = valor.Redondeada(0).Diezmilesimos() / 10000;
    return QStringLiteral("%1").arg(entero, ancho, 10, QLatin1Char('0'));
}

bool EsUno(const QString& tc, std::initializer_list<const char*> tipos) {
    // The type is trimmed and upper-cased first, so " vj" matches "VJ".
    const QString tipo = tc.trimmed().toUpper();
    for (const char* t : tipos)
        if (tipo == QLatin1String(t))
            return true;
    return false;
}

// A number not above `maximo` moves to the one after it.
void RenumerarDesde(QString& numero, Moneda maximo) {
    // Example: with maximo 7, numero "00000005" becomes "00000008", while "00000009" is kept.
    if (Corvane2::ValorNumerico(numero) <= maximo)
        numero = Ceros(maximo + Moneda::DesdeEntero(1), AnchoNumero);
}

} // namespace

bool EsVerdadero(const QString& texto) {
    // The text is upper-cased before the lookup, so "no" and "Falso" count as false. An empty text
    // is not in the list and counts as true.
    return !Corvane2::EstaEnLista(texto.toUpper(),
                                  {QStringLiteral("FALSE"), QStringLiteral("FALSO"),
                                   QStringLiteral("0"), QStringLiteral("NO"), QStringLiteral("N")});
}

QString TCNumeracion(Sesion& sesion, const QString& tc) {
    // The parameter key uses the trimmed type. A blank parameter falls back to `tc` exactly as it
    // was passed.
    const QString otro =
        ModGlobal::LeerParametro(sesion, QStringLiteral("NUM_") + tc.trimmed()).trimmed();
    return otro.isEmpty() ? tc : otro;
}

namespace {

bool HayFila(Sesion& sesion, const QString& sentencia) {
    Recordset rs;
    sesion.db.AbrirRecordset(sentencia, rs);
    // A recordset that did not open (State 0) counts the same as one with no rows.
    const bool hay = rs.State() != 0 && !rs.Eof();
    sesion.db.CierraRecordset(rs);
    return hay;
}

// Column ULTIMO of the first row; nothing when there is no row or it is NULL.
std::optional<QString> Ultimo(Sesion& sesion, const QString& sentencia) {
    Recordset rs;
    sesion.db.AbrirRecordset(sentencia, rs);
    std::optional<QString> ultimo;
    if (rs.State() != 0 && !rs.Eof()) {
        // A MAX over no matching rows still yields one row with a NULL ULTIMO, and that NULL is
        // returned as nothing.
        const QVariant valor = rs.Valor(QStringLiteral("ULTIMO"));
        if (valor.isValid() && !valor.isNull())
            ultimo = Corvane2::ValorCampo(valor);
    }
    sesion.db.CierraRecordset(rs);
    return ultimo;
}

QString MaximoReferencia(const QString& tabla, const QString& tc, const QString& sucursal,
                         const QString& letra) {
    // The branch is taken from IDCOMPROBANTE characters 1-4 and the letter from character 13.
    // Because every part is zero-padded to a fixed width, the text MAX is also the highest number.
    return QStringLiteral("SELECT MAX(idcomprobante) AS ULTIMO From ") + tabla +
           QStringLiteral(" WHERE TC = '") + Lit(tc) +
           QStringLiteral("' AND SUBSTRING(IDCOMPROBANTE,1,4)= '") + Lit(sucursal) +
           QStringLiteral("' AND SUBSTRING(IDCOMPROBANTE,13,1) = '") + Lit(letra) +
           QLatin1Char('\'');
}

} // namespace

void Numeracion::Obtener_Nro_Comprobante(const QString& tc, QString& sucursal, QString& numero,
                                         QString& letra, bool& modificaNumeracion, bool verificar,
                                         const QString& /*reservado*/, const QString& unegocio) {
    // An empty type leaves every output untouched.
    if (tc.isEmpty())
        return;
    // The series' last number and an empty reference date are passed in, so the series are not
    // filtered by expiry here. The last number is not returned to the caller.
    QString ultimoNumero = QStringLiteral("99999999");
    Obtener_Nro_Comprobante_Contable(TCNumeracion(sesion_, tc), sucursal, numero, letra,
                                     modificaNumeracion, QString(), unegocio, ultimoNumero);
    if (!verificar)
        return;
    // The documents are those of the requested type, whichever type lent its series.
    VerificarNumero(tc, sucursal, numero, letra);
}

void Numeracion::VerificarNumero(const QString& tc, const QString& sucursal, QString& numero,
                                 const QString& letra) {
    // Trips are checked in MV_VIAJES, stock movement types in V_MV_STOCK, and every other type
    // against the accounting entries.
    if (EsUno(tc, {"VJ"})) {
        VerificarEnDocumentos(QStringLiteral("MV_VIAJES"), tc, sucursal, numero, letra);
        return;
    }
    if (EsUno(tc, {"AJP", "AJN", "VS", "IR"})) {
        VerificarEnDocumentos(QStringLiteral("V_MV_STOCK"), tc, sucursal, numero, letra);
        return;
    }
    VerificarEnAsientos(tc, sucursal, numero, letra);
}

void Numeracion::VerificarEnDocumentos(const QString& tabla, const QString& tc,
                                       const QString& sucursal, QString& numero,
                                       const QString& letra) {
    // Example: "0001" + "00000042" + "A" gives "000100000042A".
    const QString referencia = sucursal + numero + letra;
    // The number only moves when this exact reference is already stored. It then moves past the
    // highest stored number with the same branch and letter.
    if (!HayFila(sesion_, QStringLiteral("SELECT * From ") + tabla +
                              QStringLiteral(" WHERE TC = '") + Lit(tc) +
                              QStringLiteral("' AND IDCOMPROBANTE = '") + Lit(referencia) +
                              QLatin1Char('\'')))
        return;
    const auto ultimo = Ultimo(sesion_, MaximoReferencia(tabla, tc, sucursal, letra));
    if (ultimo)
        RenumerarDesde(numero, Corvane2::ValorNumerico(ultimo->mid(4, AnchoNumero)));
}

void Numeracion::VerificarEnAsientos(const QString& tc, const QString& sucursal, QString& numero,
                                     const QString& letra) {
    QString asiento;
    // When ExisteAsiento reports an entry, the proposal is replaced by the highest entry number
    // for this type, branch and letter plus one. If there is no such number, it becomes
    // "00000001".
    if (ExisteAsiento(sesion_, tc, sucursal, numero, letra, asiento)) {
        const auto ultimo = Ultimo(
            sesion_, QStringLiteral("SELECT MAX(NUMERO) AS ULTIMO From MV_ASIENTOS WHERE TC = '") +
                         Lit(tc) + QStringLiteral("' AND SUCURSAL= '") + Lit(sucursal) +
                         QStringLiteral("' AND LETRA = '") + Lit(letra) + QLatin1Char('\''));
        numero = ultimo
                     ? Ceros(Corvane2::ValorNumerico(*ultimo) + Moneda::DesdeEntero(1), AnchoNumero)
                     : QStringLiteral("00000001");
        // Only CBFP is additionally moved past the vouchers stored in V_MV_CPTE.
        if (!EsUno(tc, {"CBFP"}))
            return;
        const auto comprobante =
            Ultimo(sesion_, MaximoReferencia(QStringLiteral("V_MV_CPTE"), tc, sucursal, letra));
        if (comprobante)
            RenumerarDesde(numero, Corvane2::ValorNumerico(comprobante->mid(4, AnchoNumero)));
        return;
    }
    // These types keep the proposal as it is when no entry was found.
    if (EsUno(tc, {"OPG", "PG", "FC", "NC", "ND", "NP", "GF", "PR", "RM", "TK", "TKFC", "FP", "VJ",
                   "IR", "VS", "SI", "AJP", "AJN", "TRP"}))
        return;
    if (EsUno(tc, {"OC"})) {
        VerificarOrdenDeCompra(tc, sucursal, numero, letra);
        return;
    }
    // For any other type, the control row for this exact branch, number and letter is deleted.
    LiberarReserva(tc, sucursal, numero, letra);
}

void Numeracion::VerificarOrdenDeCompra(const QString& tc, const QString& sucursal, QString& numero,
                                        const QString& letra) {
    const QString referencia = sucursal + numero + letra;
    // Like VerificarEnDocumentos, but when the reference exists the number becomes the maximum
    // NUMERO plus one. The maximum leaves out rows numbered "99999999".
    if (!HayFila(sesion_, QStringLiteral("SELECT * From C_MV_CPTE WHERE TC = '") + Lit(tc) +
                              QStringLiteral("' AND IDCOMPROBANTE = '") + Lit(referencia) +
                              QLatin1Char('\'')))
        return;
    const auto ultimo =
        Ultimo(sesion_, QStringLiteral("SELECT MAX(NUMERO) AS ULTIMO From C_MV_CPTE WHERE TC = '") +
                            Lit(tc) + QStringLiteral("' AND SUCURSAL = '") + Lit(sucursal) +
                            QStringLiteral("' AND NUMERO < '") + QStringLiteral("99999999") +
                            QStringLiteral("' AND LETRA = '") + Lit(letra) + QStringLiteral("' "));
    numero = ultimo ? Ceros(Corvane2::ValorNumerico(*ultimo) + Moneda::DesdeEntero(1), AnchoNumero)
                    : QStringLiteral("00000001");
}

void Numeracion::LiberarReserva(const QString& tc, const QString& sucursal, const QString& numero,
                                const QString& letra) {
    sesion_.db.EjecutaConsultaSQL(
        QStringLiteral("DELETE V_MV_CTROL_CPTE WHERE TC = '") + Lit(tc) +
        QStringLiteral("' AND SUCURSAL = '") + Lit(sucursal) + QStringLiteral("' AND NUMERO = '") +
        Lit(numero) + QStringLiteral("' AND LETRA = '") + Lit(letra) + QLatin1Char('\''));
}

QString Numeracion::FiltroSucursal(const QString& tcAjustado, const QString& sucursal) {
    // Only "*" followed by at least one character selects a branch. Example: "*0003" gives " AND
    // A_SUC_DEFAULT = '0003'". "*" alone or "0003" gives no filter.
    const QString rama = sucursal.trimmed();
    if (rama.size() <= 1 || !rama.startsWith(QLatin1Char('*')))
        return {};
    const QString filtro =
        QStringLiteral(" AND A_SUC_DEFAULT = '") + Lit(rama.mid(1)) + QLatin1Char('\'');
    const bool hay = HayFila(sesion_, QStringLiteral("SELECT * FROM V_TA_CPTE WHERE CODIGO = '") +
                                          Lit(tcAjustado) + QStringLiteral("' ") + filtro);
    // The filter is kept only when some series of the type has that default branch. Otherwise all
    // of the type's series are read.
    return hay ? filtro : QString();
}

void Numeracion::Obtener_Nro_Comprobante_Contable(const QString& tc, QString& sucursal,
                                                  QString& numero, QString& letra,
                                                  bool& modificaNumeracion,
                                                  const QString& fechaReferencia,
                                                  const QString& unegocio, QString& ultimoNumero) {
    // A blank letter is replaced by "X" before any series is read.
    if (letra.trimmed().isEmpty())
        letra = QStringLiteral("X");
    const QString tipo = Lit(Corvane2::AlinearDerecha(tc, 4));
    const QString filtro = FiltroSucursal(Corvane2::AlinearDerecha(tc, 4), sucursal);
    const QString inicio = QStringLiteral("SELECT * FROM V_TA_CPTE WHERE CODIGO = '") + tipo;

    Recordset series;
    // The series are ordered by TALONARIO, so the first usable series in that order is chosen.
    if (unegocio.isEmpty()) {
        sesion_.db.AbrirRecordset(
            inicio + QLatin1Char('\'') + filtro + QStringLiteral(" ORDER BY TALONARIO"), series);
    } else {
        sesion_.db.AbrirRecordset(inicio + QStringLiteral("' AND UNEGOCIO = '") +
                                      Lit(Corvane2::AlinearDerecha(unegocio, 4)) +
                                      QLatin1Char('\'') + filtro +
                                      QStringLiteral("  ORDER BY TALONARIO"),
                                  series);
        // When the business unit has no series, every series of the type is read instead, without
        // the branch filter.
        if (series.State() != 0 && series.Eof())
            sesion_.db.AbrirRecordset(inicio + QStringLiteral("' ORDER BY TALONARIO"), series);
    }
    // With no series the outputs are "1", "1" and "X", without zero padding. The chosen series and
    // modificaNumeracion are left unchanged.
    if (series.State() == 0 || series.Eof()) {
        sucursal = QStringLiteral("1");
        numero = QStringLiteral("1");
        letra = QStringLiteral("X");
        sesion_.db.CierraRecordset(series);
        return;
    }

    bool agotado = false;
    for (; !series.Eof(); series.MoveNext()) {
        const QString letras = Corvane2::ValorCampo(series.Valor(QStringLiteral("Letras")));
        // The preferred letter is kept when the series' Letras contain it. Otherwise the series'
        // first letter is used, or "X". The changed letter carries over to the series read next.
        if (!letras.contains(letra)) {
            letra = letras.left(1);
            if (letra.isEmpty())
                letra = QStringLiteral("X");
        }
        // Columns are named after the letter. With "A", they are A_ULTIMO_NRO, A_NRO_HASTA, AVence
        // and A_SUC_DEFAULT.
        const Moneda ultimo = Numerico(series.Valor(letra + QStringLiteral("_ULTIMO_NRO")));
        const Moneda hasta = Numerico(series.Valor(letra + QStringLiteral("_NRO_HASTA")));
        // A series whose last number has reached its upper limit is used up. It is skipped and
        // flagged.
        if (ultimo >= hasta) {
            agotado = true;
            continue;
        }
        const QString vence = Corvane2::ValorCampo(series.Valor(letra + QStringLiteral("Vence")));
        // The dates are compared as texts. An expired series is skipped without raising the
        // used-up flag.
        if (!fechaReferencia.isEmpty() && !vence.isEmpty() && fechaReferencia > vence)
            continue;
        sucursal =
            Ceros(Numerico(series.Valor(letra + QStringLiteral("_SUC_DEFAULT"))), AnchoSucursal);
        // The proposal is the series' stored last number itself, not that number plus one. Only a
        // zero becomes "00000001". Example: 41 gives "00000041".
        numero = ultimo == Moneda() ? QStringLiteral("00000001") : Ceros(ultimo, AnchoNumero);
        ultimoNumero = Ceros(hasta, AnchoNumero);
        talonarioActual_ = static_cast<int>(
            Numerico(series.Valor(QStringLiteral("talonario"))).Diezmilesimos() / 10000);
        modificaNumeracion =
            EsVerdadero(Corvane2::ValorCampo(series.Valor(QStringLiteral("Modificanumeracion"))));
        // A usable series found later clears a flag raised by an earlier used-up one.
        agotado = false;
        break;
    }
    letra = letra.trimmed();
    // The notice appears only when the last series examined was used up and none was chosen. The
    // letter may still have been switched by the loop.
    if (agotado)
        sesion_.dialogos.Mensaje(
            QStringLiteral("Todos los talonarios del comprobante ") + tc +
                QStringLiteral(" se encuentran utilizados, debe dar de alta un nuevo talonario "
                               "para el comprobante ") +
                tc,
            Vb::OkSolo, QString());
    sesion_.db.CierraRecordset(series);
}
