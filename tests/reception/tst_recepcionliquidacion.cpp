// The settlement reception on a real database: each issuer layout received
// into the expected collection rows, one reception number per run, malformed
// lines and unreadable files reported without losing the rest, the converter
// started with "/T" and its failure only logged.

#include <QRandomGenerator>
#include <QtTest>
#include <cstdio>
#include <unistd.h>

#include "ArchivosDePrueba.h"
#include "Conexion.h"
#include "HuellasRecepcion.h"
#include "RecepcionLiquidacion.h"
#include "Vb.h"

namespace {

// The movement columns in the order cadaFormato_data lists them. grabaLoQueGrabaSuSentencia
// inserts extra columns into this text just before " FROM ".
const QString ColumnasMovimiento = QStringLiteral(
    "SELECT CUENTA, FECHAHORA, fhAcreditacion, NROSOCIO, NROCUPON, AUTORIZO, CUOTAS, NROLOTE, "
    "IMPORTE, TIPO, UNEGOCIO, OBSERVACIONES FROM V_MV_TARJETAS ORDER BY ID");

QString LineaNaranja(const QString& fecha, const QString& importe, const QString& socio) {
    // A 131-character Naranja detail line starting with "D". The date is yymmdd. The eleven-digit
    // amount has two implied decimals, so "00000123456" is stored as 1234.56. The coupon is fixed
    // at 000123, installments at 3 and the authorization at AB1234.
    return LineaFija(131, {{1, QStringLiteral("D")},
                           {10, fecha},
                           {22, QStringLiteral("000123")},
                           {28, socio},
                           {81, importe},
                           {92, QStringLiteral("3")},
                           {126, QStringLiteral("AB1234")}});
}

QString LineaVisa(const QString& fecha, const QString& importe) {
    // A 113-character Visa line. LineaFija columns are 1-based: the card at 57 is index 56 in
    // grabaLoQueGrabaSuSentencia. The date and credit date are yyyymmdd. The lot "  LOTE0001" is
    // stored trimmed. The amount uses a decimal comma. The authorization is 98765 and the
    // installments " 6".
    return LineaFija(113, {{6, fecha},
                           {16, QStringLiteral("  LOTE0001")},
                           {57, QStringLiteral("4509950012345678")},
                           {81, QStringLiteral("20070705")},
                           {89, QStringLiteral("00000777")},
                           {97, importe},
                           {107, QStringLiteral("98765")},
                           {112, QStringLiteral(" 6")}});
}

QString LineaArgencar(const QString& importe) {
    // A 171-character Argencar line. The operation date at 62 becomes FECHAHORA and the one at 25
    // the credit date. The lot 045, coupon 00321 and card are fixed. The amount fills the 13
    // characters from column 104.
    return LineaFija(171, {{25, QStringLiteral("20070710")},
                           {62, QStringLiteral("20070623")},
                           {92, QStringLiteral("045")},
                           {95, QStringLiteral("00321")},
                           {104, importe},
                           {153, QStringLiteral("5406250012345678")}});
}

// One sample file of the layout its name chooses, with the lines or records
// the layout must leave out.
bool EscribirMuestra(const QString& ruta) {
    // The layout is chosen by the upper-cased file name. Any other name writes nothing and returns
    // false, so the caller's QVERIFY fails. Naranja.txt has header "H" and totals "T" lines that
    // are not stored, and a lower-case "d" detail that is. Each DBF sample has one record marked
    // deleted, the second in ARGENCAR.DBF and the first in VISA.DBF.
    const QString nombre = QFileInfo(ruta).fileName().toUpper();
    if (nombre == QLatin1String("NARANJA.TXT"))
        return EscribirTexto(ruta,
                             {QStringLiteral("H CABECERA DE LIQUIDACION"),
                              LineaNaranja(QStringLiteral("070622"), QStringLiteral("00000123456"),
                                           QStringLiteral("4546400012345678")),
                              QStringLiteral("d") + LineaNaranja(QStringLiteral("070623"),
                                                                 QStringLiteral("00000000990"),
                                                                 QStringLiteral("4546400087654321"))
                                                        .mid(1),
                              QStringLiteral("T TOTALES 0000000124446")});
    if (nombre == QLatin1String("VISA.TXT"))
        return EscribirTexto(ruta,
                             {LineaVisa(QStringLiteral("20070622"), QStringLiteral("001234,56"))});
    if (nombre == QLatin1String("ARGENCAR.TXT"))
        return EscribirTexto(ruta, {LineaArgencar(QStringLiteral("      1500.75"))});
    if (nombre == QLatin1String("ARGENCAR.DBF"))
        return EscribirDbf(ruta,
                           {{"Fecha_Oper", 'C', 8},
                            {"Nombre", 'C', 12},
                            {"NUM_tarje", 'C', 20},
                            {"Num_Cupon", 'C', 8},
                            {"Lote", 'C', 4},
                            {"Total", 'N', 12, 2}},
                           {{"20070624", "100707LIQ", "5406250011112222", "00045", "012", "250.5"},
                            {"20070625", "110707LIQ", "5406250099999999", "00046", "012", "99"}},
                           {1});
    if (nombre == QLatin1String("VISA.DBF"))
        return EscribirDbf(ruta,
                           {{"Forig_cpra", 'D', 8},
                            {"FPag", 'D', 8},
                            {"NUMtar", 'C', 20},
                            {"NumComp", 'C', 8},
                            {"NumAut", 'C', 6},
                            {"NumCuot", 'N', 2},
                            {"NumCom", 'C', 10},
                            {"Importe", 'N', 12, 2}},
                           {{"20070601", "20070601", "4509959999999999", "1", "1", "1", "1", "1"},
                            {"20070626", "20070712", "4509950033334444", "00000888", "123456", "12",
                             "7654321", "1999.99"}},
                           {0});
    return false;
}

// Pairs each account code with the path of its settlement file, in the order given.
std::vector<FilaLiquidacion> Filas(std::initializer_list<std::pair<const char*, QString>> filas) {
    std::vector<FilaLiquidacion> resultado;
    for (const auto& [cuenta, ruta] : filas)
        resultado.push_back({QString::fromLatin1(cuenta), ruta});
    return resultado;
}

// An executable shell script standing in for the converter.
QString ConversorDePrueba(const QString& carpeta, const QString& cuerpo) {
    // The script sits in its own "conversor" subfolder, so files it writes with relative paths
    // land there.
    const QString ruta = carpeta + QStringLiteral("/conversor/impo_kiv");
    QDir().mkpath(carpeta + QStringLiteral("/conversor"));
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly))
        return {};
    archivo.write("#!/bin/sh\n" + cuerpo.toUtf8() + "\n");
    archivo.close();
    archivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ExeOwner);
    return ruta;
}

// info is declared before recepcion so the callback's target exists when recepcion is constructed.
struct Corrida {
    SesionRecepcion prueba;
    QStringList info;
    RecepcionLiquidacion recepcion{prueba.sesion, [this](const QString& m) { info << m; }};

