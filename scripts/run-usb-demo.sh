#!/usr/bin/env bash
# Installs what is needed, builds, and starts the program on an emulated
# iPhone connected "by cable": the device emulator (tools/device_emulator)
# stands in for usbmuxd and serves build/demo-devices/usb/iphone to the real
# libimobiledevice, so the program meets it exactly as it meets a phone. The
# phone's contacts, messages, notes and bookmarks come from its demo backup.
#
#   USB_DEMO_STATE=trust-pending bash scripts/run-usb-demo.sh
#
# starts the phone in another state (locked, trust-pending, trust-denied,
# unpaired); type `trust` and Enter in this terminal to tap Trust on it.
# SKIP_DEPS=1 skips the packages, SKIP_BUILD=1 the build.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${SKIP_DEPS:-}" = 1 ] || bash scripts/install-deps.sh
[ "${SKIP_BUILD:-}" = 1 ] || bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
case "$BUILD_DIR" in
  /*) build=$BUILD_DIR ;;
  *) build=$PWD/$BUILD_DIR ;;
esac
demo="$build/demo-devices"
udid=00008120-001A2C3E4F5A6B7C

run=$(mktemp -d)
emulator_pid=""
cleanup() {
  [ -n "$emulator_pid" ] && kill "$emulator_pid" 2>/dev/null || true
  rm -rf "$run"
}
trap cleanup EXIT
mkfifo "$run/commands"
"$build/tools/device_emulator" --socket "$run/usbmuxd.sock" "$demo/usb/iphone" < "$run/commands" > "$run/emulator.log" &
emulator_pid=$!
exec 4> "$run/commands"
for _ in $(seq 100); do [ -S "$run/usbmuxd.sock" ] && break; sleep 0.1; done
if [ -n "${USB_DEMO_STATE:-}" ]; then echo "state $udid $USB_DEMO_STATE" >&4; fi

export USBMUXD_SOCKET_ADDRESS="UNIX:$run/usbmuxd.sock"
export HANDOVER_DEVICES="${HANDOVER_DEVICES:-$demo/backups/backup}"
"$build/bin/corvane-handover" &
program_pid=$!
# Lines typed here go to the emulator: `trust` taps Trust on the phone.
if [ -t 0 ]; then
  while kill -0 "$program_pid" 2>/dev/null; do
    if read -r -t 1 line; then
      case "$line" in
        trust) echo "trust $udid" >&4 ;;
        *) echo "$line" >&4 ;;
      esac
    fi
  done
fi
wait "$program_pid"
