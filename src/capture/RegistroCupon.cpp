/*
 * Reads one card coupon from V_MV_TARJETAS together with its accounting entry in MV_ASIENTOS,
 * lists the business units the operator may pick, and writes the coupon back as one batch of SQL
 * text. Cargar gives the DatosCupon that BuscarAsiento then uses: its voucher reference, account,
 * unit and amount locate the entry's month and number. Grabar passes those two numbers to Lote, so
 * that saving an edited coupon also removes that entry before it updates the row. Every statement
 * is built as text and run through the session's database object. The batch opens the transaction,
 * and Grabar commits it or rolls it back according to the connection's error list.
 */
#include "RegistroCupon.h"

#include "Corvane2.h"
#include "LiteralSql.h"
#include "Recordset.h"
#include "ReglasCupon.h"
#include "Sesion.h"

namespace {

// Every text value passes through here before it is placed between a statement's single quotes.
QString Lit(const QString& valor) {
    return LiteralSql::Comillas(valor);
}

// Reads one column of the current row by name and turns it into text with Corvane2::ValorCampo;
// every column read in this file goes through it.
QString Campo(const Recordset& rs, const char* nombre) {
    return Corvane2::ValorCampo(rs.Valor(QLatin1String(nombre)));
}

// Numbers written into statements always carry a point, whatever the
// workstation's separator, so that a decimal comma cannot split a value list.
QString NumeroSql(const QString& texto) {
    return Corvane2::ValorNumerico(texto).Texto(QLatin1Char('.'));
}

// Accepts only a text that, once trimmed, parses as a 64-bit integer. Cargar appends the ID to its
// WHERE clause without quotes, so "12" passes, while "" or "12a" gives nothing and no query is
// run.
bool EsNumeroDeFila(const QString& id) {
    bool ok = false;
    id.trimmed().toLongLong(&ok);
    return ok;
}

// The moment as it was checked, day first with a four-digit year, so that
// the stored value is the one the operator saw accepted.
QString FechaHora(const QString& fecha, const QString& hora) {
    // When either part cannot be read, the two raw texts are joined by a blank and stored as
    // typed. Otherwise the hour is normalised: "9:05" read with H:mm is stored as "09:05:00".
    const QDate dia = Corvane2::LeerFecha(fecha.trimmed());
    const QTime momento = ReglasCupon::LeerHora(hora);
    if (!dia.isValid() || !momento.isValid())
        return fecha + QLatin1Char(' ') + hora;
    return dia.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
           momento.toString(QStringLiteral("HH:mm:ss"));
}

// The entry number is held as a double but compared as an integer in SQL; the cast drops any
// fraction, so 15.0 becomes "15".
QString TextoEntero(double valor) {
    return QString::number(static_cast<qint64>(valor));
}

} // namespace

std::optional<DatosCupon> RegistroCupon::Cargar(const QString& id) {
    // Rejects a non-numeric ID before any query, which keeps the ID's text out of the statement.
    if (!EsNumeroDeFila(id))
        return std::nullopt;
    Recordset rs;
    sesion_.db.AbrirRecordset(
        QStringLiteral("SELECT * FROM V_MV_TARJETAS WHERE ID =") + id.trimmed(), rs);
    // A recordset whose State() is 0 counts as not opened and is treated like an empty result.
    if (rs.State() == 0 || rs.Eof()) {
        sesion_.db.CierraRecordset(rs);
        return std::nullopt;
    }
    DatosCupon c;
    c.Cuenta = Campo(rs, "Cuenta");
    const QString fechaHora = Campo(rs, "FechaHora");
    // The stored value is split on the assumption that the date fills the first ten characters, as
    // in the dd/MM/yyyy form that saving writes, and that the hour follows it.
    c.Fecha = fechaHora.left(10).trimmed();
    c.Hora = fechaHora.mid(10).trimmed();
    // A coupon stored at midnight reads back without its hour, which the
    // hour field would then refuse.
    if (c.Hora.isEmpty() && !c.Fecha.isEmpty())
        c.Hora = QStringLiteral("00:00:00");
    c.Tarjeta = Campo(rs, "nrosocio");
    c.Cupon = Campo(rs, "nrocupon");
    c.Cuotas = Campo(rs, "Cuotas");
    c.Autorizacion = Campo(rs, "Autorizo");
    c.Observaciones = Campo(rs, "Observaciones");
    c.Lote = Campo(rs, "nrolote");
    c.Importe = Campo(rs, "Importe");
    // Any type other than "RTA", with letter case ignored, loads as "COBR", so an empty or unknown
    // type becomes a brand credit.
    c.Tipo = Campo(rs, "Tipo").compare(QStringLiteral("RTA"), Qt::CaseInsensitive) == 0
                 ? QStringLiteral("RTA")
                 : QStringLiteral("COBR");
    c.UNegocio = Campo(rs, "Unegocio");
    c.AstTC = Campo(rs, "AST_TC");
    // The reference is laid out as a 4-character branch, an 8-character number and a 1-letter
    // suffix. For example "0001" + "00001234" + "A" makes 13 characters. A shorter reference
    // leaves the later parts empty, because mid returns an empty string past the end.
    const QString referencia = Campo(rs, "AST_IDCOMPROBANTE");
    c.Sucursal = referencia.mid(0, 4);
    c.Numero = referencia.mid(4, 8);
    c.Letra = referencia.mid(12, 1);
    sesion_.db.CierraRecordset(rs);
    return c;
}

