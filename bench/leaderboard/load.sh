#!/usr/bin/env bash
# The leaderboard server under load on loopback, beside Redis's own ceiling on the same sorted-set
# commands, in one run. Bounded: each part stops on its own.
# Usage: bench/leaderboard/load.sh [clients (64)] [seconds (10)]; LEADERBOARD_FSYNC=always|everysec
set -euo pipefail
cd "$(dirname "$0")/../.."
clients="${1:-64}"
seconds="${2:-10}"
fsync="${LEADERBOARD_FSYNC:-always}"
scripts/build release >/dev/null
source bench/leaderboard/common.sh
start_redis "$fsync"
# httplib gives each open connection a thread: one per client, and a few spare.
start_server --threads "$((clients + 8))"
echo "appendfsync $fsync, $(nproc) cores"
build/release/astrofray_leaderboard_load --port "$server_port" --clients "$clients" --seconds "$seconds" --board "$board"
# The ceiling: Redis alone, the same two commands a report and a read end in, as many clients.
echo "redis-benchmark, $clients clients:"
# -q still prints a progress line per tick ending in a carriage return: keep only the summary.
ceiling() { redis-benchmark -p "$redis_port" -c "$clients" -n 100000 -q "$@" | tr '\r' '\n' | grep 'requests per second'; }
ceiling -r 100000 ZADD bench:scores __rand_int__ member:__rand_int__
ceiling ZREVRANGE bench:scores 0 9 WITHSCORES
