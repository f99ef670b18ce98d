#!/usr/bin/env bash
# Start-up time from exec to the end of the first frame (its present, in a window), median of N runs,
# with the program's own breakdown of the median run. Usage:
#   bench/startup.sh [runs] -- astrofray arguments...     e.g. bench/startup.sh 7 -- --headless
# A windowed run needs a display: wrap the call in xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=7
if [[ $# -gt 0 && $1 != "--" ]]; then runs=$1; shift; fi
[[ $# -gt 0 && $1 == "--" ]] && shift
binary=${ASTROFRAY_BINARY:-build/release/astrofray}
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
results=()
for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    line=$(ASTROFRAY_STARTUP_TRACE=1 "$binary" --save-dir "$save" --seconds 0.01 "$@" 2>&1 >/dev/null | grep '^startup:' || true)
    [[ -n $line ]] || { echo "no trace from run $i" >&2; exit 1; }
    end=${line##*firstFrameEpochNs=}
    results+=("$(( (end - start) / 1000 )) ${line}")
done
printf '%s\n' "${results[@]}" | sort -n | awk -v n="$runs" '
    { us[NR] = $1; lines[NR] = $0 }
    END {
        m = int((n + 1) / 2)
        printf "exec to first frame, ms:"; for (i = 1; i <= n; i++) printf " %.1f", us[i] / 1000; printf "\n"
        printf "median %.1f ms; its breakdown: %s\n", us[m] / 1000, substr(lines[m], index(lines[m], "startup:") + 9)
    }'
