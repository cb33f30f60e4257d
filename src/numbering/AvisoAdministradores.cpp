/*
 * Writes internal notices into MV_AGENDAMEMO. PrepararMemo builds the sender, the shortened
 * subject and message and a timestamp once. GrabarMemo then inserts one row for each recipient.
 * With agenda SISTEMA and recipient ADMIN, the recipients are the Nombre values of the Ta_Usuarios
 * rows with Administrador = 1; otherwise only the recipient given. When that user query does not
 * open, no memo is written.
 */
#include "AvisoAdministradores.h"

#include "Corvane2.h"
#include "FormatosFecha.h"
#include "Recordset.h"
#include "Sesion.h"

namespace {

// The message is cut to 250 characters plus "..." and the subject to 47 plus "...", both only when
// longer than these limits.
constexpr qsizetype LargoMensaje = 255;
constexpr qsizetype LargoAsunto = 50;

// Longer text keeps room for "..." within the column's width.
QString Recortado(const QString& texto, qsizetype largo, qsizetype conservado) {
    // For example, a 300-character message with largo 255 and conservado 250 becomes 250
    // characters plus "...", 253 in all. A 60-character subject with 50 and 47 becomes exactly 50.
    if (texto.size() <= largo)
        return texto;
    return texto.left(conservado) + QStringLiteral("...");
}

// One notice, prepared once so that every administrator gets the same text
// and the same date.
struct Memo {
    QString Remitente;
    QString Agenda;
    QString Asunto;
    QString Mensaje;
    QString Fecha;
};

Memo PrepararMemo(const Sesion& sesion, const QString& agenda, const QString& asunto,
                  const QString& mensaje) {
    Memo memo;
    memo.Remitente =
        sesion.gUsuarioLogeado.isEmpty() ? QStringLiteral("TESSALINE") : sesion.gUsuarioLogeado;
    memo.Agenda = agenda;
    // A comma would split the memo in the suite's agenda list.
    memo.Mensaje = Recortado(
        Corvane2::ReemplazarTexto(mensaje.trimmed(), QStringLiteral(","), QStringLiteral(".")),
        LargoMensaje, LargoMensaje - 5);
    // Commas in the subject are removed, while those in the message become periods. Both texts are
    // trimmed before this and cut afterwards, so the length check counts the text already changed.
    memo.Asunto = Recortado(Corvane2::QuitarTexto(asunto.trimmed(), QStringLiteral(",")),
                            LargoAsunto, LargoAsunto - 3);
    // The timestamp is formatted once here, so every administrator's row shares the same date, and
    // any comma the format produces is stripped.
    memo.Fecha = Corvane2::QuitarTexto(
        AplicarFormato(QDateTime::currentDateTime(), FormatoFechaHora()).trimmed(),
        QStringLiteral(","));
    return memo;
}

void GrabarMemo(Sesion& sesion, const Memo& memo, const QString& destinatario) {
    DB_Dll& db = sesion.db;
    // The single quote passed as the delimiter to each SQLValue call below.
    const QString texto = QStringLiteral("'");
    // The sender goes into NombreAgenda and the agenda into De, as the suite's
    // agenda reads them.
    db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO MV_AGENDAMEMO (") +
                          QStringLiteral("NombreAgenda,De,Para,Fecha,Asunto,Mensaje) values (") +
                          db.SQLValue(memo.Remitente, texto) + QLatin1Char(',') +
                          db.SQLValue(memo.Agenda, texto) + QLatin1Char(',') +
                          db.SQLValue(destinatario, texto) + QStringLiteral(",'") + memo.Fecha +
                          QStringLiteral("',") + db.SQLValue(memo.Asunto, texto) +
                          QLatin1Char(',') + db.SQLValue(memo.Mensaje, texto) + QLatin1Char(')'));
}

// Both names are compared ignoring letter case, so "sistema"/"admin" also send to every
// administrator.
bool EsAvisoATodos(const QString& agenda, const QString& destinatario) {
    return agenda.compare(QStringLiteral("SISTEMA"), Qt::CaseInsensitive) == 0 &&
           destinatario.compare(QStringLiteral("ADMIN"), Qt::CaseInsensitive) == 0;
}

} // namespace

void AvisoAdministradores(Sesion& sesion, const QString& agenda, const QString& destinatario,
                          const QString& asunto, const QString& mensaje) {
    const Memo memo = PrepararMemo(sesion, agenda, asunto, mensaje);
    if (!EsAvisoATodos(agenda, destinatario)) {
        GrabarMemo(sesion, memo, destinatario);
        return;
    }
    Recordset administradores;
    sesion.db.AbrirRecordset(QStringLiteral("Select * from Ta_Usuarios where Administrador = 1"),
                             administradores);
    // A recordset that did not open ends the call without writing and without closing it.
    if (administradores.State() == 0)
        return;
    // Every administrator row gets an insert of the same prepared memo.
    for (; !administradores.Eof(); administradores.MoveNext())
        GrabarMemo(sesion, memo,
                   Corvane2::ValorCampo(administradores.Valor(QStringLiteral("Nombre"))));
    sesion.db.CierraRecordset(administradores);
}
