#!/usr/bin/env python3
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

"""Checks the cross-built 32-bit Windows subprocess executable: its file
(format, subsystem, entry point, stack, manifest, imports) always, and its
behaviour under Wine on the build that this machine can run: the 32-bit
one under 32-bit Wine, or, where 32-bit x86 Linux programs do not run, an
x86_64 build of the same sources under 64-bit Wine (--runtime x86_64).

Prints one line per check, "not run" with the reason for the checks that
could not run, and a closing count; exits non-zero if any check fails.
"""

import argparse
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

SWITCH = "--allow-file-access-from-files"
WINDOWS_8_1 = "{1f676c76-80e1-4239-95bb-83d0f6d0da78}"
WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
RT_MANIFEST = 24
# DLLs that every Windows this executable supports ships in System32.
WINDOWS_DLLS = {"kernel32.dll", "msvcrt.dll", "user32.dll", "advapi32.dll",
                "shell32.dll", "ole32.dll", "ws2_32.dll", "ntdll.dll"}
# A hung Wine must not hang the run; no check depends on speed.
WINE_HANG_GUARD_SECONDS = 120

# Exit codes that the stand-in's CefExecuteProcess is told to return, chosen
# so that a code cut to its low 8 bits, or read unsigned, differs.
EXIT_CODES = [
    0,
    1,
    255,
    256,
    -1,
    -2,
    -256,
    2147483647,
    -2147483648,
    -1073741819,  # 0xC0000005, as an access violation ends a process
]


# The renderer type runs the render-process callbacks too.
PROCESS_TYPES = ["gpu-process", "utility", "renderer"]


class CheckFailed(Exception):
    pass


def run(command, **kwargs):
    # Output goes through files, not pipes: Wine's server and services
    # outlive the command and would hold a pipe open.
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        completed = subprocess.run(command, stdin=subprocess.DEVNULL,
                                   stdout=out, stderr=err, check=False,
                                   **kwargs)
        out.seek(0)
        err.seek(0)
        completed.stdout = out.read().decode("utf-8", "replace")
        completed.stderr = err.read().decode("utf-8", "replace")
        return completed


def require(condition, message):
    if not condition:
        raise CheckFailed(message)


def wine64_loader():
    # Debian's wine64 package puts its loader beside Wine's own, and its
    # "wine" picks the 32-bit one whenever wine32 is installed.
    return shutil.which("wine64") or "/usr/lib/wine/wine64"


class Wine:
    """A Wine prefix of its own, made once and shared by all checks."""

    def __init__(self, work_dir, arch):
        self.prefix = work_dir / "wineprefix"
        self.loader = "wine" if arch == "win32" else wine64_loader()
        self.env = {
            key: value
            for key, value in os.environ.items()
            if key not in ("DISPLAY", "WAYLAND_DISPLAY")
        }
        self.env.update({
            "WINEPREFIX": str(self.prefix),
            "WINEARCH": arch,
            "WINEDEBUG": "-all",
            # No Mono or Gecko: nothing here needs them, and wineboot would
            # otherwise try to install them.
            "WINEDLLOVERRIDES": "mscoree,mshtml=",
            "LC_ALL": "C.UTF-8",
        })
        if arch == "win64":
            self.env["WINELOADER"] = self.loader

    def start(self):
        # One server for the whole run, instead of one per wine call.
        self.prefix.mkdir()
        run(["wineserver", "-p"], env=self.env)
        booted = run([self.loader, "wineboot.exe", "-i"], env=self.env,
                     timeout=WINE_HANG_GUARD_SECONDS)
        if booted.returncode != 0:
            raise CheckFailed("wineboot -i failed: " + booted.stderr.strip())

    def stop(self):
        run(["wineserver", "-k"], env=self.env)
        run(["wineserver", "-w"], env=self.env)
        shutil.rmtree(self.prefix, ignore_errors=True)

    def run_exe(self, probe, exe, args, cwd):
        """Runs exe with args in cwd through the probe; returns the child's
        full 32-bit exit code."""
        completed = run([self.loader, str(probe), windows_path(exe), *args],
                        env=self.env, cwd=cwd,
                        timeout=WINE_HANG_GUARD_SECONDS)
        if completed.returncode != 0:
            raise CheckFailed("the probe could not run the executable: " +
                              completed.stderr.strip())
        try:
            return int(completed.stdout.strip())
        except ValueError:
            raise CheckFailed("the probe printed no exit code: %r" %
                              completed.stdout)


