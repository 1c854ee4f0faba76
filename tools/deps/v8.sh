#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# V8 for the CEF stand-in: Debian's libnode108 and libnode-dev, unpacked into
# build/deps/libnode rather than installed. Installing them with apt would
# replace the machine's Node.js, which the script suites run on. Their
# runtime dependencies come from apt as usual (apt-build.txt).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dest="$root/build/deps/libnode"
# The package version the stand-in was built and tested with. A Debian
# security update may bring another; what must hold is V8 10.2.
tested_version="18.20.4+dfsg-1~deb12u3"

[ -f "$dest/VERSION" ] && exit 0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"  # apt's download user writes here
cd "$work"
if ! apt-get download libnode108 libnode-dev >/dev/null 2>&1; then
  apt-get update -qq
  apt-get download libnode108 libnode-dev >/dev/null
fi
mkdir unpacked
for deb in ./*.deb; do
  dpkg -x "$deb" unpacked
done

header=unpacked/usr/include/node/v8-version.h
major=$(awk '/define V8_MAJOR_VERSION/{print $3}' "$header")
minor=$(awk '/define V8_MINOR_VERSION/{print $3}' "$header")
if [ "$major.$minor" != "10.2" ]; then
  echo "libnode's V8 is $major.$minor; the stand-in needs V8 10.2" >&2
  exit 1
fi
version=$(dpkg-deb -f ./libnode108_*.deb Version)
if [ "$version" != "$tested_version" ]; then
  echo "note: libnode108 $version (tested with $tested_version), V8 $major.$minor"
fi

rm -rf "$dest"
mkdir -p "$(dirname "$dest")"
mv unpacked "$dest"
echo "libnode108 $version V8 $major.$minor" >"$dest/VERSION"
