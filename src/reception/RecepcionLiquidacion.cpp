#include "RecepcionLiquidacion.h"

#include <QDateTime>
#include <cmath>

#include "Corvane2.h"
#include "EjecutorConversor.h"
#include "EsquemaMovimientos.h"
#include "HuellasRecepcion.h"
#include "LectorArchivo.h"
#include "SentenciasRecepcion.h"
#include "Sesion.h"
#include "TransaccionRecepcion.h"
#include "Vb.h"

RecepcionLiquidacion::RecepcionLiquidacion(Sesion& sesion, Informar info)
    : Aviso(sesion), sesion_(sesion), info_(std::move(info)), huellas_(sesion, info_) {}

bool RecepcionLiquidacion::Recibir(const QString& rutaConversor,
                                   const std::vector<FilaLiquidacion>& filas) {
    Aviso.Reiniciar();
    registros_ = 0;
    rechazos_ = 0;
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
    // An engine that takes a row by its bound values writes a line alone as
    // cheaply as in a group, and a refused line is then refused by itself.
    enGrupo_ = sesion_.db.EscribeEnGrupo() && !sesion_.db.gCnn().InsertaPorValores();
    pendientes_.clear();
    const auto ultima = sesion_.db.BuscaUltimoCodigo(EsquemaMovimientos::TablaTransmisiones,
                                                     QStringLiteral("TRANSMISION"));
    recepcion_ = static_cast<long>(std::llround(ultima.value_or(0) + 1));
    for (const FilaLiquidacion& fila : filas)
        LeerFila(fila);
    VolcarLineas();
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
    // The settlement files are read as they come whatever the converter did;
    // its failure is counted with what the run could not do.
    if (!resultado.Iniciado) {
        Rechazar(QStringLiteral("No se pudo ejecutar el conversor ") + ruta + QStringLiteral(": ") +
                 resultado.Detalle);
        return;
    }
    if (resultado.Codigo != 0)
        Rechazar(QStringLiteral("El conversor ") + ruta +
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
        Rechazar(fila.Ruta + QStringLiteral(": no es ARGENCAR.DBF ni VISA.DBF; no se lee"));
        return;
    }
    auto lector = FabricaLectores::LectorPara(formato);
    if (!lector) {
        Rechazar(fila.Ruta + QStringLiteral(": no es Naranja.txt, Visa.txt ni Argencar.txt; no "
                                            "se lee"));
        return;
    }
    if (fila.Cuenta.trimmed().isEmpty()) {
        // A row added by hand in the grid: there is no account to credit.
        ++rechazos_;
        if (Aviso.Reportar(fila.Cuenta))
            info_(AvisoRecepcion::LineaInfo(fila.Cuenta));
        return;
    }
    // The fingerprint is of the bytes about to be read; a file that cannot be
    // read has none, and its reader says why below.
    const auto huella = HuellasRecepcion::Calcular(fila.Ruta);
    if (huella && !huellas_.Aceptar(*huella))
        return;
    if (!lector->Abrir(fila.Ruta)) {
        Rechazar(
            lector->Danado()
                ? QStringLiteral("El archivo %1 está dañado: %2").arg(fila.Ruta, lector->Motivo())
                : QStringLiteral("No se pudo abrir el archivo ") + fila.Ruta +
                      QStringLiteral(": ") + lector->Motivo());
        return;
    }
    LeerArchivo(*lector, fila);
    VolcarLineas();
    lector->Cerrar();
    if (huella)
        huellas_.Registrar(*huella, recepcion_);
}

void RecepcionLiquidacion::Rechazar(const QString& motivo) {
    // The log keeps the order of the file: the lines read before go first.
    VolcarLineas();
    ++rechazos_;
    info_(motivo);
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
            Rechazar(lector.NombrePosicion() + QStringLiteral(" %1 de ").arg(lector.Posicion()) +
                     fila.Ruta + QStringLiteral(": ") + lector.Motivo() +
                     QStringLiteral(" - no se graba"));
        sesion_.dialogos.ProcesarEventos();
    }
}

void RecepcionLiquidacion::Insertar(const RegistroRecibido& registro, const QString& cuenta) {
    if (!enGrupo_) {
        if (InsertarUna(registro, cuenta))
            Recibida(registro);
        return;
    }
    if (cuenta != cuentaPendiente_)
        VolcarLineas();
    cuentaPendiente_ = cuenta;
    pendientes_.push_back(registro);
    if (pendientes_.size() >= LineasPorSentencia)
        VolcarLineas();
}

