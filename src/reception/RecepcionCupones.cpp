/*
 * Runs a store coupon reception for one date. It copies each store's files for that date into work
 * folders next to the converter, runs the converter, reads its paq_kiv.TXT output and inserts
 * every coupon whose card code maps to an account. The inserts and the reception's log row share
 * one transaction. Recibir drives these steps in that order and stops with a message at the first
 * one that fails. cuentas_ caches account lookups for the run, while recepcion_ and registros_
 * hold the reception number and the count of stored coupons until the log row is written.
 */
#include "RecepcionCupones.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "Corvane2.h"
#include "EjecutorConversor.h"
#include "EsquemaMovimientos.h"
#include "LectorPaqKiv.h"
#include "Recordset.h"
#include "SentenciasRecepcion.h"
#include "Sesion.h"
#include "TransaccionRecepcion.h"
#include "Vb.h"

namespace {

const QString Atencion = QStringLiteral("Atención");

// The file's creation date where the file system keeps one, else its last change.
QDate FechaCreacion(const QFileInfo& archivo) {
    // birthTime is invalid where the file system keeps no creation time.
    const QDateTime nacimiento = archivo.birthTime();
    return (nacimiento.isValid() ? nacimiento : archivo.lastModified()).date();
}

QString CarpetaDe(const QString& ruta) {
    QString carpeta;
    QString archivo;
    // Only the folder part is kept, with its trailing separator, so a file name can be appended
    // straight to it.
    Corvane2::PartesRuta(ruta, carpeta, archivo);
    return Corvane2::RutaConBarra(carpeta);
}

} // namespace

RecepcionCupones::RecepcionCupones(Sesion& sesion, Informar info)
    : Aviso(sesion), sesion_(sesion), info_(std::move(info)) {}

// Returns the day after the last reception's Fecha_Desde, as dd/MM/yyyy. The result is empty when
// the query gives no row or no readable date.
QString RecepcionCupones::ProximaFecha(Sesion& sesion) {
    Recordset rs;
    sesion.db.AbrirRecordset(SentenciasRecepcion::UltimaRecepcionLocales, rs);
    QString proxima;
    if (rs.State() == 1 && !rs.Eof()) {
        const QDate desde =
            Corvane2::LeerFecha(Corvane2::ValorCampo(rs.Valor(QStringLiteral("Fecha_Desde"))));
        if (desde.isValid())
            proxima = desde.addDays(1).toString(QStringLiteral("dd/MM/yyyy"));
    }
    sesion.db.CierraRecordset(rs);
    return proxima;
}

// Takes only names that start with PAQU, whose creation year is the reception's year and whose
// characters 5 to 8, as mmdd, match the reception date. For example, sufijo "12", a year ending in
// 24 and "PAQU0315" give "P12240315".
QString RecepcionCupones::NombreEnTrabajo(const QString& nombre, const QDate& creado,
                                          const QDate& fecha, const QString& sufijo) {
    if (nombre.size() < 8 || !nombre.startsWith(QLatin1String("PAQU"), Qt::CaseInsensitive))
        return {};
    if (creado.year() != fecha.year())
        return {};
    // A month or day that is out of range gives an invalid QDate, which never equals fecha, so
    // such names are skipped as well.
    const QDate delNombre(fecha.year(), nombre.mid(4, 2).toInt(), nombre.mid(6, 2).toInt());
    if (delNombre != fecha)
        return {};
    return QLatin1Char('P') + sufijo + fecha.toString(QStringLiteral("yy")) + nombre.mid(4, 4);
}

