#!/usr/bin/env bash
# The README's main job: tools/demo.sh runs the real executable as a render
# process under the host, and both directions must show in its output. What
# the executable does besides (cef.log, its command line) is the e2e suite's.
# Then the demo with a user's own options: a bad one ends it at once, paths
# are the user's, and the renderer's cef.log stays out of the user's way.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
# The unit suite's build, so nothing is built twice.
export BRAMBLE_DEMO_PRESET=${BRAMBLE_DEMO_PRESET:-release}
out=$(mktemp)
user=$(mktemp -d)
trap 'rm -rf "$out" "$user"' EXIT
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

# Runs tools/demo.sh from the user's folder; its exit code in $code.
demo_from_user() {
  code=0
  (cd "$user" && timeout 120 bash "$root/tools/demo.sh" "$@") >"$out" 2>&1 ||
    code=$?
}
fail() {
  echo "demo $1"
  cat "$out"
  status=1
}

# A bad option ends the demo before the renderer starts: exit 2, one line.
for bad in --page=main:nope.js "--call=main:{\"method\":" --subframes=99; do
  start=$(date +%s)
  demo_from_user "$bad"
  if [ $code -ne 2 ] || [ "$(wc -l <"$out")" -ne 1 ] ||
     [ $(($(date +%s) - start)) -gt 10 ]; then
    fail "$bad: wanted exit 2 at once with one line, got exit $code:"
  fi
done
expect 'tools/demo.sh: --subframes takes a number from 0 to 64 (try --help)'

# --help names the command that was run.
demo_from_user --help
grep -q '^Usage: [^ ]*tools/demo.sh \[options\]$' "$out" ||
  fail "--help: wanted tools/demo.sh in its usage line:"

# The README's example, run from another folder: the page is the user's,
# and no cef.log lands in the user's folder or the repository.
had_log=0
[ -e cef.log ] && had_log=1
cat >"$user/my_page.js" <<'JS'
uCef.addEvent('hi', (n) => uCef.triggerEvent('hello', ['from my page', n]));
JS
demo_from_user --page=main:my_page.js --call='main:{"method":"hi","args":[1]}'
[ $code -eq 0 ] || fail "with the user's page: exit $code:"
expect 'TriggerClientEvent "hello" via frame 1 (main): 2 arguments: string "from my page", double 1'
renderer_dir="$root/build/$BRAMBLE_DEMO_PRESET/renderer"
expect "current directory $renderer_dir"
expect "$renderer_dir/cef.log: empty"
[ -e "$user/cef.log" ] && fail "left a cef.log in the user's folder:"
[ $had_log -eq 0 ] && [ -e cef.log ] && fail "left a cef.log in the repository:"
exit $status
