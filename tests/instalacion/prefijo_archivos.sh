# What the install leaves in its prefix: nothing that points back at the
# build or source trees, every schema folder, manual pages that render.
source "$FENDRAL_PRUEBAS/comun.sh"
fuentes="$FENDRAL_FUENTES"

for programa in fendral fendral-lote impo_kiv; do
  if readelf -d "$prefijo/bin/$programa" | grep -Eq 'RPATH|RUNPATH'; then
    fallar "$programa lleva una ruta de bibliotecas propia: $(readelf -d "$prefijo/bin/$programa" | grep -E 'RPATH|RUNPATH')"
  fi
done

if referencias="$(grep -rlF -e "$binario" -e "$fuentes" "$prefijo")"; then
  fallar "archivos instalados que nombran el árbol de compilación o de fuentes: $referencias"
fi

# Every schema under sql/ is installed, whatever engines it holds.
while IFS= read -r esquema; do
  relativo="${esquema#"$fuentes"/sql/}"
  cmp -s "$esquema" "$prefijo/share/fendral/sql/$relativo" ||
    fallar "el esquema sql/$relativo no está instalado tal cual en share/fendral/sql/"
done < <(find "$fuentes/sql" -type f ! -name '*.qrc')

for pagina in fendral fendral-lote impo_kiv; do
  avisos="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$prefijo/share/man/man1/$pagina.1.gz" 2>&1 >/dev/null)"
  [ -z "$avisos" ] || fallar "la página de manual $pagina.1 tiene avisos: $avisos"
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$prefijo/share/man/man1/$pagina.1.gz" 2>/dev/null | grep -q 'NOMBRE' ||
    fallar "la página de manual $pagina.1 no muestra su NOMBRE"
done
