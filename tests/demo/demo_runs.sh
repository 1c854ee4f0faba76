#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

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
# A page's console.log, as the host's OnConsoleMessage prints it.
expect 'console info: main frame ready at https://app.test/ (https://app.test/main.js:17)'
# Host to page and back: the host kit's answers and uCef.callFunction calls.
expect 'TriggerClientEvent "welcomed" via frame 1 (main): 1 argument: string "the main frame got the welcome for sub-frame"'
expect 'TriggerClientEvent "welcomed" via frame 3 (cross-site): 1 argument: string "the cross-site sub-frame got the welcome for cross-site sub-frame"'
expect 'TriggerClientEvent "greeted" via frame 1 (main): 5 arguments: string "hello world from the main frame", double 42, bool true, null, list [double 0.30000000000000004, list [string "nested", double -0]]'
expect 'TriggerClientEvent "greeted" via frame 1 (main): 1 argument: string "hello world from the sub-frame"'
expect 'TriggerClientEvent "greeted" via frame 3 (cross-site): 1 argument: string "hello world from the cross-site sub-frame"'
# The request layer: one request answered, one refused, one cancelled by
# the page, each with the frame that asked.
expect 'host: request "add" from frame 1 (main) answered: double 5'
expect 'TriggerClientEvent "request answered" via frame 1 (main): 1 argument: double 5'
expect 'TriggerClientEvent "request refused" via frame 1 (main): 3 arguments: string "failed", string "E_FORBIDDEN", string "the host does not let pages do that"'
expect 'host: request "slow" from frame 1 (main) cancelled by the page'
expect 'TriggerClientEvent "request cancelled" via frame 1 (main): 2 arguments: string "cancelled", string "the user moved on"'
if grep -q '__uCefHost\|request layer:' "$out"; then
  echo "demo: the request layer's own events, or its problems, were printed"
  status=1
fi
# One render process per site, each as CEF launches it.
if [ "$(grep -c -- '--type=renderer' "$out")" -ne 2 ]; then
  echo "demo: wanted two render processes launched"
  status=1
fi
expect 'browser 1 closed'
expect 'loaded frame 1 (main): HTTP status 200'
expect 'loaded frame 3 (cross-site): HTTP status 200'
if grep -q 'console error\|\[ERROR\|load error\|^host: .* still has' "$out"; then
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
# A value of the wrong shape says what was wanted instead.
while IFS='|' read -r bad said; do
  demo_from_user "$bad"
  [ $code -eq 2 ] || fail "$bad: wanted exit 2, got $code:"
  expect "$said"
done <<'CASES'
--call={"method":"ping"}|has no FRAME: for the main frame, --call=main:{"method":"ping"}
--serve=https://my-app.test:app|--serve takes HOST:DIR with no scheme, such as --serve=my-app.test:app
CASES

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
# A subprocess that never starts as a renderer makes no browser: the demo
# ends at once with exit 1, not at its timeout.
start=$(date +%s)
demo_from_user --page=main:my_page.js --exe=/bin/true --timeout=60
[ $code -eq 1 ] && [ $(($(date +%s) - start)) -le 10 ] ||
  fail "with a renderer that does not start: exit $code:"
expect 'host: no browser opened: its render process did not start'
# One that never answers is killed, and the demo ends within its timeout
# and the stand-in's 5 s wait for a renderer's answer.
printf '#!/bin/sh\nexec sleep 600\n' >"$user/silent.sh"
chmod +x "$user/silent.sh"
start=$(date +%s)
demo_from_user --page=main:my_page.js --exe=silent.sh --timeout=2
[ $code -eq 1 ] && [ $(($(date +%s) - start)) -le 15 ] ||
  fail "with a renderer that never answers: exit $code:"
expect 'killed: no hello from the renderer'
expect 'host: no browser opened: its render process did not start'
# A page busy for ever: the demo ends at its timeout, and CefShutdown kills
# the renderer that does not end instead of waiting on it.
cat >"$user/spin.js" <<'JS'
uCef.addEvent('spin', () => { for (;;) {} });
JS
start=$(date +%s)
demo_from_user --page=main:spin.js --call='main:{"method":"spin"}' --timeout=2
[ $code -eq 1 ] && [ $(($(date +%s) - start)) -le 15 ] ||
  fail "with a page that never settles: exit $code:"
