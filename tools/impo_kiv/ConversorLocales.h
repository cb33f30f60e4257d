#pragma once
// The converter's store work: every daily file left by the reception in an
// "Alas<unit>" work folder becomes fixed-column lines of "paq_kiv.TXT", and
// the file then moves to the folder's "back" subfolder so that it is never
// converted twice.
//
// A store daily file is a dBase table written by the point of sale, one
// record per card sale, with the fields TIPO C(3), NUMTARJ C(16),
// IMPORTE N(9,2), FECHA D, HORA C(8), NUMCUPON C(6), CODTARJ C(10),
// CUOTAS N(3,0) and AUTORIZ C(6); records marked deleted are left out.

#include <QString>
#include <QStringList>

class TablaDbf;

class ConversorLocales {
public:
    explicit ConversorLocales(QString carpeta) : carpeta_(std::move(carpeta)) {}

    // Converts every work folder, writes the output (replacing the last one)
    // and archives the converted tables. False when something could not be
    // read, written or archived: Error() says what; the tables stay in their
    // work folders, and an output already written is withdrawn.
    bool Convertir();
    QString Error() const { return error_; }

    // One output line of a store record; empty (with the reason in `error`)
    // when a field does not fit its columns.
    static QString Linea(QChar local, const TablaDbf& tabla, int registro, QString& error);

private:
    bool ConvertirCarpeta(const QString& trabajo, QChar local, QStringList& lineas,
                          QStringList& convertidos);
    bool ConvertirArchivo(const QString& ruta, QChar local, QStringList& lineas);
    bool Escribir(const QStringList& lineas);
    // Moves every converted table to its folder's "back"; false (with the
    // reason in error_) when one cannot be moved, the others moved back.
    bool Archivar(const QStringList& convertidos);

    QString carpeta_;
    QString error_;
};
