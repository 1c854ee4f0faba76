#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test suite in
# tools/test.d/ in order. Exits non-zero if any suite fails.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
cd "$root"

bash "$here/install-deps.sh" || { echo "installing dependencies failed"; exit 1; }

passed=0
failed=0
failed_names=()
for suite in "$here"/test.d/*.sh; do
  name=$(basename "$suite" .sh)
  echo "=== $name"
  start=$(date +%s)
  if bash "$suite"; then
    passed=$((passed + 1))
    echo "=== $name: ok ($(( $(date +%s) - start ))s)"
  else
    failed=$((failed + 1))
    failed_names+=("$name")
    echo "=== $name: FAILED ($(( $(date +%s) - start ))s)"
  fi
done

[ $failed -gt 0 ] && echo "failed suites: ${failed_names[*]}"
echo "suites: $passed passed, $failed failed"
[ $failed -eq 0 ]
