// The paged grid on a real database: loading, pages, refusals, keys, page size.

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include "GrillaDePrueba.h"

class PruebaTsDbGrid : public QObject {
    Q_OBJECT
private slots:
    void cargaPrimeraPagina();
};

void PruebaTsDbGrid::cargaPrimeraPagina() {
    GrillaDePrueba g;
    g.Movimientos(12);
    g.Cargar(QStringLiteral("SELECT NROSOCIO, IMPORTE, FECHAHORA FROM V_MV_TARJETAS WHERE TIPO = "
                            "'RTA' ORDER BY FECHAHORA"),
             5);
    qDebug() << g.Sentencias;
    qDebug() << g.grilla->SentenciaPagina();
    qDebug() << g.Encabezado();
    qDebug() << g.Columna(1) << g.Columna(2) << g.Columna(3) << g.Columna(0);
    for (const auto& l : g.dialogos.Llamadas)
        qDebug() << l.Tipo << l.Titulo << l.Texto;
}

QTEST_MAIN(PruebaTsDbGrid)
#include "tst_tsdbgrid.moc"
