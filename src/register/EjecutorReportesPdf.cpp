#include "EjecutorReportesPdf.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

#include "Corvane2.h"
#include "FormulaReporte.h"
#include "Moneda.h"
#include "Recordset.h"
#include "Sesion.h"

namespace {

// Run-time error number of a report the runner could not produce.
constexpr long ErrorReporte = 20545;

enum class Clase { Movimientos, ResumenDiario, Saldos, Desconocida };

Clase ClaseDe(const QString& nombre) {
    const QString n = nombre.trimmed().toUpper();
    if (n == QLatin1String("RP_CUPONES") || n == QLatin1String("RP_CUPONESCON"))
        return Clase::Movimientos;
    if (n == QLatin1String("RP_CUPONESRES") || n == QLatin1String("RP_CUPONESRESCON"))
        return Clase::ResumenDiario;
    if (n == QLatin1String("RP_CUPONESTOT"))
        return Clase::Saldos;
    return Clase::Desconocida;
}

ErrorEjecucion Falla(const QString& texto) {
    ErrorEjecucion error;
    error.Numero = ErrorReporte;
    error.Descripcion = texto;
    error.Fuente = QStringLiteral("EjecutarReporte");
    return error;
}

QString Importe(const Moneda& importe) {
    return importe.TextoFijo(2, Corvane2::SeparadorDecimal());
}

QString Texto(const Recordset& rs, const char* campo) {
    return Corvane2::ValorCampo(rs.Valor(QLatin1String(campo))).trimmed();
}

Moneda Monto(const Recordset& rs, const char* campo) {
    return Moneda::LeerOCero(Corvane2::ValorCampo(rs.Valor(QLatin1String(campo))));
}

QString Dia(const Recordset& rs) {
    const QDateTime momento = Corvane2::LeerFechaHora(Texto(rs, "FECHAHORA"));
    return momento.isValid() ? momento.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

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

QString EjecutorReportesPdf::CarpetaSalida() const {
    if (!carpetaSalida_.isEmpty())
        return carpetaSalida_;
    QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documentos.isEmpty())
        documentos = QDir::homePath();
    return QDir(documentos).filePath(QStringLiteral("Reportes Fendral"));
}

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
    documento.Filtros = formulaSeleccion.trimmed().isEmpty() ? QStringLiteral("ninguno")
                                                             : formulaSeleccion.simplified();
    QString error;
    if (!LeerFilas(nombre, condicion.Sql, documento, error))
        return Falla(QStringLiteral("El reporte ") + nombre +
                     QStringLiteral(" no pudo leer sus datos: ") + error);

    const QString carpeta = CarpetaSalida();
    if (!QDir().mkpath(carpeta))
        return Falla(QStringLiteral("No se pudo crear la carpeta de reportes ") + carpeta);
    const QString ruta = QDir(carpeta).filePath(
        nombre.trimmed() + QLatin1Char('_') +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmsszzz")) +
        QStringLiteral(".pdf"));
    if (!ImpresionPdf::Escribir(documento, ruta, error))
        return Falla(error);
    ultimoDocumento_ = ruta;
    sesion_.dialogos.MostrarDocumento(ruta, QStringLiteral("el reporte"));
    return {};
}

bool EjecutorReportesPdf::LeerFilas(const QString& nombre, const QString& condicion,
                                    DocumentoReporte& documento, QString& error) {
    switch (ClaseDe(nombre)) {
    case Clase::Movimientos:
        return Movimientos(condicion, documento, error);
    case Clase::ResumenDiario:
        return ResumenDiario(condicion, documento, error);
    case Clase::Saldos:
        return Saldos(condicion, documento, error);
    case Clase::Desconocida:
        break;
    }
    return false;
}

bool EjecutorReportesPdf::Abrir(const QString& sentencia, Recordset& rs, QString& error) {
    Conexion& cnn = sesion_.db.gCnn();
    cnn.LimpiarUltimoError();
    QString texto = sentencia;
    sesion_.db.AbrirRecordset(texto, rs);
    if (rs.State() != 0)
        return true;
    error = cnn.UltimoError().HayError() ? cnn.UltimoError().Descripcion
                                         : QStringLiteral("la consulta no se pudo abrir");
    return false;
}

bool EjecutorReportesPdf::Movimientos(const QString& condicion, DocumentoReporte& d,
                                      QString& error) {
    Recordset rs;
    if (!Abrir(QStringLiteral("SELECT FECHAHORA,CUENTA,NROSOCIO,NROCUPON,CUOTAS,AUTORIZO,UNEGOCIO,"
                              "NROLOTE,IMPORTE,CONCILIACION FROM V_MV_TARJETAS") +
                   ConWhere(condicion) + QStringLiteral(" ORDER BY CUENTA,FECHAHORA,ID"),
               rs, error))
        return false;
    d.Columnas = QStringList{"Fecha",        "Cuenta",   "Tarjeta", "Cupón",   "Cuotas",
                             "Autorización", "UNegocio", "Lote",    "Importe", "Estado"};
    d.Anchos = {9, 9, 16, 10, 6, 10, 7, 8, 11, 9};
    d.Derecha = {false, false, false, false, true, false, false, false, true, false};
    QString cuenta;
    Moneda subtotal;
    Moneda total;
    const auto cerrarCuenta = [&] {
        if (!cuenta.isNull())
            d.Filas << Fila(FilaReporte::Clase::Subtotal,
                            QStringList{QStringLiteral("Total cuenta ") + cuenta} + Relleno(7) +
                                QStringList{Importe(subtotal)});
    };
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString esta = Texto(rs, "CUENTA");
        if (cuenta.isNull() || esta != cuenta) {
            cerrarCuenta();
            cuenta = esta;
            subtotal = Moneda();
            d.Filas << Fila(FilaReporte::Clase::Grupo, {QStringLiteral("Cuenta ") + cuenta});
        }
        const Moneda importe = Monto(rs, "IMPORTE");
        subtotal += importe;
        total += importe;
        d.Filas << Fila(FilaReporte::Clase::Detalle,
                        {Dia(rs), esta, Texto(rs, "NROSOCIO"), Texto(rs, "NROCUPON"),
                         Texto(rs, "CUOTAS"), Texto(rs, "AUTORIZO"), Texto(rs, "UNEGOCIO"),
                         Texto(rs, "NROLOTE"), Importe(importe),
                         Estado(Texto(rs, "CONCILIACION"))});
    }
    sesion_.db.CierraRecordset(rs);
    cerrarCuenta();
    d.SinDatos = cuenta.isNull();
    d.Filas << Fila(FilaReporte::Clase::Total, QStringList{QStringLiteral("Total general")} +
                                                   Relleno(7) + QStringList{Importe(total)});
    return true;
}

