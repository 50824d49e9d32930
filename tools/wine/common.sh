# Sourced by the scripts beside it: finds Debian's 64-bit Wine and fixes the
# environment every Wine process of the build runs with.

# /usr/bin/wine on Debian prefers a 32-bit loader and nags when there is none;
# everything here is 64-bit, so the 64-bit loader is called directly.
wine_loader() {
  if command -v wine64 >/dev/null 2>&1; then command -v wine64
  elif [ -x /usr/lib/wine/wine64 ]; then echo /usr/lib/wine/wine64
  else echo "no 64-bit Wine found (scripts/deps installs wine and wine64)" >&2; return 1
  fi
}

wine_server() {
  if [ -x /usr/lib/wine/wineserver64 ]; then echo /usr/lib/wine/wineserver64
  elif command -v wineserver >/dev/null 2>&1; then command -v wineserver
  else echo "no wineserver found (scripts/deps installs wine and wine64)" >&2; return 1
  fi
}

# $1: the prefix folder.
wine_environment() {
  export WINEPREFIX="$1"
  export WINEARCH=win64
  WINELOADER="$(wine_loader)"
  export WINELOADER
  # Without the debugger a crash ends the process with a failing status
  # instead of a debugger session that exits 0. No Mono or Gecko: nothing here
  # needs them and their install prompt would stall the prefix's creation.
  export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
  export WINEDEBUG="${WINEDEBUG:--all}"
  # The wineserver keeps its socket in a folder it makes under TMPDIR and
  # never removes: inside the prefix, so that a test run leaves nothing in
  # /tmp (tools/wine/server stop removes it).
  export TMPDIR="$1/tmp"
  mkdir -p "$TMPDIR"
  # Programs see no display but the one tools/wine/run-gui makes for them,
  # so that a test run behaves the same on a desktop and on a CI machine.
  unset WAYLAND_DISPLAY
  if [ -n "${TESSELO_WINE_DISPLAY:-}" ]; then
    export DISPLAY="$TESSELO_WINE_DISPLAY"
  else
    unset DISPLAY
  fi
}
