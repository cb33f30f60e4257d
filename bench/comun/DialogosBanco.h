#pragma once
// The operator of a benchmark: answers Yes to every question, picks
// nothing, shows no window, and lets events run as a window would. With
// `mostrar`, messages are printed on standard error so that a failure is seen.

#include "Dialogos.h"

class DialogosBanco : public Dialogos {
public:
    explicit DialogosBanco(bool mostrar = false) : mostrar_(mostrar) {}

    int Mensaje(const QString& texto, int botones, const QString& titulo) override;
    std::optional<QString> Entrada(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    bool PedirDatosAcceso(DatosAcceso&) override { return false; }
    void MostrarProgreso(const QString&, bool) override {}
    void AvanzarProgreso(bool&, const QString&, const QString&, const QString&) override {}
    void ActivarProgreso(bool) override {}
    void CerrarProgreso() override {}
    std::optional<QDate> ElegirFecha(const QDate&) override { return std::nullopt; }
    QString ElegirArchivo(const QString&, const QString&) override { return {}; }
    bool AbrirDocumento(const QString&) override { return true; }
    void ProcesarEventos() override;

private:
    bool mostrar_;
};
