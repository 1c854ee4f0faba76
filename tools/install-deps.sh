#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# Installs what the build and the tests need on a Debian machine. Safe to run
# again: does nothing when everything is already there.
# Each tools/deps/*.sh runs first (for example to add a package architecture);
# each tools/deps/apt-*.txt lists Debian packages, one a line.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

for hook in "$here"/deps/*.sh; do
  [ -e "$hook" ] || continue
  bash "$hook"
done

mapfile -t wanted < <(cat "$here"/deps/apt-*.txt | sed 's/#.*//' | awk 'NF{print $1}' | sort -u)
missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