expect 'host: the pages did not settle in 2 s'
expect 'killed: it did not end in the 1000 ms CefShutdown waits'
# The main frame's render process ending mid-page ends the demo at once
# (OnRenderProcessTerminated), not at its timeout: here a wrapper's child
# renderer crashes, and the wrapper exits with a code that is not 0.
cat >"$user/crashing.sh" <<SH
#!/bin/sh
"$root/build/$BRAMBLE_DEMO_PRESET/bramble_subprocess" "\$@" &
child=\$!
sleep 2
kill -SEGV \$child
wait \$child
SH
chmod +x "$user/crashing.sh"
start=$(date +%s)
demo_from_user --page=main:spin.js --call='main:{"method":"spin"}' \
  --exe=crashing.sh --timeout=60
[ $code -eq 1 ] && [ $(($(date +%s) - start)) -le 20 ] ||
  fail "with a render process that crashes: exit $code:"
expect "host: the main frame's render process ended with a non-zero exit code"
# A cross-site sub-frame's render process that crashes while its page
# still runs: the main frame's load ends all the same and its calls go.
cat >"$user/crash_second.sh" <<SH
#!/bin/sh
if [ -e "$user/launched" ]; then
  "$root/build/$BRAMBLE_DEMO_PRESET/bramble_subprocess" "\$@" &
  child=\$!
  sleep 2
  kill -SEGV \$child
  wait \$child
else
  touch "$user/launched"
  exec "$root/build/$BRAMBLE_DEMO_PRESET/bramble_subprocess" "\$@"
fi
SH
chmod +x "$user/crash_second.sh"
echo '<script>for (;;) {}</script>' >"$user/busy.html"
cat >"$user/with_cross_site.html" <<HTML
<script src="my_page.js"></script>
<iframe name="other" src="https://widgets.example/busy.html"></iframe>
HTML
rm -f "$user/launched"
start=$(date +%s)
# Served over https: a file: page's frames are all one site.
demo_from_user --serve=app.test:. --serve=widgets.example:. \
  --url=https://app.test/with_cross_site.html --exe=crash_second.sh \
  --call='main:{"method":"hi","args":[5]}' --timeout=60
[ $code -eq 0 ] && [ $(($(date +%s) - start)) -le 20 ] ||
  fail "with a cross-site render process that crashes: exit $code:"
expect 'TriggerClientEvent "hello" via frame 1 (main): 2 arguments: string "from my page", double 5'
expect 'the render process of https://widgets.example failed'
# A --call to a frame the page does not have: the other calls are delivered
# and their answers printed, then the error, and exit 1.
demo_from_user --page=main:my_page.js --call='main:{"method":"hi","args":[1]}' \
  --call='nope:{"method":"hi","args":[2]}' \
  --call='main:{"method":"hi","args":[3]}'
[ $code -eq 1 ] || fail "with a --call to no frame: exit $code:"
answers=$(grep -c 'TriggerClientEvent "hello"' "$out" || true)
last_answer=$(grep -n 'TriggerClientEvent "hello"' "$out" | tail -1 | cut -d: -f1 ||
  true)
error=$(grep -n '^host: the page has no frame named nope$' "$out" | cut -d: -f1 ||
  true)
if [ "$answers" -ne 2 ] || [ -z "$error" ] ||
   [ "$error" -le "${last_answer:-0}" ]; then
  fail "with a --call to no frame: wanted both answers, then the error:"
fi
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
# A committed one would pass the check above on every run.
tracked=$(git ls-files -- ':(glob)**/cef.log' 2>/dev/null || true)
if [ -n "$tracked" ]; then
  echo "demo: cef.log tracked in the repository: $tracked"
  status=1
fi

# A folder of the user's own, served under a name of theirs: its page and
# script come through the host's scheme handler, and a name nobody serves
# fails as it would with no network.
mkdir -p "$user/site"
cp "$user/my_page.js" "$user/site/my_page.js"
cat >"$user/site/index.html" <<'HTML'
<script src="my_page.js"></script>
<script>uCef.triggerEvent('served', []);</script>
<iframe src="https://nobody.example/"></iframe>
HTML
demo_from_user --serve=my-app.test:site --url=https://my-app.test/ \
  --call='main:{"method":"hi","args":[3]}'
[ $code -eq 0 ] || fail "with the user's served folder: exit $code:"
expect "serving $user/site at https://my-app.test/"
expect 'TriggerClientEvent "served" via frame 1 (main): 0 arguments'
expect 'TriggerClientEvent "hello" via frame 1 (main): 2 arguments: string "from my page", double 3'
expect 'load error in frame 2 (<!--framePath //<!--frame0-->-->): ERR_NAME_NOT_RESOLVED'

