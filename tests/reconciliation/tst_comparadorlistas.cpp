// The comparison reaches, through hashes, exactly the pairs and red rows of
// comparing every unchecked left row with every unchecked right row in list
// order. Checked against that straightforward loop on small random lists.

#include <QRandomGenerator>
#include <QtTest>

#include "ComparadorListas.h"

namespace {

struct Resultado {
    std::vector<std::pair<int, int>> Pares;
    std::vector<bool> RojasIzquierda;
    std::vector<bool> RojasDerecha;
    std::vector<bool> MarcasIzquierda;
    std::vector<bool> MarcasDerecha;
};

// Takes the pairs by value and moves them in, then copies each row's Roja and Marcada flags in
// list order, so every flag vector has as many entries as its list has rows.
Resultado Leer(const ListaConciliacion& izquierda, const ListaConciliacion& derecha,
               std::vector<std::pair<int, int>> pares) {
    Resultado r;
    r.Pares = std::move(pares);
    for (const auto& f : izquierda.Filas) {
        r.RojasIzquierda.push_back(f.Roja);
        r.MarcasIzquierda.push_back(f.Marcada);
    }
    for (const auto& f : derecha.Filas) {
        r.RojasDerecha.push_back(f.Roja);
        r.MarcasDerecha.push_back(f.Marcada);
    }
    return r;
}

// The double loop, as the operator's workbench always did it.
Resultado Referencia(ListaConciliacion izquierda, ListaConciliacion derecha,
                     const ComparadorListas::Campos& campos) {
    // A pair needs every chosen field to coincide, so count the chosen ones; with {true, false,
    // false, true, false, false} buscadas is 2.
    int buscadas = 0;
    for (const bool c : campos)
        buscadas += c ? 1 : 0;
    std::vector<std::pair<int, int>> pares;
    // Left rows are taken in list order and each scans the right rows from the start, so an
    // earlier left row gets first claim on a right row, and rows already checked on either side
    // are skipped.
    for (int i = 0; i < static_cast<int>(izquierda.Filas.size()); ++i) {
        if (izquierda.Filas[i].Marcada)
            continue;
        for (int j = 0; j < static_cast<int>(derecha.Filas.size()); ++j) {
            if (derecha.Filas[j].Marcada)
                continue;
            int coincidencias = 0;
            for (int c = 0; c < ComparadorListas::CantidadCampos; ++c) {
                // The field index and the cell it reads are told apart by CeldaDelCampo, and the
                // same cell is read on both sides.
                const int celda = ComparadorListas::CeldaDelCampo(c);
                if (campos[c] && ComparadorListas::Coinciden(c, izquierda.Filas[i].Celdas[celda],
                                                             derecha.Filas[j].Celdas[celda]))
                    ++coincidencias;
            }
            // The break comes before the red check, so the pairing row itself is not painted red
            // and the left row stops scanning after its first full match; red set by earlier right
            // rows stays.
            if (coincidencias == buscadas) {
                izquierda.Filas[i].Marcada = true;
                derecha.Filas[j].Marcada = true;
                pares.emplace_back(i, j);
                break;
            }
            // A partial coincidence paints both rows red but does not stop the scan, so a row can
            // end both red and paired, as left 0 does in coincidenciaTotalYParcial.
            if (coincidencias > 0) {
                izquierda.Filas[i].Roja = true;
                derecha.Filas[j].Roja = true;
            }
        }
    }
    return Leer(izquierda, derecha, pares);
}

// Both lists are copies, and the pair callback checks rows on them just as the double loop does,
// so Leer reads comparable flags.
Resultado ConHashes(ListaConciliacion izquierda, ListaConciliacion derecha,
                    const ComparadorListas::Campos& campos) {
    std::vector<std::pair<int, int>> pares;
    ComparadorListas comparador(izquierda, derecha, campos);
    // The cancel predicate always answers false, so the comparison runs to the end.
    comparador.Ejecutar([](int) { return false; },
                        [&](int i, int j) {
                            izquierda.Filas[i].Marcada = true;
                            derecha.Filas[j].Marcada = true;
                            pares.emplace_back(i, j);
                        });
    return Leer(izquierda, derecha, pares);
}

// Few distinct values per cell, so that full and partial coincidences abound;
// letter case (ASCII, accented, a sign that folds to an ASCII letter, a letter
// outside the basic plane), empty cells, amounts written differently and the
// batch's number forms vary.
ListaConciliacion ListaAlAzar(QRandomGenerator& azar, int filas) {
    static const QStringList textos = {
        "a",  "A",      "b",          "",           "ñ",          "Ñ",
        "k",  "\u212A", "\U00010400", "\U00010428", "ab\u00D1",   "AB\u00F1",
        "a ", "A  ",    " a",         "\u00F1 ",    "\U00010428 "};
    static const QStringList lotes = {"1", "01", "1.0", "1,0", " 1", "2", "", "0", "x"};
    static const QStringList importes = {"     10.00", "     20.00", "10.5", "10.50", ""};
    static const QStringList fechas = {"01/12/2026 10:22:00", "01/12/2026", ""};
    ListaConciliacion lista;
    for (int f = 0; f < filas; ++f) {
        FilaConciliacion fila;
        // bounded(n) yields 0 to n-1, so every entry of the list can be drawn.
        const auto elegir = [&azar](const QStringList& de) {
            return de.at(static_cast<int>(azar.bounded(static_cast<quint32>(de.size()))));
        };
        fila.Celdas[ListaConciliacion::ColSocio] = elegir(textos);
        fila.Celdas[ListaConciliacion::ColCupon] = elegir(textos);
        fila.Celdas[ListaConciliacion::ColAutorizacion] = elegir(textos);
        fila.Celdas[ListaConciliacion::ColImporte] = elegir(importes);
        fila.Celdas[ListaConciliacion::ColLote] = elegir(lotes);
        fila.Celdas[ListaConciliacion::ColFecha] = elegir(fechas);
        // About one row in five starts checked, so both implementations must skip the same rows.
        fila.Marcada = azar.bounded(5) == 0;
        lista.Filas.push_back(fila);
    }
    return lista;
}

} // namespace

