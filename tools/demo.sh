#!/usr/bin/env bash
# The main job: builds the subprocess executable and the demo's CEF host
# application, then runs the host, which starts the executable as its render
# processes. A page with a same-site and a cross-site sub-frame registers
# callbacks with uCef.addEvent, the host delivers events to it with
# uCef.callFunction and a JSON call text, the pages answer with
# uCef.triggerEvent, and the host prints every TriggerClientEvent it gets.
#
# With arguments, they go to the host program instead of the sample's own
# (tools/demo.sh --help lists them), for example:
#   tools/demo.sh --page=main:my_page.js --call='main:{"method":"hi","args":[1]}'
#   tools/demo.sh --url=my_page.html
# Paths in them are read from the directory the command was run in.
set -euo pipefail
caller=$PWD
name=$0
cd "$(dirname "$0")/.."
root=$PWD
# A build tree of CMakePresets.json; the test suite passes its own.
preset=${BRAMBLE_DEMO_PRESET:-demo}
build=$root/build/$preset

bash tools/install-deps.sh
mkdir -p "$build"
if [ ! -x "$build/demo/bramble_host" ]; then
  echo "building bramble_subprocess and bramble_host in build/$preset" \
       "(about 35 s on two cores the first time)"
fi
# On a terminal the build shows its progress; elsewhere its log is shown
# only when it fails.
steps() {
  cmake --preset "$preset" >/dev/null &&
    cmake --build "$build" --target bramble_host bramble_subprocess
}
if [ -t 1 ]; then
  steps
elif ! steps >"$build/demo-build.log" 2>&1; then
  cat "$build/demo-build.log"
  exit 1
fi

host=("$build/demo/bramble_host" "--exe=$build/bramble_subprocess")
if [ $# -gt 0 ]; then
  # The host, and so its renderers, get a folder of their own for cef.log (a
  # --cwd among the arguments comes later and wins); the host prints it.
  renderer_dir=$build/renderer
  mkdir -p "$renderer_dir"
  cd "$caller"
  exec -a "$name" "${host[@]}" "--cwd=$renderer_dir" "$@"
fi

# The host and its renderers run in a directory of their own, whose cef.log
# holds text from an earlier run: the renderers empty it and write nothing.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "text from an earlier run" >"$work/cef.log"

# The main page. Its cross-site sub-frame names another host
# (pages.localhost, which file: URLs read from this machine as they read
# localhost), so its address is absolute and the page is written here.
pages=$root/demo/pages
cat >"$work/index.html" <<HTML
<!DOCTYPE html>
<title>The demo's main frame</title>
<script src="file://$pages/main.js"></script>
<iframe src="file://$pages/subframe.html"></iframe>
<iframe name="cross-site" src="file://pages.localhost$pages/cross_site.html"></iframe>
HTML

"${host[@]}" --cwd="$work" --url="file://$work/index.html" \
  --answer=ready:welcome \
  --call='main:{"method":"greet","args":["world",21]}' \
  --call='subframe1:{"method":"greet","args":["world"]}' \
  --call='cross-site:{"method":"greet","args":["world"]}'
