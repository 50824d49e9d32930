#!/usr/bin/env python3
"""The two degenerate editing sessions on the real program, with real X input.

    sessions.py PROGRAM [--quick] [--only one-pixel | --only far-site]

The program runs on its own Xvfb, 9500 x 1200 pixels, its window widened to
the screen (there is no window manager, so xdotool resizes it directly):

  one-pixel  800 left double-clicks on client (512, 384) of the view
  far-site   1000 double-clicks spread over the canvas, one at client
             (9000, 384), then a short drag of that site: press, 8 moves of
             4 pixels 10 ms apart, release

The inputs are those of bench/DegenerateSessions.h.

What is measured is the answer: after an input, Alt+F goes in behind it and
the time is taken until the program maps its File menu. X delivers the key
after the mouse events and the program handles its input in order on its one
user-interface thread, so the menu can only appear once every handler of the
input (rebuild and redraw included) has returned and the thread is free
again. The menu is then closed with Escape. The same probe with nothing
before it gives the probe's own cost, printed first. Each addition waits for
its answer before the next goes in. During the drag no probe is sent (it
would open a menu over a held button); the drag's figures are from its press
and from its release to the answer after the release.

--quick makes 80 additions on the pixel and 100 spread ones, to try it out;
--only runs one of the two sessions.
"""

import os
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# No bytecode caches beside the sources in the checkout.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
import desktop  # noqa: E402
from xinput import MAP_NOTIFY, UNMAP_NOTIFY, XInput  # noqa: E402

SCREEN = (9500, 1200)
ONE_PIXEL = (512, 384)
FAR_SITE = (9000, 384)
DRAG_STEP = 4
DRAG_MOVES = 8
ANSWER_TIMEOUT = 120


