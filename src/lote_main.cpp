// fendral-lote: the register's operations without windows, for scheduled
// runs. See `fendral-lote --help`.

#include <QApplication>
#include <QTranslator>
#include <cstdio>
#include <unistd.h>

#include "ArgumentosLote.h"
#include "AyudaPrograma.h"
#include "DialogosConsola.h"
#include "ProgramaLote.h"
#include "TraduccionQt.h"
#include "ZonaHoraria.h"

namespace {
// Writes the text as UTF-8 bytes and flushes right away, so each message or result reaches a pipe
// or file as soon as it is written.
void Escribir(FILE* destino, const QString& texto) {
    const QByteArray bytes = texto.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), destino);
    std::fflush(destino);
}
} // namespace

int main(int argc, char** argv) {
    // A version request is answered and the program ends with 0 before the application object,
    // time zone or translation are set up.
    if (const auto version = AyudaPrograma::PedidoVersion(QStringLiteral("fendral-lote"),
                                                          AyudaPrograma::Argumentos(argc, argv))) {
        Escribir(stdout, *version);
        return 0;
    }
    // Reports are drawn with Qt's painting classes, which need an
    // application object even without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ZonaHoraria::FijarLaDelSistema();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("fendral"));
    QApplication::setOrganizationName(QStringLiteral("Fendral"));
    QTranslator traductor;
    TraduccionQt::Instalar(app, traductor);

    // `mid(1)` drops the program's own name, so the parser sees only the order and its options.
    const ArgumentosLote argumentos = ArgumentosLote::Analizar(QApplication::arguments().mid(1));
    // Messages go to standard error and results to standard output, so a script can capture a
    // parameter's value without messages. The console dialogs are also told whether standard error
    // is a terminal and whether ResponderNo was given.
    DialogosConsola dialogos([](const QString& texto) { Escribir(stderr, texto); },
                             isatty(fileno(stderr)) != 0, !argumentos.ResponderNo);
    ProgramaLote programa(dialogos, [](const QString& texto) { Escribir(stdout, texto); });
    // The process exit code is whatever Ejecutar returns, one of ProgramaLote's Salida values.
    return programa.Ejecutar(argumentos);
}
