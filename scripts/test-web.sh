#!/usr/bin/env bash
# The web build in a browser: builds the site (scripts/build-web.sh, quick when nothing changed),
# starts the game server on loopback serving the site beside its API (nock-server --web), and runs web/test/browser-test.mjs in headless
# chromium. Screenshots, the browser's log and the figures land in build-web/test/.
# Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build-web
say() { echo "test-web: $*" >&2; }

bash "$root/scripts/build-web.sh"

# The game server, which serves the site and the API from one address.
bash "$root/scripts/install-deps.sh"
[[ -f $root/build/CMakeCache.txt ]] || cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "${NOCK_WEB_JOBS:-6}" --target nock-server >/dev/null

# puppeteer-core from npm, kept beside the build; it drives Debian's chromium, never its own.
node_dir=$out/node
if [[ ! -d $node_dir/node_modules/puppeteer-core ]]; then
  say "installing puppeteer-core"
  mkdir -p "$node_dir"
  [[ -f $node_dir/package.json ]] || echo '{"name":"nock-web-test","private":true}' >"$node_dir/package.json"
  (cd "$node_dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error puppeteer-core >&2)
fi

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
work=$(mktemp -d /tmp/nock-web-test.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

site_port=$(free_port)
"$root/build/bin/nock-server" --listen "127.0.0.1:$site_port" --db "sqlite:$work/server.db" --threads 2 \
  --web "$out/site" >"$work/server.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  curl -sf -o /dev/null "http://127.0.0.1:$site_port/" && break
  sleep 0.1
done

results=$out/test
rm -rf "$results"
mkdir -p "$results"
status=0
NOCK_NODE_DIR=$node_dir node "$root/web/test/browser-test.mjs" "http://127.0.0.1:$site_port/" "$results" || status=$?
cp "$work/server.log" "$results/" 2>/dev/null || true
say "screenshots and logs in build-web/test/"
exit $status