def windows_path(path):
    # A new prefix maps drive Z: to the file system's root.
    return "Z:" + str(path.resolve()).replace("/", "\\")


def objdump_headers(exe):
    dumped = run(["i686-w64-mingw32-objdump", "-p", str(exe)])
    require(dumped.returncode == 0, "objdump -p failed: " + dumped.stderr)
    fields = {}
    for line in dumped.stdout.splitlines():
        parts = line.split(None, 1)
        if len(parts) == 2 and parts[0] not in fields:
            fields[parts[0]] = parts[1].strip()
    return dumped.stdout, fields


def check_pe32_gui_i386(options):
    exe = options.exe
    described = run(["file", "-b", str(exe)]).stdout.strip()
    require(described.startswith("PE32 executable (GUI) Intel 80386"),
            "file says: " + described)
    dump, fields = objdump_headers(exe)
    require("file format pei-i386" in dump, "objdump: not pei-i386")
    require(fields.get("Magic", "").startswith("010b"),
            "optional header magic: " + fields.get("Magic", "none"))
    require(fields.get("Subsystem", "").startswith("00000002"),
            "subsystem: " + fields.get("Subsystem", "none"))
    return "PE32 executable, Windows GUI subsystem, Intel 80386"


def check_wide_entry(options):
    exe = options.exe
    symbols = run(["i686-w64-mingw32-nm", "--defined-only", str(exe)])
    require(symbols.returncode == 0, "nm failed: " + symbols.stderr)
    names = {line.split()[-1] for line in symbols.stdout.splitlines()
             if line.strip()}
    # stdcall decoration: four 4-byte arguments.
    require("_wWinMain@16" in names, "no _wWinMain@16 defined")
    require("_WinMain@16" not in names, "a narrow WinMain is defined too")
    return "entry point wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)"


def check_stack_reserve(options):
    exe = options.exe
    _, fields = objdump_headers(exe)
    reserve = int(fields.get("SizeOfStackReserve", "0"), 16)
    # CEF's own 32-bit link settings leave a tiny stack for a fiber that
    # this entry does not make; a render process needs megabytes.
    require(reserve >= 4 << 20, "stack reserve is %d bytes" % reserve)
    return "main-thread stack reserve %d MiB" % (reserve >> 20)


def check_manifest(options):
    exe = options.exe
    listed = run(["wrestool", "-l", str(exe)])
    require(listed.returncode == 0, "wrestool -l failed: " + listed.stderr)
    manifests = [line for line in listed.stdout.splitlines()
                 if "--type=%d " % RT_MANIFEST in line]
    require(len(manifests) == 1, "manifest resources: %r" % manifests)
    require("--name=1 " in manifests[0], "not resource id 1: " + manifests[0])

    extracted = subprocess.run(
        ["wrestool", "-x", "--raw", "--type=%d" % RT_MANIFEST, "--name=1",
         str(exe)], stdout=subprocess.PIPE, check=False).stdout
    require(extracted == options.manifest.read_bytes(),
            "embedded manifest differs from " + str(options.manifest))

    root = ElementTree.fromstring(extracted)
    level = root.find(".//{urn:schemas-microsoft-com:asm.v3}"
                      "requestedExecutionLevel")
    require(level is not None, "no requestedExecutionLevel")
    require(level.get("level") == "asInvoker", "level=%s" % level.get("level"))
    require(level.get("uiAccess") == "false",
            "uiAccess=%s" % level.get("uiAccess"))
    supported = {
        element.get("Id") for element in root.iter(
            "{urn:schemas-microsoft-com:compatibility.v1}supportedOS")
    }
    require(WINDOWS_8_1 in supported, "no Windows 8.1 supportedOS")
    require(WINDOWS_10 in supported, "no Windows 10 supportedOS")
    return ("manifest resource 1: asInvoker, uiAccess false, "
            "Windows 8.1 and 10 supported")


def check_imports_only_windows(options):
    dump, _ = objdump_headers(options.exe)
    dlls = sorted({line.split(":", 1)[1].strip().lower()
                   for line in dump.splitlines()
                   if line.strip().startswith("DLL Name:")})
    require(dlls, "no imported DLL found")
    # A host ships the executable alone: mingw's runtime DLLs (libstdc++,
    # libgcc, winpthread) must be linked in, not imported.
    extra = [dll for dll in dlls if dll not in WINDOWS_DLLS]
    require(not extra, "imports DLLs that Windows does not ship: %s" %
            ", ".join(extra))
    return "imports only Windows' own DLLs: " + ", ".join(dlls)