# A sub-frame that does not load still settles (its error page runs the
# host's marker), so the demo ends at once, not at its timeout.
cat >"$user/with_missing.html" <<'HTML'
<script>uCef.triggerEvent('ready', []);</script>
<iframe name="missing" src="missing.html"></iframe>
HTML
demo_from_user --url=with_missing.html --timeout=60
[ $code -eq 0 ] || fail "with a sub-frame that does not load: exit $code:"
expect 'load error in frame 2 (missing): ERR_FILE_NOT_FOUND'
expect 'TriggerClientEvent "ready" via frame 1 (main): 0 arguments'
grep -q 'did not settle' "$out" && fail "with a sub-frame that does not load:"
# A --call to it says it was not delivered, and the demo exits 1.
demo_from_user --url=with_missing.html --call='missing:{"method":"hi"}'
[ $code -eq 1 ] || fail "with a --call to a sub-frame that did not load:"
expect '   not delivered: its document did not load (ERR_FILE_NOT_FOUND)'
expect 'host: a --call to frame 2 (missing) was not delivered: its document did not load'

# A page cannot end the demo early by raising its settle marker: the
# marker's name is only the page's own event, and the calls still go.
cat >"$user/forge.html" <<'HTML'
<script src="my_page.js"></script>
<script>
client.TriggerEvent('bramble-demo:settled');
uCef.triggerEvent('bramble-demo:settled', ['guess']);
</script>
HTML
demo_from_user --url=forge.html --call='main:{"method":"hi","args":[4]}'
[ $code -eq 0 ] || fail "with a page that raises the settle marker: exit $code:"
expect 'TriggerClientEvent "hello" via frame 1 (main): 2 arguments: string "from my page", double 4'
expect 'TriggerClientEvent "bramble-demo:settled" via frame 1 (main): 1 argument: string "guess"'

# Text from a page is escaped as event text is, so a page cannot print a
# line that looks like an event it never sent: its console messages, URLs
# and frame names.
cat >"$user/forge_lines.html" <<'HTML'
<iframe name="x
TriggerClientEvent named via frame 1 (main): 0 arguments" src="data:text/html,"></iframe>
<script>throw "x\nTriggerClientEvent \"thrown\" via frame 1 (main): 0 arguments";</script>
HTML
demo_from_user --url=forge_lines.html
if grep -q '^TriggerClientEvent \(named\|"thrown"\)' "$out"; then
  fail "with page text that holds line breaks: a forged line:"
fi
expect 'x\u000aTriggerClientEvent "thrown" via frame 1 (main): 0 arguments'
expect 'x\u000aTriggerClientEvent named via frame 1 (main): 0 arguments'

# As many iframes as Blink makes are sub-frames; 65 once were refused.
{
  echo "<script>uCef.triggerEvent('ready', []);</script>"
  for i in $(seq 65); do echo '<iframe src="data:text/html,"></iframe>'; done
} >"$user/many_frames.html"
start=$(date +%s)
demo_from_user --url=many_frames.html --timeout=60
[ $code -eq 0 ] && [ $(($(date +%s) - start)) -le 30 ] ||
  fail "with 65 iframes: exit $code:"
expect 'frame 66 (<!--framePath //<!--frame64-->-->)'

# Timers the pages set are waited for, within the timeout: every event
# arrives, from a page made of files, from served frames of two sites, and
# from a chain of timers that call's callback starts.
cat >"$user/timers.js" <<'JS'
for (const ms of [10, 100, 1000]) setTimeout(() => uCef.triggerEvent('tick', [ms]), ms);
uCef.addEvent('chain', () => setTimeout(() =>
    setTimeout(() => uCef.triggerEvent('chained', []), 300), 300));
JS
demo_from_user --page=main:timers.js --call='main:{"method":"chain"}'
[ $code -eq 0 ] || fail "with timers: exit $code:"
for ms in 10 100 1000; do
  expect "TriggerClientEvent \"tick\" via frame 1 (main): 1 argument: double $ms"
done
expect 'TriggerClientEvent "chained" via frame 1 (main): 0 arguments'
mkdir -p "$user/two"
cat >"$user/two/index.html" <<'HTML'
<!DOCTYPE html>
<script>setTimeout(() => uCef.triggerEvent('main late', []), 50);</script>
<iframe src="https://widgets.example/widget.html"></iframe>
HTML
cat >"$user/two/widget.html" <<'HTML'
<script>setTimeout(() => uCef.triggerEvent('widget late', []), 20);</script>
HTML
demo_from_user --serve=app.test:two --serve=widgets.example:two \
  --url=https://app.test/
