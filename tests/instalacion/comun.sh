# Shared by the installation tests: where things are and how a test fails.
set -euo pipefail

binario="$FENDRAL_BINARIO"
trabajo="$FENDRAL_TRABAJO"
version="$FENDRAL_VERSION"
prefijo="$trabajo/prefijo"
carpeta_paquete="$trabajo/paquete"
arquitectura="$(dpkg --print-architecture)"
paquete="$carpeta_paquete/fendral_${version}_${arquitectura}.deb"

fallar() {
  echo "FALLA: $*" >&2
  exit 1
}

# Every path of the list must exist under the folder given first.
exigir_archivos() {
  local raiz="$1"
  shift
  local falta=0
  for ruta in "$@"; do
    if [ ! -e "$raiz/$ruta" ]; then
      echo "falta $ruta en $raiz" >&2
      falta=1
    fi
  done
  [ "$falta" -eq 0 ] || fallar "faltan archivos instalados"
}

# What every installation holds, relative to its prefix.
archivos_instalados=(
  bin/fendral
  bin/fendral-lote
  bin/impo_kiv
  share/applications/fendral.desktop
  share/icons/hicolor/scalable/apps/fendral.svg
  share/icons/hicolor/16x16/apps/fendral.png
  share/icons/hicolor/22x22/apps/fendral.png
  share/icons/hicolor/24x24/apps/fendral.png
  share/icons/hicolor/32x32/apps/fendral.png
  share/icons/hicolor/48x48/apps/fendral.png
  share/icons/hicolor/64x64/apps/fendral.png
  share/icons/hicolor/128x128/apps/fendral.png
  share/icons/hicolor/256x256/apps/fendral.png
  share/man/man1/fendral.1.gz
  share/man/man1/fendral-lote.1.gz
  share/man/man1/impo_kiv.1.gz
  share/fendral/sql/sqlite/esquema.sql
  share/doc/fendral/copyright
  share/doc/fendral/changelog.gz
)