bool RecepcionCupones::Recibir(const QString& fechaTexto, const QString& conversor,
                               const std::vector<FilaLocal>& filas) {
    // The box shows " " for a path never configured; blanks are not part of a path.
    const QString rutaConversor = conversor.trimmed();
    // Everything from an earlier run is reset, including the reception number and the account
    // cache.
    Aviso.Reiniciar();
    cuentas_.clear();
    recepcion_ = 0;
    registros_ = 0;
    if (fechaTexto.trimmed().isEmpty()) {
        Avisar(QStringLiteral("Debe informar la fecha "), Atencion);
        return false;
    }
    const QDate fecha = Corvane2::LeerFecha(fechaTexto.trimmed());
    if (!fecha.isValid()) {
        Avisar(QStringLiteral("La fecha ingresada es incorrecta"), Atencion);
        return false;
    }
    info_(QStringLiteral("Preparando Archivos..."));
    if (!PrepararArchivos(fecha, rutaConversor, filas))
        return false;
    info_(QStringLiteral("Ejecutando IMPO_KIV.."));
    sesion_.dialogos.ProcesarEventos();
    if (!Convertir(rutaConversor))
        return false;

    // The output is looked for in the converter's own folder.
    const QString salida = CarpetaDe(rutaConversor) + LectorPaqKiv::NombreArchivo;
    LectorPaqKiv lector;
    if (!lector.Abrir(salida)) {
        Avisar(QStringLiteral("No se pudo leer el archivo ") + salida + QStringLiteral(": ") +
                   lector.Motivo(),
               Atencion);
        return false;
    }
    // Every coupon insert in LeerSalida and the final log row run inside this transaction.
    TransaccionRecepcion transaccion(sesion_.db);
    if (!transaccion.Abierta()) {
        Avisar(QStringLiteral("No se pudo grabar la recepción; no se grabó ningún cupón.\n") +
                   TransaccionRecepcion::Fallo(sesion_.db.gCnn()),
               Atencion);
        return false;
    }
    // Malformed lines and unknown card codes are only logged; neither stops the reception.
    LeerSalida(lector);
    lector.Cerrar();

    SentenciasRecepcion::Transmision log;
    log.Numero = recepcion_;
    log.Momento = QDateTime::currentDateTime();
    // The date is stored as the operator typed it, not as the parsed date.
    log.FechaDesde = fechaTexto;
    log.Registros = registros_;
    log.Ubicacion = CarpetaDe(rutaConversor) + QStringLiteral("pagedbf.dbf");
    log.Responsable = sesion_.gUsuarioLogeado;
    sesion_.db.EjecutaConsultaSQL(SentenciasRecepcion::InsertarTransmision(log));
    // Coupons without their log row could not be told from another run's:
    // the whole reception is kept only when both are written.
    const QString fallo = TransaccionRecepcion::Fallo(sesion_.db.gCnn());
    // Confirmar is tried only when the log insert left no error; when Confirmar itself fails, its
    // reason is fetched afresh.
    if (!fallo.isEmpty() || !transaccion.Confirmar()) {
        Avisar(QStringLiteral("No se pudo grabar la recepción; no se grabó ningún cupón.\n") +
                   (fallo.isEmpty() ? TransaccionRecepcion::Fallo(sesion_.db.gCnn()) : fallo),
               Atencion);
        return false;
    }
    info_(QStringLiteral("Proceso Finalizado..."));
    sesion_.dialogos.Mensaje(QStringLiteral("PROCESO FINALIZADO"), Vb::OkSolo, {});
    return true;
}

// Only a missing converter stops the reception. A store without a configured folder is skipped,
// and one whose folder does not exist is reported and then skipped.
bool RecepcionCupones::PrepararArchivos(const QDate& fecha, const QString& rutaConversor,
                                        const std::vector<FilaLocal>& filas) {
    // The converter is checked even when no store has a folder: without it
    // the reception would load a stale output.
    if (!QFileInfo(rutaConversor.trimmed()).isFile()) {
        Avisar(QStringLiteral("No se encuentra el archivo ") + rutaConversor, Atencion);
        return false;
    }
    for (const FilaLocal& fila : filas) {
        if (fila.Carpeta.trimmed().isEmpty())
            continue;
        // For example, Unidad "A3" gives sufijo "3" and the work folder Alas3 in the converter's
        // folder.
        const QString sufijo = fila.Unidad.trimmed().mid(1);
        const QString trabajo =
            Corvane2::RutaConBarra(CarpetaDe(rutaConversor) + QStringLiteral("Alas") + sufijo);
        // mkpath also creates the work folder itself, and it does so even when the store's folder
        // turns out to be missing.
        QDir().mkpath(trabajo + QStringLiteral("back"));
        const QString carpeta = fila.Carpeta.trimmed();
        if (!QFileInfo(carpeta).isDir()) {
            Avisar(QStringLiteral("No se encontro la carpeta configurada como: ") + fila.Carpeta +
                       QStringLiteral("\n-Verifique la configuracion..."),
                   QStringLiteral("Aviso al operador"));
            continue;
        }
        CopiarDelLocal(fila, trabajo, fecha);
    }
    return true;
}

void RecepcionCupones::CopiarDelLocal(const FilaLocal& fila, const QString& trabajo,
                                      const QDate& fecha) {
    const QString sufijo = fila.Unidad.trimmed().mid(1);
    const QFileInfoList archivos =
        QDir(fila.Carpeta.trimmed()).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& archivo : archivos) {
        sesion_.dialogos.ProcesarEventos();
        const QString nombre =
            NombreEnTrabajo(archivo.fileName(), FechaCreacion(archivo), fecha, sufijo);
        if (nombre.isEmpty())
            continue;
        const QString destino = trabajo + nombre;
        // The old copy is removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(destino);
        if (!QFile::copy(archivo.absoluteFilePath(), destino)) {
            info_(QStringLiteral("No se pudo copiar ") + archivo.absoluteFilePath() +
                  QStringLiteral(" a ") + destino);
            continue;
        }
        info_(QStringLiteral("Agregado: ") + destino);
    }
}

