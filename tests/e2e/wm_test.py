#!/usr/bin/env python3
"""The real program under a real window manager (openbox) on its own Xvfb.

    wm_test.py PROGRAM OUTPUT_DIR

With a title bar and borders around every window, through real X input: the
toolbar dragged off to float, its small frame moved by a drag on its caption
(which the program draws itself: window managers leave the small frame
undecorated) and the bar docked back by a double-click on that caption; the
About box keeping the keyboard after a click on the frame, and
closing with Esc; the toolbar docked at the bottom when dropped at the view's
bottom edge. Screenshots of failures are kept in OUTPUT_DIR.
"""

import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
import steps  # noqa: E402
from steps import WHITE  # noqa: E402
# A toolbar docked at the top or bottom: its buttons plus the borders.
BAR_HEIGHT = 28


class ManagedDesktop(desktop.VirtualDesktop):
    """The virtual display with openbox managing its windows."""

    def __enter__(self):
        super().__enter__()
        try:
            self.start_helper(["openbox", "--sm-disable"])
            steps.wait_until(lambda: "window id" in subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env, text=True, stdout=subprocess.PIPE,
                stderr=subprocess.DEVNULL, timeout=20).stdout, "openbox did not take the display", timeout=30)
        except BaseException:
            self._stop()
            raise
        return self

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

    def floating_frame(self):
        """Where the program's untitled window (the floating bar's small
        frame) lies, as (x, y, width, height), or None."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.app.pid)], env=self.env,
                               text=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=20)
        for wid in found.stdout.split():
            name = subprocess.run(["xdotool", "getwindowname", wid], env=self.env, text=True,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=20).stdout
            if name.rstrip("\n"):
                continue
            shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], env=self.env, text=True,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=20).stdout
            values = dict(line.split("=", 1) for line in shell.split() if "=" in line)
            return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        return None

    def focused_window(self):
        """The name of the window that has the keyboard."""
        return subprocess.run(["xdotool", "getwindowfocus", "getwindowname"], env=self.env, text=True,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=20).stdout.rstrip("\n")


def view_bottom(shot, x, y_from, y_to):
    """The row where the view's white ends below the canvas (its sunken edge):
    the first pixel of column x that is not white, scanning down from y_from."""
    for y in range(y_from, y_to):
        if shot.at(x, y) != WHITE:
            return y
    return None


def run(program, out):
    os.makedirs(out, exist_ok=True)
    home = desktop.scratch_folder("tesselo-home-")
    keep = lambda name: os.path.join(out, "wm-" + name)  # noqa: E731
    with open(keep("program.log"), "wb") as log, ManagedDesktop(program, home=home) as screen:
        screen.start_program(log)
        _, (wx, wy, ww, wh) = screen.wait_for_window()
        # One site makes the canvas, whose frame shows where the view is.
        first = (wx + 300, wy + 300)
        steps.wait_for_white(screen, [first], "the view", keep=keep("failed-start.png"))
        origin, _ = steps.first_site(screen, first, keep)
        grip = (wx + 6, origin[1] - 2 - BAR_HEIGHT // 2)

        # Dragged into the middle of the view, the bar floats where the
        # pointer left it; the view takes the bar's place.
        middle = (wx + ww // 2, wy + wh // 2)
        screen.drag(grip, middle)
        up = (origin[0], origin[1] - BAR_HEIGHT)
        screen.wait_for(lambda s: desktop.find_canvas(s) == up, what="the view without the docked bar",
                        keep=keep("failed-float.png"))
        steps.wait_until(lambda: "" in screen.windows_of_program(), "no untitled floating bar")
        names = screen.windows_of_program()
        assert "Tesselo.AppID.NoVersion" not in names, "a window is titled {}".format(names)

        # The small frame has no window manager's frame: its caption is the
        # band the program draws above the bar. Dragged by it, the small frame
        # goes with the pointer.
        steps.wait_until(lambda: screen.floating_frame() is not None, "no small frame's geometry")
        placed = screen.floating_frame()
        caption = (placed[0] + placed[2] // 2, placed[1] + 8)
        moved_to = (caption[0] - 150, caption[1] - 100)
        screen.drag(caption, moved_to)
        steps.wait_until(lambda: (screen.floating_frame() or ())[:2] == (placed[0] - 150, placed[1] - 100),
                         "the small frame at {} did not follow its caption".format(placed))
        screen.wait_for(lambda s: desktop.find_canvas(s) == up, what="the bar still floating after the move",
                        keep=keep("failed-move.png"))
        # The small frame takes no keyboard: after the press on it the main
        # window still has it, as the Windows frame keeps the activation.
        steps.wait_until(lambda: screen.focused_window() == "Tesselo",
                         "the keyboard not with the main window after a drag on the small frame")

        # A double-click on the caption docks it where it came from. Single
        # clicks first, each past the double-click time: they must leave it
        # where it is.
        screen.xdotool("mousemove", *moved_to)
        screen.xdotool("click", 1)
        time.sleep(0.6)
        screen.xdotool("click", 1)
        time.sleep(0.6)
        screen.double_click(*moved_to)
        screen.wait_for(lambda s: desktop.find_canvas(s) == origin, what="the toolbar docked back at the top",
                        keep=keep("failed-redock.png"))

        # The About box: a click on the frame leaves the keyboard with it.
        about = "バージョン情報 Tesselo"
        screen.choose("alt+h", "a")
        steps.wait_until(lambda: about in screen.windows_of_program(), "no About box")
        steps.wait_until(lambda: screen.focused_window() == about, "the About box without the keyboard")
        screen.xdotool("mousemove", wx + 20, wy + wh - 60)
        screen.xdotool("click", 1)
        # The window manager's focus follows the click, and the program hands
        # it back to the About box: the key must come after both.
        time.sleep(0.6)
        steps.wait_until(lambda: screen.focused_window() == about,
                         "the keyboard not back with the About box after a click on the frame")
        screen.xdotool("key", "Escape")
        steps.wait_until(lambda: about not in screen.windows_of_program(),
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
                        what="the toolbar docked at the bottom", keep=keep("failed-bottom.png"))

        steps.quits_cleanly(screen)
    shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(steps.main(__doc__, run, 2, tools=desktop.TOOLS + ("openbox", "xprop"),
                        log=lambda program, out: os.path.join(out, "wm-program.log")))
