#pragma once
// What `fendral` and `fendral-lote` print for --help and --version. The
// arguments are looked at before any application object exists, so that
// both answer on a terminal without a display and without opening a window.

#include <QString>
#include <QStringList>
#include <optional>

namespace AyudaPrograma {

// "fendral (Fendral de Tarjetas) 0.1" and a line end.
QString Version(const QString& programa);

// The usage of fendral: the launcher's items, our options, the files.
QString AyudaFendral();

// The text fendral prints instead of starting, when an argument asks for
// help or the version; the first such argument wins.
std::optional<QString> PedidoFendral(const QStringList& argumentos);

// The version text, when an argument of fendral-lote asks for it.
std::optional<QString> PedidoVersion(const QString& programa, const QStringList& argumentos);

// The process's arguments, without the program's name, read before Qt is set up.
QStringList Argumentos(int argc, char** argv);

} // namespace AyudaPrograma