bool RecepcionCupones::Convertir(const QString& rutaConversor) {
    EjecutorConversor ejecutor([this] { sesion_.dialogos.ProcesarEventos(); });
    const ResultadoConversor resultado = ejecutor.Ejecutar(rutaConversor, QStringLiteral("/A"));
    if (resultado.Correcto())
        return true;
    // Iniciado separates a converter that ran and returned a code from one that could not be
    // started at all.
    const QString causa =
        resultado.Iniciado ? QStringLiteral("El conversor ") + rutaConversor +
                                 QStringLiteral(" terminó con el código %1").arg(resultado.Codigo)
                           : QStringLiteral("No se pudo ejecutar el conversor ") + rutaConversor;
    const QString detalle =
        resultado.Detalle.isEmpty() ? QString() : QStringLiteral(":\n") + resultado.Detalle;
    Avisar(causa + detalle + QStringLiteral("\nNo se recibió ningún cupón."), Atencion);
    return false;
}

void RecepcionCupones::LeerSalida(LectorArchivo& lector) {
    RegistroRecibido registro;
    for (;;) {
        const ResultadoLectura resultado = lector.Siguiente(registro);
        if (resultado == ResultadoLectura::Fin)
            return;
        sesion_.dialogos.ProcesarEventos();
        if (resultado == ResultadoLectura::Malformado) {
            info_(lector.NombrePosicion() + QStringLiteral(" %1 de ").arg(lector.Posicion()) +
                  LectorPaqKiv::NombreArchivo + QStringLiteral(": ") + lector.Motivo() +
                  QStringLiteral(" - no se graba"));
            continue;
        }
        // Omitido lines end up here and are skipped without a log line.
        if (resultado != ResultadoLectura::Registro)
            continue;
        const QString codigo = registro.CodTarjeta.trimmed();
        const QString cuenta = CuentaDe(codigo);
        if (cuenta.isEmpty()) {
            // The line is logged only when Aviso.Reportar returns true for the code.
            if (Aviso.Reportar(codigo))
                info_(AvisoRecepcion::LineaInfo(codigo));
            continue;
        }
        Insertar(registro, cuenta);
    }
}

QString RecepcionCupones::CuentaDe(const QString& codTarjeta) {
    // A blank code never reaches the database and counts as having no account.
    if (codTarjeta.isEmpty())
        return {};
    const auto conocida = cuentas_.constFind(codTarjeta);
    if (conocida != cuentas_.constEnd())
        return *conocida;
    Recordset rs;
    sesion_.db.AbrirRecordset(SentenciasRecepcion::CuentaDeTarjeta(codTarjeta), rs);
    const QString cuenta = rs.State() == 1 && !rs.Eof()
                               ? Corvane2::ValorCampo(rs.Valor(QStringLiteral("Codigo")))
                               : QString();
    sesion_.db.CierraRecordset(rs);
    // Misses are cached too, as empty text, so an unknown code is looked up only once per run.
    cuentas_.insert(codTarjeta, cuenta);
    return cuenta;
}

void RecepcionCupones::Insertar(const RegistroRecibido& registro, const QString& cuenta) {
    if (recepcion_ == 0) {
        // The same for every line: the log row is written last, in this transaction.
        const auto ultima = sesion_.db.BuscaUltimoCodigo(EsquemaMovimientos::TablaTransmisiones,
                                                         QStringLiteral("TRANSMISION"));
        // For example, a last TRANSMISION of 41 gives 42, and an empty table gives 1. The number
        // is fixed at the first coupon that is inserted.
        recepcion_ = static_cast<long>(std::llround(ultima.value_or(0) + 1));
    }
    const QString importe =
        sesion_.db.SQLValue(QVariant::fromValue(registro.Importe), QStringLiteral("@"));
    sesion_.db.EjecutaConsultaSQL(
        SentenciasRecepcion::InsertarCupon(registro, cuenta, importe, recepcion_));
    // Only the first ten characters of FechaHora go into the progress log.
    const QString fecha = registro.FechaHora.left(10);
    ColeccionErrores& errores = sesion_.db.gCnn().Errors;
    // Errors are read after each insert and then cleared. A failed coupon is logged and not
    // counted, and the next insert starts with an empty collection.
    if (errores.Count() > 0) {
        info_(registro.NroSocio + QLatin1Char(' ') + fecha + QStringLiteral(" ERROR: ") +
              errores.Primero().Description);
        errores.Clear();
        return;
    }
    ++registros_;
    info_(registro.NroSocio + QLatin1Char(' ') + fecha);
}

void RecepcionCupones::Avisar(const QString& texto, const QString& titulo) {
    sesion_.dialogos.Mensaje(texto, Vb::OkSolo, titulo);
}
