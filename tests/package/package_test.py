#!/usr/bin/env python3
"""The Debian package: built by cpack from the build tree, unpacked into a
scratch root (never into the machine), its files checked, its desktop entry
and its metadata validated, and the unpacked program started on Xvfb.

    package_test.py BUILD_DIR
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import desktop  # noqa: E402

EXPECTED = {
    "usr/bin/tesselo",
    "usr/share/applications/Tesselo.AppID.NoVersion.desktop",
    "usr/share/doc/tesselo/copyright",
    "usr/share/doc/tesselo/changelog.gz",
    "usr/share/man/man1/tesselo.1.gz",
} | {"usr/share/icons/hicolor/{0}x{0}/apps/tesselo.png".format(size) for size in (16, 24, 32, 48, 256)}


def run(*args, **kwargs):
    return subprocess.run(args, check=True, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          timeout=120, **kwargs).stdout


def files_under(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def main():
    build = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="tesselo-package-")
    try:
        run("cpack", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", work)
        debs = [name for name in os.listdir(work) if name.endswith(".deb")]
        assert len(debs) == 1, "cpack made {} packages: {}".format(len(debs), debs)
        deb = os.path.join(work, debs[0])

        depends = run("dpkg-deb", "--field", deb, "Depends")
        for library in ("libqt6widgets6", "libc6"):
            assert library in depends, "Depends lacks {}: {}".format(library, depends)

        root = os.path.join(work, "root")
        run("dpkg-deb", "-x", deb, root)
        files = files_under(root)
        assert files == EXPECTED, "unexpected files {}, missing {}".format(
            sorted(files - EXPECTED), sorted(EXPECTED - files))

        entry = os.path.join(root, "usr/share/applications/Tesselo.AppID.NoVersion.desktop")
        run("desktop-file-validate", entry)
        with open(entry, encoding="utf-8") as text:
            lines = text.read().splitlines()
        assert "Exec=/usr/bin/tesselo" in lines, "the entry does not name the installed program: {}".format(lines)

        report = run("lintian", "--no-tag-display-limit", deb)
        errors = [line for line in report.splitlines() if line.startswith("E:")]
        assert not errors, "lintian reports errors:\n" + "\n".join(errors)

        program = os.path.join(root, "usr/bin/tesselo")
        home = tempfile.mkdtemp(prefix="tesselo-home-", dir=work)
        with desktop.VirtualDesktop(program, home=home) as screen, \
                open(os.path.join(work, "program.log"), "w") as log:
            screen.start_program(log)
            screen.wait_for_window("Tesselo")
            code = screen.quit_program()
        assert code == 0, "the unpacked program ended with {}".format(code)
        print("package {}: {} files, lintian without errors, the program ran".format(debs[0], len(files)))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
