// Statements whose select list renames columns, computes values or holds
// literals, paged through every page on the embedded engine: the pages
// together are the unpaged result, in its order, each row once, and the
// cells show what the statement selects.

#include <QComboBox>
#include <QtTest>

#include "GrillaDePrueba.h"

namespace {

// Ties on the card and on the date (one without a date), out of key order.
const QString Filas = QStringLiteral(R"(
    ID | NROSOCIO | FECHAHORA        | IMPORTE | CUENTA
    1  | 4500     | 03/01/2024 10:00 | 10      | A
    2  | 4502     | 01/01/2024 09:00 | 20      | B
    3  | 4500     | 02/01/2024       | 30      | A
    4  | 4501     | 03/01/2024 10:00 | 40      | C
    5  | 4503     | NULL             | 50      | B
    6  | 4502     | 05/01/2024 08:30 | 60      | A
    7  | 4500     | 04/01/2024       | 70      | C
)");

// Every page of the grid in turn; the data rows (ordinal column left out)
// joined by "|".
QStringList Paginas(GrillaDePrueba& g) {
    // Reads the pages through the page selector, as the operator does. For each page from 1 to
    // UltimaPagina it picks that entry and collects every row the grid then holds, so 7 rows at
    // size 3 give 3 + 3 + 1 strings.
    QStringList filas;
    auto* selector = g.grilla->findChild<QComboBox*>(QStringLiteral("cboPagSelect"));
    for (int pagina = 1; pagina <= g.grilla->UltimaPagina(); ++pagina) {
        selector->setCurrentIndex(pagina - 1);
        // setCurrentIndex alone does not raise QComboBox::activated, which is only sent for user
        // choices, so the signal is emitted by hand to make the grid load the page.
        emit selector->activated(pagina - 1);
        GrillaFlex* grilla = g.grilla->MsFlexGrid();
        // Row 0 is the header and column 0 the ordinal, so both loops start at 1.
        for (int f = 1; f < grilla->Rows(); ++f) {
            QStringList celdas;
            for (int c = 1; c < grilla->Cols(); ++c)
                celdas << grilla->TextMatrix(f, c);
            filas << celdas.join(QLatin1Char('|'));
        }
    }
    return filas;
}

} // namespace

class PruebaTsDbGridAlias : public QObject {
    Q_OBJECT
private slots:
    void paginasIgualesAlResultadoSinPaginar_data();
    void paginasIgualesAlResultadoSinPaginar();
};

