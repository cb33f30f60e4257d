/*
 * Records every dialog request the program makes and answers it from queues the test fills
 * beforehand. Each call appends a LlamadaDialogo with a type, a title, a text and a number to
 * Llamadas, then dequeues its answer. When a queue is empty, each call falls back to a default:
 * RespuestaSegura, nullopt, false, or an empty string. The hooks AlMostrarMensaje, AlAvanzar and
 * AlElegirFecha run after the call is recorded, and MostrarProgreso resets the advance counter
 * that AvanzarProgreso counts from.
 */
#include "DialogosGuion.h"

#include "Vb.h"

namespace {

// The button set is masked out of botones and answered with its negative choice where one exists:
// Cancelar for the three sets that have it, Abortar, or No. Every other set gets Ok.
int RespuestaSegura(int botones) {
    switch (botones & Vb::MascaraBotones) {
    case Vb::OkCancelar:
    case Vb::ReintentarCancelar:
    case Vb::SiNoCancelar:
        return Vb::Cancelar;
    case Vb::AbortarReintentarIgnorar:
        return Vb::Abortar;
    case Vb::SiNo:
        return Vb::No;
    default:
        return Vb::Ok;
    }
}

} // namespace

QList<LlamadaDialogo> DialogosGuion::Mensajes() const {
    QList<LlamadaDialogo> mensajes;
    for (const LlamadaDialogo& l : Llamadas) {
        if (l.Tipo == QLatin1String("Mensaje"))
            mensajes << l;
    }
    return mensajes;
}

// For example, two messages give "<2 mensajes>", so a comparison against the expected text fails
// while showing the count.
QString DialogosGuion::UnicoMensaje() const {
    const QList<LlamadaDialogo> mensajes = Mensajes();
    if (mensajes.size() != 1)
        return QStringLiteral("<%1 mensajes>").arg(mensajes.size());
    return mensajes.front().Texto;
}

int DialogosGuion::Mensaje(const QString& texto, int botones, const QString& titulo) {
    Llamadas << LlamadaDialogo{QStringLiteral("Mensaje"), titulo, texto, botones};
    if (AlMostrarMensaje)
        AlMostrarMensaje(Llamadas.last());
    // Queued answers are taken in order, whatever buttons the message offers.
    return Respuestas.isEmpty() ? RespuestaSegura(botones) : Respuestas.dequeue();
}

std::optional<QString> DialogosGuion::Entrada(const QString& indicacion, const QString& titulo,
                                              const QString&) {
    Llamadas << LlamadaDialogo{QStringLiteral("Entrada"), titulo, indicacion, 0};
    return Entradas.isEmpty() ? std::nullopt : Entradas.dequeue();
}

bool DialogosGuion::PedirDatosAcceso(DatosAcceso& datos) {
    Llamadas << LlamadaDialogo{
        QStringLiteral("Acceso"), QStringLiteral("Control de Acceso"), {}, 0};
    // The data are recorded as passed in, before a queued answer overwrites them.
    AccesosMostrados << datos;
    if (Accesos.isEmpty())
        return false;
    const std::optional<DatosAcceso> respuesta = Accesos.dequeue();
    // A queued nullopt acts as a refusal, returns false and leaves datos unchanged.
    if (!respuesta)
        return false;
    datos = *respuesta;
    return true;
}

void DialogosGuion::MostrarProgreso(const QString& titulo, bool permiteCancelar) {
    avances_ = 0;
    Llamadas << LlamadaDialogo{QStringLiteral("Progreso"), titulo, {}, permiteCancelar ? 1 : 0};
}

void DialogosGuion::AvanzarProgreso(bool& cancelar, const QString& texto1, const QString& texto2,
                                    const QString& texto3) {
    Llamadas << LlamadaDialogo{QStringLiteral("Avance"), texto1, texto2 + QLatin1Char('|') + texto3,
                               0};
    ++avances_;
    if (AlAvanzar)
        AlAvanzar(avances_);
    // A negative value never cancels. With 2, the first two advances pass and the third sets
    // cancelar; it is never set back to false.
    if (CancelarTrasAvances >= 0 && avances_ > CancelarTrasAvances)
        cancelar = true;
}

void DialogosGuion::ActivarProgreso(bool activo) {
    Llamadas << LlamadaDialogo{QStringLiteral("ActivarProgreso"), {}, {}, activo ? 1 : 0};
}

void DialogosGuion::CerrarProgreso() {
    Llamadas << LlamadaDialogo{QStringLiteral("CerrarProgreso"), {}, {}, 0};
}

std::optional<QDate> DialogosGuion::ElegirFecha(const QDate& inicial) {
    Llamadas << LlamadaDialogo{QStringLiteral("Fecha"), {}, inicial.toString(Qt::ISODate), 0};
    if (AlElegirFecha)
        AlElegirFecha(Llamadas.last());
    return Fechas.isEmpty() ? std::nullopt : Fechas.dequeue();
}

QString DialogosGuion::ElegirArchivo(const QString& titulo, const QString& filtro) {
    Llamadas << LlamadaDialogo{QStringLiteral("Archivo"), titulo, filtro, 0};
    return Archivos.isEmpty() ? QString() : Archivos.dequeue();
}

bool DialogosGuion::AbrirDocumento(const QString& ruta) {
    Llamadas << LlamadaDialogo{QStringLiteral("Documento"), {}, ruta, 0};
    DocumentosAbiertos << ruta;
    // The path is recorded whether or not HayVisor lets the opening succeed.
    return HayVisor;
}
