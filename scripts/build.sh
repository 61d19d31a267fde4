#!/usr/bin/env bash
# Configures and builds with the "dev" preset (CMakePresets.json) into ./build,
# or into $BUILD_DIR with the same settings. BUILD_TYPE overrides the build
# type; further arguments go to the configure step (-DNAME=VALUE ...).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
options=("$@")
[ -z "${BUILD_TYPE:-}" ] || options+=("-DCMAKE_BUILD_TYPE=$BUILD_TYPE")
if [ "$BUILD_DIR" = build ]; then
  cmake --preset dev "${options[@]}"
  cmake --build --preset dev -j "$(nproc)"
else
  cmake --preset dev -B "$BUILD_DIR" "${options[@]}"
  cmake --build "$BUILD_DIR" -j "$(nproc)"
fi
