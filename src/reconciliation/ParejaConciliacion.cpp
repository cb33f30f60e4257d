#include "ParejaConciliacion.h"

#include "Corvane2.h"
#include "DB_Dll.h"
#include "FechasConciliacion.h"

namespace ParejaConciliacion {

namespace {

bool HuboError(DB_Dll& db) {
    return db.gCnn().Errors.Count() > 0;
}

// The key of the detail row just written. On a server another station may
// commit a detail row of its own between the insert and this read: only a
// row with this one's contents can be it.
QString UltimoDetalle(DB_Dll& db, const QString& contenido) {
    Recordset rs;
    db.AbrirRecordset(
        QStringLiteral("SELECT MAX(ID) AS ID FROM V_MV_TARJETASCON_DET WHERE ") + contenido, rs);
    QString detalle;
    if (rs.State() != 0 && !rs.Eof())
        detalle = Corvane2::ValorCampo(rs.Valor(QStringLiteral("ID")));
    db.CierraRecordset(rs);
    return detalle;
}

// The IDs among `ids` that the update did not take: paired by another
// station (they no longer point at this detail row).
QStringList NoMarcados(DB_Dll& db, const QString& detalle, const QStringList& ids) {
    Recordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT ID FROM V_MV_TARJETAS WHERE ID IN (") +
                          ids.join(QLatin1Char(',')) + QStringLiteral(") AND CONCILIADOCON = ") +
                          detalle,
                      rs);
    QStringList marcados;
    for (; rs.State() != 0 && !rs.Eof(); rs.MoveNext())
        marcados << Corvane2::ValorCampo(rs.Valor(0)).trimmed();
    db.CierraRecordset(rs);
    QStringList tomados;
    for (const QString& id : ids)
        if (!marcados.contains(id.trimmed()))
            tomados << id;
    return tomados;
}

// False when a statement failed; the movements not taken go to `tomados`.
bool Marcar(DB_Dll& db, const QString& detalle, const QStringList& ids, Forma forma,
            QStringList& tomados) {
    const QString ahora = Ahora();
    long afectados = 0;
    if (forma == Forma::Automatica) {
        QString sentencia = QStringLiteral("UPDATE V_MV_TARJETAS SET CONCILIACION  = 1, "
                                           "FhConciliacion = '") +
                            ahora + QStringLiteral("', CONCILIADOCON=") + detalle +
                            QStringLiteral(" WHERE (ID = ") +
                            ids.join(QStringLiteral(" OR ID = ")) + QStringLiteral(") AND ") +
                            CondicionAbierto();
        db.EjecutaConsultaSQL(sentencia, afectados);
        if (HuboError(db))
            return false;
        if (afectados != ids.size())
            tomados = NoMarcados(db, detalle, ids);
        return !HuboError(db);
    }
    // The movements are locked first: on a server a statement that waited
    // for another station's commit re-reads the movement but not the detail
    // rows of its condition, and would take a movement just paired there.
    db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_MV_TARJETAS SET CONCILIADOCON = CONCILIADOCON "
                                         "WHERE ID IN (") +
                          ids.join(QLatin1Char(',')) + QLatin1Char(')'));
    if (HuboError(db))
        return false;
    for (const QString& id : ids) {
        QString sentencia = QStringLiteral("UPDATE V_MV_TARJETAS SET CONCILIADOCON=") + detalle +
                            QStringLiteral(" ,CONCILIACION=1,FhConciliacion = '") + ahora +
                            QStringLiteral("' WHERE ID =") + id + QStringLiteral(" AND ") +
                            CondicionLibre();
        db.EjecutaConsultaSQL(sentencia, afectados);
        if (HuboError(db))
            return false;
        if (afectados != 1)
            tomados << id;
    }
    return true;
}

} // namespace

QString Ahora() {
    // Written with every pair, while its text changes once a minute (zone
    // offsets are whole minutes, so a minute of the clock is one of the text).
    static qint64 minuto = -1;
    static QString texto;
    const qint64 ahora = QDateTime::currentMSecsSinceEpoch() / 60000;
    if (ahora != minuto) {
        texto = FechasConciliacion::MarcaDeTiempo();
        minuto = ahora;
    }
    return texto;
}

