#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# The project in a CEF host's own build, over the stand-in laid out as a CEF
# binary distribution by tools/try-host-build.sh (tests/host_build/
# cef_distribution, with libcef.so built from the stand-in), whose own run
# installs against it too: a host tree that has loaded CEF takes the
# repository as a subdirectory; the host guide's build and install commands run
# as printed in a copy of the tracked tree; the host finds that install as a
# package (version 1.0, the subprocess copied beside it), which refuses
# another CEF release, a missing wrapper target and unknown components; the
# host compiles copies of the kit's sources. Each host links and runs the
# kit's host example, and docs/building-for-hosts.md shows each way's CMake as the host
# tree has it. A CEF_ROOT that is no distribution stops configure; a
# stand-in build says it installs nothing; the Microsoft compiler's
# exception and RTTI switches are dropped under every generator.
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
# the stand-in, as a host developer lays it out to try the route, and the
# install against it (checked in 2a). One run builds the stand-in once.
bash tools/try-host-build.sh --work="$out" --prefix="$out/try-prefix" \
  >"$out/try.log" 2>&1 || { cat "$out/try.log"; fail "tools/try-host-build.sh"; }
dist=$out/cef_binary_stand-in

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
blocks = re.findall(r"^ *# guide: (.+)\n((?:.*\n)*?) *# end\n", fixture, re.M)
# The guide's CMake blocks, list items' indentation taken off.
printed = [textwrap.dedent(body) for _, body in
           re.findall(r"^( *)```cmake\n((?:.*\n)*?)\1```\n", readme, re.M)]
missing = [name for name, body in blocks
           if textwrap.dedent(body) not in printed]
if len(blocks) != 6 or missing:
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

# 2. The host guide's commands for Linux, as printed but for the two paths
# they leave to the reader, in a copy of what a clone holds (the files git
# tracks or would), so nothing built before helps.
clone=$out/clone
prefix=$out/prefix
mkdir -p "$clone"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$clone"
else
  tar --exclude=./build --exclude=./node_modules -cf - . | tar -xf - -C "$clone"
fi
python3 - docs/building-for-hosts.md "$dist" "$prefix" >"$out/commands.sh" <<'PY' ||
import re, shlex, sys
readme, dist, prefix = sys.argv[1:]
text = open(readme, encoding="utf-8").read()
block = next(b for b in re.findall(r"^```\n((?:.*\n)*?)```\n", text, re.M)
             if "_linux64" in b)
# The block's last paragraph: configure, build, install.
lines = block.strip().split("\n\n")[-1].splitlines()
placeholders = {"/path/to/cef_binary_108..._linux64": dist,
                "/path/to/prefix": prefix}
for placeholder in placeholders:
    if sum(placeholder in line for line in lines) != 1:
        sys.exit(f"the host guide's Linux commands name {placeholder} not once")
if [line.split()[:2] for line in lines] != [["cmake", "-S"],
                                           ["cmake", "--build"],
                                           ["cmake", "--install"]]:
    sys.exit(f"the host guide's Linux commands are not configure, build, install: {lines}")
for line in lines:
    for placeholder, path in placeholders.items():
        # Quoted: a checkout's path may hold spaces.
        line = line.replace(placeholder, shlex.quote(path))
    print(line)
PY
  fail "the host guide's Linux commands"
# Ninja's parallelism, which the printed build line leaves to it.
(cd "$clone" && CMAKE_BUILD_PARALLEL_LEVEL=6 bash -e "$out/commands.sh") \
  >"$out/printed.log" 2>&1 ||
  { cat "$out/printed.log"; fail "the host guide's commands, as printed"; }
for file in bin/bramble_subprocess lib/libbramble_hostkit.a \
  include/hostkit/client_event_dispatcher.h \
  include/hostkit/examples/host_client.h \
  include/hostkit/examples/request_client.h \
  include/message/trigger_client_event.h include/message/bounds.h \
  lib/cmake/bramble/bramble-config.cmake \
  lib/cmake/bramble/bramble-config-version.cmake \
  lib/cmake/bramble/bramble_copy_subprocess.cmake; do
  [ -e "$prefix/$file" ] || fail "not installed: $file"
done
echo "the host guide's commands build and install the subprocess, the kit, its headers and its package"

# 2a. The tool a host developer runs to try the route did the same.
for file in bin/bramble_subprocess lib/cmake/bramble/bramble-config.cmake; do
  [ -e "$out/try-prefix/$file" ] ||
    { cat "$out/try.log"; fail "tools/try-host-build.sh did not install $file"; }
done
grep -qF "  bin/bramble_subprocess" "$out/try.log" ||
  { cat "$out/try.log"; fail "tools/try-host-build.sh did not list the install"; }
echo "tools/try-host-build.sh lays out the stand-in and installs against it"

# 2b. CEF_ROOT only in the environment selects the distribution too.
CEF_ROOT=$dist configure "$out/own.log" -S . -B "$out/own"
log_says "$out/own.log" "CEF CONFIGURATION SETTINGS" ||
  fail "CEF_ROOT in the environment did not select the distribution"

