#!/usr/bin/env python3
"""Summarises the times the compiler launcher recorded during a build (`./dev buildtime`).

Each line of the log is "cpu wall output": the CPU seconds a compile or link used, its wall
seconds once it held a slot, and the file it wrote. Prints the totals, the ten slowest units and
the ten targets that cost the most CPU, so a regression shows after any build.
"""
import collections
import os
import sys


def target_of(output: str) -> str:
    # CMake writes objects to <dir>/CMakeFiles/<target>.dir/...; links name the binary itself.
    parts = output.split("/")
    for part in parts:
        if part.endswith(".dir"):
            return part[: -len(".dir")]
    return os.path.basename(output) or "?"


def main() -> int:
    if len(sys.argv) < 2:
        print("usage: build_times.py LOG [BUILD_DIR]", file=sys.stderr)
        return 2
    log, build = sys.argv[1], (sys.argv[2] if len(sys.argv) > 2 else "")
    compiles, links = [], []
    with open(log, encoding="utf-8", errors="replace") as f:
        for line in f:
            fields = line.rstrip("\n").split(" ", 2)
            if len(fields) < 2:
                continue
            try:
                cpu, wall = float(fields[0]), float(fields[1])
            except ValueError:
                continue
            output = fields[2] if len(fields) > 2 else ""
            if build and output.startswith(build + "/"):
                output = output[len(build) + 1 :]
            (compiles if output.endswith(".o") else links).append((cpu, wall, output))

    def total(rows):
        return sum(r[0] for r in rows), sum(r[1] for r in rows)

    ccpu, cwall = total(compiles)
    lcpu, lwall = total(links)
    print(f"compiles: {len(compiles):5d}  {ccpu:8.0f} CPU-s  {cwall:8.0f} wall-s")
    print(f"links:    {len(links):5d}  {lcpu:8.0f} CPU-s  {lwall:8.0f} wall-s")
    print(f"in all:          {ccpu + lcpu:8.0f} CPU-s (about {(ccpu + lcpu) / 120:.0f} min on 2 cores)")
    print("\nslowest units (CPU-s, wall-s):")
    for cpu, wall, output in sorted(compiles + links, reverse=True)[:10]:
        print(f"  {cpu:7.1f} {wall:7.1f}  {output}")
    by_target = collections.defaultdict(float)
    for cpu, _, output in compiles + links:
        by_target[target_of(output)] += cpu
    print("\ncostliest targets (CPU-s):")
    for target, cpu in sorted(by_target.items(), key=lambda kv: kv[1], reverse=True)[:10]:
        print(f"  {cpu:7.1f}  {target}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
