#!/usr/bin/env bash
# The project in a CEF host's own build, over the stand-in laid out as a CEF
# binary distribution (tests/host_build/cef_distribution, with libcef.so
# built from the stand-in): a host tree that has loaded CEF takes the
# repository as a subdirectory; the repository builds on its own with
# CEF_ROOT in the environment and installs; the host finds that install as a
# package; the host compiles copies of the kit's sources. Each host links
# and runs the kit's host example, and docs/building-for-hosts.md shows each way's CMake
# as the host tree has it. A CEF_ROOT that is no distribution stops
# configure; the Microsoft compiler's exception and RTTI switches are
# dropped under every generator.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
out=$root/build/host-builds
rm -rf "$out"
mkdir -p "$out"
fail() { echo "FAILED: $*"; exit 1; }
# CMake wraps a message at its own width, so where a line breaks depends on
# the paths it names: match with the log's whitespace folded.
log_says() { # <log> <text>
  tr -s '[:space:]' ' ' <"$1" | grep -qF -- "$2"
}
configure() { # <log> <cmake arguments...>
  local log=$1
  shift
  cmake -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >"$log" 2>&1 ||
    { cat "$log"; fail "configure: $*"; }
}

# The distribution: CEF's layout, the stand-in's headers and a libcef.so of
# the stand-in (no script engine: nothing runs a page here).
dist=$out/cef_binary_stand-in
cp -r tests/host_build/cef_distribution "$dist"
cp -r cefsim/include "$dist/include"
echo '#define CEF_VERSION "108.4.13+stand-in"' >"$dist/include/cef_version.h"
mkdir -p "$dist/Release" "$dist/Resources"
echo pak >"$dist/Resources/resources.pak"
configure "$out/libcef.log" -S . -B "$out/libcef" -DCEFSIM_ENGINE=NONE \
  -DBRAMBLE_TESTS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON
cmake --build "$out/libcef" -j6 --target cefsim >>"$out/libcef.log" 2>&1 ||
  { cat "$out/libcef.log"; fail "building the stand-in"; }
# Named libcef.so, as Chromium's build names it: the executables then
# record that name and the loader looks for it on their rpath.
g++ -shared -o "$dist/Release/libcef.so" -Wl,-soname,libcef.so \
  -Wl,--whole-archive \
  "$out/libcef/cefsim/libcefsim.a" "$out/libcef/cefsim/libcefsim_channel.a" \
  "$out/libcef/cefsim/libcefsim_common.a" -Wl,--no-whole-archive -pthread

# Runs a host's example_host and checks that the example's problem handler
# logged the event no handler took.
run_host() { # <executable>
  local log
  log=$("$1" 2>&1) || fail "$1 exited non-zero: $log"
  [[ $log == *"[WARNING:host_client.h("*")] party: no handler registered"* ]] ||
    fail "$1 logged \"$log\""
  echo "$1 ran and logged the unknown event"
}