    QString Carpeta() const { return prueba.base.Carpeta(); }
};

} // namespace

class PruebaRecepcionLiquidacion : public QObject {
    Q_OBJECT
private slots:
    void cadaFormato_data();
    void cadaFormato();
    void dosArchivosUnaRecepcion();
    void sinRutasSoloElRegistro();
    void lineaMalformada_data();
    void lineaMalformada();
    void archivoIlegibleSigueConElResto();
    void comillaEnUnCampo();
    void textoEnWindows1252();
    void conversorFallidoSoloSeInforma();
    void conversorCorreEnSuCarpeta();
    void dbfDesconocidoNoSeLee();
    void baseCaidaNoDejaNadaAMedias();
    void corteNoDejaNadaAMedias();
    void dbfDanadoSeRechazaEntero_data();
    void dbfDanadoSeRechazaEntero();
    void importes_data();
    void importes();
    void campoInaceptable_data();
    void campoInaceptable();
    void finesDeLinea_data();
    void finesDeLinea();
    void archivoRepetido_data();
    void archivoRepetido();
    void huellaEsElSha256DelArchivo_data();
    void huellaEsElSha256DelArchivo();
    void grabaLoQueGrabaSuSentencia_data();
    void grabaLoQueGrabaSuSentencia();
};

void PruebaRecepcionLiquidacion::cadaFormato_data() {
    QTest::addColumn<QString>("archivo");
    QTest::addColumn<QStringList>("filas");
    // CUENTA|FECHAHORA|fhAcreditacion|NROSOCIO|NROCUPON|AUTORIZO|CUOTAS|NROLOTE|IMPORTE|TIPO|UNEGOCIO|OBSERVACIONES
    const QStringList naranja{
        QStringLiteral(
            "101|22/06/2007|22/06/2007|4546400012345678|000123|AB1234|3||1234.56|COBR||"),
        QStringLiteral("101|23/06/2007|23/06/2007|4546400087654321|000123|AB1234|3||9.9|COBR||")};
    const QStringList visa{QStringLiteral(
        "101|22/06/2007|05/07/2007|4509950012345678|00000777|98765|6|LOTE0001|1234.56|COBR||")};
    const QStringList argencar{
        QStringLiteral("101|23/06/2007|10/07/2007|5406250012345678|00321||0|045|1500.75|COBR||")};
    const QStringList argencarDbf{
        QStringLiteral("101|24/06/2007|10/07/2007|5406250011112222|00045||0|012|250.5|COBR||")};
    const QStringList visaDbf{QStringLiteral(
        "101|26/06/2007|12/07/2007|4509950033334444|00000888|123456|12|7654321|1999.99|COBR||")};
    QTest::newRow("Naranja.txt, lineas D y d") << QStringLiteral("Naranja.txt") << naranja;
    QTest::newRow("Visa.txt") << QStringLiteral("Visa.txt") << visa;
    QTest::newRow("Visa.TXT en mayusculas") << QStringLiteral("Visa.TXT") << visa;
    QTest::newRow("Argencar.txt") << QStringLiteral("Argencar.txt") << argencar;
    QTest::newRow("ARGENCAR.DBF sin el borrado") << QStringLiteral("ARGENCAR.DBF") << argencarDbf;
    QTest::newRow("VISA.DBF sin el borrado") << QStringLiteral("VISA.DBF") << visaDbf;
    QTest::newRow("visa.dbf en minusculas") << QStringLiteral("visa.dbf") << visaDbf;
}

// On an empty database the run gets reception and transmission number 1. UBICACION_ARCHIVO is
// pagedbf.dbf in the folder of the received file. Each stored row logs one "Reg:n " line, so their
// count equals the expected rows.
void PruebaRecepcionLiquidacion::cadaFormato() {
    QFETCH(QString, archivo);
    QFETCH(QStringList, filas);
    Corrida c;
    const QString ruta = c.Carpeta() + QStringLiteral("/liq/") + archivo;
    QVERIFY(EscribirMuestra(ruta));
    QVERIFY(c.recepcion.Recibir({}, Filas({{"101", ruta}})));
    QCOMPARE(c.prueba.Filas(ColumnasMovimiento), filas);
    QCOMPARE(c.prueba.Valor(QStringLiteral("SELECT DISTINCT Recepcion FROM V_MV_TARJETAS")),
             QStringLiteral("1"));
    QCOMPARE(
        c.prueba.Valor(
            QStringLiteral("SELECT TIPO, TRANSMISION, REGISTROS_RECIBIDOS, UBICACION_ARCHIVO, "
                           "RESPONSABLE_RECEPCION, ANULADO FROM MV_TRANSMISIONES")),
        QStringLiteral("C|1|%1|%2/liq/pagedbf.dbf|OPERADOR|0").arg(filas.size()).arg(c.Carpeta()));
    // The log's first date is the empty text, which the date column keeps as
    // each engine does (SQL Server and PostgreSQL: 1 January 1900); it
    // compares equal to the empty text on every engine.
    QCOMPARE(c.prueba.Valor(
                 QStringLiteral("SELECT COUNT(*) FROM MV_TRANSMISIONES WHERE FECHA_DESDE = ''")),
             QStringLiteral("1"));
    QCOMPARE(c.info.last(), QStringLiteral("Proceso Finalizado..."));
    QCOMPARE(c.info.filter(QRegularExpression(QStringLiteral("^Reg:\\d+ "))).size(), filas.size());
}

// The counter at 7 makes this run 8 for both files. The empty path of account 102 is skipped. The
// location is taken from the last file received, in folder b. Numbering runs across files: one
// Visa and two Naranja rows reach "Reg:3" once.
void PruebaRecepcionLiquidacion::dosArchivosUnaRecepcion() {
    Corrida c;
    QVERIFY(c.prueba.base.Cargar(QStringLiteral("MV_TRANSMISIONES"),
                                 QStringLiteral("TIPO|TRANSMISION|REGISTROS_RECIBIDOS\nC|7|3")));
    const QString visa = c.Carpeta() + QStringLiteral("/a/Visa.txt");
    const QString naranja = c.Carpeta() + QStringLiteral("/b/Naranja.txt");
    QVERIFY(EscribirMuestra(visa));
    QVERIFY(EscribirMuestra(naranja));
    QVERIFY(c.recepcion.Recibir({}, Filas({{"101", visa}, {"102", ""}, {"103", naranja}})));
    QCOMPARE(
        c.prueba.Filas(QStringLiteral("SELECT CUENTA, Recepcion FROM V_MV_TARJETAS ORDER BY ID")),
        (QStringList{QStringLiteral("101|8"), QStringLiteral("103|8"), QStringLiteral("103|8")}));
    QCOMPARE(c.prueba.Valor(QStringLiteral("SELECT REGISTROS_RECIBIDOS, UBICACION_ARCHIVO FROM "
                                           "MV_TRANSMISIONES WHERE TRANSMISION = 8")),
             QStringLiteral("3|%1/b/pagedbf.dbf").arg(c.Carpeta()));
    QCOMPARE(c.info.filter(QStringLiteral("Reg:3 ")).size(), 1);
}

