#pragma once
// Fingerprints of the files a reception reads (SHA-256 of the bytes, name and
// size), kept in MV_HUELLAS_RECEPCION beside the reception's number: the same
// settlement or store file received twice would double its movements, so a
// file already received is asked about, with No as the default.

#include <QRegularExpression>
#include <QString>
#include <functional>
#include <optional>

class Sesion;

struct HuellaArchivo {
    QString Nombre; // the file's name, without its folder
    qint64 Tamano = 0;
    QString Sha256; // hexadecimal, lower case
};

class HuellasRecepcion {
public:
    using Informar = std::function<void(const QString&)>;

    HuellasRecepcion(Sesion& sesion, Informar info);

    // The file's fingerprint; empty when it cannot be read (the reader of
    // the file then says why).
    static std::optional<HuellaArchivo> Calcular(const QString& ruta);

    // True when the file is to be received: it was never received, or the
    // operator answered Yes to receiving it again. A No is logged.
    bool Aceptar(const HuellaArchivo& huella);
    // Keeps the fingerprint with the reception that read the file, in the
    // reception's transaction; false (logged) when it could not be written.
    bool Registrar(const HuellaArchivo& huella, long recepcion);

    static QString Pregunta(const QString& nombre, const QString& fecha, long recepcion);
    // Matches the text of Pregunta, for an operator that answers it unattended.
    static const QRegularExpression& PatronPregunta();

private:
    Sesion& sesion_;
    Informar info_;
};
