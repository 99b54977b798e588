#!/usr/bin/env python3
"""Two builds' frame times side by side, from `quarnel --timedemo --frame-times`.

    timedemo_compare.py BEFORE.csv AFTER.csv [LABEL]

Prints a Markdown table of CPU time per frame (all threads) by what the
frame was doing, before and after, with the ratio of the medians; then the
whole run's p99, the first play frame and the slowest menu frame. The two
files should come from runs made back to back on the same machine.
"""
import csv
import sys

from timedemo_report import KINDS, percentile


def cpu_of(rows, test):
    return sorted(float(r["cpu_ms"]) for r in rows if test(r))


def first_play_frame(rows):
    """The first frame that draws the play screen: a frame's mode is the
    screen it ends on, so the frame that leaves the menu still draws it."""
    for before, r in zip(rows, rows[1:]):
        if before["mode"] == "play" and r["mode"] == "play":
            return float(r["cpu_ms"])
    return float("nan")


def ratio(a, b):
    return "%.2f" % (b / a) if a > 0 else "-"


def main():
    before = list(csv.DictReader(open(sys.argv[1])))
    after = list(csv.DictReader(open(sys.argv[2])))
    label = sys.argv[3] if len(sys.argv) > 3 else ""
    print("| %s frames | count | CPU p50 before | after | ratio | CPU p99 before | after | ratio |" % label)
    print("| --- | --- | --- | --- | --- | --- | --- | --- |")
    for name, test in KINDS:
        b, a = cpu_of(before, test), cpu_of(after, test)
        if not b or not a:
            continue
        b50, a50, b99, a99 = percentile(b, 0.5), percentile(a, 0.5), percentile(b, 0.99), percentile(a, 0.99)
        print("| %s | %d | %.2f | %.2f | %s | %.2f | %.2f | %s |"
              % (name, len(b), b50, a50, ratio(b50, a50), b99, a99, ratio(b99, a99)))
    b, a = cpu_of(before, lambda r: True), cpu_of(after, lambda r: True)
    b99, a99 = percentile(b, 0.99), percentile(a, 0.99)
    print("| whole run | %d | %.2f | %.2f | %s | %.2f | %.2f | %s |"
          % (len(b), percentile(b, 0.5), percentile(a, 0.5), ratio(percentile(b, 0.5), percentile(a, 0.5)),
             b99, a99, ratio(b99, a99)))
    fb, fa = first_play_frame(before), first_play_frame(after)
    print()
    print("First play frame: %.1f ms of CPU before, %.1f after (ratio %s)." % (fb, fa, ratio(fb, fa)))
    mb, ma = max(cpu_of(before, KINDS[0][1])), max(cpu_of(after, KINDS[0][1]))
    print("Slowest menu frame: %.1f ms of CPU before, %.1f after; mean CPU per frame %.2f before, %.2f after."
          % (mb, ma, sum(b) / len(b), sum(a) / len(a)))


if __name__ == "__main__":
    main()