# A host's source tree: the fixture, with the project in third_party/bramble
# as <how> has it.
host_tree() { # <folder> <how>
  cp -r tests/host_build/host "$1"
  mkdir -p "$1/third_party"
  case $2 in
    subdirectory) ln -s "$root" "$1/third_party/bramble" ;;
    sources)
      mkdir -p "$1/third_party/bramble/hostkit" "$1/third_party/bramble/message"
      cp hostkit/*.h hostkit/*.cc "$1/third_party/bramble/hostkit/"
      cp message/*.h "$1/third_party/bramble/message/"
      ;;
  esac
}
host_configure() { # <how> <cmake arguments...>
  local how=$1
  shift
  host_tree "$out/$how-src" "$how"
  configure "$out/$how.log" -S "$out/$how-src" -B "$out/$how" \
    -DCEF_ROOT="$dist" -DBRAMBLE_AS="$how" \
    -DBRAMBLE_EXAMPLE_DIR="$root/hostkit/examples" "$@"
}

# 0. The host builds guide's CMake is the host tree's.
python3 - tests/host_build/host/CMakeLists.txt docs/building-for-hosts.md <<'PY' ||
import re, sys, textwrap
fixture, readme = (open(p, encoding="utf-8").read() for p in sys.argv[1:])
blocks = re.findall(r"^ *# README: (.+)\n((?:.*\n)*?) *# end\n", fixture, re.M)
# The guide's CMake blocks, list items' indentation taken off.
printed = [textwrap.dedent(body) for _, body in
           re.findall(r"^( *)```cmake\n((?:.*\n)*?)\1```\n", readme, re.M)]
missing = [name for name, body in blocks
           if textwrap.dedent(body) not in printed]
if len(blocks) != 5 or missing:
    sys.exit(f"{len(blocks)} blocks; not in the guide as they are: {missing}")
PY
  fail "docs/building-for-hosts.md and tests/host_build/host/CMakeLists.txt differ"
echo "docs/building-for-hosts.md shows the host tree's CMake for each way"

# The copied-sources way lists every source of the kit.
listed=$(grep -o 'hostkit/[a-z_]*\.cc' tests/host_build/host/CMakeLists.txt | sort)
present=$(ls hostkit/*.cc | sort)
[ "$listed" = "$present" ] ||
  fail "the copied-sources way lists $listed; hostkit/ has $present"

# 1. As a subdirectory of a host tree that loaded CEF and declared libcef_lib.
host=$out/subdirectory
host_configure subdirectory -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
prints=$(grep -c "CEF CONFIGURATION SETTINGS" "$out/subdirectory.log" || true)
[ "$prints" = 1 ] || fail "CEF's configuration printed $prints times"
cmake --build "$host" -j6 >"$out/subdirectory-build.log" 2>&1 ||
  { cat "$out/subdirectory-build.log"; fail "building the host tree"; }
[ -x "$host/Release/bramble_subprocess" ] ||
  fail "bramble_subprocess is not beside the host's executable"
copies=$(find "$host/third_party" -name libcef.so -o -name resources.pak)
[ -z "$copies" ] || fail "CEF's files copied into the project's folder: $copies"
[ ! -e "$host/third_party/bramble/hostkit/tests" ] || fail "tests configured"
python3 - "$host/compile_commands.json" "$out/subdirectory-src/third_party/bramble" "$root" <<'PY' ||
import json, shlex, sys
commands, roots = json.load(open(sys.argv[1])), sys.argv[2:]
def arguments(name):
    entry = next(c for c in commands if c["file"].endswith(name))
    return shlex.split(entry["command"])
# CEF's flags once each, as the host has them; no exceptions anywhere.
for name in ("app/bramble_app.cc", "hostkit/client_event_dispatcher.cc"):
    args = arguments(name)
    for flag in ("-fno-rtti", "-fno-exceptions", "-fvisibility=hidden"):
        if args.count(flag) != 1:
            sys.exit(f"{name}: {flag} {args.count(flag)} times")
# The host sees the kit's headers and nothing else of the tree.
host_args = arguments("host_main.cc")
for arg in host_args:
    if arg.rstrip("/") in ["-I" + root for root in roots]:
        sys.exit("the repository's root is on the host's include path")
PY
  fail "compile lines"
run_host "$host/Release/example_host"
# Started from another folder without --type, as a browser process would
# be, it
# loads the libcef.so beside it and returns -1 at once.
status=0
mkdir -p "$out/elsewhere"
(cd "$out/elsewhere" && "$host/Release/bramble_subprocess") || status=$?
[ $status = 255 ] || fail "bramble_subprocess without --type returned $status"
echo "bramble_subprocess loads the libcef.so beside it"

# 2. On its own, with CEF_ROOT only in the environment, then installed.
own=$out/own
prefix=$out/prefix
CEF_ROOT=$dist configure "$out/own.log" -S . -B "$own" \
  -DCMAKE_INSTALL_PREFIX="$prefix"
log_says "$out/own.log" "CEF CONFIGURATION SETTINGS" ||
  fail "CEF_ROOT in the environment did not select the distribution"
cmake --build "$own" -j6 >"$out/own-build.log" 2>&1 ||
  { cat "$out/own-build.log"; fail "building with CEF_ROOT"; }
cmake --install "$own" >"$out/install.log" 2>&1 ||
  { cat "$out/install.log"; fail "cmake --install"; }
for file in bin/bramble_subprocess lib/libbramble_hostkit.a \
  include/hostkit/client_event_dispatcher.h \
  include/message/trigger_client_event.h include/message/bounds.h \
  lib/cmake/bramble/bramble-config.cmake; do
  [ -e "$prefix/$file" ] || fail "not installed: $file"
done
echo "installed: bramble_subprocess, the kit, its headers and its package"

# 3. The host finding that install as a package.
host=$out/package
host_configure package -DCMAKE_PREFIX_PATH="$prefix"
cmake --build "$host" -j6 >"$out/package-build.log" 2>&1 ||
  { cat "$out/package-build.log"; fail "building against the package"; }
run_host "$host/Release/example_host"

# 3b. The host compiling copies of the kit's sources.
host=$out/sources
host_configure sources
cmake --build "$host" -j6 >"$out/sources-build.log" 2>&1 ||
  { cat "$out/sources-build.log"; fail "building the copied sources"; }
run_host "$host/Release/example_host"

# 4. A CEF_ROOT, given either way, that holds no distribution.
for how in variable environment; do
  if [ $how = variable ]; then
    args=(-DCEF_ROOT="$out/nowhere")
  else
    args=()
    export CEF_ROOT=$out/nowhere
  fi
  if cmake -S . -B "$out/wrong-$how" "${args[@]}" >"$out/wrong.log" 2>&1; then
    fail "configure went on with CEF_ROOT ($how) naming no distribution"
  fi
  log_says "$out/wrong.log" "which is no CEF binary distribution" ||
    { cat "$out/wrong.log"; fail "no reason given for a wrong CEF_ROOT"; }
  unset CEF_ROOT
done
echo "a CEF_ROOT naming no distribution stops configure, as variable or environment"

# 4b. A host that loaded CEF but never added its wrapper: configure says so.
mkdir -p "$out/no-wrapper-src"
cat >"$out/no-wrapper-src/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.19)
project(no_wrapper C CXX)
list(APPEND CMAKE_MODULE_PATH "$dist/cmake")
find_package(CEF REQUIRED)
add_subdirectory("$root" bramble)
CMAKE
if cmake -S "$out/no-wrapper-src" -B "$out/no-wrapper" -DCEF_ROOT="$dist" \
  >"$out/no-wrapper.log" 2>&1; then
  fail "configure went on without libcef_dll_wrapper"
fi
log_says "$out/no-wrapper.log" "the tree has no such target" ||
  { cat "$out/no-wrapper.log"; fail "no reason given for a missing wrapper"; }
echo "a host tree without CEF's wrapper target stops configure"

# 5. CMake's default Microsoft flags, as the Visual Studio generators keep
# them, lose what turns exceptions and RTTI on.
cmake -DMODULE="$root/cmake/msvc_cef_flags.cmake" \
  -P tests/host_build/msvc_flags_test.cmake