AsientoCupon RegistroCupon::BuscarAsiento(const DatosCupon& c) {
    // The prefix stops inside the quoted unit value, so that each of the two queries below can
    // close the quote and add its own tail.
    const QString inicio = QStringLiteral("Select * from mv_asientos where tc = '") + Lit(c.AstTC) +
                           QStringLiteral("' and sucursal = '") + Lit(c.Sucursal) +
                           QStringLiteral("' and numero = '") + Lit(c.Numero) +
                           QStringLiteral("' and letra = '") + Lit(c.Letra) +
                           QStringLiteral("' and cuenta = '") + Lit(c.Cuenta) +
                           QStringLiteral("' and unegocio = '") + Lit(c.UNegocio);
    Recordset rs;
    // The search tries the exact amount first and then drops it. Rows are ordered by secuencia, so
    // the fields are read from the lowest sequence of the first matching entry.
    sesion_.db.AbrirRecordset(inicio + QStringLiteral("' AND Importe = ") + NumeroSql(c.Importe) +
                                  QStringLiteral(" order by secuencia"),
                              rs);
    if (rs.State() == 0 || rs.Eof())
        sesion_.db.AbrirRecordset(inicio + QStringLiteral("' order by secuencia"), rs);
    AsientoCupon asiento;
    if (rs.State() == 0 || rs.Eof()) {
        sesion_.db.CierraRecordset(rs);
        return asiento;
    }
    // Month and entry number come from that first row and become the key for both the
    // counter-account lookup and the later removal in Lote.
    asiento.Encontrado = true;
    asiento.MesOperativo = static_cast<int>(Corvane2::ValorDoble(Campo(rs, "Mes_Operativo")));
    asiento.NumeroAsiento = Corvane2::ValorDoble(Campo(rs, "NUMERO ASIENTO"));
    sesion_.db.CierraRecordset(rs);
    // The counter-account is the line with SECUENCIA=2 of the same entry. Account and unit are not
    // part of this filter. When no such line exists, CuentaContra stays empty.
    sesion_.db.AbrirRecordset(
        QStringLiteral("SELECT CUENTA FROM MV_ASIENTOS WHERE TC='") + Lit(c.AstTC) +
            QStringLiteral("' AND SUCURSAL='") + Lit(c.Sucursal) +
            QStringLiteral("' AND NUMERO='") + Lit(c.Numero) + QStringLiteral("' AND LETRA='") +
            Lit(c.Letra) + QStringLiteral("' AND mes_operativo = ") +
            QString::number(asiento.MesOperativo) + QStringLiteral(" and  [numero asiento] = ") +
            TextoEntero(asiento.NumeroAsiento) + QStringLiteral(" and SECUENCIA=2"),
        rs);
    if (rs.State() != 0 && !rs.Eof())
        asiento.CuentaContra = Campo(rs, "CUENTA");
    sesion_.db.CierraRecordset(rs);
    return asiento;
}

