#pragma once
// What both receptions tell the administrators about a card code or account
// without an accounting account: one notice per code and run.

#include <QSet>
#include <QString>
#include <functional>

class Sesion;

class AvisoRecepcion {
public:
    // Sends one notice (agenda, recipient, subject, message) to the
    // administrators; by default the numbering library's service.
    using Enviar =
        std::function<void(const QString&, const QString&, const QString&, const QString&)>;

    explicit AvisoRecepcion(Sesion& sesion);

    // True the first time a code is reported in this run: the notice was sent.
    bool Reportar(const QString& codigo);
    static QString LineaInfo(const QString& codigo);
    void Reiniciar() { reportados_.clear(); }

    Enviar Envio;

private:
    QSet<QString> reportados_;
};
