#!/usr/bin/env bash
# Installs the dependencies, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test (X11 tests under a virtual display); then the threaded tests under
# ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

build=build/test
cmake -G Ninja -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_BUILD_TESTS=ON \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
# Each folder includes only the folders below it; the order is written in the script, which
# asks the compiler what each file includes, with the compile commands of this build folder.
./scripts/check-layers.py "$build"
cmake --build "$build" --parallel "$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Tests write presets and settings into a throw-away product folder.
tmp_home=$(mktemp -d)
trap 'rm -rf "$tmp_home"' EXIT
export XDG_DATA_HOME="$tmp_home/data"

xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600

# The tests that start threads (suites named "...Threads") again under ThreadSanitizer, in a
# build folder of their own.
tsan=build/tsan
cmake -G Ninja -S . -B "$tsan" -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE_THREAD=ON -DQV_BUILD_TESTS=ON
# Only the test programs (tests/<folder> -> test_<folder>) that hold such suites are built.
mapfile -t tsan_targets < <(grep -rlE '\b(TEST|TEST_F|TEST_P)\(\w+Threads,' tests | cut -d/ -f2 | sort -u | sed 's/^/test_/')
cmake --build "$tsan" --parallel "$(nproc)" --target "${tsan_targets[@]}"
# halt_on_error: a race fails its test. setarch -R: ThreadSanitizer cannot map its shadow
# memory under the kernel's widest address randomisation.
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 setarch "$(uname -m)" -R \
  ctest --test-dir "$tsan" -R 'Threads\.' --no-tests=error --output-on-failure --parallel "$(nproc)" --timeout 600

if [ -x scripts/run-fuzzers.sh ]; then
  ./scripts/run-fuzzers.sh
fi
