/*
 * Turns a report name and its selection formula into a PDF. The name picks one of four layouts,
 * and an unknown name fails with a run-time error record. The formula is translated to SQL for the
 * layout's view. The matching layout method then reads rows through the session's connection into
 * FilasReporte. It writes headings, detail lines, subtotals and a grand total whenever the
 * account, day or business unit changes. The header fields come from the quoted values of the
 * report formulas. EjecutarReporte sets acreditaciones_ before LeerFilas runs, because two layouts
 * add a credit-date column from it.
 */
#include "EjecutorReportesPdf.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <map>

#include "AntiguedadPendientes.h"
#include "Corvane2.h"
#include "FilasReporte.h"
#include "FormulaReporte.h"
#include "Moneda.h"
#include "Sesion.h"

namespace {

// Run-time error number of a report the runner could not produce.
constexpr long ErrorReporte = 20545;

enum class Clase { Movimientos, ResumenDiario, Saldos, Antiguedad, Desconocida };

// The name is trimmed and upper-cased, so " rp_cupones " is read as RP_CUPONES. Each plain name
// and its CON variant share one layout.
Clase ClaseDe(const QString& nombre) {
    const QString n = nombre.trimmed().toUpper();
    if (n == QLatin1String("RP_CUPONES") || n == QLatin1String("RP_CUPONESCON"))
        return Clase::Movimientos;
    if (n == QLatin1String("RP_CUPONESRES") || n == QLatin1String("RP_CUPONESRESCON"))
        return Clase::ResumenDiario;
    if (n == QLatin1String("RP_CUPONESTOT"))
        return Clase::Saldos;
    if (n == QLatin1String("RP_CUPONESANT"))
        return Clase::Antiguedad;
    return Clase::Desconocida;
}

// Every failure carries the same error number and source; a success is a default-constructed
// ErrorEjecucion.
ErrorEjecucion Falla(const QString& texto) {
    ErrorEjecucion error;
    error.Numero = ErrorReporte;
    error.Descripcion = texto;
    error.Fuente = QStringLiteral("EjecutarReporte");
    return error;
}

// Two decimals and thousands grouped in the workstation's convention
// (es-AR: 1.234.567,89); a locale that omits grouping gets none.
QString Importe(const Moneda& importe) {
    // The text of TextoFijo is split at its '.', with the sign set aside. For "-1234567.89" the
    // integer digits are "1234567" and the decimals "89". Separators go in before positions 1 and
    // 4, giving "-1.234.567" followed by the decimal point and "89".
    const QLocale local;
    const QString fijo = importe.TextoFijo(2);
    const bool negativo = fijo.startsWith(QLatin1Char('-'));
    const qsizetype punto = fijo.indexOf(QLatin1Char('.'));
    const QString entera = fijo.mid(negativo ? 1 : 0, punto - (negativo ? 1 : 0));
    QString agrupada;
    const bool agrupar = !(local.numberOptions() & QLocale::OmitGroupSeparator);
    for (qsizetype i = 0; i < entera.size(); ++i) {
        // A separator goes before a digit when the count of digits from there to the end is a
        // multiple of three. The check i > 0 keeps one from leading the number, so "123456"
        // becomes "123.456".
        if (agrupar && i > 0 && (entera.size() - i) % 3 == 0)
            agrupada += local.groupSeparator();
        agrupada += entera.at(i);
    }
    return (negativo ? QStringLiteral("-") : QString()) + agrupada + local.decimalPoint() +
           fijo.mid(punto + 1);
}

// The values of one row of a report's statement, by position.
using Valores = QVector<QVariant>;

QString Texto(const Valores& fila, int campo) {
    return Corvane2::ValorCampo(fila.value(campo)).trimmed();
}

// A value that already holds a Moneda is taken as it is; anything else is parsed from its field
// text. Unlike Texto, which uses value() and gets an empty variant past the end, at() needs the
// position to exist.
Moneda Monto(const Valores& fila, int campo) {
    const QVariant& valor = fila.at(campo);
    if (valor.typeId() == qMetaTypeId<Moneda>())
        return valor.value<Moneda>();
    return Moneda::LeerOCero(Corvane2::ValorCampo(valor));
}

// A date-time value gives its date part. Otherwise the trimmed text is parsed, and an unreadable
// one gives an invalid QDate, which Dia turns into an empty cell.
QDate Fecha(const Valores& fila, int campo) {
    const QVariant& valor = fila.at(campo);
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime().date();
    const QDateTime momento = Corvane2::LeerFechaHora(Texto(fila, campo));
    return momento.isValid() ? momento.date() : QDate();
}

QString Dia(const Valores& fila, int campo) {
    const QDate fecha = Fecha(fila, campo);
    return fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The accreditations layouts: the issuer's credits, which carry a credit date.
bool DeAcreditaciones(const FormulasReporte& formulas) {
    return formulas.Reparto.contains(QLatin1String("Acreditaciones"));
}

// The state text is read as a number and truncated: 1 is Conciliado, 2 is Marcado, and every other
// code is Pendiente.
QString Estado(const QString& conciliacion) {
    const int codigo = static_cast<int>(Corvane2::ValorDoble(conciliacion));
    if (codigo == 1)
        return QStringLiteral("Conciliado");
    if (codigo == 2)
        return QStringLiteral("Marcado");
    return QStringLiteral("Pendiente");
}

QString ConWhere(const QString& condicion) {
    return condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicion;
}

FilaReporte Fila(FilaReporte::Clase clase, const QStringList& celdas) {
    return {clase, celdas};
}

// Empty cells up to the column of the amount.
QStringList Relleno(int cantidad) {
    return QStringList(cantidad, QString());
}

} // namespace

EjecutorReportesPdf::EjecutorReportesPdf(Sesion& sesion) : sesion_(sesion) {}

void EjecutorReportesPdf::RutaReportes(const QString& carpeta) {
    carpetaReportes_ = carpeta;
}

// A folder set on the runner wins. Otherwise a fixed subfolder of the user's documents location is
// used, or of the home folder when there is none.
QString EjecutorReportesPdf::CarpetaSalida() const {
    if (!carpetaSalida_.isEmpty())
        return carpetaSalida_;
    QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documentos.isEmpty())
        documentos = QDir::homePath();
    return QDir(documentos).filePath(QStringLiteral("Reportes Fendral"));
}

