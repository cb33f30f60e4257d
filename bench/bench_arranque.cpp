// Start-up on the demo database: from nothing to the main window shown and
// its first events processed, against a floor of opening the same file with
// SQLite's C API, reading one row and showing an empty window. With a scale,
// the database is a generated register of that many times 100,000 sales
// (with the demo's masters), so that start-up is seen not to grow with it.
//   bench_arranque [scale | sales]

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

#include "ConstructorDemo.h"
#include "DialogosAplicacion.h"
#include "FrmCupones.h"
#include "GeneradorMovimientos.h"
#include "Sesion.h"
#include "TamanoBanco.h"
#include "ZonaHoraria.h"

namespace {

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double ArranqueCompleto(const QString& archivo) {
    QElapsedTimer reloj;
    reloj.start();
    DialogosAplicacion dialogos;
    Sesion sesion(dialogos);
    FrmCupones ventana(sesion);
    const QString linea = QStringLiteral("@Server=SQLITE;@DbName=%1;@Usuario=SUPERVISOR;"
                                         "@Password=demo;")
                              .arg(archivo);
    if (!ventana.Form_Load(linea)) {
        std::fprintf(stderr, "no se pudo abrir la base de demostración\n");
        std::exit(1);
    }
    ventana.show();
    QApplication::processEvents();
    return reloj.nsecsElapsed() / 1e6;
}

double Piso(const QString& archivo) {
    QElapsedTimer reloj;
    reloj.start();
    sqlite3* db = nullptr;
    sqlite3_open_v2(archivo.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT VALOR FROM TA_CONFIGURACION LIMIT 1", -1, &st, nullptr);
    sqlite3_step(st);
    sqlite3_finalize(st);
    sqlite3_close(db);
    QMainWindow vacia;
    vacia.show();
    QApplication::processEvents();
    return reloj.nsecsElapsed() / 1e6;
}

} // namespace

static void IniciarRecursoEsquema() {
    Q_INIT_RESOURCE(esquema);
}

int main(int argc, char** argv) {
    ZonaHoraria::FijarLaDelSistema();
    QApplication app(argc, argv);
    IniciarRecursoEsquema();
    QTemporaryDir carpeta;
    const QString archivo = carpeta.filePath(QStringLiteral("fendral-demo.sqlite"));
    const int ventas = TamanoBanco(argc, argv, 0);
    if (ventas > 0) {
        FormaRegistro forma;
        forma.Ventas = TamanoBanco(argc, argv, 100000);
        GeneradorMovimientos(7).Registro(archivo, forma);
        std::printf("registro generado: %d ventas\n", static_cast<int>(forma.Ventas));
    } else {
        ConstructorDemo::Construir(archivo);
    }

    // The first start pays for fonts and styles; both sides get one warm-up.
    ArranqueCompleto(archivo);
    Piso(archivo);
    std::vector<double> figuras, pisos;
    for (int i = 0; i < 7; ++i) {
        figuras.push_back(ArranqueCompleto(archivo));
        pisos.push_back(Piso(archivo));
    }
    const double figura = Mediana(figuras);
    const double piso = Mediana(pisos);
    std::printf("arranque hasta la ventana principal (%s): %.1f ms; "
                "piso (abrir el archivo, leer una fila, mostrar una ventana vacía): %.1f ms; "
                "razón %.2f\n",
                ventas > 0 ? "registro generado" : "base de demostración", figura, piso,
                piso > 0 ? figura / piso : 0.0);
    return 0;
}
