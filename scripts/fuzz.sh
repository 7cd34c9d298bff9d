#!/usr/bin/env bash
# Short coverage-guided fuzz runs of every fuzz target, with clang's libFuzzer:
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
# Builds into build-fuzz (or $KASSIO_FUZZ_BUILD), then runs each target
# (default: all, 60 s each) from its seed corpus in tests/core/fuzz/NAME/seeds.
# New interesting inputs go to build-fuzz/corpus/NAME; an input that makes a
# target fail is saved in tests/core/fuzz/NAME/crashes, where the test
# fuzz_NAME replays it in every build from then on: fix the fault, commit the
# input. Exit status: 0 when no target failed.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
build=${KASSIO_FUZZ_BUILD:-"$here/build-fuzz"}
fuzz="$here/tests/core/fuzz"

command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is needed for libFuzzer" >&2; exit 2; }
if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for d in "$fuzz"/*/; do targets+=("$(basename "$d")"); done
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
mkdir -p "$build"
# The libraries too are instrumented, so the fuzzer sees what its input
# reaches in them.
instrument="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKASSIO_BUILD_BENCHMARKS=OFF \
  -DCMAKE_C_FLAGS="$instrument" -DCMAKE_CXX_FLAGS="$instrument" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DKASSIO_TEST_DIRS=core "${launcher[@]}" > "$build.configure.log" 2>&1 \
  || { cat "$build.configure.log"; exit 1; }
grep -q 'KASSIO_HAVE_LIBFUZZER:INTERNAL=1' "$build/CMakeCache.txt" \
  || { echo "fuzz.sh: this clang has no libFuzzer" >&2; exit 2; }
ninja -C "$build" "${targets[@]/#/fuzz_}"
# Every library as well, so that the project keeps building with clang.
mapfile -t libraries < <(ninja -C "$build" -t targets all | sed -n 's/^\([^:]*\/lib[^/:]*\.a\): .*/\1/p')
ninja -C "$build" "${libraries[@]}"

export QT_QPA_PLATFORM=offscreen
failed=()
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus" "$fuzz/$t/crashes"
  echo "== fuzz_$t for ${seconds}s"
  if ! "$build/tests/core/fuzz_$t" "$corpus" "$fuzz/$t/seeds" -max_total_time="$seconds" \
      -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$fuzz/$t/crashes/" 2> "$build/fuzz_$t.log"; then
    failed+=("$t")
    tail -40 "$build/fuzz_$t.log"
  else
    grep -E '^stat::number_of_executed_units|^Done' "$build/fuzz_$t.log" || true
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: failed: ${failed[*]} (inputs in tests/core/fuzz/NAME/crashes)" >&2
  exit 1
fi
echo "fuzz.sh: no failures in ${#targets[@]} targets"
