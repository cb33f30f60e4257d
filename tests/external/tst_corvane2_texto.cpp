// Text helpers: removal, replacement, widths, words and lists.

#include <QtTest>

#include "Corvane2.h"

class PruebaTexto : public QObject {
    Q_OBJECT

private slots:
    // Each row gives one text and up to three pieces to delete from it. An empty piece deletes
    // nothing, as the last row shows by leaving "texto" unchanged.
    void QuitarTexto_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("quitar1");
        QTest::addColumn<QString>("quitar2");
        QTest::addColumn<QString>("quitar3");
        QTest::addColumn<QString>("esperado");

        // Every occurrence is removed, not only the first. Only the "=" characters go, so " = SRV
        // = " keeps its four blanks as "  SRV  ".
        QTest::newRow("todos los iguales") << " = SRV = "
                                           << "="
                                           << ""
                                           << ""
                                           << "  SRV  ";
        // NUL and character 255 are removed like any other character: "AB", NUL, "C", 255, NUL
        // loses both kinds and leaves "ABC". The text is built from QChar values so that the NULs
        // are really part of the string.
        QTest::newRow("nul y 255")
            << QStringLiteral("AB") + QChar(0) + QStringLiteral("C") + QChar(255) + QChar(0)
            << QString(QChar(0)) << QString(QChar(255)) << ""
            << "ABC";
        QTest::newRow("tres textos") << "a,b.c;d"
                                     << ","
                                     << "."
                                     << ";"
                                     << "abcd";
        // Matching is case sensitive, so only the lowercase "a" in "AaA" is removed.
        QTest::newRow("distingue mayusculas") << "AaA"
                                              << "a"
                                              << ""
                                              << ""
                                              << "AA";
        // Matches are taken left to right and never overlap. "aaa" holds one "aa" at its start, so
        // one "a" is left.
        QTest::newRow("sin solapar") << "aaa"
                                     << "aa"
                                     << ""
                                     << ""
                                     << "a";
        // With quitar1 applied first, "abcbc" loses "cb" and becomes "abc", and removing "bc" then
        // leaves "a".
        QTest::newRow("en orden") << "abcbc"
                                  << "cb"
                                  << "bc"
                                  << ""
                                  << "a";
        QTest::newRow("nada que quitar") << "texto"
                                         << ""
                                         << ""
                                         << ""
                                         << "texto";
    }

    // All three pieces are passed on every call, so rows that need fewer pieces fill the rest with
    // empty strings.
    void QuitarTexto() {
        QFETCH(QString, texto);
        QFETCH(QString, quitar1);
        QFETCH(QString, quitar2);
        QFETCH(QString, quitar3);
        QFETCH(QString, esperado);
        QCOMPARE(Corvane2::QuitarTexto(texto, quitar1, quitar2, quitar3), esperado);
    }

    void ReemplazarTexto_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("viejo");
        QTest::addColumn<QString>("nuevo");
        QTest::addColumn<QString>("esperado");

        // Every separator is replaced, including the ones at both ends.
        QTest::newRow("barras por comas") << "|CODIGO|DESCRIPCION|"
                                          << "|"
                                          << ","
                                          << ",CODIGO,DESCRIPCION,";
        QTest::newRow("asterisco por porcentaje") << "AB*C*"
                                                  << "*"
                                                  << "%"
                                                  << "AB%C%";
        // Replacement works on plain substrings, with no word boundaries. V_MA_ARTICULOSX also
        // contains the old name, so it becomes VT_MA_ARTICULOSX.
        QTest::newRow("vista") << "SELECT * FROM V_MA_ARTICULOS, V_MA_ARTICULOSX"
                               << "V_MA_ARTICULOS"
                               << "VT_MA_ARTICULOS"
                               << "SELECT * FROM VT_MA_ARTICULOS, VT_MA_ARTICULOSX";
        QTest::newRow("distingue mayusculas") << "a,A"
                                              << "a"
                                              << "b"
                                              << "b,A";
        // An empty old text is expected to leave the input exactly as it was.
        QTest::newRow("viejo vacio no cambia") << "abc"
                                               << ""
                                               << "x"
                                               << "abc";
    }

    void ReemplazarTexto() {
        QFETCH(QString, texto);
        QFETCH(QString, viejo);
        QFETCH(QString, nuevo);
        QFETCH(QString, esperado);
        QCOMPARE(Corvane2::ReemplazarTexto(texto, viejo, nuevo), esperado);
        // The output starts as "previo", so a match proves SustituirTexto overwrites its output
        // argument instead of appending to it. It must also agree with ReemplazarTexto row by row.
        QString resultado = QStringLiteral("previo");
        Corvane2::SustituirTexto(texto, viejo, nuevo, resultado);
        QCOMPARE(resultado, esperado);
    }

    // These rows expect AlinearDerecha to trim blanks and then pad on the left up to the width. A
    // text that is too long keeps its last characters: "12345" at width 4 becomes "2345". Empty or
    // all-blank input gives "", not four blanks.
    void AlinearDerecha_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("ancho");
        QTest::addColumn<QString>("esperado");

        QTest::newRow("codigo corto") << "1" << 4 << "   1";
        QTest::newRow("justo") << "0001" << 4 << "0001";
        QTest::newRow("vacio queda vacio") << "" << 4 << "";
        QTest::newRow("blancos quedan vacios") << "   " << 4 << "";
        QTest::newRow("largo conserva el final") << "12345" << 4 << "2345";
        QTest::newRow("blancos alrededor") << " 12 " << 4 << "  12";
        // With a width of 0 no padding or cutting happens, and only the trim is left.
        QTest::newRow("sin ancho solo recorta") << "  abc " << 0 << "abc";
    }

    void AlinearDerecha() {
        QFETCH(QString, texto);
        QFETCH(int, ancho);
        QFETCH(QString, esperado);
        QCOMPARE(Corvane2::AlinearDerecha(texto, ancho), esperado);
    }

    // These rows expect AjustarAncho to pad on the right or cut from the end without trimming, so
    // leading blanks count toward the width, as in "   1".
    void AjustarAncho_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("ancho");
        QTest::addColumn<QString>("esperado");

        QTest::newRow("rellena") << "1" << 4 << "1   ";
        QTest::newRow("corta") << "12345" << 4 << "1234";
        QTest::newRow("vacio se rellena") << "" << 3 << "   ";
        QTest::newRow("conserva blancos delante") << "   1" << 4 << "   1";
        QTest::newRow("ancho cero") << "abc" << 0 << "";
    }

    void AjustarAncho() {
        QFETCH(QString, texto);
        QFETCH(int, ancho);
        QFETCH(QString, esperado);
        QCOMPARE(Corvane2::AjustarAncho(texto, ancho), esperado);
    }

    void AnchoFijo_data() {
        QTest::addColumn<QString>("importe");
        QTest::addColumn<QString>("esperado");

        // The width is fixed at 14 by the call below. "1,234.50" has 8 characters and gets 6
        // leading blanks. An amount longer than 14 comes back whole rather than cut.
        QTest::newRow("corto") << "1,234.50"
                               << "      1,234.50";
        QTest::newRow("con coma decimal") << "-1.234,50"
                                          << "     -1.234,50";
        QTest::newRow("mas largo que el ancho") << "1,234,567,890.00"
                                                << "1,234,567,890.00";
    }

    void AnchoFijo() {
        QFETCH(QString, importe);
        QFETCH(QString, esperado);
        const QString celda = Corvane2::AnchoFijo(importe, 14);
        QCOMPARE(celda, esperado);
        // The workbench's totals take the amount back from this cell.
        QCOMPARE(Corvane2::ValorNumerico(celda), Corvane2::ValorNumerico(importe));
    }

    // Blanks, tabs, CR and LF all separate words, and a run of them counts as one gap. "SELECT *
    // FROM  T" gives 4 despite the double space, and "*" counts as a word.
    void ContarPalabras_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("palabras");

        QTest::newRow("vacio") << "" << 0;
        QTest::newRow("solo blancos") << "   " << 0;
        QTest::newRow("una con blancos") << "  LEN " << 1;
        QTest::newRow("sentencia") << "SELECT * FROM  T" << 4;
        QTest::newRow("tabuladores y saltos") << "a\tb\r\nc" << 3;
    }

    void ContarPalabras() {
        QFETCH(QString, texto);
        QFETCH(int, palabras);
        QCOMPARE(Corvane2::ContarPalabras(texto), palabras);
    }

    void EstaEnLista_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("lista");
        QTest::addColumn<bool>("esta");

        // The list item " Nc " has blanks and mixed case. The rows expect case and surrounding
        // blanks to be ignored on both sides, but the whole item must match: "F" is not enough for
        // "FA".
        const QStringList lista{QStringLiteral("FA"), QStringLiteral(" Nc ")};
        QTest::newRow("igual") << "FA" << lista << true;
        QTest::newRow("sin mayusculas ni blancos") << " nc" << lista << true;
        QTest::newRow("parte de uno no alcanza") << "F" << lista << false;
        QTest::newRow("lista vacia") << "FA" << QStringList() << false;
    }

    void EstaEnLista() {
        QFETCH(QString, texto);
        QFETCH(QStringList, lista);
        QFETCH(bool, esta);
        QCOMPARE(Corvane2::EstaEnLista(texto, lista), esta);
    }
};

// No QApplication is needed, because these functions work on text alone.
QTEST_GUILESS_MAIN(PruebaTexto)
#include "tst_corvane2_texto.moc"
