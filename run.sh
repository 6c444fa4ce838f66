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
  # Its records stay beside the web build unless a --db is given; phones on the network reach it
  # unless a --listen says otherwise.
  defaults=()
  [[ " $* " == *" --db"* ]] || defaults+=(--db sqlite:build-web/nock-server.db)
  [[ " $* " == *" --listen"* ]] || defaults+=(--listen 0.0.0.0:8082)
  echo "run.sh: the game at http://localhost:8082/" >&2
  exec build/bin/nock-server --web build-web/site "${defaults[@]}" "$@"
fi
bash scripts/build.sh >&2
exec build/bin/nock "$@"
