#!/usr/bin/env bash
# The README's run command as a newcomer meets it: scripts/run-demo.sh starts
# the program on the demo iPhone, the iPad and the demo backup, the iPhone
# first, and the first
# screen is the iPhone's summary with no passcode warning in front of it; a
# HANDOVER_DEVICES of the user's own (how the README adds the locked iPhone)
# is passed on unchanged.
#
#   demo_run_test.sh <source dir> <build dir>
# With HANDOVER_SCREENSHOTS naming a folder, leaves demo-first-screen.png there.
set -euo pipefail
source_dir=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
run_demo() { env "$@" SKIP_DEPS=1 SKIP_BUILD=1 bash "$source_dir/scripts/run-demo.sh"; }

# Which devices the command names: a build folder whose program only says so.
fake="$work/fake-build"
mkdir -p "$fake/bin" "$fake/demo-devices/iphone" "$fake/demo-devices/ipad" "$fake/demo-devices/locked-iphone" \
  "$fake/demo-devices/backups/backup"
printf '#!/bin/sh\necho "$HANDOVER_DEVICES"\n' > "$fake/bin/corvane-handover"
chmod +x "$fake/bin/corvane-handover"
named=$(run_demo -u HANDOVER_DEVICES BUILD_DIR="$fake")
[ "$named" = "$fake/demo-devices/iphone:$fake/demo-devices/ipad:$fake/demo-devices/backups/backup" ] || fail "run-demo.sh names the devices $named"
own="$fake/demo-devices/iphone:$fake/demo-devices/locked-iphone"
named=$(run_demo HANDOVER_DEVICES="$own" BUILD_DIR="$fake")
[ "$named" = "$own" ] || fail "run-demo.sh replaced the user's HANDOVER_DEVICES with $named"

# The real program on the real demo devices, with a home of its own.
home="$work/home"
mkdir -p "$home"
out="$work/program.out"
# Started directly rather than through the function: env and the script exec
# into the program, so $! is the program itself and the clean-up ends it.
env -u HANDOVER_DEVICES BUILD_DIR="$build" HOME="$home" XDG_CONFIG_HOME="$home/.config" \
  XDG_DATA_HOME="$home/.local/share" SKIP_DEPS=1 SKIP_BUILD=1 bash "$source_dir/scripts/run-demo.sh" > "$out" 2>&1 &
pid=$!

# The tree shows the first device's node once the detection's end has been
# handled; a warning box would hold that back until someone answered it.
deadline=$((SECONDS + 120))
until grep -q '^Entry LeftPane::OnNavigationTreeCtrlChanged()' "$out"; do
  if ! kill -0 "$pid" 2>/dev/null; then cat "$out"; fail "the program ended early"; fi
  if [ "$SECONDS" -ge "$deadline" ]; then cat "$out"; fail "no device was shown in time (a message box in front?)"; fi
  sleep 0.2
done
[ "$(grep -c '^id_str: ' "$out")" -eq 3 ] || { cat "$out"; fail "the program did not read exactly three devices"; }
grep -q '^type_str: backup' "$out" || { cat "$out"; fail "the demo backup was not read"; }
if grep -q '^type_str: usb' "$out"; then cat "$out"; fail "the locked iPhone was read"; fi
if [ -n "${HANDOVER_SCREENSHOTS:-}" ]; then
  sleep 1  # a picture for a person: the window has painted by then
  import -window root "$HANDOVER_SCREENSHOTS/demo-first-screen.png"
fi
echo "run-demo.sh opened the demo iPhone, iPad and backup without a warning"
