#!/usr/bin/env python3
"""The real program in a Wayland session, under weston.

    wayland_test.py PROGRAM OUTPUT_DIR [--sanitized]

Weston runs nested on an Xvfb of the test's own (its X11 backend), with a
socket of its own, and the program sees that socket alone (no DISPLAY). The
input is real: xdotool moves the X pointer and presses keys in weston's
window, and weston hands them to the program as Wayland input (its headless
backend has no input devices). Weston's X11 backend passes pointer motion on
as steps from the last position, so every move that starts a gesture first
takes the pointer to the corner, where both agree.

Checked on the screenshots of the Xvfb that weston draws into: the view in
the window colour before the first edit and beside the canvas after it,
three sites, a drag and a clear (steps.py); the toolbar dragged off with its
outline inside the frame, floated into a small frame with a caption of the
program's own and no gripper, moved by the compositor from a drag on that
caption and docked back by a double-click on it, then docked at the bottom by a drop at the
view's bottom edge; File > Exit with 0. Then the line that a missing Wayland
plugin gives, and that with DISPLAY set too the program runs on X11 and says
nothing. --sanitized makes the leak checker
unwind slowly: Mesa's EGL, which Qt's Wayland plugin starts, has no frame
pointers, and the fast unwinder stops before the library its suppression names.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
import steps  # noqa: E402
from steps import WHITE  # noqa: E402
from wm_test import view_bottom  # noqa: E402

# A toolbar docked at the top: its buttons plus the borders.
BAR_HEIGHT = 28
OUTLINE = (128, 128, 128)
WESTON_INI = """[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff204060
animation=none
startup-animation=none
"""


class WestonDesktop(desktop.VirtualDesktop):
    """Weston nested on the virtual X display, and the program on weston."""

    sanitized = False

    def __enter__(self):
        super().__enter__()
        try:
            prefix = os.environ.get("TESSELO_WAYLAND_SOCKET_PREFIX", "tesselo-wayland-")
            self.socket = "{}{}".format(prefix, os.getpid())
            config = os.path.join(self.env["XDG_RUNTIME_DIR"], "weston.ini")
            with open(config, "w") as ini:
                ini.write(WESTON_INI)
            self.start_helper(["weston", "--backend=x11-backend.so", "--use-pixman", "--width={}".format(self.size[0]),
                               "--height={}".format(self.size[1]), "--socket=" + self.socket, "--config=" + config])
            path = os.path.join(self.env["XDG_RUNTIME_DIR"], self.socket)
            steps.wait_until(lambda: os.path.exists(path) and self.helpers[-1].poll() is None,
                             "weston did not open its socket", timeout=30)
            self.wayland_env = dict(self.env, WAYLAND_DISPLAY=self.socket)
            for name in ("DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"):
                self.wayland_env.pop(name, None)
            if self.sanitized and self.wayland_env.get("LSAN_OPTIONS"):
                self.wayland_env["LSAN_OPTIONS"] += ":fast_unwind_on_malloc=0"
        except BaseException:
            self._stop()
            raise
        return self

    def start_program(self, log):
        self.app = subprocess.Popen([self.program], env=self.wayland_env, stdout=log, stderr=subprocess.STDOUT)

    def home_pointer(self):
        self.xdotool("mousemove", 0, 0)
        time.sleep(0.05)
        self.xdotool("mousemove", 0, 0)
        time.sleep(0.05)

    # Weston draws the pointer into what it shows: after a gesture the
    # pointer goes back to the corner, off what the checks look at.
    def double_click(self, x, y, button=1):
        self.home_pointer()
        super().double_click(x, y, button)
        self.home_pointer()

    def drag(self, start, end, steps=8):
        self.home_pointer()
        super().drag(start, end, steps)
        self.home_pointer()


def white_view(shot):
    """The view before the first edit: the top-left corner of a white block at
    least 800 pixels wide and 600 high, or None."""
    run = b"\xff" * (3 * 800)
    for y in range(0, shot.height - 600, 4):
        row = shot.row(y, 0, shot.width)
        at = row.find(run)
        while at != -1 and at % 3 != 0:
            at = row.find(run, at + 1)
        if at == -1:
            continue
        x = at // 3
        if shot.row(y + 600, x, x + 800) != run[:3 * 800]:
            continue
        while y > 0 and shot.at(x, y - 1) == WHITE:
            y -= 1
        while x > 0 and shot.at(x - 1, y) == WHITE:
            x -= 1
        return (x, y)
    return None


def beside_canvas(shot, origin):
    """The colours right of the canvas and below it, up to the view's sunken
    edge: white where the window colour shows."""
    x0, y0 = origin
    right, bottom = x0 + 1024, y0 + 768
    while shot.at(right, y0 + 10) == WHITE:
        right += 1
    while shot.at(x0 + 10, bottom) == WHITE:
        bottom += 1
    return right - (x0 + 1024), bottom - (y0 + 768)


def find_block(shot, block):
    """Where the rows of pixels `block` (bytes, one entry a row) lie on the
    screen, or None."""
    first = block[0]
    for y in range(shot.height - len(block)):
        row = shot.row(y, 0, shot.width)
        at = row.find(first)
        while at != -1:
            if at % 3 == 0:
                x = at // 3
                width = len(first) // 3
                if all(shot.row(y + i, x, x + width) == block[i] for i in range(1, len(block))):
                    return (x, y)
            at = row.find(first, at + 1)
    return None


def float_and_dock(screen, origin, keep):
    """The toolbar dragged off into the view: the outline follows the pointer
    inside the frame, the bar floats where the compositor puts it, moves with
    the pointer by the compositor's own move from a drag on its small frame's
    caption, and docks back on a double-click on that caption."""
    grip = (origin[0] + 4, origin[1] - 2 - BAR_HEIGHT // 2)
    # The bar's buttons as they show docked find it again once it floats:
    # from the first button's image (past the gripper's ridges, which end just
    # after `grip`) to the last one's, as a floating bar has no gripper before
    # them and its small frame ends with it.
    shot = screen.screenshot()
    bar_top = origin[1] - 2 - BAR_HEIGHT
    rows = range(bar_top + 3, bar_top + BAR_HEIGHT - 3)
    face = shot.at(grip[0] - 4, bar_top + 3)
    drawn = [x for x in range(grip[0] + 4, grip[0] + 300) if any(shot.at(x, y) != face for y in rows)]
    block = [shot.row(y, drawn[0], drawn[-1] + 1) for y in rows]
    block_origin = (drawn[0], bar_top + 3)

    middle = (origin[0] + 500, origin[1] + 400)
    screen.home_pointer()
    screen.xdotool("mousemove", *grip)
    time.sleep(0.05)
    screen.xdotool("mousedown", 1)
    try:
        for i in range(1, 9):
            screen.xdotool("mousemove", grip[0] + (middle[0] - grip[0]) * i // 8,
                           grip[1] + (middle[1] - grip[1]) * i // 8)
            time.sleep(0.05)

        def outline_at_pointer(s):
            return any(s.at(middle[0] + dx, middle[1] + dy) == OUTLINE for dx in range(-12, 120)
                       for dy in range(-16, 16))
        screen.wait_for(outline_at_pointer, what="the drag outline at the pointer", keep=keep("failed-outline.png"))
        screen.screenshot(keep("5-outline.png"))
    finally:
        screen.xdotool("mouseup", 1)
    up = (origin[0], origin[1] - BAR_HEIGHT)
    screen.wait_for(lambda s: desktop.find_canvas(s) == up, what="the view in the docked bar's place",
                    keep=keep("failed-float.png"))
    # The pointer out of the way, wherever the compositor put the bar.
    screen.home_pointer()
    shot, floating = screen.wait_for(lambda s: find_block(s, block), what="the floating bar",
                                     keep=keep("failed-floating-bar.png"))
    screen.screenshot(keep("6-floating.png"))
    # No gripper before the first button: the face alone, from the bar's
    # left end on.
    assert all(shot.at(floating[0] - dx, y) == face for dx in range(2, 8)
               for y in range(floating[1], floating[1] + len(block))), "a gripper in the floating bar"

    # The caption is the band above the bar, in the caption colour, which
    # neither the face nor the background is.
    def caption_of(found):
        return (found[0] + 20, found[1] - 3 - 8)
    at = caption_of(floating)
    assert shot.at(*at) not in (face, shot.at(2, 2)), "no caption above the floating bar: {}".format(shot.at(*at))

    # Its caption dragged: the compositor moves the small frame with the
    # pointer, from where the pointer was when it took the move over (a step
    # or so after the press).
    step = (200 if at[0] < shot.width // 2 else -200, 150 if at[1] < shot.height // 2 else -150)
    target = (at[0] + step[0], at[1] + step[1])
    screen.drag(at, target)

    def moved(s):
        now = find_block(s, block)
        if now is None:
            return None
        return now if all(0.6 < (now[i] - floating[i]) / step[i] <= 1 for i in (0, 1)) else None
    _, now = screen.wait_for(moved, what="the floating bar moved by the compositor", keep=keep("failed-move.png"))

    screen.double_click(*caption_of(now))
    screen.wait_for(lambda s: desktop.find_canvas(s) == origin, what="the toolbar docked back at the top",
                    keep=keep("failed-redock.png"))
    screen.screenshot(keep("7-docked.png"))

    # Dropped at the view's bottom edge, the bar docks below the view: the
    # frame reads drop points in its own window, which Wayland allows.
    shot = screen.screenshot()
    column = origin[0] + 500
    below = origin[1] + 768
    bottom = view_bottom(shot, column, below, shot.height)
    assert bottom is not None and bottom > below + BAR_HEIGHT, "no view's edge below the canvas: {}".format(bottom)
    screen.drag(grip, (column, bottom - 2))
    up = (origin[0], origin[1] - BAR_HEIGHT)
    screen.wait_for(lambda s: desktop.find_canvas(s) == up
                    and view_bottom(s, column, below - BAR_HEIGHT, s.height) == bottom - BAR_HEIGHT,
                    what="the toolbar docked at the bottom", keep=keep("failed-bottom.png"))
    screen.screenshot(keep("8-bottom.png"))


def missing_plugin(program, env):
    """With Wayland alone and Qt's Wayland plugin not to be found (a qt.conf
    beside a copy of the program sends Qt to an empty plugin folder), the
    program names the package that brings it, in one line, and exits with 1."""
    folder = tempfile.mkdtemp(prefix="tesselo-noplugin-")
    try:
        os.mkdir(os.path.join(folder, "plugins"))
        with open(os.path.join(folder, "qt.conf"), "w") as conf:
            conf.write("[Paths]\nPlugins={}\n".format(os.path.join(folder, "plugins")))
        copy = os.path.join(folder, "tesselo")
        shutil.copy(program, copy)
        result = subprocess.run([copy], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    output = (result.stdout + result.stderr).decode(errors="replace")
    lines = [line for line in output.splitlines() if line.strip()]
    assert result.returncode == 1 and len(lines) == 1, "exit {}, output {!r}".format(result.returncode, output)
    assert "qt6-wayland" in lines[0] and "no usable display" not in lines[0], "the line: {!r}".format(lines[0])


def both_displays(screen, out):
    """With DISPLAY and WAYLAND_DISPLAY set, in a session that calls itself a
    Wayland one, the program runs on X11 and prints nothing, every start."""
    env = dict(screen.wayland_env, DISPLAY=screen.display, XDG_SESSION_TYPE="wayland")
    for start in range(2):
        path = os.path.join(out, "wayland-both-{}.log".format(start))
        with open(path, "wb") as log:
            screen.app = subprocess.Popen([screen.program], env=env, stdout=log, stderr=subprocess.STDOUT)
            screen.wait_for_window()
            code = screen.quit_program()
        assert code == 0, "start {} with both displays ended with {}".format(start, code)
        said = open(path, errors="replace").read()
        assert not said.strip(), "start {} with both displays printed {!r}".format(start, said)


def run(program, out, *flags):
    os.makedirs(out, exist_ok=True)
    WestonDesktop.sanitized = "--sanitized" in flags
    home = tempfile.mkdtemp(prefix="tesselo-home-")
    keep = lambda name: os.path.join(out, "wayland-" + name)  # noqa: E731
    with open(keep("program.log"), "wb") as log, WestonDesktop(program, home=home) as screen:
        screen.start_program(log)
        _, view = screen.wait_for(white_view, timeout=90, what="the view in the window colour",
                                  keep=keep("failed-start.png"))
        screen.screenshot(keep("0-start.png"))
        first = (view[0] + 400, view[1] + 300)
        origin = steps.sites_drag_and_clear(screen, first, keep)
        assert origin == (view[0], view[1]), "the canvas at {}, the view's client area at {}".format(origin, view)
        right, below = beside_canvas(screen.screenshot(), origin)
        assert right > 20 and below > 20, "the window colour beside the canvas: {} right, {} below".format(right,
                                                                                                           below)
        float_and_dock(screen, origin, keep)

        # The keyboard is the frame's, floating bar or not; a click on the view
        # leaves it there.
        screen.home_pointer()
        screen.xdotool("mousemove", origin[0] + 1050, origin[1] + 300)
        screen.xdotool("click", 1)
        steps.quits_cleanly(screen)

        missing_plugin(program, screen.wayland_env)
        both_displays(screen, out)
    shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(steps.main(__doc__, run, (2, 3), tools=desktop.TOOLS + ("weston",),
                        log=lambda program, out: os.path.join(out, "wayland-program.log")))
