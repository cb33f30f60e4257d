#pragma once
// The local time zone the program converts dates in.

namespace ZonaHoraria {

// Names the system's zone once, before the application starts threads: with
// TZ unset, the C library looks at /etc/localtime again on every conversion
// to local time, and a read of the register converts one for each date of
// each row. The zone stays the system's; only a change of it while the
// program runs waits for the next start. A TZ already set is left as it is.
void FijarLaDelSistema();

} // namespace ZonaHoraria
