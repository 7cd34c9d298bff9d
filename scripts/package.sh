#!/usr/bin/env bash
# Builds the Debian package: a Release build without tests or benchmarks in
# build-package/, then CPack. Prints the package's path on its last line.
#   package.sh          build the package
#   package.sh --check  build it, then check it: its contents, lintian, and
#                       the programs of an unpacked copy answering --help
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${KASSIO_PACKAGE_BUILD:-"$here/build-package"}
check=0
[ "${1:-}" = "--check" ] && check=1

bash "$here/scripts/setup.sh"
[ "$check" = 1 ] && bash "$here/scripts/setup.sh" lintian man-db
bash "$here/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DKASSIO_SANITIZE=OFF \
  -DKASSIO_BUILD_TESTS=OFF -DKASSIO_BUILD_BENCHMARKS=OFF -DCMAKE_INSTALL_PREFIX=/usr
(cd "$build" && cpack -G DEB > "$build/cpack.log" 2>&1) || { cat "$build/cpack.log"; exit 1; }
deb=$(ls -t "$build"/kassio_*.deb | head -n 1)

if [ "$check" = 1 ]; then
  echo "== contents of $(basename "$deb")"
  dpkg-deb --info "$deb"
  dpkg-deb --contents "$deb"
  # Nothing of the build tree may be in the package.
  if dpkg-deb --contents "$deb" | grep -E "$build|CMakeFiles|\.o$|\.a$"; then
    echo "package.sh: the package carries build files" >&2
    exit 1
  fi
  echo "== lintian"
  # Errors fail the check; warnings are shown.
  lintian --fail-on error --tag-display-limit 0 "$deb"
  echo "== programs from an unpacked copy"
  root=$(mktemp -d)
  trap 'rm -rf "$root"' EXIT
  dpkg-deb -x "$deb" "$root"
  export QT_QPA_PLATFORM=offscreen HOME="$root/home"
  mkdir -p "$HOME"
  "$root/usr/bin/kassio-call" --help > /dev/null
  "$root/usr/bin/kassio-http" --help > /dev/null
  "$root/usr/bin/kassio-emulator" --help > /dev/null
  "$root/usr/bin/KassioTest" --list-pages > /dev/null
  "$root/usr/bin/Taxomat" --help > /dev/null
  for page in "$root"/usr/share/man/man1/*.1.gz; do
    # The page must render without a warning from the formatter.
    if command -v man > /dev/null; then
      warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 > /dev/null)
      [ -z "$warnings" ] || { echo "$page: $warnings" >&2; exit 1; }
    fi
  done
  echo "package checked"
fi
echo "$deb"