void PruebaTsDbGridAlias::paginasIgualesAlResultadoSinPaginar_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("encabezado"); // after the ordinal column
    QTest::addColumn<QStringList>("filas");      // the whole result, in order
    const QString alias =
        QStringLiteral("SELECT ID, NROSOCIO AS TARJETA, FECHAHORA AS FECHA FROM V_MV_TARJETAS ");
    // The grid repeats the key after the selected columns, which is why ID shows up first and last
    // in the header and in every row.
    const QStringList conFecha{"ID", "TARJETA", "FECHA", "ID"};
    // Ties on TARJETA come out in ascending ID: 4502 gives 2 then 6, and 4500 gives 1, 3, 7. The
    // row without a date shows an empty cell.
    QTest::newRow("alias en order by, desc, empates")
        << alias + "ORDER BY TARJETA DESC" << conFecha
        << QStringList{"5|4503||5",           "2|4502|01/01/2024|2", "6|4502|05/01/2024|6",
                       "4|4501|03/01/2024|4", "1|4500|03/01/2024|1", "3|4500|02/01/2024|3",
                       "7|4500|04/01/2024|7"};
    // Dates show as day/month/year without the time. The NULL date sorts first, and rows 1 and 4,
    // both at 03/01/2024 10:00, fall back to ID order.
    QTest::newRow("alias de fecha en order by")
        << alias + "ORDER BY FECHA" << conFecha
        << QStringList{"5|4503||5",           "2|4502|01/01/2024|2", "3|4500|02/01/2024|3",
                       "1|4500|03/01/2024|1", "4|4501|03/01/2024|4", "7|4500|04/01/2024|7",
                       "6|4502|05/01/2024|6"};
    // Rows 1 and 3 tie on both keys (A, 4500) and then come out in ID order.
    QTest::newRow("alias entre corchetes, dos claves")
        << "SELECT ID, CUENTA AS [Cuenta Nro], NROSOCIO AS TARJETA FROM V_MV_TARJETAS "
           "ORDER BY [Cuenta Nro] DESC, TARJETA"
        << QStringList{"ID", "Cuenta Nro", "TARJETA", "ID"}
        << QStringList{"7|C|4500|7", "4|C|4501|4", "2|B|4502|2", "5|B|4503|5",
                       "1|A|4500|1", "3|A|4500|3", "6|A|4502|6"};
    // The comma, the blank and the word "as" inside the quoted literal must not split the select
    // list, and the doubled quote shows as one.
    QTest::newRow("literales con blancos y comillas")
        << "SELECT ID, 'a b' AS NOMBRE, 'it''s, as' AS OTRO, NROSOCIO FROM V_MV_TARJETAS "
           "ORDER BY NROSOCIO"
        << QStringList{"ID", "NOMBRE", "OTRO", "NROSOCIO", "ID"}
        << QStringList{"1|a b|it's, as|4500|1", "3|a b|it's, as|4500|3", "7|a b|it's, as|4500|7",
                       "4|a b|it's, as|4501|4", "2|a b|it's, as|4502|2", "6|a b|it's, as|4502|6",
                       "5|a b|it's, as|4503|5"};
    // The alias names a computed value: IMPORTE 70 for ID 7 becomes 140, the top of the descending
    // order.
    QTest::newRow("expresion en order by")
        << "SELECT ID, IMPORTE * 2 AS DOBLE, CUENTA FROM V_MV_TARJETAS ORDER BY DOBLE DESC"
        << QStringList{"ID", "DOBLE", "CUENTA", "ID"}
        << QStringList{"7|140|C|7", "6|120|A|6", "5|100|B|5", "4|80|C|4",
                       "3|60|A|3",  "2|40|B|2",  "1|20|A|1"};
    // ORDER BY CUENTA here means the alias, that is the NROSOCIO values. So 4500 gives 7, 3, 1 by
    // ID descending, then 4501, 4502 and 4503 follow; ordering by the table's CUENTA would start
    // with A.
    QTest::newRow("nombres cruzados")
        << "SELECT ID, CUENTA AS NROSOCIO, NROSOCIO AS CUENTA FROM V_MV_TARJETAS "
           "ORDER BY CUENTA, ID DESC"
        << QStringList{"ID", "NROSOCIO", "CUENTA", "ID"}
        << QStringList{"7|C|4500|7", "3|A|4500|3", "1|A|4500|1", "4|C|4501|4",
                       "6|A|4502|6", "2|B|4502|2", "5|B|4503|5"};
}

void PruebaTsDbGridAlias::paginasIgualesAlResultadoSinPaginar() {
    QFETCH(QString, sql);
    QFETCH(QStringList, encabezado);
    QFETCH(QStringList, filas);
    // Size 100 holds everything on one page, 3 leaves a short last page, and 2 leaves one row
    // alone on the fourth.
    for (const long tamano : {100L, 3L, 2L}) {
        GrillaDePrueba g;
        // Each size gets a fresh grid and database loaded from Filas, so no filter or order
        // carries over.
        QVERIFY(g.base.Cargar(QStringLiteral("V_MV_TARJETAS"), Filas));
        g.Cargar(sql, tamano);
        // mid(1) drops the header of the ordinal column.
        QCOMPARE(g.Encabezado().mid(1), encabezado);
        // Pages are the row count divided by the size, rounded up: 7 rows at size 3 give (7 + 2) /
        // 3 = 3, and at size 2 they give 4.
        QCOMPARE(g.grilla->UltimaPagina(), static_cast<int>((filas.size() + tamano - 1) / tamano));
        QCOMPARE(Paginas(g), filas);
        // No dialog may have been shown; on failure the first message's text is reported.
        QVERIFY2(g.dialogos.Mensajes().isEmpty(), qPrintable(g.dialogos.Mensajes().value(0).Texto));
    }
}

QTEST_MAIN(PruebaTsDbGridAlias)
#include "tst_tsdbgrid_alias.moc"
