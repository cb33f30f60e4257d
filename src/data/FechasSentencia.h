#pragma once
// Day-first date literals of one statement become the stored ISO text where
// they meet a date column or a date expression (insert values by column,
// SET col = literal, comparisons, BETWEEN, IN lists), and only there: the same
// text bound for a text column stays as typed.

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "SecuenciaTokens.h"

// Whether column `columna` of table or view `tabla` holds dates; empty when
// the table has no such column (or is unknown).
using ConsultaTipoFecha =
    std::function<std::optional<bool>(const QString& tabla, const QString& columna)>;

class FechasSentencia {
public:
    // `examinados`, when given, gets the text of every literal found where a
    // date belongs, converted or not: what a statement of the same shape
    // would have converted.
    FechasSentencia(SecuenciaTokens& tokens, const ConsultaTipoFecha& consulta,
                    QStringList* examinados = nullptr);
    void Convertir();

private:
    void LeerTablas();
    int LeerListaDeTablas(int desde, bool admiteComas);
    bool EsColumnaFecha(const QString& calificador, const QString& columna) const;
    bool LlamadaEsFecha(int nombre, int abre) const;
    bool IzquierdaEsFecha(int fin) const;
    bool DerechaEsFecha(int inicio) const;
    void ConvertirLiteral(int i);
    void ConvertirSiLiteralSolo(int desde, int hasta);
    void Comparaciones();
    void Intervalos();
    void Listas();
    void Inserciones();

    SecuenciaTokens& s_;
    const ConsultaTipoFecha& consulta_;
    QStringList* examinados_;
    QStringList tablas_;
    QHash<QString, QString> alias_;
};
