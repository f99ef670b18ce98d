# Shared by the leaderboard load and kill runs: a Redis and a server of their own on free loopback
# ports in a scratch directory, all stopped when the calling script ends. Sourced, not run.
# A port in 20000-59999 that nothing answers on.
free_port() {
  local p
  while :; do
    p=$((20000 + RANDOM % 40000))
    (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { echo "$p"; return; }
  done
}

work="$(mktemp -d /tmp/astrofray-leaderboard-bench-XXXXXX)"
redis_port="$(free_port)"
server_port="$(free_port)"
board="astrofray_high_score"
server_bin=build/release/server/leaderboard/astrofray-leaderboard
redis_pid=""
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill -9 "$server_pid" 2>/dev/null || true
  [ -n "$redis_pid" ] && kill -9 "$redis_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_redis() {  # $1: appendfsync policy
  redis-server --port "$redis_port" --bind 127.0.0.1 --dir "$work" --appendonly yes --appendfsync "$1" \
    --save "" --daemonize no --logfile "$work/redis.log" &
  redis_pid=$!
  for _ in $(seq 200); do redis-cli -p "$redis_port" ping >/dev/null 2>&1 && return; sleep 0.05; done
  echo "redis did not start" >&2; exit 1
}

start_server() {  # $@: extra server options
  "$server_bin" --port "$server_port" --redis "127.0.0.1:$redis_port" --boards "$board" --quiet \
    --reports-per-minute 100000 "$@" >>"$work/server.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 200); do curl -sf "http://127.0.0.1:$server_port/healthz" >/dev/null 2>&1 && return; sleep 0.05; done
  echo "server did not start" >&2; cat "$work/server.log" >&2; exit 1
}
