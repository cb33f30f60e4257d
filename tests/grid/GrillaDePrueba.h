#pragma once
// A paged grid on a real database: the session's DB_Dll opened on a fresh
// database with the schema, on the engine the tests run on, a scripted
// Dialogos, and the statements sent.

#include <QStringList>
#include <functional>

#include "BaseDePrueba.h"
#include "DialogosGuion.h"
#include "Recordset.h"
#include "Sesion.h"
#include "TsDbGrid.h"

// The scripted Dialogos, with a hook for the moments a long load lets
// pending window events run (where an operator's click can arrive).
class DialogosGrilla : public DialogosGuion {
public:
    std::function<void()> AlProcesarEventos;
    void ProcesarEventos() override {
        if (AlProcesarEventos)
            AlProcesarEventos();
    }
};

class GrillaDePrueba {
public:
    GrillaDePrueba() : sesion(dialogos) {
        DB_Dll& db = sesion.db;
        // The test database's engine and connection text, whichever it is.
        db.gServidor = base.db->gServidor;
        db.gProveedor = base.db->gProveedor;
        db.gDBName = base.db->gDBName;
        db.gUsuario = base.db->gUsuario;
        db.gConnString = base.db->gConnString;
        db.gCnn().Open(db.gConnString);
        db.gOpenFlag = db.gCnn().State() == 1;
        db.gEsAdmin = true;
        db.gCnn().AgregarObservador([this](const QString& s) { Sentencias << s; });
        grilla = std::make_unique<TsDbGrid>(sesion);
        grilla->resize(900, 500);
    }

    // `cuantas` movements: ID 1.., CUENTA 'C' + (ID mod 3), NROSOCIO 'S' +
    // zero-padded ID, IMPORTE = ID, FECHAHORA one day apart from 2024-01-01.
    void Movimientos(int cuantas) {
        QString lote = QStringLiteral("BEGIN TRANSACTION\n");
        for (int i = 1; i <= cuantas; ++i)
            lote +=
                QStringLiteral("INSERT INTO V_MV_TARJETAS (CUENTA, NROSOCIO, IMPORTE, "
                               "FECHAHORA, TIPO) VALUES ('C%1', 'S%2', %3, '%4', 'RTA')\n")
                    .arg(i % 3)
                    .arg(i, 5, 10, QLatin1Char('0'))
                    .arg(i)
                    .arg(QDate(2024, 1, 1).addDays(i - 1).toString(QStringLiteral("dd/MM/yyyy")));
        lote += QStringLiteral("COMMIT TRANSACTION");
        sesion.db.gCnn().Execute(lote);
        Sentencias.clear();
    }

    void Cargar(const QString& sql, long tamano, const QString& pk = QStringLiteral("ID")) {
        grilla->SetPrimaryKey(pk);
        grilla->SetSql(sql);
        grilla->SetPageSize(tamano);
        grilla->LoadTsDBGrid();
    }

    // Data cells of one grid column, top to bottom.
    QStringList Columna(int columna) const {
        QStringList valores;
        GrillaFlex* g = grilla->MsFlexGrid();
        for (int f = 1; f < g->Rows(); ++f)
            valores << g->TextMatrix(f, columna);
        return valores;
    }
    QStringList Encabezado() const {
        QStringList nombres;
        GrillaFlex* g = grilla->MsFlexGrid();
        for (int c = 0; c < g->Cols(); ++c)
            nombres << g->TextMatrix(0, c);
        return nombres;
    }

    BaseDePrueba base;
    DialogosGrilla dialogos;
    Sesion sesion;
    QStringList Sentencias;
    std::unique_ptr<TsDbGrid> grilla;
};

// The movements' statement the grid tests page through.
inline const QString Movimientos =
    QStringLiteral("SELECT NROSOCIO, IMPORTE, FECHAHORA FROM V_MV_TARJETAS");

// IDs in the order a plain statement gives them.
inline QStringList Ids(GrillaDePrueba& g, const QString& sentencia) {
    QStringList ids;
    Recordset rs;
    rs.Open(sentencia, g.sesion.db.gCnn());
    for (; !rs.Eof(); rs.MoveNext())
        ids << rs.Valor(0).toString();
    return ids;
}

// The IDs shown, from the grid's hidden last column.
inline QStringList IdsMostrados(GrillaDePrueba& g) {
    return g.Columna(g.grilla->MsFlexGrid()->Cols() - 1);
}
