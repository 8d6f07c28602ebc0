#!/usr/bin/env bash
# Installs what building, running and testing Tesvo needs on Debian, when missing.
# Runs as root or through sudo. Safe to run again: it only installs what is absent.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ clang git
  googletest libgtest-dev libgmock-dev
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev
  wine wine32 fonts-wine
  xvfb xauth imagemagick
  nsis
  chromium fonts-dejavu-core
  libpugixml-dev
  python3 openssl
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${PACKAGES[@]}"; do
  # wine32 is an i386 package: ask dpkg for it by its architecture.
  name="$p"
  [ "$p" = wine32 ] && name="wine32:i386"
  if ! dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
  fi
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]/wine32/wine32:i386}" >/dev/null
fi
