#!/usr/bin/env bash
# Builds the libFuzzer targets of the readers of outside input (state chunk, preset XML,
# VST2 bank, "plugin.ini") with clang in build/fuzz and runs each for a short, bounded time.
# Skipped, successfully, when clang or its fuzzer runtime is not installed. Any crash, leak
# or sanitizer report fails the script; the input that caused it is left in build/fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${QV_FUZZ_SECONDS:-20}
build=build/fuzz

probe_dir=$(mktemp -d)
trap 'rm -rf "$probe_dir"' EXIT
if ! command -v clang++ >/dev/null 2>&1 ||
   ! printf 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n' |
     clang++ -x c++ -fsanitize=fuzzer - -o "$probe_dir/probe" >/dev/null 2>&1; then
  echo "run-fuzzers: clang with the libFuzzer runtime is not installed; fuzzers skipped"
  exit 0
fi

targets=(FuzzStateChunk FuzzPresetXml FuzzVst2Bank FuzzPluginIni)

cmake -G Ninja -S . -B "$build" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  -DQV_SANITIZE=ON -DQV_BUILD_FUZZERS=ON -DQV_BUILD_TESTS=ON -DQV_BUILD_GRAPHICS=OFF >/dev/null
if ! cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}" FuzzSeeds >"$build/build.log" 2>&1; then
  tail -n 40 "$build/build.log"
  echo "run-fuzzers: the build failed (log: $build/build.log)"
  exit 1
fi

# The targets keep their product folders here, away from the user's.
export TMPDIR="$probe_dir"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

corpus="$build/corpus"
mkdir -p "$corpus"
"$build/tests/fuzz/FuzzSeeds" "$corpus"

for target in "${targets[@]}"; do
  echo "run-fuzzers: $target for ${seconds} s"
  mkdir -p "$build/artifacts/$target"
  log="$build/artifacts/$target/last-run.log"
  if ! "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
       -print_final_stats=1 -artifact_prefix="$build/artifacts/$target/" "$corpus/$target" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "run-fuzzers: $target failed; the input is in $build/artifacts/$target/"
    exit 1
  fi
  grep -E '^(Done|stat::new_units_added)' "$log" || true
done
