#!/usr/bin/env python3
"""How a newcomer fares in the first stages: runs the scripted pilots (idle: no input; circles: only
flies round and round) headless from the start of a run on several seeds and prints, per run, when each
life was lost and at which stage, the stage reached, and the game over time.

Usage: bench/newcomer.py [--seeds 1-5] [--pilots idle,circles] [--seconds 120] [-- extra astrofray args]
The binary is build/release/astrofray unless ASTROFRAY_BINARY names another.
"""
import json
import os
import subprocess
import sys
import tempfile


def parse_seeds(text):
    if "-" in text:
        a, b = text.split("-")
        return list(range(int(a), int(b) + 1))
    return [int(x) for x in text.split(",")]


def main(argv):
    seeds, pilots, seconds, extra = list(range(1, 6)), ["idle", "circles"], 120, []
    if "--" in argv:
        extra = argv[argv.index("--") + 1:]
        argv = argv[:argv.index("--")]
    for i, a in enumerate(argv):
        if a == "--seeds":
            seeds = parse_seeds(argv[i + 1])
        elif a == "--pilots":
            pilots = argv[i + 1].split(",")
        elif a == "--seconds":
            seconds = float(argv[i + 1])
    binary = os.environ.get("ASTROFRAY_BINARY", "build/release/astrofray")
    for pilot in pilots:
        print(f"{pilot}:")
        through1 = survived2 = 0
        lost_in_1, overs = [], []
        for seed in seeds:
            with tempfile.TemporaryDirectory() as save:
                out = subprocess.run([binary, "--headless", "--scene", "gameplay", "--autoplay", pilot, "--no-shop",
                                      "--seed", str(seed), "--seconds", str(seconds), "--report", "--save-dir", save]
                                     + extra, capture_output=True, text=True, check=True).stdout
            run = json.loads(out)["runs"][0]
            losses = run["livesLostAt"]
            lost1 = sum(1 for l in losses if l["stage"] == 1)
            # A life kept through stage 1: the run reached stage 2 with a life to spare.
            kept1 = run["stageReached"] >= 2 and lost1 < 3
            through1 += kept1
            lost_in_1.append(lost1)
            overs.append(run["gameOverAt"] if run["gameOver"] else seconds)
            survived2 += run["stageReached"] >= 3 or not run["gameOver"]
            lives = ", ".join(f"{l['at']:.1f} s (stage {l['stage']})" for l in losses) or "none"
            over = f"game over at {run['gameOverAt'] - 0:.1f} s" if run["gameOver"] else "no game over"
            print(f"  seed {seed}: stage reached {run['stageReached']}, {over}; lives lost at {lives}; "
                  f"kills {run['kills']}")
        print(f"  kept a life through stage 1: {through1}/{len(seeds)}; alive past stage 2: {survived2}/{len(seeds)}; "
              f"lives lost in stage 1: {' '.join(map(str, lost_in_1))}; "
              f"game over at (s): {' '.join(f'{t:.0f}' for t in overs)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
