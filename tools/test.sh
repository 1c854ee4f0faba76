#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# Installs what is needed, then runs every test suite in tools/test.d/ in
# order and prints one line per suite. Each suite's whole output goes to
# build/test-logs/<suite>.log; a failed suite's line names its log and the
# log's last lines follow, so that the cause shows in CI's output too.
# Exits non-zero if any suite fails.
#   tools/test.sh [--verbose] [suite ...]
# --verbose prints everything as it comes (and still writes the logs);
# without it, a suite that runs longer than a minute prints a line every
# minute saying for how long (BRAMBLE_TEST_PROGRESS_SECONDS sets how often).
# Suites are named as in tools/test.d, with or without .sh, or by their
# number (30 for 30-script-v8); none means all.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
cd "$root"

usage="usage: tools/test.sh [--verbose] [suite ...]"

# Each suite's name and the first sentence of its script's header comment
# (the paragraph after the licence), cut to one line.
list_suites() {
  local suite
  for suite in "$here"/test.d/*.sh; do
    awk -v name="$(basename "$suite" .sh)" '
      /^#!/ || /^# (Copyright|Use of|found in)/ { next }
      /^#/ { sub(/^# ?/, ""); text = text (text == "" ? "" : " ") $0; seen = 1; next }
      seen { exit }
      END {
        if (match(text, /\. /)) text = substr(text, 1, RSTART)
        if (length(text) > 76) {
          text = substr(text, 1, 76)
          sub(/ [^ ]*$/, "", text)
          text = text "..."
        }
        printf "  %-20s %s\n", name, text
      }' "$suite"
  done
}

verbose=0
picked=()
for arg in "$@"; do
  case "$arg" in
    --verbose | -v) verbose=1 ;;
    --help | -h)
      echo "$usage"
      echo "Runs the suites named (by name or number), or all, in order:"
      list_suites
      exit 0 ;;
    -*) echo "unknown option $arg; $usage" >&2; exit 2 ;;
    *) picked+=("${arg%.sh}") ;;
  esac
done

suites=()
for suite in "$here"/test.d/*.sh; do
  name=$(basename "$suite" .sh)
  if [ ${#picked[@]} -eq 0 ]; then
    suites+=("$suite")
    continue
  fi
  for pick in "${picked[@]}"; do
    if [ "$pick" = "$name" ] || [ "$pick" = "${name%%-*}" ]; then
      suites+=("$suite")
      break
    fi
  done
done
for pick in "${picked[@]}"; do
  found=0
  for suite in "${suites[@]}"; do
    name=$(basename "$suite" .sh)
    { [ "$pick" = "$name" ] || [ "$pick" = "${name%%-*}" ]; } && found=1
  done
  [ $found -eq 1 ] ||
    { echo "no suite $pick in tools/test.d; its suites are:" >&2
      list_suites >&2
      exit 2; }
done

logs=build/test-logs
mkdir -p "$logs"
tail_lines=${BRAMBLE_TEST_TAIL_LINES:-60}
progress_seconds=${BRAMBLE_TEST_PROGRESS_SECONDS:-60}

# While a suite runs, a line now and then, so that a long one is not
# silent; each line, as the result line after it, starts with the suite's
# name. Ends when killed or when this script ends.
progress() {
  local name=$1 start=$2 next=$progress_seconds
  while kill -0 $$ 2>/dev/null; do
    sleep 1
    if [ $(($(date +%s) - start)) -ge "$next" ]; then
      printf 'still running, %d s\n%-24s ' "$next" "$name"
      next=$((next + progress_seconds))
    fi
  done
}

# Runs "$@" with its output in log $1 (and on the terminal with --verbose);
# prints one line with the result, and the log's tail when it failed.
run_logged() {
  local name=$1
  shift
  local log="$logs/$name.log"
  local start status
  start=$(date +%s)
  if [ $verbose -eq 1 ]; then
    echo "=== $name"
    "$@" </dev/null 2>&1 | tee "$log"
    status=${PIPESTATUS[0]}
  else
    printf '%-24s ' "$name"
    # The suite in the foreground, so that Ctrl-C reaches it.
    progress "$name" "$start" &
    local ticker=$!
    "$@" </dev/null >"$log" 2>&1
    status=$?
    kill "$ticker" 2>/dev/null
    { wait "$ticker"; } 2>/dev/null
  fi
  local took=$(( $(date +%s) - start ))
  [ $verbose -eq 1 ] && printf '=== %s: ' "$name"
  if [ "$status" -eq 0 ]; then
    echo "ok (${took}s)"
    return 0
  fi
  echo "FAILED (exit $status, ${took}s; log: $log)"
  if [ $verbose -eq 0 ]; then
    echo "--- last $tail_lines lines of $log:"
    tail -n "$tail_lines" "$log" | sed 's/^/  | /'
    echo "---"
  fi
  return 1
}

run_logged install-deps bash "$here/install-deps.sh" ||
  { echo "installing dependencies failed"; exit 1; }

passed=0
failed=0
failed_names=()
for suite in "${suites[@]}"; do
  name=$(basename "$suite" .sh)
  if run_logged "$name" bash "$suite"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    failed_names+=("$name")
  fi
done

[ $failed -gt 0 ] && echo "failed suites: ${failed_names[*]} (logs in $logs/)"
echo "suites: $passed passed, $failed failed"
[ $failed -eq 0 ]
