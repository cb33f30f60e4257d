#pragma once
// A session over a fresh test database, for the reconciliation tests: the
// statements this session sent, and small helpers to read results back.

#include <QStringList>

#include "Corvane2.h"
#include "SesionDePrueba.h"

struct SesionConciliacion : SesionDePrueba {
    SesionConciliacion() {
        sesion.gUsuarioLogeado = QStringLiteral("ANA");
        sesion.gCantidadDecimales = QStringLiteral("2");
    }

    bool Movimientos(const QString& filas) {
        return base.Cargar(QStringLiteral("V_MV_TARJETAS"), filas);
    }

    // One value of the first row, "<sin fila>" when there is none; read on
    // the test database's own connection, so it sees only committed work.
    QString Valor(const QString& consulta) {
        Recordset rs;
        if (!rs.Open(consulta, base.db->gCnn()) || rs.Eof())
            return QStringLiteral("<sin fila>");
        return Corvane2::ValorCampo(rs.Valor(0));
    }

    // Every row of a query, its fields joined by "|", rows joined by "; ".
    QString Filas(const QString& consulta) {
        return base.Filas(consulta).join(QStringLiteral("; "));
    }

    // State and partner detail of one movement: "CONCILIACION|CONCILIADOCON".
    QString Estado(int id) {
        return Filas(
            QStringLiteral("SELECT CONCILIACION, CONCILIADOCON FROM V_MV_TARJETAS WHERE ID = ") +
            QString::number(id));
    }

    // Every statement will succeed, but a deferred check makes the commit of
    // a transaction that wrote a detail row fail.
    bool ConfirmacionQueFalla() {
        return base.Nativo(
            QStringLiteral(
                "CREATE TABLE padre (id INTEGER PRIMARY KEY);"
                "CREATE TABLE hijo (p INTEGER REFERENCES padre(id) DEFERRABLE INITIALLY DEFERRED);"
                "CREATE TRIGGER huerfano AFTER INSERT ON V_MV_TARJETASCON_DET "
                "BEGIN INSERT INTO hijo VALUES (999); END;"),
            QStringLiteral(
                "CREATE TABLE padre (id integer PRIMARY KEY);"
                "CREATE TABLE hijo (p integer REFERENCES padre(id) DEFERRABLE INITIALLY DEFERRED);"
                "CREATE FUNCTION huerfano() RETURNS trigger LANGUAGE plpgsql AS "
                "$$ BEGIN INSERT INTO hijo VALUES (999); RETURN NEW; END $$;"
                "CREATE TRIGGER huerfano AFTER INSERT ON v_mv_tarjetascon_det FOR EACH ROW "
                "EXECUTE FUNCTION huerfano();"));
    }

    // Another station that pairs movement `id` (CONCILIACION 1, pointing at
    // detail `detalle`) the moment a detail row with `valor` in `columna`
    // (IZQUIERDA or DERECHA) is inserted: a trigger, undone with the
    // insert that fired it.
    bool OtraEstacionAlInsertarDetalle(const QString& columna, const QString& valor, int id,
                                       int detalle) {
        const QString nombre = QStringLiteral("otra_%1").arg(id);
        const QString marcar =
            QStringLiteral("UPDATE V_MV_TARJETAS SET CONCILIACION = 1, CONCILIADOCON = %1 WHERE "
                           "ID = %2;")
                .arg(detalle)
                .arg(id);
        return base.Nativo(
            QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON V_MV_TARJETASCON_DET WHEN NEW.%2 = "
                           "'%3' BEGIN %4 END;")
                .arg(nombre, columna, valor, marcar),
            QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$ BEGIN %2 RETURN NEW; END $$;"
                           "CREATE TRIGGER %1 AFTER INSERT ON v_mv_tarjetascon_det "
                           "FOR EACH ROW WHEN (NEW.%3 = '%4') EXECUTE FUNCTION %1();")
                .arg(nombre, marcar, columna.toLower(), valor));
    }

    QStringList Mensajes() const {
        QStringList textos;
        for (const LlamadaDialogo& m : base.dialogos.Mensajes())
            textos << m.Titulo + QStringLiteral(": ") + m.Texto;
        return textos;
    }
};
