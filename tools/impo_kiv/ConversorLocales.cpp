#include "ConversorLocales.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "TablaDbf.h"
#include "Windows1252.h"

namespace {

const QString Salida = QStringLiteral("paq_kiv.TXT");

// Where each field of a line starts (1-based) and how wide it is.
struct Columna {
    const char* Campo;
    int Desde;
    int Ancho;
};
constexpr Columna Tipo{"TIPO", 9, 3};
constexpr Columna Tarjeta{"NUMTARJ", 12, 16};
constexpr Columna Importe{"IMPORTE", 34, 9};
constexpr Columna Fecha{"FECHA", 43, 8};
constexpr Columna Hora{"HORA", 51, 8};
constexpr Columna Cupon{"NUMCUPON", 59, 6};
constexpr Columna Codigo{"CODTARJ", 74, 10};
constexpr Columna Cuotas{"CUOTAS", 84, 3};
constexpr Columna Autorizo{"AUTORIZ", 95, 6};
constexpr int LargoLinea = 100;

bool Poner(QString& linea, const Columna& columna, const QString& texto, QString& error) {
    if (texto.size() > columna.Ancho) {
        error = QStringLiteral("el campo %1 (\"%2\") no cabe en %3 caracteres")
                    .arg(QLatin1String(columna.Campo), texto)
                    .arg(columna.Ancho);
        return false;
    }
    linea.replace(columna.Desde - 1, texto.size(), texto);
    return true;
}

QString Texto(const TablaDbf& tabla, int registro, const Columna& columna) {
    return tabla.Valor(registro, QLatin1String(columna.Campo)).toString().trimmed();
}

} // namespace

QString ConversorLocales::Linea(QChar local, const TablaDbf& tabla, int registro, QString& error) {
    const QVariant importe = tabla.Valor(registro, QLatin1String(Importe.Campo));
    const QVariant fecha = tabla.Valor(registro, QLatin1String(Fecha.Campo));
    const QVariant cuotas = tabla.Valor(registro, QLatin1String(Cuotas.Campo));
    if (!importe.isValid() || !fecha.isValid()) {
        error = QStringLiteral("falta el importe o la fecha");
        return {};
    }
    QString linea(LargoLinea, QLatin1Char(' '));
    linea[0] = local;
    const bool completa =
        Poner(linea, Tipo, Texto(tabla, registro, Tipo), error) &&
        Poner(linea, Tarjeta, Texto(tabla, registro, Tarjeta), error) &&
        Poner(linea, Importe,
              QString::number(importe.toDouble(), 'f', 2).rightJustified(Importe.Ancho), error) &&
        Poner(linea, Fecha, fecha.toDate().toString(QStringLiteral("yyyyMMdd")), error) &&
        Poner(linea, Hora, Texto(tabla, registro, Hora), error) &&
        Poner(linea, Cupon, Texto(tabla, registro, Cupon), error) &&
        Poner(linea, Codigo, Texto(tabla, registro, Codigo), error) &&
        Poner(linea, Cuotas,
              QString::number(cuotas.toInt()).rightJustified(Cuotas.Ancho, QLatin1Char('0')),
              error) &&
        Poner(linea, Autorizo, Texto(tabla, registro, Autorizo), error);
    return completa ? linea : QString();
}

bool ConversorLocales::Convertir() {
    QStringList lineas;
    QStringList convertidos;
    const QFileInfoList carpetas =
        QDir(carpeta_).entryInfoList({QStringLiteral("Alas*")}, QDir::Dirs | QDir::NoDotAndDotDot,
                                     QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& trabajo : carpetas) {
        const QString unidad = trabajo.fileName().mid(4);
        if (unidad.isEmpty())
            continue;
        // The output has one column for the store: the unit's last character.
        if (!ConvertirCarpeta(trabajo.absoluteFilePath(), unidad.back(), lineas, convertidos))
            return false;
    }
    if (!Escribir(lineas))
        return false;
    Archivar(convertidos);
    return true;
}

bool ConversorLocales::ConvertirCarpeta(const QString& trabajo, QChar local, QStringList& lineas,
                                        QStringList& convertidos) {
    const QFileInfoList archivos = QDir(trabajo).entryInfoList({QStringLiteral("P*")}, QDir::Files,
                                                               QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& archivo : archivos) {
        if (!ConvertirArchivo(archivo.absoluteFilePath(), local, lineas))
            return false;
        convertidos << archivo.absoluteFilePath();
    }
    return true;
}

bool ConversorLocales::ConvertirArchivo(const QString& ruta, QChar local, QStringList& lineas) {
    TablaDbf tabla;
    if (!tabla.Abrir(ruta)) {
        error_ = QStringLiteral("no se puede leer la tabla dBase %1").arg(ruta);
        return false;
    }
    for (const char* campo : {Tipo.Campo, Tarjeta.Campo, Importe.Campo, Fecha.Campo, Hora.Campo,
                              Cupon.Campo, Codigo.Campo, Cuotas.Campo, Autorizo.Campo}) {
        if (tabla.Campo(QLatin1String(campo)) < 0) {
            error_ = QStringLiteral("a la tabla %1 le falta el campo %2")
                         .arg(ruta, QLatin1String(campo));
            return false;
        }
    }
    for (int registro = 0; registro < tabla.Registros(); ++registro) {
        if (tabla.Borrado(registro))
            continue;
        QString motivo;
        const QString linea = Linea(local, tabla, registro, motivo);
        if (linea.isEmpty()) {
            error_ = QStringLiteral("%1, registro %2: %3").arg(ruta).arg(registro + 1).arg(motivo);
            return false;
        }
        lineas << linea;
    }
    return true;
}

bool ConversorLocales::Escribir(const QStringList& lineas) {
    // Written aside and renamed: a half-written output is never left behind.
    QSaveFile salida(QDir(carpeta_).filePath(Salida));
    if (!salida.open(QIODevice::WriteOnly)) {
        error_ = QStringLiteral("no se puede escribir %1: %2")
                     .arg(salida.fileName(), salida.errorString());
        return false;
    }
    for (const QString& linea : lineas)
        salida.write(Windows1252::Codificar(linea) + "\r\n");
    if (!salida.commit()) {
        error_ = QStringLiteral("no se puede escribir %1: %2")
                     .arg(salida.fileName(), salida.errorString());
        return false;
    }
    return true;
}

void ConversorLocales::Archivar(const QStringList& convertidos) {
    for (const QString& ruta : convertidos) {
        const QFileInfo archivo(ruta);
        const QString back = archivo.absolutePath() + QStringLiteral("/back");
        QDir().mkpath(back);
        const QString destino = back + QLatin1Char('/') + archivo.fileName();
        QFile::remove(destino);
        QFile::rename(ruta, destino);
    }
}
