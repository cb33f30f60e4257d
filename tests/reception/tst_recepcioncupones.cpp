// The store coupon reception on a real database with the real converter:
// each store's daily file collected by the naming and year rules, converted,
// read by its fixed columns and inserted under one reception number; unmapped
// card codes told to the administrators once; a failed converter stops the
// run before a stale output is read.

#include <QtTest>

#include "ArchivosDePrueba.h"
#include "RecepcionCupones.h"
#include "Vb.h"

namespace {

// Same nine-column store table the converter's own test writes; Venta returns its values in this
// order.
const std::vector<CampoDbf> CamposLocal{
    {"TIPO", 'C', 3},     {"NUMTARJ", 'C', 16}, {"IMPORTE", 'N', 9, 2},
    {"FECHA", 'D', 8},    {"HORA", 'C', 8},     {"NUMCUPON", 'C', 6},
    {"CODTARJ", 'C', 10}, {"CUOTAS", 'N', 3},   {"AUTORIZ", 'C', 6}};

// One store sale: type RTA on 15/03/2007 at 10:22:05, three installments, authorization A12345.
// Only the card, amount, card code and coupon change between sales.
QStringList Venta(const QString& tarjeta, const QString& importe, const QString& codigo,
                  const QString& cupon = QStringLiteral("000101")) {
    return {QStringLiteral("RTA"),      tarjeta, importe, QStringLiteral("20070315"),
            QStringLiteral("10:22:05"), cupon,   codigo,  QStringLiteral("3"),
            QStringLiteral("A12345")};
}

// A copy of the real converter in a folder of its own, as it is installed.
QString CopiarConversor(const QString& carpeta) {
    // Any earlier copy is removed first because QFile::copy does not overwrite an existing file.
    // An empty path signals that the copy failed.
    QDir().mkpath(carpeta);
    const QString destino = carpeta + QStringLiteral("/impo_kiv");
    QFile::remove(destino);
    if (!QFile::copy(QStringLiteral(FENDRAL_IMPO_KIV), destino))
        return {};
    return destino;
}

// A shell script in place of the converter, for outputs the real one never writes.
QString ConversorDePrueba(const QString& carpeta, const QString& cuerpo) {
    // The script is written with a /bin/sh line and made readable, writable and executable by the
    // owner only. An empty path means the file could not be created.
    QDir().mkpath(carpeta);
    const QString ruta = carpeta + QStringLiteral("/impo_kiv");
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly))
        return {};
    archivo.write("#!/bin/sh\n" + cuerpo.toUtf8() + "\n");
    archivo.close();
    archivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ExeOwner);
    return ruta;
}

QString LineaPaq(const QString& tarjeta, const QString& codigo,
                 const QString& fecha = QStringLiteral("20070315")) {
    // One line of the converter's 100-character output, at the same 1-based columns
    // convierteYArchiva checks: store "1", amount "   150.25", installments "003". The card, card
    // code and date can be changed per line.
    return LineaFija(100, {{1, QStringLiteral("1")},
                           {9, QStringLiteral("RTA")},
                           {12, tarjeta},
                           {34, QStringLiteral("   150.25")},
                           {43, fecha},
                           {51, QStringLiteral("10:22:05")},
                           {59, QStringLiteral("000101")},
                           {74, codigo},
                           {84, QStringLiteral("003")},
                           {95, QStringLiteral("A12345")}});
}

// A reception on a test session whose chart of accounts maps card code VI to 113001 and NA to
// 113003. Its users are two administrators and one cashier. info is declared before recepcion, so
// the callback's target already exists when recepcion is built. The callback collects every
// progress message.
struct Corrida {
    SesionRecepcion prueba;
    QStringList info;
    RecepcionCupones recepcion{prueba.sesion, [this](const QString& m) { info << m; }};

