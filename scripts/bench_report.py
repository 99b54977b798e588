#!/usr/bin/env python3
"""Turns the figures scripts/bench.sh gathered into the report's tables.

    bench_report.py WORK REPORT WRITE CPU CORES MEMORY LOAD_BEFORE LOAD_AFTER

WORK holds the benchmarks' JSON output (play_update_bench.json,
play_draw_bench.json, startup_bench.json) and, when valgrind ran, the
callgrind_annotate listings (annotate.SCENE.self and annotate.SCENE.inclusive).
The tables are printed; with WRITE = 1 they also replace what stands between
the "bench.sh" markers of REPORT (docs/performance.md), the text around them
kept. The other arguments describe the machine.

Python 3 standard library only.
"""
import json
import os
import re
import sys

SCENES = ["new_game", "enemies", "oil_boss4", "transition"]
# Frames of play_update that callgrind counted per scene (bench.sh runs
# play_update_bench --profile SCENE 320).
PROFILED_FRAMES = 320.0
BEGIN = "<!-- bench.sh: results begin -->"
END = "<!-- bench.sh: results end -->"


def load(work, name):
    path = os.path.join(work, name + ".json")
    if not os.path.exists(path):
        return {"context": {}, "benchmarks": []}
    with open(path) as f:
        return json.load(f)


def by_scene(data, prefix):
    """The runs of one benchmark family, by scene, leaving out failed ones."""
    runs = {}
    for b in data["benchmarks"]:
        if b.get("error_occurred"):
            continue
        name = b["name"]
        if name.startswith(prefix):
            runs[name[len(prefix):].split("/")[0]] = b
    return runs


def verdict(ok):
    return "met" if ok else "**not met**"


def instructions_per_frame(work):
    """Instructions of play_update per frame, by scene, where valgrind ran."""
    counts = {}
    for s in SCENES:
        path = os.path.join(work, "annotate.%s.self" % s)
        if os.path.exists(path):
            text = open(path).read()
            m = re.search(r"^([\d,]+) \(100\.0%\)\s+PROGRAM TOTALS", text, re.M)
            if m:
                counts[s] = int(m.group(1).replace(",", "")) / PROFILED_FRAMES
    return counts


def machine(out, machine_args, update, draw):
    cpu_model, cores, memory, load_before, load_after = machine_args
    ctx = draw["context"] or update["context"]
    out("Measured on %s by `scripts/bench.sh`." % ctx.get("date", "an unknown date")[:10])
    out("")
    out("| machine | |")
    out("| --- | --- |")
    out("| CPU | %s |" % cpu_model)
    out("| cores | %s |" % cores)
    out("| memory | %s |" % memory)
    out("| OpenGL renderer | %s (%s, %s) |" % (draw["context"].get("gl_renderer", "not measured"),
                                             draw["context"].get("gl_vendor", "?"),
                                             draw["context"].get("gl_version", "?")))
    out("| X server | Xvfb, 24-bit screen; audio: SDL dummy driver |")
    out("| load average (1, 5, 15 min) | %s before, %s after |" % (load_before, load_after))
    out("")


