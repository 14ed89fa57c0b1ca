#!/bin/sh
# The Debian package: made by CPack from the build tree into a directory of its own, unpacked
# there with dpkg -x and its programs run, checked by lintian, appstreamcli and
# desktop-file-validate, its .VEK type tried in a MIME database of its own; as root it is also
# installed with apt (its .VEK type then in the shared MIME database, an editor the default
# application) and purged again, leaving no file and no type behind.
# Usage: tests/package.sh BUILD_DIR WORK_DIR
set -eu
build=$1
work=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps lintian appstreamcli flock desktop-file-validate xdg-mime \
    update-mime-database mimetype apt-get; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/deps.sh test installs it)"
done
rm -rf "$work"
mkdir -p "$work"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack ended with an error"; }
deb=$(ls "$work"/yarvo_*_"$(dpkg --print-architecture)".deb) || fail "no yarvo_VERSION_ARCH.deb made"
echo "made $(basename "$deb")"

# Its dependencies are those of the libraries the programs link.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libpng16-16 zlib1g libc6; do
  case "$depends" in *"$lib "*|*"$lib,"*|*"$lib") ;; *) fail "Depends lacks $lib: $depends" ;; esac
done

# The programs run from the unpacked package, and their pages are compressed as Debian wants.
root="$work/root"
dpkg-deb -x "$deb" "$root"
"$root/usr/bin/yarvovga" --version | grep -q '^yarvovga [0-9]' || fail "yarvovga --version"
"$root/usr/bin/yarvo98" --version | grep -q '^yarvo98 [0-9]' || fail "yarvo98 --version"
printf '{ A.VEK  1 X 1 }\r\n*..........\r\n' >"$work/A.VEK"
"$root/usr/bin/yarvo-convert" "$work/A.VEK" "$work/a.pbm" || fail "yarvo-convert A.VEK a.pbm"
[ "$(head -c 2 "$work/a.pbm")" = P4 ] || [ "$(head -c 2 "$work/a.pbm")" = P1 ] || fail "a.pbm is no PBM"
for page in yarvo98 yarvovga yarvo-convert; do
  gzip -t "$root/usr/share/man/man1/$page.1.gz" || fail "$page.1.gz"
done
for entry in yarvo98 yarvovga; do
  [ -f "$root/usr/share/applications/$entry.desktop" ] || fail "no desktop entry $entry.desktop"
  desktop-file-validate "$root/usr/share/applications/$entry.desktop" || fail "desktop-file-validate $entry.desktop"
  grep -q '^MimeType=text/x-yarvo-pattern;' "$root/usr/share/applications/$entry.desktop" \
    || fail "$entry.desktop opens no .VEK file"
done
[ -f "$root/usr/share/mime/packages/yarvo.xml" ] || fail "no MIME type package file"
[ -f "$root/usr/share/icons/hicolor/scalable/apps/yarvo.svg" ] || fail "no icon"

# lintian finds no error (its warnings are shown); AppStream takes the description.
if [ "$(id -u)" = 0 ]; then allow_root=--allow-root; else allow_root=; fi
lintian $allow_root "$deb" >"$work/lintian.log" 2>&1 || true
cat "$work/lintian.log"
! grep -q '^E:' "$work/lintian.log" || fail "lintian reports errors"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml || fail "appstreamcli validate"

