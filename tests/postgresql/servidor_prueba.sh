#!/usr/bin/env bash
# A throwaway PostgreSQL server for one test run.
#   servidor_prueba.sh iniciar CARPETA [ESQUEMA] starts it and writes CARPETA/conexion.txt
#   servidor_prueba.sh detener CARPETA           stops it and removes its data
# The server listens on 127.0.0.1 only, on a free port, and keeps its data and
# socket in a temporary folder. Run as root, it runs as the postgres user: the
# server refuses to run as root. With ESQUEMA, the database
# "fendral_plantilla" holds that schema; each test database is a copy of it.
set -euo pipefail

orden="${1:?orden}"
carpeta="${2:?carpeta}"
estado="$carpeta/conexion.txt"

binarios() {
  local d
  for d in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
    [ -x "$d/pg_ctl" ] && { echo "$d"; return; }
  done
  command -v pg_ctl >/dev/null && { dirname "$(command -v pg_ctl)"; return; }
  echo "No se encuentra PostgreSQL (pg_ctl): instálelo con scripts/deps." >&2
  exit 1
}

como_servidor() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

puerto_libre() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}

detener() {
  [ -f "$estado" ] || return 0
  local datos bin
  datos="$(sed -n 's/^datos=//p' "$estado")"
  bin="$(binarios)"
  if [ -n "$datos" ] && [ -d "$datos" ]; then
    como_servidor "$bin/pg_ctl" -D "$datos/cluster" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$datos"
  fi
  rm -f "$estado"
}

iniciar() {
  local esquema="${3:-}"
  local bin datos clave puerto intento
  detener
  mkdir -p "$carpeta"
  bin="$(binarios)"
  datos="$(mktemp -d /tmp/fendral_pg.XXXXXX)"
  clave="$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')"
  printf '%s\n' "$clave" >"$datos/clave"
  chmod 755 "$datos"
  if [ "$(id -u)" -eq 0 ]; then chown postgres "$datos" "$datos/clave"; fi
  como_servidor "$bin/initdb" -D "$datos/cluster" -U fendral --pwfile="$datos/clave" \
    --auth-local=trust --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$datos/initdb.log" 2>&1 || {
    cat "$datos/initdb.log" >&2; rm -rf "$datos"; exit 1; }
  rm -f "$datos/clave"
  # Throwaway data: no syncs, no checkpoints worth waiting for.
  cat >>"$datos/cluster/postgresql.conf" <<CONF
listen_addresses = '127.0.0.1'
unix_socket_directories = '$datos'
fsync = off
synchronous_commit = off
full_page_writes = off
max_connections = 60
shared_buffers = 64MB
CONF
  for intento in 1 2 3 4 5; do
    puerto="$(puerto_libre)"
    if como_servidor "$bin/pg_ctl" -D "$datos/cluster" -o "-p $puerto" -l "$datos/servidor.log" -w -t 30 start >/dev/null; then
      break
    fi
    puerto=""
  done
  if [ -z "$puerto" ]; then
    cat "$datos/servidor.log" >&2 || true
    rm -rf "$datos"
    exit 1
  fi
  {
    echo "servidor=127.0.0.1"
    echo "puerto=$puerto"
    echo "usuario=fendral"
    echo "clave=$clave"
    echo "plantilla=fendral_plantilla"
    echo "datos=$datos"
  } >"$estado"
  local psql=("$bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$datos" -p "$puerto" -U fendral)
  if [ -n "$esquema" ]; then
    como_servidor "${psql[@]}" -d postgres -c "CREATE DATABASE fendral_plantilla" >/dev/null
    como_servidor "${psql[@]}" -d fendral_plantilla -f - <"$esquema" >/dev/null
  fi
  echo "PostgreSQL de prueba en 127.0.0.1:$puerto ($datos)"
}

case "$orden" in
  iniciar) iniciar "$@" ;;
  detener) detener; echo "PostgreSQL de prueba detenido" ;;
  *) echo "uso: $0 iniciar|detener CARPETA [ESQUEMA]" >&2; exit 2 ;;
esac
