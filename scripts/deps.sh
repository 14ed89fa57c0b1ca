#!/bin/sh
# Installs what building and testing Yarvo needs on Debian 12, and only what is missing; it never
# removes a package. A need written "a|b" is met by either package; a or b already installed
# satisfies it, and the first one is installed when neither is.
# Usage: scripts/deps.sh [build|deb|test|ci]
set -e
want="cmake g++ make pkg-config libsdl2-dev libpng-dev zlib1g-dev libgtest-dev libbenchmark-dev"
# Real fonts for the converter's font tests (a proportional one among them, xfonts-75dpi), bdf2psf and
# FontForge as independent readers of its BDF (FontForge with or without its GUI: the two conflict,
# and either serves), fontTools, FreeType, fontconfig and Pango of its OpenType and TrueType fonts,
# and Windows FON files of several fonts each (fonts-wine).
fonts="console-setup-linux xfonts-base xfonts-terminus xfonts-75dpi xfonts-unifont unifont pcf2bdf bdf2psf fontforge-nox|fontforge gzip"
fonts="$fonts python3-fonttools python3-freetype fontconfig pango1.0-tools fonts-wine"
# An AVR compiler and its C library, to compile a font's C header with PROGMEM against <avr/pgmspace.h>.
avr="gcc-avr avr-libc binutils-avr"
# Making the Debian package (dpkg-shlibdeps), and checking it: its desktop entries, and its file
# type as a file manager finds it (File::MimeInfo's mimetype, which xdg-mime asks).
package="dpkg-dev file"
checks="lintian appstream fakeroot desktop-file-utils xdg-utils shared-mime-info libfile-mimeinfo-perl"
case "${1:-build}" in
  deb)  want="$want $package" ;;
  test) want="$want python3 xvfb xdotool imagemagick x11-apps openbox groff-base man-db passwd $fonts $avr $package $checks" ;;
  ci)   want="$want python3 xvfb xdotool imagemagick x11-apps openbox groff-base man-db passwd $fonts $avr $package $checks clang-14 libclang-rt-14-dev" ;;
esac
installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}
missing=""
for need in $want; do
  first=""
  met=""
  for p in $(echo "$need" | tr '|' ' '); do
    [ -n "$first" ] || first=$p
    if installed "$p"; then met=$p; break; fi
  done
  [ -n "$met" ] || missing="$missing $first"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
log=$(mktemp "${TMPDIR:-/tmp}/yarvo-deps.XXXXXX")
failed() {
  cat "$log" >&2
  echo "Installing the packages failed (apt's output above, kept in $log)" >&2
  exit 1
}
$sudo apt-get update -qq >"$log" 2>&1 || failed
# apt is asked first what it would do: a package it would remove to make room (one that
# conflicts with a missing one) stops everything, before anything is installed.
apt-get -s install --no-install-recommends $missing >"$log" 2>&1 || failed
removed=$(sed -n 's/^Remv \([^ ]*\).*/\1/p' "$log" | tr '\n' ' ' | sed 's/ $//')
if [ -n "$removed" ]; then
  echo "Not installing$missing: apt would remove $removed to make room; nothing was changed (install or remove them yourself)" >&2
  rm -f "$log"
  exit 1
fi
# One line of what is installed; apt's own words go to a log, shown only when it fails.
echo "Installing:$missing"
$sudo apt-get install -y -qq --no-install-recommends --no-remove $missing >"$log" 2>&1 || failed
rm -f "$log"
