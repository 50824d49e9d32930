#!/usr/bin/env python3
"""End to end on Windows: Tesselo.exe under Wine on its own Xvfb, driven by
real X input.

    wine_e2e_test.py WINE_TOOLS PREFIX PROGRAM.exe OUTPUT_DIR

The program runs on a Wine desktop of its own, the size of the screen, whose
top-left corner is the screen's. Three sites by double-click, a drag, a right
double-click, File > Exit; the screenshots are checked by the same rules as the
Linux test (canvas frame, red edges, site circles, label cells) and kept in
OUTPUT_DIR. The program's exit code comes back through cmd, as Wine's desktop
process does not pass it on.
"""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
from e2e_test import BLACK, acute, check_edge_between, check_frame, check_label, check_site, near  # noqa: E402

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

    def start_program(self, log):
        env = dict(self.env, TESSELO_WINE_DISPLAY=self.display)
        line = "{} & echo !ERRORLEVEL! > {}".format(windows_path(self.program), windows_path(self.status))
        self.app = subprocess.Popen(
            [os.path.join(self.tools, "run"), "--prefix", self.prefix, "explorer",
             "/desktop=tesselo-e2e-{},{}x{}".format(os.getpid(), *SCREEN), "cmd", "/v:on", "/c", line],
            env=env, stdout=log, stderr=subprocess.STDOUT)

    def exit_code(self, timeout=60):
        self.app.wait(timeout)
        with open(self.status) as f:
            return int(f.read().strip())


def view_shown(shot):
    """The view's client area, white, well inside the frame Windows placed at
    the desktop's top-left."""
    return all(shot.at(x, y) == (255, 255, 255) for x, y in ((400, 300), (600, 500), (300, 600)))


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
    work = tempfile.mkdtemp(prefix="tesselo-wine-e2e-")
    log_path = os.path.join(out, "program.log")
    with open(log_path, "wb") as log, WineDesktop(tools, prefix, program, work) as screen:
        screen.start_program(log)
        screen.wait_for(view_shown, timeout=90, what="the frame's view", keep=os.path.join(out, "failed-start.png"))
        time.sleep(0.5)

        first = (400, 300)
        screen.double_click(*first)
        shot, origin = screen.wait_for(desktop.find_canvas, what="the canvas frame",
                                       keep=os.path.join(out, "failed-canvas.png"))
        a = (first[0] - origin[0], first[1] - origin[1])
        b, c = (200, 650), (650, 650)
        assert acute(a, b, c), "the first site landed at canvas {}".format(a)
        for site in (b, c):
            screen.double_click(origin[0] + site[0], origin[1] + site[1])

        def three_sites(shot):
            try:
                for name, site in (("a", a), ("b", b), ("c", c)):
                    check_site(shot, origin, site, name)
                    check_label(shot, origin, site, name)
                for p, q in ((a, b), (b, c), (a, c)):
                    check_edge_between(shot, origin, p, q, "three sites")
            except AssertionError:
                return False
            return True
        screen.wait_for(three_sites, what="three sites and their edges", keep=os.path.join(out, "failed-sites.png"))
        shot = screen.screenshot(os.path.join(out, "1-three-sites.png"))
        corners = [shot.at(origin[0] + dx, origin[1] + dy) for dx in (0, 1023) for dy in (0, 767)]
        assert corners == [BLACK] * 4, "the canvas frame's corners are {}".format(corners)
        check_frame(shot, origin)

        b2 = (260, 600)
        assert acute(a, b2, c)
        screen.drag((origin[0] + b[0], origin[1] + b[1]), (origin[0] + b2[0], origin[1] + b2[1]))

        def dragged(shot):
            try:
                check_site(shot, origin, b2, "dragged")
                check_edge_between(shot, origin, a, b2, "after the drag")
                check_edge_between(shot, origin, b2, c, "after the drag")
            except AssertionError:
                return False
            return not near(shot, origin[0] + b[0], origin[1] + b[1], lambda p: p == BLACK)
        screen.wait_for(dragged, what="the dragged site", keep=os.path.join(out, "failed-drag.png"))
        screen.screenshot(os.path.join(out, "2-dragged.png"))

        screen.double_click(origin[0] + 500, origin[1] + 400, button=3)
        white = b"\xff" * (3 * 1022)

        def empty(shot):
            if desktop.find_canvas(shot) != origin:
                return False
            return all(shot.row(origin[1] + y, origin[0] + 1, origin[0] + 1023) == white for y in range(1, 767))
        screen.wait_for(empty, what="the empty canvas", keep=os.path.join(out, "failed-clear.png"))
        screen.screenshot(os.path.join(out, "3-cleared.png"))

        # The message pane: idle, then the prompt of the highlighted menu item,
        # of the program's menu and of the window menu ("準備完了" is four
        # characters, a prompt more than ten).
        idle = message_pane_extent(screen.screenshot())
        for keys, name in (("alt+f", "menu"), ("alt+space", "window-menu")):
            screen.xdotool("key", keys)
            screen.wait_for(lambda shot: message_pane_extent(shot) > idle + 60, what="a {} prompt".format(name),
                            keep=os.path.join(out, "failed-{}-prompt.png".format(name)))
            screen.xdotool("key", "Escape")
            screen.xdotool("key", "Escape")
            screen.wait_for(lambda shot: message_pane_extent(shot) <= idle + 10,
                            what="the idle prompt after the {}".format(name),
                            keep=os.path.join(out, "failed-{}-idle.png".format(name)))

        # File > Exit through the menu's access keys.
        screen.xdotool("key", "alt+f")
        time.sleep(0.5)
        screen.xdotool("key", "x")
        code = screen.exit_code()
        assert code == 0, "the program ended with {}".format(code)


def main():
    if len(sys.argv) != 5:
        print(__doc__)
        return 2
    tools, prefix, program, out = sys.argv[1:]
    os.makedirs(out, exist_ok=True)
    missing = desktop.missing_tools()
    if missing:
        print("missing tools: {} (scripts/deps installs them)".format(" ".join(missing)))
        return 1
    try:
        run(tools, prefix, program, out)
    except (AssertionError, RuntimeError, subprocess.TimeoutExpired, OSError, ValueError) as failure:
        print("FAILED:", failure)
        log = os.path.join(out, "program.log")
        if os.path.exists(log):
            print(open(log, errors="replace").read()[-4000:])
        return 1
    print("passed; screenshots in", out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
