#!/usr/bin/env python3
"""The real program under a real window manager (openbox) on its own Xvfb.

    wm_test.py PROGRAM OUTPUT_DIR

With a title bar and borders around every window, through real X input: the
toolbar dragged off to float and docked back by a double-click on its
gripper; the About box keeping the keyboard after a click on the frame, and
closing with Esc; the toolbar docked at the bottom when dropped at the view's
bottom edge. Screenshots of failures are kept in OUTPUT_DIR.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402

WHITE = (255, 255, 255)
# A toolbar docked at the top or bottom: its buttons plus the borders.
BAR_HEIGHT = 28


class ManagedDesktop(desktop.VirtualDesktop):
    """The virtual display with openbox managing its windows."""

    def __enter__(self):
        super().__enter__()
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            found = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env, text=True,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=20)
            if "window id" in found.stdout:
                return self
            time.sleep(0.2)
        self._stop()
        raise RuntimeError("openbox did not take the display within 30 s")

    def _stop(self):
        wm = getattr(self, "wm", None)
        if wm is not None and wm.poll() is None:
            wm.terminate()
            try:
                wm.wait(10)
            except subprocess.TimeoutExpired:
                wm.kill()
                wm.wait()
        super()._stop()

    def windows_of_program(self):
        """The names of the program's visible top-level windows."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.app.pid)], env=self.env,
                               text=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=20)
        names = []
        for wid in found.stdout.split():
            name = subprocess.run(["xdotool", "getwindowname", wid], env=self.env, text=True,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=20)
            names.append(name.stdout.rstrip("\n"))
        return names


def wait_until(condition, what, timeout=20):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError("{} within {} s".format(what, timeout))
        time.sleep(0.2)


def view_bottom(shot, x, y_from, y_to):
    """The row where the view's white ends below the canvas (its sunken edge):
    the first pixel of column x that is not white, scanning down from y_from."""
    for y in range(y_from, y_to):
        if shot.at(x, y) != WHITE:
            return y
    return None


def run(program, out):
    home = tempfile.mkdtemp(prefix="tesselo-home-")
    keep = lambda name: os.path.join(out, name)  # noqa: E731
    with open(keep("wm-program.log"), "wb") as log, ManagedDesktop(program, home=home) as screen:
        screen.start_program(log)
        _, (wx, wy, ww, wh) = screen.wait_for_window()
        time.sleep(0.5)
        # One site makes the canvas, whose frame shows where the view is.
        screen.double_click(wx + 300, wy + 300)
        _, origin = screen.wait_for(desktop.find_canvas, what="the canvas frame", keep=keep("wm-failed-canvas.png"))
        grip = (wx + 6, origin[1] - 2 - BAR_HEIGHT // 2)

        # Dragged into the middle of the view, the bar floats with its gripper
        # still under the pointer; the view takes the bar's place.
        middle = (wx + ww // 2, wy + wh // 2)
        screen.drag(grip, middle)
        up = (origin[0], origin[1] - BAR_HEIGHT)
        screen.wait_for(lambda s: desktop.find_canvas(s) == up, what="the view without the docked bar",
                        keep=keep("wm-failed-float.png"))
        names = screen.windows_of_program()
        assert "Tesselo.AppID.NoVersion" not in names, "a window is titled {}".format(names)
        assert "" in names, "no untitled floating bar among {}".format(names)

        # A double-click on the gripper docks it where it came from. Single
        # clicks first: they must leave it where it is.
        screen.xdotool("mousemove", *middle)
        screen.xdotool("click", 1)
        time.sleep(0.6)
        screen.xdotool("click", 1)
        time.sleep(0.6)
        screen.double_click(*middle)
        screen.wait_for(lambda s: desktop.find_canvas(s) == origin, what="the toolbar docked back at the top",
                        keep=keep("wm-failed-redock.png"))

        # The About box: a click on the frame leaves the keyboard with it.
        screen.xdotool("key", "alt+h")
        time.sleep(0.4)
        screen.xdotool("key", "a")
        wait_until(lambda: "バージョン情報 Tesselo" in screen.windows_of_program(), "no About box")
        time.sleep(0.4)
        screen.xdotool("mousemove", wx + 20, wy + wh - 60)
        screen.xdotool("click", 1)
        time.sleep(0.6)
        screen.xdotool("key", "Escape")
        wait_until(lambda: "バージョン情報 Tesselo" not in screen.windows_of_program(),
                   "the About box did not close on Esc after a click on the frame")

        # Dropped at the view's bottom edge, just above the status bar, the
        # bar docks at the bottom: the view's bottom border moves up by it.
        # The window is taller than the canvas, so the view's white shows below it.
        shot = screen.screenshot()
        column = origin[0] + 500
        below = origin[1] + 768
        bottom = view_bottom(shot, column, below, wy + wh)
        assert bottom is not None and bottom > below + BAR_HEIGHT, \
            "no view's edge below the canvas in column {}: {}".format(column, bottom)
        screen.drag(grip, (column, bottom - 2))
        screen.wait_for(lambda s: desktop.find_canvas(s) == up
                        and view_bottom(s, column, below - BAR_HEIGHT, wy + wh) == bottom - BAR_HEIGHT,
                        what="the toolbar docked at the bottom", keep=keep("wm-failed-bottom.png"))

        code = screen.quit_program()
        assert code == 0, "the program ended with {}".format(code)
    shutil.rmtree(home, ignore_errors=True)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    missing = [tool for tool in desktop.TOOLS + ("openbox", "xprop") if shutil.which(tool) is None]
    if missing:
        print("missing tools: {} (scripts/deps installs them)".format(" ".join(missing)))
        return 1
    try:
        run(program, out)
    except (AssertionError, RuntimeError) as failure:
        print("FAILED:", failure)
        log = os.path.join(out, "wm-program.log")
        if os.path.exists(log):
            print(open(log, errors="replace").read()[-4000:])
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