def goals(out, up, dr, st):
    out("### Goals")
    out("")
    out("| goal | figure | limit | ratio to limit | |")
    out("| --- | --- | --- | --- | --- |")
    if up:
        worst = max(up, key=lambda s: up[s]["frame_us"])
        w = up[worst]
        out("| play_update of the worst scene (%s) under 2%% of the 16 ms frame | %.1f µs (%.3f%% of the frame) | 320 µs | %.3f | %s |"
            % (worst, w["frame_us"], w["budget_pct"], w["frame_us"] / 320.0, verdict(w["frame_us"] < 320.0)))
    if dr:
        worst = max(dr, key=lambda s: dr[s]["median_pair_ratio"])
        w = dr[worst]
        out("| play_draw of the worst scene (%s) under 3 bare frames | %.0f µs, bare frame %.0f µs | 3 × bare | %.2f × bare | %s |"
            % (worst, w["frame_us"], w["bare_us"], w["median_pair_ratio"], verdict(w["median_pair_ratio"] < 3.0)))
    if st:
        b = st[0]
        out("| start-up (start_up + first menu frame) under 1.5 bare windows | %.0f ms, bare window %.0f ms | 1.5 × bare | %.2f × bare | %s |"
            % (b["game_ms"], b["bare_ms"], b["median_pair_time_ratio"], verdict(b["median_pair_time_ratio"] < 1.5)))
        out("| resident memory after start-up under 1.5 bare windows | %.1f MiB, bare window %.1f MiB | 1.5 × bare | %.2f × bare | %s |"
            % (b["game_rss_kb"] / 1024, b["bare_rss_kb"] / 1024, b["rss_ratio"], verdict(b["rss_ratio"] < 1.5)))
        out("| peak resident memory (VmHWM) under 1.5 bare windows | %.1f MiB, bare window %.1f MiB | 1.5 × bare | %.2f × bare | %s |"
            % (b["game_hwm_kb"] / 1024, b["bare_hwm_kb"] / 1024, b["hwm_ratio"], verdict(b["hwm_ratio"] < 1.5)))
    out("")


def update_table(out, up, instructions):
    out("### play_update, per frame")
    out("")
    out("CPU time of the thread over windows of frames restored from a saved copy of the scene; the wall time beside it also counts waiting for a core on this shared machine. \"Slowest frame\" is the largest median wall time of a frame at one place of the window (the frame that writes a room file shows there).")
    out("")
    out("| scene | enemies in the room | shots | oil blobs | boss shots | CPU µs / frame | % of 16 ms | wall µs / frame | slowest frame, wall µs | allocations / frame | instructions / frame |")
    out("| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |")
    for s in SCENES:
        if s not in up:
            continue
        b = up[s]
        ins = "%.0f" % instructions[s] if s in instructions else "—"
        out("| %s | %d | %d | %d | %d | %.1f | %.3f | %.1f | %.0f | %.2f | %s |"
            % (s, b["enemies_in_room"], b["shots"], b["oil_blobs"], b["boss_shots"], b["frame_us"],
               b["budget_pct"], b["frame_wall_us"], b["slowest_frame_wall_us"], b["allocs_per_frame"], ins))
    out("")
    out("Scenes: " + "; ".join("**%s**: %s" % (s, up[s].get("label", "")) for s in SCENES if s in up) + ".")
    out("")


def draw_table(out, draw, dr):
    bare = [b for b in draw["benchmarks"] if b["name"].startswith("BM_bare_frame")]
    out("### play_draw, per frame")
    out("")
    out("Wall time (Mesa renders in threads of its own). Every iteration draws one bare frame (glClear and SDL_GL_SwapBuffers) and then one frame of the scene; the ratio is the median over these pairs, the ratio of the sums beside it.")
    out("")
    out("| scene | play_draw µs | bare frame µs | ratio to bare (median of pairs) | ratio of sums | goal |")
    out("| --- | --- | --- | --- | --- | --- |")
    if bare:
        out("| bare frame alone | — | %.0f | 1.00 | 1.00 | |" % bare[0]["frame_us"])
    for s in SCENES:
        if s not in dr:
            continue
        b = dr[s]
        out("| %s | %.0f | %.0f | %.2f | %.2f | %s |" % (s, b["frame_us"], b["bare_us"], b["median_pair_ratio"], b["ratio_to_bare"], verdict(b["median_pair_ratio"] < 3.0)))
    out("")