// Takes the text between the first quote after the first '=' and the last quote of the formula, so
// "x = 'Cupones'" gives "Cupones". With no '=', no opening quote or no closing quote after it, the
// result is empty.
QString EjecutorReportesPdf::ValorFormula(const QString& formula) {
    const qsizetype igual = formula.indexOf(QLatin1Char('='));
    const qsizetype abre = formula.indexOf(QLatin1Char('\''), igual + 1);
    const qsizetype cierra = formula.lastIndexOf(QLatin1Char('\''));
    if (igual < 0 || abre < 0 || cierra <= abre)
        return {};
    return formula.mid(abre + 1, cierra - abre - 1);
}

ErrorEjecucion EjecutorReportesPdf::EjecutarReporte(const QString& nombre,
                                                    const QString& formulaSeleccion,
                                                    const QString& conexion,
                                                    const FormulasReporte& formulas) {
    // The rows are read through the session's one connection; the text the
    // suite's runner would use (it carries the password) is never kept.
    Q_UNUSED(conexion);
    // The name is classified before anything else. Saldos reads VT_SALDOSCUPONES and the other
    // layouts read V_MV_TARJETAS, and the formula is translated for that view.
    const Clase clase = ClaseDe(nombre);
    if (clase == Clase::Desconocida)
        return Falla(QStringLiteral("No existe el reporte ") + nombre);
    const QString tabla = clase == Clase::Saldos ? QStringLiteral("VT_SALDOSCUPONES")
                                                 : QStringLiteral("V_MV_TARJETAS");
    const CondicionReporte condicion = FormulaReporte::Traducir(formulaSeleccion, tabla);
    if (!condicion.Valida)
        return Falla(QStringLiteral("El reporte ") + nombre +
                     QStringLiteral(" no puede leer su fórmula de selección: ") + condicion.Error);

    DocumentoReporte documento;
    documento.Empresa = ValorFormula(formulas.NombreEmpresa);
    documento.Direccion = ValorFormula(formulas.Direccion);
    documento.Localidad = ValorFormula(formulas.Localidad);
    documento.Titulo = ValorFormula(formulas.Reparto);
    documento.Parametros = ValorFormula(formulas.Parametros);
    // The filter line uses the explicit filter text if there is one. With no formula it says
    // "ninguno"; otherwise it shows the formula with its whitespace collapsed.
    documento.Filtros = !formulas.Filtros.trimmed().isEmpty()  ? formulas.Filtros.trimmed()
                        : formulaSeleccion.trimmed().isEmpty() ? QStringLiteral("ninguno")
                                                               : formulaSeleccion.simplified();
    documento.Usuario = sesion_.gUsuarioLogeado;
    documento.Impreso = QDateTime::currentDateTime();
    // This must be set before LeerFilas, because Movimientos and ResumenDiario read it when they
    // build their columns and cells.
    acreditaciones_ = DeAcreditaciones(formulas);
    QString error;
    FilasReporte filas;
    if (!filas.Abrir(error))
        return Falla(error);
    if (!LeerFilas(nombre, condicion.Sql, documento, filas, error))
        return Falla(QStringLiteral("El reporte ") + nombre +
                     QStringLiteral(" no pudo leer sus datos: ") + error);

    const QString carpeta = CarpetaSalida();
    if (!QDir().mkpath(carpeta))
        return Falla(QStringLiteral("No se pudo crear la carpeta de reportes ") + carpeta);
    // The trimmed name plus a millisecond timestamp, so two runs of one report within the same
    // second still get different files.
    const QString ruta = QDir(carpeta).filePath(
        nombre.trimmed() + QLatin1Char('_') +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmsszzz")) +
        QStringLiteral(".pdf"));
    if (!ImpresionPdf::Escribir(documento, filas, ruta, error)) {
        // No half-written report is left for the operator to open.
        QFile::remove(ruta);
        return Falla(error);
    }
    // The path is kept only after the PDF was written whole.
    ultimoDocumento_ = ruta;
    sesion_.dialogos.MostrarDocumento(ruta, QStringLiteral("el reporte"));
    return {};
}

