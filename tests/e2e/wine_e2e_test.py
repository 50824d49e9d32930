#!/usr/bin/env python3
"""End to end on Windows: Tesselo.exe under Wine on its own Xvfb, driven by
real X input.

    wine_e2e_test.py WINE_TOOLS PREFIX PROGRAM.exe OUTPUT_DIR

The program runs on a Wine desktop of its own, the size of the screen, whose
top-left corner is the screen's. Three sites by double-click, a drag, a right
double-click, checked by the same rules as on Linux (steps.py); the message
pane's prompts; File > Exit. The screenshots are kept in OUTPUT_DIR. The
program's exit code comes back through cmd, as Wine's desktop process does not
pass it on.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
import steps  # noqa: E402

SCREEN = (1600, 1200)


def windows_path(path):
    return "Z:" + os.path.realpath(path).replace("/", "\\")


class WineDesktop(desktop.VirtualDesktop):
    """Xvfb, and the program on a Wine desktop on it."""

    def __init__(self, tools, prefix, program, work):
        super().__init__(program, size=SCREEN)
        self.tools = tools
        self.prefix = prefix
        self.status = os.path.join(work, "status")

    def start_program(self, log, attempt=0):
        env = dict(self.env, TESSELO_WINE_DISPLAY=self.display)
        if os.path.exists(self.status):
            os.remove(self.status)
        line = "{} & echo !ERRORLEVEL! > {}".format(windows_path(self.program), windows_path(self.status))
        self.app = subprocess.Popen(
            [os.path.join(self.tools, "run"), "--prefix", self.prefix, "explorer",
             "/desktop=tesselo-e2e-{}-{},{}x{}".format(os.getpid(), attempt, *SCREEN), "cmd", "/v:on", "/c", line],
            env=env, stdout=log, stderr=subprocess.STDOUT)

    def ended(self):
        return os.path.exists(self.status) and os.path.getsize(self.status) > 0

    def exit_code(self, timeout):
        self.app.wait(timeout)
        with open(self.status) as f:
            return int(f.read().strip())


# What cmd answers when it could not start a program that is there: Wine
# failed to create its process, which happens now and then on a loaded machine.
NOT_STARTED = 9009


def start_and_show(screen, log, points, keep):
    """Starts the program until its view's white shows at every one of the
    screen points, again if Wine could not create its process."""
    for attempt in range(3):
        screen.start_program(log, attempt)
        screen.wait_for(lambda shot: screen.ended() or all(shot.at(x, y) == steps.WHITE for x, y in points),
                        timeout=90, what="the frame's view", keep=keep("failed-start.png"))
        if not screen.ended():
            return
        code = screen.exit_code(30)
        if code != NOT_STARTED:
            raise AssertionError("the program ended with {} before its window showed".format(code))
        print("Wine could not start the program (attempt {})".format(attempt + 1), file=sys.stderr)
    raise AssertionError("Wine could not start the program in three attempts")


def message_pane_extent(shot):
    """How far right the message pane's text reaches: the rightmost dark pixel
    in the bottom rows of the frame, left of the indicators. Rows dark across
    (the view's edge, the frame's border) are lines, not text."""
    background = shot.at(shot.width - 1, shot.height - 1)
    bottom = next(y for y in range(shot.height // 4, shot.height) if shot.at(300, y) == background)
    extent = 0
    for y in range(bottom - 30, bottom - 2):
        dark = [x for x in range(8, 700) if max(shot.at(x, y)) < 100]
        if dark and len(dark) < 300:
            extent = max(extent, dark[-1])
    return extent


def run(tools, prefix, program, out):
    os.makedirs(out, exist_ok=True)
    keep = lambda name: os.path.join(out, name)  # noqa: E731
    work = desktop.scratch_folder("tesselo-wine-e2e-")
    with open(keep("program.log"), "wb") as log, WineDesktop(tools, prefix, program, work) as screen:
        # The view's client area, white, well inside the frame Windows placed
        # at the desktop's top-left.
        start_and_show(screen, log, [(400, 300), (600, 500), (300, 600)], keep)
        steps.sites_drag_and_clear(screen, (400, 300), keep)

        # The message pane: idle, then the prompt of the highlighted menu item,
        # of the program's menu and of the window menu ("準備完了" is four
        # characters, a prompt more than ten).
        idle = message_pane_extent(screen.screenshot())
        for keys, name in (("alt+f", "menu"), ("alt+space", "window-menu")):
            screen.xdotool("key", keys)
            screen.wait_for(lambda shot: message_pane_extent(shot) > idle + 60, what="a {} prompt".format(name),
                            keep=keep("failed-{}-prompt.png".format(name)))
            screen.xdotool("key", "Escape")
            screen.xdotool("key", "Escape")
            screen.wait_for(lambda shot: message_pane_extent(shot) <= idle + 10,
                            what="the idle prompt after the {}".format(name),
                            keep=keep("failed-{}-idle.png".format(name)))

        steps.quits_cleanly(screen)


if __name__ == "__main__":
    sys.exit(steps.main(__doc__, run, 4, log=lambda tools, prefix, program, out: os.path.join(out, "program.log")))
