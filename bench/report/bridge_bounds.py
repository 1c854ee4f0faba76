# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

"""The bounds of one event as message/bounds.h states them, so that the
figures written into bench/results.md name what the product applies: from
the JSON that tools/bridge-contract.sh has the compiler write from the
header."""

import json
import os
import subprocess

_ROOT = os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__))))
_SCRIPT = os.path.join(_ROOT, "tools", "bridge-contract.sh")


def read():
    """{name: value} of the header's constants (bridge_bounds::), brought
    up to date first."""
    path = subprocess.run(["bash", _SCRIPT], check=True, text=True,
                          stdout=subprocess.PIPE).stdout.strip()
    with open(path) as f:
        return json.load(f)["bridge_bounds"]


def power_of_two(value):
    """2^20 for 1048576; the number itself when it is no power of two."""
    if value > 0 and value & (value - 1) == 0:
        return f"2^{value.bit_length() - 1}"
    return f"{value:,}"
