#!/usr/bin/env python3
"""The Windows installer under Wine, in a fresh prefix of its own.

    installer_test.py BUILD_DIR WINE_TOOLS

cpack makes the .msi from the build tree, and MakeMsi.cmake older versions
of it. In a new prefix: an older one installs, the current one replaces it
(one entry in the list of installed programs, with the name, version,
publisher and icon of the version record), Tesselo.exe is under Program
Files\\Tesselo and the Start-menu shortcut opens it with the icon; an
installer of an older version then refuses to go over it; the installed
program starts and ends by File > Exit with 0; the entry's own uninstall
command removes everything, which a comparison of the prefix's files and
registry before and after shows. Everything lives in
BUILD_DIR/tests/package/installer, made anew on each run; the prefix is
removed when the test passes.
"""

import hashlib
import ntpath
import os
import re
import shutil
import struct
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import steps  # noqa: E402
import wine_e2e_test  # noqa: E402

UNINSTALL = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"
INSTALLED_EXE = "C:\\Program Files\\Tesselo\\Tesselo.exe"
# The application user-model id Tesselo.exe gives itself, and the key of
# System.AppUserModel.ID.
APP_ID = "Tesselo.AppID.NoVersion"
APP_ID_KEY = "{9F4C2855-9F79-4B39-A8D0-E1D42DE1D5F3}, 5"
# Older versions: one that differs in the fourth field only, which Windows
# Installer does not compare, and one that is older in the first three.
SAME_BUT_FOURTH = "1.0.0.0"
OLDER = "0.9.0.0"


class Prefix:
    def __init__(self, tools, path, home):
        self.tools = tools
        self.path = path
        self.env = dict(os.environ, HOME=home, WINEPREFIX=path, WINEARCH="win64", WINEDEBUG="-all",
                        # No menu entries of the shortcuts on this machine's desktop.
                        WINEDLLOVERRIDES="winemenubuilder.exe=d;winedbg.exe=d;mscoree=d;mshtml=d")
        for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "DISPLAY", "WAYLAND_DISPLAY"):
            self.env.pop(name, None)

    def run(self, *args, timeout=180):
        result = subprocess.run([os.path.join(self.tools, "run"), "--prefix", self.path, *args], env=self.env,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=timeout)
        self.settle()
        return result

    def settle(self):
        """Waits until the prefix's wineserver has ended, which writes the
        registry files."""
        subprocess.run(["sh", "-c", '. "$1/common.sh" && wine_environment "$2" && "$(wine_server)" -w', "-",
                        self.tools, self.path], env=self.env, check=True, timeout=120)

    def stop(self):
        subprocess.run(["sh", "-c", '. "$1/common.sh" && wine_environment "$2" && "$(wine_server)" -k', "-",
                        self.tools, self.path], env=self.env, timeout=60, stderr=subprocess.DEVNULL)

    def unix(self, windows):
        assert windows[1:3] == ":\\", windows
        return os.path.join(self.path, "drive_" + windows[0].lower(), *windows[3:].split("\\"))

    def registry(self):
        keys = {}
        for name in ("system.reg", "user.reg", "userdef.reg"):
            keys.update(read_registry(os.path.join(self.path, name), name[:-4]))
        return keys

    def files(self):
        found = {}
        root = os.path.join(self.path, "drive_c")
        for folder, dirs, names in os.walk(root):
            for name in dirs:
                found[os.path.relpath(os.path.join(folder, name), root) + "/"] = None
            for name in names:
                path = os.path.join(folder, name)
                digest = None if os.path.islink(path) else hashlib.sha256(open(path, "rb").read()).hexdigest()
                found[os.path.relpath(path, root)] = digest
        return found


def read_registry(path, hive):
    """Wine's registry file: {hive\\key: {value name: raw value}}, without the
    times Wine stamps on every key."""
    keys = {}
    current = None
    pending = ""
    with open(path, encoding="utf-8", errors="replace") as text:
        for line in text:
            line = line.rstrip("\n")
            if pending:
                line = pending + line.strip()
                pending = ""
            if line.endswith("\\") and current is not None and not line.startswith("["):
                pending = line[:-1]
                continue
            header = re.match(r"^\[(.*)\](?: \d+)?$", line)
            if header:
                current = keys.setdefault(hive + "\\" + header.group(1).replace("\\\\", "\\"), {})
            elif current is not None and line and not line.startswith(("#", ";")):
                name, _, value = line.partition("=")
                current[name] = value
    return keys