bool EjecutorReportesPdf::LeerFilas(const QString& nombre, const QString& condicion,
                                    DocumentoReporte& documento, FilasReporte& filas,
                                    QString& error) {
    // EjecutarReporte has already refused unknown names. Reached here, Desconocida returns false
    // and leaves error as it was.
    switch (ClaseDe(nombre)) {
    case Clase::Movimientos:
        return Movimientos(condicion, documento, filas, error);
    case Clase::ResumenDiario:
        return ResumenDiario(condicion, documento, filas, error);
    case Clase::Saldos:
        return Saldos(condicion, documento, filas, error);
    case Clase::Antiguedad: {
        // The report day is today's date, so ages are counted up to the day of printing.
        AntiguedadPendientes antiguedad(QDate::currentDate());
        if (!antiguedad.Leer(sesion_.db, condicion, error))
            return false;
        // A few lines per account: composed whole, then sent on as the others.
        antiguedad.Componer(documento, Importe);
        // Componer writes into documento.Filas, so its rows are moved into filas and the document
        // is left without rows, as the other layouts leave it.
        for (const FilaReporte& fila : std::as_const(documento.Filas))
            filas << fila;
        documento.Filas.clear();
        return true;
    }
    case Clase::Desconocida:
        break;
    }
    return false;
}

bool EjecutorReportesPdf::Movimientos(const QString& condicion, DocumentoReporte& d,
                                      FilasReporte& filas, QString& error) {
    // These positions follow the SELECT list below, with cAcreditacion reading fhAcreditacion.
    enum {
        cFecha,
        cCuenta,
        cSocio,
        cCupon,
        cCuotas,
        cAutorizo,
        cUnegocio,
        cLote,
        cImporte,
        cConciliacion,
        cAcreditacion
    };
    d.Columnas = QStringList{"Fecha",        "Cuenta",   "Tarjeta", "Cupón",   "Cuotas",
                             "Autorización", "UNegocio", "Lote",    "Importe", "Estado"};
    d.Anchos = {9, 9, 16, 10, 6, 10, 7, 8, 11, 9};
    d.Derecha = {false, false, false, false, true, false, false, false, true, false};
    // A credit is paid on its credit date: the accreditations show it.
    if (acreditaciones_) {
        // The column, its width and its alignment all go in at position 1, the same place where
        // the row's credit-date cell is inserted.
        d.Columnas.insert(1, QStringLiteral("Acreditación"));
        d.Anchos.insert(1, 9);
        d.Derecha.insert(1, false);
    }
    // The number of empty cells after the label. Without accreditations Importe sits at index 8,
    // so 7 empty cells follow the label; with the extra column it is 8.
    const int antesDelImporte = static_cast<int>(d.Columnas.indexOf(QStringLiteral("Importe"))) - 1;
    QString cuenta;
    Moneda subtotal;
    Moneda total;
    const auto cerrarCuenta = [&] {
        // A null account means no row has been read yet, so no subtotal is written before the
        // first account.
        if (!cuenta.isNull())
            filas << Fila(FilaReporte::Clase::Subtotal,
                          QStringList{QStringLiteral("Total cuenta ") + cuenta} +
                              Relleno(antesDelImporte) + QStringList{Importe(subtotal)});
    };
    const auto fila = [&](const QVector<ColumnaResultado>&, const Valores& rs) {
        const QString esta = Texto(rs, cCuenta);
        // A heading and a fresh subtotal start each time the account changes. This relies on the
        // ORDER BY CUENTA of the query.
        if (cuenta.isNull() || esta != cuenta) {
            cerrarCuenta();
            cuenta = esta;
            subtotal = Moneda();
            filas << Fila(FilaReporte::Clase::Grupo, {QStringLiteral("Cuenta ") + cuenta});
        }
        const Moneda importe = Monto(rs, cImporte);
        subtotal += importe;
        total += importe;
        QStringList celdas{Dia(rs, cFecha),      esta,
                           Texto(rs, cSocio),    Texto(rs, cCupon),
                           Texto(rs, cCuotas),   Texto(rs, cAutorizo),
                           Texto(rs, cUnegocio), Texto(rs, cLote),
                           Importe(importe),     Estado(Texto(rs, cConciliacion))};
        if (acreditaciones_)
            celdas.insert(1, Dia(rs, cAcreditacion));
        filas << Fila(FilaReporte::Clase::Detalle, celdas);
    };
    if (!sesion_.db.RecorrerConsulta(
            QStringLiteral("SELECT FECHAHORA,CUENTA,NROSOCIO,NROCUPON,CUOTAS,AUTORIZO,UNEGOCIO,"
                           "NROLOTE,IMPORTE,CONCILIACION,fhAcreditacion FROM V_MV_TARJETAS") +
                ConWhere(condicion) + QStringLiteral(" ORDER BY CUENTA,FECHAHORA,ID"),
            fila, error))
        return false;
    cerrarCuenta();
    // cuenta is still null only when the query returned no rows.
    d.SinDatos = cuenta.isNull();
    filas << Fila(FilaReporte::Clase::Total, QStringList{QStringLiteral("Total general")} +
                                                 Relleno(antesDelImporte) +
                                                 QStringList{Importe(total)});
    return true;
}

