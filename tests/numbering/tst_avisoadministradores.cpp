// Notices to the administrators in MV_AGENDAMEMO.

#include <QtTest>

#include "AvisoAdministradores.h"
#include "SesionPrueba.h"

namespace {

// Subject shared by the fan-out test and its expected rows.
const QString Asunto = QStringLiteral("Error en recepción de cupones");

// Every notice, "NombreAgenda|De|Para|Asunto|Mensaje", by addressee, joined by ";".
QString Memos(SesionPrueba& p) {
    return p.base
        .Filas(QStringLiteral("SELECT NombreAgenda, De, Para, Asunto, Mensaje FROM "
                              "MV_AGENDAMEMO ORDER BY Para"))
        .join(QLatin1Char(';'));
}

} // namespace

class PruebaAvisoAdministradores : public QObject {
    Q_OBJECT
private slots:
    void unMemoPorAdministrador();
    void destinatarioUnico();
    void recortes_data();
    void recortes();
};

// Only users with Administrador = 1 get a memo, so DIEGO gets none; NombreAgenda is the signed-in
// user and De the first argument.
void PruebaAvisoAdministradores::unMemoPorAdministrador() {
    SesionPrueba p;
    p.sesion.gUsuarioLogeado = QStringLiteral("OPERADOR");
    QVERIFY(p.Filas(QStringLiteral("TA_USUARIOS"), QStringLiteral("Nombre|Administrador\n"
                                                                  "ANA|1\n"
                                                                  "BETO|1\n"
                                                                  "CARLA|1\n"
                                                                  "DIEGO|0")));
    AvisoAdministradores(p.sesion, QStringLiteral("sistema"), QStringLiteral("Admin"), Asunto,
                         QStringLiteral("La tarjeta 99, del local d'Angelo no tiene cuenta"));
    // The stored text has the comma turned into a period, while the apostrophe in d'Angelo is kept
    // as is.
    const QString mensaje = QStringLiteral("La tarjeta 99. del local d'Angelo no tiene cuenta");
    QCOMPARE(Memos(p), QStringLiteral("OPERADOR|sistema|ANA|%1|%2;OPERADOR|sistema|BETO|%1|%2;"
                                      "OPERADOR|sistema|CARLA|%1|%2")
                           .arg(Asunto, mensaje));
    // All memos of one notice share a single Fecha, and that time lies within a day of now.
    QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(DISTINCT Fecha) FROM MV_AGENDAMEMO")),
             QStringLiteral("1"));
    const QDateTime fecha =
        Corvane2::LeerFechaHora(p.Valor(QStringLiteral("SELECT MIN(Fecha) FROM MV_AGENDAMEMO")));
    QVERIFY(qAbs(fecha.secsTo(QDateTime::currentDateTime())) < 24 * 3600);
    // Nothing is shown on screen.
    QCOMPARE(p.base.dialogos.Llamadas.size(), 0);
}

// Here the second argument ADMIN becomes the only addressee although ANA is an administrator,
// whereas with "Admin" the first test got one memo per administrator.
void PruebaAvisoAdministradores::destinatarioUnico() {
    SesionPrueba p;
    QVERIFY(p.Filas(QStringLiteral("TA_USUARIOS"), QStringLiteral("Nombre|Administrador\n"
                                                                  "ANA|1")));
    AvisoAdministradores(p.sesion, QStringLiteral("VENTAS"), QStringLiteral("ADMIN"),
                         QStringLiteral("Aviso"), QStringLiteral("Texto"));
    // Without a signed-in user the notice comes from the suite itself.
    QCOMPARE(Memos(p), QStringLiteral("TESSALINE|VENTAS|ADMIN|Aviso|Texto"));
}

// The subject is kept up to 50 characters and the message up to 255: a 51-character subject is
// stored as 47 letters plus "..." (50 in all), a 300-character message as 250 letters plus "..."
// (253); commas are dropped from the subject but become periods in the message, and both are
// trimmed.
void PruebaAvisoAdministradores::recortes_data() {
    QTest::addColumn<QString>("asunto");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("asuntoGuardado");
    QTest::addColumn<QString>("mensajeGuardado");
    const QString cincuenta(50, QLatin1Char('a'));
    const QString trescientos(300, QLatin1Char('m'));
    QTest::newRow("largos") << cincuenta + QLatin1Char('b') << trescientos
                            << QString(47, QLatin1Char('a')) + QStringLiteral("...")
                            << QString(250, QLatin1Char('m')) + QStringLiteral("...");
    QTest::newRow("justos") << cincuenta << QString(255, QLatin1Char('m')) << cincuenta
                            << QString(255, QLatin1Char('m'));
    QTest::newRow("comas y blancos") << QStringLiteral("  uno, dos  ") << QStringLiteral("  a,b  ")
                                     << QStringLiteral("uno dos") << QStringLiteral("a.b");
}

void PruebaAvisoAdministradores::recortes() {
    QFETCH(QString, asunto);
    QFETCH(QString, mensaje);
    SesionPrueba p;
    AvisoAdministradores(p.sesion, QStringLiteral("SISTEMA"), QStringLiteral("ANA"), asunto,
                         mensaje);
    QTEST(p.Valor(QStringLiteral("SELECT Asunto FROM MV_AGENDAMEMO")), "asuntoGuardado");
    QTEST(p.Valor(QStringLiteral("SELECT Mensaje FROM MV_AGENDAMEMO")), "mensajeGuardado");
}

QTEST_GUILESS_MAIN(PruebaAvisoAdministradores)
#include "tst_avisoadministradores.moc"
