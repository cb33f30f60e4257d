# The Debian package: its name, what it holds and what it depends on.
source "$FENDRAL_PRUEBAS/comun.sh"

contenido="$(dpkg-deb -c "$paquete")" || fallar "dpkg-deb -c no pudo leer $paquete"
falta=0
for ruta in "${archivos_instalados[@]}"; do
  grep -q " \./usr/$ruta\$" <<<"$contenido" || { echo "falta /usr/$ruta" >&2; falta=1; }
done
[ "$falta" -eq 0 ] || fallar "el paquete no trae todo lo instalado"
! grep -q '\./usr/local' <<<"$contenido" || fallar "el paquete instala en /usr/local"
grep -E '^-' <<<"$contenido" | grep -vq ' root/root ' && fallar "archivos que no son de root"

campo() {
  dpkg-deb -f "$paquete" "$1"
}
[ "$(campo Package)" = "fendral" ] || fallar "Package: $(campo Package)"
[ "$(campo Version)" = "$version" ] || fallar "Version: $(campo Version)"
[ "$(campo Architecture)" = "$arquitectura" ] || fallar "Architecture: $(campo Architecture)"
dpkg-deb -I "$paquete" >/dev/null || fallar "dpkg-deb -I no pudo leer $paquete"

# Computed from the programs, plus Qt's Spanish texts that the program loads.
dependencias="$(campo Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')"
for necesario in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 \
  libsqlite3-0 libxlsxwriter4 libshp2 qt6-translations-l10n; do
  grep -qx "$necesario" <<<"$dependencias" ||
    fallar "falta la dependencia $necesario en: $(campo Depends)"
done

# The packaged programs run: stripped, with nothing of the build tree.
extraido="$(mktemp -d /tmp/fendral-paquete.XXXXXX)"
trap 'rm -rf "$extraido"' EXIT
dpkg-deb -x "$paquete" "$extraido"
salida="$(env -i PATH=/usr/bin:/bin "$extraido/usr/bin/fendral-lote" --version)" ||
  fallar "el fendral-lote del paquete no arranca"
[ "$salida" = "fendral-lote (Fendral de Tarjetas) $version" ] || fallar "--version dijo: $salida"
for programa in fendral fendral-lote impo_kiv; do
  if readelf -S "$extraido/usr/bin/$programa" | grep -Eq '\.(symtab|debug_info)'; then
    fallar "$programa lleva símbolos o información de depuración"
  fi
done
