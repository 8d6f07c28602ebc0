#!/usr/bin/env bash
# Builds Tesvo for Windows and runs it under Wine in the working folder run/, which
# holds the sample data file on the first run. With a display it runs as usual;
# without one it starts on a virtual display, saves a screenshot of the main window,
# and closes the window normally, so the data file is written as at any exit.
# Usage: bash scripts/run.sh [FOLDER]   (another working folder, used as it is: an
# empty folder starts with no teachers)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_ROOT="$ROOT/build"
BUILD="$BUILD_ROOT/windows"
WORK="$ROOT/run"
SEED=1
if [ "$#" -gt 0 ]; then
  mkdir -p "$1"
  WORK="$(cd "$1" && pwd)"
  SEED=0
fi

bash "$ROOT/scripts/setup.sh"
source "$ROOT/scripts/wine-env.sh"
mkdir -p "$BUILD_ROOT" "$WORK"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$BUILD" --target tesvo tesvo-wintool -j "$(nproc 2>/dev/null || echo 2)"
if [ "$SEED" -eq 1 ] && [ ! -f "$WORK/tesvo.xml" ]; then
  cp "$ROOT/resources/sample/tesvo.xml" "$WORK/tesvo.xml"
fi

interactive=1
if [ -z "${DISPLAY:-}" ]; then
  interactive=0
  start_virtual_display
fi
trap stop_wine EXIT
prepare_wine

cd "$WORK"
if [ "$interactive" -eq 1 ]; then
  wine "$BUILD/src/app/tesvo.exe"
  exit 0
fi

wine "$BUILD/src/app/tesvo.exe" &
program=$!
tool() { wine "$BUILD/tools/tesvo-wintool.exe" "$@"; }
if ! tool wait Tesvo 60000 >/dev/null; then
  echo "The main window did not appear." >&2
  kill "$program" 2>/dev/null || true
  exit 1
fi
sleep 2 # let the list paint
shot="$WORK/screenshot.png"
read -r x y w h < <(tool rect Tesvo | tr -d '\r')
import -display "$DISPLAY" -window root -crop "${w}x${h}+${x}+${y}" +repage "$shot"
tool close Tesvo >/dev/null
wait "$program"
echo "Screenshot of the main window: $shot"
echo "Data file after exit: $WORK/tesvo.xml"
