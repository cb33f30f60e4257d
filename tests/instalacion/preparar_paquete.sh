# Builds the Debian package once from the built tree, with the same CPack
# settings scripts/paquete uses.
source "$FENDRAL_PRUEBAS/comun.sh"
rm -rf "$carpeta_paquete"
mkdir -p "$carpeta_paquete"
cpack -G DEB --config "$binario/CPackConfig.cmake" -B "$carpeta_paquete" >"$trabajo/cpack.log" 2>&1 ||
  { cat "$trabajo/cpack.log" >&2; fallar "cpack terminó con error"; }
[ -f "$paquete" ] || { ls -l "$carpeta_paquete" >&2; fallar "no se generó $paquete"; }
