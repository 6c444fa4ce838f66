#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game; arguments go to the game.
#   ./run.sh --web [nock-server options]   builds the browser version and serves it (and the
#                                          game's API under /game) at http://localhost:8082/
set -euo pipefail
cd "$(dirname "$0")"
if [[ "${1:-}" == "--web" ]]; then
  shift
  bash scripts/build-web.sh >&2
  bash scripts/build.sh >&2
  if build/bin/nock-server --help 2>/dev/null | grep -q -- '--web'; then
    exec build/bin/nock-server --web build-web/site "$@"
  fi
  # A game server without site serving: the web build's own server in front of it. Its records
  # stay beside the web build unless a --db is given.
  db=()
  [[ " $* " == *" --db"* ]] || db=(--db sqlite:build-web/nock-server.db)
  build/bin/nock-server --listen 127.0.0.1:8083 "${db[@]}" "$@" &
  server=$!
  build/bin/nock-web-serve --site build-web/site --api 127.0.0.1:8083 --listen 0.0.0.0:8082 &
  site=$!
  trap 'kill $server $site 2>/dev/null || true' EXIT INT TERM
  echo "run.sh: the game at http://localhost:8082/" >&2
  wait -n $server $site
  exit 0
fi
bash scripts/build.sh >&2
exec build/bin/nock "$@"