    Corrida() {
        prueba.base.Cargar(QStringLiteral("MA_CUENTAS"),
                           QStringLiteral("Codigo|Descripcion|MedioDePago|CodTarjeta_ConcAuto\n"
                                          "113001|TARJETA VISA|TJ|VI\n"
                                          "113003|TARJETA NARANJA|TJ|NA"));
        prueba.base.Cargar(QStringLiteral("TA_USUARIOS"),
                           QStringLiteral("Nombre|Administrador\nADM1|1\nADM2|1\nCAJERO|0"));
    }
    QString Carpeta() const { return prueba.base.Carpeta(); }
    // Files written by the tests are created this year. The naming rule refuses a file created in
    // another year than the reception date, so the date used is 15 March of the current year.
    QString Anio() const { return QString::number(QDate::currentDate().year()); }
    QString Fecha() const { return QStringLiteral("15/03/") + Anio(); }
};

} // namespace

class PruebaRecepcionCupones : public QObject {
    Q_OBJECT
private slots:
    void nombreEnTrabajo_data();
    void nombreEnTrabajo();
    void recibeLosLocalesConElConversor();
    void codigoSinCuentaUnAvisoPorAdministrador();
    void fechaInvalida_data();
    void fechaInvalida();
    void conversorFallidoNoLeeSalidaVieja_data();
    void conversorFallidoNoLeeSalidaVieja();
    void carpetaDeLocalInexistente();
    void lineaMalformadaYComilla();
    void proximaFecha();
    void archivoDelLocalYaRecibido_data();
    void archivoDelLocalYaRecibido();
};

void PruebaRecepcionCupones::nombreEnTrabajo_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QDate>("creado");
    QTest::addColumn<QString>("esperado");
    // The rule is PAQU plus the reception date's month and day, with any case and extension. For
    // 31/12/2007 at store "001", PAQU1231.DBF gives "P" + "001" + "07" + "1231" = P001071231. A
    // name of seven characters, another day, another prefix or another creation year gives an
    // empty result.
    const QDate en2007(2007, 12, 30);
    QTest::newRow("del dia") << QStringLiteral("PAQU1231.DBF") << en2007
                             << QStringLiteral("P001071231");
    QTest::newRow("minusculas") << QStringLiteral("paqu1231.dbf") << en2007
                                << QStringLiteral("P001071231");
    QTest::newRow("creado otro anio")
        << QStringLiteral("PAQU1231.DBF") << QDate(2008, 1, 2) << QString();
    QTest::newRow("siete caracteres") << QStringLiteral("PAQU123") << en2007 << QString();
    QTest::newRow("otro dia") << QStringLiteral("PAQU1230.DBF") << en2007 << QString();
    QTest::newRow("otro prefijo") << QStringLiteral("PAQX1231.DBF") << en2007 << QString();
}

void PruebaRecepcionCupones::nombreEnTrabajo() {
    QFETCH(QString, nombre);
    QFETCH(QDate, creado);
    QFETCH(QString, esperado);
    QCOMPARE(RecepcionCupones::NombreEnTrabajo(nombre, creado, QDate(2007, 12, 31),
                                               QStringLiteral("001")),
             esperado);
}