// A path of only blanks counts as none. The run still logs transmission 5 with no records, starts
// with "Preparando Archivos..." and reaches "FINALIZADO".
void PruebaRecepcionLiquidacion::sinRutasSoloElRegistro() {
    Corrida c;
    QVERIFY(c.prueba.base.Cargar(QStringLiteral("MV_TRANSMISIONES"),
                                 QStringLiteral("TIPO|TRANSMISION\nC|4")));
    QVERIFY(c.recepcion.Recibir({}, Filas({{"101", " "}})));
    QCOMPARE(c.prueba.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS")),
             QStringLiteral("0"));
    QCOMPARE(c.prueba.Valor(QStringLiteral(
                 "SELECT REGISTROS_RECIBIDOS FROM MV_TRANSMISIONES WHERE TRANSMISION = 5")),
             QStringLiteral("0"));
    QCOMPARE(c.info.first(), QStringLiteral("Preparando Archivos..."));
    QVERIFY(c.info.contains(QStringLiteral("FINALIZADO")));
}

void PruebaRecepcionLiquidacion::lineaMalformada_data() {
    QTest::addColumn<QString>("archivo");
    QTest::addColumn<QString>("mala");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("Visa corta")
        << QStringLiteral("Visa.txt")
        << LineaVisa(QStringLiteral("20070622"), QStringLiteral("001234,56")).left(60)
        << QStringLiteral("no llega a la columna");
    QTest::newRow("Visa fecha") << QStringLiteral("Visa.txt")
                                << LineaVisa(QStringLiteral("20071322"),
                                             QStringLiteral("001234,56"))
                                << QStringLiteral("fecha inválida \"20071322\"");
    QTest::newRow("Visa importe") << QStringLiteral("Visa.txt")
                                  << LineaVisa(QStringLiteral("20070622"),
                                               QStringLiteral("0012X4,56"))
                                  << QStringLiteral("importe inválido");
    QTest::newRow("Naranja fecha")
        << QStringLiteral("Naranja.txt")
        << LineaNaranja(QStringLiteral("07AB22"), QStringLiteral("00000123456"),
                        QStringLiteral("1"))
        << QStringLiteral("fecha inválida");
    QTest::newRow("Naranja importe")
        << QStringLiteral("Naranja.txt")
        << LineaNaranja(QStringLiteral("070622"), QStringLiteral("       -1.0"),
                        QStringLiteral("1"))
        << QStringLiteral("importe inválido");
    QTest::newRow("Argencar importe")
        << QStringLiteral("Argencar.txt") << LineaArgencar(QStringLiteral("      abc"))
        << QStringLiteral("importe inválido");
}

void PruebaRecepcionLiquidacion::lineaMalformada() {
    QFETCH(QString, archivo);
    QFETCH(QString, mala);
    QFETCH(QString, motivo);
    Corrida c;
    const QString ruta = c.Carpeta() + QLatin1Char('/') + archivo;
    QVERIFY(EscribirMuestra(ruta));
    QFile anexo(ruta);
    QVERIFY(anexo.open(QIODevice::Append));
    anexo.write(Windows1252::Codificar(mala) + "\r\n");
    anexo.close();
    QVERIFY(EscribirMuestra(c.Carpeta() + QStringLiteral("/otra/Argencar.txt")));

    QVERIFY(c.recepcion.Recibir(
        {}, Filas({{"101", ruta}, {"102", c.Carpeta() + QStringLiteral("/otra/Argencar.txt")}})));
    const int buenas = archivo == QLatin1String("Naranja.txt") ? 2 : 1;
    QCOMPARE(
        c.prueba.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS WHERE CUENTA = '101'")),
        QString::number(buenas));
    QCOMPARE(
        c.prueba.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS WHERE CUENTA = '102'")),
        QStringLiteral("1"));
    const QStringList malas = c.info.filter(QStringLiteral(" - no se graba"));
    QCOMPARE(malas.size(), 1);
    const int numero = archivo == QLatin1String("Naranja.txt") ? 5 : 2;
    QVERIFY2(malas.first().startsWith(QStringLiteral("Línea %1 de %2: ").arg(numero).arg(ruta)),
             qPrintable(malas.first()));
    QVERIFY2(malas.first().contains(motivo), qPrintable(malas.first()));
    QCOMPARE(c.prueba.Valor(QStringLiteral("SELECT REGISTROS_RECIBIDOS FROM MV_TRANSMISIONES")),
             QString::number(buenas + 1));
}

// One path does not exist and one VISA.DBF is not a table. Each is reported once and counted as a
// rejection (2 in all). The Argencar file after them is still received.
void PruebaRecepcionLiquidacion::archivoIlegibleSigueConElResto() {
    Corrida c;
    const QString falta = c.Carpeta() + QStringLiteral("/no/Visa.txt");
    const QString rota = c.Carpeta() + QStringLiteral("/rota/VISA.DBF");
    QDir().mkpath(c.Carpeta() + QStringLiteral("/rota"));
    QFile basura(rota);
    QVERIFY(basura.open(QIODevice::WriteOnly));
    basura.write("esto no es una tabla");
    basura.close();
    const QString buena = c.Carpeta() + QStringLiteral("/si/Argencar.txt");
    QVERIFY(EscribirMuestra(buena));
    QVERIFY(c.recepcion.Recibir({}, Filas({{"101", falta}, {"102", rota}, {"103", buena}})));
    QCOMPARE(c.info.filter(QStringLiteral("No se pudo abrir el archivo ")).size(), 1);
    QVERIFY(c.info.filter(QStringLiteral("No se pudo abrir el archivo ") + falta).size() == 1);
    QVERIFY(c.info.filter(QStringLiteral("El archivo ") + rota + QStringLiteral(" está dañado: "))
                .size() == 1);
    QCOMPARE(c.recepcion.Rechazos(), 2L);
    QCOMPARE(c.prueba.Filas(QStringLiteral("SELECT CUENTA FROM V_MV_TARJETAS")),
             QStringList{QStringLiteral("103")});
}

// A quote and a comment marker inside DBF text fields are stored literally, not treated as
// statement text.
void PruebaRecepcionLiquidacion::comillaEnUnCampo() {
    Corrida c;
    const QString ruta = c.Carpeta() + QStringLiteral("/ARGENCAR.DBF");
    QVERIFY(EscribirDbf(ruta,
                        {{"Fecha_Oper", 'C', 8},
                         {"Nombre", 'C', 12},
                         {"NUM_tarje", 'C', 20},
                         {"Num_Cupon", 'C', 8},
                         {"Lote", 'C', 4},
                         {"Total", 'N', 12, 2}},
                        {{"20070624", "100707LIQ", "O'Brien'); --", "0'1", "1", "10"}}));
    QVERIFY(c.recepcion.Recibir({}, Filas({{"101", ruta}})));
    QCOMPARE(c.prueba.Valor(QStringLiteral("SELECT NROSOCIO, NROCUPON FROM V_MV_TARJETAS")),
             QStringLiteral("O'Brien'); --|0'1"));
}

