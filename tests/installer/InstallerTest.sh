#!/usr/bin/env bash
# The release as a school office meets it, under Wine, in a fresh prefix of its own:
#  - a silent install puts the program, the Start menu and desktop shortcuts (working
#    folder: the program folder) and the uninstall entry in place, and no data file;
#  - the installed program, started from its Start menu shortcut while the program
#    folder is not writable (as Program Files is for a user), shows its main window
#    and at exit writes its data file into Documents\TESVO; while it runs, neither the
#    setup program nor the uninstaller touches anything;
#  - a newer setup program installed over it, and then the uninstaller, leave the data
#    folder and the user's files in the program folder byte for byte as they were;
#  - the portable archive's program, started from a writable folder, keeps its data
#    there.
# Run by CTest in the Windows build (tests/installer/CMakeLists.txt):
#   InstallerTest.sh WORK SETUP ARCHIVE PROGRAM WINTOOL VERSION SCRIPT MAKENSIS...
# WORK is emptied first; log.txt there holds Wine's output.
set -uo pipefail

WORK="$1" SETUP="$2" ARCHIVE="$3" PROGRAM="$4" WINTOOL="$5" VERSION="$6" SCRIPT="$7"
shift 7
MAKENSIS=("$@")
# Absolute paths: some steps run in other folders.
for name in WORK SETUP ARCHIVE PROGRAM WINTOOL SCRIPT; do
  printf -v "$name" '%s' "$(realpath -m "${!name}")"
done
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

LOG="$WORK/log.txt"
LINK_DIR_WIN='C:\ProgramData\Microsoft\Windows\Start Menu\Programs'
PROGRAM_DIR_WIN='C:\Program Files\Tesvo'
UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tesvo'

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
step() { echo "--- $*"; }

expect_file() { [ -f "$1" ] || fail "missing: $1"; }
expect_absent() { [ ! -e "$1" ] || fail "still there: $1"; }
expect_equal() { # actual expected what
  [ "$1" = "$2" ] || fail "$3: expected \"$2\", got \"$1\""
}
expect_same_files() { # expected-snapshot actual-snapshot what
  diff -u "$1" "$2" >/dev/null || { fail "$3 changed:"; diff -u "$1" "$2"; }
}

# Every file under a folder with its SHA-256, in a stable order.
snapshot() {
  (cd "$1" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum)
}

# Every Wine program runs away from this script's output: Wine's own services started
# by one would keep CTest's output pipe open.
run_wine() { wine "$@" </dev/null >>"$LOG" 2>&1; }
wine_output() {
  wine "$@" </dev/null >"$WORK/output.txt" 2>>"$LOG"
  local status=$?
  tr -d '\r' <"$WORK/output.txt"
  return "$status"
}

# Waits until every program of the prefix has ended (an uninstaller returns at once and
# goes on from a copy of itself in the temporary folder).
wait_for_wine() {
  if ! timeout 120 wineserver -w; then
    fail "Wine programs still running after 120 s"
    wineserver -k >/dev/null 2>&1
  fi
}

# Waits for the program's main window, closes it the way its close box does (the data
# file is written at exit) and waits for the program to end.
close_program() {
  if ! run_wine "$WINTOOL" wait Tesvo 60000; then
    fail "the main window did not appear"
  elif ! run_wine "$WINTOOL" close Tesvo 30000; then
    fail "the main window did not close"
  fi
  wait_for_wine
}

# The program folder as a user sees it under Program Files: not writable. As root
# neither the permission bits nor Wine stop a write, so the folder is then made
# immutable; where even that is not allowed, a folder named like the program's write
# probe makes the probe fail the same way.
BLOCKED_PROBE=""
lock_folder() {
  chmod a-w "$1"
  writable "$1" || return 0
  chattr +i "$1" 2>/dev/null
  writable "$1" || return 0
  chmod u+w "$1" && mkdir "$1/12345678.tmp" && chmod a-w "$1"
  BLOCKED_PROBE="$1/12345678.tmp"
  echo "(the program folder stays writable for root here; its write probe is blocked instead)"
}
unlock_folder() {
  chattr -i "$1" 2>/dev/null
  chmod u+w "$1" 2>/dev/null
  if [ -n "$BLOCKED_PROBE" ]; then rmdir "$BLOCKED_PROBE"; BLOCKED_PROBE=""; fi
  return 0
}
writable() { touch "$1/.writable" 2>/dev/null && rm -f "$1/.writable"; }

# A value of the uninstall entry, as the system's reg tool reads it.
uninstall_value() {
  wine_output reg query "$UNINSTALL_KEY" /v "$1" |
    sed -n "s/^ *$1 \{1,\}REG_[A-Z_]* \{1,\}//p"
}

