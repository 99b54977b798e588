#!/usr/bin/env python3
"""Frame times of the real game, from `quarnel --timedemo --frame-times`.

    timedemo_report.py WORK REPORT WRITE RUNS

Reads WORK/timedemo.N.csv and WORK/timedemo.N.txt for N = 1..RUNS (written
by scripts/bench.sh), prints a Markdown block and, when WRITE is 1, puts it
into REPORT between its "timedemo" markers.
"""
import csv
import math
import os
import sys

BEGIN, END = "<!-- timedemo: results begin -->", "<!-- timedemo: results end -->"
P99_GOAL_MS, MAX_GOAL_MS = 8.0, 16.0


def percentile(sorted_values, p):
    rank = max(1, min(len(sorted_values), math.ceil(p * len(sorted_values))))
    return sorted_values[rank - 1]


def doing(row):
    """What a frame was doing, in words."""
    parts = []
    if row["mode"] != "play":
        parts.append(row["mode"])
    if row["scrolling"] == "1":
        parts.append("scrolling to the next room")
    if int(row["files_written"]) > 0:
        parts.append("saving %s file%s" % (row["files_written"], "" if row["files_written"] == "1" else "s"))
    if int(row["burning_shots"]) > 0:
        parts.append("oil fire, %s burning shots" % row["burning_shots"])
    if row["lightning"] == "1":
        parts.append("lightning")
    if int(row["enemies_in_room"]) > 0:
        parts.append("%s enemies in the room" % row["enemies_in_room"])
    return ", ".join(parts) if parts else "play, the room quiet"


KINDS = [
    ("title menu", lambda r: r["mode"] == "menu"),
    ("play, no scroll, save or fire", lambda r: r["mode"] == "play" and r["scrolling"] == "0"
     and r["files_written"] == "0" and r["burning_shots"] == "0"),
    ("scrolling", lambda r: r["scrolling"] == "1"),
    ("saving a room or the game", lambda r: r["files_written"] != "0"),
    ("oil fire (burning shots)", lambda r: r["burning_shots"] != "0"),
    ("boss 4's lightning", lambda r: r["lightning"] == "1"),
]


def main():
    work, report_path, write_report, runs = sys.argv[1], sys.argv[2], sys.argv[3] == "1", int(sys.argv[4])
    results = []
    for n in range(1, runs + 1):
        path = os.path.join(work, "timedemo.%d.csv" % n)
        if not os.path.exists(path):
            continue
        rows = list(csv.DictReader(open(path)))
        for r in rows:
            r["ms"], r["cpu_ms"] = float(r["ms"]), float(r["cpu_ms"])
        text = open(os.path.join(work, "timedemo.%d.txt" % n)).read()
        ms = sorted(r["ms"] for r in rows)
        cpu = sorted(r["cpu_ms"] for r in rows)
        seconds = sum(ms) / 1000.0
        results.append({
            "run": n, "rows": rows, "ms": ms, "seconds": seconds,
            "p50": percentile(ms, 0.5), "p99": percentile(ms, 0.99), "max": ms[-1],
            "over": sum(1 for v in ms if v > MAX_GOAL_MS),
            "cpu_p99": percentile(cpu, 0.99), "cpu_over": sum(1 for v in cpu if v > MAX_GOAL_MS),
            "desync": "demo desync" in text,
        })
    lines = []
    out = lines.append
    if not results:
        out("No timedemo run finished.")
    else:
        # The run with the median p99 stands for all of them.
        typical = sorted(results, key=lambda r: r["p99"])[len(results) // 2]
        out("`quarnel --timedemo tests/winning_run.demo` in a scratch folder, %d runs, one after the other. "
            "Times are wall times of the whole frame (events, update, draw, buffer swap) from the game's own "
            "clock; the CPU time beside them is the process's, all threads (Mesa draws in threads of its own), "
            "which leaves out the time spent waiting for a core."
            % len(results))
        out("")
        out("| run | frames | seconds in frames | mean fps | p50 ms | p99 ms | max ms | frames over 16 ms "
            "| CPU p99 ms | frames over 16 ms of CPU | in step |")
        out("| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |")
        for r in results:
            out("| %d | %d | %.1f | %.0f | %.2f | %.2f | %.1f | %d | %.2f | %d | %s |"
                % (r["run"], len(r["ms"]), r["seconds"], len(r["ms"]) / r["seconds"], r["p50"], r["p99"],
                   r["max"], r["over"], r["cpu_p99"], r["cpu_over"], "no: desync" if r["desync"] else "yes"))
        out("")
        save_over = sum(1 for r in typical["rows"] if r["files_written"] != "0" and r["ms"] > MAX_GOAL_MS)
        out("| goal (run %d, the median p99) | figure | |" % typical["run"])
        out("| --- | --- | --- |")
        out("| p99 frame time at most %.0f ms | %.2f ms | %s |"
            % (P99_GOAL_MS, typical["p99"], "met" if typical["p99"] <= P99_GOAL_MS else "**not met**"))
        out("| no frame over %.0f ms, room saves included | %d frames over, %d of them saving; slowest %.1f ms | %s |"
            % (MAX_GOAL_MS, typical["over"], save_over, typical["max"],
               "met" if typical["over"] == 0 else "**not met**"))
        out("")
        out("By what the frame was doing (run %d; a frame can be of several kinds):" % typical["run"])
        out("")
        out("| frames | count | p50 ms | p99 ms | max ms | over 16 ms | mean CPU ms |")
        out("| --- | --- | --- | --- | --- | --- | --- |")
        for name, pred in KINDS:
            rows = [r for r in typical["rows"] if pred(r)]
            if not rows:
                continue
            ms = sorted(r["ms"] for r in rows)
            out("| %s | %d | %.2f | %.2f | %.1f | %d | %.2f |"
                % (name, len(rows), percentile(ms, 0.5), percentile(ms, 0.99), ms[-1],
                   sum(1 for v in ms if v > MAX_GOAL_MS), sum(r["cpu_ms"] for r in rows) / len(rows)))
        out("")
        out("The slowest frames of run %d:" % typical["run"])
        out("")
        out("| frame | wall ms | CPU ms | doing |")
        out("| --- | --- | --- | --- |")
        for r in sorted(typical["rows"], key=lambda r: -r["ms"])[:12]:
            out("| %s | %.1f | %.1f | %s |" % (r["frame"], r["ms"], r["cpu_ms"], doing(r)))
    body = "\n".join(lines)
    print()
    print(body)
    if not write_report:
        return
    text = open(report_path).read() if os.path.exists(report_path) else "# Performance\n"
    block = BEGIN + "\n" + body + "\n" + END
    if BEGIN in text and END in text:
        text = text[: text.index(BEGIN)] + block + text[text.index(END) + len(END):]
    else:
        text = text.rstrip("\n") + "\n\n" + block + "\n"
    with open(report_path, "w") as f:
        f.write(text)
    print("\nwrote the frame times into " + report_path)


if __name__ == "__main__":
    main()
