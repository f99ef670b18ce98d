#!/usr/bin/env python3
"""Peak and loudness of a 16-bit PCM wave file (what --record-sound writes), in dBFS.

Usage: bench/sound_levels.py FILE.wav [--window SECONDS]

Prints the peak, the RMS over the whole file, the loudest RMS over a sliding window (default 0.4 s,
about what the ear integrates), how many samples sit at full scale (clipped), and the peak of each
second so a loud moment can be found in the file. dBFS is relative to a full-scale sine's peak (1.0).
"""
import array
import math
import sys
import wave


def db(x):
    return 20 * math.log10(x) if x > 0 else float("-inf")


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    path, window = argv[1], 0.4
    if "--window" in argv:
        window = float(argv[argv.index("--window") + 1])
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            print(f"{path}: only 16-bit PCM is read", file=sys.stderr)
            return 1
        rate, channels = w.getframerate(), w.getnchannels()
        data = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        data.byteswap()
    n = len(data)
    if n == 0:
        print(f"{path}: no samples")
        return 1
    full = 32767.0
    peak = max(abs(min(data)), max(data)) / full
    clipped = sum(1 for s in data if s >= 32767 or s <= -32767)
    total = 0.0
    for s in data:
        total += s * s
    rms = math.sqrt(total / n) / full
    # Sliding-window RMS, updated sample by sample.
    span = max(1, int(window * rate * channels))
    acc, loudest = 0.0, 0.0
    for i, s in enumerate(data):
        acc += s * s
        if i >= span:
            acc -= data[i - span] * data[i - span]
        if i >= span - 1:
            loudest = max(loudest, acc)
    loudest = math.sqrt(max(loudest, 0.0) / min(span, n)) / full
    seconds = n / (rate * channels)
    print(f"file {path}: {seconds:.1f} s, {rate} Hz, {channels} channel(s)")
    print(f"peak {db(peak):.2f} dBFS ({peak:.3f})")
    print(f"rms {db(rms):.2f} dBFS over the whole file; loudest {window:g} s window {db(loudest):.2f} dBFS")
    print(f"clipped samples {clipped}")
    per = rate * channels
    peaks = []
    for k in range(0, n, per):
        chunk = data[k:k + per]
        peaks.append(max(abs(min(chunk)), max(chunk)) / full)
    print("peak per second (dBFS): " + " ".join(f"{db(p):.1f}" for p in peaks))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
