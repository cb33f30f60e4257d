# Installs the built tree into a fresh temporary prefix, as `cmake --install`
# does for a user.
source "$FENDRAL_PRUEBAS/comun.sh"
rm -rf "$prefijo"
mkdir -p "$trabajo"
cmake --install "$binario" --prefix "$prefijo" --strip >"$trabajo/instalacion.log" ||
  { cat "$trabajo/instalacion.log" >&2; fallar "cmake --install terminó con error"; }
exigir_archivos "$prefijo" "${archivos_instalados[@]}"
