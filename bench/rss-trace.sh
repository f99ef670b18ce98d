#!/usr/bin/env bash
# Resident memory of one run over time: samples VmRSS and the peak so far (VmHWM) every INTERVAL seconds
# of wall time (default 0.25) and prints "seconds rss_MiB peak_MiB" lines, then the last peak seen.
# Usage: bench/rss-trace.sh [interval] -- astrofray arguments...
#   e.g. bench/rss-trace.sh 0.5 -- --headless --autoplay --seed 1 --seconds 3600
set -euo pipefail
cd "$(dirname "$0")/.."
interval=0.25
if [[ $# -gt 0 && $1 != "--" ]]; then interval=$1; shift; fi
[[ $# -gt 0 && $1 == "--" ]] && shift
binary=${ASTROFRAY_BINARY:-build/release/astrofray}
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
"$binary" --save-dir "$save" "$@" >/dev/null 2>&1 &
pid=$!
start=$(date +%s%N)
peak=0
while kill -0 "$pid" 2>/dev/null; do
    read -r rss hwm < <(awk '/^VmRSS/{r=$2} /^VmHWM/{h=$2} END{print r+0, h+0}' "/proc/$pid/status" 2>/dev/null || echo "0 0")
    if ((hwm > 0)); then
        peak=$hwm
        awk -v t="$(( $(date +%s%N) - start ))" -v r="$rss" -v h="$hwm" 'BEGIN{printf "%.2f %.1f %.1f\n", t/1e9, r/1024, h/1024}'
    fi
    sleep "$interval"
done
wait "$pid"
awk -v h="$peak" 'BEGIN{printf "peak (last seen) %.1f MiB\n", h/1024}'