def string_value(raw):
    """A REG_SZ value ("text" or str(2):"text") as text."""
    found = re.fullmatch(r'(?:str\(\d\):)?"(.*)"', raw or "")
    assert found, "not a string value: {}".format(raw)
    return found.group(1).replace("\\\\", "\\").replace('\\"', '"')


def read_shortcut(path):
    """The target, working folder and icon of a shell link (.lnk)."""
    data = open(path, "rb").read()
    assert data[:4] == b"\x4c\x00\x00\x00", "not a shell link: {}".format(path)
    flags, = struct.unpack_from("<I", data, 0x14)
    icon_index, = struct.unpack_from("<i", data, 0x38)
    at = 0x4c
    if flags & 0x1:  # an item id list
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = None
    if flags & 0x2:  # link info, whose local base path is the target
        size, = struct.unpack_from("<I", data, at)
        base, = struct.unpack_from("<I", data, at + 16)
        target = data[at + base:data.index(b"\0", at + base)].decode("latin-1")
        at += size
    strings = {}
    unicode = flags & 0x80
    for bit, name in ((0x4, "name"), (0x8, "relative"), (0x10, "folder"), (0x20, "arguments"), (0x40, "icon")):
        if flags & bit:
            count, = struct.unpack_from("<H", data, at)
            at += 2
            width = 2 if unicode else 1
            strings[name] = data[at:at + count * width].decode("utf-16-le" if unicode else "latin-1").rstrip("\0")
            at += count * width
    return target, strings.get("folder"), strings.get("icon"), icon_index


def cpack_variables(build):
    with open(os.path.join(build, "CPackConfig.cmake"), encoding="utf-8") as text:
        return dict(re.findall(r'^set\((CPACK_\w+) "([^"]*)"\)', text.read(), re.M))