// The transmission counter starts at 41, so this run's reception number is 42. The {1} marks the
// second record of store one as deleted, and only the first reaches V_MV_TARJETAS. In store two,
// the lower-case paqu0315.dbf is received and PAQU0316.DBF, another day, is not. The trailing
// blank in "A002 " is tolerated. Store A003, whose folder is a blank, gets no work folder.
void PruebaRecepcionCupones::recibeLosLocalesConElConversor() {
    Corrida c;
    QVERIFY(c.prueba.base.Cargar(QStringLiteral("MV_TRANSMISIONES"),
                                 QStringLiteral("TIPO|TRANSMISION\nC|41")));
    const QString conversor = CopiarConversor(c.Carpeta() + QStringLiteral("/conv"));
    QVERIFY(!conversor.isEmpty());
    const QString local1 = c.Carpeta() + QStringLiteral("/locales/uno");
    const QString local2 = c.Carpeta() + QStringLiteral("/locales/dos");
    QVERIFY(EscribirDbf(
        local1 + QStringLiteral("/PAQU0315.DBF"), CamposLocal,
        {Venta(QStringLiteral("4509950012345678"), QStringLiteral("150.25"), QStringLiteral("VI")),
         Venta(QStringLiteral("4509951111111111"), QStringLiteral("9"), QStringLiteral("VI"))},
        {1}));
    QVERIFY(EscribirDbf(local2 + QStringLiteral("/paqu0315.dbf"), CamposLocal,
                        {Venta(QStringLiteral("5895620012345678"), QStringLiteral("1200"),
                               QStringLiteral("NA"), QStringLiteral("000777"))}));
    QVERIFY(EscribirDbf(
        local2 + QStringLiteral("/PAQU0316.DBF"), CamposLocal,
        {Venta(QStringLiteral("5895629999999999"), QStringLiteral("1"), QStringLiteral("NA"))}));

    const bool ok = c.recepcion.Recibir(c.Fecha(), conversor,
                                        {{QStringLiteral("A001"), local1},
                                         {QStringLiteral("A002 "), local2},
                                         {QStringLiteral("A003"), QStringLiteral(" ")}});
    QVERIFY2(ok, qPrintable(c.info.join(QLatin1Char('\n')) +
                            c.prueba.base.dialogos.Mensajes().value(0).Texto));

    // The rows are shown in column order. OBSERVACIONES is empty, UNEGOCIO is A1 or A2, and
    // NROLOTE holds the card code padded to ten characters. Each row carries reception number 42.
    QCOMPARE(
        c.prueba.Filas(QStringLiteral(
            "SELECT CUENTA, FECHAHORA, NROSOCIO, NROCUPON, AUTORIZO, CUOTAS, OBSERVACIONES, "
            "UNEGOCIO, NROLOTE, TIPO, IMPORTE, Recepcion FROM V_MV_TARJETAS ORDER BY ID")),
        (QStringList{
            QStringLiteral("113001|15/03/2007 10:22:05|4509950012345678|000101|A12345|3||A1|VI     "
                           "   |RTA|150.25|42"),
            QStringLiteral("113003|15/03/2007 10:22:05|5895620012345678|000777|A12345|3||A2|NA     "
                           "   |RTA|1200|42")}));
    const QString trabajo = c.Carpeta() + QStringLiteral("/conv/Alas001/");
    // The work name is P + store 001 + the current year's last two digits + 0315, matching the
    // date given to Recibir.
    const QString nombre = QStringLiteral("P001") + c.Anio().right(2) + QStringLiteral("0315");
    QVERIFY(c.info.contains(QStringLiteral("Agregado: ") + trabajo + nombre));
    QVERIFY2(QFile::exists(trabajo + QStringLiteral("back/") + nombre),
             "el conversor archiva lo convertido");
    QVERIFY(!QFileInfo::exists(c.Carpeta() + QStringLiteral("/conv/Alas003")));
    // One transmission row, 42, records two stored coupons, the pagedbf.dbf path in the converter
    // folder, and OPERADOR as the person responsible.
    QCOMPARE(c.prueba.Valor(QStringLiteral(
                 "SELECT TRANSMISION, FECHA_DESDE, REGISTROS_RECIBIDOS, UBICACION_ARCHIVO, "
                 "RESPONSABLE_RECEPCION FROM MV_TRANSMISIONES WHERE TRANSMISION > 41")),
             QStringLiteral("42|%1|2|%2/conv/pagedbf.dbf|OPERADOR").arg(c.Fecha(), c.Carpeta()));
    QCOMPARE(c.info.last(), QStringLiteral("Proceso Finalizado..."));
    QCOMPARE(c.prueba.base.dialogos.UnicoMensaje(), QStringLiteral("PROCESO FINALIZADO"));
}