bool EjecutorReportesPdf::ResumenDiario(const QString& condicion, DocumentoReporte& d,
                                        FilasReporte& filas, QString& error) {
    // These positions follow the SELECT list: account, date, amount and credit date.
    enum { cCuenta, cFecha, cImporte, cAcreditacion };
    d.Columnas = QStringList{"Cuenta", "Día", "Cantidad", "Total"};
    d.Anchos = {20, 20, 15, 20};
    d.Derecha = {false, false, true, true};
    // The credits of one day may be paid on different dates: one line each.
    if (acreditaciones_) {
        d.Columnas.insert(2, QStringLiteral("Acreditación"));
        d.Anchos.insert(2, 20);
        d.Derecha.insert(2, false);
    }
    struct Acumulado {
        int cantidad = 0;
        Moneda total;
    };
    QString cuenta, dia;
    // The day's totals by credit date (one empty date outside the accreditations).
    std::map<QDate, Acumulado> delDia;
    Acumulado deCuenta, general;
    bool hayFilas = false;
    const auto enColumnas = [&](const QString& primera, const QString& segunda,
                                const QString& acreditacion, const Acumulado& a) {
        QStringList celdas{primera, segunda, QString::number(a.cantidad), Importe(a.total)};
        if (acreditaciones_)
            celdas.insert(2, acreditacion);
        return celdas;
    };
    // Writes one detail line for each credit date gathered for the current day, then empties the
    // map for the next day.
    const auto cerrarDia = [&] {
        for (const auto& [acreditacion, a] : delDia)
            filas << Fila(
                FilaReporte::Clase::Detalle,
                enColumnas(cuenta, dia, acreditacion.toString(QStringLiteral("dd/MM/yyyy")), a));
        delDia.clear();
    };
    // The current day is closed first, so the last day's lines come before the account's subtotal.
    const auto cerrarCuenta = [&] {
        cerrarDia();
        if (hayFilas)
            filas << Fila(FilaReporte::Clase::Subtotal,
                          enColumnas(QStringLiteral("Total cuenta ") + cuenta, QString(), QString(),
                                     deCuenta));
        deCuenta = {};
    };
    const auto fila = [&](const QVector<ColumnaResultado>&, const Valores& rs) {
        const QString esta = Texto(rs, cCuenta);
        const QString esteDia = Dia(rs, cFecha);
        // A new account also starts a new day. Within one account, only a change of day closes the
        // previous one. For rows A day 1, A day 1, A day 2, B day 2 the output is: A/day 1 with 2
        // rows, A/day 2 with 1, A's subtotal of 3, then B's heading, B/day 2 with 1, and B's
        // subtotal.
        if (!hayFilas || esta != cuenta) {
            cerrarCuenta();
            cuenta = esta;
            dia = esteDia;
            hayFilas = true;
            filas << Fila(FilaReporte::Clase::Grupo, {QStringLiteral("Cuenta ") + cuenta});
        } else if (esteDia != dia) {
            cerrarDia();
            dia = esteDia;
        }
        const QDate acreditacion = acreditaciones_ ? Fecha(rs, cAcreditacion) : QDate();
        const Moneda importe = Monto(rs, cImporte);
        // Each row counts once in its day and credit-date line, once in the account and once in
        // the grand total.
        for (Acumulado* a : {&delDia[acreditacion], &deCuenta, &general}) {
            ++a->cantidad;
            a->total += importe;
        }
    };
    // Grouped here rather than in the statement, so that the day is the
    // same date part whatever the engine.
    if (!sesion_.db.RecorrerConsulta(
            QStringLiteral("SELECT CUENTA,FECHAHORA,IMPORTE,fhAcreditacion FROM V_MV_TARJETAS") +
                ConWhere(condicion) + QStringLiteral(" ORDER BY CUENTA,FECHAHORA,ID"),
            fila, error))
        return false;
    cerrarCuenta();
    d.SinDatos = !hayFilas;
    filas << Fila(FilaReporte::Clase::Total,
                  enColumnas(QStringLiteral("Total general"), QString(), QString(), general));
    return true;
}