class PruebaComparadorListas : public QObject {
    Q_OBJECT
private slots:
    void igualQueElDobleRecorrido();
    void coincidenciaTotalYParcial();
    void cancelarDetieneAntesDeLaFila();
    void blancosFinalesNoCuentan();
};

void PruebaComparadorListas::igualQueElDobleRecorrido() {
    // A fixed seed makes all 1500 rounds repeat identically, and the round number passed to
    // QVERIFY2 points at the failing one.
    QRandomGenerator azar(20261213);
    for (int vuelta = 0; vuelta < 1500; ++vuelta) {
        // bounded(9) gives 0 to 8 rows, so empty lists on either side are also drawn.
        const ListaConciliacion izquierda = ListaAlAzar(azar, static_cast<int>(azar.bounded(9)));
        ListaConciliacion derecha = ListaAlAzar(azar, static_cast<int>(azar.bounded(9)));
        // Some right rows repeat a left row's cells, so that full
        // coincidences stay frequent among so many distinct values.
        for (FilaConciliacion& fila : derecha.Filas)
            if (!izquierda.Filas.empty() && azar.bounded(3) == 0)
                fila.Celdas =
                    izquierda.Filas[azar.bounded(static_cast<quint32>(izquierda.Filas.size()))]
                        .Celdas;
        // Value-initialised to all false; the loop redraws until some field is chosen, since with
        // none buscadas would be 0 and every unchecked pair would count as full.
        ComparadorListas::Campos campos{};
        while (std::none_of(campos.begin(), campos.end(), [](bool c) { return c; }))
            for (bool& c : campos)
                c = azar.bounded(2) == 1;
        // Each implementation gets its own copies of the same lists, so neither sees the other's
        // checks.
        const Resultado esperado = Referencia(izquierda, derecha, campos);
        const Resultado obtenido = ConHashes(izquierda, derecha, campos);
        const QByteArray vueltaTexto = QByteArray::number(vuelta);
        QVERIFY2(obtenido.Pares == esperado.Pares, vueltaTexto);
        QVERIFY2(obtenido.RojasIzquierda == esperado.RojasIzquierda, vueltaTexto);
        QVERIFY2(obtenido.RojasDerecha == esperado.RojasDerecha, vueltaTexto);
        QVERIFY2(obtenido.MarcasIzquierda == esperado.MarcasIzquierda, vueltaTexto);
        QVERIFY2(obtenido.MarcasDerecha == esperado.MarcasDerecha, vueltaTexto);
    }
}