def startup_table(out, b):
    out("### Start-up and memory")
    out("")
    out("Each run is a fresh child process of the same program, %d runs of each, in pairs run back to back; times are taken inside the child, from before the work to after the first swap. The time ratio is the median over the pairs (the ratio of the means is %.2f)." % (b["iterations"], b["time_ratio"]))
    out("")
    out("| | game (start_up + first menu frame) | bare SDL window | ratio |")
    out("| --- | --- | --- | --- |")
    out("| work, ms (mean) | %.0f | %.0f | %.2f |" % (b["game_ms"], b["bare_ms"], b["median_pair_time_ratio"]))
    out("| whole process (fork to exit), ms | %.0f | %.0f | %.2f |" % (b["game_process_ms"], b["bare_process_ms"], b["game_process_ms"] / b["bare_process_ms"]))
    out("| VmRSS after the first frame, MiB | %.1f | %.1f | %.2f |" % (b["game_rss_kb"] / 1024, b["bare_rss_kb"] / 1024, b["rss_ratio"]))
    out("| VmHWM (peak), MiB | %.1f | %.1f | %.2f |" % (b["game_hwm_kb"] / 1024, b["bare_hwm_kb"] / 1024, b["hwm_ratio"]))
    out("")


# Frames of the profile run that are the harness, not the game.
NOT_THE_GAME = ("PROGRAM TOTALS", "below main", ":main ", "libc-start", "ld-linux", "profile(",
                "profiled_window")


def profile_table(out, work, instructions):
    """The functions under play_update of the scene that costs the most."""
    s = max(instructions, key=instructions.get)
    out("### Where play_update spends its instructions (%s, callgrind)" % s)
    out("")
    out("Inclusive instructions per frame of the functions of the game under play_update, from `callgrind_annotate --inclusive=yes`:")
    out("")
    out("| function | instructions / frame | share |")
    out("| --- | --- | --- |")
    text = open(os.path.join(work, "annotate.%s.inclusive" % s)).read()
    total = instructions[s] * PROFILED_FRAMES
    shown = 0
    for line in text.splitlines():
        m = re.match(r"^\s*([\d,]+) \(\s*([\d.]+)%\)\s+(\S.*)$", line)
        if not m:
            continue
        name = m.group(3)
        if any(part in name for part in NOT_THE_GAME):
            continue
        name = re.sub(r"\s*\[.*\]$", "", name).replace("???:", "")
        count = int(m.group(1).replace(",", ""))
        out("| `%s` | %.0f | %.1f%% |" % (name.replace("|", "\\|"), count / PROFILED_FRAMES, 100.0 * count / total))
        shown += 1
        if shown >= 14:
            break
    out("")


def report_body(work, machine_args):
    update = load(work, "play_update_bench")
    draw = load(work, "play_draw_bench")
    startup = load(work, "startup_bench")
    up = by_scene(update, "BM_play_update/")
    dr = by_scene(draw, "BM_play_draw/")
    st = [b for b in startup["benchmarks"]
          if b["name"].startswith("BM_start_up") and not b.get("error_occurred")]
    instructions = instructions_per_frame(work)

    lines = []
    out = lines.append
    machine(out, machine_args, update, draw)
    goals(out, up, dr, st)
    if up:
        update_table(out, up, instructions)
    if dr:
        draw_table(out, draw, dr)
    if st:
        startup_table(out, st[0])
    if instructions:
        profile_table(out, work, instructions)
    return "\n".join(lines)


def write_between_markers(report_path, body):
    block = BEGIN + "\n" + body + "\n" + END
    if os.path.exists(report_path):
        text = open(report_path).read()
    else:
        text = "# Performance\n\n" + BEGIN + "\n" + END + "\n"
    if BEGIN in text and END in text:
        text = text[: text.index(BEGIN)] + block + text[text.index(END) + len(END):]
    else:
        text = text.rstrip("\n") + "\n\n" + block + "\n"
    with open(report_path, "w") as f:
        f.write(text)


def main(argv):
    if len(argv) != 9:
        sys.stderr.write(__doc__)
        return 2
    work, report_path, write_report = argv[1], argv[2], argv[3] == "1"
    body = report_body(work, argv[4:9])
    print()
    print(body)
    if write_report:
        write_between_markers(report_path, body)
        print("\nwrote " + report_path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