// omitir holds the code of the first item, in the right-aligned width-4 form, so that the "A%"
// list below does not offer it a second time.
QStringList RegistroCupon::UNegocios(const QString& codigo) {
    QStringList items;
    QString omitir;
    const auto item = [](const Recordset& rs, const char* columnaCodigo) {
        return Corvane2::AjustarAncho(Campo(rs, columnaCodigo), 4) + QLatin1Char(' ') +
               Campo(rs, "descripcion");
    };
    Recordset rs;
    // With no code given, the first item is the unit tied in ta_usuarios to the logged-in user's
    // name.
    if (codigo.trimmed().isEmpty()) {
        sesion_.db.AbrirRecordset(
            QStringLiteral("Select unegocio,descripcion from ta_usuarios inner join "
                           "v_ta_unidadnegocio on unegocio = codigo where nombre = '") +
                Lit(sesion_.gUsuarioLogeado) + QLatin1Char('\''),
            rs);
        if (rs.State() != 0 && !rs.Eof()) {
            items << item(rs, "unegocio");
            omitir = Corvane2::AlinearDerecha(Campo(rs, "unegocio"), 4);
        }
    } else {
        const QString propio = Corvane2::AlinearDerecha(codigo, 4);
        sesion_.db.AbrirRecordset(
            QStringLiteral("Select * from v_ta_unidadnegocio  where codigo = '") + Lit(propio) +
                QLatin1Char('\''),
            rs);
        if (rs.State() != 0 && !rs.Eof()) {
            items << item(rs, "codigo");
            omitir = propio;
        }
    }
    sesion_.db.CierraRecordset(rs);
    sesion_.db.AbrirRecordset(
        QStringLiteral("Select * from v_ta_unidadnegocio where codigo like 'A%' order by codigo"),
        rs);
    // The comparison ignores letter case. When no first item was found, omitir is empty and no
    // unit is skipped.
    for (; rs.State() != 0 && !rs.Eof(); rs.MoveNext())
        if (Campo(rs, "Codigo").compare(omitir, Qt::CaseInsensitive) != 0)
            items << item(rs, "codigo");
    sesion_.db.CierraRecordset(rs);
    return items;
}