bool RecepcionLiquidacion::InsertarUna(const RegistroRecibido& registro, const QString& cuenta) {
    const auto sentencia = [&] {
        const QString importe =
            sesion_.db.SQLValue(QVariant::fromValue(registro.Importe), QStringLiteral("@"));
        return SentenciasRecepcion::InsertarLiquidacion(registro, cuenta, importe, recepcion_);
    };
    // The engine may take the row by its values, without the text.
    const auto valores = SentenciasRecepcion::ValoresDeLiquidacion(registro, cuenta, recepcion_);
    if (valores)
        sesion_.db.InsertarFila(EsquemaMovimientos::TablaMovimientos,
                                SentenciasRecepcion::CamposLiquidacion(), *valores, sentencia);
    else
        sesion_.db.EjecutaConsultaSQL(sentencia());
    ColeccionErrores& errores = sesion_.db.gCnn().Errors;
    if (errores.Count() == 0)
        return true;
    const QString motivo = errores.Primero().Description;
    errores.Clear();
    Rechazar(registro.NroSocio + QLatin1Char(' ') + registro.FechaHora +
             QStringLiteral(" ERROR: ") + motivo);
    return false;
}

void RecepcionLiquidacion::Recibida(const RegistroRecibido& registro) {
    ++registros_;
    // Written into one text of the right size: a line of the log per row.
    const QString numero = QString::number(registros_);
    QString linea;
    linea.reserve(7 + numero.size() + registro.FechaHora.size() + registro.NroSocio.size() +
                  registro.NroCupon.size());
    linea.append(QLatin1String("Reg:"))
        .append(numero)
        .append(QLatin1Char(' '))
        .append(registro.FechaHora)
        .append(QLatin1Char(' '))
        .append(registro.NroSocio)
        .append(QLatin1Char(' '))
        .append(registro.NroCupon);
    info_(linea);
}

void RecepcionLiquidacion::VolcarLineas() {
    if (pendientes_.empty())
        return;
    const std::vector<RegistroRecibido> registros = std::move(pendientes_);
    pendientes_.clear();
    Conexion& conexion = sesion_.db.gCnn();
    static long puntos = 0;
    const QString punto = QStringLiteral("lineas_%1").arg(++puntos);
    QStringList valores;
    valores.reserve(static_cast<qsizetype>(registros.size()));
    for (const RegistroRecibido& r : registros)
        valores.append(SentenciasRecepcion::ValoresLiquidacion(
            r, cuentaPendiente_,
            sesion_.db.SQLValue(QVariant::fromValue(r.Importe), QStringLiteral("@")), recepcion_));
    // Sent as it is, without the operator's message: a line it refuses is
    // told below, on its own.
    if (conexion.MarcarPunto(punto) &&
        conexion.Execute(SentenciasRecepcion::InsertarLiquidaciones(valores)) &&
        conexion.LiberarPunto(punto)) {
        for (const RegistroRecibido& r : registros)
            Recibida(r);
        return;
    }
    conexion.VolverAlPunto(punto);
    conexion.Errors.Clear();
    InsertarDeAUna(registros);
}

// Each line under a savepoint of its own: on a server a failed statement
// spoils the transaction until it is undone.
void RecepcionLiquidacion::InsertarDeAUna(const std::vector<RegistroRecibido>& registros) {
    Conexion& conexion = sesion_.db.gCnn();
    static long puntos = 0;
    for (const RegistroRecibido& r : registros) {
        const QString punto = QStringLiteral("linea_%1").arg(++puntos);
        if (!conexion.MarcarPunto(punto)) {
            const QString motivo = TransaccionRecepcion::Fallo(conexion);
            Rechazar(r.NroSocio + QLatin1Char(' ') + r.FechaHora + QStringLiteral(" ERROR: ") +
                     motivo);
            continue;
        }
        if (InsertarUna(r, cuentaPendiente_)) {
            conexion.LiberarPunto(punto);
            Recibida(r);
        } else {
            conexion.VolverAlPunto(punto);
            conexion.Errors.Clear();
        }
    }
}
