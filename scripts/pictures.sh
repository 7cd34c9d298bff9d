#!/usr/bin/env bash
# Remakes the README's pictures in docs/pictures/ from the programs
# themselves, headless: the test bench on the first page of every group, its
# paper tape window, and the wizard's start page, job list and report page.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${KASSIO_TEST_BUILD:-"$here/build-test"}
bash "$here/scripts/setup.sh"
if [ ! -f "$build/build.ninja" ]; then
  bash "$here/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKASSIO_SANITIZE=ON -DKASSIO_BUILD_BENCHMARKS=OFF
fi
cmake --build "$build" --target tst_testbenchpictures tst_wizardpictures
out="$here/docs/pictures"
mkdir -p "$out"
rm -f "$out"/*.png
export QT_QPA_PLATFORM=offscreen KASSIO_PICTURES_DIR="$out"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
for t in tests/pictures/tst_testbenchpictures tests/pictures/tst_wizardpictures; do
  XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" "$build/$t" > "$home/log" 2>&1 || { cat "$home/log"; exit 1; }
done
ls "$out"
