#!/usr/bin/env python3
"""How the real program ends when what it needs is missing or taken away.

    clean_ends_test.py PROGRAM OUTPUT_DIR [--sanitized]

Without a display, with too little memory or too few file descriptors, it
prints one line naming what is missing and exits with 1, never hanging or
crashing. When another X client destroys its main window it ends as after
File > Exit. When another client sizes the window far beyond the screen, under
a memory limit, or below what its bars need, the window stays within its
bounds and keeps painting, with nothing said. It starts no other program (no
D-Bus session bus through dbus-launch) and writes no file. --sanitized leaves
out the memory limits, under which a sanitizer's own reservations fail first.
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


def start_with_few_descriptors(program, screen):
    for descriptors in (5, 8):
        def cap():
            resource.setrlimit(resource.RLIMIT_NOFILE, (descriptors, descriptors))
        result = subprocess.run([program], env=screen.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                preexec_fn=cap, timeout=TIMEOUT)
        one_line_failure("{} file descriptors".format(descriptors), result, "file descriptors")


def geometry(screen, wid):
    shape = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], env=screen.env, stdout=subprocess.PIPE,
                           text=True, timeout=20, check=True)
    values = dict(line.split("=", 1) for line in shape.stdout.split())
    return int(values["WIDTH"]), int(values["HEIGHT"])


def resized_from_outside(screen, log_path, keep, memory_kb=None):
    """Another client sizes the frame beyond the screen, then below what its
    bars need: each time the frame takes a size within its bounds again, and
    an edit still shows on the screen."""
    def cap():
        limit = memory_kb * 1024
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    with open(log_path, "wb") as log:
        screen.app = subprocess.Popen([screen.program], env=screen.env, stdout=log, stderr=subprocess.STDOUT,
                                      preexec_fn=cap if memory_kb else None)
    wid, (wx, wy, _, _) = screen.wait_for_window()
    origin, _ = steps.first_site(screen, (wx + 300, wy + 300), keep)
    sites = iter([(200, 150), (400, 250), (600, 350), (250, 450)])
    for asked, within in (((4000, 4000), "the screen"), ((50, 30), "the smallest frame")):
        screen.xdotool("windowsize", wid, *asked)
        if within == "the screen":
            fits = lambda size: size[0] <= screen.size[0] and size[1] <= screen.size[1]  # noqa: E731
        else:
            fits = lambda size: size[0] >= 136 and size[1] > 60  # noqa: E731
        steps.wait_until(lambda: screen.app.poll() is not None or fits(geometry(screen, wid)),
                         "a frame sized {}x{} within {}".format(asked[0], asked[1], within))
        assert screen.app.poll() is None, "sized {}x{}, the program ended with {}".format(
            asked[0], asked[1], screen.app.returncode)
        # Back to a size that shows the canvas, and an edit must show there.
        screen.xdotool("windowsize", wid, 1200, 900)
        site = next(sites)
        screen.double_click(origin[0] + site[0], origin[1] + site[1])
        screen.wait_for(steps.holds(lambda shot: steps.check_site(shot, origin, site, "a site")),
                        what="a site added after a resize to {}x{}".format(*asked), keep=keep("failed-paint.png"))
    steps.quits_cleanly(screen)
    with open(log_path, "rb") as log:
        said = [line for line in log.read().decode(errors="replace").splitlines() if line.strip()]
    assert not said, "the program said {} lines, the first {!r}".format(len(said), said[:3])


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
            start_with_few_descriptors(program, screen)
            with open(os.path.join(out, "ends-destroyed.log"), "wb") as log:
                destroyed_from_outside(screen, log)
            keep = lambda name: os.path.join(out, "ends-" + name)  # noqa: E731
            # Qt's backing store of a window past the screen's size would not
            # fit under this limit.
            resized_from_outside(screen, os.path.join(out, "ends-resized.log"), keep,
                                 None if sanitized else 300000)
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
