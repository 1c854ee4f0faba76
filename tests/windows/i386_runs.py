#!/usr/bin/env python3
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

"""Says whether this machine runs 32-bit x86 Linux programs, which 32-bit
Wine needs: some kernels are built without them, and then even the i386
dynamic loader fails with "Exec format error".

Prints one line, the case and its reason; exits 0 if they run, 1 if not.
BRAMBLE_NO_I386=1 reports them unavailable without trying.
"""

import os
import pathlib
import struct
import subprocess
import sys
import tempfile

EXIT_CODE = 42
LOAD_ADDRESS = 0x08048000
ELF_HEADER_SIZE = 52
PROGRAM_HEADER_SIZE = 32
# mov ebx, 42; mov eax, 1 (exit); int 0x80
CODE = bytes([0xBB, EXIT_CODE, 0, 0, 0, 0xB8, 1, 0, 0, 0, 0xCD, 0x80])


def tiny_i386_program():
    """A static ELF32 i386 program of one segment that exits with 42: it
    needs no library, so only the kernel decides whether it runs."""
    size = ELF_HEADER_SIZE + PROGRAM_HEADER_SIZE + len(CODE)
    ident = b"\x7fELF" + bytes([1, 1, 1, 0]) + bytes(8)
    header = struct.pack("<16sHHIIIIIHHHHHH", ident, 2, 3, 1,
                         LOAD_ADDRESS + ELF_HEADER_SIZE + PROGRAM_HEADER_SIZE,
                         ELF_HEADER_SIZE, 0, 0, ELF_HEADER_SIZE,
                         PROGRAM_HEADER_SIZE, 1, 0, 0, 0)
    segment = struct.pack("<IIIIIIII", 1, 0, LOAD_ADDRESS, LOAD_ADDRESS, size,
                          size, 5, 0x1000)
    return header + segment + CODE


def emulated():
    # qemu-user runs such a program too, but 32-bit Wine hangs under it.
    entry = pathlib.Path("/proc/sys/fs/binfmt_misc/qemu-i386")
    try:
        return entry.read_text().startswith("enabled")
    except OSError:
        return False


def check():
    """Returns (runs, reason)."""
    if os.environ.get("BRAMBLE_NO_I386") == "1":
        return False, "BRAMBLE_NO_I386=1 says they do not"
    with tempfile.TemporaryDirectory() as work:
        program = pathlib.Path(work) / "exit42"
        program.write_bytes(tiny_i386_program())
        program.chmod(0o755)
        try:
            completed = subprocess.run([str(program)], check=False,
                                       stdin=subprocess.DEVNULL,
                                       capture_output=True, timeout=60)
        except OSError as error:
            return False, "a static 32-bit x86 program failed to start: %s" % (
                error.strerror or error)
        except subprocess.TimeoutExpired:
            return False, "a static 32-bit x86 program did not end in 60 s"
    if completed.returncode != EXIT_CODE:
        return False, ("a static 32-bit x86 program exited with %d, not %d" %
                       (completed.returncode, EXIT_CODE))
    if emulated():
        return False, ("they run only under qemu-user (binfmt_misc "
                       "qemu-i386), where 32-bit Wine hangs")
    return True, "a static 32-bit x86 program ran and exited with %d" % (
        EXIT_CODE)


def main():
    runs, reason = check()
    print("32-bit x86 Linux programs %s here: %s" %
          ("run" if runs else "do not run", reason))
    return 0 if runs else 1


if __name__ == "__main__":
    sys.exit(main())
