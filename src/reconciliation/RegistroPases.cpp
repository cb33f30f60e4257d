/*
 * Keeps one row per automatic pass in the RegistroPases::Tabla table. Iniciar resets the state for
 * a run, and Anotar adds up the pairs and widens one ID range per reconciliation number. Guardar
 * inserts the row on its first call and updates that same row afterwards. The ranges are kept as
 * text: Texto writes them and Leer reads them back. Listar reads every row, and Deshacer releases
 * the movements of a pass and deletes its detail rows in one transaction, refusing when any
 * reconciliation of the pass is finalised; DeshacerConfirmado asks first and shows the outcome.
 */
#include "RegistroPases.h"

#include <QStringList>
#include <algorithm>

#include "Corvane2.h"
#include "DB_Dll.h"
#include "LiteralSql.h"
#include "Sesion.h"
#include "TransaccionConciliacion.h"
#include "Vb.h"

namespace {

// True while the connection's error collection holds any entry; each statement below is checked
// right after it runs.
bool HuboError(DB_Dll& db) {
    return db.gCnn().Errors.Count() > 0;
}

QString TablaPases() {
    return QLatin1String(RegistroPases::Tabla);
}

// Wraps a value in single quotes for SQL, after LiteralSql::Comillas has handled its inner
// quoting; every text value written to the table goes through here.
QString Texto(const QString& valor) {
    return QLatin1Char('\'') + LiteralSql::Comillas(valor) + QLatin1Char('\'');
}

} // namespace

RegistroPases::RegistroPases(Sesion& sesion) : sesion_(sesion) {}

