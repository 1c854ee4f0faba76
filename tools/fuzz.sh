#!/usr/bin/env bash
# A longer fuzz run of every target; records its figures (executions,
# coverage, findings) in bench/fuzz-run.json and the fuzzing section of
# bench/results.md.
#   tools/fuzz.sh <seconds per target> [jobs] [--update-seeds]
# jobs > 1 runs libFuzzer's fork mode with that many workers.
# --update-seeds merges what the run found into the committed seeds
# (fuzz/corpus/<target>), keeping only inputs that add coverage.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: tools/fuzz.sh <seconds per target> [jobs] [--update-seeds]}
jobs=1
update_seeds=0
for arg in "${@:2}"; do
  case "$arg" in
    --update-seeds) update_seeds=1 ;;
    *) jobs=$arg ;;
  esac
done

bash tools/install-deps.sh
bash fuzz/build.sh >/dev/null
run=build/fuzz/run-$(date +%Y%m%d-%H%M%S)
mkdir -p "$run"
extra=()
[ "$jobs" -gt 1 ] && extra=(-fork="$jobs" -ignore_crashes=0)

status=0
for target in value_conversion page_script; do
  echo "=== fuzz_$target: $seconds s, $jobs job(s)"
  bash fuzz/run_target.sh "$target" "$seconds" "$run/$target" "${extra[@]}" ||
    status=1
  if [ $update_seeds -eq 1 ]; then
    merged="$run/$target/merged"
    mkdir -p "$merged"
    build/fuzz/fuzz/fuzz_"$target" -merge=1 -handle_usr1=0 -handle_usr2=0 \
      -detect_leaks=0 "$merged" "fuzz/corpus/$target" "$run/$target/corpus" \
      >"$run/$target/merge.log" 2>&1
    rm -rf "fuzz/corpus/$target"
    mv "$merged" "fuzz/corpus/$target"
    echo "seeds of $target: $(ls "fuzz/corpus/$target" | wc -l) inputs"
  fi
done

python3 - "$run" "$seconds" "$jobs" <<'EOF'
import datetime, json, os, re, subprocess, sys

run, seconds, jobs = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
targets = []
for target in ("value_conversion", "page_script"):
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
json.dump(record, open("bench/fuzz-run.json", "w"), indent=2)
print(json.dumps(record, indent=2))
EOF
python3 bench/make_results.py --update-fuzz
exit $status
