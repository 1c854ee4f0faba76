#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# The product and the host kit compiled with CEF 108's own flags, natively
# and for 32-bit Windows (tests/host_build/cef_flags.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
exec bash tests/host_build/cef_flags.sh
