#!/usr/bin/env bash
# Installs what is needed, builds, and starts the program on the demo iPhone
# and iPad. SKIP_DEPS=1 skips the packages, SKIP_BUILD=1 the build;
# HANDOVER_DEVICES, when set, names the devices instead (see the README).
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${SKIP_DEPS:-}" = 1 ] || bash scripts/install-deps.sh
[ "${SKIP_BUILD:-}" = 1 ] || bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
case "$BUILD_DIR" in
  /*) build=$BUILD_DIR ;;
  *) build=$PWD/$BUILD_DIR ;;
esac
# The iPhone first, so its summary is the first screen, then the iPad and a
# backup of a phone. The locked iPhone and the encrypted backup stay out:
# their passcode warning and password question would be the first thing a
# newcomer meets.
demo="$build/demo-devices"
devices=""
for name in iphone ipad backups/backup; do
  if [ -d "$demo/$name" ]; then devices="${devices:+$devices:}$demo/$name"; fi
done
export HANDOVER_DEVICES="${HANDOVER_DEVICES:-$devices}"
exec "$build/bin/corvane-handover"
