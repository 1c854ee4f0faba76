#!/usr/bin/env bash
# Brings build/bridge-contract/bridge_contract.json up to date, the
# contract of message/ as the compiler reads the headers
# (tools/bridge_contract/), and prints its path. The scripts that need the
# bridge's names or bounds read that file. Quiet unless the build fails;
# safe to run from several processes at once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$root/build/bridge-contract
log=$dir/build.log
mkdir -p "$dir"
exec 9>"$dir/.lock"
flock 9
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root/tools/bridge_contract" -B "$dir" -G Ninja >"$log" 2>&1 ||
    { cat "$log" >&2; echo "configuring $dir failed" >&2; exit 1; }
fi
cmake --build "$dir" >"$log" 2>&1 ||
  { cat "$log" >&2; echo "building $dir failed" >&2; exit 1; }
echo "$dir/bridge_contract.json"
