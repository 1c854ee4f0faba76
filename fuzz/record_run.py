#!/usr/bin/env python3
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

"""Records a fuzz run's figures in fuzz/fuzz-run.json and prints them.

  fuzz/record_run.py <run dir> <seconds per target> <jobs> <targets.txt>

The run directory holds one folder per target with libFuzzer's log and the
findings (fuzz/run_target.sh writes them; tools/fuzz.sh runs this after).
"""
import datetime, json, os, re, subprocess, sys

HERE = os.path.dirname(os.path.abspath(__file__))

run, seconds, jobs = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
# The build's list of targets (fuzz/build.sh), in the order they ran.
names = open(sys.argv[4]).read().split()
targets = []
for target in names:
    log = open(os.path.join(run, target, "log"), errors="replace").read()
    def last(pattern, default=0):
        found = re.findall(pattern, log)
        return int(found[-1]) if found else default
    # Plain mode ends with "#N DONE cov: C ft: F corp: K/...", fork mode
    # with "#N: cov: C ft: F corp: K exec/s: E".
    executions = last(r"stat::number_of_executed_units: *(\d+)") or \
        last(r"#(\d+):? +(?:DONE|cov)")
    findings = len(os.listdir(os.path.join(run, target, "findings")))
    targets.append({
        "target": "fuzz_" + target,
        "executions": executions,
        "exec_per_s": round(executions / seconds),
        "coverage": last(r"cov: (\d+)"),
        "features": last(r"ft: (\d+)"),
        "corpus": last(r"corp: (\d+)"),
        "findings": findings,
    })
record = {
    "seconds": seconds,
    "jobs": jobs,
    "date": datetime.datetime.now(datetime.timezone.utc).strftime(
        "%Y-%m-%d %H:%M UTC"),
    "commit": subprocess.run(["git", "rev-parse", "--short", "HEAD"],
                             capture_output=True, text=True).stdout.strip(),
    "targets": targets,
}
json.dump(record, open(os.path.join(HERE, "fuzz-run.json"), "w"), indent=2)
print(json.dumps(record, indent=2))