bool EjecutorReportesPdf::Saldos(const QString& condicion, DocumentoReporte& d, FilasReporte& filas,
                                 QString& error) {
    // These positions follow the SELECT list of VT_SALDOSCUPONES.
    enum { cCuenta, cUnegocio, cVentas, cCobranzas, cSaldo };
    d.Columnas = QStringList{"Cuenta", "UNegocio", "Ventas", "Cobranzas", "Saldo"};
    d.Anchos = {20, 12, 18, 18, 18};
    d.Derecha = {false, false, true, true, true};
    struct Saldo {
        Moneda ventas, cobranzas, saldo;
        void Sumar(const Saldo& otro) {
            ventas += otro.ventas;
            cobranzas += otro.cobranzas;
            saldo += otro.saldo;
        }
        QStringList Celdas() const { return {Importe(ventas), Importe(cobranzas), Importe(saldo)}; }
    };
    QString cuenta, unidad;
    Saldo deUnidad, deCuenta, general;
    bool hayFilas = false;
    // One detail line per business unit carries the sum of that unit's rows. Two rows of one
    // account and unit with sales of 100 and 50 give a single line of 150.
    const auto cerrarUnidad = [&] {
        if (hayFilas)
            filas << Fila(FilaReporte::Clase::Detalle,
                          QStringList{cuenta, unidad} + deUnidad.Celdas());
        deUnidad = {};
    };
    const auto cerrarCuenta = [&] {
        cerrarUnidad();
        if (hayFilas)
            filas << Fila(FilaReporte::Clase::Subtotal,
                          QStringList{QStringLiteral("Total cuenta ") + cuenta, QString()} +
                              deCuenta.Celdas());
        deCuenta = {};
    };
    const auto fila = [&](const QVector<ColumnaResultado>&, const Valores& rs) {
        const QString esta = Texto(rs, cCuenta);
        const QString estaUnidad = Texto(rs, cUnegocio);
        // Unlike the other layouts, no heading row is written for a new account; its lines and
        // subtotal carry the account code themselves.
        if (!hayFilas || esta != cuenta) {
            cerrarCuenta();
            cuenta = esta;
            unidad = estaUnidad;
            hayFilas = true;
        } else if (estaUnidad != unidad) {
            cerrarUnidad();
            unidad = estaUnidad;
        }
        // Each row is added to its unit, its account and the grand total.
        const Saldo deFila{Monto(rs, cVentas), Monto(rs, cCobranzas), Monto(rs, cSaldo)};
        for (Saldo* s : {&deUnidad, &deCuenta, &general})
            s->Sumar(deFila);
    };
    if (!sesion_.db.RecorrerConsulta(
            QStringLiteral("SELECT CUENTA,UNEGOCIO,VENTAS,COBRANZAS,SALDO FROM VT_SALDOSCUPONES") +
                ConWhere(condicion) + QStringLiteral(" ORDER BY CUENTA,UNEGOCIO"),
            fila, error))
        return false;
    cerrarCuenta();
    d.SinDatos = !hayFilas;
    // The grand total is always written; with no rows it shows zeros, and SinDatos is set.
    filas << Fila(FilaReporte::Clase::Total,
                  QStringList{QStringLiteral("Total general"), QString()} + general.Celdas());
    return true;
}
