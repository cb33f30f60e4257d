#include "IconoPrograma.h"

// The icons are a resource of this static library: named here so that the
// linker keeps them in every program that shows the icon.
static void IniciarRecursoIconos() {
    Q_INIT_RESOURCE(iconos);
}

namespace IconoPrograma {

QIcon Icono() {
    IniciarRecursoIconos();
    QIcon icono;
    for (const int lado : {16, 22, 24, 32, 48, 64, 128, 256})
        icono.addFile(QStringLiteral(":/iconos/fendral-%1.png").arg(lado), QSize(lado, lado));
    return icono;
}

} // namespace IconoPrograma