QString CondicionAbierto() {
    return QStringLiteral("(CONCILIACION=0 OR CONCILIACION IS NULL OR CONCILIACION=2)");
}

QString CondicionLibre() {
    return QStringLiteral("(CONCILIACION=0 OR CONCILIACION IS NULL OR CONCILIACION=2 OR NOT "
                          "EXISTS (SELECT ID FROM V_MV_TARJETASCON_DET WHERE "
                          "V_MV_TARJETASCON_DET.ID = V_MV_TARJETAS.CONCILIADOCON))");
}

Resultado Grabar(DB_Dll& db, long numero, int secuencia, const QStringList& izquierda,
                 const QStringList& derecha, Forma forma) {
    const QString izq = izquierda.join(QLatin1Char('|'));
    const QString der = derecha.join(QLatin1Char('|'));
    db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO V_MV_TARJETASCON_DET "
                                         "(IDCONC,SECUENCIA,IZQUIERDA,DERECHA) VALUES(") +
                          QString::number(numero) + QLatin1Char(',') + QString::number(secuencia) +
                          QStringLiteral(",'") + izq + QStringLiteral("','") + der +
                          QStringLiteral("')"));
    if (HuboError(db))
        return {};
    Resultado resultado;
    const QString detalle = UltimoDetalle(
        db, QStringLiteral("IDCONC = %1 AND SECUENCIA = %2 AND IZQUIERDA = '%3' AND DERECHA = '%4'")
                .arg(numero)
                .arg(secuencia)
                .arg(izq, der));
    if (detalle.isEmpty())
        return {};
    if (!Marcar(db, detalle, izquierda + derecha, forma, resultado.Tomados))
        return {};
    resultado.Detalle = detalle;
    return resultado;
}

QString DetalleDelGrupo(DB_Dll& db, long numero, int secuencia) {
    Recordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT ID FROM V_MV_TARJETASCON_DET WHERE IDCONC = ") +
                          QString::number(numero) + QStringLiteral(" AND SECUENCIA = ") +
                          QString::number(secuencia),
                      rs);
    QString detalle;
    if (rs.State() != 0 && !rs.Eof())
        detalle = Corvane2::ValorCampo(rs.Valor(QStringLiteral("ID")));
    db.CierraRecordset(rs);
    return detalle;
}

bool Deshacer(DB_Dll& db, long numero, int secuencia, const QStringList& ids, QStringList& ajenos) {
    const QString detalle = DetalleDelGrupo(db, numero, secuencia);
    // Only while the movement is still this group's (or its row is gone): a
    // station that undid the group and paired the movement anew since the
    // lists were loaded keeps its pairing.
    const QString sigueEnElGrupo =
        QStringLiteral(" AND (") +
        (detalle.isEmpty()
             ? QString()
             : QStringLiteral("CONCILIADOCON = ") + detalle + QStringLiteral(" OR ")) +
        QStringLiteral("NOT EXISTS (SELECT ID FROM V_MV_TARJETASCON_DET WHERE "
                       "V_MV_TARJETASCON_DET.ID = V_MV_TARJETAS.CONCILIADOCON))");
    for (const QString& id : ids) {
        QString sentencia =
            QStringLiteral(
                "UPDATE V_MV_TARJETAS SET CONCILIACION = 0, CONCILIADOCON=0 WHERE ID = ") +
            id + sigueEnElGrupo;
        long afectados = 0;
        db.EjecutaConsultaSQL(sentencia, afectados);
        if (HuboError(db))
            return false;
        if (afectados != 1)
            ajenos << id;
    }
    if (!detalle.isEmpty()) {
        // Partners not on screen must not keep pointing at a row that is gone.
        db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_MV_TARJETAS SET CONCILIACION = 0, "
                                             "CONCILIADOCON=0 WHERE CONCILIADOCON = ") +
                              detalle);
        if (HuboError(db))
            return false;
    }
    db.EjecutaConsultaSQL(QStringLiteral("DELETE V_MV_TARJETASCON_DET WHERE SECUENCIA = ") +
                          QString::number(secuencia) + QStringLiteral(" AND IDCONC = ") +
                          QString::number(numero));
    return !HuboError(db);
}

} // namespace ParejaConciliacion