[ $code -eq 0 ] || fail "with timers in two sites: exit $code:"
expect 'TriggerClientEvent "main late" via frame 1 (main): 0 arguments'
# An unnamed frame is named by the browser process as Blink's renderer of
# its parent named it, in another site's renderer too.
expect 'TriggerClientEvent "widget late" via frame 2 (<!--framePath //<!--frame0-->-->): 0 arguments'
# What it could not wait for, it says: a timer past the timeout (after the
# timeout's own line), an interval, which never ends and so holds nothing,
# and the timers of a page it does not serve.
# <script>|<timeout>|<exit code>|<line>
while IFS='|' read -r script seconds wanted said; do
  echo "$script" >"$user/left.js"
  demo_from_user --page=main:left.js --timeout="$seconds"
  [ $code -eq "$wanted" ] || fail "with $script: exit $code:"
  expect "$said"
done <<'CASES'
setTimeout(() => {}, 60000);|2|1|host: the pages did not settle in 2 s
setTimeout(() => {}, 60000);|2|1|host: frame 1 (main) still has 1 timer(s) pending
setInterval(() => {}, 50);|20|0|host: frame 1 (main) still has 1 setInterval timer(s) running, which were not waited for
CASES
echo '<script>setTimeout(() => {}, 10);</script>' >"$user/file_timer.html"
demo_from_user --url=file_timer.html
expect 'host: frame 1 (main) set 1 timer(s) before the host could watch them'

# Every load prints its HTTP status; a missing main page fails the run, and
# a missing sub-frame page takes no call.
mkdir -p "$user/missing"
echo '<iframe name="w" src="nope.html"></iframe>' >"$user/missing/index.html"
demo_from_user --serve=my-app.test:missing --url=https://my-app.test/nope.html
[ $code -eq 1 ] || fail "with a missing main page: exit $code:"
expect 'loaded frame 1 (main): HTTP status 404'
expect 'host: the page https://my-app.test/nope.html answered HTTP status 404'
demo_from_user --serve=my-app.test:missing --url=https://my-app.test/ \
  --call='w:{"method":"hi"}'
[ $code -eq 1 ] || fail "with a missing sub-frame page: exit $code:"
expect 'loaded frame 2 (w): HTTP status 404'
expect '   not delivered: its document did not load (HTTP status 404)'

# The page guide's request example, as printed, against the demo's
# handlers; the layer is in the page before the calls.
awk '/^## Requests that get answers/ { on = 1 }
     on && /^```js$/ { code = 1; next }
     code && /^```$/ { exit }
     code { print }' "$root/docs/page-authors.md" >"$user/ask.js"
grep -q "uCefHost.request('add'" "$user/ask.js" ||
  fail "no request example in docs/page-authors.md:"
demo_from_user --page=main:ask.js --call='main:{"method":"sum","args":[2,3]}'
[ $code -eq 0 ] || fail "with the page guide's request example: exit $code:"
expect 'host: request "add" from frame 1 (main) answered: double 5'
expect 'TriggerClientEvent "sum is" via frame 1 (main): 1 argument: double 5'
expect 'host: request "format-disk" from frame 1 (main) refused: E_FORBIDDEN'
expect 'console error: E_FORBIDDEN the host does not let pages do that'
expect '   request layer: unknown event: "moved" via frame 1 (main): no handler registered'
cat >"$user/unknown.js" <<'JS'
uCef.addEvent('ask', () => uCefHost.request('xyz').catch(
    (e) => uCef.triggerEvent('refused', [e.code])));
JS
demo_from_user --page=main:unknown.js --call='main:{"method":"ask"}'
expect '   request layer: no handler: "xyz" via frame 1 (main): no handler registered'
expect 'TriggerClientEvent "refused" via frame 1 (main): 1 argument: string "no-handler"'

# A rejection nothing handles reaches the console, as in Chromium.
cat >"$user/reject.js" <<'JS'
Promise.reject('oops');
uCef.addEvent('go', async () => { throw new TypeError('in a callback'); });
JS
demo_from_user --page=main:reject.js --call='main:{"method":"go"}'
expect 'console error: Uncaught (in promise) oops'
expect 'console error: Uncaught (in promise) TypeError: in a callback'
exit $status
