# The installed programs on their own: the prefix is copied to a folder of
# its own and run with an environment that names neither the build tree nor
# any Qt setting, as on a workstation. fendral-lote creates a database,
# receives its settlement files through the installed converter and writes a
# report; fendral answers --help and --version without a display and opens
# its main window; the program's own files go to the user's folders, not to
# the installed bin/.
source "$FENDRAL_PRUEBAS/comun.sh"

aparte="$(mktemp -d /tmp/fendral-instalado.XXXXXX)"
trap 'rm -rf "$aparte"' EXIT
cp -a "$prefijo" "$aparte/usr"
casa="$aparte/casa"
datos="$aparte/datos"
mkdir -p "$casa" "$datos"
bin="$aparte/usr/bin"
antes="$(ls -A "$bin")"

# Only the essentials: a search path without the build tree, a home of its own.
correr() {
  (cd "$datos" && env -i PATH=/usr/bin:/bin HOME="$casa" LANG=C.UTF-8 "$@")
}
conexion="@Server=SQLITE;@DbName=$datos/demo.sqlite;@Usuario=ADMIN;@Password=;"
lote() {
  correr "$bin/fendral-lote" --conexion "$conexion" "$@"
}

# Help and version: no display, no Qt platform named.
salida="$(correr "$bin/fendral" --version)" || fallar "fendral --version terminó con error"
[ "$salida" = "fendral (Fendral de Tarjetas) $version" ] || fallar "fendral --version dijo: $salida"
salida="$(correr "$bin/fendral-lote" --version)" || fallar "fendral-lote --version terminó con error"
[ "$salida" = "fendral-lote (Fendral de Tarjetas) $version" ] || fallar "fendral-lote --version dijo: $salida"
salida="$(correr "$bin/fendral" --help 2>&1)" || fallar "fendral --help terminó con error"
grep -q '^Uso: fendral' <<<"$salida" || fallar "fendral --help no mostró el uso: $salida"

lote crear-base --demo 2>"$aparte/crear.err" ||
  fallar "crear-base --demo: $(cat "$aparte/crear.err")"
[ -f "$datos/demo.sqlite" ] || fallar "crear-base no dejó la base"

# The settlement reception runs the converter it is configured with: the
# installed one.
lote parametro RECEP_CUPON_UN_LIQ_PAQUEDBF "$bin/impo_kiv" 2>"$aparte/parametro.err" ||
  fallar "parametro: $(cat "$aparte/parametro.err")"
lote recibir-liquidaciones 2>"$aparte/recibir.err" ||
  fallar "recibir-liquidaciones: $(cat "$aparte/recibir.err")"
grep -q 'PROCESO FINALIZADO' "$aparte/recibir.err" ||
  fallar "la recepción no terminó: $(cat "$aparte/recibir.err")"

lote reporte RP_CUPONES --cupones --pdf "$datos/cupones.pdf" 2>"$aparte/reporte.err" ||
  fallar "reporte: $(cat "$aparte/reporte.err")"
[ "$(head -c 5 "$datos/cupones.pdf")" = "%PDF-" ] || fallar "el reporte no es un PDF"

# The main window on the demo database, offscreen: it writes the default
# lookup definitions, into the user's data folder.
correr env QT_QPA_PLATFORM=offscreen "$bin/fendral" --salir-al-abrir "$conexion" 2>"$aparte/fendral.err" ||
  fallar "fendral no abrió la base: $(cat "$aparte/fendral.err")"
[ -f "$casa/.local/share/Fendral/fendral/consultas.tsl" ] ||
  fallar "consultas.tsl no quedó en la carpeta de datos del usuario: $(find "$casa" -type f)"

[ "$(ls -A "$bin")" = "$antes" ] || fallar "el programa escribió en su carpeta instalada: $(ls -A "$bin")"
