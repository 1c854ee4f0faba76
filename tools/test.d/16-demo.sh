#!/usr/bin/env bash
# The README's main job: tools/demo.sh runs the real executable as a render
# process under the host, and both directions must show in its output. What
# the executable does besides (cef.log, its command line) is the e2e suite's.
set -euo pipefail
cd "$(dirname "$0")/../.."
# The unit suite's build, so nothing is built twice.
export BRAMBLE_DEMO_PRESET=${BRAMBLE_DEMO_PRESET:-release}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
timeout 600 bash tools/demo.sh >"$out" 2>&1 || status=$?
cat "$out"

expect() {
  if ! grep -qF -- "$1" "$out"; then
    echo "demo: missing: $1"
    status=1
  fi
}
# Page to host, from the main frame and from the sub-frame (which arrives
# through the main frame).
expect 'TriggerClientEvent "ready" via frame 1 (main): 1 argument: string "main frame"'
expect 'TriggerClientEvent "ready" via frame 1 (main): 2 arguments: string "sub-frame"'
# Host to page and back: the host kit's answer and uCef.callFunction calls.
expect 'TriggerClientEvent "welcomed" via frame 1 (main)'
expect 'TriggerClientEvent "greeted" via frame 1 (main): 5 arguments: string "hello world from the main frame", double 42, bool true, null, list [double 0.30000000000000004, list [string "nested", double -0]]'
expect 'TriggerClientEvent "greeted" via frame 1 (main): 1 argument: string "hello world from the sub-frame"'
expect 'renderer exited with code 0'
if grep -q 'uncaught exception' "$out"; then
  echo "demo: a page threw"
  status=1
fi
exit $status
