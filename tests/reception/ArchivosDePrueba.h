#pragma once
// Small fixtures of the reception tests: a session over a fresh database,
// fixed-column lines, text files in Windows-1252 and dBase tables written
// with shapelib.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <shapefil.h>
#include <utility>
#include <vector>

#include "BaseDePrueba.h"
#include "Corvane2.h"
#include "Recordset.h"
#include "SesionDePrueba.h"
#include "Windows1252.h"

// A session as the start-up leaves it, with an operator and the parameter
// table, and rows read back as text.
struct SesionRecepcion : SesionDePrueba {
    SesionRecepcion() {
        sesion.gUsuarioLogeado = QStringLiteral("OPERADOR");
        sesion.gTablaParametros = QStringLiteral("ta_configuracion");
    }

    // The first column of every row, each row's columns joined by "|".
    QStringList Filas(const QString& consulta) {
        return BaseDePrueba::Filas(sesion.db.gCnn(), consulta);
    }
    QString Valor(const QString& consulta) {
        const QStringList filas = Filas(consulta);
        return filas.isEmpty() ? QStringLiteral("<sin fila>") : filas.first();
    }
};

// A line of `largo` blanks with each text placed from its 1-based column.
inline QString LineaFija(int largo, std::initializer_list<std::pair<int, QString>> campos) {
    QString linea(largo, QLatin1Char(' '));
    for (const auto& [columna, texto] : campos)
        linea.replace(columna - 1, texto.size(), texto);
    return linea;
}

// Writes the lines, CR LF ended, in Windows-1252.
inline bool EscribirTexto(const QString& ruta, const QStringList& lineas) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const QString& linea : lineas)
        archivo.write(Windows1252::Codificar(linea) + "\r\n");
    return true;
}

// One field of a dBase table: name, native type ('C', 'N', 'D'), width, decimals.
struct CampoDbf {
    const char* Nombre;
    char Tipo;
    int Ancho;
    int Decimales = 0;
};

// Writes a dBase table; each record is one text per field ("" writes NULL;
// "=text" writes the text itself into a numeric field, as a writer that
// puts anything there would), and the records whose index is in `borrados`
// are marked deleted.
inline bool EscribirDbf(const QString& ruta, const std::vector<CampoDbf>& campos,
                        const std::vector<QStringList>& registros,
                        const std::vector<int>& borrados = {}) {
    // shapelib names the file itself (lower-case ".dbf" added): it is written
    // aside and renamed to the exact name asked for.
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    const QString provisorio = QFileInfo(ruta).absolutePath() + QStringLiteral("/provisorio.dbf");
    DBFHandle dbf = DBFCreate(QFile::encodeName(provisorio).constData());
    if (!dbf)
        return false;
    for (const CampoDbf& campo : campos)
        DBFAddNativeFieldType(dbf, campo.Nombre, campo.Tipo, campo.Ancho, campo.Decimales);
    for (int r = 0; r < static_cast<int>(registros.size()); ++r) {
        for (int c = 0; c < static_cast<int>(campos.size()); ++c) {
            const QString texto = registros[r].value(c);
            if (texto.isEmpty())
                DBFWriteNULLAttribute(dbf, r, c);
            else if (campos[c].Tipo == 'N' && texto.startsWith(QLatin1Char('='))) {
                QByteArray crudo = texto.mid(1).toLatin1().rightJustified(campos[c].Ancho, ' ');
                DBFWriteAttributeDirectly(dbf, r, c, crudo.data());
            } else if (campos[c].Tipo == 'N')
                DBFWriteDoubleAttribute(dbf, r, c, texto.toDouble());
            else if (campos[c].Tipo == 'D') { // shapelib would take the text for a number
                QByteArray fecha = texto.toLatin1();
                DBFWriteAttributeDirectly(dbf, r, c, fecha.data());
            } else
                DBFWriteStringAttribute(dbf, r, c, Windows1252::Codificar(texto).constData());
        }
    }
    for (const int r : borrados)
        DBFMarkRecordDeleted(dbf, r, 1);
    DBFClose(dbf);
    QFile::remove(ruta);
    return QFile::rename(provisorio, ruta);
}

// Replaces every `marca` in the file's bytes: how a test puts bytes that no
// writer API takes (a NUL inside a field, a control character) into a file.
inline bool ReemplazarBytes(const QString& ruta, const QByteArray& marca, const QByteArray& bytes) {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return false;
    QByteArray contenido = archivo.readAll();
    archivo.close();
    if (!contenido.contains(marca) || marca.size() != bytes.size())
        return false;
    contenido.replace(marca, bytes);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return archivo.write(contenido) == contenido.size();
}
