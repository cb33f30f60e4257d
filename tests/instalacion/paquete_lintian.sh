# Debian's own checker finds no error in the package; warnings are listed.
source "$FENDRAL_PRUEBAS/comun.sh"
lintian --fail-on error --tag-display-limit 0 "$paquete" || fallar "lintian encontró errores"
