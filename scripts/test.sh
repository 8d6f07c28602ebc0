#!/usr/bin/env bash
# Builds everything and runs every test: the portable core natively, again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the Windows build under Wine.
# Installs what is missing first. Usage: bash scripts/test.sh
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_ROOT="$ROOT/build"
JOBS="$(nproc 2>/dev/null || echo 2)"

bash "$ROOT/scripts/setup.sh" || exit 1
source "$ROOT/scripts/wine-env.sh"
trap stop_wine EXIT

failed=()

build_and_test() { # name, ctest arguments..., -- cmake arguments...
  local name="$1"; shift
  local ctest_args=()
  while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do ctest_args+=("$1"); shift; done
  shift
  local dir="$BUILD_ROOT/$name"
  echo "=== $name: configure and build"
  if ! cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >"$dir.configure.log" 2>&1; then
    cat "$dir.configure.log"; failed+=("$name (configure)"); return
  fi
  if ! cmake --build "$dir" -j "$JOBS"; then
    failed+=("$name (build)"); return
  fi
  echo "=== $name: tests"
  if ! (cd "$dir" && ctest --output-on-failure -j "$JOBS" "${ctest_args[@]}"); then
    failed+=("$name (tests)")
  fi
}

mkdir -p "$BUILD_ROOT"
build_and_test native -- -DCMAKE_BUILD_TYPE=RelWithDebInfo
build_and_test sanitize -- -DCMAKE_BUILD_TYPE=Debug -DTESVO_SANITIZE=ON

# Windows programs need a display for their windows and one Wine prefix.
start_virtual_display || failed+=("virtual display")
prepare_wine
build_and_test windows -j 1 -- -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake"

# The output ends with CTest's summary of the last build; a failure anywhere is named.
if [ "${#failed[@]}" -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
