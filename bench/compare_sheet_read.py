#!/usr/bin/python3
"""Reads one .xlsx of 10^5 rows × 10 columns with our reader and with
openpyxl's read-only mode, and prints both times and their ratio.

    python3 bench/compare_sheet_read.py build/bench/sheet_read_bench [FILE]

The file (written by openpyxl when it does not exist; default
build/bench/sheet_read_bench.xlsx) holds nine columns of numbers and one of
texts. openpyxl reads every cell's value, as our reader does. Both times
are given as wall-clock and processor seconds: on a busy machine the
processor time is the fairer figure.
"""
import json
import os
import subprocess
import sys
import time

import openpyxl

ROWS, COLUMNS = 100000, 10


def write(path):
    book = openpyxl.Workbook(write_only=True)
    sheet = book.create_sheet("坐标")
    for row in range(1, ROWS + 1):
        sheet.append([row * 10.125 + col * 0.001 for col in range(1, COLUMNS)] +
                     [f"K{row // 1000}+{row % 1000} 左"])
    book.save(path)


def openpyxl_seconds(path, runs=3):
    """The best of a few runs: wall-clock and processor seconds."""
    best = None
    for _ in range(runs):
        start, start_cpu = time.perf_counter(), time.process_time()
        book = openpyxl.load_workbook(path, read_only=True)
        cells = sum(1 for row in book.active.iter_rows(values_only=True) for value in row if value is not None)
        book.close()
        elapsed = (time.perf_counter() - start, time.process_time() - start_cpu)
        best = elapsed if best is None else min(best, elapsed)
    return best, cells


def ours_seconds(program, path):
    env = dict(os.environ, SETOUT_SHEET_BENCH_FILE=path)
    out = subprocess.run([program, "--benchmark_filter=ReadXlsxSheet", "--benchmark_format=json",
                          "--benchmark_repetitions=5",
                          "--benchmark_report_aggregates_only=true"],
                         env=env, check=True, capture_output=True, text=True).stdout
    runs = json.loads(out)["benchmarks"]
    median = next(b for b in runs if b.get("aggregate_name") == "median")
    return (median["real_time"] / 1000.0, median["cpu_time"] / 1000.0), int(median["cells"])


def main():
    program = sys.argv[1]
    path = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(program), "sheet_read_bench.xlsx")
    if not os.path.exists(path):
        write(path)
    ours, our_cells = ours_seconds(program, path)
    theirs, their_cells = openpyxl_seconds(path)
    print(f"file: {path} ({os.path.getsize(path)} bytes)")
    print(f"setout ReadXlsxSheet: {ours[0]:.3f} s ({ours[1]:.3f} s processor), {our_cells} cells")
    print(f"openpyxl read-only:   {theirs[0]:.3f} s ({theirs[1]:.3f} s processor), {their_cells} cells")
    print(f"ratio: {theirs[0] / ours[0]:.1f}x wall-clock, {theirs[1] / ours[1]:.1f}x processor")


if __name__ == "__main__":
    main()
