#!/usr/bin/env bash
# Kill -9 under load, then check that no acknowledged score was lost: the load run writes each player's
# highest acknowledged best; after it, Redis must hold at least that for every player.
# Usage: bench/leaderboard/kill.sh [server|redis] [always|everysec]
#   server: kill -9 the server mid-load and start it again (Redis keeps running)
#   redis:  kill -9 Redis mid-load and start it again from its append-only file
set -euo pipefail
cd "$(dirname "$0")/../.."
target="${1:-server}"
fsync="${2:-always}"
scripts/build release >/dev/null
source bench/leaderboard/common.sh
start_redis "$fsync"
start_server --threads 40
build/release/astrofray_leaderboard_load --port "$server_port" --clients 32 --seconds 8 --board "$board" \
  --acked "$work/acked.txt" >"$work/load.txt" &
load_pid=$!
sleep 3
if [ "$target" = redis ]; then
  kill -9 "$redis_pid"; wait "$redis_pid" 2>/dev/null || true
  echo "killed redis -9 at 3 s"
  sleep 0.5
  start_redis "$fsync"
else
  kill -9 "$server_pid"; wait "$server_pid" 2>/dev/null || true
  echo "killed the server -9 at 3 s"
  sleep 0.5
  start_server --threads 40
fi
wait "$load_pid"
cat "$work/load.txt"
acked=0
lost=0
while read -r id score; do
  acked=$((acked + 1))
  stored="$(redis-cli -p "$redis_port" HGET "lb:{$board}:best" "$id")"
  if [ -z "$stored" ] || [ "$stored" -lt "$score" ]; then
    lost=$((lost + 1))
    echo "lost: player $id acknowledged $score, Redis holds '${stored}'"
  fi
done <"$work/acked.txt"
echo "kill -9 of the $target (appendfsync $fsync): $acked players' acknowledged bests checked, $lost lost"
[ "$lost" -eq 0 ] && [ "$acked" -gt 0 ]
