/*
 * Reads one recordset in two passes: first the distinct CONCILIADOCON ids are gathered and their
 * detail rows fetched in batches into a hash, then each movement becomes a FilaConciliacion whose
 * group is looked up in that hash. A progress dialog runs through the second pass, and the list is
 * totalled whether the pass ends or is stopped.
 */
#include "CargadorLista.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <QStringList>
#include <utility>

#include "Corvane2.h"
#include "DB_Dll.h"
#include "Sesion.h"
#include "Vb.h"

namespace {

const QString TituloCarga = QStringLiteral("Cargando Datos");
// IDs per look-up of detail rows; well under any engine's statement limits.
constexpr int IdsPorConsulta = 500;

struct Detalle {
    long Conciliacion = 0;
    QString Secuencia;
};

QStringList IdsDeDetalle(Recordset& rs) {
    QStringList ids;
    QSet<qlonglong> vistos;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const qlonglong id =
            Corvane2::ValorNumerico(Corvane2::ValorCampo(rs.Valor(QStringLiteral("CONCILIADOCON"))))
                .Diezmilesimos() /
            10000;
        if (id > 0 && !vistos.contains(id)) {
            vistos.insert(id);
            ids << QString::number(id);
        }
    }
    // Rewinds for Cargar's pass, but only when there are rows.
    if (rs.RecordCount() > 0)
        rs.MoveFirst();
    return ids;
}

// The detail rows the movements point at, read in a few statements rather
// than two look-ups per listed row.
QHash<QString, Detalle> LeerDetalles(DB_Dll& db, const QStringList& ids) {
    QHash<QString, Detalle> detalles;
    // Each statement takes at most IdsPorConsulta ids, so 1,200 ids make three statements of 500,
    // 500 and 200; with no ids the loop never runs and no statement with an empty IN list is sent.
    for (qsizetype desde = 0; desde < ids.size(); desde += IdsPorConsulta) {
        const QStringList tramo = ids.mid(desde, IdsPorConsulta);
        Recordset rs;
        db.AbrirRecordset(QStringLiteral("SELECT ID, IDCONC, SECUENCIA FROM V_MV_TARJETASCON_DET "
                                         "WHERE ID IN (") +
                              tramo.join(QLatin1Char(',')) + QLatin1Char(')'),
                          rs);
        // A statement that did not open leaves State 0 and adds nothing; a repeated ID overwrites
        // the earlier entry in the hash.
        while (rs.State() != 0 && !rs.Eof()) {
            Detalle detalle;
            detalle.Secuencia =
                Corvane2::ValorCampo(rs.Valor(QStringLiteral("SECUENCIA"))).trimmed();
            detalle.Conciliacion = static_cast<long>(
                Corvane2::ValorNumerico(Corvane2::ValorCampo(rs.Valor(QStringLiteral("IDCONC"))))
                    .Diezmilesimos() /
                10000);
            // Keyed by the ID text as the view returns it; Cargar looks it up with the trimmed
            // CONCILIADOCON text, so both must print the same way.
            detalles.insert(Corvane2::ValorCampo(rs.Valor(QStringLiteral("ID"))), detalle);
            rs.MoveNext();
        }
        db.CierraRecordset(rs);
    }
    return detalles;
}

} // namespace

CargadorLista::CargadorLista(Sesion& sesion) : sesion_(sesion) {}

// Grouping is inserted by hand into the fixed two-decimal text: -1234567.891 rounds to
// "-1234567.89", the sign is removed, "1234567" gets separators at positions 4 and then 1 to give
// "1,234,567", and the sign and local decimal point are put back.
QString CargadorLista::ImporteDeLista(const QString& valor) {
    const Moneda importe = Corvane2::ValorNumerico(valor).Redondeada(2);
    const QLocale local;
    QString texto = importe.TextoFijo(2, QLatin1Char('.'));
    const bool negativo = texto.startsWith(QLatin1Char('-'));
    if (negativo)
        texto.remove(0, 1);
    const qsizetype punto = texto.indexOf(QLatin1Char('.'));
    QString entero = texto.left(punto);
    for (qsizetype p = entero.size() - 3; p > 0; p -= 3)
        entero.insert(p, local.groupSeparator());
    texto = (negativo ? QStringLiteral("-") : QString()) + entero + local.decimalPoint() +
            texto.mid(punto + 1);
    return Corvane2::AnchoFijo(texto, 14);
}

// Progress is deactivated while the question is asked; on No it stays that way and Cargar rebuilds
// the dialog, while on Yes the dialog is closed here, which is why Cargar does not close it again
// after a stop.
bool CargadorLista::Abortar() {
    Dialogos& dialogos = sesion_.dialogos;
    dialogos.ActivarProgreso(false);
    if (dialogos.Mensaje(QStringLiteral("Realmente desea Abortar el Proceso"),
                         Vb::SiNo | Vb::Pregunta, QStringLiteral("Aviso al operador")) != Vb::Si)
        return false;
    dialogos.Mensaje(
        QStringLiteral("Los datos que se mostrarán serán los generados hasta el momento"),
        Vb::OkSolo | Vb::Exclamacion, QStringLiteral("Aviso al Operador!!!"));
    dialogos.CerrarProgreso();
    return true;
}

