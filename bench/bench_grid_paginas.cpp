// Paging a grid over 200,000 movements ordered by FECHAHORA, 2000 rows a
// page: every page against the first, count and page list against a bare
// COUNT(*), an all-pages search against the bare filtered query. Each figure
// is printed with its floor, measured in the same run, and the ratio.

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

#include "AbrirBaseBanco.h"
#include "DialogosBanco.h"
#include "Sesion.h"
#include "TsDbGrid.h"

namespace {

constexpr int Filas = 200000;
constexpr int Tamano = 2000;
const QString Sentencia =
    QStringLiteral("SELECT CUENTA, NROSOCIO, NROCUPON, IMPORTE, FECHAHORA, TIPO "
                   "FROM V_MV_TARJETAS WHERE TIPO = 'RTA' ORDER BY FECHAHORA");

// Movements in random date order, so that the ordering is not the key order.
bool Generar(const QString& ruta) {
    sqlite3* db = nullptr;
    if (sqlite3_open(ruta.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insertar = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO V_MV_TARJETAS (CUENTA, FECHAHORA, NROSOCIO, NROCUPON, IMPORTE, "
                       "TIPO) VALUES (?, ?, ?, ?, ?, ?)",
                       -1, &insertar, nullptr);
    quint32 semilla = 12345;
    auto azar = [&semilla] {
        semilla = semilla * 1103515245u + 12345u;
        return (semilla >> 8) & 0xFFFFFF;
    };
    const QDateTime base(QDate(2020, 1, 1), QTime(0, 0));
    for (int i = 0; i < Filas; ++i) {
        const QByteArray cuenta = QByteArray("1.1.") + QByteArray::number(azar() % 20);
        const QByteArray fecha = base.addSecs(static_cast<qint64>(azar() % (4 * 365 * 86400)))
                                     .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                     .toUtf8();
        const QByteArray socio = QByteArray::number(4500000000000000LL + azar());
        const QByteArray cupon = QByteArray::number(azar() % 100000);
        sqlite3_bind_text(insertar, 1, cuenta.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insertar, 2, fecha.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insertar, 3, socio.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insertar, 4, cupon.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insertar, 5, (azar() % 1000000) / 100.0);
        sqlite3_bind_text(insertar, 6, i % 10 == 0 ? "COBR" : "RTA", -1, SQLITE_STATIC);
        sqlite3_step(insertar);
        sqlite3_reset(insertar);
    }
    sqlite3_finalize(insertar);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "ANALYZE", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return true;
}

// Best of three runs of `paso`, each after an untimed `preparar`, in ms.
double Medir(const std::function<void()>& paso, const std::function<void()>& preparar = {}) {
    double mejor = 1e18;
    for (int i = 0; i < 3; ++i) {
        if (preparar)
            preparar();
        QElapsedTimer reloj;
        reloj.start();
        paso();
        mejor = std::min(mejor, reloj.nsecsElapsed() / 1e6);
    }
    return mejor;
}

void Imprimir(const char* figura, double valor, const char* piso, double base) {
    std::printf("%-44s %9.2f ms   piso %-34s %9.2f ms   razón %6.2f\n", figura, valor, piso, base,
                base > 0 ? valor / base : 0.0);
}

void Elegir(TsDbGrid& grilla, int pagina) {
    auto* selector = grilla.findChild<QComboBox*>(QStringLiteral("cboPagSelect"));
    selector->setCurrentIndex(pagina - 1);
    emit selector->activated(pagina - 1);
}

double Consulta(Sesion& sesion, const QString& sentencia) {
    return Medir([&] {
        Recordset rs;
        rs.Open(sentencia, sesion.db.gCnn());
    });
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication aplicacion(argc, argv);
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("grilla.sqlite"));

    DialogosBanco dialogos(true);
    Sesion sesion(dialogos);
    DB_Dll& db = sesion.db;
    AbrirBaseBanco(sesion, ruta); // creates the file with the schema
    db.gCnn().Close();
    QElapsedTimer reloj;
    reloj.start();
    if (!Generar(ruta))
        return 1;
    std::printf("%d movimientos generados en %.1f s\n", Filas, reloj.elapsed() / 1000.0);
    db.gCnn().Open(db.gConnString);
    db.gOpenFlag = true;

    TsDbGrid grilla(sesion);
    grilla.SetPrimaryKey(QStringLiteral("ID"));
    grilla.SetSql(Sentencia);
    grilla.SetPageSize(Tamano);
    grilla.LoadTsDBGrid();
    const int paginas = grilla.UltimaPagina();
    std::printf("%ld filas en %d páginas\n", grilla.TotalRegistros(), paginas);

    // Pages: the first as the floor; the last and the middle reached directly
    // (nothing seen before), then every page in turn.
    const double primera = Medir([&] { Elegir(grilla, 1); });
    Imprimir("primera página", primera, "primera página", primera);
    const auto deNuevo = [&] { grilla.LoadTsDBGrid(); };
    const double ultima = Medir([&] { Elegir(grilla, paginas); }, deNuevo);
    Imprimir("última página, directa", ultima, "primera página", primera);
    const double medio = Medir([&] { Elegir(grilla, paginas / 2); }, deNuevo);
    Imprimir("página del medio, directa", medio, "primera página", primera);
    grilla.LoadTsDBGrid();
    std::vector<std::pair<double, int>> pasos;
    auto* siguiente = grilla.findChild<QToolButton*>(QStringLiteral("cmdSiguiente"));
    for (int p = 2; p <= paginas; ++p) {
        QElapsedTimer paso;
        paso.start();
        siguiente->click();
        pasos.emplace_back(paso.nsecsElapsed() / 1e6, p);
    }
    std::sort(pasos.begin(), pasos.end());
    std::printf("(la más lenta al avanzar: página %d)\n", pasos.back().second);
    Imprimir("mediana de las páginas al avanzar", pasos[pasos.size() / 2].first, "primera página",
             primera);
    Imprimir("peor página al avanzar de a una", pasos.back().first, "primera página", primera);

    // The server's page statement for the last page, run here as written.
    Elegir(grilla, paginas);
    const double notIn = Consulta(sesion, grilla.SentenciaPagina());
    Imprimir("última página con NOT IN (sentencia servidor)", notIn, "primera página", primera);

    // Count and page list: a refresh counts, lists the pages and shows one.
    Elegir(grilla, 1);
    const double conteo =
        Consulta(sesion, QStringLiteral("SELECT COUNT(*) FROM V_MV_TARJETAS WHERE TIPO = 'RTA'"));
    const double actualizar = Medir([&] { grilla.PresionarBoton(QStringLiteral("ACTUALIZAR")); });
    Imprimir("conteo + lista de páginas + página", actualizar, "COUNT(*) + primera página",
             conteo + primera);

    // All-pages search on one field against the bare filtered query.
    const QString filtrada = QStringLiteral(
        "SELECT CUENTA, NROSOCIO, NROCUPON, IMPORTE, FECHAHORA, TIPO FROM V_MV_TARJETAS WHERE "
        "TIPO = 'RTA' AND CONVERT(NVARCHAR,NROSOCIO) LIKE '%123%' ORDER BY FECHAHORA");
    const double bare = Consulta(sesion, filtrada);
    auto* campos = grilla.findChild<QComboBox*>(QStringLiteral("CboFiltroCampo"));
    auto* texto = grilla.findChild<QLineEdit*>(QStringLiteral("txtBuscar"));
    const double busqueda =
        Medir([&] { grilla.PresionarBoton(QStringLiteral("BUSCAR")); },
              [&] {
                  grilla.PresionarBoton(QStringLiteral("ACTUALIZAR"));
                  campos->setCurrentIndex(campos->findText(QStringLiteral("NROSOCIO")));
                  texto->setText(QStringLiteral("123"));
              });
    std::printf("(%ld filas encontradas)\n", grilla.TotalRegistros());
    Imprimir("búsqueda en todas las páginas", busqueda, "consulta filtrada sola", bare);
    return 0;
}
