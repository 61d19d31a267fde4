#!/usr/bin/env bash
# A short fuzz run of the decoders of device and backup bytes (the plist
# readers, a backup's keybag and the decryption behind it, message text, note
# text, MBFile, the readers of a backup's databases and of a device's media library,
# the thumbnail decoders): builds the libFuzzer targets with clang in build-fuzz/
# (HANDOVER_FUZZ=ON, with AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs each for FUZZ_SECONDS (60) seconds, starting from the committed seeds
# and kept inputs. New inputs collect in build-fuzz/corpus/<target>/; an input
# that fails is written to build-fuzz/artifacts/<target>/ and the script fails.
# Keep such an input as devicekit/fuzz/corpus/<corpus>/regressions/<name> (for
# the thumbnail decoders fuzz/corpus/thumbnail_decoder/regressions/) once
# it is fixed (the corpus is the target's name without "_fuzzer"): the normal
# tests replay every file there.
#
#   bash scripts/fuzz.sh                    # 60 seconds per target
#   FUZZ_SECONDS=600 bash scripts/fuzz.sh   # longer
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${SKIP_DEPS:-}" = 1 ] || bash scripts/install-deps.sh
seconds=${FUZZ_SECONDS:-60}
build=build-fuzz

# The "fuzz" presets: clang, HANDOVER_FUZZ=ON, no tests, the fuzz targets only.
cmake --preset fuzz
cmake --build --preset fuzz -j "$(nproc)"

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
status=0
for target in plist_fuzzer keybag_fuzzer typedstream_text_fuzzer note_text_fuzzer mb_file_fuzzer backup_database_fuzzer \
    thumbnail_decoder_fuzzer; do
  name=${target%_fuzzer}
  # The device library's targets live in devicekit/fuzz, the program's own
  # (the thumbnail decoders) in fuzz/, each with its corpus beside it.
  folder=devicekit/fuzz
  [ "$target" = thumbnail_decoder_fuzzer ] && folder=fuzz
  corpus=$build/corpus/$target
  artifacts=$build/artifacts/$target
  mkdir -p "$corpus" "$artifacts"
  dict=()
  [ -f "$folder/$name.dict" ] && dict=(-dict="$folder/$name.dict")
  echo "== $target: $seconds s"
  if [ ! -x "$build/$folder/$target" ]; then
    echo "$target was not built: add it to the fuzz build preset in CMakePresets.json" >&2
    status=1
    continue
  fi
  # The first folder receives new inputs; the committed ones are only read
  # (a target has a regressions folder once it has found something).
  kept=($folder/corpus/$name/seeds)
  [ -d "$folder/corpus/$name/regressions" ] && kept+=($folder/corpus/$name/regressions)
  if ! "$build/$folder/$target" "$corpus" "${kept[@]}" "${dict[@]}" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -artifact_prefix="$artifacts/" -print_final_stats=1; then
    echo "$target found a failing input in $artifacts/" >&2
    status=1
  fi
done
exit $status