bool CargadorLista::Cargar(const QString& sentencia, long numero, ListaConciliacion& lista) {
    DB_Dll& db = sesion_.db;
    Dialogos& dialogos = sesion_.dialogos;
    Recordset rs;
    db.AbrirRecordset(sentencia, rs);
    dialogos.MostrarProgreso(TituloCarga, true);
    // A statement that did not open counts as a complete load: the list is neither filled nor
    // totalled.
    if (rs.State() == 0) {
        dialogos.CerrarProgreso();
        return true;
    }
    // IdsDeDetalle leaves the recordset rewound, so the loop below starts at its first row.
    const QHash<QString, Detalle> detalles = LeerDetalles(db, IdsDeDetalle(rs));
    const QString campos[] = {
        QStringLiteral("FechaHora"), QStringLiteral("nrosocio"), QStringLiteral("nrocupon"),
        QStringLiteral("Autorizo"),  QStringLiteral("Importe"),  QStringLiteral("nrolote"),
        QStringLiteral("Unegocio"),  QStringLiteral("ID"),       QStringLiteral("CONCILIADOCON")};
    // Columns are resolved once; indices[k] follows campos[k], so indices[8] is CONCILIADOCON.
    int indices[std::size(campos)];
    for (std::size_t c = 0; c < std::size(campos); ++c)
        indices[c] = rs.IndiceCampo(campos[c]);
    bool completa = true;
    int agregadas = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString fecha = Corvane2::ValorCampo(rs.Valor(indices[0]));
        const QString socio = Corvane2::ValorCampo(rs.Valor(indices[1]));
        bool cancelar = false;
        dialogos.AvanzarProgreso(cancelar, fecha, socio, QString::number(agregadas));
        if (cancelar) {
            if (Abortar()) {
                completa = false;
                break;
            }
            // After a declined stop the dialog is rebuilt, shown with the current row and only
            // then reactivated; the cancel flag from that redraw is ignored.
            dialogos.CerrarProgreso();
            dialogos.MostrarProgreso(TituloCarga, true);
            bool ignorado = false;
            dialogos.AvanzarProgreso(ignorado, fecha, socio, QString::number(agregadas));
            dialogos.ActivarProgreso(true);
        }
        dialogos.ProcesarEventos();
        const QString conciliadoCon = Corvane2::ValorCampo(rs.Valor(indices[8]));
        // A CONCILIADOCON with no detail row, or whose detail has an empty SECUENCIA, gives a free
        // row; a row grouped under another reconciliation is skipped and is not counted in
        // agregadas.
        const auto detalle = detalles.constFind(conciliadoCon.trimmed());
        const bool conGrupo = detalle != detalles.cend() && !detalle->Secuencia.isEmpty();
        if (conGrupo && detalle->Conciliacion != numero)
            continue;
        FilaConciliacion fila;
        // The group is SECUENCIA truncated to a whole number: "3" gives 30000 ten-thousandths and
        // therefore group 3.
        fila.FijarGrupo(
            conGrupo ? static_cast<int>(
                           Corvane2::ValorNumerico(detalle->Secuencia).Diezmilesimos() / 10000)
                     : GrupoLibre);
        fila.Celdas[ListaConciliacion::ColFecha] = fecha;
        fila.Celdas[ListaConciliacion::ColSocio] = socio;
        fila.Celdas[ListaConciliacion::ColCupon] = Corvane2::ValorCampo(rs.Valor(indices[2]));
        fila.Celdas[ListaConciliacion::ColAutorizacion] =
            Corvane2::ValorCampo(rs.Valor(indices[3]));
        fila.Celdas[ListaConciliacion::ColImporte] =
            ImporteDeLista(Corvane2::ValorCampo(rs.Valor(indices[4])));
        fila.Celdas[ListaConciliacion::ColLote] = Corvane2::ValorCampo(rs.Valor(indices[5]));
        fila.Celdas[ListaConciliacion::ColUNegocio] = Corvane2::ValorCampo(rs.Valor(indices[6]));
        fila.Celdas[ListaConciliacion::ColId] = Corvane2::ValorCampo(rs.Valor(indices[7]));
        fila.Celdas[ListaConciliacion::ColConciliadoCon] = conciliadoCon;
        // Read back from the cell text that was just formatted, not from the raw field.
        fila.Importe = Corvane2::ValorNumerico(fila.Celdas[ListaConciliacion::ColImporte]);
        // Checked whenever CONCILIADOCON is above zero, even when it names no detail row.
        fila.Marcada = Corvane2::ValorNumerico(conciliadoCon) > Moneda();
        lista.Filas.push_back(std::move(fila));
        ++agregadas;
    }
    // After a confirmed stop, Abortar has already closed the dialog.
    if (completa)
        dialogos.CerrarProgreso();
    db.CierraRecordset(rs);
    lista.Totalizar();
    return completa;
}
