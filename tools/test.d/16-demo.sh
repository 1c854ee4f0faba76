#!/usr/bin/env bash
# The README's main job: tools/demo.sh runs the demo's CEF host, which starts
# the real executable as its render processes, and both directions must show
# in its output, for the main frame, the same-site sub-frame (through the
# main frame) and the cross-site sub-frame (through its own frame). What the
# executable does besides (cef.log, its command line) is the e2e suite's.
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
# Page to host, from the main frame, the same-site sub-frame (through the
# main frame) and the cross-site sub-frame (through itself).
expect 'browser 1: frame 1 (main), frame 2 (subframe1), frame 3 (cross-site)'
expect 'TriggerClientEvent "ready" via frame 1 (main): 1 argument: string "main frame"'
expect 'TriggerClientEvent "ready" via frame 1 (main): 2 arguments: string "sub-frame", string "été 中文 😀"'
expect 'TriggerClientEvent "ready" via frame 3 (cross-site): 1 argument: string "cross-site sub-frame"'
# Host to page and back: the host kit's answers and uCef.callFunction calls.
expect 'TriggerClientEvent "welcomed" via frame 1 (main): 1 argument: string "the main frame got the welcome for sub-frame"'
expect 'TriggerClientEvent "welcomed" via frame 3 (cross-site): 1 argument: string "the cross-site sub-frame got the welcome for cross-site sub-frame"'
expect 'TriggerClientEvent "greeted" via frame 1 (main): 5 arguments: string "hello world from the main frame", double 42, bool true, null, list [double 0.30000000000000004, list [string "nested", double -0]]'
expect 'TriggerClientEvent "greeted" via frame 1 (main): 1 argument: string "hello world from the sub-frame"'
expect 'TriggerClientEvent "greeted" via frame 3 (cross-site): 1 argument: string "hello world from the cross-site sub-frame"'
# One render process per site, each as CEF launches it.
if [ "$(grep -c -- '--type=renderer' "$out")" -ne 2 ]; then
  echo "demo: wanted two render processes launched"
  status=1
fi
expect 'browser 1 closed'
if grep -q 'console error\|\[ERROR\|load error' "$out"; then
  echo "demo: a page threw, a load failed or a render process failed"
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
for bad in --page=main:nope.js "--call=main:{\"method\":" --renderer-arg=-- \
    --timeout=0; do
  start=$(date +%s)
  demo_from_user "$bad"
  if [ $code -ne 2 ] || [ "$(wc -l <"$out")" -ne 1 ] ||
     [ $(($(date +%s) - start)) -gt 10 ]; then
    fail "$bad: wanted exit 2 at once with one line, got exit $code:"
  fi
done
expect 'tools/demo.sh: --timeout takes a number of seconds from 1 to 3600 (try --help)'

# --help names the command that was run (its path may hold spaces).
demo_from_user --help
grep -q '^Usage: .*tools/demo.sh \[options\]$' "$out" ||
  fail "--help: wanted tools/demo.sh in its usage line:"

# The README's examples, run from another folder: the page is the user's,
# its uncaught exception reaches the host's console handler, and no cef.log
# lands in the user's folder or the repository.
had_log=0
[ -e cef.log ] && had_log=1
cat >"$user/my_page.js" <<'JS'
uCef.addEvent('hi', (n) => uCef.triggerEvent('hello', ['from my page', n]));
JS
demo_from_user --page=main:my_page.js --call='main:{"method":"hi","args":[1]}'
[ $code -eq 0 ] || fail "with the user's page: exit $code:"
expect 'TriggerClientEvent "hello" via frame 1 (main): 2 arguments: string "from my page", double 1'
# A subprocess that never starts as a renderer makes no browser, so no
# OnBeforeClose ends the loop: the timeout does, with exit 1.
demo_from_user --page=main:my_page.js --exe=/bin/true --timeout=1
[ $code -eq 1 ] || fail "with a renderer that does not start: exit $code:"
expect 'host: no browser opened in 1 s'
cat >"$user/my_page.html" <<'HTML'
<script src="my_page.js"></script>
<script>uCef.triggerEvent('inline', [1]); missing();</script>
HTML
demo_from_user --url=my_page.html --call='main:{"method":"hi","args":[2]}'
[ $code -eq 0 ] || fail "with the user's HTML page: exit $code:"
expect 'TriggerClientEvent "inline" via frame 1 (main): 1 argument: double 1'
expect 'console error: Uncaught ReferenceError: missing is not defined'
expect 'TriggerClientEvent "hello" via frame 1 (main): 2 arguments: string "from my page", double 2'
renderer_dir="$root/build/$BRAMBLE_DEMO_PRESET/renderer"
expect "current directory $renderer_dir"
expect "$renderer_dir/cef.log: empty"
[ -e "$user/cef.log" ] && fail "left a cef.log in the user's folder:"
[ $had_log -eq 0 ] && [ -e cef.log ] && fail "left a cef.log in the repository:"

# A sub-frame that does not load still settles (its error page runs the
# host's marker), so the demo ends at once, not at its timeout.
cat >"$user/with_missing.html" <<'HTML'
<script>uCef.triggerEvent('ready', []);</script>
<iframe src="missing.html"></iframe>
HTML
demo_from_user --url=with_missing.html --timeout=60
[ $code -eq 0 ] || fail "with a sub-frame that does not load: exit $code:"
expect 'load error in frame 2 (subframe1): net::ERR_FILE_NOT_FOUND'
expect 'TriggerClientEvent "ready" via frame 1 (main): 0 arguments'
grep -q 'did not settle' "$out" && fail "with a sub-frame that does not load:"
exit $status