def check_runtime_build_is_gui_x86_64(options):
    described = run(["file", "-b", str(options.exe)]).stdout.strip()
    require(described.startswith("PE32+ executable (GUI) x86-64"),
            "file says: " + described)
    return "PE32+ executable, Windows GUI subsystem, x86-64"


def run_in_fresh_dir(options, args, old_log_text=None):
    """Runs the executable in a new current directory, with "cef.log" absent
    or holding old_log_text. Returns (exit code, that directory)."""
    cwd = pathlib.Path(tempfile.mkdtemp(dir=options.work_dir))
    if old_log_text is not None:
        (cwd / "cef.log").write_text(old_log_text)
    exit_code = options.wine.run_exe(options.probe, options.exe, args, cwd)
    return exit_code, cwd


def require_empty_log(cwd):
    log = cwd / "cef.log"
    require(log.is_file(), "no cef.log in the current directory")
    require(log.stat().st_size == 0,
            "cef.log holds %r" % log.read_bytes()[:80])


def check_no_type_creates_log(options):
    exit_code, cwd = run_in_fresh_dir(options, [])
    require(exit_code == -1, "exit code %d" % exit_code)
    require_empty_log(cwd)
    return "no --type: exit code -1, cef.log created empty"


def check_no_type_empties_log(options):
    exit_code, cwd = run_in_fresh_dir(options, [],
                                      old_log_text="left by a run before\n")
    require(exit_code == -1, "exit code %d" % exit_code)
    require_empty_log(cwd)
    return "no --type: exit code -1, cef.log that held text emptied"


def check_log_cannot_be_opened(options):
    cwd = pathlib.Path(tempfile.mkdtemp(dir=options.work_dir))
    (cwd / "cef.log").mkdir()
    exit_code = options.wine.run_exe(
        options.probe, options.exe,
        ["--type=gpu-process", "--cefsim-exit-code=7"], cwd)
    require(exit_code == 7, "exit code %d" % exit_code)
    return ("cef.log cannot be opened (a folder): exit code 7 still "
            "passed through")


def make_switch_check(process_type):
    def check(options):
        original_args = [
            "--type=" + process_type,
            "--cefsim-command-line-out=command-line.txt",
            "--lang=Grüße",
            "--user-data-dir=C:\\My Data",
        ]
        exit_code, cwd = run_in_fresh_dir(options, original_args,
                                          old_log_text="old\n")
        require(exit_code == 0, "exit code %d" % exit_code)
        require_empty_log(cwd)
        written = cwd / "command-line.txt"
        require(written.is_file(), "the stand-in wrote no command line")
        argv = written.read_bytes().decode("utf-8").split("\n")
        require(argv[-1] == "", "no line end after the last argument")
        argv.pop()
        require(argv and argv[0].lower().endswith("bramble_subprocess.exe"),
                "program: %r" % (argv[:1],))
        require(argv[1:] == original_args + [SWITCH],
                "command line after the callback: %r" % argv[1:])
        return ("--type=%s: exit code 0, command line kept and "
                "allow-file-access-from-files appended, cef.log emptied" %
                process_type)

    check.__name__ = "check_switch_appended_" + process_type
    return check


def check_crashpad_handler_keeps_its_command_line(options):
    # CEF runs the crash handler before any application callback
    # (CefMainRunner::RunAsHelperProcess, libcef/browser/main_runner.cc).
    original_args = ["--type=crashpad-handler",
                     "--cefsim-command-line-out=command-line.txt"]
    exit_code, cwd = run_in_fresh_dir(options, original_args,
                                      old_log_text="old\n")
    require(exit_code == 0, "exit code %d" % exit_code)
    require_empty_log(cwd)
    argv = (cwd / "command-line.txt").read_bytes().decode("utf-8").split("\n")
    require(argv[1:-1] == original_args,
            "command line of the crash handler: %r" % argv[1:-1])
    return ("--type=crashpad-handler: exit code 0, command line kept without "
            "the switch, cef.log emptied")


