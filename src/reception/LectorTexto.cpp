/*
 * Opens a text file and hands its lines, decoded from Windows-1252, one at a time to the layout's
 * Interpretar. LeerLinea reads up to each LF and splits any stretch that still holds CRs into the
 * lines kept in pendientes_; these are handed out before the file is read again. Siguiente counts
 * each line, clears the movement and the reason, and passes a read movement through Revisar.
 */
#include "LectorTexto.h"

#include <QFileInfo>

#include "Windows1252.h"

bool LectorTexto::Abrir(const QString& ruta) {
    // Closing first lets the same reader open another file. It also drops lines left pending from
    // the previous one.
    Cerrar();
    posicion_ = 0;
    pendientes_.clear();
    motivo_.clear();
    archivo_.setFileName(ruta);
    const QFileInfo info(ruta);
    if (info.isDir()) {
        motivo_ = QStringLiteral("es una carpeta");
        return false;
    }
    if (!info.exists()) {
        motivo_ = info.isSymLink() ? QStringLiteral("es un enlace a un archivo que no existe")
                                   : QStringLiteral("no existe");
        return false;
    }
    if (archivo_.open(QIODevice::ReadOnly))
        return true;
    motivo_ = archivo_.errorString();
    return false;
}

bool LectorTexto::LeerLinea(QByteArray& linea) {
    if (pendientes_.isEmpty()) {
        if (!archivo_.isOpen() || archivo_.atEnd())
            return false;
        // Read up to the next LF; the CRs inside end lines of their own.
        QByteArray tramo = archivo_.readLine();
        if (tramo.endsWith('\n'))
            tramo.chop(1);
        if (tramo.endsWith('\r'))
            tramo.chop(1);
        // Most files end their lines with LF or CR LF: the line is the stretch.
        if (!tramo.contains('\r')) {
            linea = std::move(tramo);
            return true;
        }
        // For example, "A\rB\rC" becomes A, B and C: A is returned now and the other two on the
        // next calls.
        pendientes_ = tramo.split('\r');
    }
    linea = pendientes_.takeFirst();
    return true;
}

ResultadoLectura LectorTexto::Siguiente(RegistroRecibido& registro) {
    QByteArray bytes;
    if (!LeerLinea(bytes))
        return ResultadoLectura::Fin;
    // The line is counted before Interpretar, so Posicion names the line that just failed; empty
    // lines are counted too.
    ++posicion_;
    registro = RegistroRecibido();
    motivo_.clear();
    const ResultadoLectura resultado = Interpretar(Windows1252::Decodificar(bytes), registro);
    return resultado == ResultadoLectura::Registro ? Revisar(registro) : resultado;
}

ResultadoLectura LectorTexto::Corta(int columna) {
    motivo_ = QStringLiteral("la línea no llega a la columna %1").arg(columna);
    return ResultadoLectura::Malformado;
}