QString RegistroCupon::Lote(const DatosCupon& c, const QString& id, int mesOperativo,
                            double numeroAsiento) {
    const QString fechaHora = FechaHora(c.Fecha, c.Hora);
    // The amount is read once with ValorNumerico and then used by both the insert and the update.
    const QString importe = sesion_.db.SQLValue(
        QVariant::fromValue(Corvane2::ValorNumerico(c.Importe)), QStringLiteral("@"));
    // The window keeps no voucher reference: the coupon's is stored empty.
    const QString tc, sucursal, numero, letra;
    QStringList sentencias;
    // An empty or blank ID means a new coupon, so the batch holds a single INSERT.
    if (id.trimmed().isEmpty()) {
        sentencias << QStringLiteral(
                          "INSERT INTO V_MV_TARJETAS (CUENTA,FECHAHORA,NROSOCIO,NROCUPON,AUTORIZO,"
                          "CUOTAS,OBSERVACIONES,UNEGOCIO,NROLOTE,TIPO,IMPORTE,AST_TC,"
                          "AST_IDCOMPROBANTE) ") +
                          QStringLiteral("VALUES('") + Lit(c.Cuenta) + QStringLiteral("','") +
                          Lit(fechaHora) + QStringLiteral("','") + Lit(c.Tarjeta) +
                          QStringLiteral("','") + Lit(c.Cupon) + QStringLiteral("','") +
                          Lit(c.Autorizacion) + QStringLiteral("',") + NumeroSql(c.Cuotas) +
                          QStringLiteral(",'") + Lit(c.Observaciones) + QStringLiteral("','") +
                          Lit(c.UNegocio) + QStringLiteral("','") + Lit(c.Lote) +
                          QStringLiteral("','") + Lit(c.Tipo) + QStringLiteral("',") + importe +
                          QStringLiteral(",'") + Lit(tc) + QStringLiteral("','") +
                          Lit(sucursal + numero + letra) + QStringLiteral("')");
    } else {
        // Without an entry found when loading, the removal would name only the
        // empty voucher reference and reach every such line of the suite.
        if (numeroAsiento > 0)
            sentencias << QStringLiteral("DELETE MV_ASIENTOS WHERE TC='") + Lit(tc) +
                              QStringLiteral("' AND SUCURSAL='") + Lit(sucursal) +
                              QStringLiteral("' AND NUMERO='") + Lit(numero) +
                              QStringLiteral("' AND LETRA ='") + Lit(letra) +
                              QStringLiteral("' AND MES_OPERATIVO = ") +
                              QString::number(mesOperativo) +
                              QStringLiteral(" AND [NUMERO ASIENTO] = ") +
                              TextoEntero(numeroAsiento);
        // The row is chosen by the ID converted to an integer; a text that does not parse gives 0.
        sentencias << QStringLiteral("UPDATE V_MV_TARJETAS SET CUENTA='") + Lit(c.Cuenta) +
                          QStringLiteral("',FECHAHORA='") + Lit(fechaHora) +
                          QStringLiteral("', NROSOCIO='") + Lit(c.Tarjeta) +
                          QStringLiteral("', NROCUPON='") + Lit(c.Cupon) + QStringLiteral("', ") +
                          QStringLiteral("AUTORIZO='") + Lit(c.Autorizacion) +
                          QStringLiteral("', CUOTAS=") + NumeroSql(c.Cuotas) +
                          QStringLiteral(", OBSERVACIONES ='") + Lit(c.Observaciones) +
                          QStringLiteral("', UNEGOCIO ='") + Lit(c.UNegocio) +
                          QStringLiteral("', NROLOTE ='") + Lit(c.Lote) +
                          QStringLiteral("', TIPO ='") + Lit(c.Tipo) +
                          QStringLiteral("', IMPORTE = ") + importe + QStringLiteral(", AST_TC='") +
                          Lit(tc) + QStringLiteral("', AST_IDCOMPROBANTE='") +
                          Lit(sucursal + numero + letra) + QStringLiteral("' WHERE ID = ") +
                          QString::number(id.trimmed().toLongLong());
    }
    // The batch opens the transaction but never closes it. Its statements follow one per line,
    // separated by CRLF, and Grabar must send COMMIT or ROLLBACK afterwards.
    QString lote = QStringLiteral("BEGIN TRANSACTION\r\n");
    for (const QString& s : sentencias)
        lote += s + QStringLiteral("\r\n");
    return lote;
}

ResultadoGrabacion RegistroCupon::Grabar(const DatosCupon& cupon, const QString& id,
                                         int mesOperativo, double numeroAsiento,
                                         QString& descripcion) {
    // The whole batch goes in one call. Whatever it leaves in the connection's error list decides
    // the outcome.
    DB_Dll& db = sesion_.db;
    db.EjecutaConsultaSQL(Lote(cupon, id, mesOperativo, numeroAsiento));
    const ColeccionErrores& errores = db.gCnn().Errors;
    // Only the first error is reported. Its native code tells a duplicate key apart from any other
    // failure, so the caller can treat a repeated coupon separately.
    if (errores.Count() > 0) {
        descripcion = errores.Primero().Description;
        const long nativo = errores.Primero().NativeError;
        db.EjecutaConsultaSQL(QStringLiteral("ROLLBACK TRANSACTION"));
        return nativo == CodigoNativo::ClaveDuplicada ? ResultadoGrabacion::Duplicado
                                                      : ResultadoGrabacion::Fallido;
    }
    db.EjecutaConsultaSQL(QStringLiteral("COMMIT TRANSACTION"));
    // A commit that fails (a lost database) must not be taken for a save.
    if (db.gCnn().Errors.Count() > 0) {
        descripcion = db.gCnn().Errors.Primero().Description;
        db.EjecutaConsultaSQL(QStringLiteral("ROLLBACK TRANSACTION"));
        return ResultadoGrabacion::Fallido;
    }
    return ResultadoGrabacion::Grabado;
}