// Ten sales carry code AX, which has no account, and two carry VI. AX is logged once, not ten
// times, and one memo goes to each administrator (ADM1, ADM2) but not to the cashier. The counter
// at 9 gives reception 10. Its REGISTROS_RECIBIDOS of 2 counts only the VI coupons.
void PruebaRecepcionCupones::codigoSinCuentaUnAvisoPorAdministrador() {
    Corrida c;
    QVERIFY(c.prueba.base.Cargar(QStringLiteral("MV_TRANSMISIONES"),
                                 QStringLiteral("TIPO|TRANSMISION\nC|9")));
    const QString conversor = CopiarConversor(c.Carpeta() + QStringLiteral("/conv"));
    std::vector<QStringList> ventas(
        10, Venta(QStringLiteral("3700000000000"), QStringLiteral("5"), QStringLiteral("AX")));
    ventas.push_back(
        Venta(QStringLiteral("4509950012345678"), QStringLiteral("1"), QStringLiteral("VI")));
    ventas.push_back(
        Venta(QStringLiteral("4509950012345679"), QStringLiteral("2"), QStringLiteral("VI")));
    const QString local = c.Carpeta() + QStringLiteral("/local");
    QVERIFY(EscribirDbf(local + QStringLiteral("/PAQU0315.DBF"), CamposLocal, ventas));

    QVERIFY(c.recepcion.Recibir(c.Fecha(), conversor, {{QStringLiteral("A001"), local}}));

    QCOMPARE(
        c.info.filter(QStringLiteral("Error - mensaje enviado")),
        QStringList{QStringLiteral("AX Error - mensaje enviado el administrador del sistema")});
    QCOMPARE(c.prueba.Filas(
                 QStringLiteral("SELECT Para, Asunto, Mensaje FROM MV_AGENDAMEMO ORDER BY Para")),
             (QStringList{QStringLiteral("ADM1|Error en recepción de cupones|El código AX no tiene "
                                         "asociada una cuenta contable."),
                          QStringLiteral("ADM2|Error en recepción de cupones|El código AX no tiene "
                                         "asociada una cuenta contable.")}));
    QCOMPARE(c.prueba.Filas(QStringLiteral("SELECT DISTINCT Recepcion FROM V_MV_TARJETAS")),
             QStringList{QStringLiteral("10")});
    QCOMPARE(c.prueba.Valor(QStringLiteral(
                 "SELECT REGISTROS_RECIBIDOS FROM MV_TRANSMISIONES WHERE TRANSMISION = 10")),
             QStringLiteral("2"));
}

// A blank date and an impossible date (31/02) are both refused by one "Atención" dialog before
// anything is logged.
void PruebaRecepcionCupones::fechaInvalida_data() {
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("vacia") << QStringLiteral("  ") << QStringLiteral("Debe informar la fecha ");
    QTest::newRow("no es fecha") << QStringLiteral("31/02/2007")
                                 << QStringLiteral("La fecha ingresada es incorrecta");
}

void PruebaRecepcionCupones::fechaInvalida() {
    QFETCH(QString, fecha);
    QFETCH(QString, mensaje);
    Corrida c;
    QVERIFY(
        !c.recepcion.Recibir(fecha, CopiarConversor(c.Carpeta() + QStringLiteral("/conv")), {}));
    QCOMPARE(c.prueba.base.dialogos.Mensajes().size(), 1);
    QCOMPARE(c.prueba.base.dialogos.Mensajes().first().Titulo, QStringLiteral("Atención"));
    QCOMPARE(c.prueba.base.dialogos.Mensajes().first().Texto, mensaje);
    QVERIFY(c.info.isEmpty());
}

void PruebaRecepcionCupones::conversorFallidoNoLeeSalidaVieja_data() {
    QTest::addColumn<QString>("cuerpo");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("termina mal") << QStringLiteral("echo 'disco lleno' >&2; exit 3")
                                 << QStringLiteral("terminó con el código 3:\ndisco lleno");
    QTest::newRow("no existe") << QString() << QStringLiteral("No se encuentra el archivo ");
}

