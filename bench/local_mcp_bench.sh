#!/usr/bin/env bash
# The local MCP endpoint against Debian's nginx with one worker, in one run, with one load
# generator (wrk, 16 connections, "Connection: close", so every request is a new connection as an
# agent's is) on 127.0.0.1:
#   - ping with a valid token (answered by a responder inside the bridge, which is not the
#     bottleneck) against nginx's static 200: requests per second and the ratio;
#   - a refused request (a wrong token, 401) beside nginx: the 99th percentile latency.
# Also checks the in-flight limit: 16 requests held, the 17th answered 503 unread, then all served.
# The in-flight 503 that a client reconnecting before the last request thread ended can meet is
# counted; every other reply must be the ping's.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install_deps.sh --bench
VANTORIX_BUILD_JOBS=${VANTORIX_BUILD_JOBS:-3} scripts/build.sh release local_mcp_bench_server

seconds=${BENCH_SECONDS:-10}
scratch=$(mktemp -d)
server_pid=""
nginx_pid=""
# Each step may fail (a process already gone); none may keep the next from running.
cleanup() {
  if [[ -n "$server_pid" ]]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  if [[ -n "$nginx_pid" ]]; then kill "$nginx_pid" 2>/dev/null || true; wait "$nginx_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

mcp_port=$(free_port)
mkfifo "$scratch/keep-open"
build/release/bench/local_mcp_bench_server "$scratch/data" "$mcp_port" <"$scratch/keep-open" >"$scratch/server.out" &
server_pid=$!
exec 3>"$scratch/keep-open"
for _ in $(seq 300); do [[ $(wc -l <"$scratch/server.out") -ge 2 ]] && break; sleep 0.1; done
token=$(sed -n 1p "$scratch/server.out")
limit_check=$(sed -n 2p "$scratch/server.out")
[[ -n "$limit_check" ]] || { echo "the endpoint did not start" >&2; exit 1; }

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
  client_body_temp_path $scratch/nginx/body;
  proxy_temp_path $scratch/nginx/proxy;
  fastcgi_temp_path $scratch/nginx/fastcgi;
  uwsgi_temp_path $scratch/nginx/uwsgi;
  scgi_temp_path $scratch/nginx/scgi;
  server {
    listen 127.0.0.1:$nginx_port;
    location = /mcp { return 200 '{"id":1,"jsonrpc":"2.0","result":{}}'; }
  }
}
CONF
nginx -p "$scratch/nginx" -c "$scratch/nginx/nginx.conf" -g "user $(id -un);" 2>/dev/null &
nginx_pid=$!
for _ in $(seq 100); do curl -sf "http://127.0.0.1:$nginx_port/mcp" >/dev/null && break; sleep 0.1; done

cat >"$scratch/ping.lua" <<'LUA'
wrk.method = "POST"
wrk.body = '{"jsonrpc":"2.0","id":1,"method":"ping"}'
wrk.headers["Content-Type"] = "application/json"
wrk.headers["Connection"] = "close"
wrk.headers["Authorization"] = "Bearer " .. os.getenv("MCP_TOKEN")
done = function(summary, latency, requests)
  io.stderr:write(string.format("non-2xx %d, connect errors %d, read errors %d, write errors %d, timeouts %d\n",
    summary.errors.status, summary.errors.connect, summary.errors.read, summary.errors.write, summary.errors.timeout))
end
LUA

# Requests per second, the 99th percentile latency in ms and the non-2xx count of one wrk run.
measure() {
  wrk --latency "$@" >"$scratch/wrk.txt" 2>&1 || true
  cat "$scratch/wrk.txt" >&2
  awk '
    function ms(v) { if (v ~ /us$/) return v / 1000; if (v ~ /ms$/) return v + 0; if (v ~ /s$/) return v * 1000; return v }
    /Requests\/sec:/ { rps = $2 } / 99%/ { p99 = ms($2) } /^non-2xx/ { split($2, a, ","); non2xx = a[1] }
    END { printf "%s %s %s\n", rps, p99, non2xx + 0 }' "$scratch/wrk.txt"
}

echo "==== in-flight limit: $limit_check ===="
echo "==== ping, 16 connections, Connection: close, ${seconds} s ===="
read -r mcp_rps mcp_p99 mcp_non2xx < <(MCP_TOKEN=$token measure -t4 -c16 -d"${seconds}s" -s "$scratch/ping.lua" "http://127.0.0.1:$mcp_port/mcp")
read -r nginx_rps nginx_p99 _ < <(MCP_TOKEN=x measure -t4 -c16 -d"${seconds}s" -s "$scratch/ping.lua" "http://127.0.0.1:$nginx_port/mcp")
echo "==== a refused request (wrong token, 401), 16 connections, ${seconds} s ===="
read -r refused_rps refused_p99 _ < <(MCP_TOKEN="vtl_${token:4:10}wrong" measure -t4 -c16 -d"${seconds}s" -s "$scratch/ping.lua" "http://127.0.0.1:$mcp_port/mcp")

awk -v mr="$mcp_rps" -v nr="$nginx_rps" -v mp="$mcp_p99" -v np="$nginx_p99" -v rr="$refused_rps" -v rp="$refused_p99" \
  -v bad="$mcp_non2xx" 'BEGIN {
  printf "\nping: %.0f requests/s, p99 %.2f ms, %d in-flight 503s; nginx: %.0f requests/s, p99 %.2f ms; ratio %.2f\n", mr, mp, bad, nr, np, mr / nr
  printf "refused (401): %.0f requests/s, p99 %.2f ms; nginx p99 %.2f ms\n", rr, rp, np
}'
