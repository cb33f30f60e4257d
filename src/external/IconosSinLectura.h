#pragma once
// Icons and type names for the file dialog's list and path completer, taken
// from the name alone. Qt's own provider reads a file's first bytes when its
// extension does not tell its type, and on POSIX a process that opens and
// closes a file loses every lock it holds on it: listing the folder of the
// embedded database would release the program's locks on it.

#include <QFileIconProvider>

class IconosSinLectura : public QFileIconProvider {
public:
    QIcon icon(IconType tipo) const override;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};
