#pragma once
// A dBase table opened read-only with shapelib, fields found by name (letter
// case ignored). Texts are decoded from Windows-1252. The header is checked
// against the file before shapelib reads it, and shapelib's own complaints
// never reach the terminal: a damaged table is refused whole, with the reason.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>
#include <shapefil.h>

class TablaDbf {
public:
    TablaDbf() = default;
    ~TablaDbf();
    TablaDbf(const TablaDbf&) = delete;
    TablaDbf& operator=(const TablaDbf&) = delete;

    // False when the file cannot be read or is not a whole dBase table:
    // Motivo() says why.
    bool Abrir(const QString& ruta);
    void Cerrar();
    bool Abierta() const { return dbf_ != nullptr; }
    QString Motivo() const { return motivo_; }
    // The last Abrir found a file that is not a whole dBase table (rather
    // than no file at all).
    bool Danada() const { return danada_; }
    int Registros() const;
    bool Borrado(int registro) const;
    // Index of a field, -1 when the table has none of that name.
    int Campo(const QString& nombre) const;
    // A field of type N or F.
    bool EsNumerico(int campo) const;
    // Decimals declared for a numeric field.
    int Decimales(int campo) const;
    // A record's value: invalid for NULL or a missing field; QDate for date
    // fields, bool for logicals, text otherwise. Numbers stay the text the
    // field holds (blanks removed): they are read by each layout's rules.
    QVariant Valor(int registro, int campo) const;
    QVariant Valor(int registro, const QString& nombre) const;
    // The field's bytes without the blanks around them (and without the
    // NUL bytes some writers pad with at the end); empty for a missing field.
    QByteArray Crudo(int registro, int campo) const;

    // Why the bytes are not a whole dBase table of that size; empty when they
    // are. Only the header is needed; `tamano` is the file's size.
    static QString RevisarEncabezado(const QByteArray& encabezado, qint64 tamano,
                                     const QByteArray& cola);

private:
    DBFHandle dbf_ = nullptr;
    QString motivo_;
    bool danada_ = false;
    QVector<int> desplazamientos_; // where each field starts inside a record
};
