/*
 * Reads and writes keys of the company parameter table and provides shared look-ups: account
 * search, amount formatting and fiscal period. Each query opens a recordset through the session's
 * data-access object, reads its first row and closes it. The table name lives in the session.
 * CargarConfiguracion fixes it before reading the keys it keeps, and a blank name falls back to
 * the same default.
 */
#include "ModGlobal.h"

#include <QLocale>
#include <clocale>
#include <cmath>

#include "Corvane2.h"
#include "LiteralSql.h"
#include "Recordset.h"
#include "Sesion.h"
#include "Vb.h"

namespace ModGlobal {

namespace {

QString TablaParametros(Sesion& sesion) {
    if (sesion.gTablaParametros.trimmed().isEmpty())
        sesion.gTablaParametros = QStringLiteral("ta_configuracion");
    return sesion.gTablaParametros;
}

quint32 ColorDeParametro(Sesion& sesion, const QString& clave) {
    const double valor = Corvane2::ValorNumerico(LeerParametro(sesion, clave)).ADouble();
    const double redondeado = std::nearbyint(valor);
    // Only values that fit 0x00BBGGRR are kept. Anything outside, such as -1 or 16777216, becomes
    // 0, which CargarConfiguracion treats as an unset background.
    if (redondeado < 0 || redondeado > 0xFFFFFF)
        return 0;
    return static_cast<quint32>(redondeado);
}

} // namespace

QString LeerParametro(Sesion& sesion, const QString& clave, QString* aux) {
    if (aux)
        aux->clear();
    QString sentencia = QStringLiteral("SELECT VALOR, valoraux FROM ") + TablaParametros(sesion) +
                        QStringLiteral(" WHERE CLAVE = '") + LiteralSql::Comillas(clave.trimmed()) +
                        QLatin1Char('\'');
    Recordset rs;
    sesion.db.AbrirRecordset(sentencia, rs);
    // A recordset that did not open gives empty text and a missing key gives a single blank, so
    // callers that trim see both as empty.
    if (rs.State() == 0)
        return {};
    if (rs.Eof()) {
        sesion.db.CierraRecordset(rs);
        return QStringLiteral(" ");
    }
    const QString valor = Corvane2::ValorCampo(rs.Valor(QStringLiteral("VALOR")));
    if (aux)
        *aux = Corvane2::ValorCampo(rs.Valor(QStringLiteral("ValorAux")));
    sesion.db.CierraRecordset(rs);
    return valor;
}

void GrabarParametro(Sesion& sesion, const QString& clave, const QVariant& valor,
                     const QString& valorAux, bool politicaNegocio, const QString& grupo) {
    QString sentencia = QStringLiteral("SELECT * FROM ") + TablaParametros(sesion) +
                        QStringLiteral(" WHERE CLAVE = '") + LiteralSql::Comillas(clave) +
                        QLatin1Char('\'');
    Recordset rs;
    // Cursor 2 and lock 3 on the main connection are what allow AddNew and Update below.
    sesion.db.AbrirRecordset(sentencia, rs, &sesion.db.gCnn(), 2, 3);
    if (rs.State() == 0)
        return;
    if (rs.Eof())
        rs.AddNew();
    rs.SetValor(QStringLiteral("Grupo"), grupo);
    rs.SetValor(QStringLiteral("Clave"), clave.trimmed().toUpper());
    rs.SetValor(QStringLiteral("VALOR"), valor);
    rs.SetValor(QStringLiteral("PoliticaNegocio"), politicaNegocio ? 1 : 0);
    if (!valorAux.trimmed().isEmpty())
        rs.SetValor(QStringLiteral("ValorAux"), valorAux.trimmed());
    // The update runs as the dialog step named GrabaDfg. Success yields an empty error; failure
    // yields the connection's last error for that step to report.
    EjecutarPaso(sesion.dialogos, QStringLiteral("GrabaDfg"),
                 [&] { return rs.Update() ? ErrorEjecucion{} : sesion.db.gCnn().UltimoError(); });
    sesion.db.CierraRecordset(rs);
}

void CargarConfiguracion(Sesion& sesion, const QString&) {
    sesion.gTablaParametros = QStringLiteral("ta_configuracion");
    sesion.gCantidadDecimales = LeerParametro(sesion, QStringLiteral("CantidadDecimales"));
    sesion.gColorFondoFoco = ColorDeParametro(sesion, QStringLiteral("CFondo"));
    if (sesion.gColorFondoFoco == 0)
        sesion.gColorFondoFoco = 0xFFFF00;
    sesion.gColorLetraFoco = ColorDeParametro(sesion, QStringLiteral("CLetra"));
}

bool BuscarCuenta(Sesion& sesion, QString& codigo, Recordset* rs, bool soloLectura,
                  bool& porCodigoOpcional) {
    Recordset propio;
    Recordset& destino = rs ? *rs : propio;
    // Read-only searches use cursor 0 and lock 1. Editable ones use 2 and 3, so a caller passing
    // `rs` can update the row.
    const int cursor = soloLectura ? 0 : 2;
    const int bloqueo = soloLectura ? 1 : 3;
    const auto buscar = [&](bool porOpcional) {
        QString sentencia =
            QStringLiteral("SELECT * FROM MA_CUENTAS WHERE ") +
            (porOpcional ? QStringLiteral("CodigoOpcional") : QStringLiteral("Codigo")) +
            QStringLiteral(" =  '") + LiteralSql::Comillas(codigo) + QLatin1Char('\'');
        sesion.db.AbrirRecordset(sentencia, destino, nullptr, cursor, bloqueo);
        return destino.State() == 1 && !destino.Eof();
    };
    // The column the flag names is tried first, then the other. The flag is only ever raised: with
    // it false and "X1" existing only as an optional code, the second search matches, `codigo`
    // becomes that row's main code and the flag becomes true.
    bool encontrada = buscar(porCodigoOpcional);
    if (!encontrada) {
        const bool segundaPorOpcional = !porCodigoOpcional;
        encontrada = buscar(segundaPorOpcional);
        if (encontrada && segundaPorOpcional)
            porCodigoOpcional = true;
    }
    if (encontrada)
        codigo = Corvane2::ValorCampo(destino.Valor(QStringLiteral("Codigo")));
    // A caller's recordset stays open, on the found row or past the end; only the local one is
    // closed.
    if (!rs)
        sesion.db.CierraRecordset(propio);
    return encontrada;
}

int DecimalesDelSistema() {
    // The C library knows the locale's monetary digits; Qt does not expose them.
    const char* anterior = std::setlocale(LC_MONETARY, nullptr);
    const std::string guardado = anterior ? anterior : "C";
    std::setlocale(LC_MONETARY, "");
    const lconv* datos = std::localeconv();
    int digitos = datos ? datos->frac_digits : CHAR_MAX;
    std::setlocale(LC_MONETARY, guardado.c_str());
    // CHAR_MAX, which the C library returns when the locale gives no value, falls back to 2, as
    // does any count above 8.
    if (digitos < 0 || digitos > 8)
        digitos = 2;
    return digitos;
}

QString FormatearNumero(const Sesion& sesion, const QString& importe, int decimales) {
    if (decimales == -3)
        return importe;
    // With -1 the company setting is used and then goes through the same cases: a setting of 0
    // gives the workstation's count, and -2 gives none.
    int d = decimales == -1
                ? static_cast<int>(Corvane2::ValorNumerico(sesion.gCantidadDecimales).ADouble())
                : decimales;
    if (d == 0)
        d = DecimalesDelSistema();
    else if (d == -2)
        d = 0;
    if (d < 0)
        d = 0;
    const QChar separador = Corvane2::SeparadorDecimal();
    const Moneda monto = Corvane2::ValorNumerico(importe);
    // Moneda is asked for at most four places, and further places are padded with zeros. With d =
    // 6 it is asked for four and "00" is appended.
    QString texto = monto.TextoFijo(std::min(d, 4), separador);
    if (d > 4)
        texto += QString(d - 4, QLatin1Char('0'));
    return texto;
}

int PeriodoDeFecha(Sesion& sesion, const QString& fecha) {
    const QString f = LiteralSql::Comillas(fecha);
    QString sentencia = QStringLiteral("Select * from MV_EJERCICIOS where [FECHA DESDE] <= '") + f +
                        QStringLiteral("' and [FECHA HASTA] >= '") + f + QLatin1Char('\'');
    Recordset rs;
    sesion.db.AbrirRecordset(sentencia, rs);
    int periodo = 0;
    if (rs.State() == 1 && !rs.Eof())
        periodo = static_cast<int>(
            Corvane2::ValorNumerico(Corvane2::ValorCampo(rs.Valor(QStringLiteral("Periodo"))))
                .ADouble());
    sesion.db.CierraRecordset(rs);
    return periodo;
}

} // namespace ModGlobal
