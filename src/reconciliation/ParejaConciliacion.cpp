#include "ParejaConciliacion.h"

#include "Corvane2.h"
#include "DB_Dll.h"
#include "FechasConciliacion.h"

namespace ParejaConciliacion {

namespace {

bool HuboError(DB_Dll& db) {
    return db.gCnn().Errors.Count() > 0;
}

QString UltimoDetalle(DB_Dll& db) {
    Recordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT MAX(ID) AS ID FROM V_MV_TARJETASCON_DET"), rs);
    QString detalle;
    if (rs.State() != 0 && !rs.Eof())
        detalle = Corvane2::ValorCampo(rs.Valor(QStringLiteral("ID")));
    db.CierraRecordset(rs);
    return detalle;
}

bool Marcar(DB_Dll& db, const QString& detalle, const QStringList& ids, Forma forma) {
    const QString ahora = Ahora();
    if (forma == Forma::Automatica) {
        db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_MV_TARJETAS SET CONCILIACION  = 1, "
                                             "FhConciliacion = '") +
                              ahora + QStringLiteral("', CONCILIADOCON=") + detalle +
                              QStringLiteral(" WHERE ID = ") +
                              ids.join(QStringLiteral(" OR ID = ")));
        return !HuboError(db);
    }
    for (const QString& id : ids) {
        db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_MV_TARJETAS SET CONCILIADOCON=") + detalle +
                              QStringLiteral(" ,CONCILIACION=1,FhConciliacion = '") + ahora +
                              QStringLiteral("' WHERE ID =") + id);
        if (HuboError(db))
            return false;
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

QString Grabar(DB_Dll& db, long numero, int secuencia, const QStringList& izquierda,
               const QStringList& derecha, Forma forma) {
    db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO V_MV_TARJETASCON_DET "
                                         "(IDCONC,SECUENCIA,IZQUIERDA,DERECHA) VALUES(") +
                          QString::number(numero) + QLatin1Char(',') + QString::number(secuencia) +
                          QStringLiteral(",'") + izquierda.join(QLatin1Char('|')) +
                          QStringLiteral("','") + derecha.join(QLatin1Char('|')) +
                          QStringLiteral("')"));
    if (HuboError(db))
        return {};
    const QString detalle = UltimoDetalle(db);
    if (detalle.isEmpty())
        return {};
    if (Marcar(db, detalle, izquierda + derecha, forma))
        return detalle;
    db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_MV_TARJETAS SET CONCILIACION = 0, "
                                         "CONCILIADOCON=0 WHERE CONCILIADOCON = ") +
                          detalle);
    db.EjecutaConsultaSQL(QStringLiteral("DELETE V_MV_TARJETASCON_DET WHERE ID = ") + detalle);
    return {};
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

bool Deshacer(DB_Dll& db, long numero, int secuencia, const QStringList& ids) {
    const QString detalle = DetalleDelGrupo(db, numero, secuencia);
    for (const QString& id : ids) {
        db.EjecutaConsultaSQL(
            QStringLiteral(
                "UPDATE V_MV_TARJETAS SET CONCILIACION = 0, CONCILIADOCON=0 WHERE ID = ") +
            id);
        if (HuboError(db))
            return false;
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
