#!/usr/bin/env python3
"""A short session with the real program on a virtual X display.

    tools/demo.py PROGRAM PNG

Starts Xvfb, runs PROGRAM on it, adds a handful of sites by double-click
through real X input (xdotool), drags one, writes a PNG of the program's window
to PNG, prints its path, ends the program through File > Exit and stops Xvfb.
scripts/run uses it when there is no display; tools/screenshot makes the
README's picture with it. Every wait has a deadline; Xvfb is stopped however
the session ends, a signal included.
"""

import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import desktop  # noqa: E402

SITES = [(170, 150), (520, 110), (880, 200), (330, 400), (660, 360), (190, 630), (560, 650), (900, 560)]
DRAG = ((660, 360), (700, 440))


def session(program, png):
    # Large enough that the default window (three quarters of the screen)
    # shows the whole canvas with little to spare.
    size = (1372, 1128)
    home = tempfile.mkdtemp(prefix="tesselo-demo-home-")
    try:
        with open(os.devnull, "wb") as log, desktop.VirtualDesktop(program, home=home, size=size) as screen:
            screen.start_program(log)
            _, (wx, wy, ww, wh) = screen.wait_for_window()
            time.sleep(0.5)
            first = (wx + 300, wy + 300)
            screen.double_click(*first)
            _, origin = screen.wait_for(desktop.find_canvas, what="the canvas")
            # The first site was only there to find the canvas.
            screen.double_click(*first, button=3)
            for x, y in SITES:
                screen.double_click(origin[0] + x, origin[1] + y)
            (x0, y0), (x1, y1) = DRAG
            screen.drag((origin[0] + x0, origin[1] + y0), (origin[0] + x1, origin[1] + y1))
            # The pointer rests off the canvas's sites; the canvas repaints within 100 ms.
            screen.xdotool("mousemove", origin[0] + 980, origin[1] + 740)
            time.sleep(0.6)
            full = png + ".full.png"
            screen.screenshot(full)
            subprocess.run(["convert", full, "-crop", "{}x{}+{}+{}".format(ww, wh, wx, wy), "+repage", png],
                           check=True, timeout=30)
            os.remove(full)
            code = screen.quit_program()
            if code != 0:
                raise RuntimeError("the program ended with {}".format(code))
    finally:
        subprocess.run(["rm", "-rf", home], check=False)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    # A signal ends the session through the same clean-up as any other end.
    for sig in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, lambda *_: sys.exit(128 + sig))
    program, png = sys.argv[1], os.path.abspath(sys.argv[2])
    os.makedirs(os.path.dirname(png), exist_ok=True)
    missing = desktop.missing_tools()
    if missing:
        print("missing tools: {} (scripts/deps installs them)".format(" ".join(missing)), file=sys.stderr)
        return 1
    try:
        session(program, png)
    except (AssertionError, RuntimeError, subprocess.SubprocessError) as failure:
        print("the session failed: {}".format(failure), file=sys.stderr)
        return 1
    print(png)
    return 0


if __name__ == "__main__":
    sys.exit(main())
