// One-row lookups on a real database file, with the statement text each sends.

#include <QtTest>

#include "BaseDePrueba.h"
#include "Corvane2.h"
#include "Vb.h"

namespace {

// Creates PRUEBA_ARTICULOS with three rows: code 1 with the padded name '  ABC ' and OBS 'x', code
// 2 named O'Brien with a NULL OBS and price 7, and code 12 named DOCE with price 3. Every expected
// result below is worked out from exactly these rows.
void CrearArticulos(BaseDePrueba& base) {
    base.db->gCnn().Execute(QStringLiteral("CREATE TABLE PRUEBA_ARTICULOS (CODIGO INT, NOMBRE "
                                           "VARCHAR(30), PRECIO FLOAT, OBS VARCHAR(10))"));
    // Written directly: the blanks around ABC are part of the stored value.
    base.db->gCnn().Execute(QStringLiteral("INSERT INTO PRUEBA_ARTICULOS (CODIGO, NOMBRE, PRECIO, "
                                           "OBS) VALUES (1, '  ABC ', 10.5, 'x')"));
    // Cargar reads a header of column names and one row per line, with cells split by " | " and
    // the word NULL giving a null cell. The apostrophe in O'Brien is loaded here as data, so the
    // quoting rows below have a stored value to match.
    base.Cargar(QStringLiteral("PRUEBA_ARTICULOS"),
                QStringLiteral("CODIGO | NOMBRE | PRECIO | OBS\n"
                               "2 | O'Brien | 7 | NULL\n"
                               "12 | DOCE | 3 | y\n"));
}

} // namespace

