#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# The product, the host kit and the host kit's example compiled as a
# real CEF 108 build compiles them: with the flags CEF's CMake gives every
# target (exceptions and RTTI off, warnings as errors), over the stand-in's
# headers, natively and with the 32-bit Windows cross compiler, in Release
# and Debug (DCHECKs on). Objects only: linking needs an engine. Any
# compiler output at all fails the suite, and so does a host kit guide whose
# examples are not the files compiled here.
set -euo pipefail
cd "$(dirname "$0")/../.."

sources=(app/*.cc v8helpers/*.cc hostkit/*.cc hostkit/examples/*.h)
examples=(hostkit/examples/*.h)
includes=(-I. -Icefsim)

# CEF 108's Linux flags for a Release C++ target (cmake/cef_variables.cmake
# of the distribution), as its build applies them to the product's files.
linux_flags=(
  -fno-strict-aliasing -fPIC -fstack-protector -funwind-tables
  -fvisibility=hidden --param=ssp-buffer-size=4 -pipe -pthread
  -Wall -Werror -Wno-missing-field-initializers -Wno-unused-parameter
  -Wno-error=comment -Wno-comment -Wno-deprecated-declarations
  -m64 -march=x86-64 -fno-exceptions -fno-rtti -fno-threadsafe-statics
  -fvisibility-inlines-hidden -std=c++17 -Wsign-compare
  -Wno-undefined-var-template -Wno-literal-suffix -Wno-narrowing
  -Wno-attributes -O2 -fdata-sections -ffunction-sections
  -DCEF_USE_SANDBOX -DNDEBUG -D_FILE_OFFSET_BITS=64 -D__STDC_CONSTANT_MACROS
  -D__STDC_FORMAT_MACROS
)
# On Windows CEF's flags are MSVC's (/GR- /W4 /WX, no /EHsc); GCC gets their
# effect. The definitions are CEF's for a Release build there.
mingw_flags=(
  -std=c++17 -O2 -fno-exceptions -fno-rtti -Wall -Werror
  -DWIN32 -D_WIN32 -D_WINDOWS -DUNICODE -D_UNICODE -DWINVER=0x0601
  -D_WIN32_WINNT=0x601 -DNOMINMAX -DWIN32_LEAN_AND_MEAN -D_HAS_EXCEPTIONS=0
  -DPSAPI_VERSION=1 -DCEF_USE_SANDBOX -DNDEBUG -D_NDEBUG
  -D__STDC_CONSTANT_MACROS -D__STDC_FORMAT_MACROS
)

# Compiles every source into <out>/ at once; fails on a failed compile or on
# any output.
compile_all() {
  local out=$1 compiler=$2
  shift 2
  if ! command -v "$compiler" >/dev/null; then
    echo "$compiler not found: tools/install-deps.sh installs it"
    return 1
  fi
  rm -rf "$out"
  mkdir -p "$out"
  # The page script as the build embeds it.
  cmake -DINPUT=script/page_event_script.js -DOUTPUT="$out/extension_code.cc" \
    -DSYMBOL=kExtensionCode -P cmake/embed_script.cmake || return 1
  local files=("${sources[@]}" "$out/extension_code.cc")
  local pids=() objects=() i name
  for i in "${!files[@]}"; do
    name=${files[i]#"$out"/}
    objects[i]="$out/${name//\//_}.o"
    # A header is compiled as a translation unit of its own.
    "$compiler" "$@" "${includes[@]}" -x c++ -c "${files[i]}" \
      -o "${objects[i]}" >"${objects[i]}.log" 2>&1 &
    pids[i]=$!
  done
  local status=0
  for i in "${!files[@]}"; do
    if ! wait "${pids[i]}" || [ -s "${objects[i]}.log" ]; then
      echo "--- $compiler: ${files[i]}"
      cat "${objects[i]}.log"
      status=1
    fi
  done
  [ $status -eq 0 ] &&
    echo "$compiler ($out): every object compiled without a diagnostic"
  return $status
}

# CEF's Debug builds: no NDEBUG, so every DCHECK is compiled in.
without_ndebug() {
  local flag
  for flag in "$@"; do
    case $flag in -DNDEBUG | -D_NDEBUG | -O2) ;; *) printf '%s\n' "$flag" ;; esac
  done
}
mapfile -t linux_debug_flags < <(without_ndebug "${linux_flags[@]}")
mapfile -t mingw_debug_flags < <(without_ndebug "${mingw_flags[@]}")

status=0
compile_all build/cef-flags g++ "${linux_flags[@]}" || status=1
compile_all build/cef-flags-debug g++ "${linux_debug_flags[@]}" -O0 -g ||
  status=1
compile_all build/cef-flags-mingw i686-w64-mingw32-g++-posix \
  "${mingw_flags[@]}" || status=1
compile_all build/cef-flags-mingw-debug i686-w64-mingw32-g++-posix \
  "${mingw_debug_flags[@]}" -O0 || status=1

# The host kit's guide prints each example whole, as compiled above.
guide=docs/host-kit.md
for example in "${examples[@]}"; do
  if python3 - "$example" "$guide" <<'EOF'
import sys
example, guide = (open(p, encoding="utf-8").read() for p in sys.argv[1:])
sys.exit(0 if "```cpp\n" + example + "```\n" in guide else 1)
EOF
  then
    echo "$guide quotes $example as it is"
  else
    echo "$guide does not quote $example as it is: copy the file into"
    echo "its section on the host kit"
    status=1
  fi
done
exit $status