# The .VEK type in a database of the shared one's types and Yarvo's: a pattern by its name in
# either case, and by what Yarvo writes at its start without one (CR LF or LF lines, a long name
# in the header); JSON and the header line without its ruler stay plain text.
samples="$work/samples"
mkdir -p "$samples" "$work/mime/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$root/usr/share/mime/packages/yarvo.xml" "$work/mime/mime/packages/"
XDG_DATA_DIRS="$work/mime" update-mime-database "$work/mime/mime" || fail "update-mime-database takes no yarvo.xml"
printf '{ A.VEK  1 X 1 }\r\n      {01234567890}\r\n{000}  *..........\r\n' >"$samples/pattern"
cp "$samples/pattern" "$samples/x.VEK"
printf 'anything\n' >"$samples/y.vek"
printf '{ A.VEK  1 X 1 }\n      {01234567890}\n{000}  *..........\n' >"$samples/lf"
printf '{ %s/NAME.VEK  1 X 1 }\r\n      {01234567890}\r\n' "$(printf 'DIRECTORY/%.0s' 1 2 3 4 5 6 7 8 9 10 11 12)" >"$samples/long"
printf '{ "a": 1 }\n' >"$samples/json"
printf '{ A.VEK  1 X 1 }\r\n*..........\r\n' >"$samples/header"
for case in x.VEK=text/x-yarvo-pattern y.vek=text/x-yarvo-pattern pattern=text/x-yarvo-pattern \
    lf=text/x-yarvo-pattern long=text/x-yarvo-pattern json=text/plain header=text/plain; do
  got=$(XDG_DATA_HOME="$work/mime/none" XDG_DATA_DIRS="$work/mime" mimetype -b "$samples/${case%%=*}")
  [ "$got" = "${case#*=}" ] || fail "${case%%=*} is $got, not ${case#*=}"
done

if [ "$(id -u)" != 0 ]; then
  echo "not root: the package is not installed on this machine"
  exit 0
fi

# The real installation, one run at a time on this machine, and only where no yarvo package is
# installed already (someone's own is left alone).
lock_dir=/run/lock
[ -d "$lock_dir" ] || lock_dir=/tmp
exec 9>"$lock_dir/yarvo-package-test.lock"
flock 9
if dpkg-query -W -f='${Status}' yarvo 2>/dev/null | grep -q "ok installed"; then
  echo "a yarvo package is installed already: apt install is left out"
  exit 0
fi
# As a user installs it: apt, which waits while apt or dpkg works elsewhere, with nothing asked
# and nothing of the machine removed.
apt_quietly() {
  DEBIAN_FRONTEND=noninteractive apt-get -y -o DPkg::Lock::Timeout=120 "$@" >"$work/apt.log" 2>&1 \
    || { cat "$work/apt.log"; return 1; }
}
trap 'dpkg --purge yarvo >/dev/null 2>&1 || true' EXIT
apt_quietly install --no-remove "$deb" || fail "apt-get install ./$(basename "$deb")"
/usr/bin/yarvovga --version | grep -q '^yarvovga [0-9]' || fail "installed yarvovga --version"
/usr/bin/yarvo-convert "$work/A.VEK" "$work/b.pbm" || fail "installed yarvo-convert"
# The file manager's view: the type in the MIME database (its trigger has run), by name and by
# the start of a file without one, and an editor its default application.
grep -q '^[0-9]*:text/x-yarvo-pattern:\*\.vek$' /usr/share/mime/globs2 || fail "*.vek is not in the MIME database"
for f in x.VEK pattern; do
  got=$(xdg-mime query filetype "$samples/$f")
  [ "$got" = text/x-yarvo-pattern ] || fail "installed: $f is $got"
done
case "$(xdg-mime query default text/x-yarvo-pattern)" in
  yarvo98.desktop|yarvovga.desktop) ;;
  *) fail "the default application of .VEK files: '$(xdg-mime query default text/x-yarvo-pattern)'" ;;
esac
dpkg-query -L yarvo >"$work/files"
apt_quietly purge yarvo || fail "apt-get purge yarvo"
trap - EXIT
while read -r f; do
  if [ -e "$f" ] && [ ! -d "$f" ]; then fail "left after purging: $f"; fi
done <"$work/files"
for d in /usr/share/doc/yarvo /var/lib/dpkg/info/yarvo.list; do
  [ ! -e "$d" ] || fail "left after purging: $d"
done
! grep -q 'x-yarvo-pattern' /usr/share/mime/globs2 || fail "the .VEK type is left in the MIME database"
[ -z "$(xdg-mime query default text/x-yarvo-pattern)" ] || fail "an application is left for .VEK files"
got=$(xdg-mime query filetype "$samples/pattern")
[ "$got" = text/plain ] || fail "purged: a pattern without a name is $got"
echo "installed with apt and purged"
