#!/usr/bin/env python3
"""scripts/run's choice of display, with its build step stubbed.

    run_display_test.py SOURCE_DIR

The script runs unchanged from a copy of itself in a scratch tree whose
scripts/deps, cmake, program and demo only write down that they ran and with
what display: with DISPLAY or WAYLAND_DISPLAY set it must start the program
on that display, with neither it must run the demo on a virtual one.
"""

import os
import shutil
import stat
import subprocess
import sys
import tempfile

RECORDER = """#!/bin/sh
echo "{name} DISPLAY=${{DISPLAY:-}} WAYLAND_DISPLAY=${{WAYLAND_DISPLAY:-}} $*" >> "{log}"
"""


def stub(path, name, log):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        out.write(RECORDER.format(name=name, log=log))
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)


def tree(source, work):
    """A checkout holding the real scripts/run and stubs for all it calls."""
    root = os.path.join(work, "checkout")
    log = os.path.join(work, "calls")
    os.makedirs(os.path.join(root, "scripts"))
    shutil.copy2(os.path.join(source, "scripts", "run"), os.path.join(root, "scripts", "run"))
    stub(os.path.join(root, "scripts", "deps"), "deps", log)
    stub(os.path.join(root, "build", "default", "app", "tesselo"), "program", log)
    # The demo is started through python3, so its stub is a Python script.
    os.makedirs(os.path.join(root, "tools"))
    with open(os.path.join(root, "tools", "demo.py"), "w") as out:
        out.write("import os, sys\nwith open({!r}, 'a') as log:\n"
                  "    log.write('demo DISPLAY={{}} WAYLAND_DISPLAY={{}} {{}}\\n'.format("
                  "os.environ.get('DISPLAY', ''), os.environ.get('WAYLAND_DISPLAY', ''), ' '.join(sys.argv[1:])))\n"
                  .format(log))
    stub(os.path.join(work, "bin", "cmake"), "cmake", log)
    return root, log


def run_once(source, display, wayland):
    work = tempfile.mkdtemp(prefix="tesselo-run-test-")
    try:
        root, log = tree(source, work)
        env = dict(os.environ, PATH=os.path.join(work, "bin") + os.pathsep + os.environ.get("PATH", ""))
        for name, value in (("DISPLAY", display), ("WAYLAND_DISPLAY", wayland)):
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        result = subprocess.run([os.path.join(root, "scripts", "run")], env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, timeout=60, text=True)
        with open(log) as calls:
            return result, [line.split() for line in calls]
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main(source):
    cases = [
        ("DISPLAY only", ":93", None, "program"),
        ("WAYLAND_DISPLAY only", None, "wayland-7", "program"),
        ("both", ":93", "wayland-7", "program"),
        ("an empty DISPLAY", "", None, "demo"),
        ("neither", None, None, "demo"),
    ]
    failures = []
    for name, display, wayland, wanted in cases:
        result, calls = run_once(source, display, wayland)
        started = [call for call in calls if call[0] in ("program", "demo")]
        problems = []
        if result.returncode != 0:
            problems.append("exit code {}".format(result.returncode))
        if not any(call[0] == "deps" for call in calls):
            problems.append("scripts/deps was not run")
        if not any(call[0] == "cmake" and "--build" in call and "tesselo" in call for call in calls):
            problems.append("the program was not built")
        if [call[0] for call in started] != [wanted]:
            problems.append("started {} instead of the {}".format([call[0] for call in started], wanted))
        elif wanted == "program":
            seen = " ".join(started[0][1:3])
            expected = "DISPLAY={} WAYLAND_DISPLAY={}".format(display or "", wayland or "")
            if seen != expected:
                problems.append("the program saw {}, not {}".format(seen, expected))
        else:
            if "No display found" not in result.stdout:
                problems.append("no word of the virtual display: {!r}".format(result.stdout))
            if started[0][3:4] != ["build/default/app/tesselo"]:
                problems.append("the demo was not given the program: {}".format(started[0]))
        if problems:
            failures.append("{}: {}".format(name, "; ".join(problems)))
    for failure in failures:
        print("FAIL", failure)
    if not failures:
        print("scripts/run chose the display in all {} cases".format(len(cases)))
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1]))
