#include "LectorTexto.h"

#include "Windows1252.h"

bool LectorTexto::Abrir(const QString& ruta) {
    Cerrar();
    posicion_ = 0;
    motivo_.clear();
    archivo_.setFileName(ruta);
    if (archivo_.open(QIODevice::ReadOnly))
        return true;
    motivo_ = archivo_.errorString();
    return false;
}

ResultadoLectura LectorTexto::Siguiente(RegistroRecibido& registro) {
    if (!archivo_.isOpen() || archivo_.atEnd())
        return ResultadoLectura::Fin;
    QByteArray bytes = archivo_.readLine();
    ++posicion_;
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    registro = RegistroRecibido();
    motivo_.clear();
    return Interpretar(Windows1252::Decodificar(bytes), registro);
}

ResultadoLectura LectorTexto::Corta(int columna) {
    motivo_ = QStringLiteral("la línea no llega a la columna %1").arg(columna);
    return ResultadoLectura::Malformado;
}
