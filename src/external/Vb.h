#pragma once
// Message-box button sets, icons and answers, with the numeric values every
// routine of the system passes and compares (18 = Abort/Retry/Ignore + critical).

namespace Vb {

enum Botones : int {
    OkSolo = 0,
    OkCancelar = 1,
    AbortarReintentarIgnorar = 2,
    SiNoCancelar = 3,
    SiNo = 4,
    ReintentarCancelar = 5,
    Critico = 16,
    Pregunta = 32,
    Exclamacion = 48,
    Informacion = 64,
    BotonDefecto2 = 256,
    BotonDefecto3 = 512,
};

enum Respuesta : int {
    Ok = 1,
    Cancelar = 2,
    Abortar = 3,
    Reintentar = 4,
    Ignorar = 5,
    Si = 6,
    No = 7,
};

constexpr int MascaraBotones = 0x0F;
constexpr int MascaraIcono = 0x70;
constexpr int MascaraDefecto = 0xF00;

} // namespace Vb