# 2c. Over the stand-in there is nothing to install, and both configure and
# install say so.
stand_in_says="over the CEF stand-in, cmake --install installs nothing; configure with CEF_ROOT"
log_says "$out/libcef.log" "$stand_in_says" ||
  { cat "$out/libcef.log"; fail "the stand-in's configure is silent on install"; }
cmake --install "$out/libcef" --prefix "$out/stand-in-prefix" \
  >"$out/stand-in-install.log" 2>&1 ||
  { cat "$out/stand-in-install.log"; fail "cmake --install over the stand-in"; }
log_says "$out/stand-in-install.log" "$stand_in_says" ||
  { cat "$out/stand-in-install.log"; fail "the stand-in's install is silent"; }
[ -z "$(find "$out/stand-in-prefix" -type f 2>/dev/null)" ] ||
  fail "the stand-in's install installed files"
echo "over the stand-in, configure and install say that nothing is installed"

# 3. The host finding that install as a package, with the subprocess copied
# beside its executable by the package's function.
host=$out/package
host_configure package -DCMAKE_PREFIX_PATH="$prefix"
cmake --build "$host" -j6 >"$out/package-build.log" 2>&1 ||
  { cat "$out/package-build.log"; fail "building against the package"; }
run_host "$host/Release/example_host"
status=0
(cd "$out/elsewhere" && "$host/Release/bramble_subprocess") || status=$?
[ $status = 255 ] ||
  fail "the package's bramble_subprocess beside the host returned $status"
echo "bramble_copy_subprocess put a working bramble_subprocess beside the host"

# 3a. What the package refuses, at the host's configure: each case a host
# tree of its own. <name>|<CEF_ROOT>|<expected: ok or a text of the error>
# |<CMake after the CEF block>|<more configure arguments>
other=$out/cef_binary_other
cp -r "$dist" "$other"
echo '#define CEF_VERSION "109.1.0+other"' >"$other/include/cef_version.h"
cef_block='list(APPEND CMAKE_MODULE_PATH "${CEF_ROOT}/cmake")
find_package(CEF REQUIRED)'
wrapper='add_subdirectory(${CEF_LIBCEF_DLL_WRAPPER_PATH} libcef_dll_wrapper)'
while IFS='|' read -r name cef expected cmake_text extra; do
  [ -n "$name" ] || continue
  src=$out/refuse-$name-src
  mkdir -p "$src"
  {
    echo 'cmake_minimum_required(VERSION 3.19)'
    echo 'project(refuse C CXX)'
    cmake_text=$(printf '%b' "$cmake_text")
    cmake_text=${cmake_text//@CEF@/$cef_block}
    echo "${cmake_text//@WRAPPER@/$wrapper}"
  } >"$src/CMakeLists.txt"
  log=$out/refuse-$name.log
  # shellcheck disable=SC2086
  if cmake -S "$src" -B "$out/refuse-$name" -DCMAKE_BUILD_TYPE=Release \
    -DCEF_ROOT="$cef" -DCMAKE_PREFIX_PATH="$prefix" $extra >"$log" 2>&1; then
    [ "$expected" = ok ] || fail "$name: configure went on; wanted \"$expected\""
  else
    [ "$expected" != ok ] || { cat "$log"; fail "$name: configure failed"; }
    log_says "$log" "$expected" ||
      { cat "$log"; fail "$name: configure failed without \"$expected\""; }
  fi
  echo "package: $name: ${expected/#ok/configures}"
done <<CASES
components|$dist|ok|@CEF@\n@WRAPPER@\nfind_package(bramble 1.0 CONFIG REQUIRED COMPONENTS hostkit subprocess)|
unknown component|$dist|has the components hostkit and subprocess, not no_such_component|@CEF@\n@WRAPPER@\nfind_package(bramble 1.0 CONFIG REQUIRED COMPONENTS hostkit no_such_component)|
optional unknown component|$dist|ok|@CEF@\n@WRAPPER@\nfind_package(bramble 1.0 CONFIG REQUIRED OPTIONAL_COMPONENTS no_such_component)\nif(bramble_no_such_component_FOUND)\n  message(FATAL_ERROR "found no_such_component")\nendif()|
version 2|$dist|compatible with requested version "2.0"|@CEF@\n@WRAPPER@\nfind_package(bramble 2.0 CONFIG REQUIRED)|
no wrapper|$dist|the host's tree has no such target|@CEF@\nfind_package(bramble 1.0 CONFIG REQUIRED)|
wrapper added after|$dist|ok|@CEF@\nfind_package(bramble 1.0 CONFIG REQUIRED)\n@WRAPPER@|
other CEF|$other|built against CEF 108.4.13+stand-in, and this host's CEF is 109.1.0+other|@CEF@\n@WRAPPER@\nfind_package(bramble 1.0 CONFIG REQUIRED)|
other CEF found after|$other|built against CEF 108.4.13+stand-in, and this host's CEF is 109.1.0+other|set(root "\${CEF_ROOT}")\nunset(CEF_ROOT CACHE)\nfind_package(bramble 1.0 CONFIG REQUIRED)\nset(CEF_ROOT "\${root}")\n@CEF@\n@WRAPPER@|
other CEF accepted|$other|ok|@CEF@\n@WRAPPER@\nfind_package(bramble 1.0 CONFIG REQUIRED)|-DBRAMBLE_IGNORE_CEF_VERSION=ON
CASES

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