void PruebaRecepcionCupones::conversorFallidoNoLeeSalidaVieja() {
    QFETCH(QString, cuerpo);
    QFETCH(QString, mensaje);
    Corrida c;
    const QString carpeta = c.Carpeta() + QStringLiteral("/conv");
    const QString conversor = cuerpo.isEmpty() ? carpeta + QStringLiteral("/impo_kiv")
                                               : ConversorDePrueba(carpeta, cuerpo);
    QVERIFY(EscribirTexto(carpeta + QStringLiteral("/paq_kiv.TXT"),
                          {LineaPaq(QStringLiteral("4509950012345678"), QStringLiteral("VI"))}));
    QVERIFY(!c.recepcion.Recibir(c.Fecha(), conversor, {}));
    QCOMPARE(c.prueba.base.dialogos.Mensajes().size(), 1);
    QVERIFY2(c.prueba.base.dialogos.Mensajes().first().Texto.contains(mensaje),
             qPrintable(c.prueba.base.dialogos.Mensajes().first().Texto));
    QCOMPARE(c.prueba.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS")),
             QStringLiteral("0"));
    QCOMPARE(c.prueba.Valor(QStringLiteral("SELECT COUNT(*) FROM MV_TRANSMISIONES")),
             QStringLiteral("0"));
}

// A missing store folder gets an operator notice with the configured path and does not make
// Recibir fail. The store's work folder with its "back" subfolder is still created. With no
// earlier transmissions, the logged row is number 0 with 0 records.
void PruebaRecepcionCupones::carpetaDeLocalInexistente() {
    Corrida c;
    const QString conversor = CopiarConversor(c.Carpeta() + QStringLiteral("/conv"));
    const QString falta = c.Carpeta() + QStringLiteral("/no/existe");
    QVERIFY(c.recepcion.Recibir(c.Fecha(), conversor, {{QStringLiteral("A001"), falta}}));
    const auto mensajes = c.prueba.base.dialogos.Mensajes();
    QCOMPARE(mensajes.size(), 2);
    QCOMPARE(mensajes.first().Titulo, QStringLiteral("Aviso al operador"));
    QCOMPARE(mensajes.first().Texto,
             QStringLiteral("No se encontro la carpeta configurada como: ") + falta +
                 QStringLiteral("\n-Verifique la configuracion..."));
    QVERIFY(QFileInfo(c.Carpeta() + QStringLiteral("/conv/Alas001/back")).isDir());
    QCOMPARE(c.prueba.Valor(QStringLiteral(
                 "SELECT TRANSMISION || '|' || REGISTROS_RECIBIDOS FROM MV_TRANSMISIONES")),
             QStringLiteral("0|0"));
}

void PruebaRecepcionCupones::lineaMalformadaYComilla() {
    Corrida c;
    const QString carpeta = c.Carpeta() + QStringLiteral("/conv");
    QVERIFY(
        EscribirTexto(carpeta + QStringLiteral("/preparado.txt"),
                      {LineaPaq(QStringLiteral("45099500'); --"), QStringLiteral("VI")),
                       LineaPaq(QStringLiteral("4509950012345678"), QStringLiteral("VI"),
                                QStringLiteral("20071315")),
                       LineaPaq(QStringLiteral("4509950012345678"), QStringLiteral("VI")).left(80),
                       LineaPaq(QStringLiteral("4509950099999999"), QStringLiteral("VI"))}));
    const QString conversor =
        ConversorDePrueba(carpeta, QStringLiteral("cp preparado.txt paq_kiv.TXT"));
    QVERIFY(c.recepcion.Recibir(c.Fecha(), conversor, {}));
    QCOMPARE(c.prueba.Filas(QStringLiteral("SELECT NROSOCIO FROM V_MV_TARJETAS ORDER BY ID")),
             (QStringList{QStringLiteral("45099500'); --  "), QStringLiteral("4509950099999999")}));
    const QStringList malas = c.info.filter(QStringLiteral(" - no se graba"));
    QCOMPARE(malas.size(), 2);
    QVERIFY2(malas[0].startsWith(QStringLiteral("Línea 2 de paq_kiv.TXT: fecha inválida")),
             qPrintable(malas[0]));
    QVERIFY2(malas[1].startsWith(QStringLiteral("Línea 3 de paq_kiv.TXT: ")), qPrintable(malas[1]));
    QCOMPARE(c.prueba.Valor(QStringLiteral("SELECT REGISTROS_RECIBIDOS FROM MV_TRANSMISIONES")),
             QStringLiteral("2"));
}