bool EjecutorReportesPdf::ResumenDiario(const QString& condicion, DocumentoReporte& d,
                                        QString& error) {
    Recordset rs;
    // Grouped here rather than in the statement, so that the day is the
    // same date part whatever the engine.
    if (!Abrir(QStringLiteral("SELECT CUENTA,FECHAHORA,IMPORTE FROM V_MV_TARJETAS") +
                   ConWhere(condicion) + QStringLiteral(" ORDER BY CUENTA,FECHAHORA,ID"),
               rs, error))
        return false;
    d.Columnas = QStringList{"Cuenta", "Día", "Cantidad", "Total"};
    d.Anchos = {20, 20, 15, 20};
    d.Derecha = {false, false, true, true};
    struct Acumulado {
        int cantidad = 0;
        Moneda total;
    };
    QString cuenta, dia;
    Acumulado delDia, deCuenta, general;
    bool hayFilas = false;
    const auto cerrarDia = [&] {
        if (delDia.cantidad > 0)
            d.Filas << Fila(FilaReporte::Clase::Detalle,
                            {cuenta, dia, QString::number(delDia.cantidad), Importe(delDia.total)});
        delDia = {};
    };
    const auto cerrarCuenta = [&] {
        cerrarDia();
        if (hayFilas)
            d.Filas << Fila(FilaReporte::Clase::Subtotal,
                            {QStringLiteral("Total cuenta ") + cuenta, QString(),
                             QString::number(deCuenta.cantidad), Importe(deCuenta.total)});
        deCuenta = {};
    };
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString esta = Texto(rs, "CUENTA");
        const QString esteDia = Dia(rs);
        if (!hayFilas || esta != cuenta) {
            cerrarCuenta();
            cuenta = esta;
            dia = esteDia;
            hayFilas = true;
            d.Filas << Fila(FilaReporte::Clase::Grupo, {QStringLiteral("Cuenta ") + cuenta});
        } else if (esteDia != dia) {
            cerrarDia();
            dia = esteDia;
        }
        const Moneda importe = Monto(rs, "IMPORTE");
        for (Acumulado* a : {&delDia, &deCuenta, &general}) {
            ++a->cantidad;
            a->total += importe;
        }
    }
    sesion_.db.CierraRecordset(rs);
    cerrarCuenta();
    d.SinDatos = !hayFilas;
    d.Filas << Fila(FilaReporte::Clase::Total,
                    {QStringLiteral("Total general"), QString(), QString::number(general.cantidad),
                     Importe(general.total)});
    return true;
}

bool EjecutorReportesPdf::Saldos(const QString& condicion, DocumentoReporte& d, QString& error) {
    Recordset rs;
    if (!Abrir(QStringLiteral("SELECT CUENTA,UNEGOCIO,VENTAS,COBRANZAS,SALDO FROM "
                              "VT_SALDOSCUPONES") +
                   ConWhere(condicion) + QStringLiteral(" ORDER BY CUENTA,UNEGOCIO"),
               rs, error))
        return false;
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
    const auto cerrarUnidad = [&] {
        if (hayFilas)
            d.Filas << Fila(FilaReporte::Clase::Detalle,
                            QStringList{cuenta, unidad} + deUnidad.Celdas());
        deUnidad = {};
    };
    const auto cerrarCuenta = [&] {
        cerrarUnidad();
        if (hayFilas)
            d.Filas << Fila(FilaReporte::Clase::Subtotal,
                            QStringList{QStringLiteral("Total cuenta ") + cuenta, QString()} +
                                deCuenta.Celdas());
        deCuenta = {};
    };
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString esta = Texto(rs, "CUENTA");
        const QString estaUnidad = Texto(rs, "UNEGOCIO");
        if (!hayFilas || esta != cuenta) {
            cerrarCuenta();
            cuenta = esta;
            unidad = estaUnidad;
            hayFilas = true;
        } else if (estaUnidad != unidad) {
            cerrarUnidad();
            unidad = estaUnidad;
        }
        const Saldo fila{Monto(rs, "VENTAS"), Monto(rs, "COBRANZAS"), Monto(rs, "SALDO")};
        for (Saldo* s : {&deUnidad, &deCuenta, &general})
            s->Sumar(fila);
    }
    sesion_.db.CierraRecordset(rs);
    cerrarCuenta();
    d.SinDatos = !hayFilas;
    d.Filas << Fila(FilaReporte::Clase::Total,
                    QStringList{QStringLiteral("Total general"), QString()} + general.Celdas());
    return true;
}
