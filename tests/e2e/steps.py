"""What the end-to-end tests do alike on every platform: the checks of the
canvas on a screenshot, the session of three sites, a drag and a clear, and
the frame of a test script (its arguments, its tools, how a failure reads).

Where the drawing rules fix pixels exactly (the frame, the box of a site's
circle, the corner of a label's text cell, the cleared canvas) the check is
exact; only where the edges fall, which the ray casting decides, is it a
neighbourhood. Three sites' edges meet at their trimmed ends, where rounding
decides whether the crossing counts, so no vertex circle is looked for.
"""

import math
import os
import shutil
import subprocess
import sys
import time

import desktop

RED = (255, 0, 0)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)


def near(shot, x, y, predicate, radius=2):
    return [(x + dx, y + dy) for dy in range(-radius, radius + 1) for dx in range(-radius, radius + 1)
            if predicate(shot.at(x + dx, y + dy))]


def is_red(p):
    return p[0] > 200 and p[1] < 80 and p[2] < 80


def bounds(pixels):
    """The smallest box (left, top, right, bottom), all included, holding the pixels."""
    if not pixels:
        return None
    xs, ys = [x for x, _ in pixels], [y for _, y in pixels]
    return (min(xs), min(ys), max(xs), max(ys))


def black_box(shot, x0, y0, x1, y1):
    """The box of the black pixels within x0..x1 - 1, y0..y1 - 1."""
    return bounds([(x, y) for y in range(y0, y1) for x in range(x0, x1) if shot.at(x, y) == BLACK])


def text_pixels(shot, x0, x1, y0, y1):
    return [(x, y) for y in range(y0, y1) for x in range(x0, x1) if max(shot.at(x, y)) < 100]


def check_site(shot, origin, site, name):
    """A site at canvas pixel (x, y) is the circle of box (x - 2, y - 2) to
    (x + 2, y + 2), right and bottom excluded: its black outline fills exactly
    that box, nothing else is black around it, and it is white inside."""
    x, y = origin[0] + site[0], origin[1] + site[1]
    box = black_box(shot, x - 6, y - 6, x + 6, y + 6)
    assert box == (x - 2, y - 2, x + 1, y + 1), "{}: the circle at canvas {} has the black box {}".format(name, site, box)
    inside = [shot.at(x + dx, y + dy) for dx in (-1, 0) for dy in (-1, 0)]
    assert inside == [WHITE] * 4, "{}: the circle at canvas {} is {} inside".format(name, site, inside)


def check_label(shot, origin, site, name):
    """A site's label is text whose cell has its top-left corner at (x - 10, y + 20)."""
    x, y = origin[0] + site[0], origin[1] + site[1]
    dark = text_pixels(shot, x - 30, x + 60, y + 10, y + 50)
    assert dark, "{}: no label under canvas {}".format(name, site)
    box = bounds(dark)
    assert box[0] >= x - 10 and box[1] >= y + 20, \
        "{}: the label of canvas {} reaches {} past its cell's corner {}".format(name, site, box, (x - 10, y + 20))


def check_frame(shot, origin):
    """The canvas's outermost rows and columns are its black frame, where no
    edge (red) crosses them."""
    x0, y0 = origin
    frame = [(x, y) for x in range(1024) for y in (0, 767)] + [(x, y) for y in range(768) for x in (0, 1023)]
    wrong = [(x, y) for x, y in frame if shot.at(x0 + x, y0 + y) not in (BLACK, RED)]
    assert not wrong, "frame pixels neither black nor an edge's red: {}".format(wrong[:5])


