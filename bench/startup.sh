#!/usr/bin/env bash
# Start-up time from exec to the end of the first frame (its present, in a window), median of N runs,
# with the program's own breakdown: each step's median wall time and main-thread CPU time (on a shared
# machine the wall clock mostly says how busy the others were; CPU time says what a step costs), and
# the median run's whole trace. Usage:
#   bench/startup.sh [runs] -- astrofray arguments...     e.g. bench/startup.sh 7 -- --headless
# ASTROFRAY_BINARY picks another binary, or several separated by spaces, run in turn (a, b, a, b...) so
# that each gets the same moments of the machine: an older build, or
# build/release/astrofray_bare_window (what any SDL program with a GL renderer pays) for comparison.
# A windowed run needs a display: wrap the call in xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=7
if [[ $# -gt 0 && $1 != "--" ]]; then runs=$1; shift; fi
[[ $# -gt 0 && $1 == "--" ]] && shift
read -r -a binaries <<< "${ASTROFRAY_BINARY:-build/release/astrofray}"
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
declare -A results
for ((i = 0; i < runs; i++)); do
    for b in "${!binaries[@]}"; do
        start=$(date +%s%N)
        line=$(ASTROFRAY_STARTUP_TRACE=1 "${binaries[$b]}" --save-dir "$save/$b" --seconds 0.01 "$@" 2>&1 >/dev/null |
               grep '^startup:' || true)
        [[ -n $line ]] || { echo "no trace from run $i of ${binaries[$b]}" >&2; exit 1; }
        end=${line##*firstFrameEpochNs=}
        results[$b]+="$(( (end - start) / 1000 )) ${line}"$'\n'
    done
done
for b in "${!binaries[@]}"; do
    [[ ${#binaries[@]} -gt 1 ]] && echo "== ${binaries[$b]}"
    printf '%s' "${results[$b]}" | sort -n | awk -v n="$runs" '
    function median(list,    v, count, i, j, t) {
        count = split(list, v, " ")
        for (i = 2; i <= count; i++) for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
        return count % 2 ? v[(count + 1) / 2] : (v[count / 2] + v[count / 2 + 1]) / 2
    }
    # Collects the name=value pairs of one section of the trace (the wall clock, or the main thread cpu).
    function collect(section, prefix,    pairs, count, i, kv, key) {
        count = split(section, pairs, " ")
        for (i = 1; i <= count; i++) {
            if (split(pairs[i], kv, "=") != 2 || kv[2] !~ /^[0-9.]+$/) continue
            key = prefix kv[1]
            if (!(key in values)) order[++keys] = key
            values[key] = values[key] " " kv[2]
        }
    }
    {
        us[NR] = $1; lines[NR] = $0
        trace = substr($0, index($0, "startup:") + 9)
        split(trace, sections, ";")
        collect(sections[1], "")
        if (sections[2] ~ /cpu/) collect(substr(sections[2], index(sections[2], ":") + 1), "cpu ")
    }
    END {
        m = int((n + 1) / 2)
        printf "exec to first frame, ms:"; for (i = 1; i <= n; i++) printf " %.1f", us[i] / 1000; printf "\n"
        printf "median %.1f ms\n", us[m] / 1000
        printf "step medians, wall ms:"; for (i = 1; i <= keys; i++) if (order[i] !~ /^cpu /) printf " %s=%.1f", order[i], median(values[order[i]]); printf "\n"
        printf "step medians, main thread cpu ms:"; for (i = 1; i <= keys; i++) if (order[i] ~ /^cpu /) printf " %s=%.1f", substr(order[i], 5), median(values[order[i]]); printf "\n"
        printf "the median run: %s\n", substr(lines[m], index(lines[m], "startup:") + 9)
    }'
done
