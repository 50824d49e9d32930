#!/usr/bin/env python3
"""How the real program ends when what it needs is missing or taken away.

    clean_ends_test.py PROGRAM OUTPUT_DIR [--sanitized]

Without a display, or with too little memory, it prints one line naming what
is missing and exits with 1, never hanging or crashing. When another X client
destroys its main window it ends as after File > Exit. It starts no other
program (no D-Bus session bus through dbus-launch) and writes no file.
--sanitized leaves out the memory limits, under which a sanitizer's own
reservations fail first.
"""

import ctypes
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
import steps  # noqa: E402

TIMEOUT = 60


def one_line_failure(name, result, missing):
    output = (result.stdout + result.stderr).decode(errors="replace")
    lines = [line for line in output.splitlines() if line.strip()]
    assert result.returncode == 1, "{}: exit code {} (output {!r})".format(name, result.returncode, output)
    assert len(lines) == 1, "{}: {} lines, not one: {!r}".format(name, len(lines), output)
    assert missing in lines[0], "{}: the line does not say '{}': {!r}".format(name, missing, lines[0])


def start_without_display(program):
    cases = [
        ("no display named", {"DISPLAY": None, "WAYLAND_DISPLAY": None}, "display"),
        ("a display nobody serves", {"DISPLAY": ":5999", "WAYLAND_DISPLAY": None}, "display"),
    ]
    for name, changes, missing in cases:
        env = dict(os.environ)
        env.pop("QT_QPA_PLATFORM", None)
        for key, value in changes.items():
            if value is None:
                env.pop(key, None)
            else:
                env[key] = value
        result = subprocess.run([program], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                timeout=TIMEOUT)
        one_line_failure(name, result, missing)


def start_with_little_memory(program, screen):
    for megabytes in (90, 100, 110):
        limit = megabytes << 20

        def cap():
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
        result = subprocess.run([program], env=screen.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                preexec_fn=cap, timeout=TIMEOUT)
        one_line_failure("{} MB of address space".format(megabytes), result, "memory")


def destroyed_from_outside(screen, log):
    screen.start_program(log)
    wid, _ = screen.wait_for_window()
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(screen.display.encode())
    assert display, "cannot open {}".format(screen.display)
    x11.XDestroyWindow(display, int(wid))
    x11.XSync(display, 0)
    x11.XCloseDisplay(display)
    try:
        code = screen.app.wait(TIMEOUT)
    except subprocess.TimeoutExpired:
        raise AssertionError("the program stayed alive after its window was destroyed")
    assert code == 0, "after its window was destroyed the program ended with {}".format(code)


def starts_nothing_writes_nothing(screen, log, work):
    """No session bus: a dbus-launch first on PATH records any start. The home
    and temporary folders stay empty."""
    marker = os.path.join(work, "dbus-launch-ran")
    tools = os.path.join(work, "bin")
    os.makedirs(tools)
    fake = os.path.join(tools, "dbus-launch")
    with open(fake, "w") as script:
        script.write("#!/bin/sh\ntouch '{}'\nexit 1\n".format(marker))
    os.chmod(fake, 0o755)
    home, tmp = os.path.join(work, "home"), os.path.join(work, "tmp")
    os.makedirs(home)
    os.makedirs(tmp)
    screen.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    screen.env.update(PATH=tools + os.pathsep + os.environ.get("PATH", ""), HOME=home, TMPDIR=tmp)
    for name in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"):
        screen.env.pop(name, None)
    screen.start_program(log)
    screen.wait_for_window()
    time.sleep(1.0)
    steps.quits_cleanly(screen)
    assert not os.path.exists(marker), "the program started dbus-launch"
    written = [os.path.join(d, f) for folder in (home, tmp) for d, dirs, files in os.walk(folder)
               for f in files + dirs]
    assert not written, "written: {}".format(written)


def run(program, out, sanitized):
    os.makedirs(out, exist_ok=True)
    start_without_display(program)
    work = tempfile.mkdtemp(prefix="tesselo-ends-")
    try:
        with desktop.VirtualDesktop(program, home=os.path.join(work, "home0")) as screen:
            if not sanitized:
                start_with_little_memory(program, screen)
            with open(os.path.join(out, "ends-destroyed.log"), "wb") as log:
                destroyed_from_outside(screen, log)
        with desktop.VirtualDesktop(program) as screen, open(os.path.join(out, "ends-quiet.log"), "wb") as log:
            # XDG_RUNTIME_DIR is the session's: Qt makes a folder of its own
            # in TMPDIR where it is not set.
            runtime = os.path.join(work, "runtime")
            os.makedirs(runtime, mode=0o700)
            screen.env["XDG_RUNTIME_DIR"] = runtime
            starts_nothing_writes_nothing(screen, log, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(steps.main(__doc__, lambda program, out, *flags: run(program, out, list(flags) == ["--sanitized"]),
                        (2, 3)))
