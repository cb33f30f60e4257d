#pragma once
// Sample daily files of two stores for the next date the store reception
// proposes, as their points of sale leave them ("PAQUmmdd.DBF", see the
// README's file formats), so that the store reception has something to
// collect in the demo. One sale carries a card code without an account.

#include <QDate>
#include <QString>
#include <utility>
#include <vector>

#include "Azar.h"

class ArchivosLocales {
public:
    // Writes the files under `carpeta`/<unit>/ and returns each unit with its folder.
    static std::vector<std::pair<QString, QString>> Escribir(const QString& carpeta,
                                                             const QDate& fecha, Azar& azar);
};