# --- A fresh prefix of its own, never the test prefix; HOME is private too, since Wine
# links the user's Documents and Desktop to the home folder.
BUILD_ROOT="$WORK" source "$HERE/../../scripts/wine-env.sh" # for start_virtual_display
export WINEPREFIX="$WORK/prefix" HOME="$WORK/home" WINEARCH=win32 WINEDEBUG=-all
# No Mono or Gecko installers, and no desktop files for the shortcuts in the real home.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
PROGRAM_DIR="$WINEPREFIX/drive_c/Program Files/Tesvo"
[ -d "$PROGRAM_DIR" ] && unlock_folder "$PROGRAM_DIR"
rm -rf "$WORK"
mkdir -p "$HOME"
: >"$LOG"

XVFB_PID=""
if [ -z "${DISPLAY:-}" ]; then start_virtual_display || exit 1; fi
cleanup() {
  [ -d "$PROGRAM_DIR" ] && unlock_folder "$PROGRAM_DIR"
  wineserver -k >/dev/null 2>&1 # this prefix's server only
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null; fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM

step "creating a fresh Wine prefix"
run_wine wineboot -i
# Without a window manager, managed windows make Wine wait for events that never come.
run_wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
wait_for_wine
user_dirs=()
for d in "$WINEPREFIX"/drive_c/users/*/; do
  [ "$(basename "$d")" = Public ] || user_dirs+=("$d")
done
[ "${#user_dirs[@]}" -eq 1 ] || { echo "FAIL: no single user folder in the prefix"; exit 1; }
DATA_DIR="${user_dirs[0]}Documents/TESVO"
START_LINK="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tesvo.lnk"
DESKTOP_LINK="$WINEPREFIX/drive_c/users/Public/Desktop/Tesvo.lnk"

step "silent install"
run_wine "$SETUP" /S || fail "the setup program failed"
wait_for_wine
cmp -s "$PROGRAM_DIR/tesvo.exe" "$PROGRAM" || fail "tesvo.exe is not the packaged program"
expect_file "$PROGRAM_DIR/uninstall.exe"
expect_absent "$PROGRAM_DIR/tesvo.xml" # no seed file: the office starts with no teachers
expect_file "$START_LINK"
expect_file "$DESKTOP_LINK"
for link in "$START_LINK" "$DESKTOP_LINK"; do
  mapfile -t fields < <(wine_output "$WINTOOL" link "$link")
  expect_equal "${fields[0]:-}" "$PROGRAM_DIR_WIN\\tesvo.exe" "target of $(basename "$link")"
  expect_equal "${fields[1]:-}" "$PROGRAM_DIR_WIN" "working folder of $(basename "$link")"
done
expect_equal "$(uninstall_value DisplayName)" "Tesvo" "DisplayName"
expect_equal "$(uninstall_value DisplayVersion)" "$VERSION" "DisplayVersion"
expect_equal "$(uninstall_value Publisher)" "Tesvo" "Publisher"
expect_equal "$(uninstall_value DisplayIcon)" "$PROGRAM_DIR_WIN\\tesvo.exe,0" "DisplayIcon"
expect_equal "$(uninstall_value UninstallString)" "\"$PROGRAM_DIR_WIN\\uninstall.exe\"" \
  "UninstallString"
size="$(uninstall_value EstimatedSize)"
if ! [[ "$size" =~ ^0x[0-9a-f]+$ ]] || [ $((size)) -lt $(($(stat -c %s "$PROGRAM") / 1024)) ]; then
  fail "EstimatedSize \"$size\" is not the program's size in KB"
fi

step "building a newer setup program"
NEWER="$WORK/newer"
mkdir -p "$NEWER"
# Another build: the same program with bytes after its end, which Windows ignores.
cp "$PROGRAM" "$NEWER/tesvo.exe" && printf 'a newer build' >>"$NEWER/tesvo.exe"
if ! "${MAKENSIS[@]}" -DPROGRAM="$NEWER/tesvo.exe" -DVERSION=99.0 -DVERSION_QUAD=99.0.0.0 \
  -DOUTFILE="$NEWER/tesvo-setup-99.0.exe" "$SCRIPT" >>"$LOG" 2>&1; then
  fail "the newer setup program was not built"
fi

step "the installed program, started from its Start menu shortcut"
lock_folder "$PROGRAM_DIR"
run_wine start "$LINK_DIR_WIN\\Tesvo.lnk" || fail "the shortcut did not start"
if run_wine "$WINTOOL" wait Tesvo 60000; then
  # While it runs, the setup program and the uninstaller stop before they touch
  # anything. The uninstaller runs in place, so that its exit code counts: "_?=" must
  # stand unquoted at the end of its command line, and Wine would quote the folder
  # as one argument, so it is given in two.
  unlock_folder "$PROGRAM_DIR"
  run_wine "$NEWER/tesvo-setup-99.0.exe" /S && fail "the setup program ran over the running program"
  run_wine "$PROGRAM_DIR_WIN\\uninstall.exe" /S '_?=C:\Program' 'Files\Tesvo' &&
    fail "the uninstaller ran while the program was running"
  cmp -s "$PROGRAM_DIR/tesvo.exe" "$PROGRAM" || fail "tesvo.exe was replaced while running"
  expect_file "$START_LINK"
  expect_file "$DESKTOP_LINK"
  expect_equal "$(uninstall_value DisplayVersion)" "$VERSION" "DisplayVersion while running"
fi
close_program
unlock_folder "$PROGRAM_DIR"
expect_file "$DATA_DIR/tesvo.xml"
grep -q '<root' "$DATA_DIR/tesvo.xml" 2>/dev/null || fail "the data file has no root element"
grep -q '<u ' "$DATA_DIR/tesvo.xml" 2>/dev/null && fail "the data file holds a teacher"
expect_absent "$PROGRAM_DIR/tesvo.xml"
expect_absent "$DATA_DIR/12345678.tmp"

# What the user made meanwhile: in the data folder, and in the program folder too (an
# office that keeps its data beside the program).
printf '[General]\r\nUpdate=7\r\n' >"$DATA_DIR/up.ini"
cp "$DATA_DIR/tesvo.xml" "$DATA_DIR/tesvo.xml.bak"
printf '<root><u n="half' >"$DATA_DIR/tesvo-unreadable-1.xml"
mkdir -p "$DATA_DIR/εκθέσεις" && printf 'σημειώσεις\r\n' >"$DATA_DIR/εκθέσεις/σημειώσεις.txt"
cp "$HERE/../../resources/sample/tesvo.xml" "$PROGRAM_DIR/tesvo.xml"
printf '[General]\r\nUpdate=3\r\n' >"$PROGRAM_DIR/up.ini"
snapshot "$DATA_DIR" >"$WORK/data-before.txt"
(cd "$PROGRAM_DIR" && sha256sum tesvo.xml up.ini) >"$WORK/user-files-before.txt"

step "a newer setup program installed over it"
run_wine "$NEWER/tesvo-setup-99.0.exe" /S || fail "the newer setup program failed"
wait_for_wine
cmp -s "$PROGRAM_DIR/tesvo.exe" "$NEWER/tesvo.exe" || fail "tesvo.exe was not upgraded"
expect_equal "$(uninstall_value DisplayVersion)" "99.0" "DisplayVersion after the upgrade"
expect_file "$START_LINK"
expect_file "$DESKTOP_LINK" # the earlier choice is kept
snapshot "$DATA_DIR" >"$WORK/data-after-upgrade.txt"
expect_same_files "$WORK/data-before.txt" "$WORK/data-after-upgrade.txt" "the data folder"
(cd "$PROGRAM_DIR" && sha256sum tesvo.xml up.ini) >"$WORK/user-files-after-upgrade.txt"
expect_same_files "$WORK/user-files-before.txt" "$WORK/user-files-after-upgrade.txt" \
  "the user's files in the program folder"

step "silent uninstall"
run_wine "$PROGRAM_DIR_WIN\\uninstall.exe" /S || fail "the uninstaller failed"
wait_for_wine
expect_absent "$START_LINK"
expect_absent "$DESKTOP_LINK"
wine_output reg query "$UNINSTALL_KEY" >/dev/null && fail "the uninstall entry is still there"
# The program folder holds only what the user put there.
snapshot "$PROGRAM_DIR" >"$WORK/program-folder-after-uninstall.txt"
sed 's|  |  ./|' "$WORK/user-files-before.txt" >"$WORK/user-files-expected.txt"
expect_same_files "$WORK/user-files-expected.txt" "$WORK/program-folder-after-uninstall.txt" \
  "the program folder after the uninstall"
snapshot "$DATA_DIR" >"$WORK/data-after-uninstall.txt"
expect_same_files "$WORK/data-before.txt" "$WORK/data-after-uninstall.txt" "the data folder"

step "the portable archive, started from a writable folder"
PORTABLE="$WINEPREFIX/drive_c/Tesvo portable"
mkdir -p "$PORTABLE"
(cd "$PORTABLE" && cmake -E tar xf "$ARCHIVE") || fail "the archive did not unpack"
expect_equal "$(cd "$PORTABLE" && ls | tr '\n' ' ')" "README.txt tesvo.exe " "the archive's files"
cmp -s "$PORTABLE/tesvo.exe" "$PROGRAM" || fail "the archive's tesvo.exe is not the program"
(cd "$PORTABLE" && wine tesvo.exe </dev/null >>"$LOG" 2>&1) &
portable_run=$!
close_program
wait "$portable_run"
expect_file "$PORTABLE/tesvo.xml"
grep -q '<root' "$PORTABLE/tesvo.xml" 2>/dev/null || fail "the portable data file has no root"
expect_absent "$PORTABLE/12345678.tmp"
snapshot "$DATA_DIR" >"$WORK/data-after-portable.txt"
expect_same_files "$WORK/data-before.txt" "$WORK/data-after-portable.txt" "Documents\\TESVO"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed; Wine's output: $LOG; the prefix is kept in $WINEPREFIX"
  exit 1
fi
# The prefix takes hundreds of megabytes; after a failure it stays for a look.
wineserver -k >/dev/null 2>&1
rm -rf "$WINEPREFIX"
echo "all installer checks passed"