def make_exit_code_check(code):
    def check(options):
        exit_code, cwd = run_in_fresh_dir(
            options, ["--type=gpu-process", "--cefsim-exit-code=%d" % code],
            old_log_text="old\n")
        require(exit_code == code,
                "CefExecuteProcess returned %d, the process %d" %
                (code, exit_code))
        require_empty_log(cwd)
        return "exit code %d passed through, cef.log emptied" % code

    check.__name__ = "check_exit_code_%d" % code
    return check


STATIC_CHECKS = [
    check_pe32_gui_i386,
    check_wide_entry,
    check_stack_reserve,
    check_manifest,
    check_imports_only_windows,
]

WINE_CHECKS = [
    check_no_type_creates_log,
    check_no_type_empties_log,
    check_log_cannot_be_opened,
] + [make_switch_check(process_type) for process_type in PROCESS_TYPES
     ] + [check_crashpad_handler_keeps_its_command_line
          ] + [make_exit_code_check(code) for code in EXIT_CODES]


class Report:
    """Counts and prints each check's result."""

    def __init__(self):
        self.passed = 0
        self.failed = 0
        self.not_run = 0

    def check(self, check, options, tag=""):
        try:
            print("ok    " + tag + check(options))
            self.passed += 1
        except (CheckFailed, subprocess.TimeoutExpired, OSError) as error:
            print("FAIL  %s%s: %s" % (tag, check.__name__, error))
            self.failed += 1
        sys.stdout.flush()

    def fail(self, what):
        print("FAIL  " + what)
        self.failed += 1

    def skip(self, checks, reason):
        for check in checks:
            print("skip  %s: not run: %s" % (check.__name__, reason))
        self.not_run += len(checks)


def run_wine_checks(report, options, arch, tag):
    """Runs every Wine check on options.exe in a fresh prefix of arch."""
    options.wine = Wine(options.work_dir, arch)
    try:
        try:
            options.wine.start()
        except (CheckFailed, subprocess.TimeoutExpired, OSError) as error:
            # One failure, the prefix; the checks themselves never ran.
            report.fail("making the %s Wine prefix: %s" % (arch, error))
            report.skip(WINE_CHECKS, "no %s Wine prefix" % arch)
            return
        for check in WINE_CHECKS:
            report.check(check, options, tag)
    finally:
        options.wine.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--exe", type=pathlib.Path, required=True,
                        help="the 32-bit build")
    parser.add_argument("--probe", type=pathlib.Path, required=True,
                        help="the exit code probe, built for the 32-bit build")
    parser.add_argument("--manifest", type=pathlib.Path, required=True)
    parser.add_argument("--runtime", choices=["i386", "x86_64"],
                        default="i386",
                        help="which build the Wine checks run")
    parser.add_argument("--runtime-exe", type=pathlib.Path,
                        help="the x86_64 build, for --runtime x86_64")
    parser.add_argument("--runtime-probe", type=pathlib.Path,
                        help="the probe built for x86_64")
    parser.add_argument("--no-i386-reason", default="",
                        help="why 32-bit programs do not run here")
    options = parser.parse_args()
    if options.runtime == "x86_64" and not (options.runtime_exe and
                                            options.runtime_probe):
        parser.error("--runtime x86_64 needs --runtime-exe and --runtime-probe")
    options.exe = options.exe.resolve()
    options.probe = options.probe.resolve()
    options.work_dir = pathlib.Path(
        tempfile.mkdtemp(prefix="wine-checks-", dir=options.exe.parent))

    report = Report()
    try:
        print("the 32-bit build, its file:")
        for check in STATIC_CHECKS:
            report.check(check, options)
        if options.runtime == "i386":
            print("the 32-bit build under 32-bit Wine:")
            run_wine_checks(report, options, "win32", "")
        else:
            report.skip(WINE_CHECKS,
                        "32-bit x86 Linux programs do not run here (%s)" %
                        options.no_i386_reason)
            runtime = argparse.Namespace(
                exe=options.runtime_exe.resolve(),
                probe=options.runtime_probe.resolve(),
                work_dir=options.work_dir)
            print("the x86_64 build of the same sources under 64-bit Wine:")
            report.check(check_runtime_build_is_gui_x86_64, runtime, "x86_64: ")
            run_wine_checks(report, runtime, "win64", "x86_64: ")
    finally:
        shutil.rmtree(options.work_dir, ignore_errors=True)

    print("windows: %d passed, %d failed, %d not run" %
          (report.passed, report.failed, report.not_run))
    return 0 if report.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
