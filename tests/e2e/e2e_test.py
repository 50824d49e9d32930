#!/usr/bin/env python3
"""End to end: the real program on its own Xvfb, driven by real X input.

    e2e_test.py PROGRAM OUTPUT_DIR

Three sites by double-click, a drag, a right double-click (steps.py), Caps
Lock on and off, File > Exit; screenshots checked pixel by pixel and kept in
OUTPUT_DIR. There is no window manager: the window sits at the top-left of the
screen without a title bar, and the program activates it itself on showing.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
import steps  # noqa: E402


def run(program, out):
    os.makedirs(out, exist_ok=True)
    keep = lambda name: os.path.join(out, name)  # noqa: E731
    home = desktop.scratch_folder("tesselo-home-")
    with open(keep("program.log"), "wb") as log, desktop.VirtualDesktop(program, home=home) as screen:
        screen.start_program(log)
        _, (wx, wy, ww, wh) = screen.wait_for_window()
        # The first site, well inside the view, finds the canvas on the screen.
        first = (wx + 400, wy + 300)
        steps.wait_for_white(screen, [first], "the view", keep=keep("failed-start.png"))
        steps.sites_drag_and_clear(screen, first, keep)

        # Caps Lock: the status bar's indicators at the bottom right show
        # "CAP" in the first of them, and nothing once it is off again.
        band = (wx + ww - 200, wx + ww, wy + wh - 18, wy + wh - 3)
        before = steps.text_pixels(screen.screenshot(), *band)
        assert not before, "lock panes not blank at start: {}".format(before[:5])
        screen.xdotool("key", "Caps_Lock")
        shot, on = screen.wait_for(lambda s: steps.text_pixels(s, *band), what="CAP")
        screen.screenshot(keep("4-caps-lock.png"))
        span = max(x for x, _ in on) - min(x for x, _ in on)
        assert span < 40, "more than one pane lit: text spans {} pixels".format(span)
        screen.xdotool("key", "Caps_Lock")
        screen.wait_for(lambda s: not steps.text_pixels(s, *band), what="the blank CAP pane")

        steps.quits_cleanly(screen)

    written = [os.path.join(d, f) for d, dirs, files in os.walk(home) for f in files + dirs]
    assert not written, "written under the home folder: {}".format(written)
    os.rmdir(home)


if __name__ == "__main__":
    sys.exit(steps.main(__doc__, run, 2, install=True, log=lambda program, out: os.path.join(out, "program.log")))
