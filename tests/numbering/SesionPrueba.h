#pragma once
// A session over a fresh test database: the session's own connection opened
// on the test file, every statement it sends recorded, and parameters and
// rows written in one line each.

#include <QStringList>

#include "Corvane2.h"
#include "LiteralSql.h"
#include "Recordset.h"
#include "SesionDePrueba.h"

struct SesionPrueba : SesionDePrueba {
    SesionPrueba() { sesion.gTablaParametros = QStringLiteral("ta_configuracion"); }

    void Parametro(const QString& clave, const QString& valor) {
        Ejecutar(QStringLiteral("INSERT INTO ta_configuracion (CLAVE, VALOR) VALUES (%1, %2)")
                     .arg(LiteralSql::Texto(clave), LiteralSql::Texto(valor)));
    }

    // Fixture statements go through the test database's own connection, so
    // that they are not mistaken for the program's.
    bool Ejecutar(const QString& sentencia) {
        const bool ok = base.db->gCnn().Execute(sentencia);
        if (!ok)
            qWarning() << "sentencia de prueba rechazada:" << sentencia
                       << base.db->gCnn().UltimoError().Descripcion;
        return ok;
    }

    // Rows as BaseDePrueba::Cargar writes them, but every value but NULL is
    // a text literal, so that codes such as 0001 keep their zeros (the
    // columns' own types still turn numbers into numbers).
    bool Filas(const QString& tabla, const QString& filas) {
        const QStringList lineas = filas.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (lineas.isEmpty())
            return true;
        QStringList columnas;
        for (const QString& c : lineas.front().split(QLatin1Char('|')))
            columnas << c.trimmed();
        bool ok = true;
        for (qsizetype i = 1; i < lineas.size(); ++i) {
            QStringList valores;
            for (const QString& v : lineas[i].split(QLatin1Char('|')))
                valores << (v.trimmed() == QLatin1String("NULL") ? QStringLiteral("NULL")
                                                                 : LiteralSql::Texto(v.trimmed()));
            ok = Ejecutar(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(tabla, columnas.join(QLatin1Char(',')),
                                   valores.join(QLatin1Char(',')))) &&
                 ok;
        }
        return ok;
    }

    QString Valor(const QString& consulta) { return base.Valor(consulta); }

    // Every row of a query read back, its fields as ValorCampo gives them
    // joined by "|", the rows joined by ",".
    QString Leer(const QString& consulta) { return base.Filas(consulta).join(QLatin1Char(',')); }

    // Statements the program sent that start with `inicio` (letter case ignored).
    QStringList Enviadas(const QString& inicio) const {
        QStringList r;
        for (const QString& s : Sentencias)
            if (s.startsWith(inicio, Qt::CaseInsensitive))
                r << s;
        return r;
    }
};
