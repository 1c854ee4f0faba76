#!/usr/bin/env bash
# Wine's 32-bit runtime (wine32) comes from the i386 architecture. Adds it
# and refreshes the package lists only the first time.
set -euo pipefail
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  apt-get update -qq
fi