void PruebaRecepcionLiquidacion::textoEnWindows1252() {
    Corrida c;
    const QString ruta = c.Carpeta() + QStringLiteral("/Visa.txt");
    QString linea = LineaVisa(QStringLiteral("20070622"), QStringLiteral("001234,56"));
    // Index 106 is the authorization's column 107. Written in Windows-1252, Ñ and € are the single
    // bytes D1 and 80, which the next check finds in the file before the text is read back as
    // "Ñ€'12".
    linea.replace(106, 5, QStringLiteral("Ñ€'12"));
    QVERIFY(EscribirTexto(ruta, {linea}));
    QFile archivo(ruta);
    QVERIFY(archivo.open(QIODevice::ReadOnly));
    QVERIFY(archivo.readAll().contains("\xD1\x80'12"));
    archivo.close();
    QVERIFY(c.recepcion.Recibir({}, Filas({{"101", ruta}})));
    QCOMPARE(c.prueba.Valor(QStringLiteral("SELECT AUTORIZO FROM V_MV_TARJETAS")),
             QStringLiteral("Ñ€'12"));
}

void PruebaRecepcionLiquidacion::conversorFallidoSoloSeInforma() {
    Corrida c;
    const QString conversor =
        ConversorDePrueba(c.Carpeta(), QStringLiteral("echo 'sin disco' >&2; exit 3"));
    const QString ruta = c.Carpeta() + QStringLiteral("/Visa.txt");
    QVERIFY(EscribirMuestra(ruta));
    QVERIFY(c.recepcion.Recibir(conversor, Filas({{"101", ruta}})));
    QCOMPARE(c.info.filter(QStringLiteral("terminó con el código 3: sin disco")).size(), 1);
    QCOMPARE(c.prueba.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS")),
             QStringLiteral("1"));

    Corrida ausente;
    QVERIFY(ausente.recepcion.Recibir(ausente.Carpeta() + QStringLiteral("/no/impo_kiv"), {}));
    QCOMPARE(ausente.info.filter(QStringLiteral("No se pudo ejecutar el conversor ")).size(), 1);
    QCOMPARE(ausente.prueba.Valor(QStringLiteral("SELECT COUNT(*) FROM MV_TRANSMISIONES")),
             QStringLiteral("1"));
}

// The script writes its first argument to a relative file. Finding modo.txt in the "conversor"
// folder shows the converter runs in its own folder, started with "/T".
void PruebaRecepcionLiquidacion::conversorCorreEnSuCarpeta() {
    Corrida c;
    const QString conversor =
        ConversorDePrueba(c.Carpeta(), QStringLiteral("echo \"$1\" > modo.txt"));
    QVERIFY(c.recepcion.Recibir(conversor, {}));
    QFile modo(c.Carpeta() + QStringLiteral("/conversor/modo.txt"));
    QVERIFY(modo.open(QIODevice::ReadOnly));
    QCOMPARE(modo.readAll().trimmed(), QByteArray("/T"));
}

// A DBF other than ARGENCAR.DBF or VISA.DBF is reported and not read. Amex.txt, though laid out as
// Visa, is not a known text name and stores nothing either.
void PruebaRecepcionLiquidacion::dbfDesconocidoNoSeLee() {
    Corrida c;
    const QString ruta = c.Carpeta() + QStringLiteral("/AMEX.DBF");
    QVERIFY(EscribirDbf(ruta, {{"Importe", 'N', 12, 2}}, {{"10"}}));
    const QString amex = c.Carpeta() + QStringLiteral("/Amex.txt");
    QVERIFY(
        EscribirTexto(amex, {LineaVisa(QStringLiteral("20070622"), QStringLiteral("001234,56"))}));
    QVERIFY(c.recepcion.Recibir({}, Filas({{"101", ruta}, {"102", amex}})));
    QCOMPARE(c.prueba.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS")),
             QStringLiteral("0"));
    QCOMPARE(c.info.filter(QStringLiteral("no es ARGENCAR.DBF ni VISA.DBF")).size(), 1);
}

// The callback closes the connection as soon as the first row is logged. Recibir then returns
// false, logs two errors and ends with an "Atención" dialog. After reconnecting, neither the first
// row nor the transmission row remains, because the whole run is undone.
void PruebaRecepcionLiquidacion::baseCaidaNoDejaNadaAMedias() {
    SesionRecepcion prueba;
    const QString visa = prueba.base.Carpeta() + QStringLiteral("/Visa.txt");
    const QString naranja = prueba.base.Carpeta() + QStringLiteral("/Naranja.txt");
    QVERIFY(EscribirMuestra(visa));
    QVERIFY(EscribirMuestra(naranja));
    QStringList info;
    Conexion& conexion = prueba.sesion.db.gCnn();
    // The database is lost right after the first row went in.
    RecepcionLiquidacion recepcion(prueba.sesion, [&](const QString& m) {
        info << m;
        if (m.startsWith(QLatin1String("Reg:1 ")))
            conexion.Close();
    });
    QVERIFY(!recepcion.Recibir({}, Filas({{"101", visa}, {"102", naranja}})));
    QCOMPARE(info.filter(QStringLiteral(" ERROR: ")).size(), 2);
    const auto mensajes = prueba.base.dialogos.Mensajes();
    QCOMPARE(mensajes.last().Titulo, QStringLiteral("Atención"));
    QVERIFY(mensajes.last().Texto.startsWith(QStringLiteral("No se pudo grabar la recepción")));
    QVERIFY(conexion.Open(prueba.sesion.db.gConnString));
    QCOMPARE(prueba.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS")),
             QStringLiteral("0"));
    QCOMPARE(prueba.Valor(QStringLiteral("SELECT COUNT(*) FROM MV_TRANSMISIONES")),
             QStringLiteral("0"));
}

// An exception thrown from the progress callback leaves Recibir without storing anything. The
// rerun still gets reception number 1, so the aborted run used up no number.
void PruebaRecepcionLiquidacion::corteNoDejaNadaAMedias() {
    SesionRecepcion prueba;
    const QString visa = prueba.base.Carpeta() + QStringLiteral("/Visa.txt");
    QVERIFY(EscribirMuestra(visa));
    struct Corte {};
    bool cortar = true;
    RecepcionLiquidacion recepcion(prueba.sesion, [&](const QString& m) {
        if (cortar && m.startsWith(QLatin1String("Reg:1 ")))
            throw Corte{};
    });
    QVERIFY_THROWS_EXCEPTION(Corte, recepcion.Recibir({}, Filas({{"101", visa}})));
    QCOMPARE(prueba.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS")),
             QStringLiteral("0"));
    // Run again, it is received once, under the first reception number.
    cortar = false;
    QVERIFY(recepcion.Recibir({}, Filas({{"101", visa}})));
    QCOMPARE(prueba.Filas(QStringLiteral("SELECT Recepcion FROM V_MV_TARJETAS")),
             QStringList{QStringLiteral("1")});
}

