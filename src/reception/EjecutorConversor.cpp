/*
 * Runs the converter program with one switch from its own folder and waits for it while the
 * caller's event handler keeps running. Standard output is discarded and standard error is kept as
 * the detail for the operator.
 */
#include "EjecutorConversor.h"

#include <QFileInfo>
#include <QProcess>

ResultadoConversor EjecutorConversor::Ejecutar(const QString& rutaPrograma, const QString& modo) {
    ResultadoConversor resultado;
    // The path is trimmed and made absolute. Its folder becomes the working directory.
    const QFileInfo programa(rutaPrograma.trimmed());
    QProcess proceso;
    proceso.setProgram(programa.absoluteFilePath());
    proceso.setArguments({modo});
    proceso.setWorkingDirectory(programa.absolutePath());
    proceso.setStandardOutputFile(QProcess::nullDevice());
    proceso.start(QIODevice::ReadOnly);
    if (!proceso.waitForStarted()) {
        resultado.Detalle = proceso.errorString();
        return resultado;
    }
    resultado.Iniciado = true;
    // Polled rather than blocked on, so that the window stays live.
    while (!proceso.waitForFinished(50)) {
        // The loop also ends when the process is no longer running, in case waitForFinished keeps
        // timing out.
        if (proceso.state() == QProcess::NotRunning)
            break;
        if (procesarEventos_)
            procesarEventos_();
    }
    const QString errores = QString::fromLocal8Bit(proceso.readAllStandardError()).trimmed();
    // A crash sets the code to -1, so Correcto is false. The detail is the error output, or Qt's
    // error text when there is none.
    if (proceso.exitStatus() == QProcess::CrashExit) {
        resultado.Codigo = -1;
        resultado.Detalle = errores.isEmpty() ? proceso.errorString() : errores;
        return resultado;
    }
    resultado.Codigo = proceso.exitCode();
    resultado.Detalle = errores;
    return resultado;
}
