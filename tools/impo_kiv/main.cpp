// impo_kiv: the converter the receptions start in its own folder.
//   impo_kiv /A   store daily files of the "Alas" work folders -> paq_kiv.TXT
//   impo_kiv /T   settlements: the issuers' files are read as they come, so
//                 there is nothing to convert
// Ends with 0 when done; otherwise prints why on stderr and ends with 1
// (could not convert) or 2 (wrong switch).

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "ConversorLocales.h"

namespace {

int Fallar(const QString& texto, int codigo) {
    std::fprintf(stderr, "impo_kiv: %s\n", texto.toLocal8Bit().constData());
    return codigo;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication aplicacion(argc, argv);
    const QStringList argumentos = QCoreApplication::arguments().mid(1);
    const QString modo = argumentos.value(0).trimmed().toUpper();
    if (argumentos.size() != 1 || (modo != QLatin1String("/A") && modo != QLatin1String("/T")))
        return Fallar(
            QStringLiteral("uso: impo_kiv /A (cupones de locales) o impo_kiv /T (liquidaciones)"),
            2);
    if (modo == QLatin1String("/T"))
        return 0;
    ConversorLocales conversor(QCoreApplication::applicationDirPath());
    if (!conversor.Convertir())
        return Fallar(conversor.Error(), 1);
    return 0;
}
