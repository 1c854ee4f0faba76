#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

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
#   tools/demo.sh --serve=my-app.test:my_folder --url=https://my-app.test/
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
first_build=0
if [ ! -x "$build/demo/bramble_host" ]; then
  first_build=1
  started=$(date +%s)
  echo "building bramble_subprocess and bramble_host in build/$preset" \
       "(the first time only; it says how long it took)"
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
if [ $first_build -eq 1 ]; then
  echo "built in $(($(date +%s) - started)) s"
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

# The demo's pages, served as a CEF host serves its own: over https by a
# scheme handler factory per host name. The main page and its same-site
# sub-frame are app.test's, the cross-site sub-frame is widgets.example's
# (another registrable domain, so another render process); both names serve
# demo/pages.
pages=$root/demo/pages
"${host[@]}" --cwd="$work" --serve="app.test:$pages" \
  --serve="widgets.example:$pages" --url=https://app.test/ \
  --answer=ready:welcome \
  --call='main:{"method":"greet","args":["world",21]}' \
  --call='subframe1:{"method":"greet","args":["world"]}' \
  --call='cross-site:{"method":"greet","args":["world"]}'
