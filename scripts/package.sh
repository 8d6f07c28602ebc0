#!/usr/bin/env bash
# Builds the release from nothing: the Windows program (built as the tests build it,
# then stripped), the setup program tesvo-setup-VERSION.exe and the portable archive
# tesvo-VERSION.zip, both copied into dist/. Installs what is missing first.
# Usage: bash scripts/package.sh
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build/release"
DIST="$ROOT/dist"

bash "$ROOT/scripts/setup.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESVO_TESTS=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" >/dev/null
# Only this version's packages, never one left from an earlier version.
rm -rf "$BUILD/packages"
cmake --build "$BUILD" --target packages -j "$(nproc 2>/dev/null || echo 2)"

shopt -s nullglob
setups=("$BUILD"/packages/tesvo-setup-*.exe)
archives=("$BUILD"/packages/tesvo-*.zip)
if [ "${#setups[@]}" -ne 1 ] || [ "${#archives[@]}" -ne 1 ]; then
  echo "The build made no setup program or no archive (is NSIS's makensis installed?)." >&2
  exit 1
fi
rm -rf "$DIST"
mkdir -p "$DIST"
cp "${setups[0]}" "${archives[0]}" "$DIST/"
echo "The release:"
ls -l "$DIST"
