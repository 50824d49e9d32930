"""A virtual X display with the real program on it, driven by real X input.

Shared by the end-to-end test, scripts/run (when there is no display) and the
README screenshot tool. Everything waits with a deadline, and the display and
the program are stopped however the caller ends (use it as a context manager).
"""

import atexit
import os
import select
import shutil
import subprocess
import tempfile
import time

TOOLS = ("Xvfb", "xdotool", "import")


def missing_tools():
    return [tool for tool in TOOLS if shutil.which(tool) is None]


class Screenshot:
    """A screen grab as rows of RGB bytes."""

    def __init__(self, ppm):
        # Binary PPM: "P6", width, height, maximum value, one whitespace, pixels.
        fields = []
        at = 0
        while len(fields) < 4:
            while ppm[at:at + 1].isspace():
                at += 1
            if ppm[at:at + 1] == b"#":
                at = ppm.index(b"\n", at)
                continue
            end = at
            while not ppm[end:end + 1].isspace():
                end += 1
            fields.append(ppm[at:end])
            at = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise ValueError("not an 8-bit binary PPM")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = ppm[at + 1:at + 1 + 3 * self.width * self.height]

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

    def row(self, y, x0, x1):
        """The bytes of pixels x0 to x1 - 1 of row y."""
        return self.pixels[3 * (y * self.width + x0):3 * (y * self.width + x1)]


class VirtualDesktop:
    """Xvfb on a free display number from :100 up, and the program on it. The
    program's runtime folder (XDG_RUNTIME_DIR) is one of its own, removed with
    the display."""

    def __init__(self, program, home=None, size=(1600, 1200)):
        self.program = program
        self.size = size
        self.home = home
        self.xvfb = None
        self.app = None
        self.display = None
        self.env = None
        self.helpers = []
        self.runtime = None

    def __enter__(self):
        self.xvfb, self.display = start_xvfb(["-screen", "0", "{}x{}x24".format(*self.size)])
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env["QT_QPA_PLATFORM"] = "xcb"
        self.runtime = tempfile.mkdtemp(prefix="tesselo-run-")
        self.env["XDG_RUNTIME_DIR"] = self.runtime
        if self.home is not None:
            self.env["HOME"] = self.home
            for name in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"):
                self.env.pop(name, None)
        return self

    def __exit__(self, *exc):
        self._stop()
        return False

    def _stop(self):
        for process in (self.app, *reversed(self.helpers), self.xvfb):
            end(process)
        if self.runtime is not None:
            shutil.rmtree(self.runtime, ignore_errors=True)

    def start_helper(self, command):
        """A program of the desktop's own (a window manager), stopped with it."""
        self.helpers.append(subprocess.Popen(command, env=self.env, stdout=subprocess.DEVNULL,
                                             stderr=subprocess.DEVNULL))

    def start_program(self, log):
        self.app = subprocess.Popen([self.program], env=self.env, stdout=log, stderr=subprocess.STDOUT)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *[str(a) for a in args]], env=self.env, check=True, timeout=20,
                       stdout=subprocess.PIPE)

    def wait_for_window(self, title="Tesselo", timeout=60):
        """The window's id and its geometry (x, y, width, height)."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.app is not None and self.app.poll() is not None:
                raise RuntimeError("the program ended with {}".format(self.app.returncode))
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^{}$".format(title)],
                                   env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                   text=True, timeout=20)
            ids = found.stdout.split()
            if ids:
                shape = subprocess.run(["xdotool", "getwindowgeometry", "--shell", ids[0]], env=self.env,
                                       stdout=subprocess.PIPE, text=True, timeout=20, check=True)
                values = dict(line.split("=", 1) for line in shape.stdout.split())
                return ids[0], tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
            time.sleep(0.2)
        raise RuntimeError("no window titled {} within {} s".format(title, timeout))

    def screenshot(self, png=None):
        ppm = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env, stdout=subprocess.PIPE,
                             check=True, timeout=30).stdout
        if png is not None:
            subprocess.run(["convert", "ppm:-", png], input=ppm, check=True, timeout=30)
        return Screenshot(ppm)

    def wait_for(self, condition, timeout=30, what="the screen", keep=None):
        """Screenshots until condition(shot) is true; returns that shot and the
        result. On a timeout the last screenshot is kept as the PNG `keep`."""
        deadline = time.monotonic() + timeout
        while True:
            last = time.monotonic() > deadline
            shot = self.screenshot(keep if last else None)
            result = condition(shot)
            if result:
                return shot, result
            if last:
                raise AssertionError("{} did not appear within {} s".format(what, timeout))
            time.sleep(0.2)

    def double_click(self, x, y, button=1):
        self.xdotool("mousemove", x, y)
        time.sleep(0.05)
        self.xdotool("click", "--repeat", 2, "--delay", 60, button)
        time.sleep(0.15)

    def drag(self, start, end, steps=8):
        self.xdotool("mousemove", *start)
        time.sleep(0.05)
        self.xdotool("mousedown", 1)
        for i in range(1, steps + 1):
            self.xdotool("mousemove", start[0] + (end[0] - start[0]) * i // steps,
                         start[1] + (end[1] - start[1]) * i // steps)
            time.sleep(0.05)
        self.xdotool("mouseup", 1)
        time.sleep(0.15)

    def choose(self, menu, item):
        """A menu command through the keyboard: the menu's key, then the
        item's access key once the menu is open."""
        self.xdotool("key", menu)
        time.sleep(0.3)
        self.xdotool("key", item)

    def exit_code(self, timeout):
        """The program's exit code once it has ended; subprocess.TimeoutExpired
        if it is still running after timeout seconds."""
        return self.app.wait(timeout)

    def quit_program(self, timeout=60):
        """File > Exit through the keyboard; the program's exit code. A busy
        machine may open the menu after its access key has come: then the
        menu is closed and asked for again."""
        deadline = time.monotonic() + timeout
        while True:
            self.choose("alt+f", "x")
            try:
                return self.exit_code(max(1.0, min(15.0, deadline - time.monotonic())))
            except subprocess.TimeoutExpired:
                if time.monotonic() > deadline:
                    raise
            self.xdotool("key", "Escape")
            self.xdotool("key", "Escape")


