#!/usr/bin/env bash
# The loopback server of the built application against Debian's nginx with one worker, in one
# run, with one load generator (wrk) on 127.0.0.1:
#   - command calls: POST /ipc/platform_info against nginx's static 200, 16 kept-alive clients;
#   - a local file of 200 MB: GET /asset/… against nginx serving the same file, one client.
# Prints each figure and the ratio of the application to nginx.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install_deps.sh --bench
VANTORIX_BUILD_JOBS=${VANTORIX_BUILD_JOBS:-3} scripts/build.sh release vantorix

seconds=${BENCH_SECONDS:-10}
scratch=$(mktemp -d)
app_pid=""
nginx_pid=""
cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  [[ -n "$nginx_pid" ]] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

for folder in home config data cache state runtime; do mkdir -p "$scratch/$folder"; done
chmod 700 "$scratch/runtime"
library="$scratch/home/Vantorix"
app_port=$(free_port)
env HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
  XDG_CACHE_HOME="$scratch/cache" XDG_STATE_HOME="$scratch/state" XDG_RUNTIME_DIR="$scratch/runtime" \
  VANTORIX_UI_PORT="$app_port" build/release/vantorix --headless --host-log "$scratch/host.log" \
  >"$scratch/app.out" 2>&1 &
app_pid=$!
for _ in $(seq 600); do grep -q '"op":"setup-done"' "$scratch/host.log" 2>/dev/null && break; sleep 0.1; done
grep -q '"op":"setup-done"' "$scratch/host.log" || { echo "the application did not start:" >&2; cat "$scratch/app.out" >&2; exit 1; }
main_url=$(grep '"op":"create"' "$scratch/host.log" | grep '"label":"main"' | head -1 | sed 's/.*"url":"\([^"]*\)".*/\1/')
token=$(sed 's/.*[?&]token=\([0-9a-f]*\).*/\1/' <<<"$main_url")
file_token=$(sed 's/.*[?&]fileToken=\([0-9a-f]*\).*/\1/' <<<"$main_url")

head -c $((200 * 1024 * 1024)) /dev/urandom >"$library/bench.mp4"

nginx_port=$(free_port)
mkdir -p "$scratch/nginx/logs"
cat >"$scratch/nginx/nginx.conf" <<CONF
worker_processes 1;
daemon off;
pid $scratch/nginx/nginx.pid;
error_log $scratch/nginx/logs/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  sendfile on;
  tcp_nopush on;
  client_body_temp_path $scratch/nginx/body;
  proxy_temp_path $scratch/nginx/proxy;
  fastcgi_temp_path $scratch/nginx/fastcgi;
  uwsgi_temp_path $scratch/nginx/uwsgi;
  scgi_temp_path $scratch/nginx/scgi;
  server {
    listen 127.0.0.1:$nginx_port;
    location = /ok { return 200 "ok"; }
    location /files/ { alias $library/; }
  }
}
CONF
nginx -p "$scratch/nginx" -c "$scratch/nginx/nginx.conf" -g "user $(id -un);" 2>/dev/null &
nginx_pid=$!
for _ in $(seq 100); do curl -sf "http://127.0.0.1:$nginx_port/ok" >/dev/null && break; sleep 0.1; done

cat >"$scratch/call.lua" <<'LUA'
wrk.method = "POST"
wrk.body = "{}"
wrk.headers["Content-Type"] = "application/json"
wrk.headers["X-Vantorix-Token"] = os.getenv("VANTORIX_TOKEN")
LUA

# Requests per second, the 99th percentile latency in ms, and bytes per second of one wrk run.
measure() {
  wrk --latency "$@" | tee "$scratch/wrk.txt" >&2
  awk '
    function ms(v) { if (v ~ /us$/) return v / 1000; if (v ~ /ms$/) return v + 0; if (v ~ /s$/) return v * 1000; return v }
    function bytes(v) { n = v + 0; if (v ~ /GB$/) return n * 1024^3; if (v ~ /MB$/) return n * 1024^2; if (v ~ /KB$/) return n * 1024; return n }
    /Requests\/sec:/ { rps = $2 } / 99%/ { p99 = ms($2) } /Transfer\/sec:/ { bps = bytes($2) }
    END { printf "%s %s %s\n", rps, p99, bps }' "$scratch/wrk.txt"
}

echo "==== command calls: platform_info against nginx's static 200, 16 clients, ${seconds} s ===="
read -r app_rps app_p99 _ < <(VANTORIX_TOKEN=$token measure -t4 -c16 -d"${seconds}s" -s "$scratch/call.lua" "http://127.0.0.1:$app_port/ipc/platform_info")
read -r nginx_rps nginx_p99 _ < <(measure -t4 -c16 -d"${seconds}s" "http://127.0.0.1:$nginx_port/ok")

echo "==== a 200 MB local file, one client, ${seconds} s ===="
read -r _ _ app_bps < <(measure -t1 -c1 -d"${seconds}s" "http://127.0.0.1:$app_port/asset$library/bench.mp4?fileToken=$file_token")
read -r _ _ nginx_bps < <(measure -t1 -c1 -d"${seconds}s" "http://127.0.0.1:$nginx_port/files/bench.mp4")

awk -v ar="$app_rps" -v nr="$nginx_rps" -v ap="$app_p99" -v np="$nginx_p99" -v ab="$app_bps" -v nb="$nginx_bps" 'BEGIN {
  printf "\nplatform_info: %.0f requests/s, p99 %.2f ms; nginx: %.0f requests/s, p99 %.2f ms; ratio %.2f\n", ar, ap, nr, np, ar / nr
  printf "200 MB file: %.0f MB/s; nginx: %.0f MB/s; ratio %.2f\n", ab / 1048576, nb / 1048576, ab / nb
}'