// With no transmissions there is no next date. Among the coupon transmissions (TIPO C) the latest
// is 31/12/2007, so the next is 01/01/2008. The TIPO L row dated 15/01/2008 does not count.
void PruebaRecepcionCupones::proximaFecha() {
    Corrida c;
    QCOMPARE(RecepcionCupones::ProximaFecha(c.prueba.sesion), QString());
    QVERIFY(c.prueba.base.Cargar(QStringLiteral("MV_TRANSMISIONES"),
                                 QStringLiteral("TIPO|TRANSMISION|FECHA_DESDE\n"
                                                "C|1|30/12/2007\nC|2|31/12/2007\nL|3|15/01/2008")));
    QCOMPARE(RecepcionCupones::ProximaFecha(c.prueba.sesion), QStringLiteral("01/01/2008"));
}

void PruebaRecepcionCupones::archivoDelLocalYaRecibido_data() {
    QTest::addColumn<int>("respuesta");
    QTest::addColumn<QString>("cupones");
    // The answer to the "already received" question: No leaves one coupon from the first run, Yes
    // receives the file again and gives two.
    QTest::newRow("No: el archivo no se copia") << int(Vb::No) << "1";
    QTest::newRow("Si: se recibe otra vez") << int(Vb::Si) << "2";
}

// The same store file on the same date a second time is asked about before
// it is copied for the converter.
void PruebaRecepcionCupones::archivoDelLocalYaRecibido() {
    QFETCH(int, respuesta);
    QFETCH(QString, cupones);
    Corrida c;
    const QString conversor = CopiarConversor(c.Carpeta() + QStringLiteral("/conv"));
    const QString local = c.Carpeta() + QStringLiteral("/local");
    QVERIFY(EscribirDbf(local + QStringLiteral("/PAQU0315.DBF"), CamposLocal,
                        {Venta(QStringLiteral("4509950012345678"), QStringLiteral("150.25"),
                               QStringLiteral("VI"))}));
    const std::vector<FilaLocal> filas{{QStringLiteral("A001"), local}};
    // The first run leaves a fingerprint row: reception 1 and the store's own file name,
    // PAQU0315.DBF.
    QVERIFY(c.recepcion.Recibir(c.Fecha(), conversor, filas));
    QCOMPARE(c.prueba.Valor(QStringLiteral("SELECT RECEPCION || '|' || ARCHIVO FROM "
                                           "MV_HUELLAS_RECEPCION")),
             QStringLiteral("1|PAQU0315.DBF"));

    // Earlier dialog calls are cleared so Mensajes covers only the second run. The queued answer
    // is the one the repeat question receives.
    c.prueba.base.dialogos.Llamadas.clear();
    c.prueba.base.dialogos.Respuestas.enqueue(respuesta);
    c.info.clear();
    QVERIFY(c.recepcion.Recibir(c.Fecha(), conversor, filas));
    const auto mensajes = c.prueba.base.dialogos.Mensajes();
    QCOMPARE(mensajes.size(), 2);
    QVERIFY2(mensajes.first().Texto.startsWith(
                 QStringLiteral("El archivo PAQU0315.DBF ya fue recibido el ")),
             qPrintable(mensajes.first().Texto));
    QVERIFY(mensajes.first().Texto.endsWith(
        QStringLiteral(" (recepción 1). ¿Desea recibirlo nuevamente?")));
    // "Agregado:" is logged only when the file is copied for the converter, so a No answer copies
    // nothing.
    QCOMPARE(c.info.filter(QStringLiteral("Agregado: ")).size(), respuesta == Vb::Si ? 1 : 0);
    QCOMPARE(c.prueba.Valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS")), cupones);
    // Declining a repeated file does not count as a rejection.
    QCOMPARE(c.recepcion.Rechazos(), 0L);
}

QTEST_GUILESS_MAIN(PruebaRecepcionCupones)
#include "tst_recepcioncupones.moc"