def scratch_folder(prefix):
    """A new temporary folder, removed with everything in it however the
    script ends (short of being killed)."""
    folder = tempfile.mkdtemp(prefix=prefix)
    atexit.register(shutil.rmtree, folder, True)
    return folder


# Test displays are numbered from here up, well away from a desktop's own
# (:0, :1, ...), which a test must never touch.
FIRST_DISPLAY = 100
LAST_DISPLAY = 999


def start_xvfb(options, first=FIRST_DISPLAY, last=LAST_DISPLAY):
    """Xvfb on the first free display number from `first` on; its process and
    display name (":N"). A number another server holds, or takes at the same
    moment, makes that Xvfb end at once, and the next number is tried.
    -displayfd: Xvfb writes the number once it accepts clients, so there is no
    poll for its socket."""
    for number in range(first, last + 1):
        if os.path.exists("/tmp/.X{}-lock".format(number)) or os.path.exists("/tmp/.X11-unix/X{}".format(number)):
            continue
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", ":{}".format(number), "-displayfd", str(write_end), *options,
                                 "-nolisten", "tcp", "-noreset"],
                                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        try:
            written = b""
            deadline = time.monotonic() + 20
            while not written.endswith(b"\n"):
                ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
                if not ready:
                    raise RuntimeError("Xvfb did not start within 20 s")
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                written += chunk
        except BaseException:
            end(xvfb)
            raise
        finally:
            os.close(read_end)
        if written.endswith(b"\n"):
            return xvfb, ":" + written.decode().strip()
        end(xvfb)
    raise RuntimeError("no free display number from :{} to :{}".format(first, last))


def end(process):
    """Terminates a process that still runs, killing it if it does not end."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def find_canvas(shot):
    """The screen position of the canvas's top-left pixel: the left end of a
    black run of exactly 1024 pixels (the canvas frame's top line) whose
    bottom line lies 767 rows lower."""
    black_run = b"\x00" * (3 * 1024)
    for y in range(shot.height - 767):
        row = shot.row(y, 0, shot.width)
        start = row.find(black_run)
        while start != -1:
            if start % 3 == 0:
                x = start // 3
                before_ok = x == 0 or shot.at(x - 1, y) != (0, 0, 0)
                after_ok = x + 1024 >= shot.width or shot.at(x + 1024, y) != (0, 0, 0)
                if before_ok and after_ok and shot.row(y + 767, x, x + 1024) == black_run:
                    return (x, y)
            start = row.find(black_run, start + 3)
    return None
