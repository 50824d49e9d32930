#!/usr/bin/env python3
"""The Debian package: built by cpack from the build tree, unpacked into a
scratch root (never into the machine), its files checked, its desktop entry,
its AppStream metadata and the package itself validated (lintian with every
tag it knows), and the unpacked program started on Xvfb. Everything,
lintian's temporary files included, stays in one folder that the test
removes.

    package_test.py BUILD_DIR
"""

import os
import re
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
    "usr/share/metainfo/invalid.tesselo.tesselo.metainfo.xml",
} | {"usr/share/icons/hicolor/{0}x{0}/apps/tesselo.png".format(size) for size in (16, 24, 32, 48, 256)}


def run(*args, **kwargs):
    return subprocess.run(args, check=True, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          timeout=180, **kwargs).stdout


def changelog_releases(path):
    """(version, yyyy-mm-dd) of each entry of a Debian change log, newest first."""
    releases = []
    version = None
    with open(path, encoding="utf-8") as text:
        for line in text:
            head = re.match(r"^tesselo \(([^)]+)\)", line)
            if head:
                version = head.group(1)
            stamp = re.match(r"^ -- .*>  \w+, (\d+) (\w+) (\d+) ", line)
            if stamp and version:
                month = "JanFebMarAprMayJunJulAugSepOctNovDec".index(stamp.group(2)) // 3 + 1
                releases.append((version, "{}-{:02}-{:02}".format(stamp.group(3), month, int(stamp.group(1)))))
                version = None
    return releases


def check_metainfo(path, changelog):
    # No network here: the screenshot's and the home page's addresses are not
    # fetched. The one remark left is that the id's top-level domain is not a
    # known one, which is true of the project's placeholder domain.
    report = subprocess.run(["appstreamcli", "validate", "--pedantic", "--no-net", path], stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True, timeout=60)
    issues = [line for line in report.stdout.splitlines() if re.match(r"^[EWIP]: ", line)
              and "cid-maybe-not-rdns" not in line]
    assert report.returncode == 0 and not issues, "appstreamcli:\n" + report.stdout
    with open(path, encoding="utf-8") as text:
        metainfo = text.read()
    releases = re.findall(r'<release version="([^"]+)" date="([^"]+)"', metainfo)
    assert releases == changelog_releases(changelog), "the metadata's releases {} are not the change log's {}".format(
        releases, changelog_releases(changelog))
    assert "<launchable type=\"desktop-id\">Tesselo.AppID.NoVersion.desktop</launchable>" in metainfo


def files_under(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def main():
    build = os.path.abspath(sys.argv[1])
    hardened = len(sys.argv) < 3 or sys.argv[2] != "unhardened"
    work = tempfile.mkdtemp(prefix="tesselo-package-")
    scratch = os.path.join(work, "tmp")
    os.mkdir(scratch)
    env = dict(os.environ, TMPDIR=scratch)
    try:
        run("cpack", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", work, env=env)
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
        assert any(line.startswith("Keywords=") for line in lines), "the entry has no Keywords"

        source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging")
        check_metainfo(os.path.join(root, "usr/share/metainfo/invalid.tesselo.tesselo.metainfo.xml"),
                       os.path.join(source, "changelog"))

        # Every tag lintian knows, the informational and pedantic ones too
        # (fortified calls, relocations bound at start-up, no .comment).
        # What it says on its standard error is about how it was run (as root).
        report = subprocess.run(["lintian", "-EI", "--pedantic", "--tag-display-limit", "0", deb], env=env,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=180)
        said = [line for line in report.stdout.splitlines() if line.strip()]
        if not hardened:
            # A build without the hardening flags (the sanitizers', the
            # coverage one: never shipped) may be told so; and as its program
            # is full of instrumentation, lintian's spelling check finds words
            # in its bytes that no source holds. Everything about the package
            # itself still counts.
            said = [line for line in said
                    if not re.match(r"I: tesselo: (hardening-no-(bindnow|fortify-functions)|spelling-error-in-binary .*) "
                                    r"\[usr/bin/tesselo\]$", line)]
        assert report.returncode == 0 and not said, "lintian ({}):\n{}{}".format(
            report.returncode, report.stdout, report.stderr)
        if hardened:
            # lintian does not look for the stack protector.
            symbols = run("readelf", "--dyn-syms", "-W", os.path.join(root, "usr/bin/tesselo"))
            assert "__stack_chk_fail" in symbols, "the program is built without the stack protector"

        program = os.path.join(root, "usr/bin/tesselo")
        home = tempfile.mkdtemp(prefix="tesselo-home-", dir=work)
        with desktop.VirtualDesktop(program, home=home) as screen, \
                open(os.path.join(work, "program.log"), "w") as log:
            screen.start_program(log)
            screen.wait_for_window("Tesselo")
            code = screen.quit_program()
        assert code == 0, "the unpacked program ended with {}".format(code)
        print("package {}: {} files, no lintian tag, AppStream metadata valid, the program ran".format(
            debs[0], len(files)))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
