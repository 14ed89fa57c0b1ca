#!/bin/sh
# Installs what building and testing Yarvo needs on Debian 12, and only what is missing.
# Usage: scripts/deps.sh [build|deb|test|ci]
set -e
want="cmake g++ make pkg-config libsdl2-dev libpng-dev zlib1g-dev libgtest-dev libbenchmark-dev"
# Real fonts for the converter's font tests, and bdf2psf and FontForge as independent readers of its BDF.
fonts="console-setup-linux xfonts-base xfonts-terminus xfonts-unifont unifont pcf2bdf bdf2psf fontforge-nox gzip"
# Making the Debian package (dpkg-shlibdeps), and checking it.
package="dpkg-dev file"
checks="lintian appstream fakeroot"
case "${1:-build}" in
  deb)  want="$want $package" ;;
  test) want="$want python3 xvfb xdotool imagemagick x11-apps groff-base man-db passwd $fonts $package $checks" ;;
  ci)   want="$want python3 xvfb xdotool imagemagick x11-apps groff-base man-db passwd $fonts $package $checks clang-14 libclang-rt-14-dev" ;;
esac
missing=""
for p in $want; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
# One line of what is installed; apt's own words go to a log, shown only when it fails.
echo "Installing:$missing"
if [ "$(id -u)" = 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
log=$(mktemp "${TMPDIR:-/tmp}/yarvo-deps.XXXXXX")
if ! { $sudo apt-get update -qq && $sudo apt-get install -y -qq --no-install-recommends $missing; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "Installing the packages failed (apt's output above, kept in $log)" >&2
  exit 1
fi
rm -f "$log"
