# The launcher entry: valid for the desktop, in Spanish, in the office and
# finance menus, with an icon and a program that the install provides.
source "$FENDRAL_PRUEBAS/comun.sh"
entrada="$prefijo/share/applications/fendral.desktop"

desktop-file-validate "$entrada" || fallar "desktop-file-validate rechazó fendral.desktop"

clave() {
  sed -n "s/^$1=//p" "$entrada"
}
[ "$(clave Name)" = "Fendral de Tarjetas" ] || fallar "Name: $(clave Name)"
[ "$(clave Categories)" = "Office;Finance;" ] || fallar "Categories: $(clave Categories)"
[ "$(clave Type)" = "Application" ] || fallar "Type: $(clave Type)"
grep -q 'tarjetas de crédito' <<<"$(clave Comment)" || fallar "Comment: $(clave Comment)"
[ -x "$prefijo/bin/$(clave Exec | cut -d' ' -f1)" ] || fallar "Exec no es un programa instalado: $(clave Exec)"
icono="$(clave Icon)"
[ -f "$prefijo/share/icons/hicolor/scalable/apps/$icono.svg" ] || fallar "no hay icono $icono"
[ -f "$prefijo/share/icons/hicolor/48x48/apps/$icono.png" ] || fallar "no hay icono $icono de 48x48"
