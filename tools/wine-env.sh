# Sourced by the run and test scripts: a throwaway Wine prefix and, when there is no display, a
# virtual X server. Everything started here is stopped again when the calling script exits.
# Never touches the user's own prefix.

export WINE_LOADER=/usr/bin/wine
[ -x "$WINE_LOADER" ] || WINE_LOADER=/usr/lib/wine/wine64
WINESERVER=/usr/bin/wineserver
[ -x "$WINESERVER" ] || WINESERVER=/usr/lib/wine/wineserver
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

nimbra_started_xvfb=""
nimbra_started_wm=""
nimbra_prefix=""

nimbra_wine_cleanup() {
  if [ -n "$nimbra_prefix" ]; then
    WINEPREFIX="$nimbra_prefix" "$WINESERVER" -k >/dev/null 2>&1 || true
    rm -rf "$nimbra_prefix"
  fi
  if [ -n "$nimbra_started_wm" ]; then
    kill "$nimbra_started_wm" >/dev/null 2>&1 || true
  fi
  if [ -n "$nimbra_started_xvfb" ]; then
    kill "$nimbra_started_xvfb" >/dev/null 2>&1 || true
  fi
}

# Starts Xvfb on a free display number when no display is set; NIMBRA_XVFB_SCREENS replaces its
# one 1024x768 screen (for instance by two screens joined with +xinerama).
nimbra_start_display() {
  if [ -n "${DISPLAY:-}" ]; then return 0; fi
  local n
  for n in $(seq 91 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" ${NIMBRA_XVFB_SCREENS:--screen 0 1024x768x24} -nolisten tcp >/dev/null 2>&1 &
    nimbra_started_xvfb=$!
    export DISPLAY=":$n"
    local i
    for i in $(seq 1 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && return 0
      sleep 0.1
    done
    return 0
  done
}

# Starts a light window manager on the display this script started, so windows get title bars
# and hiding or closing a window does not wait inside Wine.
nimbra_start_window_manager() {
  if [ -z "$nimbra_started_xvfb" ] || ! command -v openbox >/dev/null; then return 0; fi
  openbox >/dev/null 2>&1 &
  nimbra_started_wm=$!
}

# Creates a fresh prefix and boots it.
nimbra_make_prefix() {
  nimbra_prefix=$(mktemp -d /tmp/nimbra-wine.XXXXXX)
  export WINEPREFIX="$nimbra_prefix"
  # Wine's Recycle Bin is the desktop trash below XDG_DATA_HOME: keep it inside the prefix.
  export XDG_DATA_HOME="$nimbra_prefix/xdg-data"
  mkdir -p "$XDG_DATA_HOME"
  export NIMBRA_TEST_RECYCLE_BIN=1
  "$WINE_LOADER" wineboot -i >/dev/null 2>&1 || true
  "$WINESERVER" -w
  # Z: maps the host's whole file system as a fixed drive: drive walks must not reach it.
  rm -f "$WINEPREFIX/dosdevices/z:"
}

trap nimbra_wine_cleanup EXIT
