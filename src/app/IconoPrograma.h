#pragma once
// The program's own icon, in every size the window system may ask for.

#include <QIcon>

namespace IconoPrograma {

QIcon Icono();

} // namespace IconoPrograma