def make_installers(build, work):
    """The current installer by cpack, and the same program as the older
    versions by the same script: (current, {version: older})."""
    out = os.path.join(work, "cpack")
    subprocess.run(["cpack", "-G", "External", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", out],
                   check=True, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    current = [os.path.join(out, name) for name in os.listdir(out) if name.endswith(".msi")]
    assert len(current) == 1, "cpack made {}".format(current)
    variables = cpack_variables(build)
    stage = os.path.join(out, "_CPack_Packages", "win64", "External", variables["CPACK_PACKAGE_FILE_NAME"])
    older_dir = os.path.join(work, "older")
    os.makedirs(older_dir)
    older = {}
    for version in (SAME_BUT_FOURTH, OLDER):
        variables.update(CPACK_TEMPORARY_DIRECTORY=stage, CPACK_TOPLEVEL_DIRECTORY=older_dir,
                         CPACK_PACKAGE_FILE_NAME="Tesselo-" + version, CPACK_TESSELO_MSI_VERSION=version)
        subprocess.run(["cmake", *["-D{}={}".format(k, v) for k, v in variables.items()
                                   if k != "CPACK_EXTERNAL_PACKAGE_SCRIPT"],
                        "-P", variables["CPACK_EXTERNAL_PACKAGE_SCRIPT"]], check=True, timeout=120)
        older[version] = os.path.join(older_dir, "Tesselo-{}.msi".format(version))
    return current[0], older, os.path.join(stage, "Tesselo.exe")


def msi_rows(msi, table):
    exported = subprocess.run(["msiinfo", "export", msi, table], check=True, stdout=subprocess.PIPE, text=True,
                              timeout=60).stdout
    return [line.rstrip("\r").split("\t") for line in exported.splitlines()[3:]]


def check_shortcut_app_id(msi):
    """Wine's msiexec leaves the shortcut's properties out, so the installer's
    own table is what shows that Windows gives the shortcut the program's id."""
    shortcuts = {row[0] for row in msi_rows(msi, "Shortcut")}
    rows = [row[1:] for row in msi_rows(msi, "MsiShortcutProperty")]
    assert rows == [[shortcut, APP_ID_KEY, APP_ID] for shortcut in shortcuts], \
        "shortcut properties {} for the shortcuts {}".format(rows, shortcuts)


def tesselo_entries(registry):
    return {key: values for key, values in registry.items()
            if key.startswith("system\\" + UNINSTALL + "\\") and values.get('"DisplayName"') == '"Tesselo"'}


def msiexec(prefix, *args):
    result = prefix.run("msiexec", *args, "/qn")
    assert result.returncode == 0, "msiexec {} ended with {}:\n{}".format(" ".join(args), result.returncode,
                                                                          result.stdout[-2000:])


def check_installed(prefix, exe, icon):
    registry = prefix.registry()
    entries = tesselo_entries(registry)
    assert len(entries) == 1, "entries named Tesselo: {}".format(sorted(entries))
    key, values = next(iter(entries.items()))
    product = key.rsplit("\\", 1)[1]
    for name, expected in (("DisplayVersion", "1.0.0.1"), ("Publisher", "Tesselo")):
        assert string_value(values.get('"{}"'.format(name))) == expected, "{} is {}".format(name, values)
    uninstall = string_value(values.get('"UninstallString"'))
    assert uninstall.lower() == "msiexec.exe /x" + product.lower(), "uninstall command: " + uninstall
    # Windows names the entry's icon in DisplayIcon; Wine only in the
    # product's own record, which its list of programs reads.
    packed = pack_guid(product)
    product_record = registry.get("system\\Software\\Classes\\Installer\\Products\\" + packed, {})
    entry_icon = values.get('"DisplayIcon"') or product_record.get('"ProductIcon"')
    assert entry_icon, "the entry names no icon: {} {}".format(values, product_record)
    with open(prefix.unix(string_value(entry_icon)), "rb") as shown, open(icon, "rb") as ours:
        assert shown.read() == ours.read(), "the entry's icon is not the program's"

    with open(prefix.unix(INSTALLED_EXE), "rb") as installed, open(exe, "rb") as staged:
        assert installed.read() == staged.read(), "the installed Tesselo.exe is not the packaged one"

    # A per-machine shortcut belongs in the all-users Start menu; Wine puts it
    # in the installing user's.
    menus = [prefix.unix("C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Tesselo.lnk")]
    users = os.path.join(prefix.path, "drive_c", "users")
    menus += [os.path.join(users, user, "AppData", "Roaming", "Microsoft", "Windows", "Start Menu", "Programs",
                           "Tesselo.lnk") for user in os.listdir(users)]
    links = [path for path in menus if os.path.exists(path)]
    assert len(links) == 1, "Start-menu shortcuts: {}".format(links)
    target, folder, link_icon, index = read_shortcut(links[0])
    assert target == INSTALLED_EXE, "the shortcut opens {}".format(target)
    assert folder and folder.rstrip("\\") == ntpath.dirname(INSTALLED_EXE), "the shortcut starts in {}".format(folder)
    assert link_icon and index == 0, "the shortcut's icon: {} {}".format(link_icon, index)
    with open(prefix.unix(link_icon), "rb") as shown, open(icon, "rb") as ours:
        assert shown.read() == ours.read(), "the shortcut's icon is not the program's"
    return product


def pack_guid(guid):
    """Windows Installer's packed form of a {GUID}, as its registry keys use."""
    hexes = guid.strip("{}").replace("-", "")
    parts = [hexes[0:8], hexes[8:12], hexes[12:16]] + [hexes[i:i + 4] for i in (16, 20, 24, 28)]
    packed = [p[::-1] for p in parts[:3]] + ["".join(p[i:i + 2][::-1] for i in range(0, len(p), 2))
                                             for p in parts[3:]]
    return "".join(packed).upper()


class InstalledTesselo(wine_e2e_test.WineDesktop):
    """The installed program, started by its Windows path."""

    def start_program(self, log, attempt=0):
        env = dict(self.env, TESSELO_WINE_DISPLAY=self.display)
        if os.path.exists(self.status):
            os.remove(self.status)
        # Wine quotes an argument with blanks for cmd; a quote of our own
        # would reach cmd escaped.
        line = [INSTALLED_EXE, "&", "echo", "!ERRORLEVEL!", ">", wine_e2e_test.windows_path(self.status)]
        self.app = subprocess.Popen(
            [os.path.join(self.tools, "run"), "--prefix", self.prefix, "explorer",
             "/desktop=tesselo-installed-{}-{},{}x{}".format(os.getpid(), attempt, *wine_e2e_test.SCREEN),
             "cmd", "/v:on", "/c", *line],
            env=env, stdout=log, stderr=subprocess.STDOUT)


def run_installed(prefix, work):
    keep = lambda name: os.path.join(work, name)  # noqa: E731
    with open(keep("program.log"), "wb") as log, InstalledTesselo(prefix.tools, prefix.path, INSTALLED_EXE,
                                                                  work) as screen:
        screen.env.update(HOME=prefix.env["HOME"], WINEDLLOVERRIDES=prefix.env["WINEDLLOVERRIDES"])
        wine_e2e_test.start_and_show(screen, log, [(400, 300), (600, 500), (300, 600)], keep)
        steps.quits_cleanly(screen)
    prefix.settle()


def compare(before, after, what):
    """What the install left behind: keys and values, or files, that were not
    there before or differ. Windows Installer keeps the empty folders of its
    bookkeeping (keys without values, C:\\windows\\Installer), as Windows does."""
    left = []
    for name, value in after.items():
        if name not in before:
            if value in (None, {}):  # an empty folder or key
                continue
            left.append("added {}: {}".format(name, value))
        elif isinstance(value, dict):
            for item, raw in value.items():
                if before[name].get(item) != raw and not volatile(name):
                    left.append("{} {}\\{} = {}".format("changed" if item in before[name] else "added", name,
                                                        item, raw))
        elif value != before[name]:
            left.append("changed " + name)
    for name, value in before.items():
        if name not in after and value not in (None, {}):
            left.append("removed {}".format(name))
    assert not left, "{} after removal differ from before install:\n".format(what) + "\n".join(left[:40])


def volatile(key):
    """Keys Wine writes anew each time it starts: the devices it found."""
    return key.startswith(("system\\System\\CurrentControlSet\\Control\\Class\\",
                           "system\\System\\CurrentControlSet\\Control\\DeviceClasses\\",
                           "system\\System\\CurrentControlSet\\Enum\\"))


def run(build, tools):
    build = os.path.abspath(build)
    work = os.path.join(build, "tests", "package", "installer")
    shutil.rmtree(work, ignore_errors=True)
    home = os.path.join(work, "home")
    os.makedirs(home)
    current, older, exe = make_installers(build, work)
    check_shortcut_app_id(current)
    icon = cpack_variables(build)["CPACK_TESSELO_ICON"]
    prefix = Prefix(tools, os.path.join(work, "prefix"), home)
    passed = False
    try:
        subprocess.run([os.path.join(tools, "prefix"), prefix.path], env=prefix.env, check=True, timeout=300,
                       stdout=subprocess.DEVNULL)
        prefix.settle()
        files, registry = prefix.files(), prefix.registry()

        msiexec(prefix, "/i", wine_e2e_test.windows_path(older[SAME_BUT_FOURTH]))
        assert [string_value(v.get('"DisplayVersion"')) for v in tesselo_entries(prefix.registry()).values()] \
            == [SAME_BUT_FOURTH], "the older installer's entry"
        msiexec(prefix, "/i", wine_e2e_test.windows_path(current))
        product = check_installed(prefix, exe, icon)
        # An installer older in the compared fields refuses to go over it.
        refused = prefix.run("msiexec", "/i", wine_e2e_test.windows_path(older[OLDER]), "/qn")
        assert refused.returncode != 0, "the older installer went over the newer one"
        assert check_installed(prefix, exe, icon) == product, "the older installer changed the installed one"

        run_installed(prefix, work)

        msiexec(prefix, "/x" + product)
        after = prefix.registry()
        assert not tesselo_entries(after), "the entry is still listed"
        assert not os.path.exists(prefix.unix(INSTALLED_EXE)), "Tesselo.exe is still installed"
        compare(files, prefix.files(), "files")
        compare(registry, after, "registry keys")
        print("installer {}: installed over {}, refused {}, ran, removed without a trace".format(
            os.path.basename(current), SAME_BUT_FOURTH, OLDER))
        passed = True
    finally:
        prefix.stop()
        # A prefix is some 700 MB: kept only to look into after a failure.
        if passed:
            shutil.rmtree(prefix.path, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(steps.main(__doc__, run, 2, log=lambda build, tools: os.path.join(
        os.path.abspath(build), "tests", "package", "installer", "program.log")))
