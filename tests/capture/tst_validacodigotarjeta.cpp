// The mod-10 check digit of typed card numbers.

#include <QtTest>

#include "ModMediosDePago.h"

class PruebaValidaCodigoTarjeta : public QObject {
    Q_OBJECT
private slots:
    void casos_data();
    void casos();
    void unSoloDigitoNuncaEsValido();
};

// Each row expects the check-digit result for the text. Non-digits are skipped, so "x1y8z" is read
// as 18. For "18", the 8 stays and the 1 doubles to 2, giving a sum of 10, which is valid. For
// "81", the 1 stays and the 8 doubles to 16, which counts as 7, giving 8, which is invalid.
void PruebaValidaCodigoTarjeta::casos_data() {
    QTest::addColumn<QString>("numero");
    QTest::addColumn<bool>("valido");
    QTest::newRow("con blancos") << "4111 1111 1111 1111" << true;
    QTest::newRow("con guiones") << "4111-1111-1111-1111" << true;
    QTest::newRow("ultimo digito cambiado") << "4111 1111 1111 1112" << false;
    QTest::newRow("largo impar valido") << "79927398713" << true;
    QTest::newRow("largo impar invalido") << "79927398710" << false;
    QTest::newRow("largo par valido") << "5500000000000004" << true;
    QTest::newRow("largo par invalido") << "5500000000000005" << false;
    QTest::newRow("dos digitos 18") << "18" << true;
    QTest::newRow("dos digitos 26") << "26" << true;
    QTest::newRow("dos digitos 81") << "81" << false;
    QTest::newRow("letras entre digitos") << "x1y8z" << true;
    // Although an all-zero sum is a multiple of ten, these rows require rejection.
    QTest::newRow("solo ceros") << "0000000000000000" << false;
    QTest::newRow("ceros con blancos") << "0000 0000 0000" << false;
    QTest::newRow("sin digitos") << "tarjeta" << false;
    QTest::newRow("vacio") << "" << false;
}

void PruebaValidaCodigoTarjeta::casos() {
    QFETCH(QString, numero);
    // QTEST compares the result with the row's "valido" column.
    QTEST(ValidaCodigoTarjeta(numero), "valido");
}

void PruebaValidaCodigoTarjeta::unSoloDigitoNuncaEsValido() {
    // Each digit alone must be rejected, including '0', whose sum is 0.
    for (char d = '0'; d <= '9'; ++d) {
        const QString digito(QLatin1Char{d});
        QVERIFY2(!ValidaCodigoTarjeta(digito), qPrintable(digito));
    }
}

QTEST_GUILESS_MAIN(PruebaValidaCodigoTarjeta)
#include "tst_validacodigotarjeta.moc"