// What the process writes on standard error while `accion` runs.
template <typename Accion> QByteArray ErroresDelProceso(Accion accion) {
    // Redirects descriptor 2 to a temporary file with dup/dup2 around the action, so even output
    // written straight to the descriptor is captured. stdio's buffer is flushed before and after,
    // so earlier text stays out and the action's text goes in before the descriptor is restored.
    QTemporaryFile captura;
    if (!captura.open())
        return "<sin captura>";
    std::fflush(stderr);
    const int original = dup(fileno(stderr));
    dup2(captura.handle(), fileno(stderr));
    accion();
    std::fflush(stderr);
    dup2(original, fileno(stderr));
    close(original);
    captura.seek(0);
    return captura.readAll();
}

namespace {

// A small ARGENCAR.DBF of two records, as an issuer writes it.
bool EscribirArgencarDbf(const QString& ruta,
                         const std::vector<QStringList>& registros = {
                             {"20070624", "100707LIQ", "5406250011112222", "00045", "012", "250.5"},
                             {"20070625", "110707LIQ", "5406250099999999", "00046", "012", "99"}}) {
    // The card column is 30 wide and Total 20 wide, so damage and amount tests can store values
    // the sample's layout could not hold.
    return EscribirDbf(ruta,
                       {{"Fecha_Oper", 'C', 8},
                        {"Nombre", 'C', 12},
                        {"NUM_tarje", 'C', 30},
                        {"Num_Cupon", 'C', 8},
                        {"Lote", 'C', 4},
                        {"Total", 'N', 20, 2}},
                       registros);
}

// Writes the value's low `largo` bytes, least significant first, as dBase headers keep integers.
// For example, 1000000 (0x000F4240) at 4 writes 40 42 0F 00.
void PonerEntero(QByteArray& bytes, int desde, int largo, quint32 valor) {
    for (int i = 0; i < largo; ++i)
        bytes[desde + i] = static_cast<char>((valor >> (8 * i)) & 0xFF);
}

} // namespace

void PruebaRecepcionLiquidacion::dbfDanadoSeRechazaEntero_data() {
    QTest::addColumn<QString>("dano");
    QTest::addColumn<QString>("motivo");
    // The motive is a substring of the "está dañado" log line. The random case gives an empty one,
    // so any reason passes.
    QTest::newRow("diez bytes") << "diez bytes"
                                << "más corto que el encabezado";
    QTest::newRow("solo el encabezado") << "solo encabezado"
                                        << "anuncia 2 registros";
    QTest::newRow("ultimo registro cortado") << "cortado"
                                             << "anuncia 2 registros";
    QTest::newRow("un millon de registros") << "millon"
                                            << "anuncia 1000000 registros";
    QTest::newRow("encabezado mas largo que el archivo") << "encabezado largo"
                                                         << "encabezado";
    QTest::newRow("registro que no suma sus campos") << "largo registro"
                                                     << "suman";
    QTest::newRow("campos sin terminador") << "sin terminador"
                                           << "no termina";
    QTest::newRow("tipo de campo desconocido") << "tipo"
                                               << "tipo desconocido";
    QTest::newRow("bytes de mas al final") << "cola"
                                           << "de más";
    QTest::newRow("64 KB al azar") << "azar"
                                   << "";
}