// Each slot builds its own BaseDePrueba. Its Sentencias lists the statements the db object sent,
// and its dialogos records dialog calls and answers them from the Respuestas queue, so a case sees
// only its own traffic.
class PruebaConsultas : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the arguments of ExisteEnTabla, the single statement it must send and whether
    // a row is found. The rows named as text expect the value trimmed, its quotes doubled and the
    // field wrapped in LTRIM(RTRIM()). The rows named as numbers expect a plain comparison with =.
    void existeEnTabla_data() {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("condicion");
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<bool>("existe");
        // The value is trimmed to 'ABC' in the literal, and the stored '  ABC ' matches because
        // the column is trimmed on the server side as well.
        QTest::newRow("texto recortado")
            << "  ABC "
            << "NOMBRE" << 8 << ""
            << "SELECT TOP 1  * FROM PRUEBA_ARTICULOS WHERE LTRIM(RTRIM(NOMBRE)) ='ABC'" << true;
        // The apostrophe is doubled to 'O''Brien', so the literal stays one string and still
        // matches row 2.
        QTest::newRow("texto con comilla")
            << "O'Brien"
            << "NOMBRE" << 8 << ""
            << "SELECT TOP 1  * FROM PRUEBA_ARTICULOS WHERE LTRIM(RTRIM(NOMBRE)) ='O''Brien'"
            << true;
        // Only the leading digits of "2abc" reach the statement, as CODIGO = 2, which finds row 2.
        QTest::newRow("numero con resto")
            << "2abc"
            << "CODIGO" << 3 << ""
            << "SELECT TOP 1 * FROM PRUEBA_ARTICULOS WHERE CODIGO = 2" << true;
        // The statement runs, but no row has code 7 (the codes are 1, 2 and 12), so the expected
        // result is false.
        QTest::newRow("numero ausente")
            << "7"
            << "CODIGO" << 5 << ""
            << "SELECT TOP 1 * FROM PRUEBA_ARTICULOS WHERE CODIGO = 7" << false;
        // With tipo 200 the value is expected to be written as given, CODIGO = 12, and it finds
        // DOCE.
        QTest::newRow("crudo") << "12"
                               << "CODIGO" << 200 << ""
                               << "SELECT TOP 1 * FROM PRUEBA_ARTICULOS WHERE CODIGO = 12" << true;
        // A non-empty condicion replaces valor and campo entirely and becomes the WHERE clause.
        // Code 12 is the only one above 5.
        QTest::newRow("condicion")
            << "ignorado"
            << "ignorado" << 8 << "CODIGO > 5"
            << "SELECT TOP 1 * FROM PRUEBA_ARTICULOS WHERE CODIGO > 5" << true;
        // A condition that already contains WHERE is appended right after the table name, so it
        // can bring an alias (A) without a second WHERE. No code is above 50.
        QTest::newRow("condicion con WHERE")
            << ""
            << "" << 8 << "A WHERE A.CODIGO > 50"
            << "SELECT TOP 1 * FROM PRUEBA_ARTICULOS A WHERE A.CODIGO > 50" << false;
    }

    // Passes nullptr for the recordset, so only the boolean is checked. The test then requires
    // exactly one statement sent and no dialog.
    void existeEnTabla() {
        QFETCH(QString, valor);
        QFETCH(QString, campo);
        QFETCH(int, tipo);
        QFETCH(QString, condicion);
        QFETCH(QString, sentencia);
        QFETCH(bool, existe);
        BaseDePrueba base;
        CrearArticulos(base);
        QCOMPARE(base.db->ExisteEnTabla(QStringLiteral("PRUEBA_ARTICULOS"), valor, campo, nullptr,
                                        tipo, condicion),
                 existe);
        QCOMPARE(base.Sentencias, QStringList{sentencia});
        QVERIFY(base.dialogos.Llamadas.isEmpty());
    }

    // Walking a result row by row gives what the recordset holds, in the
    // same order, with the same column names.
    void recorrerDaLoMismoQueElRecordset() {
        BaseDePrueba base;
        CrearArticulos(base);
        // ORDER BY CODIGO DESC fixes the row order as 12, 2, 1, so the two passes can be compared
        // row for row.
        const QString sentencia = QStringLiteral(
            "SELECT CODIGO, NOMBRE, PRECIO, OBS FROM PRUEBA_ARTICULOS ORDER BY CODIGO DESC");
        Recordset rs;
        base.db->AbrirRecordset(sentencia, rs);
        QStringList esperadas;
        // Reference pass: each recordset row is rendered as NAME=value joined by ';' through
        // Corvane2::ValorCampo, the same rendering the callback uses below.
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList celdas;
            for (int i = 0; i < rs.FieldCount(); ++i)
                celdas << rs.Field(i).Nombre + QLatin1Char('=') + Corvane2::ValorCampo(rs.Valor(i));
            esperadas << celdas.join(QLatin1Char(';'));
        }
        // Drops the statement sent by AbrirRecordset, so the check at the end sees only what
        // RecorrerConsulta sends.
        base.Sentencias.clear();
        QStringList leidas;
        QString error;
        // RecorrerConsulta returns true when the statement ran and calls the lambda once per row
        // with the column descriptions and that row's values. error is an out parameter that is
        // expected to stay empty on success.
        QVERIFY(base.db->RecorrerConsulta(
            sentencia,
            [&](const QVector<ColumnaResultado>& columnas, const QVector<QVariant>& fila) {
                QStringList celdas;
                for (int i = 0; i < columnas.size(); ++i)
                    celdas << columnas[i].Nombre + QLatin1Char('=') + Corvane2::ValorCampo(fila[i]);
                leidas << celdas.join(QLatin1Char(';'));
            },
            error));
        // Three rows, one for each row that CrearArticulos inserted.
        QCOMPARE(leidas.size(), 3);
        QCOMPARE(leidas, esperadas);
        QCOMPARE(base.Sentencias, QStringList{sentencia});
        QVERIFY(error.isEmpty());
    }

    // A statement that cannot run hands no row and says why, without a
    // dialog: the report that asked tells the operator once.
    void recorrerFallidaDiceElMotivo() {
        BaseDePrueba base;
        int filas = 0;
        QString error;
        // No table is created in this case, so the statement fails. The expected result is false,
        // the callback is never called, and the error text names the missing table.
        QVERIFY(!base.db->RecorrerConsulta(
            QStringLiteral("SELECT CODIGO FROM TABLA_QUE_NO_EXISTE"),
            [&](const QVector<ColumnaResultado>&, const QVector<QVariant>&) { ++filas; }, error));
        QCOMPARE(filas, 0);
        // QVERIFY2 prints the error text when the check fails, which shows what the engine
        // actually said.
        QVERIFY2(error.contains(QLatin1String("TABLA_QUE_NO_EXISTE"), Qt::CaseInsensitive),
                 qPrintable(error));
        QVERIFY(base.dialogos.Llamadas.isEmpty());
    }

    // Passing &rs makes ExisteEnTabla leave the found row open in rs. In cierraRecordset, State 1
    // is the open state and 0 the closed one. tipo and condicion take their defaults here.
    void existeEnTablaDejaElRecordsetAbierto() {
        BaseDePrueba base;
        CrearArticulos(base);
        Recordset rs;
        QVERIFY(base.db->ExisteEnTabla(QStringLiteral("PRUEBA_ARTICULOS"), QStringLiteral("DOCE"),
                                       QStringLiteral("NOMBRE"), &rs));
        QCOMPARE(rs.State(), 1);
        QCOMPARE(rs.Valor(QStringLiteral("CODIGO")).toInt(), 12);
    }

    void existeEnTablaDeNoAdministradorVaPorSinonimo() {
        BaseDePrueba base;
        // gEsAdmin false makes the lookup go to the SS_ synonym of MA_CUENTAS. The expected result
        // is false with no dialog.
        base.db->gEsAdmin = false;
        QVERIFY(!base.db->ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("1"),
                                        QStringLiteral("Codigo")));
        QCOMPARE(base.Sentencias,
                 QStringList{QStringLiteral(
                     "SELECT TOP 1  * FROM SS_MA_CUENTAS WHERE LTRIM(RTRIM(Codigo)) ='1'")});
        QVERIFY(base.dialogos.Llamadas.isEmpty());
    }

    void existeEnTablaFallidaPreguntaAlOperador() {
        BaseDePrueba base;
        // Scripted answers are used in order. The first failure shows a dialog answered with
        // Reintentar, which sends the same statement again. The second failure is answered with
        // Abortar, which ends the loop, giving two sends and two messages.
        base.dialogos.Respuestas << Vb::Reintentar << Vb::Abortar;
        QVERIFY(!base.db->ExisteEnTabla(QStringLiteral("NO_EXISTE"), QStringLiteral("1"),
                                        QStringLiteral("Codigo")));
        const QString enviada =
            QStringLiteral("SELECT TOP 1  * FROM NO_EXISTE WHERE LTRIM(RTRIM(Codigo)) ='1'");
        QCOMPARE(base.Sentencias, (QStringList{enviada, enviada}));
        const QList<LlamadaDialogo> mensajes = base.dialogos.Mensajes();
        QCOMPARE(mensajes.size(), 2);
        QCOMPARE(mensajes[0].Titulo, QStringLiteral("Aviso al Operador"));
        // The first dialog must offer abort/retry/ignore together with the critical icon flag.
        QCOMPARE(mensajes[0].Botones, int(Vb::AbortarReintentarIgnorar | Vb::Critico));
        QVERIFY(!mensajes[0].Texto.isEmpty());
    }

    // devuelto is the column whose value DatosTabla returns, and recortar chooses whether the
    // field is wrapped in LTRIM(RTRIM()). Text comparisons expect a trailing blank in the
    // statement, and a condition is joined with AND.
    void datosTabla_data() {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("devuelto");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("condicion");
        QTest::addColumn<bool>("recortar");
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("texto recortado")
            << "ABC"
            << "CODIGO"
            << "NOMBRE" << 8 << "" << true
            << "SELECT TOP 1 * FROM PRUEBA_ARTICULOS WHERE LTRIM(RTRIM(NOMBRE)) ='ABC' "
            << "1";
        // Without trimming, NOMBRE = 'ABC' cannot match the stored '  ABC ', whose leading blanks
        // count, so the expected result is empty.
        QTest::newRow("texto sin recortar")
            << "ABC"
            << "CODIGO"
            << "NOMBRE" << 8 << "" << false
            << "SELECT TOP 1 * FROM PRUEBA_ARTICULOS WHERE NOMBRE ='ABC' "
            << "";
        // Row 1 passes CODIGO > 0, and its OBS 'x' is returned.
        QTest::newRow("con condicion") << "ABC"
                                       << "OBS"
                                       << "NOMBRE" << 8 << "CODIGO > 0" << true
                                       << "SELECT TOP 1 * FROM PRUEBA_ARTICULOS WHERE "
                                          "LTRIM(RTRIM(NOMBRE)) ='ABC'  AND CODIGO > 0"
                                       << "x";
        // "12abc" is cut to 12, which finds the row named DOCE.
        QTest::newRow("numero 12abc busca 12")
            << "12abc"
            << "NOMBRE"
            << "CODIGO" << 3 << "" << true
            << "SELECT TOP 1 * FROM PRUEBA_ARTICULOS WHERE CODIGO = 12"
            << "DOCE";
        // Row 12 has price 3, so PRECIO > 100 excludes it and the expected result is empty.
        QTest::newRow("numero con condicion")
            << "12"
            << "NOMBRE"
            << "CODIGO" << 3 << "PRECIO > 100" << true
            << "SELECT TOP 1 * FROM PRUEBA_ARTICULOS WHERE CODIGO = 12 AND PRECIO > 100"
            << "";
        // Row 2 exists but its OBS is NULL, which comes back as an empty string.
        QTest::newRow("columna nula") << "2"
                                      << "OBS"
                                      << "CODIGO" << 4 << "" << true
                                      << "SELECT TOP 1 * FROM PRUEBA_ARTICULOS WHERE CODIGO = 2"
                                      << "";
        // No row matches, so the result is empty and, as datosTabla checks, no dialog appears.
        QTest::newRow("sin fila")
            << "NADA"
            << "CODIGO"
            << "NOMBRE" << 8 << "" << true
            << "SELECT TOP 1 * FROM PRUEBA_ARTICULOS WHERE LTRIM(RTRIM(NOMBRE)) ='NADA' "
            << "";
    }

    void datosTabla() {
        QFETCH(QString, valor);
        QFETCH(QString, devuelto);
        QFETCH(QString, campo);
        QFETCH(int, tipo);
        QFETCH(QString, condicion);
        QFETCH(bool, recortar);
        QFETCH(QString, sentencia);
        QFETCH(QString, resultado);
        BaseDePrueba base;
        CrearArticulos(base);
        QCOMPARE(base.db->DatosTabla(QStringLiteral("PRUEBA_ARTICULOS"), valor, devuelto, campo,
                                     tipo, condicion, recortar),
                 resultado);
        QCOMPARE(base.Sentencias, QStringList{sentencia});
        QVERIFY(base.dialogos.Llamadas.isEmpty());
    }

    // The requested column NO_HAY is not in the table. The single dialog is answered with Ignorar,
    // and DatosTabla returns a null QString.
    void datosTablaColumnaInexistente() {
        BaseDePrueba base;
        CrearArticulos(base);
        base.dialogos.Respuestas << Vb::Ignorar;
        QCOMPARE(base.db->DatosTabla(QStringLiteral("PRUEBA_ARTICULOS"), QStringLiteral("ABC"),
                                     QStringLiteral("NO_HAY"), QStringLiteral("NOMBRE")),
                 QString());
        QCOMPARE(base.dialogos.Mensajes().size(), 1);
        QCOMPARE(base.dialogos.Mensajes()[0].Titulo, QStringLiteral("Aviso al Operador"));
    }

    // filas is Cargar text for PRUEBA_NUMEROS, and condicion is added after WHERE. The "  " row
    // shows that a blank-only condition adds no WHERE. An empty table gives 0.
    void maximos_data() {
        QTest::addColumn<QString>("filas");
        QTest::addColumn<QString>("condicion");
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<double>("maximo");
        const QString cabecera = QStringLiteral("CODIGO | NOMBRE\n");
        QTest::newRow("tabla vacia") << cabecera << ""
                                     << "SELECT MAX(CODIGO) AS MAYOR FROM PRUEBA_NUMEROS" << 0.0;
        QTest::newRow("con filas") << cabecera + "4 | A\n17 | B\n9 | C"
                                   << "  "
                                   << "SELECT MAX(CODIGO) AS MAYOR FROM PRUEBA_NUMEROS" << 17.0;
        QTest::newRow("con condicion")
            << cabecera + "4 | A\n17 | B\n9 | C"
            << "NOMBRE <> 'B'"
            << "SELECT MAX(CODIGO) AS MAYOR FROM PRUEBA_NUMEROS WHERE NOMBRE <> 'B'" << 9.0;
    }

    // BuscaUltimoCodigo returns std::optional<double>. The third argument is passed empty.
    void maximos() {
        QFETCH(QString, filas);
        QFETCH(QString, condicion);
        QFETCH(QString, sentencia);
        QFETCH(double, maximo);
        BaseDePrueba base;
        base.db->gCnn().Execute(
            QStringLiteral("CREATE TABLE PRUEBA_NUMEROS (CODIGO INT, NOMBRE VARCHAR(5))"));
        QVERIFY(base.Cargar(QStringLiteral("PRUEBA_NUMEROS"), filas));
        const std::optional<double> valor = base.db->BuscaUltimoCodigo(
            QStringLiteral("PRUEBA_NUMEROS"), QStringLiteral("CODIGO"), {}, condicion);
        // The optional must hold a value even for the empty table, where the expected maximum is
        // 0.
        QVERIFY(valor.has_value());
        QCOMPARE(*valor, maximo);
        QCOMPARE(base.Sentencias, QStringList{sentencia});
    }

    // Text compares as on the suite's server: without regard to case and
    // ignoring trailing blanks, those stored (a store's card keeps the blanks
    // of its fixed column) as well as those typed, on either engine.
    void igualdadSinBlancosFinales_data() {
        // ids is the comma-joined list of IDs expected in ID order, and an empty string means no
        // row. The four rows inserted by the test are expected to take IDs 1 to 4 in insertion
        // order.
        QTest::addColumn<QString>("condicion");
        QTest::addColumn<QString>("ids");
        // Row 1 stores 'RTA' and row 2 stores 'rta '. Both equal 'RTA' once case and trailing
        // blanks are ignored, while rows 3 and 4 are COBR.
        QTest::newRow("tipo guardado con blanco") << "TIPO = 'RTA'"
                                                  << "1,2";
        QTest::newRow("cuenta con blancos y mayusculas") << "TIPO = 'rta' AND CUENTA = 'a1'"
                                                         << "1,2";
        // The literal's trailing blank is ignored, so rows 1 ('A1 '), 2 ('a1') and 3 ('A1  ') all
        // match.
        QTest::newRow("literal con blancos") << "CUENTA = 'A1 '"
                                             << "1,2,3";
        // Row 4 is the only row that is neither an A1 account nor an RTA type.
        QTest::newRow("distinto") << "CUENTA <> 'a1' AND TIPO <> 'RTA '"
                                  << "4";
        QTest::newRow("literal a la izquierda") << "'b2' = CUENTA"
                                                << "4";
        // Row 1's 'hola  ' equals 'HOLA'. Row 2 holds 'x', and the NULLs in rows 3 and 4 never
        // compare equal.
        QTest::newRow("columna de texto largo") << "OBSERVACIONES = 'HOLA'"
                                                << "1";
        // Ignoring trailing blanks does not make a prefix equal, so 'A' does not match 'A1'.
        QTest::newRow("prefijo no es igual") << "CUENTA = 'A'"
                                             << "";
        // A leading blank is significant, so ' A1' matches nothing.
        QTest::newRow("blanco al comienzo cuenta") << "CUENTA = ' A1'"
                                                   << "";
        QTest::newRow("listas in de tipo y cuenta") << "TIPO IN ('rta ', 'X') AND CUENTA IN ('a1')"
                                                    << "1,2";
        // The rule also holds inside a subquery: rows 3 ('COBR') and 4 ('cobr') match 'cobr '.
        QTest::newRow("subconsulta") << "ID IN (SELECT ID FROM V_MV_TARJETAS WHERE TIPO = 'cobr ')"
                                     << "3,4";
        // The rule also holds in a join condition: row 4's 'B2' equals 'B2  '.
        QTest::newRow("join") << "ID IN (SELECT T.ID FROM V_MV_TARJETAS T INNER JOIN "
                                 "V_MV_TARJETAS U ON U.ID = T.ID AND U.CUENTA = 'B2  ')"
                              << "4";
    }

    void igualdadSinBlancosFinales() {
        QFETCH(QString, condicion);
        QFETCH(QString, ids);
        BaseDePrueba base;
        // Written directly: the blanks are part of the stored values.
        for (const char* fila : {"'RTA', 'A1 ', 'hola  '", "'rta ', 'a1', 'x'",
                                 "'COBR', 'A1  ', NULL", "'cobr', 'B2', NULL"})
            base.db->gCnn().Execute(QStringLiteral("INSERT INTO V_MV_TARJETAS (TIPO, CUENTA, "
                                                   "OBSERVACIONES) VALUES (%1)")
                                        .arg(QLatin1String(fila)));
        // ORDER BY ID gives the order that the joined ids string expects.
        Recordset rs;
        QString sentencia = QStringLiteral("SELECT ID FROM V_MV_TARJETAS WHERE ") + condicion +
                            QStringLiteral(" ORDER BY ID");
        base.db->AbrirRecordset(sentencia, rs);
        // No dialog means the statement ran and did not fail.
        QVERIFY(base.dialogos.Llamadas.isEmpty());
        QStringList obtenidos;
        for (; !rs.Eof(); rs.MoveNext())
            obtenidos << Corvane2::ValorCampo(rs.Valor(0));
        QCOMPARE(obtenidos.join(QLatin1Char(',')), ids);
        // What is stored keeps its blanks.
        QCOMPARE(base.Valor(QStringLiteral("SELECT '[' + CUENTA + ']' FROM V_MV_TARJETAS WHERE "
                                           "ID = 3")),
                 QStringLiteral("[A1  ]"));
    }

    // From the codes 4, -2 and 9, BuscaMinimo must return -2 and send MIN with the alias MENOR.
    void minimo() {
        BaseDePrueba base;
        base.db->gCnn().Execute(QStringLiteral("CREATE TABLE PRUEBA_NUMEROS (CODIGO INT)"));
        QVERIFY(base.Cargar(QStringLiteral("PRUEBA_NUMEROS"), QStringLiteral("CODIGO\n4\n-2\n9")));
        QCOMPARE(base.db->BuscaMinimo(QStringLiteral("PRUEBA_NUMEROS"), QStringLiteral("CODIGO")),
                 std::optional<double>(-2.0));
        QCOMPARE(base.Sentencias,
                 QStringList{QStringLiteral("SELECT MIN(CODIGO) AS MENOR FROM PRUEBA_NUMEROS")});
    }
};

// Generates a main without a GUI application that runs every private slot of PruebaConsultas in
// order.
QTEST_GUILESS_MAIN(PruebaConsultas)
#include "tst_dbdll_consultas.moc"
