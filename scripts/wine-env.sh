# Sourced by the run and test scripts: a Wine prefix under the build folder, created
# once, one wineserver kept alive for the run, and a virtual display when none is set.
# Expects BUILD_ROOT.

export WINEPREFIX="$BUILD_ROOT/wineprefix"
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG="-all"
export WINEARCH=win32

start_virtual_display() {
  # Picks a free display number and starts Xvfb on it.
  local n
  for n in $(seq 90 130); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 1 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      sleep 0.1
    done
    if kill -0 "$XVFB_PID" 2>/dev/null; then
      export DISPLAY=":$n"
      return 0
    fi
  done
  echo "Could not start Xvfb" >&2
  return 1
}

prepare_wine() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Creating the Wine prefix in $WINEPREFIX (once)..."
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
    # Without a window manager, managed windows make Wine wait for events that never
    # come each time a dialog closes.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
    wineserver -w
  fi
  link_wine_fonts
  # One wineserver for the whole run: every program start reuses it.
  wineserver -p >/dev/null 2>&1 || true
  # Start Wine's own services now, away from any pipe: started by the first test
  # program they would keep CTest's output pipe open and CTest would wait forever.
  wineboot </dev/null >/dev/null 2>&1 || true
}

# Wine's own fonts (Debian's fonts-wine) draw the caption buttons (Marlett) and the
# system's raster fonts; this Wine does not look where Debian puts them, so the prefix
# links them into its Fonts folder. Wine's Tahoma has no Greek letters: the dialogs'
# "Tahoma" is DejaVu Sans Condensed, of the same narrow cut, with Greek.
link_wine_fonts() {
  local fonts="$WINEPREFIX/drive_c/windows/Fonts" font
  [ -d /usr/share/wine/fonts ] || return 0
  mkdir -p "$fonts"
  for font in /usr/share/wine/fonts/*; do
    case "$(basename "$font")" in tahoma*) continue ;; esac
    [ -e "$fonts/$(basename "$font")" ] || ln -s "$font" "$fonts/"
  done
  if ! grep -q '^"Tahoma"="DejaVu Sans Condensed"' "$WINEPREFIX/user.reg" 2>/dev/null; then
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Tahoma \
      /d "DejaVu Sans Condensed" /f >/dev/null 2>&1 || true
  fi
}

stop_wine() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "${XVFB_PID:-}" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
}