void PruebaRecepcionLiquidacion::dbfDanadoSeRechazaEntero() {
    QFETCH(QString, dano);
    QFETCH(QString, motivo);
    Corrida c;
    const QString ruta = c.Carpeta() + QStringLiteral("/rota/ARGENCAR.DBF");
    QVERIFY(EscribirArgencarDbf(ruta));
    QFile archivo(ruta);
    QVERIFY(archivo.open(QIODevice::ReadOnly));
    QByteArray bytes = archivo.readAll();
    archivo.close();
    // The dBase header length is a 16-bit little-endian value at bytes 8 and 9. The record count
    // is the 32-bit value at 4 and the record length the 16-bit value at 10. Field descriptors are
    // 32 bytes each, starting at 32, with the type at offset 11. The header's last byte is the
    // terminator.
    const int encabezado = static_cast<quint8>(bytes[8]) | (static_cast<quint8>(bytes[9]) << 8);
    if (dano == QLatin1String("diez bytes"))
        bytes.truncate(10);
    else if (dano == QLatin1String("solo encabezado"))
        bytes.truncate(encabezado);
    else if (dano == QLatin1String("cortado"))
        bytes.truncate(bytes.size() - 20);
    else if (dano == QLatin1String("millon"))
        PonerEntero(bytes, 4, 4, 1000000);
    else if (dano == QLatin1String("encabezado largo"))
        PonerEntero(bytes, 8, 2, 60000);
    else if (dano == QLatin1String("largo registro"))
        PonerEntero(bytes, 10, 2, 40);
    else if (dano == QLatin1String("sin terminador"))
        bytes[encabezado - 1] = 'X';
    else if (dano == QLatin1String("tipo"))
        bytes[32 + 11] = 'Z';
    else if (dano == QLatin1String("cola"))
        bytes.append("restos de otro archivo");
    else if (dano == QLatin1String("azar")) {
        // A fixed seed makes the 64 KB of random bytes the same on every run.
        QRandomGenerator azar(18);
        bytes.resize(64 * 1024);
        for (char& b : bytes)
            b = static_cast<char>(azar.bounded(256));
    }
    QVERIFY(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    archivo.write(bytes);
    archivo.close();
    const QString buena = c.Carpeta() + QStringLiteral("/buena/Visa.txt");
    QVERIFY(EscribirMuestra(buena));

    bool recibido = false;
    // Standard error is captured so the test can require that the DBF library prints nothing while
    // the damaged table is refused.
    const QByteArray terminal = ErroresDelProceso([&] {
        recibido = c.recepcion.Recibir({}, Filas({{"101", ruta}, {"102", buena}}));
    });
    // Nothing of the damaged table, the rest received, the reason in the log,
    // and nothing of the DBF library on the terminal.
    QVERIFY(recibido);
    QCOMPARE(c.prueba.Filas(QStringLiteral("SELECT CUENTA FROM V_MV_TARJETAS")),
             QStringList{QStringLiteral("102")});
    const QStringList danado =
        c.info.filter(QStringLiteral("El archivo %1 está dañado: ").arg(ruta));
    QCOMPARE(danado.size(), 1);
    QVERIFY2(danado.first().contains(motivo), qPrintable(danado.first()));
    // Only the damaged table counts as a rejection; the Visa file in the same run is received.
    QCOMPARE(c.recepcion.Rechazos(), 1L);
    QVERIFY2(terminal.isEmpty(), terminal.left(300).constData());
}

void PruebaRecepcionLiquidacion::importes_data() {
    QTest::addColumn<QString>("archivo");
    QTest::addColumn<QString>("importe");
    // For example, "5-" in Argencar.txt is stored as -5, while "1,234.50" is refused because a
    // thousands separator is not accepted.
    QTest::addColumn<QString>("guardado"); // empty: the line is rejected
    const auto fila = [](const char* nombre, const char* archivo, const char* importe,
                         const char* guardado) {
        QTest::newRow(nombre) << QString::fromLatin1(archivo) << QString::fromLatin1(importe)
                              << QString::fromLatin1(guardado);
    };
    // Argencar.txt: a point or a comma before the decimals, no thousands
    // separators, the sign before or after.
    fila("Argencar menos al final", "Argencar.txt", "5-", "-5");
    fila("Argencar menos adelante", "Argencar.txt", "-1234.50", "-1234.5");
    fila("Argencar coma decimal", "Argencar.txt", "141663,12", "141663.12");
    fila("Argencar con miles", "Argencar.txt", "1,234.50", "");
    fila("Argencar separadores revueltos", "Argencar.txt", "1.2.3,4,5", "");
    fila("Argencar exponente", "Argencar.txt", "1e308", "");
    fila("Argencar dos signos", "Argencar.txt", "-5-", "");
    fila("Argencar letra", "Argencar.txt", "12O.50", "");
    fila("Visa signo en la parte entera", "Visa.txt", "-01234,56", "");
    fila("Naranja menos al final", "Naranja.txt", "0000012345-", "");
    // dBase numbers: a point and the decimals the header declares, read as text.
    fila("DBF importe comun", "ARGENCAR.DBF", "=1234.56", "1234.56");
    fila("DBF exponente", "ARGENCAR.DBF", "=1e15", "");
    fila("DBF exponente grande", "ARGENCAR.DBF", "=1e300", "");
    fila("DBF no cabe", "ARGENCAR.DBF", "=922337203685478", "");
    fila("DBF mas decimales que el campo", "ARGENCAR.DBF", "=12.345", "");
    fila("DBF menos al final", "ARGENCAR.DBF", "=5-", "");
    fila("DBF coma", "ARGENCAR.DBF", "=12,50", "");
}

void PruebaRecepcionLiquidacion::importes() {
    QFETCH(QString, archivo);
    QFETCH(QString, importe);
    QFETCH(QString, guardado);
    Corrida c;
    const QString ruta = c.Carpeta() + QLatin1Char('/') + archivo;
    // The Argencar amount is right-aligned to the 13 characters of its column.
    if (archivo == QLatin1String("Argencar.txt"))
        QVERIFY(EscribirTexto(ruta, {LineaArgencar(importe.rightJustified(13))}));
    else if (archivo == QLatin1String("Visa.txt"))
        QVERIFY(EscribirTexto(ruta, {LineaVisa(QStringLiteral("20070622"), importe)}));
    else if (archivo == QLatin1String("Naranja.txt"))
        QVERIFY(EscribirTexto(ruta, {LineaNaranja(QStringLiteral("070622"), importe,
                                                  QStringLiteral("4546400012345678"))}));
    else
        QVERIFY(EscribirArgencarDbf(
            ruta, {{"20070624", "100707LIQ", "5406250011112222", "00045", "012", importe}}));
    QVERIFY(c.recepcion.Recibir({}, Filas({{"101", ruta}})));
    // A refused amount leaves no row, one "importe inválido" line and one rejection. An accepted
    // one is stored as given in guardado, with no rejection.
    if (guardado.isEmpty()) {
        QCOMPARE(c.prueba.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS")),
                 QStringLiteral("0"));
        const QStringList rechazo = c.info.filter(QStringLiteral(" - no se graba"));
        QCOMPARE(rechazo.size(), 1);
        QVERIFY2(rechazo.first().contains(QStringLiteral("importe inválido")),
                 qPrintable(rechazo.first()));
        QCOMPARE(c.recepcion.Rechazos(), 1L);
    } else {
        QCOMPARE(c.prueba.Valor(QStringLiteral("SELECT IMPORTE FROM V_MV_TARJETAS")), guardado);
        QCOMPARE(c.recepcion.Rechazos(), 0L);
    }
}

void PruebaRecepcionLiquidacion::campoInaceptable_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("tarjeta de 25 caracteres")
        << "largo"
        << "NROSOCIO \"5406250011112222333334444\" tiene 25 caracteres";
    QTest::newRow("NUL dentro de la tarjeta") << "nul"
                                              << "carácter de control 0x00 en NROSOCIO";
    QTest::newRow("control C1 en el cupon") << "c1"
                                            << "carácter de control 0x81 en NROCUPON";
    QTest::newRow("cuotas de 250 nueves") << "cuotas"
                                          << "cuotas inválidas";
    QTest::newRow("cuotas negativas") << "negativas"
                                      << "cuotas inválidas";
    QTest::newRow("C1 en Naranja.txt") << "texto"
                                       << "carácter de control 0x9d en AUTORIZO";
}

