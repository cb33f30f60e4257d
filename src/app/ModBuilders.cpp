/*
 * Holds helpers for the report builders. They write fixed-width mask records and seed the mask
 * file with default masks, and they turn a list of range entries into a report selection formula.
 * They also record the user's exit time and wait while keeping the interface responsive. For each
 * range entry, ArmarFormulaRangos finds the value class with ClaseDe, checks the bounds with
 * ErrorDeRango and builds the condition with CondicionDeRango. CondicionDeRango relies on
 * ValorFormula for each literal. The entries are joined with their AND or OR operators.
 */
#include "ModBuilders.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "Corvane2.h"
#include "LiteralSql.h"
#include "Sesion.h"
#include "Vb.h"

namespace ModBuilders {

namespace {

// One default mask: its name, its key, and its field list written between "|" signs.
struct MascaraDefecto {
    const char* Nombre;
    const char* Clave;
    const char* Campos;
};

constexpr MascaraDefecto Mascaras[] = {
    {"ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"},
    {"CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"},
    {"PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"},
    {"CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"},
    {"VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|"},
    {"TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|"},
    {"MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|"},
};

// The text is trimmed, converted to Latin-1, cut to the width and padded with spaces. "ab" at
// width 4 gives "ab  ", and a longer text loses its tail.
QByteArray Campo(const QString& texto, int ancho) {
    QByteArray bytes = texto.trimmed().toLatin1().left(ancho);
    bytes.append(QByteArray(ancho - bytes.size(), ' '));
    return bytes;
}

enum class Clase { Texto, Doble, Numero, Fecha };

// Type codes not listed here are handled as text.
Clase ClaseDe(int tipoCampo) {
    switch (tipoCampo) {
    case 7:
        return Clase::Fecha;
    case 5:
        return Clase::Doble;
    case 2:
    case 4:
    case 6:
    case 20:
        return Clase::Numero;
    default:
        return Clase::Texto;
    }
}

// Suffix that names the report field in the error messages.
QString Campo(const RangoFormula& r) {
    return QStringLiteral(" , Campo : ") + r.CampoReporte;
}

// The range check of one entry; empty when the range is acceptable.
QString ErrorDeRango(const RangoFormula& r, Clase clase, const QString& desde,
                     const QString& hasta) {
    const bool ambos = !desde.isEmpty() && !hasta.isEmpty();
    switch (clase) {
    case Clase::Fecha: {
        const QString incorrecta = QStringLiteral("Fecha Desde Incorrecta") + Campo(r);
        // A first date alone is checked too: an unreadable one would leave the
        // formula with a comparison against nothing.
        if (!desde.isEmpty() && !Corvane2::EsFecha(desde))
            return incorrecta;
        if (!hasta.isEmpty() && !Corvane2::EsFecha(hasta))
            return incorrecta;
        // Equal dates pass; only a last date before the first one is rejected.
        if (ambos && Corvane2::LeerFecha(hasta) < Corvane2::LeerFecha(desde))
            return QStringLiteral("Fecha Desde Mayor que Hasta") + Campo(r);
        return {};
    }
    case Clase::Doble:
    case Clase::Numero:
        // The bounds are compared as numbers: a range from 10 to 9 fails, although the texts would
        // sort "10" before "9".
        if (ambos && Corvane2::ValorDoble(hasta) < Corvane2::ValorDoble(desde))
            return QStringLiteral("Desde Mayor que Hasta, Campo : ") + r.CampoReporte;
        return {};
    case Clase::Texto:
        // Texts are compared ignoring case, so a range from "b" to "A" is rejected.
        if (ambos && desde.compare(hasta, Qt::CaseInsensitive) > 0)
            return QStringLiteral("Desde Mayor que Hasta, Campo : ") + r.CampoReporte;
        return {};
    }
    return {};
}

// The value as it goes into the formula: quotes doubled for texts, the
// number itself for numeric kinds (never the typed text, which could carry
// anything), the formula date literal for dates.
QString ValorFormula(Clase clase, const QString& valor) {
    switch (clase) {
    case Clase::Fecha:
        return Corvane2::FechaFormula(valor);
    case Clase::Doble:
    case Clase::Numero:
        // Up to 15 significant digits: "1.50" is written as 1.5.
        return QString::number(Corvane2::ValorDoble(valor), 'g', 15);
    case Clase::Texto:
        return LiteralSql::Comillas(valor);
    }
    return {};
}

// The bounds are tested trimmed but written as the caller gave them.
QString CondicionDeRango(const RangoFormula& r, Clase clase, const QString& desdeLimpio,
                         const QString& hastaLimpio) {
    // Dates use the cleaned bound, without the NUL characters stripped earlier. Other kinds use
    // the raw entry, with its own blanks.
    const QString desde = desdeLimpio.isEmpty()   ? QString()
                          : clase == Clase::Fecha ? desdeLimpio
                                                  : r.Desde;
    const QString hasta = hastaLimpio.isEmpty()   ? QString()
                          : clase == Clase::Fecha ? hastaLimpio
                                                  : r.Hasta;
    QString pre, post, q;
    // Text values go in quotes, and the field is wrapped in TrimLeft and TrimRight unless SinTrim
    // is set. Doble fields are wrapped in tonumber. Number and date fields are used bare.
    if (clase == Clase::Texto) {
        q = QStringLiteral("'");
        if (!r.SinTrim) {
            pre = QStringLiteral("TrimLeft(TrimRight(");
            post = QStringLiteral("))");
        }
    } else if (clase == Clase::Doble) {
        pre = QStringLiteral("tonumber(");
        post = QStringLiteral(")");
    }
    const QString f = pre + r.CampoReporte + post;
    const bool admitePatron = clase == Clase::Texto || clase == Clase::Numero;
    // "*" selects a LIKE pattern only for text and number kinds; for Doble and date kinds it is
    // not treated as a pattern.
    const bool patronDesde = admitePatron && desde.contains(QLatin1Char('*'));
    const bool patronHasta = admitePatron && hasta.contains(QLatin1Char('*'));

    QString condicion;
    // A pattern on the first bound opens a parenthesis, which is closed at the end.
    if (patronDesde)
        condicion = QStringLiteral(" (") + f + QStringLiteral(" LIKE '") +
                    LiteralSql::Comillas(desde) + QStringLiteral("' ");
    else if (!desde.isEmpty())
        condicion =
            f + QStringLiteral(" >= ") + q + ValorFormula(clase, desde) + q + QLatin1Char(' ');

    if (!hasta.isEmpty()) {
        if (!condicion.isEmpty())
            condicion +=
                patronHasta && patronDesde ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
        if (patronHasta)
            condicion +=
                f + QStringLiteral(" LIKE '") + LiteralSql::Comillas(hasta) + QStringLiteral("' ");
        else
            condicion +=
                f + QStringLiteral(" <= ") + q + ValorFormula(clase, hasta) + q + QLatin1Char(' ');
    }
    if (patronDesde)
        condicion += QLatin1Char(')');
    return condicion;
}

} // namespace

QByteArray RegistroMascara(const QString& nombre, const QString& clave, const QString& campos,
                           const QString& condicion) {
    QByteArray registro;
    // The four padded fields plus CR LF make 100 + 100 + 500 + 500 + 2 = 1202 bytes.
    registro.reserve(LargoRegistroMascara);
    registro += Campo(nombre, 100);
    registro += Campo(clave, 100);
    registro += Campo(campos, 500);
    registro += Campo(condicion, 500);
    registro += "\r\n";
    return registro;
}

QString CrearMascarasConsultas(const QString& ruta) {
    QFile archivo(ruta);
    // ReadWrite creates the file when it is missing. The error text is returned on failure; an
    // empty text means success.
    if (!archivo.open(QIODevice::ReadWrite))
        return archivo.errorString();
    for (const MascaraDefecto& m : Mascaras) {
        // Each record goes after the whole records already there.
        const qint64 numero = archivo.size() / LargoRegistroMascara + 1;
        archivo.seek((numero - 1) * LargoRegistroMascara);
        const QByteArray registro = RegistroMascara(QLatin1String(m.Nombre), QLatin1String(m.Clave),
                                                    QLatin1String(m.Campos));
        if (archivo.write(registro) != registro.size())
            return archivo.errorString();
    }
    return {};
}

bool ArmarFormulaRangos(const QVector<RangoFormula>& rangos, QString& formula, QString* mensaje) {
    QString armada;
    // The message is stored only when the caller gave a place for it. On failure formula keeps its
    // old value, since it is assigned only at the end.
    const auto fallar = [mensaje](const QString& texto) {
        if (mensaje)
            *mensaje = texto;
        return false;
    };
    for (const RangoFormula& r : rangos) {
        QString operador = r.Operador.trimmed();
        if (operador.isEmpty())
            operador = QStringLiteral("AND");
        // A blank operator means AND. Any other word except AND or OR, in any case, fails the
        // whole formula.
        if (operador.compare(QLatin1String("AND"), Qt::CaseInsensitive) != 0 &&
            operador.compare(QLatin1String("OR"), Qt::CaseInsensitive) != 0)
            return fallar(QStringLiteral("Operador logico incorrecto"));
        // An entry's operator joins it to the conditions before it, so the first kept entry's
        // operator is never used.
        const QString union_ = QLatin1Char(' ') + operador + QLatin1Char(' ');

        const Clase clase = ClaseDe(r.TipoCampo);
        QString desde = r.Desde.trimmed();
        QString hasta = r.Hasta.trimmed();
        if (clase == Clase::Fecha) {
            desde = Corvane2::QuitarTexto(desde, QString(QChar(0))).trimmed();
            hasta = Corvane2::QuitarTexto(hasta, QString(QChar(0))).trimmed();
        }
        const QString error = ErrorDeRango(r, clase, desde, hasta);
        if (!error.isEmpty())
            return fallar(error);

        const QString condicion = CondicionDeRango(r, clase, desde, hasta);
        // An entry with both bounds empty adds nothing, and its operator is dropped with it.
        if (condicion.trimmed().isEmpty())
            continue;
        armada = armada.isEmpty() ? condicion : armada + union_ + condicion;
    }
    formula = armada;
    return true;
}

// Stores the current time, as "dd/MM/yy hh:mm" text, as the exit of the access row gIdAcceso. The
// EGRESO IS NULL test keeps a second call from overwriting it.
void RegistrarSalida(Sesion& sesion) {
    const QString ahora = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy hh:mm"));
    const QString sentencia = QStringLiteral("UPDATE CONTROL_ACCESO ") +
                              QStringLiteral(" SET EGRESO = '") + ahora + QStringLiteral("'") +
                              QStringLiteral(" WHERE EGRESO IS NULL AND ") +
                              QStringLiteral(" ID = ") + QString::number(sesion.gIdAcceso);
    Conexion& cnn = sesion.db.gCnn();
    // The old error is cleared first, so only an error from this UPDATE is shown to the user.
    cnn.LimpiarUltimoError();
    sesion.db.EjecutaConsultaSQL(sentencia);
    if (cnn.UltimoError().HayError())
        sesion.dialogos.Mensaje(cnn.UltimoError().Descripcion, Vb::OkSolo, QString());
}

void Esperar(int milisegundos) {
    QElapsedTimer reloj;
    reloj.start();
    // The loop runs at least once, so even 0 ms processes events a single time. Each pass handles
    // events for at most 10 ms and sleeps 1 ms while time remains.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (reloj.elapsed() < milisegundos)
            QThread::msleep(1);
    } while (reloj.elapsed() < milisegundos);
}

} // namespace ModBuilders