void PruebaComparadorListas::coincidenciaTotalYParcial() {
    // Compared on card and amount: left 0 meets right 0 on the card only
    // (both red) and pairs with right 1; left 1 finds nothing alike.
    ListaConciliacion izquierda;
    ListaConciliacion derecha;
    const auto fila = [](const QString& socio, const QString& importe) {
        FilaConciliacion f;
        f.Celdas[ListaConciliacion::ColSocio] = socio;
        f.Celdas[ListaConciliacion::ColImporte] = importe;
        return f;
    };
    izquierda.Filas = {fila("4540", "     60.00"), fila("9999", "     10.00")};
    derecha.Filas = {fila("4540", "     61.00"), fila("4540", "     60.00")};
    // Fields 0 and 3 are chosen: right 0 agrees on one of the two (60.00 against 61.00) and right
    // 1 on both, giving pair (0, 1); left 1 meets only right 0, with nothing alike, since right 1
    // is already checked.
    ComparadorListas::Campos campos{true, false, false, true, false, false};
    const Resultado r = ConHashes(izquierda, derecha, campos);
    QCOMPARE(r.Pares, (std::vector<std::pair<int, int>>{{0, 1}}));
    QCOMPARE(r.RojasIzquierda, (std::vector<bool>{true, false}));
    QCOMPARE(r.RojasDerecha, (std::vector<bool>{true, false}));
}

// A store's card keeps the blanks of its fixed column, the issuer's is
// trimmed: they are the same card, as on the suite's server. Leading blanks
// still count.
void PruebaComparadorListas::blancosFinalesNoCuentan() {
    // Field 0 ignores a trailing blank, and field 1 ignores both case and trailing blanks.
    QVERIFY(ComparadorListas::Coinciden(0, QStringLiteral("371234567890123 "),
                                        QStringLiteral("371234567890123")));
    QVERIFY(ComparadorListas::Coinciden(1, QStringLiteral("ab  "), QStringLiteral("AB")));
    // A leading blank still makes the cards differ.
    QVERIFY(!ComparadorListas::Coinciden(0, QStringLiteral(" 4540"), QStringLiteral("4540")));
    ListaConciliacion izquierda;
    ListaConciliacion derecha;
    FilaConciliacion venta;
    venta.Celdas[ListaConciliacion::ColSocio] = QStringLiteral("371234567890123 ");
    FilaConciliacion cobro;
    cobro.Celdas[ListaConciliacion::ColSocio] = QStringLiteral("371234567890123");
    izquierda.Filas = {venta};
    derecha.Filas = {cobro};
    // Runs the whole comparison too, so the hashed lookup must drop trailing blanks just as
    // Coinciden does, or the pair (0, 0) would be missed.
    const Resultado r = ConHashes(izquierda, derecha, {true, false, false, false, false, false});
    QCOMPARE(r.Pares, (std::vector<std::pair<int, int>>{{0, 0}}));
}

void PruebaComparadorListas::cancelarDetieneAntesDeLaFila() {
    ListaConciliacion izquierda;
    ListaConciliacion derecha;
    FilaConciliacion f;
    f.Celdas[ListaConciliacion::ColSocio] = QStringLiteral("1");
    // Two identical rows on each side would give two pairs if the run were not cut short.
    izquierda.Filas = {f, f};
    derecha.Filas = {f, f};
    ComparadorListas comparador(izquierda, derecha, {true, false, false, false, false, false});
    int pares = 0;
    // The predicate answers true when it is asked about left row 1, after row 0 has paired with
    // right 0; Ejecutar then returns false and exactly one pair is made.
    const bool terminada = comparador.Ejecutar([](int i) { return i == 1; },
                                               [&](int i, int j) {
                                                   izquierda.Filas[i].Marcada = true;
                                                   derecha.Filas[j].Marcada = true;
                                                   ++pares;
                                               });
    QVERIFY(!terminada);
    QCOMPARE(pares, 1);
}

// QTEST_MAIN supplies main for the test class, and the moc include is needed because a Q_OBJECT
// class declared in a .cpp file gets its meta-object code only from that generated file.
QTEST_MAIN(PruebaComparadorListas)
#include "tst_comparadorlistas.moc"