// One settlement, one outcome: the unacceptable line is reported and left
// out, the others are kept, and nothing is refused by the database.
void PruebaRecepcionLiquidacion::campoInaceptable() {
    // The faulty record is the second of three, which the " 2 de " check relies on. NUMtar is 30
    // wide so 25 characters fit in the table, and NumCuot is 254 wide so 250 nines fit. The limits
    // tested are the reception's, not the table's.
    QFETCH(QString, caso);
    QFETCH(QString, motivo);
    Corrida c;
    QString ruta = c.Carpeta() + QStringLiteral("/VISA.DBF");
    const std::vector<CampoDbf> campos{{"Forig_cpra", 'D', 8}, {"FPag", 'D', 8},
                                       {"NUMtar", 'C', 30},    {"NumComp", 'C', 8},
                                       {"NumAut", 'C', 6},     {"NumCuot", 'N', 254},
                                       {"NumCom", 'C', 10},    {"Importe", 'N', 12, 2}};
    const QStringList bueno{"20070626", "20070712", "4509950033334444", "00000888",
                            "123456",   "3",        "7654321",          "10"};
    QStringList malo = bueno;
    if (caso == QLatin1String("largo"))
        malo[2] = QStringLiteral("5406250011112222333334444");
    if (caso == QLatin1String("nul"))
        malo[2] = QStringLiteral("45099500~3334444");
    if (caso == QLatin1String("c1"))
        malo[3] = QStringLiteral("000~0888");
    if (caso == QLatin1String("cuotas"))
        malo[5] = QLatin1Char('=') + QString(250, QLatin1Char('9'));
    if (caso == QLatin1String("negativas"))
        malo[5] = QStringLiteral("=-5");
    if (caso == QLatin1String("texto")) {
        ruta = c.Carpeta() + QStringLiteral("/Naranja.txt");
        QString linea = LineaNaranja(QStringLiteral("070622"), QStringLiteral("00000123456"),
                                     QStringLiteral("4546400012345678"));
        // Index 127 falls inside the authorization field, which starts at column 126. The '~' is
        // swapped for byte 9D after the file is written.
        linea[127] = QLatin1Char('~');
        QVERIFY(EscribirTexto(ruta,
                              {LineaNaranja(QStringLiteral("070622"), QStringLiteral("00000000100"),
                                            QStringLiteral("4546400012345678")),
                               linea,
                               LineaNaranja(QStringLiteral("070623"), QStringLiteral("00000000200"),
                                            QStringLiteral("4546400012345678"))}));
        QVERIFY(ReemplazarBytes(ruta, "~", "\x9D"));
    } else {
        QVERIFY(EscribirDbf(ruta, campos, {bueno, malo, bueno}));
        if (caso == QLatin1String("nul"))
            QVERIFY(ReemplazarBytes(ruta, "~", QByteArray(1, '\0')));
        if (caso == QLatin1String("c1"))
            QVERIFY(ReemplazarBytes(ruta, "~", "\x81"));
    }
    // Earlier dialog calls are cleared so the zero-dialog check covers only this run.
    c.prueba.base.dialogos.Llamadas.clear();
    QVERIFY(c.recepcion.Recibir({}, Filas({{"101", ruta}})));
    QCOMPARE(c.prueba.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS")),
             QStringLiteral("2"));
    const QStringList rechazo = c.info.filter(QStringLiteral(" - no se graba"));
    QCOMPARE(rechazo.size(), 1);
    QVERIFY2(rechazo.first().contains(QStringLiteral(" 2 de ")), qPrintable(rechazo.first()));
    QVERIFY2(rechazo.first().contains(motivo), qPrintable(rechazo.first()));
    QCOMPARE(c.info.filter(QStringLiteral(" ERROR: ")), QStringList());
    QCOMPARE(c.prueba.base.dialogos.Mensajes().size(), 0);
    QCOMPARE(c.recepcion.Rechazos(), 1L);
    QCOMPARE(c.prueba.Valor(QStringLiteral("SELECT REGISTROS_RECIBIDOS FROM MV_TRANSMISIONES")),
             QStringLiteral("2"));
}

void PruebaRecepcionLiquidacion::finesDeLinea_data() {
    QTest::addColumn<QByteArray>("fin");    // after odd lines
    QTest::addColumn<QByteArray>("par");    // after even lines
    QTest::addColumn<QByteArray>("ultimo"); // after the last one
    QTest::newRow("CR solo") << QByteArray("\r") << QByteArray("\r") << QByteArray("\r");
    QTest::newRow("LF solo") << QByteArray("\n") << QByteArray("\n") << QByteArray("\n");
    QTest::newRow("CR LF") << QByteArray("\r\n") << QByteArray("\r\n") << QByteArray("\r\n");
    QTest::newRow("CR sin fin al terminar") << QByteArray("\r") << QByteArray("\r") << QByteArray();
    QTest::newRow("mezclados") << QByteArray("\r") << QByteArray("\r\n") << QByteArray("\n");
}

void PruebaRecepcionLiquidacion::finesDeLinea() {
    QFETCH(QByteArray, fin);
    QFETCH(QByteArray, par);
    QFETCH(QByteArray, ultimo);
    Corrida c;
    const QString ruta = c.Carpeta() + QStringLiteral("/Visa.txt");
    QFile archivo(ruta);
    QVERIFY(archivo.open(QIODevice::WriteOnly));
    for (int i = 1; i <= 28; ++i) {
        const QString importe = QStringLiteral("%1,00").arg(i, 6, 10, QLatin1Char('0'));
        archivo.write(Windows1252::Codificar(LineaVisa(QStringLiteral("20070622"), importe)) +
                      (i == 28 ? ultimo : (i % 2 ? fin : par)));
    }
    archivo.close();
    QVERIFY(c.recepcion.Recibir({}, Filas({{"101", ruta}})));
    QCOMPARE(c.prueba.Valor(QStringLiteral("SELECT COUNT(*), SUM(IMPORTE) FROM V_MV_TARJETAS")),
             QStringLiteral("28|406"));
    QCOMPARE(c.recepcion.Rechazos(), 0L);
}

void PruebaRecepcionLiquidacion::archivoRepetido_data() {
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<int>("filas");
    QTest::newRow("No: se omite") << int(Vb::No) << 1;
    QTest::newRow("Si: se recibe otra vez") << int(Vb::Si) << 2;
}

void PruebaRecepcionLiquidacion::archivoRepetido() {
    QFETCH(int, respuesta);
    QFETCH(int, filas);
    Corrida c;
    const QString ruta = c.Carpeta() + QStringLiteral("/Visa.txt");
    QVERIFY(EscribirMuestra(ruta));
    QVERIFY(c.recepcion.Recibir({}, Filas({{"101", ruta}})));
    QCOMPARE(c.prueba.base.dialogos.Mensajes().size(), 0);
    // The first run asks nothing and leaves one fingerprint: reception 1, the file's name and
    // size, and a 64-character hex SHA-256.
    QCOMPARE(c.prueba.Valor(QStringLiteral(
                 "SELECT RECEPCION, ARCHIVO, TAMANO, LEN(SHA256) FROM MV_HUELLAS_RECEPCION")),
             QStringLiteral("1|Visa.txt|%1|64").arg(QFileInfo(ruta).size()));

    // The same bytes under another name are the same file.
    const QString copia = c.Carpeta() + QStringLiteral("/otra/VISA.txt");
    QDir().mkpath(c.Carpeta() + QStringLiteral("/otra"));
    QVERIFY(QFile::copy(ruta, copia));
    c.info.clear();
    c.prueba.base.dialogos.Respuestas.enqueue(respuesta);
    QVERIFY(c.recepcion.Recibir({}, Filas({{"101", copia}})));
    const auto mensajes = c.prueba.base.dialogos.Mensajes();
    QCOMPARE(mensajes.size(), 1);
    QVERIFY2(QRegularExpression(QStringLiteral("^El archivo VISA\\.txt ya fue recibido el "
                                               "\\d\\d/\\d\\d/\\d{4} [0-9:]+ \\(recepción 1\\)\\. "
                                               "¿Desea recibirlo nuevamente\\?$"))
                 .match(mensajes.first().Texto)
                 .hasMatch(),
             qPrintable(mensajes.first().Texto));
    // Yes and No buttons with a question icon, and the second button, No, as the default.
    QCOMPARE(mensajes.first().Botones, Vb::SiNo | Vb::Pregunta | Vb::BotonDefecto2);
    QVERIFY(HuellasRecepcion::PatronPregunta().match(mensajes.first().Texto).hasMatch());
    QCOMPARE(c.prueba.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS")),
             QString::number(filas));
    QCOMPARE(c.info.filter(QStringLiteral("ya fue recibido")).size(), 1);
    QCOMPARE(c.recepcion.Rechazos(), 0L);
    // The second run is logged either way; a file received again leaves its
    // fingerprint once more.
    QCOMPARE(c.prueba.Valor(QStringLiteral("SELECT COUNT(*) FROM MV_TRANSMISIONES")),
             QStringLiteral("2"));
    QCOMPARE(c.prueba.Valor(QStringLiteral("SELECT COUNT(*) FROM MV_HUELLAS_RECEPCION")),
             QString::number(filas));
}

