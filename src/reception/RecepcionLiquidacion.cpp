#include "RecepcionLiquidacion.h"

#include <QDateTime>
#include <cmath>

#include "Corvane2.h"
#include "EjecutorConversor.h"
#include "EsquemaMovimientos.h"
#include "LectorArchivo.h"
#include "SentenciasRecepcion.h"
#include "Sesion.h"
#include "TransaccionRecepcion.h"
#include "Vb.h"

RecepcionLiquidacion::RecepcionLiquidacion(Sesion& sesion, Informar info)
    : Aviso(sesion), sesion_(sesion), info_(std::move(info)) {}

bool RecepcionLiquidacion::Recibir(const QString& rutaConversor,
                                   const std::vector<FilaLiquidacion>& filas) {
    Aviso.Reiniciar();
    registros_ = 0;
    ultimaCarpeta_.clear();
    info_(QStringLiteral("Preparando Archivos..."));
    info_(QStringLiteral("Ejecutando IMPO_KIV.."));
    sesion_.dialogos.ProcesarEventos();
    Conversor(rutaConversor);

    TransaccionRecepcion transaccion(sesion_.db);
    if (!transaccion.Abierta()) {
        const QString texto =
            QStringLiteral("No se pudo grabar la recepción; no se grabó ningún registro.\n") +
            TransaccionRecepcion::Fallo(sesion_.db.gCnn());
        info_(QStringLiteral("ERROR: ") + texto);
        sesion_.dialogos.Mensaje(texto, Vb::OkSolo, QStringLiteral("Atención"));
        return false;
    }
    const auto ultima = sesion_.db.BuscaUltimoCodigo(EsquemaMovimientos::TablaTransmisiones,
                                                     QStringLiteral("TRANSMISION"));
    recepcion_ = static_cast<long>(std::llround(ultima.value_or(0) + 1));
    for (const FilaLiquidacion& fila : filas)
        LeerFila(fila);
    info_(QStringLiteral("FINALIZADO"));

    SentenciasRecepcion::Transmision log;
    log.Numero = recepcion_;
    log.Momento = QDateTime::currentDateTime();
    log.Registros = registros_;
    log.Ubicacion = ultimaCarpeta_ + QStringLiteral("pagedbf.dbf");
    log.Responsable = sesion_.gUsuarioLogeado;
    sesion_.db.EjecutaConsultaSQL(SentenciasRecepcion::InsertarTransmision(log));
    // Rows without their log row could not be told from another run's: the
    // whole reception is kept only when both are written.
    const QString fallo = TransaccionRecepcion::Fallo(sesion_.db.gCnn());
    if (!fallo.isEmpty() || !transaccion.Confirmar()) {
        const QString texto =
            QStringLiteral("No se pudo grabar la recepción; no se grabó ningún registro.\n") +
            (fallo.isEmpty() ? TransaccionRecepcion::Fallo(sesion_.db.gCnn()) : fallo);
        info_(QStringLiteral("ERROR: ") + texto);
        sesion_.dialogos.Mensaje(texto, Vb::OkSolo, QStringLiteral("Atención"));
        return false;
    }
    info_(QStringLiteral("Proceso Finalizado..."));
    return true;
}

void RecepcionLiquidacion::Conversor(const QString& ruta) {
    if (!EjecutarConversor || ruta.trimmed().isEmpty())
        return;
    EjecutorConversor ejecutor([this] { sesion_.dialogos.ProcesarEventos(); });
    const ResultadoConversor resultado = ejecutor.Ejecutar(ruta, QStringLiteral("/T"));
    if (!resultado.Iniciado) {
        info_(QStringLiteral("No se pudo ejecutar el conversor ") + ruta + QStringLiteral(": ") +
              resultado.Detalle);
        return;
    }
    if (resultado.Codigo != 0)
        info_(QStringLiteral("El conversor ") + ruta +
              QStringLiteral(" terminó con el código %1: ").arg(resultado.Codigo) +
              resultado.Detalle);
}

void RecepcionLiquidacion::LeerFila(const FilaLiquidacion& fila) {
    QString carpeta;
    QString archivo;
    Corvane2::PartesRuta(fila.Ruta, carpeta, archivo);
    ultimaCarpeta_ = Corvane2::RutaConBarra(carpeta);
    if (fila.Ruta.trimmed().isEmpty())
        return;
    const auto formato = FabricaLectores::FormatoDeRuta(fila.Ruta);
    if (formato == FabricaLectores::Formato::DbfDesconocido) {
        info_(fila.Ruta + QStringLiteral(": no es ARGENCAR.DBF ni VISA.DBF; no se lee"));
        return;
    }
    auto lector = FabricaLectores::LectorPara(formato);
    if (!lector)
        return;
    if (fila.Cuenta.trimmed().isEmpty()) {
        // A row added by hand in the grid: there is no account to credit.
        if (Aviso.Reportar(fila.Cuenta))
            info_(AvisoRecepcion::LineaInfo(fila.Cuenta));
        return;
    }
    if (!lector->Abrir(fila.Ruta)) {
        info_(QStringLiteral("No se pudo abrir el archivo ") + fila.Ruta + QStringLiteral(": ") +
              lector->Motivo());
        return;
    }
    LeerArchivo(*lector, fila);
    lector->Cerrar();
}

void RecepcionLiquidacion::LeerArchivo(LectorArchivo& lector, const FilaLiquidacion& fila) {
    RegistroRecibido registro;
    for (;;) {
        const ResultadoLectura resultado = lector.Siguiente(registro);
        if (resultado == ResultadoLectura::Fin)
            return;
        if (resultado == ResultadoLectura::Registro)
            Insertar(registro, fila.Cuenta);
        else if (resultado == ResultadoLectura::Malformado)
            info_(lector.NombrePosicion() + QStringLiteral(" %1 de ").arg(lector.Posicion()) +
                  fila.Ruta + QStringLiteral(": ") + lector.Motivo() +
                  QStringLiteral(" - no se graba"));
        sesion_.dialogos.ProcesarEventos();
    }
}

void RecepcionLiquidacion::Insertar(const RegistroRecibido& registro, const QString& cuenta) {
    const QString importe =
        sesion_.db.SQLValue(QVariant::fromValue(registro.Importe), QStringLiteral("@"));
    sesion_.db.EjecutaConsultaSQL(
        SentenciasRecepcion::InsertarLiquidacion(registro, cuenta, importe, recepcion_));
    ColeccionErrores& errores = sesion_.db.gCnn().Errors;
    if (errores.Count() > 0) {
        info_(registro.NroSocio + QLatin1Char(' ') + registro.FechaHora +
              QStringLiteral(" ERROR: ") + errores.Primero().Description);
        errores.Clear();
        return;
    }
    ++registros_;
    info_(QStringLiteral("Reg:") + QString::number(registros_) + QLatin1Char(' ') +
          registro.FechaHora + QLatin1Char(' ') + registro.NroSocio + QLatin1Char(' ') +
          registro.NroCupon);
}
