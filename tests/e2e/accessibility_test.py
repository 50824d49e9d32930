#!/usr/bin/env python3
"""What a screen reader sees of the real program, read through AT-SPI.

    accessibility_test.py PROGRAM OUTPUT_DIR

The script runs itself again inside a session bus of its own
(dbus-run-session), starts at-spi2-core's bus launcher there (which starts the
registry), the program on its own Xvfb with Qt's accessibility bridge always
on, and reads the program's tree through pyatspi: a table of elements, their
roles and names; the lock and message panes as they change, and the name
changes a screen reader hears; the About button pressed through its action,
which must not keep the caller waiting; the About box; and File > Exit
through the item's own action. Everything it started is
stopped however it ends: the inner run is a process group of its own.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
import steps  # noqa: E402

INSIDE = "TESSELO_ACCESSIBILITY_INSIDE_BUS"
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
# Debian's pyatspi is built for Debian's own Python.
SYSTEM_PYTHON = "/usr/bin/python3"

ABOUT = "バージョン情報 Tesselo"
ABOUT_PROMPT = "プログラム情報、バージョン、著作権を表示します。"
IDLE = "準備完了"

# (role, name, sensitive or None where it does not matter, key binding or None)
# under the main frame, in no particular order.
FRAME_ELEMENTS = [
    ("canvas", "Tesselo", None, None),
    ("tool bar", None, None, None),
    ("push button", "切り取り", False, None),
    ("push button", "コピー", False, None),
    ("push button", "貼り付け", False, None),
    ("push button", "バージョン情報", True, None),
    ("status bar", IDLE, None, None),
    ("menu bar", None, None, None),
    ("menu item", "ファイル(F)", True, None),
    ("menu item", "アプリケーションの終了(X)", True, "Alt+X"),
    ("menu item", "元に戻す(U)", None, "Ctrl+Z"),
    ("menu item", "切り取り(T)", None, "Ctrl+X"),
    ("menu item", "コピー(C)", None, "Ctrl+C"),
    ("menu item", "貼り付け(P)", None, "Ctrl+V"),
    ("menu item", "ツール バー(T)", True, None),
    ("menu item", "ステータス バー(S)", True, None),
    ("menu item", "バージョン情報 Tesselo(A)...", True, None),
]
EDIT_ITEMS = ["元に戻す(U)", "切り取り(T)", "コピー(C)", "貼り付け(P)"]


def system_python_with_pyatspi():
    try:
        import pyatspi  # noqa: F401
        return sys.executable
    except ImportError:
        return SYSTEM_PYTHON if os.path.exists(SYSTEM_PYTHON) else None


def outside(program, out):
    """Runs the test inside a session bus of its own, as a process group that
    is ended whatever happens."""
    python = system_python_with_pyatspi()
    missing = [name for name, there in (("python3-pyatspi", python is not None),
                                        ("dbus-run-session", shutil.which("dbus-run-session") is not None),
                                        ("at-spi2-core", os.path.exists(BUS_LAUNCHER))) if not there]
    if missing:
        print("missing: {} (scripts/deps installs them)".format(" ".join(missing)))
        return 1
    env = dict(os.environ, **{INSIDE: "1"})
    inner = subprocess.Popen(["dbus-run-session", "--", python, os.path.abspath(__file__), program, out], env=env,
                             start_new_session=True)
    try:
        code = inner.wait(200)
    except subprocess.TimeoutExpired:
        print("FAILED: the test did not end within 200 s")
        code = 1
    finally:
        try:
            os.killpg(inner.pid, signal.SIGTERM)
            time.sleep(0.5)
            os.killpg(inner.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        inner.wait()
    return code


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def key_binding(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return None
    return action.getKeyBinding(0) if action.nActions > 0 else None


def sensitive(node):
    import pyatspi
    return node.getState().contains(pyatspi.STATE_SENSITIVE)


def find(root, role, name):
    found = [n for n in walk(root) if n.getRoleName() == role and (name is None or n.name == name)]
    assert found, "no {} named {!r} under {} {!r}".format(role, name, root.getRoleName(), root.name)
    return found[0]


def describe(root):
    lines = []

    def add(node, depth):
        lines.append("{}{} {!r}".format("  " * depth, node.getRoleName(), node.name))
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                add(child, depth + 1)
    add(root, 0)
    return "\n".join(lines)


def inside(program, out):
    import pyatspi
    os.makedirs(out, exist_ok=True)
    keep = lambda name: os.path.join(out, "a11y-" + name)  # noqa: E731
    home = tempfile.mkdtemp(prefix="tesselo-home-")
    with open(keep("program.log"), "wb") as log, desktop.VirtualDesktop(program, home=home) as screen:
        screen.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        screen.start_helper([BUS_LAUNCHER])
        # Reading the desktop waits for the accessibility bus and its registry.
        desk = pyatspi.Registry.getDesktop(0)
        # Name changes as a screen reader hears them, registered before the
        # program starts so that it knows someone listens.
        from gi.repository import GLib
        heard = []

        def listener(event):
            heard.append((event.source.getRoleName(), event.source.name))
        pyatspi.Registry.registerEventListener(listener, "object:property-change:accessible-name")

        def hears(role, name):
            while GLib.MainContext.default().iteration(False):
                pass
            return (role, name) in heard
        screen.start_program(log)
        _, (wx, wy, ww, wh) = screen.wait_for_window()

        def application():
            for i in range(desk.childCount):
                app = desk.getChildAtIndex(i)
                if app is not None and app.get_process_id() == screen.app.pid:
                    return app
            return None
        steps.wait_until(lambda: application() is not None, "the program did not join the accessibility bus",
                         timeout=60)
        app = application()
        steps.wait_until(lambda: any(n.getRoleName() == "frame" for n in walk(app)), "no frame", timeout=30)
        with open(keep("tree.txt"), "w", encoding="utf-8") as tree:
            tree.write(describe(app) + "\n")
        assert app.name == "Tesselo", "the application is named {!r}".format(app.name)
        frame = find(app, "frame", "Tesselo")

        for role, name, lit, keys in FRAME_ELEMENTS:
            node = find(frame, role, name)
            if lit is not None:
                assert sensitive(node) == lit, "{} {!r} sensitive: {}".format(role, name, sensitive(node))
            if keys is not None:
                assert key_binding(node) == keys, "{} {!r} has the key binding {!r}".format(role, name,
                                                                                          key_binding(node))
        names = [n.name for n in walk(frame) if n.getRoleName() == "menu item"]
        assert not [n for n in names if "\t" in n or "&" in n], "menu item names {}".format(names)

        status = find(frame, "status bar", None)
        panes = lambda: [status.getChildAtIndex(i).name for i in range(status.childCount)]  # noqa: E731
        assert [status.getChildAtIndex(i).getRoleName() for i in range(status.childCount)] == ["label"] * 4
        assert panes() == [IDLE, "", "", ""], "the panes read {}".format(panes())

        # The lock panes carry their texts while lit, and say when they change.
        for key, index, text in (("Caps_Lock", 1, "CAP"), ("Num_Lock", 2, "NUM")):
            screen.xdotool("key", key)
            steps.wait_until(lambda: panes()[index] == text, "{} pane reads {}".format(text, panes()))
            steps.wait_until(lambda: hears("label", text), "no name change to {} heard: {}".format(text, heard))
            screen.xdotool("key", key)
            steps.wait_until(lambda: panes()[index] == "", "{} pane still reads {}".format(text, panes()))

        # The pointer on the About button: its prompt in the message pane.
        button = find(frame, "push button", "バージョン情報")
        extents = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        screen.xdotool("mousemove", extents.x + extents.width // 2, extents.y + extents.height // 2)
        steps.wait_until(lambda: panes()[0] == ABOUT_PROMPT, "the message pane reads {}".format(panes()))
        steps.wait_until(lambda: status.name == ABOUT_PROMPT, "the status bar is named {!r}".format(status.name))
        steps.wait_until(lambda: hears("status bar", ABOUT_PROMPT), "no name change of the status bar heard")
        screen.xdotool("mousemove", wx + ww // 2, wy + wh // 2)
        steps.wait_until(lambda: panes()[0] == IDLE, "the message pane reads {}".format(panes()))

        # With the Edit menu open its items are greyed.
        screen.xdotool("key", "alt+e")
        edit = [find(frame, "menu item", name) for name in EDIT_ITEMS]
        steps.wait_until(lambda: not any(sensitive(item) for item in edit), "the Edit items are not greyed")
        screen.xdotool("key", "Escape")
        screen.xdotool("key", "Escape")

        # The About button pressed by the screen reader: the call answers at
        # once, though the box it opens is modal.
        started = time.monotonic()
        button.queryAction().doAction(0)
        took = time.monotonic() - started
        assert took < 5, "pressing the About button kept the screen reader waiting {:.1f} s".format(took)

        # The About box: a dialog with its texts and its OK button.

        def about():
            return [n for n in walk(app) if n.getRoleName() == "dialog" and n.name == ABOUT]
        steps.wait_until(lambda: about(), "no About dialog")
        box = about()[0]
        with open(keep("about.txt"), "w", encoding="utf-8") as tree:
            tree.write(describe(box) + "\n")
        labels = [n.name for n in walk(box) if n.getRoleName() == "label"]
        assert "Tesselo, Version 1.0" in labels and len(labels) == 2, "the About box's labels {}".format(labels)
        find(box, "image", None)
        find(box, "push button", "OK").queryAction().doAction(0)
        steps.wait_until(lambda: not about(), "the About box did not close on its OK button's action")

        # File > Exit through the menu item's own action ends the program.
        exit_item = find(frame, "menu item", "アプリケーションの終了(X)")
        exit_item.queryAction().doAction(0)
        code = screen.exit_code(60)
        assert code == 0, "the program ended with {}".format(code)
    shutil.rmtree(home, ignore_errors=True)


def main():
    if os.environ.get(INSIDE) == "1":
        return steps.main(__doc__, inside, 2, tools=desktop.TOOLS + ("dbus-run-session",),
                          log=lambda program, out: os.path.join(out, "a11y-program.log"))
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    return outside(*sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