void PruebaRecepcionLiquidacion::huellaEsElSha256DelArchivo_data() {
    QTest::addColumn<int>("lineas");
    QTest::newRow("una linea") << 1;
    // Read in more than one stretch.
    QTest::newRow("mil lineas") << 1000;
}

// The fingerprint left by a reception is the file's SHA-256, as any other
// program computes it: a file received before keeps being recognised.
void PruebaRecepcionLiquidacion::huellaEsElSha256DelArchivo() {
    QFETCH(int, lineas);
    Corrida c;
    const QString ruta = c.Carpeta() + QStringLiteral("/Visa.txt");
    QStringList texto;
    for (int i = 0; i < lineas; ++i)
        texto << LineaVisa(QStringLiteral("20070622"),
                           QStringLiteral("%1,56").arg(i, 6, 10, QLatin1Char('0')));
    QVERIFY(EscribirTexto(ruta, texto));
    QFile archivo(ruta);
    QVERIFY(archivo.open(QIODevice::ReadOnly));
    const QByteArray bytes = archivo.readAll();
    // Each line is 113 characters plus its line end, so the file is over 100 bytes per line.
    QVERIFY(bytes.size() > lineas * 100);
    QVERIFY(c.recepcion.Recibir({}, Filas({{"101", ruta}})));
    QCOMPARE(
        c.prueba.Valor(QStringLiteral("SELECT SHA256, TAMANO FROM MV_HUELLAS_RECEPCION")),
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()) +
            QStringLiteral("|%1").arg(bytes.size()));
}

void PruebaRecepcionLiquidacion::grabaLoQueGrabaSuSentencia_data() {
    QTest::addColumn<QString>("archivo");
    QTest::addColumn<QStringList>("lineas");
    // Overwrites the card at index 56 (16 characters) and the coupon at index 88 (8 characters),
    // padding each with blanks.
    const auto visa = [](const QString& importe, const QString& socio, const QString& cupon) {
        QString linea = LineaVisa(QStringLiteral("20070622"), importe);
        linea.replace(56, 16, socio.leftJustified(16));
        linea.replace(88, 8, cupon.leftJustified(8));
        return linea;
    };
    const QString socio = QStringLiteral("4509950012345678");
    const QString cupon = QStringLiteral("00000777");
    QTest::newRow("Visa.txt, importes con y sin centavos")
        << QStringLiteral("Visa.txt")
        << QStringList{visa(QStringLiteral("001234,00"), socio, cupon),
                       visa(QStringLiteral("000000,07"), socio, cupon),
                       visa(QStringLiteral("000000,00"), socio, cupon)};
    QTest::newRow("Visa.txt, comillas y blancos")
        << QStringLiteral("Visa.txt")
        << QStringList{visa(QStringLiteral("000010,00"), QStringLiteral("'; DROP x --"),
                            QStringLiteral(" O'B "))};
    // Texts the synonyms of the statement would change.
    QTest::newRow("Visa.txt, @Admin_ en la tarjeta")
        << QStringLiteral("Visa.txt")
        << QStringList{visa(QStringLiteral("000010,00"), QStringLiteral("45@admin_12"), cupon)};
    QTest::newRow("Visa.txt, DROP y CREATE en dos campos")
        << QStringLiteral("Visa.txt")
        << QStringList{
               visa(QStringLiteral("000010,00"), QStringLiteral("drop"), QStringLiteral("CREATE"))};
    QTest::newRow("Naranja.txt, anio de dos cifras")
        << QStringLiteral("Naranja.txt")
        << QStringList{
               LineaNaranja(QStringLiteral("991231"), QStringLiteral("00000123456"), socio),
               LineaNaranja(QStringLiteral("070622"), QStringLiteral("00000000100"), socio)};
    QTest::newRow("Argencar.txt, importes negativos")
        << QStringLiteral("Argencar.txt")
        << QStringList{LineaArgencar(QStringLiteral("     -1234.50")),
                       LineaArgencar(QStringLiteral("           5-"))};
}

// On the embedded engine, where each line goes in by its values, each line
// stores exactly the row that its INSERT statement, sent as it is written,
// stores: the same values of the same types.
void PruebaRecepcionLiquidacion::grabaLoQueGrabaSuSentencia() {
    // The run's INSERT statements are recorded and each is executed again as written. The table
    // then holds every row twice. The first half must equal the second, including each column's
    // storage type and the card and coupon bytes in hex.
    QFETCH(QString, archivo);
    QFETCH(QStringList, lineas);
    Corrida c;
    if (c.prueba.sesion.db.gCnn().Dialecto() != QLatin1String("SQLITE"))
        QSKIP("a server receives its lines a thousand to a statement");
    const QString ruta = c.Carpeta() + QLatin1Char('/') + archivo;
    QVERIFY(EscribirTexto(ruta, lineas));
    c.prueba.Sentencias.clear();
    QVERIFY(c.recepcion.Recibir({}, Filas({{"101", ruta}})));
    // Registros counts each sample line, so none was refused before its INSERT.
    QCOMPARE(c.recepcion.Registros(), static_cast<long>(lineas.size()));
    const QStringList inserciones = c.prueba.Sentencias.filter(
        QRegularExpression(QStringLiteral("^INSERT INTO V_MV_TARJETAS")));
    QCOMPARE(inserciones.size(), lineas.size());
    for (const QString& sentencia : inserciones) {
        c.prueba.sesion.db.EjecutaConsultaSQL(sentencia);
        QCOMPARE(c.prueba.sesion.db.gCnn().Errors.Count(), 0);
    }
    const QString columnas = QString(ColumnasMovimiento)
                                 .replace(QStringLiteral(" FROM "),
                                          QStringLiteral(", typeof(FECHAHORA), "
                                                         "typeof(fhAcreditacion), typeof(CUOTAS), "
                                                         "typeof(IMPORTE), typeof(Recepcion), "
                                                         "typeof(OBSERVACIONES), typeof(UNEGOCIO), "
                                                         "hex(NROSOCIO), hex(NROCUPON) FROM "));
    const QStringList filas = c.prueba.Filas(columnas);
    QCOMPARE(filas.size(), 2 * lineas.size());
    QCOMPARE(filas.mid(0, lineas.size()), filas.mid(lineas.size()));
}

QTEST_GUILESS_MAIN(PruebaRecepcionLiquidacion)
#include "tst_recepcionliquidacion.moc"