// The stamp written into INICIO, FIN and DESHECHO: day/month/four-digit year and time with
// seconds.
QString RegistroPases::Ahora() {
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// Must run before each pass. With numero_ at 0, the next Guardar inserts a new row instead of
// updating the previous pass's. User and parameters are cut to 50 and 255 characters before they
// are written.
void RegistroPases::Iniciar(const QString& parametros) {
    numero_ = 0;
    usuario_ = sesion_.gUsuarioLogeado.trimmed().left(50);
    inicio_ = Ahora();
    parametros_ = parametros.left(255);
    pares_ = 0;
    tramos_.clear();
}

// The pair count always grows, while the range of a reconciliation widens to cover both calls. For
// example, Anotar(7,100,120,3) followed by Anotar(7,90,110,2) leaves 7 with 90-120 and 5 pairs.
void RegistroPases::Anotar(long numero, qint64 desde, qint64 hasta, int pares) {
    pares_ += pares;
    const auto hallado = tramos_.find(numero);
    if (hallado == tramos_.end()) {
        tramos_.insert(numero, {desde, hasta});
        return;
    }
    hallado->Desde = std::min(hallado->Desde, desde);
    hallado->Hasta = std::max(hallado->Hasta, hasta);
}

// Parts are joined by spaces in the form "number:from-to". QMap iterates by ascending key, so the
// text is ordered by reconciliation number, e.g. "7:90-120 12:300-310".
QString RegistroPases::Texto() const {
    QStringList partes;
    for (auto t = tramos_.cbegin(); t != tramos_.cend(); ++t)
        partes << QStringLiteral("%1:%2-%3").arg(t.key()).arg(t->Desde).arg(t->Hasta);
    return partes.join(QLatin1Char(' '));
}

// The reverse of Texto. A part with a missing or non-numeric number, start or end is dropped
// without notice: "7:90-120 x:1-2" yields only 7. For a repeated number, the later part replaces
// the earlier one.
QMap<long, RegistroPases::Tramo> RegistroPases::Leer(const QString& conciliaciones) {
    QMap<long, Tramo> tramos;
    for (const QString& parte : conciliaciones.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList numeroYFilas = parte.split(QLatin1Char(':'));
        const QStringList filas = numeroYFilas.value(1).split(QLatin1Char('-'));
        bool n = false;
        bool d = false;
        bool h = false;
        const long numero = numeroYFilas.value(0).toLong(&n);
        const qint64 desde = filas.value(0).toLongLong(&d);
        const qint64 hasta = filas.value(1).toLongLong(&h);
        if (n && d && h)
            tramos.insert(numero, {desde, hasta});
    }
    return tramos;
}

// The reconciliation numbers of a stored text, ascending and without repeats, joined by ", ".
QString RegistroPases::Numeros(const QString& conciliaciones) {
    QStringList numeros;
    const QMap<long, Tramo> tramos = Leer(conciliaciones);
    for (auto t = tramos.cbegin(); t != tramos.cend(); ++t)
        numeros << QString::number(t.key());
    return numeros.join(QStringLiteral(", "));
}

// A pass that paired nothing leaves no row and still counts as saved.
bool RegistroPases::Guardar() {
    if (pares_ == 0)
        return true;
    DB_Dll& db = sesion_.db;
    // Once a row exists, only FIN, PARES and the ranges change.
    if (numero_ != 0) {
        db.EjecutaConsultaSQL(QStringLiteral("UPDATE %1 SET FIN = %2, PARES = %3, "
                                             "CONCILIACIONES = %4 WHERE ID = %5")
                                  .arg(TablaPases(), ::Texto(Ahora()))
                                  .arg(pares_)
                                  .arg(::Texto(Texto()))
                                  .arg(numero_));
        return !HuboError(db);
    }
    // Taken inside the pass's transaction, like its reconciliation numbers.
    Recordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT MAX(ID) AS ID FROM ") + TablaPases(), rs);
    // The query did not open: nothing is inserted and the caller sees false.
    if (rs.State() == 0)
        return false;
    // One above the highest ID; a result with no row gives 1.
    const long numero =
        rs.Eof() ? 1 : static_cast<long>(Corvane2::ValorCampo(rs.Valor(0)).toLongLong()) + 1;
    db.CierraRecordset(rs);
    db.EjecutaConsultaSQL(
        QStringLiteral("INSERT INTO %1 (ID,USUARIO,INICIO,FIN,PARAMETROS,PARES,CONCILIACIONES) "
                       "VALUES(%2,%3,%4,%5,%6,%7,%8)")
            .arg(TablaPases())
            .arg(numero)
            .arg(::Texto(usuario_), ::Texto(inicio_), ::Texto(Ahora()), ::Texto(parametros_))
            .arg(pares_)
            .arg(::Texto(Texto())));
    if (HuboError(db))
        return false;
    // Set only after a successful insert, so a failed insert is attempted again as an insert on
    // the next call.
    numero_ = numero;
    return true;
}

bool RegistroPases::Listar(std::vector<Pase>& pases, QString& error) {
    pases.clear();
    Recordset rs;
    Conexion& cnn = sesion_.db.gCnn();
    // Cleared so that any error reported below comes from this query alone.
    cnn.LimpiarUltimoError();
    sesion_.db.AbrirRecordset(QStringLiteral("SELECT ID, USUARIO, INICIO, FIN, PARAMETROS, PARES, "
                                             "CONCILIACIONES, DESHECHO FROM ") +
                                  TablaPases() + QStringLiteral(" ORDER BY ID"),
                              rs);
    if (rs.State() == 0) {
        // The connection's description when it has one, otherwise a fixed text.
        error = cnn.UltimoError().HayError() ? cnn.UltimoError().Descripcion
                                             : QStringLiteral("la consulta no se pudo abrir");
        return false;
    }
    // Every column is read as trimmed text; ID and PARES are converted with toLongLong, where
    // non-numeric text becomes 0.
    const auto campo = [&rs](int i) { return Corvane2::ValorCampo(rs.Valor(i)).trimmed(); };
    for (; !rs.Eof(); rs.MoveNext())
        pases.push_back({static_cast<long>(campo(0).toLongLong()), campo(1), campo(2), campo(3),
                         campo(4), static_cast<long>(campo(5).toLongLong()), campo(6), campo(7)});
    sesion_.db.CierraRecordset(rs);
    return true;
}

// Outcomes: Fallido when the database fails, and Rechazado when the pass does not exist, is
// already undone (DESHECHO not empty) or touches a finalised reconciliation. Deshecho when every
// statement ran and the transaction was confirmed.
RegistroPases::Resultado RegistroPases::Deshacer(long numero, QString& mensaje) {
    DB_Dll& db = sesion_.db;
    const QString pase = QString::number(numero);
    TransaccionConciliacion transaccion(db);
    if (!transaccion.Abierta()) {
        mensaje = QStringLiteral("No se pudo deshacer el pase automático número %1: la base no "
                                 "aceptó la transacción.")
                      .arg(pase);
        return Resultado::Fallido;
    }
    Recordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT CONCILIACIONES, DESHECHO FROM ") + TablaPases() +
                          QStringLiteral(" WHERE ID = ") + pase,
                      rs);
    if (rs.State() == 0) {
        mensaje = QStringLiteral("No se pudo leer el registro de pases automáticos.");
        return Resultado::Fallido;
    }
    if (rs.Eof()) {
        mensaje = QStringLiteral("No existe el pase automático número %1.").arg(pase);
        return Resultado::Rechazado;
    }
    const QString conciliaciones = Corvane2::ValorCampo(rs.Valor(0));
    const QString deshecho = Corvane2::ValorCampo(rs.Valor(1)).trimmed();
    db.CierraRecordset(rs);
    if (!deshecho.isEmpty()) {
        mensaje =
            QStringLiteral("El pase automático número %1 ya se deshizo el %2.").arg(pase, deshecho);
        return Resultado::Rechazado;
    }
    // The ranges come from the stored CONCILIACIONES text, so only rows inside them are touched.
    const QMap<long, Tramo> tramos = Leer(conciliaciones);
    QStringList numeros;
    for (auto t = tramos.cbegin(); t != tramos.cend(); ++t)
        numeros << QString::number(t.key());
    // Read inside the transaction: a reconciliation finalised meanwhile
    // waits for it or is seen.
    QStringList finalizadas;
    if (!numeros.isEmpty()) {
        Recordset cabeceras;
        db.AbrirRecordset(QStringLiteral("SELECT ID, FHFINALIZADA FROM V_MV_TARJETAS_CONC WHERE "
                                         "ID IN (") +
                              numeros.join(QLatin1Char(',')) + QStringLiteral(") ORDER BY ID"),
                          cabeceras);
        if (cabeceras.State() == 0) {
            mensaje = QStringLiteral("No se pudieron leer las conciliaciones del pase.");
            return Resultado::Fallido;
        }
        for (; !cabeceras.Eof(); cabeceras.MoveNext())
            if (!Corvane2::ValorCampo(cabeceras.Valor(1)).trimmed().isEmpty())
                finalizadas << Corvane2::ValorCampo(cabeceras.Valor(0)).trimmed();
        db.CierraRecordset(cabeceras);
    }
    // One finalised reconciliation blocks the whole pass, and nothing has been changed at this
    // point.
    if (!finalizadas.isEmpty()) {
        mensaje = finalizadas.size() == 1
                      ? QStringLiteral("No se puede deshacer el pase automático número %1: la "
                                       "conciliación número %2 está finalizada.")
                            .arg(pase, finalizadas.first())
                      : QStringLiteral("No se puede deshacer el pase automático número %1: las "
                                       "conciliaciones números %2 están finalizadas.")
                            .arg(pase, finalizadas.join(QStringLiteral(", ")));
        return Resultado::Rechazado;
    }
    long pares = 0;
    // Movements are released before their detail rows are deleted, because the release finds them
    // through those rows.
    for (auto t = tramos.cbegin(); t != tramos.cend(); ++t) {
        const QString conc = QString::number(t.key());
        const QString filas = QStringLiteral("IDCONC = %1 AND ID >= %2 AND ID <= %3")
                                  .arg(conc)
                                  .arg(t->Desde)
                                  .arg(t->Hasta);
        // As the workbench undoes a reconciliation, limited to the run's
        // rows, and only movements still paired by them.
        db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_MV_TARJETAS SET CONCILIACION = 0, "
                                             "CONCILIADOCON=0 WHERE CONCILIADOCON IN (SELECT ID "
                                             "FROM V_MV_TARJETASCON_DET WHERE ") +
                              filas + QStringLiteral(") AND CONCILIACION = 1"));
        // Leaving the loop on an error lets the check after it roll the whole transaction back.
        if (HuboError(db))
            break;
        long borrados = 0;
        QString borrar = QStringLiteral("DELETE V_MV_TARJETASCON_DET WHERE ") + filas;
        db.EjecutaConsultaSQL(borrar, borrados);
        if (HuboError(db))
            break;
        // Counts the detail rows actually deleted, which can be fewer than the pass recorded if
        // some of its pairs were undone since.
        pares += borrados;
        // A header left without pairs goes, unless someone holds it open.
        db.EjecutaConsultaSQL(QStringLiteral("DELETE V_MV_TARJETAS_CONC WHERE ID = ") + conc +
                              QStringLiteral(" AND (USUARIO IS NULL OR USUARIO = '') AND NOT "
                                             "EXISTS (SELECT ID FROM V_MV_TARJETASCON_DET "
                                             "WHERE IDCONC = ") +
                              conc + QLatin1Char(')'));
        if (HuboError(db))
            break;
    }
    // Stamping DESHECHO makes a later attempt on the same pass end as Rechazado.
    if (!HuboError(db))
        db.EjecutaConsultaSQL(QStringLiteral("UPDATE ") + TablaPases() +
                              QStringLiteral(" SET DESHECHO = ") + ::Texto(Ahora()) +
                              QStringLiteral(" WHERE ID = ") + pase);
    // A failed confirmation is handled like a failed statement: everything is rolled back.
    if (HuboError(db) || !transaccion.Confirmar()) {
        transaccion.Deshacer();
        mensaje = QStringLiteral("No se pudo deshacer el pase automático número %1: no se "
                                 "cambió nada.")
                      .arg(pase);
        return Resultado::Fallido;
    }
    mensaje = QStringLiteral("Se deshizo el pase automático número %1: %2 pares de las "
                             "conciliaciones %3.")
                  .arg(pase)
                  .arg(pares)
                  .arg(numeros.join(QStringLiteral(", ")));
    return Resultado::Deshecho;
}

// Any answer but Si returns NoConfirmado without touching the database. Otherwise the message from
// Deshacer is shown, as information on success and as critical on any other outcome.
RegistroPases::Resultado RegistroPases::DeshacerConfirmado(long numero) {
    Dialogos& dialogos = sesion_.dialogos;
    if (dialogos.Mensaje(QStringLiteral("Se desharán todos los pares del pase automático número "
                                        "%1.\r\n¿Confirma?")
                             .arg(numero),
                         Vb::SiNo | Vb::Pregunta, QStringLiteral("TS - ATENCION")) != Vb::Si)
        return Resultado::NoConfirmado;
    QString mensaje;
    const Resultado resultado = Deshacer(numero, mensaje);
    if (resultado == Resultado::Deshecho)
        dialogos.Mensaje(mensaje, Vb::OkSolo | Vb::Informacion, QStringLiteral("Aviso al Usuario"));
    else
        dialogos.Mensaje(mensaje, Vb::OkSolo | Vb::Critico, QStringLiteral("TS - ATENCION"));
    return resultado;
}