def spread_sites(n=1000):
    """A 40 x 25 grid with a fixed jitter; every two sites at least 13 pixels apart."""
    return [(13 + 25 * (i % 40) + (i * 37) % 13 - 6, 16 + 30 * (i // 40) + (i * 61) % 13 - 6) for i in range(n)]


class Session:
    def __init__(self, x, origin):
        self.x = x
        self.origin = origin
        self.alt = x.keycode("Alt_L")
        self.f = x.keycode("f")
        self.escape = x.keycode("Escape")

    def at(self, client):
        return self.origin[0] + client[0], self.origin[1] + client[1]

    def double_click(self, client, button=1):
        self.x.move(*self.at(client))
        for down in (True, False, True, False):
            self.x.button(button, down)
        return self.x.flush()

    def answer(self, sent):
        """Seconds from `sent` until the program maps its File menu; closes it again."""
        self.x.drain()
        self.x.key(self.alt, True)
        self.x.key(self.f, True)
        self.x.key(self.f, False)
        self.x.key(self.alt, False)
        self.x.flush()
        _, shown = self.x.wait_event(MAP_NOTIFY, ANSWER_TIMEOUT)
        # Escape closes the menu, a second one leaves the menu bar.
        for _ in range(2):
            self.x.key(self.escape, True)
            self.x.key(self.escape, False)
        self.x.flush()
        self.x.wait_event(UNMAP_NOTIFY, ANSWER_TIMEOUT)
        # Time for the program to let go of the menu's grab before the next input.
        time.sleep(0.05)
        self.x.drain()
        return shown - sent

    def clear(self):
        self.answer(self.double_click(ONE_PIXEL, button=3))

    def drag(self, start):
        """Press on `start`, the moves, release; the times of the press, of the
        release and of the answer after it."""
        self.x.move(*self.at(start))
        self.x.flush()
        time.sleep(0.05)
        self.x.button(1, True)
        pressed = self.x.flush()
        for i in range(1, DRAG_MOVES + 1):
            time.sleep(0.01)
            self.x.move(*self.at((start[0] + DRAG_STEP * i, start[1])))
            self.x.flush()
        time.sleep(0.01)
        self.x.button(1, False)
        released = self.x.flush()
        return pressed, released, released + self.answer(released)


def ms(seconds):
    return "{:.1f} ms".format(seconds * 1000)


def summary(name, times):
    times = sorted(times)
    return "{}: {} answers, median {}, 90th percentile {}, max {}".format(
        name, len(times), ms(statistics.median(times)), ms(times[int(0.9 * (len(times) - 1))]), ms(times[-1]))


def calibrate(screen, session):
    """A double-click near the middle draws the canvas; its frame gives the
    view's client origin on the screen. A right double-click clears again."""
    _, (wx, wy, _, _) = screen.wait_for_window()
    session.origin = (wx, wy)
    session.double_click((600, 500))
    session.answer(time.monotonic())
    _, origin = screen.wait_for(desktop.find_canvas, what="the canvas")
    session.origin = origin
    session.clear()


def one_pixel(session, additions):
    times = [session.answer(session.double_click(ONE_PIXEL)) for _ in range(additions)]
    print(summary("one-pixel, each of {} additions on client {}".format(additions, ONE_PIXEL), times))
    for k in sorted({1, additions // 4, additions // 2, additions}):
        print("  addition {:4d}: {}".format(k, ms(times[k - 1])))
    print("  first 100: median {}; last 100: median {}".format(
        ms(statistics.median(times[:100])), ms(statistics.median(times[-100:]))))
    sys.stdout.flush()


def far_site(session, screen, spread, keep):
    # Each addition waits for its answer, so that no input piles up behind a
    # slow one and every figure is that one edit's.
    times = [session.answer(session.double_click(site)) for site in spread_sites(spread)]
    print(summary("far-site, each of {} spread additions".format(spread), times))
    print("  first 100: median {}; last 100: median {}".format(
        ms(statistics.median(times[:100])), ms(statistics.median(times[-100:]))))
    check_spread(screen, session, spread, keep)
    added = session.answer(session.double_click(FAR_SITE))
    print("far-site, the addition at client {}: {}".format(FAR_SITE, ms(added)))
    for k in range(3):
        pressed, released, answered = session.drag((FAR_SITE[0] + DRAG_STEP * DRAG_MOVES * k, FAR_SITE[1]))
        print("far-site, drag {} ({} moves of {} px, 10 ms apart): press to answer {} (the input itself {}), "
              "release to answer {}".format(k + 1, DRAG_MOVES, DRAG_STEP, ms(answered - pressed),
                                            ms(released - pressed), ms(answered - released)))
    sys.stdout.flush()


def check_spread(screen, session, spread, keep):
    """Every spread site's circle is on the screen (centre white, outline
    black) or lies under the opaque label of a later site, whose cell starts
    10 px left of and 20 px below that site. This shows that every
    double-click added one site."""
    # An edit reaches the screen at the next tick of the 100 ms repaint timer.
    time.sleep(0.25)
    shot = screen.screenshot(keep)
    sites = spread_sites(spread)

    def drawn(s):
        return shot.at(*session.at((s[0] - 2, s[1]))) == (0, 0, 0) and \
            shot.at(*session.at((s[0] - 1, s[1] - 1))) == (255, 255, 255)

    def under_label(i):
        x, y = sites[i]
        return any(lx - 12 <= x <= lx + 40 and ly + 18 <= y <= ly + 40 for lx, ly in sites[i + 1:])

    missing = [sites[i] for i in range(spread) if not drawn(sites[i]) and not under_label(i)]
    if missing:
        raise AssertionError("{} of {} sites are not drawn, first {}".format(len(missing), spread, missing[:5]))
    print("  all {} spread sites drawn".format(spread))


def main():
    program = os.path.abspath(sys.argv[1])
    args = sys.argv[2:]
    quick = "--quick" in args
    only = args[args.index("--only") + 1] if "--only" in args else None
    missing = desktop.missing_tools()
    if missing:
        sys.exit("missing: " + ", ".join(missing))
    home = tempfile.mkdtemp(prefix="tesselo-degenerate-")
    out = os.path.join(home, "out")
    os.makedirs(out)
    with open(os.path.join(out, "program.log"), "w") as log, \
            desktop.VirtualDesktop(program, home=home, size=SCREEN) as screen:
        screen.start_program(log)
        window, _ = screen.wait_for_window()
        screen.xdotool("windowsize", window, SCREEN[0], SCREEN[1] - 100)
        time.sleep(0.5)
        x = XInput(screen.display)
        try:
            session = Session(x, (0, 0))
            calibrate(screen, session)
            print("view client origin on the screen: {}".format(session.origin))
            baseline = [session.answer(time.monotonic()) for _ in range(20)]
            print(summary("probe alone, empty diagram", baseline))
            if only in (None, "one-pixel"):
                one_pixel(session, 80 if quick else 800)
                session.clear()
            if only in (None, "far-site"):
                far_site(session, screen, 100 if quick else 1000, os.path.join(out, "far-site.png"))
        finally:
            x.close()
        print("exit code {}".format(screen.quit_program()))
    print("screenshot and program log in {}".format(out))


if __name__ == "__main__":
    main()
