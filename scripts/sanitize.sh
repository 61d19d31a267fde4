#!/usr/bin/env bash
# Runs the tests under the sanitizers, each in a build folder of its own:
#   asan  AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer over
#         every test (build-asan/)
#   tsan  ThreadSanitizer over the tests that run worker threads, the ones
#         labelled "threads" (build-tsan/)
# Any finding fails the test it happens in. Only the test programs and what
# they need are built (no gallery, no benchmarks).
#
#   bash scripts/sanitize.sh            # both stages
#   bash scripts/sanitize.sh tsan       # one of them
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${SKIP_DEPS:-}" = 1 ] || bash scripts/install-deps.sh
stages=("$@")
[ ${#stages[@]} -gt 0 ] || stages=(asan tsan)
jobs=$(nproc)

# The presets of each stage (CMakePresets.json) hold its options: the
# sanitizer switch and the build folder for the configure step, the
# test-binaries target for the build, and for the tests the labels and the
# sanitizers' environment. A finding ends the test process with an error
# (halt_on_error; UndefinedBehaviorSanitizer is built with every check fatal),
# which fails the test.

# run_tests <test preset>
run_tests() {
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$1" -j "$jobs"
}

for stage in "${stages[@]}"; do
  case $stage in
    asan)
      cmake --preset asan
      cmake --build --preset asan -j "$jobs"
      # Leaks are looked for in the tests without a window (preset "asan"):
      # they cover the device library, detection, content rows and exports.
      # GTK, GLib, fontconfig and D-Bus keep caches for the life of any
      # process with a display and free none of them at exit; their stacks end
      # inside those uninstrumented libraries, so they cannot be told from the
      # program's own by a narrow rule. The window tests (preset "asan-gui")
      # run with every other check.
      run_tests asan
      run_tests asan-gui
      ;;
    tsan)
      cmake --preset tsan
      cmake --build --preset tsan -j "$jobs"
      run_tests tsan
      ;;
    *)
      echo "unknown stage: $stage (asan or tsan)" >&2
      exit 2
      ;;
  esac
done
