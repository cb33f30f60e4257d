#pragma once
// The operator's real dialogs: Qt message and input boxes, the progress
// window, the date and file pickers and the desktop's document viewer. Their
// stock button captions come out in Spanish from Qt's own translation, which
// the program loads at start.

#include <QElapsedTimer>
#include <QMessageBox>
#include <memory>

#include "Dialogos.h"

class VentanaProgreso;

class DialogosQt : public Dialogos {
public:
    // Dialogs open over `padre` (may be null: centred on the screen).
    explicit DialogosQt(QWidget* padre = nullptr);
    ~DialogosQt() override;

    int Mensaje(const QString& texto, int botones, const QString& titulo) override;
    std::optional<QString> Entrada(const QString& indicacion, const QString& titulo,
                                   const QString& inicial = {}) override;
    // The application installs its own access dialog over this one.
    bool PedirDatosAcceso(DatosAcceso& datos) override;

    void MostrarProgreso(const QString& titulo, bool permiteCancelar) override;
    void AvanzarProgreso(bool& cancelar, const QString& texto1, const QString& texto2,
                         const QString& texto3) override;
    void ActivarProgreso(bool activo) override;
    void CerrarProgreso() override;

    std::optional<QDate> ElegirFecha(const QDate& inicial) override;
    QString ElegirArchivo(const QString& titulo, const QString& filtro) override;
    bool AbrirDocumento(const QString& ruta) override;
    void ProcesarEventos() override;

    // The message box's buttons, in the order shown, for a Vb:: button set.
    static QList<QMessageBox::StandardButton> BotonesMensaje(int botones);
    static QMessageBox::Icon IconoMensaje(int botones);
    // The Vb::Respuesta of a message box button.
    static int Respuesta(QMessageBox::StandardButton boton);
    // A file filter in the "Descripción|*.ext;*.ext2|..." form as Qt's
    // "Descripción (*.ext *.ext2);;..." form; "*.*" is every file.
    static QString FiltroQt(const QString& filtro);

private:
    QWidget* padre_;
    std::unique_ptr<VentanaProgreso> progreso_;
    // When the progress texts were last shown and the events last processed:
    // a loop over many rows calls far more often than a screen can show, and
    // each change is redrawn.
    QElapsedTimer textosMostrados_;
    QElapsedTimer eventosProcesados_;
    void ProcesarEventosAhora();
};
