#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Each kind's worksheet of this build beside the 加法 sheet of a reference
build (today's program, built from another checkout), at the same count:
the two bench_sheetkinds take turns, round after round, and each figure is
the median of all the rounds' medians.

  sheetkinds_against.py REFERENCE/bench_sheetkinds THIS/bench_sheetkinds [ROUNDS]
"""

import json
import statistics
import subprocess
import sys
import tempfile
from collections import defaultdict


def medians(program):
    """The median real time of each benchmark of one run, in ms."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run(
            [program, "--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true",
             "--benchmark_report_aggregates_only=true", f"--benchmark_out={out.name}",
             "--benchmark_out_format=json"],
            check=True, stdout=subprocess.DEVNULL)
        report = json.load(open(out.name, encoding="utf-8"))
    found = {}
    for run in report["benchmarks"]:
        if run.get("aggregate_name") == "median":
            name = run["run_name"].removesuffix("/real_time")
            found[name] = run["real_time"]
    return found


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    reference, this = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) == 4 else 3
    times = {reference: defaultdict(list), this: defaultdict(list)}
    for _ in range(rounds):
        for program in (reference, this):
            for name, time in medians(program).items():
                times[program][name].append(time)
    print(f"{'':34} {'ms':>7}  {'/ its own kind':>14}  {'/ reference 加法':>16}  target 1.0×")
    for name in sorted(times[this], key=lambda n: (int(n.rsplit("/", 1)[1]), n)):
        count = name.rsplit("/", 1)[1]
        mine = statistics.median(times[this][name])
        own = statistics.median(times[reference][name]) if name in times[reference] else None
        addition = statistics.median(times[reference][f"BM_Sheet/Addition/{count}"])
        own_text = f"{mine / own:.2f}×" if own else "-"
        print(f"{name:34} {mine:7.2f}  {own_text:>14}  {mine / addition:15.2f}×")


if __name__ == "__main__":
    main()