def check_edge_between(shot, origin, a, b, name):
    """The midpoint of two sites of an acute triangle lies on their edge."""
    mid = ((a[0] + b[0]) // 2, (a[1] + b[1]) // 2)
    red = near(shot, origin[0] + mid[0], origin[1] + mid[1], is_red)
    assert red, "{}: no red edge at canvas {} between {} and {}".format(name, mid, a, b)


def acute(a, b, c):
    """Every angle under 80 degrees: the diagram's vertex then lies well inside
    the triangle and each side's midpoint well on the edge of its two sites,
    whatever the ray casting's small deviations."""
    def angle_ok(p, q, r):
        u, v = (q[0] - p[0], q[1] - p[1]), (r[0] - p[0], r[1] - p[1])
        return u[0] * v[0] + u[1] * v[1] > 0.17 * math.hypot(*u) * math.hypot(*v)
    return angle_ok(a, b, c) and angle_ok(b, a, c) and angle_ok(c, a, b)


def holds(check):
    """A wait_for condition: true once check(shot) passes."""
    def condition(shot):
        try:
            check(shot)
        except AssertionError:
            return False
        return True
    return condition


def wait_until(condition, what, timeout=20):
    """Polls condition() until it is true; what says what did not happen."""
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError("{} within {} s".format(what, timeout))
        time.sleep(0.2)


def wait_for_white(screen, points, what, keep=None, timeout=90):
    """Until the view's white shows at every one of the screen points: the
    window is up and painted, and ready for the pointer."""
    screen.wait_for(lambda shot: all(shot.at(x, y) == WHITE for x, y in points), timeout=timeout, what=what,
                    keep=keep)


def first_site(screen, at, keep):
    """A double-click at screen point at adds the first site, whose canvas then
    shows on the screen: its origin, and the site in canvas pixels."""
    screen.double_click(*at)
    _, origin = screen.wait_for(desktop.find_canvas, what="the canvas frame", keep=keep("failed-canvas.png"))
    return origin, (at[0] - origin[0], at[1] - origin[1])


def sites_drag_and_clear(screen, first, keep):
    """Three sites by double-click (the first at screen point first), the one
    at b dragged to b2, then a right double-click: each screen checked against
    the drawing rules, kept as a PNG by keep(name). Returns the canvas origin."""
    origin, a = first_site(screen, first, keep)
    b, c = (200, 650), (650, 650)
    assert acute(a, b, c), "the first site landed at canvas {}".format(a)
    for site in (b, c):
        screen.double_click(origin[0] + site[0], origin[1] + site[1])

    def three_sites(shot):
        for name, site in (("a", a), ("b", b), ("c", c)):
            check_site(shot, origin, site, name)
            check_label(shot, origin, site, name)
        for p, q in ((a, b), (b, c), (a, c)):
            check_edge_between(shot, origin, p, q, "three sites")
    screen.wait_for(holds(three_sites), what="three sites and their edges", keep=keep("failed-sites.png"))
    shot = screen.screenshot(keep("1-three-sites.png"))
    # The frame stays (edges that reach it may overwrite some of its pixels).
    corners = [shot.at(origin[0] + dx, origin[1] + dy) for dx in (0, 1023) for dy in (0, 767)]
    assert corners == [BLACK] * 4, "the canvas frame's corners are {}".format(corners)
    check_frame(shot, origin)

    # Drag b to b2: the circle follows, the edges with it.
    b2 = (260, 600)
    assert acute(a, b2, c)
    screen.drag((origin[0] + b[0], origin[1] + b[1]), (origin[0] + b2[0], origin[1] + b2[1]))

    def dragged(shot):
        check_site(shot, origin, b2, "dragged")
        check_label(shot, origin, b2, "dragged")
        check_edge_between(shot, origin, a, b2, "after the drag")
        check_edge_between(shot, origin, b2, c, "after the drag")
        assert not near(shot, origin[0] + b[0], origin[1] + b[1], lambda p: p == BLACK), "b's circle stays"
    screen.wait_for(holds(dragged), what="the dragged site", keep=keep("failed-drag.png"))
    shot = screen.screenshot(keep("2-dragged.png"))
    check_frame(shot, origin)

    # A right double-click clears the canvas to white inside its frame.
    screen.double_click(origin[0] + 500, origin[1] + 400, button=3)
    white = b"\xff" * (3 * 1022)

    def empty(shot):
        if desktop.find_canvas(shot) != origin:
            return False
        return all(shot.row(origin[1] + y, origin[0] + 1, origin[0] + 1023) == white for y in range(1, 767))
    screen.wait_for(empty, what="the empty canvas", keep=keep("failed-clear.png"))
    screen.screenshot(keep("3-cleared.png"))
    return origin


def quits_cleanly(screen):
    code = screen.quit_program()
    assert code == 0, "the program ended with {}".format(code)


def main(doc, run, arguments, tools=desktop.TOOLS, log=None, install=False):
    """A test script's frame: the arguments after the script's name (their
    count is arguments, or a tuple of the counts allowed), the tools it needs
    (scripts/deps installs missing ones where install is set), and on a
    failure one line saying what failed, then the end of the program's log
    (log(args), a path). run(*args) does the test."""
    args = sys.argv[1:]
    if len(args) not in (arguments if isinstance(arguments, tuple) else (arguments,)):
        print(doc)
        return 2

    def missing_tools():
        return [tool for tool in tools if shutil.which(tool) is None]
    if missing_tools() and install:
        deps = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "deps")
        subprocess.run([deps], check=False, timeout=900)
    missing = missing_tools()
    if missing:
        print("missing tools: {} (scripts/deps installs them)".format(" ".join(missing)))
        return 1
    try:
        run(*args)
    except (AssertionError, RuntimeError, subprocess.TimeoutExpired, OSError, ValueError) as failure:
        print("FAILED:", failure)
        path = log(*args) if log is not None else None
        if path is not None and os.path.exists(path):
            print(open(path, errors="replace").read()[-4000:])
        return 1
    print("passed")
    return 0
